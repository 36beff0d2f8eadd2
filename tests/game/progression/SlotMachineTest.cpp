// The slot machine after an Endless run: the lever, the reels stopping on
// their prize, what each prize does, and the two ways out (continuing the
// run with a revival or blast, or closing into the game-over screen).
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/progression/CMOXSlotMachine.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "tests/support/Harness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using eng::test::Harness;
using eng::test::HarnessOptions;
namespace keys = ProfileKeys;

namespace {

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

CMOXScores* scores()
{
    return CMOXScores::getSharedScores();
}

// Starts the machine in two ways: over a finished Endless run, or alone with spins from the
// profile. Tests then pull the lever, may override where the reels stop, and step the time until
// the result has been evaluated.
class SlotMachine : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The harness goes first and the game manager after it. A test that starts over in its own
        // loop repeats this order.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }

    void boot()
    {
        // Assignment builds the new harness before it releases the old one, so a test that boots
        // twice has to reset h beforehand.
        h = std::make_unique<Harness>(HarnessOptions{.app = &app});
        CMOXGameManager::sharedGameManager()->LoadGameplaySpriteSheet();
    }

    // An Endless run that ends with `spins` free-spin coins: the machine is
    // pushed over it.
    CMOXGameLayer* endRunWithSpins(int spins)
    {
        boot();
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(GameModeEndless);
        m->loadGame();
        run = m->getGameLayer();
        if (!run)
            return nullptr;
        // The 100 m give the run a score that can be recognized later: 1000 once the results are
        // written.
        scores()->setCurrentDistance(100);
        scores()->setNumberOfGCoins(spins);
        run->EndgameSetup();
        // Waits up to five seconds for the machine. The outcome is not checked here, so callers
        // test machine() for null.
        h->stepUntil([this] { return h->findFirst<CMOXSlotMachine>() != nullptr; }, 5);
        return run;
    }

    // A machine on its own, holding `spins` free spins.
    CMOXSlotMachine* showMachine(int spins)
    {
        boot();
        // The coins must be in the profile before the scene is created, because the machine takes
        // its spins from there.
        store().setIntegerForKey(keys::GCoins, spins);
        h->show(CMOXSlotMachine::GetScene());
        return machine();
    }

    // Searches the scene anew on each call and gives null once the machine has closed, which tests
    // use to notice the closing.
    CMOXSlotMachine* machine() const { return h->findFirst<CMOXSlotMachine>(); }

    void pull(CMOXSlotMachine* m) { ASSERT_TRUE(h->tapNode(m->getLeverSprite())); }

    // The reels stop on a, b and c whatever the lever drew.
    static void forceStop(CMOXSlotMachine* m, int a, int b, int c)
    {
        // Call this after a pull and before the reels stop, since the pull draws targets of its
        // own.
        const int targets[] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            m->getSlots()[i]->setWinningItem(targets[i]);
    }

    bool reelsStopped(CMOXSlotMachine* m) const
    {
        for (std::size_t i = 0; i < m->getSlots().size(); ++i)
            if (!m->getSlots()[i]->getSlotSpinComplete())
                return false;
        return true;
    }

    // Pulls, lets the reels run out and returns the evaluated machine.
    void spinToEnd(CMOXSlotMachine* m)
    {
        pull(m);
        ASSERT_TRUE(m->getIsRunning());
        ASSERT_TRUE(h->stepUntil([&] { return reelsStopped(m); }, 20));
    }

    // Returns text so that a reel without a centred element shows up as "none" in a failed
    // comparison instead of being dereferenced.
    static std::string centred(CMOXSlotMachine* m, int reel)
    {
        auto* item = m->getSlots()[reel]->getCenteredElement();
        return item ? std::to_string(item->getElementIndex()) : "none";
    }

    // Stands before h because the harness keeps a pointer to it; members are destroyed in reverse
    // order.
    AppDelegate app;
    std::unique_ptr<Harness> h;
    CMOXGameLayer* run = nullptr;
};

TEST_F(SlotMachine, TheFirstSpinOfANewProfileAlwaysWinsAndTheReelsShowThePrize)
{
    for (long seed : {1L, 7L, 42L, 1234L}) {
        SCOPED_TRACE(seed);
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXSlotMachine* m = showMachine(2);
        ASSERT_NE(m, nullptr);
        // Seeded after the machine is up and before the pull, so the draw depends on the seed and
        // not on what the start consumed.
        eng::Random48::shared().srand48(seed);
        EXPECT_EQ(m->getRemainingSpins(), 2);
        // Opening the machine takes the coins out of the profile. The default of -1 tells a stored
        // 0 from a missing key.
        EXPECT_EQ(store().getIntegerForKey(keys::GCoins, -1), 0);
        spinToEnd(m);
        ASSERT_TRUE(m->getLastSpinWon());
        EXPECT_EQ(store().getIntegerForKey(keys::FirstSlotSpin, 0), 1);
        ASSERT_EQ(m->getPrizesWon().size(), 1u);
        const int prize = m->getPrizesWon()[0];
        for (int reel = 0; reel < 3; ++reel) {
            EXPECT_EQ(centred(m, reel), std::to_string(prize));
            // Only the prize and its two neighbours stay on a stopped reel.
            int shown = 0;
            for (std::size_t i = 0; i < m->getSlots()[reel]->getItems().size(); ++i)
                shown += m->getSlots()[reel]->getItems()[i]->isVisible();
            EXPECT_EQ(shown, 3);
        }
        // The prize texts follow each other from 148, so prize 3 has text 151. Text 158, right
        // after the ten prizes, is the one for a spin without a win.
        EXPECT_EQ(m->getWinLabel()->getString(), CMOXTextProvider::getLocalizedString(148 + prize));
    }
}

TEST_F(SlotMachine, WithTheLottoTicketEverySpinWinsAndNoPrizeRepeatsUntilAllTenAreWon)
{
    CMOXSlotMachine* m = showMachine(10);
    ASSERT_NE(m, nullptr);
    // Marks the first spin as used, so the wins below come from the ticket and not from the
    // new-profile rule. The ticket needs both an owned level and a place in a gadget slot.
    store().setIntegerForKey(keys::FirstSlotSpin, 1);
    store().setIntegerForKey(keys::GadgetLevelKeys[GadgetLottoTicket], 1);
    store().setIntegerForKey(keys::Gadget1, GadgetLottoTicket);
    // Spins won on the way add more; ten pulls are always there.
    for (int spin = 0; spin < 10; ++spin) {
        SCOPED_TRACE(spin);
        spinToEnd(m);
        ASSERT_TRUE(m->getLastSpinWon());
        // The reels stop before the machine is ready again, and a pull in between would be
        // ignored.
        h->stepUntil([&] { return !m->getIsRunning(); }, 3);
    }
    std::vector<int> prizes = m->getPrizesWon();
    std::sort(prizes.begin(), prizes.end());
    EXPECT_EQ(prizes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Every prize has been given out: the eleventh may be any of them again.
    spinToEnd(m);
    EXPECT_TRUE(m->getLastSpinWon());
    EXPECT_EQ(m->getPrizesWon().size(), 11u);
}

TEST_F(SlotMachine, PullsDuringASpinOrWithoutSpinsStartNothing)
{
    CMOXSlotMachine* m = showMachine(1);
    ASSERT_NE(m, nullptr);
    store().setIntegerForKey(keys::FirstSlotSpin, 1);
    pull(m);
    // Three different items make a losing spin.
    forceStop(m, 1, 2, 3);
    // The pull during the spin must neither start another one nor take the count below 0.
    pull(m);
    EXPECT_EQ(m->getRemainingSpins(), 0);
    ASSERT_TRUE(h->stepUntil([&] { return reelsStopped(m); }, 20));
    EXPECT_FALSE(m->getLastSpinWon());
    EXPECT_EQ(m->getWinLabel()->getString(), CMOXTextProvider::getLocalizedString(158));
    pull(m);
    EXPECT_FALSE(m->getIsRunning());
    EXPECT_EQ(m->getRemainingSpins(), 0);
}

TEST_F(SlotMachine, ExtraThreeSpinsOnTheLastSpinKeepsTheMachineOpen)
{
    CMOXSlotMachine* m = showMachine(1);
    ASSERT_NE(m, nullptr);
    pull(m);
    forceStop(m, SlotExtra3Spins, SlotExtra3Spins, SlotExtra3Spins);
    ASSERT_TRUE(h->stepUntil([&] { return reelsStopped(m); }, 20));
    ASSERT_TRUE(m->getLastSpinWon());
    // The last spin brought the count to 0 and the prize adds 3. The run's coins and the profile
    // get the same number at once.
    EXPECT_EQ(m->getRemainingSpins(), 3);
    EXPECT_EQ(scores()->getNumberOfGCoins(), 3);
    EXPECT_EQ(store().getIntegerForKey(keys::GCoins, 0), 3);
    EXPECT_FALSE(m->getIsRunning());
    // Longer than the two and a half seconds after which a machine without spins closes.
    h->stepSeconds(4);
    // Still the machine, waiting for the next pull with the count shown.
    EXPECT_EQ(machine(), m);
    // A plus sign marks a won amount, so its absence shows that the label is back to the spin
    // count.
    EXPECT_EQ(m->getSpinLabel()->getString().find("+"), std::string::npos);
    EXPECT_NE(m->getSpinLabel()->getString().find('3'), std::string::npos);
    pull(m);
    EXPECT_EQ(m->getRemainingSpins(), 2);
}

TEST_F(SlotMachine, DoubleLasagnasTurnsFourIntoEightAndTheCountUpFinishes)
{
    CMOXGameLayer* r = endRunWithSpins(1);
    ASSERT_NE(r, nullptr);
    CMOXSlotMachine* m = machine();
    ASSERT_NE(m, nullptr);
    // Set while the machine is already open, so the prize has to read the run's current lasagnas
    // when it is evaluated.
    scores()->setLasagnas(4);
    pull(m);
    forceStop(m, SlotDoubleLasagnas, SlotDoubleLasagnas, SlotDoubleLasagnas);
    ASSERT_TRUE(h->stepUntil([&] { return reelsStopped(m); }, 20));
    EXPECT_EQ(scores()->getLasagnas(), 8);
    h->stepSeconds(0.5f);
    EXPECT_EQ(m->getCurrentIncrementValue(), 8);
    // Searching backwards from position 0 finds the text at the very start or not at all, so this
    // tests for the prefix "+8".
    EXPECT_EQ(m->getSpinLabel()->getString().rfind("+8", 0), 0u);
    // Closing writes the doubled lasagnas with the run's results, and the
    // game-over screen banks them.
    const int banked = store().getIntegerForKey(keys::Lasagnas, 0);
    // Together with the half second above this makes three seconds, past the closing delay.
    h->stepSeconds(2.5f);
    ASSERT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneGameOver);
    EXPECT_EQ(store().getIntegerForKey(keys::Lasagnas, 0), banked + 8);
    EXPECT_EQ(store().getIntegerForKey(keys::GCoins, -1), 0);
}

TEST_F(SlotMachine, TheGameOverFollowsTwoAndAHalfSecondsAfterTheLastSpin)
{
    CMOXGameLayer* r = endRunWithSpins(1);
    ASSERT_NE(r, nullptr);
    CMOXSlotMachine* m = machine();
    ASSERT_NE(m, nullptr);
    // Uses up the guaranteed win of a new profile, so the spin can lose.
    store().setIntegerForKey(keys::FirstSlotSpin, 1);
    // The run's results wait for the machine.
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCurrentScore, 0), 0);
    pull(m);
    forceStop(m, 1, 2, 3);
    ASSERT_TRUE(h->stepUntil([&] { return reelsStopped(m); }, 20));
    EXPECT_FALSE(m->getLastSpinWon());
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // 2.4 seconds is just before the change and 2.6 just after it, which brackets the delay of two
    // and a half seconds.
    h->stepSeconds(2.4f);
    EXPECT_EQ(manager->getCurrentScene(), SceneSlotMachine);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCurrentScore, 0), 0);
    h->stepSeconds(0.2f);
    EXPECT_EQ(manager->getCurrentScene(), SceneGameOver);
    EXPECT_EQ(h->findFirst<CMOXSlotMachine>(), nullptr);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCurrentScore, 0), 1000);
    EXPECT_EQ(store().getIntegerForKey(keys::GCoins, -1), 0);
}

TEST_F(SlotMachine, ARevivalContinuesTheRunAndTheSpinsLeftComeBackWhenItEndsAgain)
{
    CMOXGameLayer* r = endRunWithSpins(2);
    ASSERT_NE(r, nullptr);
    CMOXSlotMachine* m = machine();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getRemainingSpins(), 2);
    pull(m);
    forceStop(m, SlotRevival, SlotRevival, SlotRevival);
    ASSERT_TRUE(h->stepUntil([&] { return reelsStopped(m); }, 20));
    // The prize is first stored in the profile, then spent when the machine closes and the run
    // resumes.
    EXPECT_EQ(store().getIntegerForKey(keys::Revival, 0), 1);
    ASSERT_TRUE(h->stepUntil([&] { return machine() == nullptr; }, 3));
    // The revival was used on the run, which goes on.
    EXPECT_EQ(store().getIntegerForKey(keys::Revival, 0), 0);
    EXPECT_FALSE(r->hasFinished());
    // One of two spins was used. The other returns to the run's coins, from where the next end of
    // the run hands it to a new machine.
    EXPECT_EQ(scores()->getNumberOfGCoins(), 1);
    EXPECT_EQ(store().getIntegerForKey(keys::KeyOfCurrentScore, 0), 0);
    h->stepSeconds(1);
    r->EndgameSetup();
    ASSERT_TRUE(h->stepUntil([this] { return machine() != nullptr; }, 5));
    EXPECT_EQ(machine()->getRemainingSpins(), 1);
}

} // namespace
