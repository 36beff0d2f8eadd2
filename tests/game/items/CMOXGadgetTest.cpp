#include "game/items/CMOXGadget.h"

#include "engine/io/UserDefault.h"
#include "tests/game/elements/ElementsTestSupport.h"

#include <gtest/gtest.h>

namespace {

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
    for (int g = GadgetLottoTicket; g <= GadgetJetpack; ++g)
        EXPECT_FALSE(CMOXGadget::IsGadgetEnabled(EGadgetType(g))) << g;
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
        EXPECT_EQ(CMOXGadget::GetLevelForGadget(c.gadget), c.level);
        EXPECT_EQ(CMOXGadget::GetValueForGadget(c.gadget), c.value) << c.name << " level " << c.level;
    }
}
