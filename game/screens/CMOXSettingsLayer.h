// The settings screen, from the main menu or the pause screen: music and
// sound-effect switches (knobs dragged along their tracks, or tapped) and the
// choice between tilt and the on-screen buttons.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/run/CMOXRunDelegates.h"
#include "game/ui/CMOXButton.h"

class CMOXSettingsLayer : public eng::Layer {
public:
    static constexpr int kTouchPriority = -500;

    // A new scene holding a new settings screen; none when it cannot be built.
    static eng::Scene* GetScene();
    static CMOXSettingsLayer* create();
    bool init() override;

    virtual CMOXSettingsDelegate* getDelegate() const { return Delegate; }
    virtual void setDelegate(CMOXSettingsDelegate* delegate) { Delegate = delegate; }

    void MusicButtonCallback(eng::Ref* sender);
    void SFXButtonCallback(eng::Ref* sender);
    void ControlsButtonCallback(eng::Ref* sender);
    void BackButtonCallback(eng::Ref* sender);

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void keyBackClicked() override;

    eng::MenuItemToggle* getMusicToggle() const { return musicToggle.get(); }
    eng::MenuItemToggle* getSfxToggle() const { return sfxToggle.get(); }
    eng::Sprite* getMusicTrack() const { return musicTrack.get(); }
    eng::Sprite* getSfxTrack() const { return sfxTrack.get(); }
    eng::MenuItem* getLeftArrow() const { return leftArrow.get(); }
    eng::MenuItem* getRightArrow() const { return rightArrow.get(); }
    eng::Label* getTiltLabel() const { return tiltLabel.get(); }
    eng::Label* getButtonsLabel() const { return buttonsLabel.get(); }
    CMOXButton* getBackButton() const { return backButton.get(); }
    float getKeptSensitivity() const { return keptSensitivity; }

protected:
    CMOXSettingsLayer() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    // A switch box with its track and "On" / "Off"; returns the track.
    eng::Sprite* addSwitchBox(float y);
    eng::MenuItemToggle* makeKnob(eng::SEL_MenuHandler action, bool on, eng::Sprite* track);
    // The knob's x for on or off on its track.
    static float knobX(eng::Sprite* track, bool on);
    // Ends a drag: the knob's place decides the switch.
    void releaseKnob(eng::MenuItemToggle* knob, eng::Sprite* track);

    CMOXSettingsDelegate* Delegate = nullptr;
    eng::RefPtr<eng::MenuItemToggle> musicToggle, sfxToggle;
    eng::RefPtr<eng::Sprite> musicTrack, sfxTrack;
    eng::RefPtr<eng::MenuItem> leftArrow, rightArrow;
    eng::RefPtr<eng::Label> tiltLabel, buttonsLabel;
    eng::RefPtr<CMOXButton> backButton;
    bool draggingMusic = false;
    bool draggingSfx = false;
    float keptSensitivity = 0;
    bool leaving = false;
};
