// The stage screen of Arcade mode: the five stages as map pictures on a
// vertical scroll. An open stage leads to its checkpoints; a locked one
// answers with a popup naming the stage to finish first.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXPopup.h"

#include <array>

class CMOXStageSelectScene : public eng::Layer, public CMOXPopupDelegate {
public:
    static constexpr int kStages = 5;
    static constexpr int kPopupLocked = 7;

    static eng::Scene* GetScene();
    static CMOXStageSelectScene* create();

    void StageSelectedBeginCallBack(eng::Ref* sender);
    void StageSelectedEndCallBack(eng::Ref* sender);
    void BackButtonCallback(eng::Ref* sender);
    void keyBackClicked() override;
    void ShowArcadeTutorial();
    void LockButtonsExceptParameter(CMOXButton* button);
    void PopupOkCallBack(CMOXPopup* popup) override;
    void PopupCancelCallBack(CMOXPopup* popup) override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    CMOXPopup* getPopup() const { return popup.get(); }
    void setPopup(CMOXPopup* p) { popup = p; }
    CMOXButton* getStageButton(int theme) const;
    eng::Sprite* getLock(int theme) const;
    CMOXButton* getBackButton() const { return BackButton.get(); }
    eng::ScrollView* getScrollView() const { return ScrollView.get(); }
    // The stage under the finger (1-based), 0 for none.
    int getPressedStage() const { return PressedStage; }

protected:
    CMOXStageSelectScene() = default;
    ~CMOXStageSelectScene() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool init() override;
    int stageUnder(const eng::Vec2& point) const;

    std::array<eng::RefPtr<CMOXButton>, kStages> StageButtons;
    std::array<eng::RefPtr<eng::Sprite>, kStages> Locks, Bubbles;
    eng::RefPtr<eng::ScrollView> ScrollView;
    eng::RefPtr<CMOXButton> BackButton;
    eng::RefPtr<eng::Label> Title, TitleShadow;
    eng::RefPtr<eng::Sprite> Board, Strip, Background;
    eng::RefPtr<eng::LayerColor> TutorialVeil;
    int PressedStage = 0;
    bool Pressed = false;
    eng::RefPtr<CMOXPopup> popup;
};
