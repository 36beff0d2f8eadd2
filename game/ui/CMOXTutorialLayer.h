// The first-time hints: one overlay that darkens the screen, may cut a round
// spotlight around what it explains, points at it with an arrow, shows a text
// and, for most hints, a GOT IT button. While it is up it takes every touch
// (priority -700); its own button (-800) and the one button a screen keeps
// above it are asked first. Closing a hint calls back whoever opened it.
// The game manager owns the overlay and hands it to the screens; each gated
// hint clears its profile flag when it is shown, so it is shown once.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Types.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CMOXButton.h"

class CMOXTutorialLayer : public eng::LayerColor {
public:
    static constexpr int kTouchPriority = -700;
    static constexpr int kButtonPriority = -800;
    static constexpr int kChildZ = 10;
    static constexpr int kDarkTextureOpacity = 180;
    static constexpr int kVeilOpacity = 150;
    static constexpr float kStartRadius = 100;
    static constexpr const char* kArrowFrame = "user_interface/game_play/tutorial_arrow.png";
    static constexpr const char* kFont = "Common/Mungo.ttf";

    // `target` and `selector` are called when the player closes a hint; the
    // target is not retained.
    static CMOXTutorialLayer* create(eng::Ref* target, eng::SEL_CallFunc selector);

    eng::Ref* getTargetForSelector() const { return TargetForSelector; }
    void setTargetForSelector(eng::Ref* target) { TargetForSelector = target; }
    eng::SEL_CallFunc getSelector() const { return Selector; }
    void setSelector(eng::SEL_CallFunc selector) { Selector = selector; }

    // --- Building blocks --------------------------------------------------
    // Puts the overlay on `scene`, or, with none, over the run (paused
    // without its pause screen, the HUD's buttons off). Only while a run is
    // the current screen.
    void Appear(eng::Node* scene);
    // Leaves only the dark veil as child.
    void CleanupArea();
    // A clear circle in the veil around `point` (world space).
    void ShowSpotlightAtPosition(const eng::Vec2& point, float radius);
    // No hole any more: the layer itself becomes a plain black veil.
    void RemoveSpotlight();
    // An arrow beside `target` at `point` (world space), turned by the
    // screen quarter it is in. Not added yet.
    eng::Sprite* GetArrowSpriteForPosition(const eng::Vec2& point, eng::Node* target);
    // Places `label` beside `arrow`, inside the screen, and adds it.
    void AddLabelWithRespectToArrowSprite(eng::Label* label, eng::Sprite* arrow);
    // The GOT IT button.
    void AddContinueLabel();
    // Closes the hint: off the screen, the run resumed, the opener called.
    void ContinuePressed();
    void ContinueButtonCallback(eng::Ref* sender);

    // --- In-run hints (false when refused: another is still open, or no run) ---
    bool ShowInstructionForEnemy(const eng::Vec2& point, eng::Node* target);
    bool ShowInstructionForObstacles(const eng::Vec2& point, eng::Node* target);
    bool ShowInstructionForCookiesAndLasagnas(const eng::Vec2& point, eng::Node* target);
    bool ShowInstructionForItemBoosters(const eng::Vec2& point, eng::Node* target);
    bool ShowInstructionForLRButton(eng::Node* left, eng::Node* right);
    bool ShowinstructionForArcadeModeGameplay(const eng::Vec2& point, eng::Node* target, eng::Node* scene);
    bool ShowinstructionForEndlessModeGameplay(const eng::Vec2& point, eng::Node* target, eng::Node* scene);

    // --- Hints of the screens between runs (false when already shown) ---------
    bool ShowInstructionForInventory(eng::Node* scene);
    bool ShowinstructionForShopScene(eng::Node* scene);
    bool ShowinstructionForDailyChallengeScene(const eng::Vec2& point, eng::Node* target, eng::Node* scene,
                                               const eng::Vec2& rewardPoint, eng::Sprite* rewardSprite,
                                               const eng::Vec2& boxPoint, eng::Sprite* boxSprite);
    bool Showinstruction2ForDailyChallengeScene(const eng::Vec2& point, eng::Node* target, eng::Node* scene);
    bool Showinstruction3ForDailyChallengeScene(const eng::Vec2& point, eng::Node* target, eng::Node* scene);
    bool ShowinstructionForArcadeModeMenu(const eng::Vec2& point, eng::Node* target, eng::Node* scene);
    bool ShowinstructionForArcadeModeStageSelection(const eng::Vec2& point, eng::Node* target, eng::Node* scene);
    bool ShowinstructionForEndlessModeMenu(const eng::Vec2& point, eng::Node* target, eng::Node* scene);
    bool ShowinstructionForShopModeMenu(const eng::Vec2& point, eng::Node* target, eng::Node* scene);

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // --- State, for the screens and tests -------------------------------------
    eng::RenderTexture* getDarkTexture() const { return darkTexture.get(); }
    const eng::Vec2& getSpotlightCentre() const { return spotlightCentre; }
    float getSpotlightRadius() const { return spotlightRadius; }
    bool getSpotlightOn() const { return m_spotlightOn; }
    bool getHintShowing() const { return hintShowing; }
    // The arrow, text and button of the hint on screen (none when it has none).
    eng::Sprite* getArrow() const { return m_arrow.get(); }
    eng::Label* getText() const { return m_text.get(); }
    CMOXButton* getContinueButton() const { return m_continue.get(); }
    const eng::Vec2& getDailyChallengePosition() const { return DailyChallengePosition; }
    eng::Sprite* getDailyChallengeRewardSprite() const { return DailyChallengeRewardSprite.get(); }
    const eng::Vec2& getDailyChallengeBoxPosition() const { return DailyChallengeBoxPosition; }
    eng::Sprite* getDailyChallengeBoxSprite() const { return DailyChallengeBoxSprite.get(); }

protected:
    CMOXTutorialLayer() = default;
    ~CMOXTutorialLayer() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool initWithTarget(eng::Ref* target, eng::SEL_CallFunc selector);

private:
    // The common steps of the four pointing hints of the run.
    bool showSpot(const eng::Vec2& point, eng::Node* target, int textId, float size, float widthShare);
    // The common steps of the two gameplay explanations.
    void showGameplay(const eng::Vec2& point, eng::Node* scene, int textId, int secondTextId);
    // The common steps of the three daily-challenge hints.
    bool showDailyChallenge(const char* flag, const eng::Vec2& point, eng::Node* target, eng::Node* scene, int textId);
    // The common steps of the pointing hints without a close button.
    void showPointer(const eng::Vec2& point, eng::Node* target, eng::Node* scene);
    bool showPicture(const char* flag, const char* picture, eng::Node* scene);
    // A label of a localized text; a share of the visible width wraps it.
    eng::Label* textLabel(int id, float size, float widthShare);
    void redrawSpotlight();
    bool hintOpen();
    void addToScene(eng::Node* scene);

    eng::Ref* TargetForSelector = nullptr; // not retained
    eng::SEL_CallFunc Selector = nullptr;
    eng::RefPtr<eng::RenderTexture> darkTexture;
    eng::Vec2 spotlightCentre;
    float spotlightRadius = kStartRadius;
    bool m_spotlightOn = false;
    bool hintShowing = false;
    eng::Vec2 DailyChallengePosition;
    eng::RefPtr<eng::Sprite> DailyChallengeRewardSprite;
    eng::Vec2 DailyChallengeBoxPosition;
    eng::RefPtr<eng::Sprite> DailyChallengeBoxSprite;
    eng::RefPtr<eng::Sprite> m_arrow;
    eng::RefPtr<eng::Label> m_text;
    eng::RefPtr<CMOXButton> m_continue;
};
