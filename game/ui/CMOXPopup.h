// The modal message box: a title, a description and OK or YES / NO, over a
// darkened screen. While it is up it takes every touch (priority -400), so
// nothing behind it reacts; its own buttons are asked first. The choice goes
// to the delegate, then the popup hides and leaves its parent on the next
// frame.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXButton.h"

#include <string>

enum EPopupType {
    PopupTypeOk = 0,    // one OK button
    PopupTypeYesNo = 1, // YES and NO
};

// Which screen opened a popup; a few values change what its buttons do.
enum EPopupScreen : int {};

class CMOXPopup;

// Implemented by the screens that open popups; never retained.
class CMOXPopupDelegate {
public:
    virtual ~CMOXPopupDelegate() = default;
    virtual void PopupOkCallBack(CMOXPopup* popup) = 0;
    virtual void PopupCancelCallBack(CMOXPopup* popup) = 0;
};

// The pause screen's own answers to its restart and quit questions (popup
// screens 9 and 6): YES goes to these instead of the delegate.
class CMOXPopupPauseActions {
public:
    virtual ~CMOXPopupPauseActions() = default;
    virtual void ReplayCallback(eng::Ref* sender) = 0;
    virtual void QuitCallback(eng::Ref* sender) = 0;
};

class CMOXPopup : public eng::LayerColor {
public:
    static constexpr int kTouchPriority = -400;
    // Popup screens whose buttons the popup itself adjusts.
    static constexpr int kScreenQuit = 6;         // YES: the pause screen's QuitCallback
    static constexpr int kScreenOkOnly = 7;       // OK only, whatever the type
    static constexpr int kScreenRestart = 9;      // YES: the pause screen's ReplayCallback
    static constexpr int kScreenPlayEndless = 11; // OK reads "Play Endless" and starts an Endless run

    static CMOXPopup* createPopup();
    static CMOXPopup* createPopupWithType(EPopupType type);

    void SetTitle(const std::string& text);
    void SetDescription(const std::string& text);
    void setPopupScreen(int screen);
    int getPopupScreen() const { return m_popupScreen; }
    EPopupType getPopupType() const { return PopupType; }
    void setDelegate(CMOXPopupDelegate* delegate) { Delegate = delegate; }
    CMOXPopupDelegate* getDelegate() const { return Delegate; }

    // Showing darkens the screen and pops the content in (1.2 over 0.2 s,
    // then 1.0 over 0.1 s); hiding pops it out (1.2 over 0.1 s, 0 over
    // 0.2 s) and then lifts the darkening. On a frame narrower than the
    // board these sizes are of the smaller board that fits.
    void setVisible(bool visible) override;

    eng::Sprite* getBackground() const { return Background.get(); }
    eng::Label* getTitle() const { return Title.get(); }
    eng::Label* getTitleShadow() const { return TitleShadow.get(); }
    eng::Label* getDescription() const { return Description.get(); }
    CMOXButton* getCloseButton() const { return m_close.get(); }
    CMOXButton* getOkButton() const { return m_ok.get(); }
    CMOXButton* getYesButton() const { return m_yes.get(); }
    CMOXButton* getNoButton() const { return m_no.get(); }
    eng::Node* getContent() const { return m_content.get(); }

    void OkButtonCallback(eng::Ref* sender);
    void YesButtonCallback(eng::Ref* sender);
    void NoButtonCallback(eng::Ref* sender);
    void CloseButtonCallback(eng::Ref* sender);
    // Touch off, out of the parent, cleaned up.
    void RemovePopup(float dt);

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onEnter() override;

protected:
    CMOXPopup() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool initWithType(EPopupType type);
    void showButtonsForType();
    // Disables the buttons, hides, and leaves on the next frame.
    void close();

    eng::RefPtr<eng::Sprite> Background;
    eng::RefPtr<eng::Label> Title, TitleShadow, Description;
    EPopupType PopupType = PopupTypeOk;
    CMOXPopupDelegate* Delegate = nullptr;
    int m_popupScreen = 0;
    eng::RefPtr<eng::LayerColor> m_darkening;
    eng::RefPtr<eng::Node> m_content;
    eng::RefPtr<CMOXButton> m_close, m_ok, m_yes, m_no;
    bool m_closing = false;
    // The board's size on screen: below 1 where a tall phone shows too little of the window.
    float m_fitScale = 1;
    bool m_shown = false;
};

// The character-unlock question of the character screen.
class CMOXCharacterSelectPopup : public CMOXPopup {
public:
    static CMOXCharacterSelectPopup* createPopupWithType(EPopupType type);
    ECharacterType getCharacterType() const { return CharacterType; }
    void setCharacterType(ECharacterType type) { CharacterType = type; }

protected:
    CMOXCharacterSelectPopup() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    ECharacterType CharacterType{};
};
