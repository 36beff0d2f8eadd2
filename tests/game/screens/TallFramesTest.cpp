// The screens between runs on tall phones: the design space fills the frame
// and its sides are cropped, so every button a player can press and every
// text must lie inside what the frame shows; the 3:4 frames keep the layout.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXGameUtils.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXSlotMachine.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXProfileScene.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXPopup.h"
#include "game/ui/CMOXTabView.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

using eng::test::Harness;

namespace {

// A node the player sees: it and all its parents visible.
bool shown(const eng::Node* n)
{
    for (; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

bool enabled(const CMOXButton* b)
{
    for (const eng::Node* n = b; n; n = n->getParent())
        if (auto* button = dynamic_cast<const CMOXButton*>(n); button && !button->getEnabled())
            return false;
    return b->isEnabled();
}

struct Screen {
    const char* name;
    ESceneType type;
};

class TallFrames : public ::testing::TestWithParam<eng::Size> {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("MUNGO_ASSETS");
        if (!dir || !std::filesystem::is_directory(std::filesystem::path(dir) / "xhdpi"))
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        h = std::make_unique<Harness>(eng::test::HarnessOptions{.app = &app, .framePixels = GetParam()});
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        // A player past the first hints, with something to show everywhere.
        for (const char* key :
             {"CanShowDailyChallengeTutorial", "CanShowDailyChallengeTutorial2", "CanShowDailyChallengeTutorial3",
              "CanShowInventoryTutorial", "CanShowShopTutorail", "KeyCanShowArcadeTutorialMainMenu",
              "KeyCanShowEndlessTutorialMainMenu", "KeyCanShowFirstShopTutorial", "KeyCanShowItemTutorial"})
            h->profile().setBoolForKey(key, false);
        h->profile().setIntegerForKey("Cookies", 2400);
        h->profile().setIntegerForKey("Lasagnas", 40);
        h->profile().setIntegerForKey("KeyOfUnlockedCheckPointIndexPirate", 6);
        h->stepSeconds(1);
    }
    void TearDown() override
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }

    // Every shown, enabled button's touch box and every shown text that
    // reaches past the edges of the frame, one line each. Up and down only
    // outside lists, whose rows scroll in.
    std::string outside() const
    {
        const eng::Rect frame = CMOXGameUtils::getShownRect();
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        std::ostringstream out;
        // Whether [lo, hi] is whole inside [min, max] of a window of `extent`.
        auto fits = [](float lo, float hi, float min, float max, float extent) {
            // A text's box reaches a little past its letters.
            const float slack = 4;
            // Pages and strip entries beside the window are scrolled in, not cropped.
            if (hi <= 0 || lo >= extent)
                return true;
            if (lo >= min - slack && hi <= max + slack)
                return true;
            // A picture wider than the frame (a checkpoint's page) must at least span it.
            return lo <= min && hi >= max;
        };
        auto report = [&](const char* what, const std::string& name, const eng::Rect& box, const eng::Node* n) {
            if (box.size.width <= 0)
                return;
            bool listed = false;
            for (const eng::Node* p = n; p && !listed; p = p->getParent())
                listed = dynamic_cast<const eng::ScrollView*>(p) != nullptr;
            const bool across = fits(box.getMinX(), box.getMaxX(), frame.getMinX(), frame.getMaxX(), win.width);
            const bool upDown =
                listed || fits(box.getMinY(), box.getMaxY(), frame.getMinY(), frame.getMaxY(), win.height);
            if (!across || !upDown)
                out << what << " \"" << name << "\" x " << box.getMinX() << " ... " << box.getMaxX() << ", y "
                    << box.getMinY() << " ... " << box.getMaxY() << "\n";
        };
        for (CMOXButton* b : h->findAll<CMOXButton>()) {
            eng::MenuItem* item = b->getTouchItem();
            if (!item || !shown(item) || !enabled(b))
                continue;
            const eng::Size s = item->getContentSize();
            const eng::Rect box = item->getNodeToWorldTransform().apply(eng::Rect(0, 0, s.width, s.height));
            const std::string label = b->getButtonTextLabelBlack() ? b->getButtonTextLabelBlack()->getString() : "";
            report("button", label, box, b);
        }
        for (eng::Label* l : h->findAll<eng::Label>()) {
            if (!shown(l) || l->getString().empty())
                continue;
            report("text", l->getString(), CMOXGameUtils::getWorldBox(l), l);
        }
        return out.str();
    }

    AppDelegate app;
    std::unique_ptr<Harness> h;
};

TEST_P(TallFrames, WhatAPlayerNeedsIsInsideTheFrame)
{
    const Screen screens[] = {
        {"title", SceneTitle},
        {"menu", SceneMainMenu},
        {"stages", SceneStageSelect},
        {"checkpoints", SceneCheckPointSelect},
        {"shop", SceneShop},
        {"boosters", SceneShopBoosters},
        {"profile", SceneProfile},
        {"missions", SceneMissions},
        {"daily", SceneDailyChallenge},
        {"settings", SceneSettings},
        {"gameover", SceneGameOver},
    };
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    for (const Screen& s : screens) {
        m->loadScene(s.type);
        h->stepSeconds(1.5f);
        ASSERT_EQ(m->getCurrentScene(), s.type) << s.name;
        EXPECT_EQ(outside(), "") << s.name;
    }
    // The inventory tab of the profile screen.
    m->loadScene(SceneProfile);
    h->stepSeconds(1.5f);
    auto* tabs = h->findFirst<CMOXTabView>();
    ASSERT_NE(tabs, nullptr);
    tabs->setEnabledTab(CMOXProfileScene::kInventoryTab);
    h->step(2);
    EXPECT_EQ(outside(), "") << "inventory";
    // A question over it.
    CMOXPopup* popup = CMOXPopup::createPopupWithType(PopupTypeYesNo);
    ASSERT_NE(popup, nullptr);
    h->scene()->addChild(popup, 100);
    h->stepSeconds(0.5f);
    EXPECT_EQ(outside(), "") << "popup";
    // The slot machine after an Endless run with free spins.
    m->setGameMode(GameModeEndless);
    m->loadGame();
    ASSERT_NE(m->getGameLayer(), nullptr);
    CMOXScores::getSharedScores()->setNumberOfGCoins(3);
    m->getGameLayer()->EndgameSetup();
    m->getGameLayer()->EndGame();
    h->stepSeconds(1.5f);
    ASSERT_EQ(m->getCurrentScene(), SceneSlotMachine);
    EXPECT_EQ(outside(), "") << "slot machine";
    // Its lever is pulled by a drag on its picture.
    auto* machine = h->findFirst<CMOXSlotMachine>();
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(machine->getLeverSprite(), nullptr);
    const eng::Rect lever = CMOXGameUtils::getWorldBox(machine->getLeverSprite());
    const eng::Rect frame = CMOXGameUtils::getShownRect();
    EXPECT_GE(lever.getMinX(), frame.getMinX());
    EXPECT_LE(lever.getMaxX(), frame.getMaxX());
}

// 16:9 and 19.5:9 phones, tablets of 10:16 and 3:4, and the window's default 3:4.
INSTANTIATE_TEST_SUITE_P(Frames, TallFrames,
                         ::testing::Values(eng::Size(1080, 1920), eng::Size(1080, 2340), eng::Size(1200, 1920),
                                           eng::Size(1536, 2048), eng::Size(768, 1024)));

// A run shows the whole width and as much height as the phone has: its HUD
// is laid out in that window, the pause button and counters at its top.
TEST_P(TallFrames, TheRunsHudSitsAtTheTopOfATallWindow)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->loadGame();
    h->stepSeconds(1);
    auto* hud = h->findFirst<CMOXGameHudLayer>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->getPauseButton(), nullptr);
    const float H = eng::Director::getInstance()->getWinSize().height;
    const eng::Rect pause = CMOXGameUtils::getWorldBox(hud->getPauseButton());
    EXPECT_LE(pause.getMaxY(), H);
    EXPECT_GT(pause.getMinY(), 0.8f * H) << "window height " << H;
}

TEST(ShownRect, FollowsTheFrameAndAGroupThatFitsStaysPut)
{
    Harness h({.framePixels = {1080, 1920}});
    CMOXGameUtils::SetUpResoltionPolicy(1);
    const eng::Rect r = CMOXGameUtils::getShownRect();
    EXPECT_FLOAT_EQ(r.getMinX(), 96);
    EXPECT_FLOAT_EQ(r.size.width, 576);
    EXPECT_FLOAT_EQ(r.size.height, 1024);

    eng::RefPtr<eng::Node> root(eng::Node::create());
    eng::Node* inside = eng::Node::create();
    inside->setContentSize({100, 50});
    inside->setAnchorPoint({0.5f, 0.5f});
    inside->setPosition(384, 512);
    root->addChild(inside);
    CMOXGameUtils::FitInShownRect({inside});
    EXPECT_FLOAT_EQ(inside->getPositionX(), 384);
    EXPECT_FLOAT_EQ(inside->getScaleX(), 1);

    // A row wider than the frame: drawn together, scaled, and inside with its margin.
    std::vector<eng::Node*> row;
    for (float x : {60.0f, 384.0f, 708.0f}) {
        eng::Node* n = eng::Node::create();
        n->setContentSize({180, 60});
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(x, 100);
        root->addChild(n);
        row.push_back(n);
    }
    CMOXGameUtils::FitInShownRect(row, 8);
    const eng::Rect left = CMOXGameUtils::getWorldBox(row[0]), right = CMOXGameUtils::getWorldBox(row[2]);
    EXPECT_NEAR(left.getMinX(), 104, 0.01);
    EXPECT_NEAR(right.getMaxX(), 664, 0.01);
    EXPECT_FLOAT_EQ(row[1]->getPositionX(), 384);
    EXPECT_LT(row[0]->getScaleX(), 1);
    EXPECT_FLOAT_EQ(row[0]->getScaleX(), row[0]->getScaleY());
}

} // namespace
