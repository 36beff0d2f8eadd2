/*
 * Switches between content layers with a set of buttons. A button's tag is the index of its layer:
 * initWithTabs numbers the buttons and points their items at TabButtonCallback, which reads the
 * tag back and calls setEnabledTab. The layers are attached to the view's parent, not to the view,
 * so the view needs a parent before a tab is chosen. initWithTabs selects no tab itself; that is
 * left to the caller.
 */
#include "game/ui/CMOXTabView.h"

CMOXTabView* CMOXTabView::create(const std::vector<CMOXButton*>& tabButtons, const std::vector<eng::Layer*>& layers)
{
    auto* view = eng::createAutoreleased<CMOXTabView>();
    return view && view->initWithTabs(tabButtons, layers) ? view : nullptr;
}

bool CMOXTabView::initWithTabs(const std::vector<CMOXButton*>& tabButtons, const std::vector<eng::Layer*>& layers)
{
    if (!init())
        return false;
    setContentSize({0, 0});
    for (eng::Layer* layer : layers) {
        if (!layer)
            return false;
        m_layers.pushBack(layer);
    }
    int index = 0;
    for (CMOXButton* button : tabButtons) {
        if (!button)
            continue;
        // A null button uses up no index: A, null, B get the tags 0 and 1. A null layer makes
        // creation fail instead.
        button->setTag(index++);
        if (MOXMenuItem* item = button->getMenuItem())
            item->setTarget(this, menu_selector(CMOXTabView::TabButtonCallback));
        TabButtons.pushBack(button);
        addChild(button);
        showTabPicture(button, false);
    }
    return true;
}

void CMOXTabView::showTabPicture(CMOXButton* button, bool selected)
{
    MOXMenuItem* item = button->getMenuItem();
    if (!item)
        return;
    eng::Sprite* picture = CMOXButton::spriteForPicture(selected ? kSelectedTabPicture : kNormalTabPicture);
    if (!picture)
        return;
    // Both pictures centred in the button, whatever their size.
    const eng::Size area = item->getContentSize();
    item->setNormalImage(picture);
    // Uses the size read before the swap, so the touch area doesn't follow the size of the new
    // picture.
    item->setTouchArea(area);
}

void CMOXTabView::setEnabledTab(int index)
{
    if (index < 0 || index >= static_cast<int>(m_layers.size()))
        return;
    eng::Node* parent = getParent();
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        eng::Layer* layer = m_layers[i];
        if (static_cast<int>(i) == index) {
            if (!layer->getParent() && parent)
                parent->addChild(layer, kContentZOrder);
            layer->setVisible(true);
            layer->setTouchEnabled(true);
        } else {
            layer->setVisible(false);
            layer->setTouchEnabled(false);
            // Taken out without cleanup, so its actions and timers are kept for when the tab is
            // chosen again.
            if (layer->getParent())
                layer->removeFromParentAndCleanup(false);
        }
    }
    for (std::size_t i = 0; i < TabButtons.size(); ++i)
        showTabPicture(TabButtons[i], TabButtons[i]->getTag() == index);
    m_enabledTab = index;
}

void CMOXTabView::TabButtonCallback(eng::Ref* sender)
{
    auto* node = dynamic_cast<eng::Node*>(sender);
    // The sender is the button's item; the button carries the tab's index.
    CMOXButton* button = nullptr;
    for (eng::Node* n = node; n && !button; n = n->getParent())
        button = dynamic_cast<CMOXButton*>(n);
    if (!button)
        return;
    Item = button;
    const int index = button->getTag();
    // A tap on the open tab only turns its layer's touches on again; nothing is attached or
    // redrawn.
    if (index == m_enabledTab) {
        m_layers[static_cast<std::size_t>(index)]->setTouchEnabled(true);
        return;
    }
    setEnabledTab(index);
}
