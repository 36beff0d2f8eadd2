// A layer of menu items that takes touches first (priority -128) and
// swallows the ones it claims: a touch on an enabled, visible item selects
// it, moving tracks the item under the finger, and releasing on an item
// activates it.
#pragma once

#include "engine/core/Layer.h"
#include "engine/scene/MenuItem.h"

#include <vector>

namespace eng {

class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;

    // Menu::create(item1, item2, ..., nullptr): the list ends at the first none.
    static Menu* create();
    template <class... More> static Menu* create(MenuItem* first, More... more)
    {
        MenuItem* list[] = {first, static_cast<MenuItem*>(more)...};
        std::vector<MenuItem*> items;
        for (MenuItem* i : list) {
            if (!i)
                break;
            items.push_back(i);
        }
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Stacks the items centred on the menu's origin, first item on top.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    // Lines the items up centred on the origin, first item on the left.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // The item being touched, if any.
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    Menu() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    // The top-most enabled, visible item under a world point.
    MenuItem* itemForTouch(const Touch* touch);

    enum class State { Waiting, TrackingTouch };
    State m_state = State::Waiting;
    MenuItem* m_selectedItem = nullptr; // a child; cleared when it leaves
    bool m_enabled = true;
};

} // namespace eng
