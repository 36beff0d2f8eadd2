// Labels on the buttons that carry an emblem at one side (the play sign, the
// Arcade flag, the Endless rings, the shop's cart) stay clear of it and inside
// the picture in every language of the text table.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/screens/CMOXGameMenuTitleScene.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/ui/CMOXButton.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The engine language codes of the fourteen languages of the text table.
constexpr int kLanguages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15};

// Where the label of a button lies, as shares of its picture's width.
struct Span {
    float left, right;
};

Span labelSpan(CMOXButton* button)
{
    const float width = button->getMenuItem()->getContentSize().width;
    eng::MenuItemLabel* label = button->getButtonText();
    const float half = label->getContentSize().width * label->getScaleX() / 2;
    return {(label->getPositionX() - half) / width, (label->getPositionX() + half) / width};
}

} // namespace

TEST(ButtonTextFit, LabelsStayClearOfTheEmblemsInEveryLanguage)
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    if (!dir || !std::filesystem::is_directory(std::filesystem::path(dir) / "xhdpi"))
        GTEST_SKIP() << "no generated asset tree (build the assets target)";
    // The emblems' right ends in the pictures: the play sign reaches 25 % of
    // the Play picture, the flag and the rings 35 % of the mode pictures, the
    // cart 30 % of the shop picture.
    for (int language : kLanguages) {
        SCOPED_TRACE(language);
        AppDelegate app;
        auto h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app, .language = language});
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        h->profile().setBoolForKey("KeyCanShowArcadeTutorialMainMenu", false);
        h->profile().setBoolForKey("KeyCanShowEndlessTutorialMainMenu", false);
        h->stepSeconds(1);
        auto* title = h->findFirst<CMOXGameMenuTitleScene>();
        ASSERT_NE(title, nullptr);
        const Span play = labelSpan(title->getPlayButton());
        EXPECT_GE(play.left, 0.25f) << "Play";
        EXPECT_LE(play.right, 0.97f) << "Play";

        CMOXGameManager::sharedGameManager()->loadScene(SceneMainMenu);
        h->stepSeconds(1.5f);
        auto* menu = h->findFirst<CMOXMainMenuScene>();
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
            const Span s = labelSpan(c.button);
            EXPECT_GE(s.left, c.emblem) << c.name;
            EXPECT_LE(s.right, 0.97f) << c.name;
        }
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}
