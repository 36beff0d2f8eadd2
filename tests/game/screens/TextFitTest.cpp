// Texts that run longer or taller in other languages than in English keep to
// their place in every language of the text table: button labels clear of the
// emblem drawn at one side of their picture, and labels that sit close to
// another label or a button never run into it.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/screens/CMOXCharacterSelectLayer.h"
#include "game/screens/CMOXCheckPointSelectionScene.h"
#include "game/screens/CMOXDailyChallange.h"
#include "game/screens/CMOXGameMenuTitleScene.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/screens/CMOXProfileScene.h"
#include "game/ui/CMOXButton.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The engine language codes of the fourteen languages of the text table.
constexpr int kLanguages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15};

// A node's extent on the screen.
struct Box {
    float left, right, bottom, top;
};

Box boxOf(const eng::Node* node)
{
    const eng::Vec2 c = eng::test::Harness::worldCenter(node);
    float sx = 1, sy = 1;
    for (const eng::Node* n = node; n; n = n->getParent())
        sx *= n->getScaleX(), sy *= n->getScaleY();
    const float w = node->getContentSize().width * sx / 2, h = node->getContentSize().height * sy / 2;
    return {c.x - w, c.x + w, c.y - h, c.y + h};
}

bool haveAssets()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    return dir && std::filesystem::is_directory(std::filesystem::path(dir) / "xhdpi");
}

// Runs `check` once per language on a game that has just shown its title,
// for a player past the main menu's first hints.
void forEachLanguage(const std::function<void(eng::test::Harness&)>& check)
{
    for (int language : kLanguages) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        AppDelegate app;
        auto h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app, .language = language});
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        h->profile().setBoolForKey("KeyCanShowArcadeTutorialMainMenu", false);
        h->profile().setBoolForKey("KeyCanShowEndlessTutorialMainMenu", false);
        h->profile().setBoolForKey("CanShowDailyChallengeTutorial3", false);
        h->stepSeconds(1);
        check(*h);
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXDailyChallengeHandler::purgeSharedHandler();
    }
}

template <class Screen> Screen* open(eng::test::Harness& h, ESceneType type)
{
    CMOXGameManager::sharedGameManager()->loadScene(type);
    h.stepSeconds(1.5f);
    return h.findFirst<Screen>();
}

} // namespace

class TextFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveAssets())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
    }
};

TEST_F(TextFit, ButtonLabelsStayClearOfTheirEmblems)
{
    // Where the emblems end, as shares of their pictures' widths: the play
    // sign 25 % of the Play picture, the flag and the rings 35 % of the mode
    // pictures, the cart 30 % of the shop picture.
    auto span = [](CMOXButton* button) {
        const float width = button->getMenuItem()->getContentSize().width;
        eng::MenuItemLabel* label = button->getButtonText();
        const float half = label->getContentSize().width * label->getScaleX() / 2;
        return std::pair{(label->getPositionX() - half) / width, (label->getPositionX() + half) / width};
    };
    forEachLanguage([&](eng::test::Harness& h) {
        auto* title = h.findFirst<CMOXGameMenuTitleScene>();
        ASSERT_NE(title, nullptr);
        const auto [playLeft, playRight] = span(title->getPlayButton());
        EXPECT_GE(playLeft, 0.25f) << "Play";
        EXPECT_LE(playRight, 0.97f) << "Play";

        auto* menu = open<CMOXMainMenuScene>(h, SceneMainMenu);
        ASSERT_NE(menu, nullptr);
        const struct {
            const char* name;
            CMOXButton* button;
            float emblem;
        } cases[] = {{"Arcade", menu->getArcadeButton(), 0.35f},
                     {"Endless", menu->getEndlessButton(), 0.35f},
                     {"Shop", menu->getShopButton(), 0.30f}};
        for (const auto& c : cases) {
            ASSERT_NE(c.button, nullptr) << c.name;
            const auto [left, right] = span(c.button);
            EXPECT_GE(left, c.emblem) << c.name;
            EXPECT_LE(right, 0.97f) << c.name;
        }
    });
}

TEST_F(TextFit, TheDailyChallengesLabelsKeepApart)
{
    forEachLanguage([&](eng::test::Harness& h) {
        auto* daily = open<CMOXDailyChallange>(h, SceneDailyChallenge);
        ASSERT_NE(daily, nullptr);
        for (const auto [day, streak] : {std::pair{3, 2}, std::pair{7, 6}}) {
            SCOPED_TRACE(testing::Message() << "day " << day);
            daily->UpdateScreen(day, streak);
            // Two lines of "Mystery Box" stay below "Rewards:".
            EXPECT_LE(boxOf(daily->getPrizeLabel()).top, boxOf(daily->getRewardsLabel()).bottom + 0.5f);
            for (int column = 1; column < 4; ++column)
                EXPECT_LT(boxOf(daily->getDayLabel(column)).right, boxOf(daily->getDayLabel(column + 1)).left)
                    << "columns " << column << " and " << column + 1;
        }
    });
}

TEST_F(TextFit, ACharactersUnlockTextStaysAboveItsButton)
{
    forEachLanguage([&](eng::test::Harness& h) {
        auto* profile = open<CMOXProfileScene>(h, SceneProfile);
        ASSERT_NE(profile, nullptr);
        CMOXCharacterSelectLayer* select = profile->getSelectLayer();
        // Every character but Mungo is locked on a new profile.
        for (int type = CharacterRusko; type <= CharacterBobbin; ++type) {
            select->RightPressed(nullptr);
            h.stepSeconds(1);
            ASSERT_EQ(select->getShownCharacter(), type);
            CMOXButton* unlock = select->getUnlockButton(static_cast<ECharacterType>(type));
            ASSERT_NE(unlock, nullptr) << "character " << type;
            EXPECT_GE(boxOf(select->getUnlockLabel()).bottom, boxOf(unlock->getMenuItem()->getNormalImage()).top - 0.5f)
                << "character " << type;
        }
    });
}

TEST_F(TextFit, ALockedCheckpointsHintStaysAboveItsPrice)
{
    forEachLanguage([&](eng::test::Harness& h) {
        CMOXGameManager::sharedGameManager()->setGameMode(GameModeArcade);
        CMOXGameManager::sharedGameManager()->setArcadeTheme(ThemePirate);
        auto* screen = open<CMOXCheckPointSelectionScene>(h, SceneCheckPointSelect);
        ASSERT_NE(screen, nullptr);
        // A new player has no lasagnas: checkpoint 2 shows the hint over its price.
        const std::string hint = CMOXTextProvider::getLocalizedString(137);
        const eng::Label* hintLabel = nullptr;
        const eng::Label* priceLabel = nullptr;
        const eng::Node* pages = screen->getPages();
        ASSERT_NE(pages, nullptr);
        for (const auto& child : pages->getChildren()) {
            auto* label = dynamic_cast<const eng::Label*>(child.get());
            if (!label || label->getColor() == eng::Color3B(0, 0, 0))
                continue; // the dark copies
            if (label->getString() == hint && !hintLabel)
                hintLabel = label;
            else if (label->getColor() == eng::Color3B(255, 128, 0) && !priceLabel)
                priceLabel = label;
        }
        ASSERT_TRUE(hintLabel && priceLabel);
        EXPECT_GE(boxOf(hintLabel).bottom, boxOf(priceLabel).top - 0.5f);
    });
}
