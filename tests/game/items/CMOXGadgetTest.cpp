/*
 * Checks how gadgets and boosters take their state from the stored user settings. The tests write
 * slot and level keys into UserDefault and then ask the CMOXGadget functions and the item level
 * functions what follows from them. Gadget values also come from a Gadgets.plist written into the
 * test's world, whereas the durations and distances are compared with tables kept in the test.
 * Keys must be written before the call that reads them.
 */
#include "game/items/CMOXGadget.h"

#include "engine/io/UserDefault.h"
#include "game/items/CMOXItemLevels.h"
#include "tests/game/elements/ElementsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The table has gaps on purpose: TvRemote has a first level without a value and no second level,
// and Jetpack is absent altogether. These feed the -1 cases below.
const char* kGadgets = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Sneakers3</key><dict>
  <key>Level1</key><dict><key>value</key><string>20</string></dict>
  <key>Level2</key><dict><key>value</key><string>30</string></dict>
  <key>Level3</key><dict><key>value</key><string>45</string></dict>
</dict>
<key>TvRemote</key><dict>
  <key>Level1</key><dict><key>Coins</key><string>500</string></dict>
</dict>
</dict></plist>)";

} // namespace

TEST(Gadgets, EmptySlotsEquipNothingNotEvenTheFirstGadget)
{
    elementstest::ElementsWorld w;
    // The loop counts in int because an enum has no ++ of its own, and casts back for the call.
    for (int g = GadgetLottoTicket; g <= GadgetJetpack; ++g)
        EXPECT_FALSE(CMOXGadget::IsGadgetEnabled(EGadgetType(g))) << g;
    eng::UserDefault::getInstance().setBoolForKey("KeyOfUnlockedGadget3", true);
    eng::UserDefault::getInstance().setIntegerForKey("LottoTicket", 1);
    // The third slot is unlocked and the ticket stands at level 1 before it is equipped here. A
    // gadget that sits in no slot, such as GadgetSneakers1, stays disabled.
    eng::UserDefault::getInstance().setIntegerForKey("kGadget3", GadgetLottoTicket);
    EXPECT_TRUE(CMOXGadget::IsGadgetEnabled(GadgetLottoTicket));
    EXPECT_FALSE(CMOXGadget::IsGadgetEnabled(GadgetSneakers1));
}

TEST(Gadgets, TheValueOfTheCurrentLevel)
{
    elementstest::ElementsWorld w;
    w.write("Gadgets.plist", kGadgets);
    struct Case {
        EGadgetType gadget;
        const char* name;
        int level;
        int value;
    };
    const Case cases[] = {
        {GadgetSneakers3, "Sneakers3", 0, 20}, // not bought yet: the first level's value
        {GadgetSneakers3, "Sneakers3", 1, 20}, {GadgetSneakers3, "Sneakers3", 2, 30},
        {GadgetSneakers3, "Sneakers3", 3, 45}, {GadgetSneakers3, "Sneakers3", 4, -1}, // no such level
        {GadgetTvRemote, "TvRemote", 1, -1},                                          // an entry without a value
        {GadgetTvRemote, "TvRemote", 2, -1},                                          // no entry
        {GadgetJetpack, "Jetpack", 1, -1},                                            // no gadget in the file
    };
    for (const Case& c : cases) {
        eng::UserDefault::getInstance().setIntegerForKey(c.name, c.level);
        // The level comes back just as stored, even 0 or 4. The value lookup is what treats 0 as
        // the first level and answers -1 when it finds no value.
        EXPECT_EQ(CMOXGadget::GetLevelForGadget(c.gadget), c.level);
        EXPECT_EQ(CMOXGadget::GetValueForGadget(c.gadget), c.value) << c.name << " level " << c.level;
    }
}

TEST(Gadgets, ResetEmptiesTheFirstSlotHoldingTheGadget)
{
    elementstest::ElementsWorld w;
    eng::UserDefault& store = eng::UserDefault::getInstance();
    store.setIntegerForKey("kGadget1", GadgetJetpack);
    store.setIntegerForKey("kGadget2", GadgetHamsterBall);
    store.setIntegerForKey("kGadget3", GadgetHamsterBall);
    CMOXGadget::ResetGadget(GadgetHamsterBall);
    EXPECT_EQ(store.getIntegerForKey("kGadget1", 0), GadgetJetpack);
    // The default of 0 matters here: a missing key would read as 0, so -1 proves that the slot was
    // written as empty. The third slot holds the same gadget and keeps it, because the reset stops
    // at the first match.
    EXPECT_EQ(store.getIntegerForKey("kGadget2", 0), -1);
    EXPECT_EQ(store.getIntegerForKey("kGadget3", 0), GadgetHamsterBall);
    CMOXGadget::ResetGadget(GadgetFreePass); // not equipped: nothing changes
    EXPECT_EQ(store.getIntegerForKey("kGadget1", 0), GadgetJetpack);
    EXPECT_EQ(store.getIntegerForKey("kGadget3", 0), GadgetHamsterBall);
}

TEST(ItemLevels, EachTableByLevelWithItsDefaultOutsideOneToThree)
{
    elementstest::ElementsWorld w;
    eng::UserDefault& store = eng::UserDefault::getInstance();
    // Level: 0 (never bought), 1, 2, 3 and an out-of-range 7.
    const int levels[] = {0, 1, 2, 3, 7};
    const int ice[] = {4, 6, 9, 12, 4}, bolt[] = {3, 5, 8, 10, 3}, car[] = {3, 5, 8, 10, 3};
    const int pogo[] = {200, 250, 350, 500, 200}, anchor[] = {200, 250, 350, 500, 200};
    const int superman[] = {3, 5, 8, 10, 3};
    const float ducky[] = {3, 5, 8, 10, 3};
    // Here the default equals the first level: both give 100, unlike the other tables, where level
    // 1 already improves on level 0.
    const int jet[] = {100, 100, 300, 750, 100};
    for (int i = 0; i < 5; ++i) {
        const int l = levels[i];
        EXPECT_EQ(GetDurationForIceCubeWithLevel(l), ice[i]) << l;
        EXPECT_EQ(GetDurationForThunderboltWithLevel(l), bolt[i]) << l;
        EXPECT_EQ(GetDurationForToyCarWithLevel(l), car[i]) << l;
        EXPECT_EQ(CMOXGadget::GetJetPackDistanceForLevel(l), jet[i]) << l;
        // The four functions checked last take no level and read it from the store, so their keys
        // are rewritten on each pass. With level 3, for example, the pogo stick must give 500.
        store.setIntegerForKey("ExtremePogoStick", l);
        store.setIntegerForKey("Anchor", l);
        store.setIntegerForKey("Superman", l);
        store.setIntegerForKey("Ducky", l);
        EXPECT_EQ(GetDistanceForPogostick(), pogo[i]) << l;
        EXPECT_EQ(GetDistanceForAnchor(), anchor[i]) << l;
        EXPECT_EQ(GetDurationForSuperman(), superman[i]) << l;
        EXPECT_EQ(GetDurationForDuckyItem(), ducky[i]) << l;
    }
    // Each booster reads its own key; the thunderbolt's has a space in it.
    store.setIntegerForKey("Thunder bolt", 2);
    EXPECT_EQ(GetItemLevel(ItemThunderBolt), 2);
    // The ice cube's key was never written, as the loop passed its level directly, so it reads as
    // 0. ItemNone also gives 0.
    EXPECT_EQ(GetItemLevel(ItemIceCube), 0);
    EXPECT_EQ(GetItemLevel(ItemNone), 0);
}
