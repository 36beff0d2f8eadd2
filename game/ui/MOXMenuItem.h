// The game's sprite menu item: every press plays the button sound, and an
// item can report touch-down and touch-up separately (the run's "L" and "R"
// buttons are held, not tapped). The target is not retained.
#pragma once

#include "engine/core/Types.h"
#include "engine/scene/MenuItem.h"

class MOXMenuItem : public eng::MenuItemSprite {
public:
    static MOXMenuItem* create(eng::Node* normal, eng::Node* selected, eng::Node* disabled, eng::Ref* target,
                               eng::SEL_MenuHandler selector);

    virtual eng::SEL_MenuHandler getTouchBeginSelector() const { return TouchBeginSelector; }
    virtual void setTouchBeginSelector(eng::SEL_MenuHandler selector) { TouchBeginSelector = selector; }
    virtual eng::SEL_MenuHandler getTouchEndSelector() const { return TouchEndSelector; }
    virtual void setTouchEndSelector(eng::SEL_MenuHandler selector) { TouchEndSelector = selector; }
    // A two-event button calls TouchBeginSelector on touch-down and
    // TouchEndSelector on release, and never the plain selector.
    virtual bool getIsMultipleEventButton() const { return IsMultipleEventButton; }
    virtual void setIsMultipleEventButton(bool on) { IsMultipleEventButton = on; }
    // A tapped button that also reports its release (TouchEndSelector).
    virtual bool getIsTouchEventButton() const { return IsTouchEventButton; }
    virtual void setIsTouchEventButton(bool on) { IsTouchEventButton = on; }

    // The target, for owners that set the selectors after creation.
    eng::Ref* getTarget() const { return m_target; }

    // Plays "ButtonSelect"; a two-event button then reports touch-down.
    void selected() override;
    // A two-event or touch-event button reports the release, then the look goes back.
    void unselected() override;
    // Nothing for a two-event button; otherwise the target's selector.
    void activate() override;

    // Gives every picture this size's centre; the item takes the size (its touch area).
    void setTouchArea(const eng::Size& size);
    // The pressed picture is drawn at this scale (1: as the normal one).
    void setScaleForSelectedItem(float factor);
    float getScaleForSelectedItem() const { return m_selectedScale; }

protected:
    MOXMenuItem() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void centreImages();
    void call(eng::SEL_MenuHandler selector);

    eng::SEL_MenuHandler TouchBeginSelector = nullptr;
    eng::SEL_MenuHandler TouchEndSelector = nullptr;
    bool IsMultipleEventButton = false;
    bool IsTouchEventButton = false;
    float m_selectedScale = 1;
};
