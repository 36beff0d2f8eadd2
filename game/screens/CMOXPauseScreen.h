// The pause screen over the HUD while a run is paused: resume, restart,
// settings and quit, with a yes/no question before restart and quit. It
// darkens the run and takes every touch, so nothing under it reacts.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/scene/Label.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXPopup.h"

class CMOXPauseScreen : public eng::LayerColor, public CMOXPopupDelegate, public CMOXPopupPauseActions {
public:
    static constexpr int kTouchPriority = -200;
    static constexpr int kButtonTouchPriority = -300;

    static CMOXPauseScreen* create();
    bool init() override;

    virtual CMOXPopup* getPopup() const { return Popup.get(); }
    virtual void setPopup(CMOXPopup* popup) { Popup = popup; }
    virtual eng::Label* getTitle() const { return Title.get(); }
    virtual void setTitle(eng::Label* label) { Title = label; }
    virtual eng::Label* getTitleShadow() const { return TitleShadow.get(); }
    virtual void setTitleShadow(eng::Label* label) { TitleShadow = label; }
    void PopupOkCallBack(CMOXPopup* popup) override;
    void PopupCancelCallBack(CMOXPopup* popup) override;

    // The buttons' actions.
    void ResumeCallback(eng::Ref* sender);
    void ShowReplayAlertPopup(eng::Ref* sender);
    void SettingsCallback(eng::Ref* sender);
    void ShowAlertPopup(eng::Ref* sender);
    // YES to the restart and quit questions.
    void ReplayCallback(eng::Ref* sender) override;
    void QuitCallback(eng::Ref* sender) override;

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyBackClicked() override;

    CMOXButton* getResumeButton() const { return resumeButton.get(); }
    CMOXButton* getRestartButton() const { return restartButton.get(); }
    CMOXButton* getSettingsButton() const { return settingsButton.get(); }
    CMOXButton* getQuitButton() const { return quitButton.get(); }

protected:
    CMOXPauseScreen() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    CMOXButton* addButton(const char* picture, int text, eng::SEL_MenuHandler action, float y);
    // Opens the yes/no question of a popup screen value.
    void askFirst(int popupScreen, int title, int description);
    // Hidden, deaf and out of the HUD.
    void leave();

    eng::RefPtr<CMOXPopup> Popup;
    eng::RefPtr<eng::Label> Title, TitleShadow;
    eng::RefPtr<CMOXButton> resumeButton, restartButton, settingsButton, quitButton;
};
