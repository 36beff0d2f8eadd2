// The run controller: one layer per run. It owns the physics world, the
// character, the block layer with the level, the camera and the distance,
// drives the character with the player's control value, and receives every
// event of the run through the delegate interfaces it implements.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "game/level/CMOXBlockLayerDelegate.h"
#include "game/run/CMOXPhysicsElementDelegate.h"
#include "game/run/CMOXRunDelegates.h"

#include <box2d/box2d.h>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace eng {
class Action;
class Label;
class Sprite;
} // namespace eng

class CMOXBackgroundLayer;
class CMOXBlockLayer;
class CMOXCharacter;
class CMOXContactListener;
class CMOXDustPoof;
class CMOXPhysicsElement;
class CMOXRevivalPopup;
class CMOXScreenBurner;

class CMOXGameLayer : public eng::Layer,
                      public CMOXBlockLayerDelegate,
                      public CMOXGameHudLayerDelegate,
                      public CMOXPhysicsElementDelegate,
                      public CMOXRevivalPopupDelegate,
                      public CMOXAnimationDelegate,
                      public CMOXSettingsDelegate {
public:
    static CMOXGameLayer* create();
    bool init() override;

    // Builds the run: world, blocks, character, tint; starts the frame.
    virtual void LoadGame();
    virtual void GameWillRestart();
    // A screen pushed over the run was closed: go on unless paused.
    virtual void ScenePopSetup();
    virtual bool IsGamePaused() const { return paused; }
    virtual void ChangeGameLayerControls();

    // The frame, in order.
    void update(float dt) override;
    void UpdatePhysicsWorld(float dt);
    void UpdateCharacter();
    void UpdateBackgroundAndBlockLayer(float dt);
    void TrackCharacter();

    // Contacts recorded during the step, delivered after it.
    void ProcessCollisions();
    void PhysicsElementCollided(CMOXPhysicsElement* element);
    void CleanupPhysicsElements();
    void PauseAllRegisteredElements();
    void ResumeAllRegisteredElements();
    void FreezeAllRegisteredElements();
    void UnfreezeAllRegisteredElements();
    static std::size_t getRegisteredElementCount();

    void InternalPauseGame();
    void InternalResumeGame();
    void StopAllSchedulersAndLayers();
    void StartAllSchedulersAndLayers();
    void onEnterTransitionDidFinish() override;
    void PlayMusic();
    void MakeSetupforTutorial();
    void CheckForFirstCollisionOfCharacter();
    void TurialContinuePressed();
    void CharacterReachedEndOfLevel();
    // The dollar pack's shower of cookies (Arcade) or lasagnas (Endless).
    void ShowFallingCoins();

    // --- The fire and the end of a run ---
    // How a run ended: by the fire, in a black hole, at the end of the level.
    enum RunEnd { RunEndNone = 0, RunEndBurned, RunEndBlackHole, RunEndLevelEnd };
    void CreateScreenBurner();
    void CheckCharacterAndScreenBurnerCollision();
    void UpdateTintLayer();
    void CharacterDidBurn();
    void EndGameIfNoGadgetsAvailable();
    void CharacterAnimationCompletedAfterCollisionWithBlackHole();
    // Undoes the black hole's spiral on the character's sprite (a revival after it).
    void RestoreCharacterAfterBlackHole();
    void EndgameSetup();
    void ScheduleGameEnd();
    void EndGame();
    // Writes the run into the profile store.
    void UpdateUserDefaults();
    virtual CMOXScreenBurner* getScreenBurner() const;
    RunEnd getEndReason() const { return endReason; }
    // Whether EndGame has run: the run's results are in the profile.
    bool hasFinished() const { return finished; }
    // Times the fire reached the character (saved or not).
    int getBurnerCatches() const { return burnerCatches; }

    // The control value for a tilt sample's x acceleration and a sensitivity.
    static float ControlInputForTilt(double ax, float sensitivity);
    void didAccelerate(eng::Acceleration* acceleration) override;
    // Without a HUD, a touch resumes a run the player (or leaving the app)
    // paused.
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    virtual CMOXBackgroundLayer* getBackgroundLayer() const;
    virtual void setBackgroundLayer(CMOXBackgroundLayer* layer);
    virtual b2World* getPhysicsWorld() const { return PhysicsWorld.get(); }
    virtual CMOXBlockLayer* getBlockLayer() const;
    virtual CMOXCharacter* getCharacter() const;
    virtual eng::LayerColor* getTintLayer() const { return TintLayer; }
    virtual int getTotalFallingCoins() const { return TotalFallingCoins; }
    virtual void setTotalFallingCoins(int n) { TotalFallingCoins = n; }
    virtual int getLasangasCollected() const { return LasangasCollected; }
    virtual void setLasangasCollected(int n) { LasangasCollected = n; }
    virtual int getBobbinCoinsCollected() const { return BobbinCoinsCollected; }
    virtual void setBobbinCoinsCollected(int n) { BobbinCoinsCollected = n; }
    virtual int getCoinValue() const { return CoinValue; }
    virtual void setCoinValue(int n) { CoinValue = n; }
    CMOXContactListener* getContactListener() const { return contactListener.get(); }
    float getControlInput() const { return controlInput; }
    int getFallenPoints() const { return fallenPoints; }
    // Run metres shown for this run (capped at 10 000 in Arcade mode).
    int getDistance() const { return distance; }
    int getCheckpointsPassed() const { return checkpointsPassed; }
    int getCheckpointIndex() const { return checkpointIndex; }
    int getNextCheckpointDistance() const { return nextCheckpointDistance; }
    bool isStopped() const { return stopped; }
    bool hasEnded() const { return ended; }
    bool hasLanded() const { return landed; }
    bool isScrollingEnabled() const { return scrollingEnabled; }
    // Wall time of the last world step alone (diagnostics and bot reports).
    double getLastStepMilliseconds() const { return lastStepMilliseconds; }
    // Points in one run metre at the current visible width.
    static int runMetre();

    // --- Block layer delegate ---
    void BlockLayerDidReachEndOfCheckPoint() override;
    eng::Vec2 BlockLayerGetCharacterPosition() override;
    int BlockLayerGetItemAquiredByCharacter() override;
    void BlockLayerStartedNewCheckpoint(ECheckPointType checkpoint, eng::Vec2 position) override;
    void CharacterDidCompleteDailyChallengeWonCoins(int coins) override;
    void CharacterDidCompleteDailyChallengeWonMystryBox(EMystryGiftType gift) override;

    // --- HUD delegate ---
    void LeftControlButtonPressed() override;
    void LeftControlButtonReleased() override;
    void RightControlButtonPressed() override;
    void RightControlButtonReleased() override;
    void PauseGame() override;
    void ResumeGame() override;
    void PauseGameForTutorial() override;
    void ResumeGameForTutorial() override;
    void StartEndlessGame() override;

    // --- Physics element delegate ---
    void RegisterPhysicsElement(CMOXPhysicsElement* element) override;
    void UnregisterPhysicsElement(CMOXPhysicsElement* element) override;
    void DestroyPhysicsElements(const eng::RefVector<eng::Node>& elements) override;
    void DestroyPhysicsElement(eng::Node* element) override;
    bool GetCanFreeze() override;
    eng::Vec2 ScreenBurnerGetCharacterPosition() override;
    // The end of a run and the dust poof answer these.
    void HamsterBallShattered() override;
    void StopAtomicBlastEffect() override;
    void StopJetPackEffect() override;
    void CharacterDidCollideWithEnemy() override;
    // A dust poof under the character, from the poofs made with the run.
    void CharacterDidTurn() override;
    void PrepareDustPoofs();
    // Collections, boosters and hazards.
    void FreezeScreenForDuration(float duration) override;
    void ScheduleThunderBoltTimerWithDuration(float duration) override;
    void ScheduleToyCarTimerWithDuration(float duration) override;
    void CharacterDidCollideWithTrap() override;
    void CharacterDidCollectExtremePogoStick() override;
    void CharacterDidCollectAnchor() override;
    void CharacterDidCollectSuperman() override;
    void CharacterDidActivateTunnel() override;
    void CharacterDidCollectGiantBobbinCoin() override;
    void CharacterDidCollectGiantBobbinCoinInPosition(eng::Vec2 position) override;
    void ScreenBurnerDidChangeSpeedLevel(int level) override;
    void CharacterDidCollectedLasagna() override;
    void CharacterDidCollectedBobbinCoin() override;
    void CharacterDidCollectedGCoin() override;
    void CharacterDidCollectedUSDollar() override;
    void CharacterDidCollectedDuckyItem() override;
    void CharacterDidCollectedJetPack() override;
    void CharacterDidCollectedItem() override;
    void CharacterDidCollectFoodItem(eng::Node* food) override;

    // --- Power-up effects ---
    void EndSuperManEffect();
    void TrackCharacterDistanceAfterCollectingAnchor();
    void TrackCharacterDistanceAfterCollectingPogoStick();
    void StopToyCarEffect();
    void StopThunderBoltEffect();
    void EndIcecubeFreeze();
    // The ducky float's magnet: cookies (Arcade) or lasagnas (Endless) in
    // reach and below the fire are pulled to the character, every frame
    // until DisableItemsAttraction.
    void ShowItemsAttraction();
    void DisableItemsAttraction();
    // The frost overlays at the top and bottom of the screen.
    void FreezeWorld();
    void UnFreezeWorld();
    // The head start bought for the run: obstacles are passed for `metres`.
    void ShowHeadStart(float metres);
    void CheckHeadStart();
    // Continuing after a revival, by the game manager's revival type.
    void RevivalSetup();
    void StopRevivalEffect();
    void RemoveCollectedText();
    void RemoveObject();

    virtual const eng::RefVector<eng::Sprite>& getGiantCoinCoins() const { return GiantCoinCoins; }
    virtual void setGiantCoinCoins(const eng::RefVector<eng::Sprite>& sprites);
    bool isPogoActive() const { return pogoActive; }
    int getPogoEndDistance() const { return pogoEndDistance; }
    int getAnchorEndDistance() const { return anchorEndDistance; }
    float getFreezeTimeLeft() const { return freezeTimeLeft; }
    eng::Sprite* getFreezeTop() const { return freezeTop; }
    eng::Sprite* getFreezeBottom() const { return freezeBottom; }
    float getHeadStartDistance() const { return headStartDistance; }
    eng::Label* getCollectedText() const { return collectedText; }
    // Run metres fallen in this run, as the effects measure them.
    int currentRunMetres() const;

    // --- Revival popup, animations, settings ---
    // At a death in Endless mode, while the player holds revival gifts, the
    // popup that offers them (once per run); true when it is up.
    bool OfferRevival();
    CMOXRevivalPopup* getRevivalPopup() const { return revivalPopup.get(); }
    void RevivalPopupTimedout() override;
    void SelectedRevivalType(ERevivalTypes type) override;
    void AnimationDidFinish(eng::Node* node) override;
    void SettingsChanged() override;

protected:
    CMOXGameLayer();
    ~CMOXGameLayer() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    void SetupPhysicsWorld();
    void CreateBackgroundLayer();
    void MoveBackgroundLayer(eng::Vec2 delta);
    void CreateBlockLayer();
    void CreateCharacter();
    eng::Vec2 GetCharacterPosition();
    void CheckForFirstCollisionOfCharacterTick(float dt);
    EControlType controlType() const;
    float sensitivity() const;
    // Run metres at which a checkpoint (1-based) ends and the next begins.
    int checkpointEndDistance(int checkpoint) const;

    std::unique_ptr<b2World> PhysicsWorld;
    std::unique_ptr<CMOXContactListener> contactListener;
    eng::RefPtr<CMOXBackgroundLayer> BackgroundLayer;
    eng::RefPtr<CMOXBlockLayer> blockLayer;
    eng::RefPtr<CMOXCharacter> character;
    eng::RefPtr<CMOXScreenBurner> screenBurner; // a child of the block layer
    eng::RefVector<CMOXPhysicsElement> destroyList;
    // Elements asked to go and not yet gone, each once (a flat list: it holds a
    // handful at a time, and inserting into it allocates nothing once warm).
    std::vector<CMOXPhysicsElement*> destroySet;
    std::vector<CMOXPhysicsElement*> ownElements; // registered with this controller, not retained
    std::size_t ownElementsHint = 0;              // where the last one left the list
    eng::LayerColor* TintLayer = nullptr;         // a child
    eng::RefVector<CMOXDustPoof> dustPoofs;       // made on first use, reused once finished
    float controlInput = 0;
    int startY = 0;
    int fallenPoints = 0;
    int checkpointBaseDistance = 0;
    int checkpointIndex = 1;
    int nextCheckpointDistance = 0;
    eng::ValueMap arcadeInfo;
    eng::ValueVector checkPoints;
    bool paused = false;
    bool pausePending = false;
    // Paused by PauseGame (the player or the app leaving the screen), not by
    // a tutorial: a touch may resume it.
    bool pausedByPlayer = false;
    bool stopped = false;
    bool scrollingEnabled = true;
    bool CanFreeze = false;
    int TotalFallingCoins = 0;
    int LasangasCollected = 0;
    int BobbinCoinsCollected = 0;
    int CoinValue = 1;
    int distance = 0;
    int checkpointsPassed = 0;
    bool ended = false;
    bool finished = false;
    bool gameEndScheduled = false;
    bool swallowing = false; // a black hole is taking the character
    // The sprite as it was before a black hole took it, given back if the
    // run goes on after a revival.
    bool swallowed = false;
    float swallowedScaleX = 1;
    float swallowedScaleY = 1;
    float swallowedRotation = 0;
    eng::RefPtr<CMOXRevivalPopup> revivalPopup; // while it is open (a child)
    bool revivalOffered = false;
    RunEnd endReason = RunEndNone;
    int burnerCatches = 0;
    bool landed = false;
    double lastStepMilliseconds = 0;

    // Power-up effects.
    void toyCarTimerFired(float dt);
    void thunderBoltTimerFired(float dt);
    void itemsAttractionTick(float dt);
    // Runs `call` after `seconds` through an action of this layer, so a second
    // timer of the same kind never replaces the first.
    void after(float seconds, std::function<void()> call);
    eng::Sprite* makeFrost(bool flipped);
    bool pogoActive = false;
    int pogoEndDistance = 0;
    int anchorEndDistance = 0;
    float freezeTimeLeft = 0;
    eng::Sprite* freezeTop = nullptr; // children while shown
    eng::Sprite* freezeBottom = nullptr;
    float headStartDistance = 0;
    int headStartBase = 0;
    eng::RefPtr<eng::Action> headStartAction;
    eng::Label* collectedText = nullptr; // a child while shown
    eng::RefVector<eng::Sprite> GiantCoinCoins;
};
