// The screen after a run: the run's result, the mode's three best scores with
// this run's row marked, and the ways on (home, the booster shop, another
// run). Building it banks the run's cookies, lasagnas and distance into the
// player's totals, keeps the achievement counters, reports scores and
// achievements to the platform's services and completes the death missions.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <array>
#include <functional>
#include <string>

class CMOXGameOverScene : public eng::Layer {
public:
    static constexpr int kLayerTag = 1005;
    static constexpr int kTutorialZ = 100;
    static constexpr int kLockedButtonZ = 120;
    static constexpr int kLockedButtonPriority = -800;

    // A new scene holding a new, built game-over layer; none when the
    // screen's pictures are not loaded.
    static eng::Scene* GetScene();
    static CMOXGameOverScene* create();

    // Where "home" leads while the game has no main menu to show; the
    // program that hosts the game sets it (a desktop build: the run it was
    // started with). Unset: home and the back key only ask for the menu.
    static void setHomeStandIn(std::function<void()> action);

    void HomeButtonCallback(eng::Ref* sender);
    void BoostButtonCallback(eng::Ref* sender);
    void PlayCallback(eng::Ref* sender);
    void keyBackClicked() override;
    void SceneWillPop();

    void ReloadStrings();
    void ShowHighScores();
    void HighlightCurrentScore();
    void UpdateUserDefaults();
    void updateLeaderboard();
    void UpdateGameCenterAchievementValues();
    void updateAchievements();
    void UpdateCoins();
    void ShowShopTutorial();
    void LockButtonsExceptParameter(CMOXButton* keep);
    void EnableButtons();

    // --- What the screen shows (tests, screenshots) ---
    eng::Label* getRowLetter(int row) const { return rowLetters[row].get(); }
    eng::Label* getRowName(int row) const { return rowNames[row].get(); }
    eng::Label* getRowScore(int row) const { return rowScores[row].get(); }
    eng::Sprite* getRankMarker() const { return rankMarker.get(); }
    eng::Label* getRankLabel() const { return rankLabel.get(); }
    eng::Label* getCurrencyLabel() const { return currencyLabel.get(); }
    eng::Label* getDistanceLabel() const { return m_distanceLabel.get(); }
    eng::Label* getAmountLabel() const { return m_amountLabel.get(); }
    CMOXButton* getHomeButton() const { return homeButton.get(); }
    CMOXButton* getBoostButton() const { return boostButton.get(); }
    CMOXButton* getRetryButton() const { return retryButton.get(); }
    int getRunCookies() const { return runCookies; }
    int getRunLasagnas() const { return runLasagnas; }
    bool getBackKeyLocked() const { return m_backLocked; }

protected:
    CMOXGameOverScene() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;

private:
    eng::Label* addLabel(const std::string& text, float size, eng::Vec2 position, int z = 2);
    bool endless() const;
    // Home and the back key: the main menu, or the host's stand-in.
    void goHome();

    std::array<eng::RefPtr<eng::Label>, 3> rowLetters, rowNames, rowScores;
    eng::RefPtr<eng::Sprite> rankMarker;
    eng::RefPtr<eng::Label> rankLabel;
    std::array<std::string, 8> characterNames;
    eng::RefPtr<eng::Label> currencyLabel;
    eng::RefPtr<eng::Label> m_distanceLabel, m_amountLabel;
    int runCookies = 0;
    int runLasagnas = 0;
    eng::RefPtr<CMOXButton> homeButton, boostButton, retryButton;
    eng::RefPtr<CMOXTutorialLayer> m_tutorial;
    bool m_backLocked = false;
};
