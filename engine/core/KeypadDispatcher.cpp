/*
 * Passes one key press to every delegate in the list, supplying each delegate's object for keeping
 * it alive; whatever is not Back counts as Menu.
 */
#include "engine/core/KeypadDispatcher.h"

namespace eng {

void KeypadDispatcher::dispatchKey(Key key)
{
    m_delegates.forEach([](KeypadDelegate* d) { return d->getKeypadDelegateObject(); },
                        [key](KeypadDelegate* d) {
                            if (key == Key::Back)
                                d->keyBackClicked();
                            else
                                d->keyMenuClicked();
                        });
}

} // namespace eng
