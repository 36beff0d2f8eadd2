// A touchable control: a menu that owns its one item, the item's text with a
// black shadow, and its touch handling. Text buttons use the game font and
// keep to 35 % of the screen width whatever the language; picture buttons
// play the button sound, can be held (touch-down and touch-up reported
// apart) or draw their pressed state enlarged. A scrollable button lets its
// touches through to the list it sits in and does not fire when the finger
// moved. Factories return an autoreleased button, or none when a picture
// cannot be found.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/ui/MOXMenuItem.h"

#include <string>

class CMOXButton : public eng::Menu {
public:
    static constexpr const char* kFont = "Common/Mungo.ttf";

    // A text button; a name ending in ".png" or ".jpg" that is found as a file
    // or a sprite frame makes a picture button of it instead.
    static CMOXButton* create(const std::string& text, eng::Ref* target, eng::SEL_MenuHandler selector);
    // Normal, pressed and disabled pictures (files or sprite frames); a
    // missing pressed or disabled name shows the normal picture.
    static CMOXButton* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                              eng::Ref* target, eng::SEL_MenuHandler selector);
    static CMOXButton* create(eng::Sprite* normal, eng::Sprite* selected, eng::Sprite* disabled, eng::Ref* target,
                              eng::SEL_MenuHandler selector);
    static CMOXButton* create(const std::string& picture, const std::string& selected, eng::Ref* target,
                              eng::SEL_MenuHandler selector);
    // A button to hold: `touchBegin` when pressed, `touchEnd` when released
    // or left, never a plain selector.
    static CMOXButton* create(const std::string& picture, eng::Ref* target, eng::SEL_MenuHandler touchBegin,
                              eng::SEL_MenuHandler touchEnd);
    // Two pictures that take turns on every press (and on toggleButton()).
    static CMOXButton* createToggle(const std::string& picture1, const std::string& picture2, eng::Ref* target,
                                    eng::SEL_MenuHandler selector);
    // One picture whose pressed state is drawn enlarged (by 1.1, or the
    // factor of setScaleForSelectedItem) unless `scaleFlag` is false; with a
    // `touchEnd`, the release is reported too.
    static CMOXButton* createScalable(const std::string& picture, eng::Ref* target, eng::SEL_MenuHandler selector,
                                      eng::SEL_MenuHandler touchEnd = nullptr, bool scaleFlag = true);

    // Text, font and size of the label and its shadow; a label wider than
    // 80 % of the button is scaled down to 75 % of it, and one taller than
    // 85 % of the button to 85 % of its height.
    void setText(const std::string& text, const std::string& font = kFont, float size = 34);
    void setEnabled(bool enabled);
    bool getEnabled() const { return m_buttonEnabled; }
    void setTouchArea(const eng::Size& size);
    void setScaleForSelectedItem(float factor);
    // Moves the text away from the button's centre.
    void setOffset(const eng::Vec2& offset);
    // Keeps the text clear of an emblem drawn at a side of the picture: the
    // shares of the picture's width, at the left and at the right, that the
    // text leaves free. The text is centred in the rest (plus the offset) and
    // narrowed, when it is wider, to 92 % of the rest.
    void setTextRoom(float leftShare, float rightShare);
    void setScrollable(bool scrollable);
    bool getScrollable() const { return Scrollable; }
    // Shows the other picture of a toggle without calling back.
    void toggleButton();

    eng::MenuItemLabel* getButtonText() const { return ButtonText.get(); }
    eng::Label* getButtonTextLabelBlack() const { return ButtonTextLabelBlack.get(); }
    MOXMenuItem* getMenuItem() const { return MenuItem.get(); }
    // The item that takes the touches (the picture item, the toggle or the text).
    eng::MenuItem* getTouchItem() const;
    const eng::Size& getTouchArea() const { return m_touchArea; }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // A sprite of a picture file, or else of the sprite frame of that name; none (logged) when neither exists.
    static eng::Sprite* spriteForPicture(const std::string& picture);

protected:
    CMOXButton() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool initWithText(const std::string& text, eng::Ref* target, eng::SEL_MenuHandler selector);
    bool initWithItem(MOXMenuItem* item);
    // Puts the text (and its shadow) over the picture item.
    void attachText(const std::string& text, const std::string& font, float size);
    void placeText();

    eng::RefPtr<eng::MenuItemLabel> ButtonText;
    eng::RefPtr<eng::Label> ButtonTextLabelBlack;
    eng::RefPtr<MOXMenuItem> MenuItem;
    eng::RefPtr<eng::MenuItemToggle> m_toggle;
    bool Scrollable = false;
    bool m_buttonEnabled = true;
    bool m_movedDuringTouch = false;
    eng::Size m_touchArea;
    eng::Vec2 m_textOffset;
    float m_roomLeft = 0;
    float m_roomRight = 0;
};
