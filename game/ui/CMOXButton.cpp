/*
 * Wraps one menu item in a menu of its own, so a button can be placed, enabled and scrolled as a
 * single node. A factory makes the sprites and the item, and an init method adopts them. The item
 * is held in one of three members, for pictures, toggles or plain text, and which one is set
 * decides what the later setters affect. Changes to text, offset, room or touch area on a picture
 * button all end in placeText, which works out the label's position and scale afresh. Touches go
 * through the base menu, with the button sound and the scroll check added around it.
 */
#include "game/ui/CMOXButton.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"

#include <algorithm>

namespace {

// Pressed and disabled looks of a held button.
constexpr std::uint8_t kDimmedOpacity = 125;
constexpr float kDefaultPressedScale = 1.1f;

// Falls back to 1 when the factor is zero or negative, so a text button never gets a font of no
// size.
float imageScale()
{
    const float f = CMOXGameUtils::getImageScaleFactorX();
    return f > 0 ? f : 1;
}

bool looksLikePicture(const std::string& name)
{
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        // The name must be longer than the extension, so ".png" alone counts as text. The
        // comparison is case-sensitive, and "A.PNG" is text too.
        return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".png") || endsWith(".jpg");
}

bool pictureExists(const std::string& name)
{
    return !eng::FileUtils::getInstance().fullPathForFilename(name).empty() ||
           eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

} // namespace

eng::Sprite* CMOXButton::spriteForPicture(const std::string& picture)
{
    if (picture.empty())
        return nullptr;
    // A file on disk wins over a sprite frame of the same name. pictureExists accepts the same two
    // sources but logs nothing, which suits a mere test.
    if (!eng::FileUtils::getInstance().fullPathForFilename(picture).empty())
        return eng::Sprite::create(picture);
    if (eng::SpriteFrameCache::getInstance().getSpriteFrameByName(picture))
        return eng::Sprite::createWithSpriteFrameName(picture);
    eng::log("CMOXButton: picture %s not found", picture.c_str());
    return nullptr;
}

// --- factories -----------------------------------------------------------------

CMOXButton* CMOXButton::create(const std::string& text, eng::Ref* target, eng::SEL_MenuHandler selector)
{
    // A name that ends like a picture but cannot be found falls through and becomes a text button
    // showing that name.
    if (looksLikePicture(text) && pictureExists(text))
        return create(text, std::string(), std::string(), target, selector);
    auto* b = eng::createAutoreleased<CMOXButton>();
    return b && b->initWithText(text, target, selector) ? b : nullptr;
}

CMOXButton* CMOXButton::create(const std::string& normal, const std::string& selected, const std::string& disabled,
                               eng::Ref* target, eng::SEL_MenuHandler selector)
{
    eng::Sprite* n = spriteForPicture(normal);
    if (!n)
        return nullptr;
    // An empty name gives null without a log entry, while a name that is not found gives null and
    // is logged. Neither stops the button; only the normal picture is required.
    eng::Sprite* s = selected.empty() ? nullptr : spriteForPicture(selected);
    eng::Sprite* d = disabled.empty() ? nullptr : spriteForPicture(disabled);
    return create(n, s, d, target, selector);
}

CMOXButton* CMOXButton::create(eng::Sprite* normal, eng::Sprite* selected, eng::Sprite* disabled, eng::Ref* target,
                               eng::SEL_MenuHandler selector)
{
    if (!normal)
        return nullptr;
    MOXMenuItem* item = MOXMenuItem::create(normal, selected, disabled, target, selector);
    auto* b = eng::createAutoreleased<CMOXButton>();
    // A failed item creation is caught inside initWithItem, which refuses null. The unused button
    // is autoreleased, so it needs no clean-up here.
    return b && b->initWithItem(item) ? b : nullptr;
}

CMOXButton* CMOXButton::create(const std::string& picture, const std::string& selected, eng::Ref* target,
                               eng::SEL_MenuHandler selector)
{
    return create(picture, selected, std::string(), target, selector);
}

CMOXButton* CMOXButton::create(const std::string& picture, eng::Ref* target, eng::SEL_MenuHandler touchBegin,
                               eng::SEL_MenuHandler touchEnd)
{
    eng::Sprite* normal = spriteForPicture(picture);
    if (!normal)
        return nullptr;
    // Three sprites are made from one picture because a node can have only one parent and each
    // state needs its own opacity.
    eng::Sprite* pressed = spriteForPicture(picture);
    eng::Sprite* disabled = spriteForPicture(picture);
    pressed->setOpacity(kDimmedOpacity);
    disabled->setOpacity(kDimmedOpacity);
    MOXMenuItem* item = MOXMenuItem::create(normal, pressed, disabled, target, nullptr);
    if (!item)
        return nullptr;
    item->setTouchBeginSelector(touchBegin);
    item->setTouchEndSelector(touchEnd);
    item->setIsMultipleEventButton(true);
    auto* b = eng::createAutoreleased<CMOXButton>();
    if (!b || !b->initWithItem(item))
        return nullptr;
    // The empty label makes getButtonText usable at once. A later setText then changes this label
    // and its shadow instead of attaching new ones.
    b->attachText("", kFont, 23);
    return b;
}

CMOXButton* CMOXButton::createToggle(const std::string& picture1, const std::string& picture2, eng::Ref* target,
                                     eng::SEL_MenuHandler selector)
{
    eng::Sprite* a = spriteForPicture(picture1);
    eng::Sprite* b = spriteForPicture(picture2);
    if (!a || !b)
        return nullptr;
    eng::MenuItemSprite* first = eng::MenuItemSprite::create(a, nullptr);
    eng::MenuItemSprite* second = eng::MenuItemSprite::create(b, nullptr);
    eng::MenuItemToggle* toggle = eng::MenuItemToggle::createWithTarget(target, selector, {first, second});
    auto* button = eng::createAutoreleased<CMOXButton>();
    if (!toggle || !button || !button->init())
        return nullptr;
    // A toggle is kept in m_toggle and MenuItem stays null, so attachText and
    // setScaleForSelectedItem have no effect on this kind of button.
    button->m_toggle = toggle;
    button->addChild(toggle);
    button->m_touchArea = toggle->getContentSize();
    return button;
}

CMOXButton* CMOXButton::createScalable(const std::string& picture, eng::Ref* target, eng::SEL_MenuHandler selector,
                                       eng::SEL_MenuHandler touchEnd, bool scaleFlag)
{
    eng::Sprite* normal = spriteForPicture(picture);
    if (!normal)
        return nullptr;
    MOXMenuItem* item = MOXMenuItem::create(normal, spriteForPicture(picture), nullptr, target, selector);
    if (!item)
        return nullptr;
    // Without scaleFlag the factor is 1, and as both sprites show the same picture the button then
    // looks the same when pressed.
    item->setScaleForSelectedItem(scaleFlag ? kDefaultPressedScale : 1.0f);
    // Release reporting is switched on only when asked for: the stage maps pass a touchEnd, the
    // Back button there does not.
    if (touchEnd) {
        item->setTouchEndSelector(touchEnd);
        item->setIsTouchEventButton(true);
    }
    auto* b = eng::createAutoreleased<CMOXButton>();
    return b && b->initWithItem(item) ? b : nullptr;
}

// --- set-up --------------------------------------------------------------------

bool CMOXButton::initWithText(const std::string& text, eng::Ref* target, eng::SEL_MenuHandler selector)
{
    if (!init())
        return false;
    // The base size of 34 follows the image scale, so a factor of 0.5 gives 17. setText applies no
    // such factor and uses its size as given.
    const float size = 34 * imageScale();
    eng::Label* label = eng::Label::create(text, kFont, size);
    if (!label)
        return false;
    ButtonText = eng::MenuItemLabel::create(label, target, selector);
    if (!ButtonText)
        return false;
    ButtonTextLabelBlack = eng::Label::create(text, kFont, size);
    ButtonTextLabelBlack->setColor(eng::Color3B(0, 0, 0));
    // As a child of the text item at -1 the shadow is drawn behind it and shares its scale and
    // position, so only its own offset of one unit needs setting.
    ButtonText->addChild(ButtonTextLabelBlack.get(), -1);
    const eng::Size textSize = label->getContentSize();
    ButtonTextLabelBlack->setPosition({textSize.width / 2 + 1, textSize.height / 2 + 1});
    addChild(ButtonText.get());
    // Long translations must not crowd the screen: at most 35 % of its width.
    const float limit = 0.35f * eng::Director::getInstance()->getVisibleSize().width;
    // With a visible width of 1000 the limit is 350. A text 700 wide gets 0.9 * 350 / 700 = 0.45
    // and ends up 315 wide, a little inside the limit.
    if (textSize.width > limit)
        ButtonText->setScale(0.9f * (limit / textSize.width));
    m_touchArea = textSize;
    return true;
}

bool CMOXButton::initWithItem(MOXMenuItem* item)
{
    if (!item || !init())
        return false;
    MenuItem = item;
    addChild(item);
    m_touchArea = item->getContentSize();
    return true;
}

void CMOXButton::attachText(const std::string& text, const std::string& font, float size)
{
    // Works only on a picture button that has no label yet. A second call changes nothing; setText
    // is the way to alter existing text.
    if (!MenuItem || ButtonText)
        return;
    eng::Label* label = eng::Label::create(text, font, size);
    if (!label)
        return;
    ButtonText = eng::MenuItemLabel::create(label);
    ButtonTextLabelBlack = eng::Label::create(text, font, size);
    if (!ButtonText || !ButtonTextLabelBlack)
        return;
    ButtonTextLabelBlack->setColor(eng::Color3B(0, 0, 0));
    ButtonText->addChild(ButtonTextLabelBlack.get(), -1);
    // On the picture, not in the menu: the picture item takes the touches.
    MenuItem->addChild(ButtonText.get(), 1);
    placeText();
}

void CMOXButton::placeText()
{
    if (!ButtonText)
        return;
    auto* label = dynamic_cast<eng::Label*>(ButtonText->getLabel());
    if (!label)
        return;
    const eng::Size textSize = label->getContentSize();
    // The string or font may have changed since the last call, so the item takes the label's new
    // size before anything is centred on it.
    ButtonText->setContentSize(textSize);
    if (ButtonTextLabelBlack)
        ButtonTextLabelBlack->setPosition({textSize.width / 2 + 1, textSize.height / 2 + 1});
    // A text button stops here: its shadow is placed again, but its scale stays as initWithText
    // left it.
    if (!MenuItem)
        return;
    const eng::Size button = MenuItem->getContentSize();
    // On a picture 200 wide with 0.3 kept free at the left, room is 140 and centre is 60 + 70 =
    // 130. A text 280 wide then scales by 0.92 * 140 / 280 = 0.46. With nothing kept free, a text
    // 200 wide exceeds 160 and is scaled to 150.
    const float room = button.width * (1 - m_roomLeft - m_roomRight);
    const float centre = button.width * m_roomLeft + room / 2;
    ButtonText->setAnchorPoint({0.5f, 0.5f});
    ButtonText->setPosition({centre + m_textOffset.x, button.height / 2 + m_textOffset.y});
    if (m_roomLeft > 0 || m_roomRight > 0)
        // Beside an emblem the text fills the part left free, with a small margin.
        ButtonText->setScale(std::min(1.0f, 0.92f * room / std::max(textSize.width, 1.0f)));
    else
        ButtonText->setScale(textSize.width > 0.8f * room ? 0.75f * room / textSize.width : 1.0f);
    // Two lines of a tall script stay off the picture's rim.
    const float height = textSize.height * ButtonText->getScaleY();
    // Runs after the width rule and multiplies its scale, so it can only shrink the text further.
    // A scaled height of 100 on a button 100 high becomes 85.
    if (height > 0.85f * button.height && height > 0)
        ButtonText->setScale(ButtonText->getScaleY() * 0.85f * button.height / height);
}

void CMOXButton::setText(const std::string& text, const std::string& font, float size)
{
    if (!ButtonText) {
        // attachText ends with placeText itself, so returning here does not skip the layout.
        attachText(text, font, size);
        return;
    }
    if (auto* label = dynamic_cast<eng::Label*>(ButtonText->getLabel())) {
        label->setFontName(font);
        label->setFontSize(size);
        label->setString(text);
    }
    // The shadow is a separate label and must receive the same font, size and string, or the old
    // text would show behind the new.
    if (ButtonTextLabelBlack) {
        ButtonTextLabelBlack->setFontName(font);
        ButtonTextLabelBlack->setFontSize(size);
        ButtonTextLabelBlack->setString(text);
        ButtonTextLabelBlack->setColor(eng::Color3B(0, 0, 0));
    }
    placeText();
}

eng::MenuItem* CMOXButton::getTouchItem() const
{
    // The picture item is asked first because a picture button may also have ButtonText, which is
    // only decoration there. The text is the answer only when there is neither a picture nor a
    // toggle.
    if (MenuItem)
        return MenuItem.get();
    if (m_toggle)
        return m_toggle.get();
    return ButtonText.get();
}

void CMOXButton::setEnabled(bool enabled)
{
    // The flag is stored even when there is no item to pass it to, so getEnabled reports the last
    // request.
    m_buttonEnabled = enabled;
    if (eng::MenuItem* item = getTouchItem())
        item->setEnabled(enabled);
}

void CMOXButton::setTouchArea(const eng::Size& size)
{
    // For a text button this only records the size; no item is resized.
    m_touchArea = size;
    if (MenuItem) {
        MenuItem->setTouchArea(size);
        placeText();
    }
    if (m_toggle) {
        m_toggle->setContentSize(size);
        // Both pictures need the new size, since either may be showing. Each image is centred in
        // the larger or smaller area and is not stretched to fill it.
        for (eng::MenuItem* sub : m_toggle->getSubItems()) {
            auto* sprite = dynamic_cast<eng::MenuItemSprite*>(sub);
            if (!sprite)
                continue;
            sprite->setContentSize(size);
            if (eng::Node* image = sprite->getNormalImage()) {
                image->setAnchorPoint({0.5f, 0.5f});
                image->setPosition({size.width / 2, size.height / 2});
            }
        }
    }
}

void CMOXButton::setScaleForSelectedItem(float factor)
{
    if (MenuItem)
        MenuItem->setScaleForSelectedItem(factor);
}

void CMOXButton::setOffset(const eng::Vec2& offset)
{
    m_textOffset = offset;
    placeText();
}

void CMOXButton::setTextRoom(float leftShare, float rightShare)
{
    // The two shares together never exceed 0.9, so placeText keeps at least a tenth of the width
    // to work with. Shares of 0.6 and 0.5 become 0.6 and 0.3.
    m_roomLeft = std::clamp(leftShare, 0.0f, 0.9f);
    m_roomRight = std::clamp(rightShare, 0.0f, 0.9f - m_roomLeft);
    placeText();
}

void CMOXButton::setScrollable(bool scrollable)
{
    Scrollable = scrollable;
    // A scrollable button must not swallow its touches, or the list under it would never see the
    // drag.
    setSwallowsTouches(!scrollable);
}

void CMOXButton::toggleButton()
{
    if (m_toggle)
        m_toggle->setSelectedIndex(m_toggle->getSelectedIndex() == 0 ? 1 : 0);
}

// --- touches -------------------------------------------------------------------

bool CMOXButton::ccTouchBegan(eng::Touch* touch, eng::Event* event)
{
    // Cleared at the start of each touch, or a drag from the previous one would cancel the next
    // tap on a scrollable button.
    m_movedDuringTouch = false;
    if (!Menu::ccTouchBegan(touch, event))
        return false;
    // Picture items play the sound themselves.
    if (!dynamic_cast<MOXMenuItem*>(m_selectedItem))
        CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioButtonSelect);
    return true;
}

void CMOXButton::ccTouchMoved(eng::Touch* touch, eng::Event* event)
{
    // Any move event sets this; there is no minimum distance.
    m_movedDuringTouch = true;
    Menu::ccTouchMoved(touch, event);
}

void CMOXButton::ccTouchEnded(eng::Touch* touch, eng::Event* event)
{
    // A finger that scrolled the list over this button did not mean to press it.
    if (Scrollable && m_movedDuringTouch && m_selectedItem) {
        // The selection is cleared before the base handler runs, so that handler finds nothing to
        // activate. It will not reset the item's look either, so unselected() is called here, with
        // a local reference holding the item meanwhile.
        eng::RefPtr<eng::MenuItem> item(m_selectedItem);
        m_selectedItem = nullptr;
        item->unselected();
    }
    Menu::ccTouchEnded(touch, event);
}

void CMOXButton::ccTouchCancelled(eng::Touch* touch, eng::Event* event)
{
    Menu::ccTouchCancelled(touch, event);
}
