/*
 * Implements the buttons a Menu drives: a plain item that calls back, and variants showing swapped
 * images, a zooming label or a cycle of sub-items. Menu calls selected() and unselected() as the
 * finger moves, then unselected() and activate() on release; the variants override these to change
 * their look and pass on to MenuItem, which keeps the flags and makes the calls. The create
 * functions build an item, run its init function and return null when that fails. Shown nodes are
 * children of the item and are also held by its own members, so they can be swapped without being
 * lost.
 */
#include "engine/scene/MenuItem.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {

// --- MenuItem ---------------------------------------------------------------

MenuItem* MenuItem::create()
{
    return createAutoreleased<MenuItem>();
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector)
{
    auto* item = createAutoreleased<MenuItem>();
    if (item)
        item->setTarget(target, selector);
    return item;
}

MenuItem* MenuItem::create(Callback callback)
{
    auto* item = createAutoreleased<MenuItem>();
    if (item)
        item->setCallback(std::move(callback));
    return item;
}

bool MenuItem::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector)
{
    setTarget(target, selector);
    return true;
}

bool MenuItem::initWithCallback(Callback callback)
{
    m_callback = std::move(callback);
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector)
{
    m_target = target;
    m_selector = selector;
}

void MenuItem::activate()
{
    if (!m_enabled)
        return;
    RefPtr<MenuItem> keep(this); // a call-back may remove the item
    // The selector and the function are independent: with both set, both run, in this order. The
    // target is a plain pointer, so its owner must clear it with setTarget before the target dies.
    if (m_target && m_selector)
        (m_target->*m_selector)(this);
    if (m_callback) {
        Callback cb = m_callback; // the call-back may replace itself
        cb(this);
    }
}

Rect MenuItem::rect() const
{
    const Vec2 p = getPosition();
    const Size s = getContentSize();
    const Vec2 a = getAnchorPoint();
    // Position (100, 50), size 40 by 20 and anchor 0.5 give the rectangle (80, 40, 40, 20). The
    // item's scale is not counted.
    return {p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height};
}

// --- MenuItemSprite ---------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled)
{
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector)
{
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector)
{
    auto* item = createAutoreleased<MenuItemSprite>();
    return item && item->initWithNormalSprite(normal, selected, disabled, target, selector) ? item : nullptr;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    // The target version does the building with no target, and the function is attached once the
    // item exists.
    auto* item = create(normal, selected, disabled, nullptr, nullptr);
    if (item)
        item->setCallback(std::move(callback));
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector)
{
    // The normal image is required because it sets the item's size and stands in for the other
    // two.
    if (!normal)
        return false;
    setTarget(target, selector);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image)
{
    // Setting the same node again must stop here, or it would be removed with cleanup and added
    // back.
    if (slot.get() == image)
        return;
    // The old image may have been moved to another parent since, in which case it is left there.
    if (slot && slot->getParent() == this)
        removeChild(slot.get(), true);
    // The slot takes its reference before the image leaves its old parent, so that removal cannot
    // destroy it.
    slot = image;
    if (image) {
        if (image->getParent())
            image->removeFromParentAndCleanup(false);
        // Anchor and position at zero put the image's lower left corner on the item's origin,
        // where the content size starts.
        image->setAnchorPoint(Vec2::Zero);
        image->setPosition(Vec2::Zero);
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    // The touch area follows the normal image alone; the selected and disabled images leave it as
    // it is. A null image keeps the previous size.
    replaceImage(m_normal, image);
    if (image)
        setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(m_selectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(m_disabled, image);
}

void MenuItemSprite::updateImagesVisibility()
{
    // The disabled image needs a disabled item, the selected one an enabled and selected item. In
    // the remaining cases, such as a disabled item without a disabled image, the normal one shows.
    Node* shown = m_normal.get();
    if (!m_enabled && m_disabled)
        shown = m_disabled.get();
    else if (m_enabled && m_selected && m_selectedImage)
        shown = m_selectedImage.get();
    for (Node* n : {m_normal.get(), m_selectedImage.get(), m_disabled.get()})
        if (n)
            n->setVisible(n == shown);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    // The base sets m_enabled first, because updateImagesVisibility reads it to choose the image.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage ----------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile)
{
    return create(normalFile, selectedFile, disabledFile, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                     SEL_MenuHandler selector)
{
    return create(normalFile, selectedFile, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SEL_MenuHandler selector)
{
    auto* item = createAutoreleased<MenuItemImage>();
    return item && item->initWithFiles(normalFile, selectedFile, disabledFile, target, selector) ? item : nullptr;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile, Callback callback)
{
    auto* item = create(normalFile, selectedFile, std::string(), nullptr, nullptr);
    if (item)
        item->setCallback(std::move(callback));
    return item;
}

namespace {
// An image file, or else a sprite frame of that name; none (logged) when neither exists.
Sprite* spriteForImage(const std::string& name)
{
    // An empty name means that no image is wanted, so nothing is logged.
    if (name.empty())
        return nullptr;
    // A file wins over a sprite frame of the same name.
    if (!FileUtils::getInstance().fullPathForFilename(name).empty())
        return Sprite::create(name);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().findSpriteFrame(name))
        return Sprite::createWithSpriteFrame(frame);
    log("MenuItemImage: no image file or sprite frame '%s'", name.c_str());
    return nullptr;
}
} // namespace

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Ref* target, SEL_MenuHandler selector)
{
    Sprite* normal = spriteForImage(normalFile);
    if (!normal)
        return false;
    // A selected or disabled image that cannot be found comes through as null and falls back to
    // the normal one; just the normal image can make this fail.
    return initWithNormalSprite(normal, spriteForImage(selectedFile), spriteForImage(disabledFile), target, selector);
}

// --- MenuItemLabel ----------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label)
{
    return create(label, nullptr, nullptr);
}

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector)
{
    auto* item = createAutoreleased<MenuItemLabel>();
    return item && item->initWithLabel(label, target, selector) ? item : nullptr;
}

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback)
{
    auto* item = create(label, nullptr, nullptr);
    if (item)
        item->setCallback(std::move(callback));
    return item;
}

// Fails without a label. The resting scale and colour are set to 1 and white until selected() and
// setEnabled() record the real ones.
bool MenuItemLabel::initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector)
{
    if (!label)
        return false;
    setTarget(target, selector);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_originalScale = 1;
    m_colorBackup = Color3B::White;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label)
{
    // m_label still holds the old label during the removal, so passing the current label again
    // works too: it is removed and then added back.
    if (m_label && m_label->getParent() == this)
        removeChild(m_label.get(), true);
    m_label = label;
    if (label) {
        if (label->getParent())
            label->removeFromParentAndCleanup(false);
        label->setAnchorPoint(Vec2::Zero);
        label->setPosition(Vec2::Zero);
        addChild(label);
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::setString(const std::string& text)
{
    // For a node that is not a Label, this does nothing.
    if (auto* l = dynamic_cast<Label*>(m_label.get())) {
        l->setString(text);
        setContentSize(l->getContentSize());
    }
}

void MenuItemLabel::activate()
{
    if (!m_enabled)
        return;
    // A release makes Menu call unselected() just before this, which starts the shrinking zoom. It
    // is stopped and the scale set at once, so the call-back sees the item at its resting size.
    stopActionByTag(kZoomActionTag);
    setScale(m_originalScale);
    MenuItem::activate();
}

void MenuItemLabel::selected()
{
    if (!m_enabled)
        return;
    MenuItem::selected();
    // While a zoom is running, the current scale is a value in between and must not be taken as
    // the resting one. Reselected at 1.1 on the way back to 1, the label still goes to 1.2, not
    // 1.32.
    if (Action* a = getActionByTag(kZoomActionTag))
        stopAction(a);
    else
        m_originalScale = getScale();
    Action* zoom = ScaleTo::create(0.1f, m_originalScale * 1.2f);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected()
{
    if (!m_enabled)
        return;
    MenuItem::unselected();
    // The growing zoom is stopped first, so that two actions do not pull the scale in different
    // directions.
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(0.1f, m_originalScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // The colour is saved on a real change only. Disabling twice would otherwise store the
    // disabled colour as the one to restore. The test needs the old m_enabled, so the base call
    // comes last.
    if (m_enabled != enabled) {
        if (!enabled) {
            m_colorBackup = getColor();
            setColor(m_disabledColor);
        } else {
            setColor(m_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// --- MenuItemToggle ---------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector,
                                                 const std::vector<MenuItem*>& items)
{
    auto* t = createAutoreleased<MenuItemToggle>();
    return t && t->initWithTarget(target, selector, items) ? t : nullptr;
}

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items)
{
    auto* t = createWithTarget(nullptr, nullptr, items);
    if (t)
        t->setCallback(std::move(callback));
    return t;
}

// A toggle with one state, to which addSubItem can add more. A null item gives an empty toggle.
MenuItemToggle* MenuItemToggle::create(MenuItem* item)
{
    return createWithTarget(nullptr, nullptr, std::vector<MenuItem*>{item});
}

bool MenuItemToggle::initWithTarget(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items)
{
    setTarget(target, selector);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* i : items)
        if (i)
            m_subItems.pushBack(i);
    // With m_hasShown false, setSelectedIndex(0) does its work although the index is already 0.
    m_selectedIndex = 0;
    m_hasShown = false;
    if (!m_subItems.empty())
        setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (!item)
        return;
    // The first item added to an empty toggle is shown at once; later ones wait for their turn.
    m_subItems.pushBack(item);
    if (m_subItems.size() == 1)
        setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index)
{
    if (index >= m_subItems.size())
        return;
    // Nothing to do when the item is already on show. If someone has taken it out of the toggle,
    // it is added back below.
    if (m_hasShown && index == m_selectedIndex && getSelectedItem()->getParent() == this)
        return;
    // The old item is looked up before m_selectedIndex changes. It is removed without cleanup
    // because it stays in m_subItems and may be shown again.
    if (MenuItem* old = getSelectedItem(); m_hasShown && old && old->getParent() == this)
        removeChild(old, false);
    m_selectedIndex = index;
    m_hasShown = true;
    MenuItem* item = m_subItems[index];
    if (item->getParent())
        item->removeFromParentAndCleanup(false);
    addChild(item);
    // The toggle takes the size of the item on show and centres it: for a 60 by 30 item the
    // position is (30, 15), which suits the 0.5 anchor that MenuItem::init sets.
    const Size s = item->getContentSize();
    setContentSize(s);
    item->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
}

void MenuItemToggle::activate()
{
    if (!m_enabled)
        return;
    // The index wraps, so three items go 0, 1, 2, 0. It moves before the call-back, which
    // therefore reads the new state from getSelectedIndex().
    if (!m_subItems.empty())
        setSelectedIndex((m_selectedIndex + 1) % static_cast<unsigned>(m_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    // Passed on so that the item on show changes its own look. On release Menu calls unselected()
    // before activate(), so the same item gets both calls before the index moves.
    if (MenuItem* i = getSelectedItem())
        i->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* i = getSelectedItem())
        i->unselected();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    MenuItem::setEnabled(enabled);
    // Items not on show are changed as well, so each has the right look when its turn comes.
    for (MenuItem* i : m_subItems)
        i->setEnabled(enabled);
}

} // namespace eng
