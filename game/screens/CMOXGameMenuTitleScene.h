// The title screen: the splash with Play, the three small buttons that leave
// for the web (more games, privacy policy, contact) and the quit question on
// the back key. While a web page of the platform is up the screen takes no
// input and shows the loading animation.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXVantorBridge.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXPopup.h"

#include <string>
#include <vector>

class CMOXGameMenuTitleScene : public eng::Layer, public CMOXGameMenuTitleDelegate, public CMOXPopupDelegate {
public:
    static constexpr int kPopupNetwork = 12;
    static constexpr int kPopupQuit = 15;
    static constexpr const char* kPrivacyPolicyURL = "https://www.mungosdazaduvad.com/privacy";

    static eng::Scene* GetScene();
    static CMOXGameMenuTitleScene* create();
    // The pictures of its own files that the screen shows, beside its sheets
    // (for decoding them ahead).
    static std::vector<std::string> Pictures();

    void onEnter() override;
    void onExit() override;

    void PlayCallback(eng::Ref* sender);
    void MoreGamesCallback(eng::Ref* sender);
    void PrivacyPolicyCallback(eng::Ref* sender);
    void ContactUsCallback(eng::Ref* sender);
    void DisableOperations();
    void EnableOperations() override;
    void noNetworkCallback() override;
    void keyBackClicked() override;
    void PopupOkCallBack(CMOXPopup* popup) override;
    void PopupCancelCallBack(CMOXPopup* popup) override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    CMOXPopup* getPopup() const { return popup.get(); }
    void setPopup(CMOXPopup* p);
    bool getIsPopupOpen() const { return popupOpen; }
    eng::LayerColor* getProgressLayer() const { return ProgressLayer.get(); }
    void setProgressLayer(eng::LayerColor* layer) { ProgressLayer = layer; }
    bool getOperationsEnabled() const { return operationsEnabled; }
    CMOXButton* getPlayButton() const { return PlayButton.get(); }
    CMOXButton* getMoreGamesButton() const { return MoreGamesButton.get(); }
    CMOXButton* getPrivacyPolicyButton() const { return PrivacyPolicyButton.get(); }
    CMOXButton* getContactUsButton() const { return ContactUsButton.get(); }

protected:
    CMOXGameMenuTitleScene() = default;
    ~CMOXGameMenuTitleScene() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool init() override;
    void LoadSpriteSheets();
    void openPopup(int screen, int title, int message, EPopupType type);

    eng::RefPtr<CMOXButton> MoreGamesButton, PrivacyPolicyButton, ContactUsButton, PlayButton;
    eng::RefPtr<eng::Label> NoticeLabel;
    eng::RefPtr<eng::Sprite> Splash;
    eng::RefPtr<eng::LayerColor> ProgressLayer;
    eng::RefPtr<CMOXPopup> popup;
    bool popupOpen = false;
    bool operationsEnabled = true;
};
