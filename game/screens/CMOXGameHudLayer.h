// The HUD over every run: the distance, the cookies (Arcade) or lasagnas
// (Endless), the equipped gadgets, the pause button, the left and right
// steering buttons, the "Go" that starts an Endless run, the 3-2-1 countdown
// that ends every pause and the timer bar of a booster. It is the run
// controller's only source of pause, resume and steering requests.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/run/CMOXRunDelegates.h"
#include "game/ui/CMOXButton.h"

class CMOXPauseScreen;

class CMOXGameHudLayer : public eng::Layer {
public:
    static CMOXGameHudLayer* create();
    bool init() override;

    virtual CMOXGameHudLayerDelegate* getDelegate() const { return Delegate; }
    virtual void setDelegate(CMOXGameHudLayerDelegate* delegate) { Delegate = delegate; }

    // --- Texts ---
    void SetDistance(int metres);
    void SetCoins(int coins);
    void SetLasangas(int lasagnas);

    // --- Buttons ---
    void DisableButtonsAndControlls();
    void EnableButtonsAndControlls();
    // Shows the steering buttons unless the settings say tilt.
    void ChangeHudLayerControlls();
    // The first hints of a new player's run, through the tutorial overlay:
    // the L and R buttons, and what an Arcade or an Endless run is about.
    void ShowInstruction();
    void ShowArcadeInstruction();
    void ShowEndlessInstruction();
    void LeftClickBegin(eng::Ref* sender);
    void LeftClickEnd(eng::Ref* sender);
    void RightClickBegin(eng::Ref* sender);
    void RightClickEnd(eng::Ref* sender);

    // --- Start, pause and resume ---
    void ShowGoImage();
    void DestroyGoImage();
    void StartEndlessGamePlay(float dt = 0);
    // The pause button's action, and the back key while the buttons are on.
    void PlayPauseGame(eng::Ref* sender = nullptr);
    void InternalPauseGame();
    void InternalResumeGame();
    void callPauseScreen();
    // The app left the screen: a running run gets the pause screen.
    void PauseGamePlay();
    void ResumeGamePlay();
    void PauseGameWithNoPauseScene();
    void ResumeGamePlayWithoutCountdown();

    // --- Countdown ---
    void BeginGameStartCountDown();
    void AddCountLabel(float dt = 0);
    void RemoveCountLabel();
    void StopGameStartCountDown();

    // --- Booster timer bar ---
    void ShowTimerWithDuration(float seconds);
    void ShowTimerForDistance(float metres);
    void initProgressbarWithDuration(float length);
    void AnimateInProgressbar();
    void updateProgressbar(float dt);
    void updateProgressbarForDistance(float dt = 0);
    void RemoveProgressbar();
    void ResetProgessbarData();
    void PauseProgressbar();
    void ResumeProgressbar();

    void LoadBannerAd() {}
    void RemoveBannerAd() {}

    void keyBackClicked() override;

    // --- State, for the run's screens and tests ---
    bool isCountingDown() const { return countingDown; }
    int getCountdownValue() const { return countdownValue; }
    bool isGameStarted() const { return gameStarted; }
    bool areControlsDisabled() const { return controlsDisabled; }
    CMOXButton* getPauseButton() const { return pauseButton.get(); }
    CMOXButton* getLeftButton() const { return leftButton.get(); }
    CMOXButton* getRightButton() const { return rightButton.get(); }
    eng::Label* getDistanceLabel() const { return distanceLabel.get(); }
    eng::Label* getCookieLabel() const { return cookieLabel.get(); }
    eng::Label* getLasagnaLabel() const { return lasagnaLabel.get(); }
    eng::Sprite* getCountImage() const { return countImage.get(); }
    eng::ProgressTimer* getTimerBar() const { return timerBar.get(); }
    bool isTimerByDistance() const { return timerByDistance; }
    float getTimerTotal() const { return timerTotal; }
    float getTimerElapsed() const { return timerElapsed; }
    // The pause screen on the HUD, or none.
    CMOXPauseScreen* getPauseScreen() const;
    // The gadget icons shown, by slot (none for an empty slot).
    eng::Sprite* getGadgetIcon(int slot) const;

    // The picture of a gadget in the HUD, by its type and, for the hamster
    // ball, its level; none for a value that is no gadget.
    static const char* GadgetIconFor(int gadget, int level);

    static constexpr int kPauseScreenZ = 100;
    static constexpr int kCountZ = 40;

protected:
    CMOXGameHudLayer() = default;
    ~CMOXGameHudLayer() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    eng::Label* addLabel(float x, float y, bool shadow);
    void addGadgets(float W, float H, float s);
    void setButtonsEnabled(bool enabled);
    // Writes a number into a label and its shadow, unless it is what they show.
    static void writeNumber(eng::Label* label, eng::Label* shadow, int value, int& shown);
    bool runPaused() const;
    bool timeBarRunning() const;

    CMOXGameHudLayerDelegate* Delegate = nullptr;
    eng::RefPtr<eng::Label> distanceLabel, distanceShadow;
    eng::RefPtr<eng::Label> cookieLabel, cookieShadow;
    eng::RefPtr<eng::Label> lasagnaLabel, lasagnaShadow;
    int shownDistance = 0, shownCoins = 0, shownLasagnas = 0;
    eng::RefPtr<CMOXButton> pauseButton, leftButton, rightButton;
    eng::RefPtr<eng::Sprite> countImages[4];
    eng::RefPtr<eng::Sprite> countImage;
    eng::RefPtr<eng::Sprite> gadgetIcons[3];
    int countdownValue = 0;
    bool countingDown = false;
    bool controlsDisabled = false;
    bool gameStarted = true;
    eng::RefPtr<eng::Sprite> goImage;
    eng::RefPtr<eng::Sprite> timerBack, timerFill;
    eng::RefPtr<eng::ProgressTimer> timerBar;
    float timerTotal = 0;
    float timerElapsed = 0;
    bool timerByDistance = false;
    bool timeBarScheduled = false;
};
