// The device keys: back and menu. Every registered delegate receives them,
// in the order they registered.
#pragma once

#include "engine/core/DelegateList.h"

#include <cstddef>

namespace eng {

class Ref;

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // Kept alive while the dispatcher calls the delegate.
    virtual Ref* getKeypadDelegateObject() { return nullptr; }
};

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate) { m_delegates.add(delegate); }
    void removeDelegate(KeypadDelegate* delegate) { m_delegates.remove(delegate); }
    void removeAllDelegates() { m_delegates.clear(); }
    bool hasDelegate(const KeypadDelegate* delegate) const { return m_delegates.contains(delegate); }
    std::size_t getDelegateCount() const { return m_delegates.size(); }

    enum class Key { Back, Menu };
    // Delegates added during a dispatch receive the next key, not this one.
    void dispatchKey(Key key);

private:
    DelegateList<KeypadDelegate> m_delegates;
};

} // namespace eng
