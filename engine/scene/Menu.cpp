/*
 * Turns touches into select, unselect and activate calls on the MenuItem children. Two members
 * carry the gesture: m_state tells whether a touch is being tracked, and m_selectedItem points to
 * the highlighted child, or is null while the finger is off the items. A touch goes through began,
 * moved and then ended or cancelled, with itemForTouch finding the item in the first two. Removing
 * the highlighted child or leaving the scene drops the gesture, since m_selectedItem is a plain
 * pointer.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"

namespace eng {

Menu* Menu::create()
{
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    auto* m = createAutoreleased<Menu>();
    return m && m->initWithArray(items) ? m : nullptr;
}

bool Menu::init()
{
    if (!Layer::init())
        return false;
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    const Size win = Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(win);
    setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_state = State::Waiting;
    m_enabled = true;
    return true;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    int z = 0;
    // z rises by one for each non-null item, so later items lie above earlier ones and
    // itemForTouch tries them first.
    for (MenuItem* item : items)
        if (item)
            addChild(item, z++);
    return true;
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // Cleared before the base call, which may release the child. With the state back at Waiting,
    // the rest of that touch is ignored.
    if (child && child == m_selectedItem) {
        m_selectedItem = nullptr;
        m_state = State::Waiting;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup)
{
    m_selectedItem = nullptr;
    m_state = State::Waiting;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

MenuItem* Menu::itemForTouch(const Touch* touch)
{
    const Vec2 world = touch->getLocation();
    // The loop below runs backwards to meet the top-most item first, which needs the children in
    // order.
    sortAllChildren();
    const auto& children = getChildren();
    for (std::size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Vec2 local = item->convertToNodeSpace(world);
        Rect r = item->rect();
        // rect() is in the menu's space while the point is now in the item's own, so just the size
        // is kept.
        r.origin = Vec2::Zero;
        if (r.containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch, Event*)
{
    // A second touch is refused while one is being tracked.
    if (m_state != State::Waiting || !m_enabled)
        return false;
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    m_selectedItem = itemForTouch(touch);
    if (!m_selectedItem)
        return false;
    m_state = State::TrackingTouch;
    m_selectedItem->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event*)
{
    if (m_state != State::TrackingTouch)
        return;
    MenuItem* current = itemForTouch(touch);
    if (current == m_selectedItem)
        return;
    if (m_selectedItem)
        m_selectedItem->unselected();
    // This may become null; the state stays TrackingTouch, so the finger can slide back onto an
    // item.
    m_selectedItem = current;
    if (m_selectedItem)
        m_selectedItem->selected();
}

void Menu::ccTouchEnded(Touch*, Event*)
{
    if (m_state != State::TrackingTouch)
        return;
    // The gesture is closed before activate(), so a call-back that removes items or the menu finds
    // nothing still being tracked.
    m_state = State::Waiting;
    RefPtr<Menu> keepMenu(this); // the call-back may take the menu away
    RefPtr<MenuItem> item(m_selectedItem);
    m_selectedItem = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch*, Event*)
{
    if (m_state != State::TrackingTouch)
        return;
    m_state = State::Waiting;
    if (MenuItem* item = m_selectedItem) {
        m_selectedItem = nullptr;
        item->unselected();
    }
}

void Menu::onExit()
{
    if (m_state == State::TrackingTouch) {
        if (m_selectedItem)
            m_selectedItem->unselected();
        m_selectedItem = nullptr;
        m_state = State::Waiting;
    }
    Layer::onExit();
}

void Menu::alignItemsVertically()
{
    alignItemsVerticallyWithPadding(5);
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    // Starting at -padding cancels the one gap too many. Heights 40 and 20 with padding 5 give 65,
    // so the centres land at 12.5 and -22.5.
    float height = -padding;
    for (Node* c : getChildren())
        height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* c : getChildren()) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally()
{
    alignItemsHorizontallyWithPadding(5);
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    float width = -padding;
    for (Node* c : getChildren())
        width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* c : getChildren()) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2.0f, 0));
        x += w + padding;
    }
}

} // namespace eng
