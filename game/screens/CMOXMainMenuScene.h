// The main menu: the selected character, the two game modes, the bottom row
// (missions, profile, shop) and the top row (daily challenge, home,
// achievements, leaderboards, settings). On the first visits it locks itself
// to the button the current hint is about.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXButton.h"

#include <string>
#include <vector>

class CMOXMainMenuScene : public eng::Layer {
public:
    static eng::Scene* GetScene();
    static CMOXMainMenuScene* create();

    void DisplayCurrentlySlectedCharacter();
    void ArcadeButtonCallback(eng::Ref* sender);
    void EndlessButtonCallback(eng::Ref* sender);
    void ShopButtonCallback(eng::Ref* sender);
    void MissionsButtonCallback(eng::Ref* sender);
    void ProfileButtonCallback(eng::Ref* sender);
    void SettingsButtonCallback(eng::Ref* sender);
    void DailyChallengeButtonCallback(eng::Ref* sender);
    void HomeButtonCallback(eng::Ref* sender);
    void ShowAchievements(eng::Ref* sender = nullptr);
    void ShowLeaderboards(eng::Ref* sender = nullptr);
    void ShowArcadeTutorial();
    void ShowEndlessTutorial();
    void ShowShopTutorial();
    void LockButtonsExceptParameter(CMOXButton* button);
    void keyBackClicked() override;
    void ResetGameCenter() {}

    CMOXButton* getArcadeButton() const { return ArcadeButton.get(); }
    CMOXButton* getEndlessButton() const { return EndlessButton.get(); }
    CMOXButton* getShopButton() const { return ShopButton.get(); }
    CMOXButton* getMissionButton() const { return MissionButton.get(); }
    CMOXButton* getMeButton() const { return MeButton.get(); }
    CMOXButton* getSettingsButton() const { return SettingsButton.get(); }
    CMOXButton* getHomeButton() const { return HomeButton.get(); }
    CMOXButton* getDailyChallengeButton() const { return DailyChallengeButton.get(); }
    CMOXButton* getAchievementsButton() const { return AchievementsButton.get(); }
    CMOXButton* getLeaderboardsButton() const { return LeaderboardsButton.get(); }
    eng::Sprite* getCharacterSprite() const { return CharacterSprite.get(); }
    // The picture of the character shown (a sprite frame name or an image path).
    const std::string& getCharacterPicture() const { return CharacterPicture; }
    // The button the menu is locked to for a hint, or none.
    CMOXButton* getLockedTo() const { return LockedTo; }

protected:
    CMOXMainMenuScene() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool init() override;
    std::vector<CMOXButton*> buttons() const;
    // A screen that is not built yet: the button logs and the menu stays usable.
    void notAvailable(CMOXButton* button, const char* what, ESceneType scene);

    eng::RefPtr<CMOXButton> ArcadeButton, EndlessButton, ShopButton, MissionButton, MeButton, SettingsButton,
        HomeButton, DailyChallengeButton, AchievementsButton, LeaderboardsButton;
    eng::RefPtr<eng::Sprite> Background, Frame, Light, TopBar, CharacterSprite;
    std::string CharacterPicture;
    CMOXButton* LockedTo = nullptr; // a child
};
