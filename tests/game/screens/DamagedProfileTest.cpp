// Every screen between runs on a profile holding values no screen writes: a
// character outside the roster or still locked, balances below zero, at the
// ends of an int, as floats or not a number, checkpoint counts out of range,
// slots holding what is no gadget or one not owned, flags stored as strings,
// gadget levels out of range. Each screen shows the sound default, nothing is
// opened or granted because of it, the damaged values stay in the store as
// they were until a purchase replaces them, and a purchase never takes a
// balance below zero or past its largest value.
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXCharacterInventory.h"
#include "game/screens/CMOXCharacterSelectLayer.h"
#include "game/screens/CMOXCheckPointSelectionScene.h"
#include "game/screens/CMOXDailyChallange.h"
#include "game/screens/CMOXGadgetSelectionLayer.h"
#include "game/screens/CMOXGameMenuTitleScene.h"
#include "game/screens/CMOXMainMenuScene.h"
#include "game/screens/CMOXMenuScreens.h"
#include "game/screens/CMOXMissionScene.h"
#include "game/screens/CMOXProfileScene.h"
#include "game/screens/CMOXShopScene.h"
#include "game/screens/CMOXStageSelectScene.h"
#include "tests/game/ui/UiFixture.h"

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keys = ProfileKeys;

namespace {

using Entry = eng::UserDefault::Entry;

// One kind of damage: a label for the failure trace and the entries to put into the profile. The
// type held in each entry matters as much as its value, since it decides which setter launchWith()
// stores it with.
struct Damage {
    const char* what;
    std::vector<std::pair<std::string, Entry>> values;
};

const std::vector<Damage>& damages()
{
    // Strings are wrapped in std::string because a bare literal could be taken for a bool by the
    // variant, and enum values are cast so that they are stored as int.
    static const std::vector<Damage> list = {
        {"a selected character of 12", {{keys::KeyOfCharacterSelected, 12}}},
        {"a selected character stored as a string", {{keys::KeyOfCharacterSelected, std::string("3")}}},
        {"a selected character still locked", {{keys::KeyOfCharacterSelected, static_cast<int>(CharacterBarley)}}},
        {"negative balances", {{keys::TotalBobbinCoins, -5000}, {keys::Lasagnas, -40}}},
        {"the lowest balances", {{keys::TotalBobbinCoins, INT_MIN}, {keys::Lasagnas, INT_MIN}}},
        {"the highest balances", {{keys::TotalBobbinCoins, INT_MAX}, {keys::Lasagnas, INT_MAX}}},
        {"balances stored as floats", {{keys::TotalBobbinCoins, 2500.75f}, {keys::Lasagnas, 60.5f}}},
        {"balances that are not a number", {{keys::TotalBobbinCoins, NAN}, {keys::Lasagnas, NAN}}},
        {"balances beyond any int", {{keys::TotalBobbinCoins, -1e20f}, {keys::Lasagnas, -INFINITY}}},
        {"balances stored as strings",
         {{keys::TotalBobbinCoins, std::string("9999")}, {keys::Lasagnas, std::string("99")}}},
        {"checkpoint counts above 10",
         {{keys::UnlockedCheckPointKeys[ThemePirate], 11}, {keys::UnlockedCheckPointKeys[ThemeStoneAge], 400}}},
        {"negative checkpoint counts",
         {{keys::UnlockedCheckPointKeys[ThemePirate], -3}, {keys::UnlockedCheckPointKeys[ThemeStoneAge], INT_MIN}}},
        {"slots holding what is no gadget",
         {{keys::Gadget1, 42}, {keys::Gadget2, -7}, {keys::KeyOfUnlockedGadget2, true}, {keys::Gadget3, INT_MAX}}},
        {"a slot holding a gadget not owned", {{keys::Gadget1, static_cast<int>(GadgetJetpack)}}},
        {"stage flags stored as strings",
         {{keys::StageUnlockedKeys[ThemeStoneAge], std::string("true")},
          {keys::StageUnlockedKeys[ThemeEgyptianDesert], std::string("1")},
          {keys::StageCompletedKeys[ThemePirate], std::string("yes")}}},
        {"character flags stored as strings", {{keys::IsBarleyUnlocked, std::string("true")}}},
        {"gadget levels of 7 and -1",
         {{keys::GadgetLevelKeys[GadgetSneakers2], 7}, {keys::GadgetLevelKeys[GadgetSneakers1], -1}}},
        {"booster levels of 7 and -1",
         {{keys::BoosterLevelKeys[ItemIceCube - 1], 7}, {keys::BoosterLevelKeys[ItemToyCar - 1], -1}}},
        {"a damaged streak",
         {{keys::ContinuousDailyChallengeWins, -5},
          {keys::PreviousDailyChallengeWinDay, INT_MAX},
          {keys::DailyChallengeFirstDate, std::string("32/13/99999")}}},
        {"a streak longer than the days played",
         {{keys::ContinuousDailyChallengeWins, 99}, {keys::PreviousDailyChallengeWinDay, -2}}},
    };
    return list;
}

// What a damaged value could open or pay for.
std::vector<std::string> grantingKeys()
{
    // Keys that are damaged but open or pay for nothing, such as the day of the previous win or
    // the first date, are not in this list and so are not compared by expectUntouched().
    std::vector<std::string> out = {keys::TotalBobbinCoins,
                                    keys::Lasagnas,
                                    keys::KeyOfCharacterSelected,
                                    keys::IsRuskoUnlocked,
                                    keys::IsPipkinUnlocked,
                                    keys::IsHankUnlocked,
                                    keys::IsDottieUnlocked,
                                    keys::IsBarleyUnlocked,
                                    keys::IsNimboUnlocked,
                                    keys::IsBobbinUnlocked,
                                    keys::Gadget1,
                                    keys::Gadget2,
                                    keys::Gadget3,
                                    keys::KeyOfUnlockedGadget2,
                                    keys::KeyOfUnlockedGadget3,
                                    keys::ContinuousDailyChallengeWins};
    // One round per stage theme, covering its unlocked flag, its completed flag and its count of
    // open checkpoints.
    for (int t = 0; t < 5; ++t) {
        out.push_back(keys::StageUnlockedKeys[t]);
        out.push_back(keys::StageCompletedKeys[t]);
        out.push_back(keys::UnlockedCheckPointKeys[t]);
    }
    for (const char* k : keys::GadgetLevelKeys)
        out.push_back(k);
    for (const char* k : keys::BoosterLevelKeys)
        out.push_back(k);
    return out;
}

using Snapshot = std::map<std::string, std::optional<Entry>>;

// Entries compared with NaN equal to itself: a damaged value kept as it was.
bool same(const std::optional<Entry>& a, const std::optional<Entry>& b)
{
    // Past this check either both entries are there or both are missing, so the dereferences below
    // need no further test of b.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    const float* fa = std::get_if<float>(&*a);
    const float* fb = std::get_if<float>(&*b);
    // NaN is unequal to itself, so without this the untouched NaN balances would be reported as
    // changed.
    if (fa && fb && std::isnan(*fa) && std::isnan(*fb))
        return true;
    // Variants are equal only if they hold the same type as well, so a damaged string "3"
    // rewritten as the int 3 counts as a change.
    return *a == *b;
}

// Used in failure messages. Strings are put in quotes so that the text "true" can be told from the
// flag true.
std::string show(const std::optional<Entry>& e)
{
    if (!e)
        return "(none)";
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return "\"" + v + "\"";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else
                return std::to_string(v);
        },
        *e);
}

std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

// The balance a screen may spend: what the store reads as an int, never below 0.
int usable(const char* key)
{
    // A balance of -5000 counts as 0 here, and so does INT_MIN, while INT_MAX stays as it is. The
    // tests work out prices and shortfalls from this value, never from the raw entry.
    return std::max(0, eng::UserDefault::getInstance().getIntegerForKey(key, 0));
}

// Every test loops over damages() and calls launchWith() in each pass, which shuts down the
// previous app, damages the profile, takes a snapshot and launches. The test then opens screens,
// and expectUntouched() compares the store with that snapshot.
class DamagedProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
    }
    void TearDown() override { shutDown(); }
    // Called by TearDown and at the start of launchWith(), so a loop needs no cleaning up of its
    // own. The shared objects are purged because they would carry state from one damaged profile
    // into the next.
    void shutDown()
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
        CMOXMissionManager::purgeSharedManager();
        CMOXDailyChallengeHandler::purgeSharedHandler();
        CMOXScores::purgeSharedScores();
    }
    // A launch on a profile with the first-visit hints seen and the damage in it.
    void launchWith(const Damage& d)
    {
        shutDown();
        // The app is not launched yet: the damage has to be in the store before the first code of
        // the game reads it.
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app, .launch = false});
        auto& p = h->profile();
        for (const char* seen :
             {keys::KeyCanShowArcadeTutorialMainMenu, keys::KeyCanShowEndlessTutorialMainMenu,
              keys::KeyCanShowFirstShopTutorial, keys::CanShowShopTutorail, keys::CanShowInventoryTutorial})
            p.setBoolForKey(seen, false);
        // The visit passes each value on with its own type, which picks the matching set()
        // overload below.
        for (const auto& [key, value] : d.values)
            std::visit([&](const auto& v) { set(key, v); }, value);
        // Taken before the launch, so a value repaired or replaced during startup shows up as a
        // change too.
        before = snapshot();
        ASSERT_TRUE(h->launch());
        h->stepSeconds(1);
    }
    // One overload per stored type. With fewer of them a bool could be converted to int on the way
    // and the profile would hold a different kind of entry than the case describes.
    void set(const std::string& key, bool v) { h->profile().setBoolForKey(key, v); }
    void set(const std::string& key, int v) { h->profile().setIntegerForKey(key, v); }
    void set(const std::string& key, float v) { h->profile().setFloatForKey(key, v); }
    void set(const std::string& key, const std::string& v) { h->profile().setStringForKey(key, v); }

    Snapshot snapshot() const
    {
        Snapshot out;
        const auto& entries = h->profile().entries();
        for (const std::string& k : grantingKeys()) {
            const auto it = entries.find(k);
            // A missing key is recorded as empty rather than skipped, so a key that a screen newly
            // writes is noticed as well.
            out[k] = it == entries.end() ? std::nullopt : std::optional<Entry>(it->second);
        }
        return out;
    }
    // Nothing that opens or pays for anything changed, except `changed`.
    void expectUntouched(const std::vector<std::string>& changed = {})
    {
        // Both snapshots are built from the same list of keys, so at() finds every key of the
        // earlier one.
        const Snapshot now = snapshot();
        for (const auto& [key, was] : before) {
            if (std::find(changed.begin(), changed.end(), key) != changed.end())
                continue;
            EXPECT_TRUE(same(was, now.at(key))) << key << " was " << show(was) << ", is " << show(now.at(key));
        }
    }
    template <class Screen> Screen* open(ESceneType type)
    {
        CMOXGameManager::sharedGameManager()->loadScene(type);
        h->stepSeconds(1.5f);
        // EXPECT and not ASSERT: the fatal macros return without a value, which a function
        // returning a pointer cannot do.
        EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), type);
        return h->findFirst<Screen>();
    }
    // The question answered with YES, or the information closed with OK.
    void answer(CMOXPopup* popup)
    {
        ASSERT_NE(popup, nullptr);
        h->stepSeconds(0.5f);
        // A question has a visible YES button; on an information popup it is missing or hidden,
        // and then OK is tapped.
        CMOXButton* b =
            popup->getYesButton() && popup->getYesButton()->isVisible() ? popup->getYesButton() : popup->getOkButton();
        ASSERT_TRUE(h->tapNode(b->getTouchItem()));
        h->stepSeconds(0.5f);
    }

    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
    // Renewed by each launchWith() and not after a purchase, so a check made after buying has to
    // name the keys the purchase was meant to change.
    Snapshot before;
};

// Whether the selected character is 12, the text "3" or the locked Barley, both the picture on the
// menu and the character of the next run must fall back to Mungo.
TEST_F(DamagedProfile, TheTitleAndTheMainMenuShowMungoAndOpenNothing)
{
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        launchWith(d);
        ASSERT_NE(h->findFirst<CMOXGameMenuTitleScene>(), nullptr);
        auto* menu = open<CMOXMainMenuScene>(SceneMainMenu);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getCharacterPicture(), "mungo.png");
        EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCharacterType(), CharacterMungo)
            << "the next run would be played with it";
        EXPECT_EQ(menu->getLockedTo(), nullptr);
        expectUntouched();
    }
}

// First checks that nothing more is open than on a sound profile, then makes one purchase, or has
// it refused, to see that the balance is read the same way when it is spent.
TEST_F(DamagedProfile, TheStageAndCheckpointScreensOpenOnlyWhatWasOpen)
{
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        launchWith(d);
        auto* stages = open<CMOXStageSelectScene>(SceneStageSelect);
        ASSERT_NE(stages, nullptr);
        // Among the cases are the texts "true" and "1" in the unlocked flags of two of these
        // stages; neither may remove a lock.
        for (int theme = ThemeStoneAge; theme <= ThemeFuturisticCity; ++theme)
            EXPECT_TRUE(stages->getLock(theme)->isVisible()) << "stage " << theme;
        // Pressing a stage whose lock is shown must explain itself in a popup instead of opening
        // the stage.
        h->tapNode(stages->getStageButton(ThemeStoneAge)->getMenuItem());
        ASSERT_NE(stages->getPopup(), nullptr);
        EXPECT_EQ(stages->getPopup()->getDescription()->getString(), text(143));
        h->back();

        // Pirate comes last on purpose: the purchase below uses the screen this loop leaves open
        // and expects Pirate's prices and count.
        for (EArcadeThemes theme : {ThemeStoneAge, ThemePirate}) {
            CMOXGameManager::sharedGameManager()->setArcadeTheme(theme);
            auto* screen = open<CMOXCheckPointSelectionScene>(SceneCheckPointSelect);
            ASSERT_NE(screen, nullptr);
            // Stored counts of 11, 400, -3 and INT_MIN must all come out as one open checkpoint.
            // The lock at index 1, the second checkpoint, is therefore still drawn.
            EXPECT_EQ(screen->getmUnlockedCheckPointIndex(), 1);
            EXPECT_EQ(screen->getCurrentPage(), 1);
            EXPECT_TRUE(screen->getLock(1)->isVisible());
        }
        expectUntouched();

        // The second Pirate checkpoint: bought with what the balance really holds, or its shortfall told.
        auto* screen = h->findFirst<CMOXCheckPointSelectionScene>();
        const int price = screen->priceOf(2);
        // With a price of 0 an empty balance would count as enough, and the branch for a shortfall
        // would never be taken.
        ASSERT_GT(price, 0);
        const int have = usable(keys::Lasagnas);
        screen->CheckPointButtonBeginCallback(screen->getCheckPointButton(1)->getMenuItem());
        ASSERT_NE(screen->getPopup(), nullptr);
        // The branch follows from the balance of the case: INT_MAX can pay, while -40 counts as 0
        // and is told the full price as its shortfall. Subtracting the raw INT_MIN from the price
        // would overflow.
        if (have >= price) {
            EXPECT_EQ(screen->getPopup()->getDescription()->getString(),
                      CMOXMenuScreens::fill(138, {"2", std::to_string(price), std::to_string(have)}));
            answer(screen->getPopup());
            EXPECT_EQ(h->profileInt(keys::Lasagnas), have - price);
            EXPECT_EQ(h->profileInt(keys::UnlockedCheckPointKeys[ThemePirate]), 2);
            // The purchase writes the new balance and the new count and must leave all the other
            // compared keys as they were, damaged ones included.
            expectUntouched({keys::Lasagnas, keys::UnlockedCheckPointKeys[ThemePirate]});
        } else {
            EXPECT_EQ(screen->getPopup()->getDescription()->getString(),
                      CMOXMenuScreens::fill(140, {std::to_string(price - have)}));
            answer(screen->getPopup());
            expectUntouched();
        }
    }
}

// The shop is first only looked at, with both tabs opened, and must write none of the compared
// keys. Then one gadget is bought or refused, and last a purchase above the top level is tried
// where the case has such a level.
TEST_F(DamagedProfile, TheShopShowsWhatCanBeSpentAndChargesOnlyThat)
{
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        launchWith(d);
        auto* shop = open<CMOXShopScene>(SceneShop);
        ASSERT_NE(shop, nullptr);
        const int have = usable(keys::TotalBobbinCoins);
        EXPECT_EQ(shop->getCoinLabel()->getString(), " " + std::to_string(have));
        shop->getTabView()->setEnabledTab(CMOXShopScene::kBoostersTab);
        h->stepSeconds(0.5f);
        // Back to the gadgets tab, since the purchase below is made on that layer and its popup
        // has to be on screen to be tapped.
        shop->getTabView()->setEnabledTab(CMOXShopScene::kGadgetsTab);
        h->stepSeconds(0.5f);
        expectUntouched();

        // Sneakers 1, whose level may be damaged to -1: it is bought from level 0.
        CMOXGadgetsLayer* tab = shop->getGadgetsLayer();
        // This button is never added to the scene; it just carries the gadget type in its tag to
        // the callback.
        CMOXButton* sender = CMOXButton::create("Buy", nullptr, nullptr);
        sender->setTag(GadgetSneakers1);
        tab->BuyButtonCallBack(sender);
        ASSERT_NE(tab->getPopup(), nullptr);
        // Written out instead of read from the shop, so the test also notices a changed price.
        const int price = 800;
        if (have >= price) {
            answer(tab->getPopup());
            EXPECT_EQ(h->profileInt(keys::TotalBobbinCoins), have - price);
            EXPECT_EQ(h->profileInt(keys::GadgetLevelKeys[GadgetSneakers1]), 1);
            // A second popup follows the question, telling what was bought, and has to be closed
            // too.
            answer(tab->getPopup());
            expectUntouched({keys::TotalBobbinCoins, keys::GadgetLevelKeys[GadgetSneakers1]});
        } else {
            // A balance of -5000 counts as 0, so the text must ask for 800 more Cookies and not
            // for 5800.
            EXPECT_EQ(tab->getPopup()->getDescription()->getString(),
                      "You need " + std::to_string(price - have) + " more Cookies to buy this item");
            answer(tab->getPopup());
            expectUntouched();
        }
        // A gadget or booster level above the top one is not bought again.
        for (auto [layer, type] : {std::pair<CMOXShopTabLayer*, int>{tab, GadgetSneakers2},
                                   std::pair<CMOXShopTabLayer*, int>{shop->getBoostersLayer(), ItemIceCube}}) {
            // Gadget types index their level keys directly, while booster types start at 1 and
            // need the - 1. A stored level of 7 passes the test; profiles without such a level
            // skip the rest.
            const bool top =
                h->profileInt(layer == tab ? keys::GadgetLevelKeys[type] : keys::BoosterLevelKeys[type - 1]) > 2;
            if (!top)
                continue;
            CMOXButton* s = CMOXButton::create("Buy", nullptr, nullptr);
            s->setTag(type);
            layer->BuyButtonCallBack(s);
            ASSERT_NE(layer->getPopup(), nullptr);
            // The popup must be this notice and not a question with a price, so that answering it
            // cannot charge anything.
            EXPECT_EQ(layer->getPopup()->getDescription()->getString(), text(204));
            answer(layer->getPopup());
        }
    }
}

// Goes through both tabs of the profile screen before spending anything, then tries to buy the
// third gadget slot.
TEST_F(DamagedProfile, TheProfileTabsShowMungoEmptySlotsAndSpendOnlyTheBalance)
{
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        launchWith(d);
        auto* profile = open<CMOXProfileScene>(SceneProfile);
        ASSERT_NE(profile, nullptr);
        CMOXCharacterSelectLayer* select = profile->getSelectLayer();
        EXPECT_EQ(select->getShownCharacter(), CharacterMungo);
        const int cookies = usable(keys::TotalBobbinCoins);
        EXPECT_EQ(select->getCookieLabel()->getString(), " " + std::to_string(cookies));
        EXPECT_EQ(select->getLasagnaLabel()->getString(), " " + std::to_string(usable(keys::Lasagnas)));
        // The banner must stay even where Barley is the stored selection or its unlocked flag
        // holds the text "true".
        EXPECT_NE(select->getBanner(CharacterBarley), nullptr) << "Barley is not open";

        profile->getTabView()->setEnabledTab(CMOXProfileScene::kInventoryTab);
        h->stepSeconds(0.5f);
        CMOXCharacterInventory* inventory = profile->getInventory();
        EXPECT_EQ(inventory->getCookieLabel()->getString(), " " + std::to_string(cookies));
        for (int slot = 1; slot <= 3; ++slot) {
            // Stored values such as 42, -7 and INT_MAX, and the jetpack that is not owned, must
            // all read as an empty slot, with no picture drawn for it.
            EXPECT_EQ(CMOXCharacterInventory::GadgetInSlot(slot), GadgetNone) << "slot " << slot;
            EXPECT_FALSE(inventory->getGadgetImage(slot)->isVisible()) << "slot " << slot;
        }
        CMOXGadgetSelectionLayer* list = inventory->getGadgetSelectionLayer();
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->getAvailableGadgetCount(); ++row) {
            // A gadget named in a slot but without a level must not get into the list of owned
            // ones by that route.
            EXPECT_NE(list->getGadgetForRow(row), GadgetJetpack) << "the jetpack is not owned";
            EXPECT_NE(list->getGadgetForRow(row), GadgetSneakers1) << "level -1 is not owned";
        }
        // The slots are shown empty while the store keeps its damaged values: reading them must
        // not clean them up.
        expectUntouched();

        // Slot 3 for 2000 cookies, with what the balance really holds.
        inventory->Slot3ButtonCallback(nullptr);
        ASSERT_NE(inventory->getPopup(), nullptr);
        // Slot 3 costs 2000: a balance of INT_MAX pays and unlocks it, while -5000 counts as 0 and
        // is told that 2000 are missing.
        if (cookies >= CMOXCharacterInventory::kSlotPrice) {
            answer(inventory->getPopup());
            EXPECT_EQ(h->profileInt(keys::TotalBobbinCoins), cookies - CMOXCharacterInventory::kSlotPrice);
            EXPECT_TRUE(h->profileBool(keys::KeyOfUnlockedGadget3));
        } else {
            EXPECT_EQ(inventory->getPopup()->getDescription()->getString(),
                      "You need " + std::to_string(CMOXCharacterInventory::kSlotPrice - cookies) +
                          " more Cookies to buy this item");
            answer(inventory->getPopup());
            // The entry of slot 3 is left out of the comparison, as pressing the slot may write to
            // it even when the purchase is refused.
            expectUntouched({keys::Gadget3});
        }
    }
}

// Opens the mission list and then the daily challenge on every damaged profile, checking ranges
// rather than exact numbers.
TEST_F(DamagedProfile, TheMissionAndDailyChallengeScreensShowADayOfTheStreak)
{
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        launchWith(d);
        auto* missions = open<CMOXMissionScene>(SceneMissions);
        ASSERT_NE(missions, nullptr);
        EXPECT_GT(missions->getRowCount(), 0);
        auto* daily = open<CMOXDailyChallange>(SceneDailyChallenge);
        ASSERT_NE(daily, nullptr);
        // These bounds must hold for a first date of "32/13/99999", a streak of -5 and one of 99
        // alike: on day 1, a stored 99 may be shown as 1 at the most.
        EXPECT_GE(daily->getDay(), 1);
        EXPECT_GE(daily->getStreak(), 0);
        EXPECT_LE(daily->getStreak(), daily->getDay());
        h->back();
        h->stepSeconds(1.5f);
        EXPECT_EQ(CMOXGameManager::sharedGameManager()->getCurrentScene(), SceneMainMenu);
        // The streak is exempt because the daily challenge may replace a damaged count with a
        // valid one; everything else compared must be as it was before the launch.
        expectUntouched({keys::ContinuousDailyChallengeWins});
    }
}

} // namespace
