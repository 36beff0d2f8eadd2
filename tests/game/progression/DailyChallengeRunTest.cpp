// The daily challenge inside real Endless runs: meals placed in the column,
// caught through the character's contact or missed as they go by, and the
// prize shown when the run ends.
#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXDailyChallengePanel.h"
#include "game/progression/CMOXDailyChallengePopup.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace keys = ProfileKeys;

namespace {

// Plays runs of the whole game through an AppDelegate. A test calls startRun to build the harness
// and load a run, and may then put meals in by hand with placeMeal. The handler and the manager
// are shared objects, so their state would carry over without a purge.
class DailyRun : public ::testing::Test {
protected:
    // The harness goes first, while the shared objects still exist. GoogleTest calls this after a
    // skipped SetUp as well; h is null then and the reset does nothing.
    void TearDown() override
    {
        h.reset();
        CMOXDailyChallengeHandler::purgeSharedHandler();
        CMOXGameManager::purgeSharedGameManager();
    }

    void SetUp() override
    {
        // Unset, empty and wrong paths are treated alike. Skipping in SetUp keeps the test body
        // from running at all.
        const char* assets = std::getenv("MUNGO_ASSETS");
        if (!assets || !*assets || !std::filesystem::is_directory(assets))
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
    }

    CMOXGameLayer* startRun(EGameModes mode)
    {
        // The new harness is built before the assignment destroys the one h holds. A test that
        // starts a second run therefore resets h itself first, or two harnesses would exist at
        // once.
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        // The mode has to be set before loadGame, because it decides whether the run gets a
        // challenge handler: Arcade has none, Endless has one.
        m->setGameMode(mode);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->loadGame();
        // An Endless run goes at once, as it does after the HUD's "Go".
        if (auto* hud = dynamic_cast<CMOXGameHudLayer*>(m->getHudLayer()); hud && mode == GameModeEndless)
            hud->StartEndlessGamePlay();
        return m->getGameLayer();
    }

    // A meal of today's list at `offset` from the character, in the column's space.
    CMOXFoodItem* placeMeal(CMOXGameLayer* run, eng::Vec2 offset)
    {
        // The run must be an Endless one, since the handler is null in Arcade. The meal index
        // points at the first meal not yet caught; after the last catch it equals the count and
        // at() throws.
        CMOXDailyChallengeHandler* daily = run->getBlockLayer()->getDailyChallengeHandler();
        const std::string& name = daily->getTodaysMeals().at(std::size_t(daily->getMealIndex()));
        const eng::Vec2 at = run->getCharacter()->getElementSprite()->getPosition() + offset;
        CMOXFoodItem* meal = CMOXFoodItem::create(
            at, name, EFoodItemType(CMOXGameManager::sharedGameManager()->GetFoodItemEnumFromString(name)));
        // The meal goes straight into the layer, past the handler's spawn rate and due distance.
        // If create fails, null is returned.
        if (meal)
            run->getBlockLayer()->AddFoodItem(meal);
        return meal;
    }

    // Declared before h, which is given its address: members are destroyed in reverse order, so
    // the app outlives the harness.
    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
};

} // namespace

TEST_F(DailyRun, OnlyEndlessRunsHaveTheDaysMeals)
{
    CMOXGameLayer* run = startRun(GameModeArcade);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->getBlockLayer()->getDailyChallengeHandler(), nullptr);
    h.reset();
    CMOXGameManager::purgeSharedGameManager();
    run = startRun(GameModeEndless);
    ASSERT_NE(run, nullptr);
    CMOXDailyChallengeHandler* daily = run->getBlockLayer()->getDailyChallengeHandler();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->getDelegate(), run->getBlockLayer());
    EXPECT_EQ(daily->getMealCount(), 4);
    // The first meal is due 150 m in at the earliest: none in the first screens.
    EXPECT_TRUE(run->getBlockLayer()->getFoodItems().empty());
    EXPECT_GE(daily->getNextSpawnDistance(), 150);
}

namespace {
// The column's side, far down the run.
struct FarDown : CMOXDailyChallengeHandlerDelegate {
    CMOXBlockLayer* blocks = nullptr;
    std::vector<CMOXFoodItem*> placed;
    float getDistanceCovered() const override { return 5000; }
    void AddFoodItem(CMOXFoodItem* item) override
    {
        // The pointer is recorded and the item passed on, so the test can count placements and
        // still find the meal in the real layer.
        placed.push_back(item);
        blocks->AddFoodItem(item);
    }
    void DailyChallengeCompletedWonCoin(int) override {}
    void DailyChallengeCompleterWonMystryBox(EMystryGiftType) override {}
};
} // namespace

TEST_F(DailyRun, AMealIsPlacedOnceItsDistanceIsPassedAndTheNextWaitsForIt)
{
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_TRUE(run);
    CMOXBlockLayer* blocks = run->getBlockLayer();
    CMOXDailyChallengeHandler* daily = blocks->getDailyChallengeHandler();
    FarDown far;
    far.blocks = blocks;
    daily->setDelegate(&far);
    // Attempts that miss move on to the next rate; the last one always places.
    for (int pass = 0; pass < 8 && far.placed.empty(); ++pass)
        for (CMOXBlock* block : blocks->getBlocks())
            daily->SpawnFoodItemsForBlock(block);
    // The real layer is put back before the ASSERT below, which may leave the function: far is a
    // local, and the handler must not keep a pointer to it.
    daily->setDelegate(blocks);
    // The outer loop stops after a placement, but the inner one still offers the remaining blocks
    // of that pass. A count of one shows that they got no second meal meanwhile.
    ASSERT_EQ(far.placed.size(), 1u);
    CMOXFoodItem* meal = far.placed.front();
    EXPECT_EQ(meal->getFoodName(), daily->getTodaysMeals().front());
    EXPECT_EQ(int(meal->getFooItemType()),
              CMOXGameManager::sharedGameManager()->GetFoodItemEnumFromString(meal->getFoodName()));
    EXPECT_FALSE(daily->getSpawnReady());
    EXPECT_TRUE(blocks->getFoodItems().contains(meal));
    EXPECT_EQ(meal->getElementSprite()->getParent(), blocks);
}

TEST_F(DailyRun, ARestartedRunTakesTheChallengeOverFromTheRunStillFadingOut)
{
    CMOXGameLayer* first = startRun(GameModeEndless);
    ASSERT_TRUE(first && first->getCharacter());
    // Holds a reference, so the calls made on the old layer after the restart do not depend on how
    // long the old run lives.
    eng::RefPtr<CMOXBlockLayer> old = first->getBlockLayer();
    CMOXFoodItem* meal = placeMeal(first, {0, 400});
    ASSERT_NE(meal, nullptr);
    CMOXGameManager::sharedGameManager()->loadGame(); // the old run is still on screen
    CMOXGameLayer* second = CMOXGameManager::sharedGameManager()->getGameLayer();
    ASSERT_TRUE(second && second != first);
    CMOXDailyChallengeHandler* daily = second->getBlockLayer()->getDailyChallengeHandler();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(old->getDailyChallengeHandler(), nullptr);
    // The old run's meal counts for nothing in the new one.
    old->CollectedFoodItem(meal);
    // The meal was put 400 points above the character, over the limit of 100, so an attached
    // handler would be told of a miss.
    old->TrackCharacterAndFoodItem();
    EXPECT_EQ(daily->getMealIndex(), 0);
    EXPECT_EQ(daily->getMealsMissedInRun(), 0);
    h->stepSeconds(2);
}

TEST_F(DailyRun, AMealMoreThanAHundredPointsAboveTheCharacterIsMissedAndOneTouchedIsCaught)
{
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_TRUE(run && run->getCharacter());
    CMOXBlockLayer* blocks = run->getBlockLayer();
    CMOXDailyChallengeHandler* daily = blocks->getDailyChallengeHandler();
    ASSERT_NE(daily, nullptr);

    // 300 points to the side keeps the meal clear of the character, and a height of exactly 100
    // tests the limit itself.
    CMOXFoodItem* high = placeMeal(run, {300, 100});
    ASSERT_NE(high, nullptr);
    blocks->TrackCharacterAndFoodItem();
    EXPECT_FALSE(high->getIsMissedByCharacter()); // exactly 100 points above
    const eng::Vec2 character = run->getCharacter()->getElementSprite()->getPosition();
    // Body positions are in metres, so points are divided by PTM. The height becomes 101 points
    // above the character, one over the limit; the 9 is added after the division and so is 9
    // metres to the side. No step runs before the next check, which has to see the move through
    // the body.
    high->getElementBody()->SetTransform(b2Vec2(character.x / PTM + 9, (character.y + 101) / PTM), 0);
    blocks->TrackCharacterAndFoodItem();
    blocks->TrackCharacterAndFoodItem(); // reported once
    EXPECT_TRUE(high->getIsMissedByCharacter());
    EXPECT_EQ(daily->getMealsMissedInRun(), 1);
    EXPECT_EQ(daily->getAttemptIndex(), 1);
    EXPECT_EQ(daily->getMealIndex(), 0);

    CMOXFoodItem* caught = placeMeal(run, {0, 0});
    ASSERT_NE(caught, nullptr);
    ASSERT_TRUE(h->stepUntil([&] { return daily->getMealIndex() == 1; }, 1));
    EXPECT_EQ(daily->getMealsCaughtInRun(), 1);
    EXPECT_EQ(daily->getAttemptIndex(), 0);
    ASSERT_NE(daily->getPanel(), nullptr);
    EXPECT_TRUE(daily->getPanel()->IsItemTicked(0));
    // The caught meal has left the layer and may be gone, so its pointer is compared here and not
    // followed.
    EXPECT_FALSE(blocks->getFoodItems().contains(caught));
}

TEST_F(DailyRun, TheDaysPrizeShowsWhenTheRunEndsAndTheGameGoesOnAfterOk)
{
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_TRUE(run && run->getCharacter());
    CMOXBlockLayer* blocks = run->getBlockLayer();
    CMOXDailyChallengeHandler* daily = blocks->getDailyChallengeHandler();
    const int cookies = eng::UserDefault::getInstance().getIntegerForKey(keys::TotalBobbinCoins, 0);
    // Each pass places the meal the index has moved on to and waits for its catch. The ASSERTs
    // leave the test if one is not made or not caught, so the loop cannot run for ever.
    while (daily->getMealIndex() < daily->getMealCount()) {
        CMOXFoodItem* meal = placeMeal(run, {0, 0});
        ASSERT_NE(meal, nullptr);
        const int before = daily->getMealIndex();
        ASSERT_TRUE(h->stepUntil([&] { return daily->getMealIndex() > before; }, 1));
    }
    EXPECT_EQ(daily->getCurrentDailyChallengePrizeType(), PrizeCoinsDay1);
    // Paid when won: leaving before the popup keeps the prize.
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey(keys::TotalBobbinCoins, 0), cookies + 500);

    run->EndgameSetup();
    ASSERT_TRUE(h->stepUntil([&] { return h->findFirst<CMOXDailyChallengePopup>() != nullptr; }, 5));
    CMOXDailyChallengePopup* popup = h->findFirst<CMOXDailyChallengePopup>();
    EXPECT_EQ(popup->getShownPrize(), PrizeCoinsDay1);
    ASSERT_NE(popup->getPrizeLabel(), nullptr);
    EXPECT_EQ(popup->getPrizeLabel()->getString(), "You have won 500 Cookies");
    // Showing the prize clears it in the handler, so it is no longer pending.
    EXPECT_EQ(daily->getCurrentDailyChallengePrizeType(), PrizeNone);
    EXPECT_NE(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneGameOver);
    ASSERT_NE(popup->getOkButton(), nullptr);
    h->stepSeconds(0.5f);
    ASSERT_TRUE(h->tapNode(popup->getOkButton()->getMenuItem()));
    ASSERT_TRUE(
        h->stepUntil([&] { return CMOXGameManager::sharedGameManager()->getCurrentScene() == SceneGameOver; }, 3));
    EXPECT_EQ(h->findFirst<CMOXDailyChallengePopup>(), nullptr);
}

TEST_F(DailyRun, TheMysteryBoxOpensOnATapAndShowsItsGift)
{
    auto& store = eng::UserDefault::getInstance();
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_TRUE(run);
    // Four wins in a row up to yesterday: today's win is the fifth.
    CMOXDailyChallengeHandler* daily = run->getBlockLayer()->getDailyChallengeHandler();
    // The record is written after the run has started, and Reset follows so that the handler works
    // from it. With a last win on day d - 1 and a streak of 4, a win on day d makes 5.
    store.setIntegerForKey(keys::PreviousDailyChallengeWinDay, daily->getCurrentDailyChallengeDay() - 1);
    store.setIntegerForKey(keys::ContinuousDailyChallengeWins, 4);
    daily->Reset();
    for (int i = 0; i < daily->getMealCount(); ++i)
        daily->ItemCollected(FoodCheeseburger);
    ASSERT_EQ(daily->getCurrentDailyChallengePrizeType(), PrizeMystryBoxDay5);
    // The gift is drawn at the win, not at the opening. It is copied now because opening the box
    // sets the handler's gift back to GiftNone.
    const EMystryGiftType gift = daily->getCurrentMystryGift();
    ASSERT_NE(gift, GiftNone);

    CMOXDailyChallengePopup* popup = CMOXDailyChallengePopup::create();
    ASSERT_NE(popup, nullptr);
    run->getParent()->addChild(popup, 100);
    h->stepSeconds(1); // the run's scene has faded in
    EXPECT_FALSE(popup->getIsBoxOpen());
    EXPECT_EQ(popup->getOkButton(), nullptr); // OK comes with the open box
    ASSERT_NE(popup->getBoxButton(), nullptr);
    ASSERT_TRUE(h->tapNode(popup->getBoxButton()->getMenuItem()));
    EXPECT_TRUE(popup->getIsBoxOpen());
    EXPECT_EQ(popup->getShownGift(), gift);
    EXPECT_NE(popup->getOkButton(), nullptr);
    EXPECT_EQ(daily->getCurrentMystryGift(), GiftNone);
    EXPECT_EQ(daily->getCurrentDailyChallengePrizeType(), PrizeNone);
    popup->TappedOnMystryBox(nullptr); // later taps do nothing
    EXPECT_EQ(popup->getShownGift(), gift);
    // The back key closes it as OK does.
    h->back();
    h->step();
    EXPECT_EQ(h->findFirst<CMOXDailyChallengePopup>(), nullptr);
    EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneGameOver);
}
