// The daily-challenge overview: the five days of the streak with their
// prizes and ticks, today's four meals and what winning today brings. It only
// shows what the daily-challenge handler holds, read once when it opens.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CMOXButton.h"

#include <array>

class CMOXDailyChallange : public eng::Layer {
public:
    static constexpr int kColumns = 5;
    static constexpr int kTutorialZ = 100;
    // The cookies of streak days 1 to 4 as this screen shows them.
    static constexpr int kDayCookies[4] = {500, 750, 1000, 1500};

    static eng::Scene* GetScene();
    static CMOXDailyChallange* create();

    // Marks the columns for a streak day with the streak read at opening.
    void UpdateScreen(int day);
    // The same for a given streak.
    void UpdateScreen(int day, int streak);
    // The repeating check that shows the screen's first-time hints.
    void ShowDailyChallengeTutorial(float dt);
    void BackButtonCallback(eng::Ref* sender);
    void keyBackClicked() override;

    // --- What the screen shows (tests, screenshots) ---
    int getDay() const { return m_day; }
    int getStreak() const { return m_streak; }
    // Columns 1 to 5.
    eng::Label* getDayLabel(int column) const { return dayLabels[static_cast<std::size_t>(column - 1)].get(); }
    eng::Sprite* getTick(int column) const { return ticks[static_cast<std::size_t>(column - 1)].get(); }
    eng::Label* getRewardsLabel() const { return rewardsLabel.get(); }
    eng::Label* getPrizeLabel() const { return prizeLabel.get(); }
    eng::Label* getUnitLabel() const { return unitLabel.get(); }
    CMOXButton* getBackButton() const { return backButton.get(); }
    // Today's meal pictures, 0 to 3; none where the data names no meal.
    eng::Sprite* getMealPicture(int i) const { return meals[static_cast<std::size_t>(i)].get(); }

protected:
    CMOXDailyChallange() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;

private:
    eng::Label* addLabel(const std::string& text, float size, eng::Vec2 position, eng::Color3B color, int z = 3);
    void leave();

    int m_day = 1;
    int m_streak = 0;
    eng::ValueMap data;
    std::array<eng::RefPtr<eng::Label>, kColumns> dayLabels;
    std::array<std::string, kColumns> dayTexts;
    std::array<eng::RefPtr<eng::Sprite>, kColumns> ticks;
    std::array<eng::RefPtr<eng::Sprite>, 4> meals;
    eng::RefPtr<eng::Label> rewardsLabel, prizeLabel, unitLabel;
    eng::RefPtr<eng::Sprite> mysteryBox;
    eng::RefPtr<CMOXButton> backButton;
    eng::RefPtr<eng::Layer> m_tutorial;
};
