// What a run grants from the gadget slots of the profile: only a gadget the
// player owns, in a slot that is open, and each gadget once. A damaged
// profile grants nothing: no effect in the run and no icon on the HUD.
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "tests/support/Harness.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

using eng::test::Harness;
using eng::test::HarnessOptions;
namespace keys = ProfileKeys;

namespace {

struct Case {
    const char* what;
    // Fills the profile before the run is loaded. A plain function pointer is enough because the
    // lambdas capture nothing.
    void (*prepare)(eng::UserDefault&);
    std::array<bool, 3> icons;  // a HUD icon in slot 1, 2, 3
    std::array<int, 3> gadgets; // what the character keeps per slot
    int saves;                  // times the fire is survived
};

// A gadget counts as owned when the level stored under its name is positive. Slots 2 and 3 need
// their unlock key, while slot 1 is open without one, as the last case shows. Each refusing case
// breaks a rule on purpose.
const Case kCases[] = {
    {"owned gadgets in bought slots",
     [](eng::UserDefault& s) {
         s.setBoolForKey(keys::KeyOfUnlockedGadget2, true);
         s.setBoolForKey(keys::KeyOfUnlockedGadget3, true);
         s.setIntegerForKey(keys::Gadget2, GadgetJetpack);
         s.setIntegerForKey(keys::Gadget3, GadgetHamsterBall);
         s.setIntegerForKey("Jetpack", 1);
         s.setIntegerForKey("HamsterBall", 1);
     },
     {false, true, true},
     {GadgetNone, GadgetJetpack, GadgetHamsterBall},
     2},
    {"slots holding what is no gadget",
     [](eng::UserDefault& s) {
         s.setBoolForKey(keys::KeyOfUnlockedGadget2, true);
         s.setIntegerForKey(keys::Gadget1, 42);
         s.setIntegerForKey(keys::Gadget2, -7);
         // The jetpack is owned, so it is the slot values that leave the run with nothing.
         s.setIntegerForKey("Jetpack", 3);
     },
     {false, false, false},
     {GadgetNone, GadgetNone, GadgetNone},
     0},
    {"gadgets never bought or at a negative level",
     [](eng::UserDefault& s) {
         s.setBoolForKey(keys::KeyOfUnlockedGadget2, true);
         // No level is stored for the jetpack at all, while the hamster ball below has one that is
         // negative; neither counts as owned.
         s.setIntegerForKey(keys::Gadget1, GadgetJetpack);
         s.setIntegerForKey(keys::Gadget2, GadgetHamsterBall);
         s.setIntegerForKey("HamsterBall", -1);
     },
     {false, false, false},
     {GadgetNone, GadgetNone, GadgetNone},
     0},
    {"owned gadgets in slots 2 and 3 never bought",
     [](eng::UserDefault& s) {
         s.setIntegerForKey(keys::Gadget2, GadgetJetpack);
         s.setIntegerForKey(keys::Gadget3, GadgetHamsterBall);
         s.setIntegerForKey("Jetpack", 2);
         s.setIntegerForKey("HamsterBall", 2);
     },
     {false, false, false},
     {GadgetNone, GadgetNone, GadgetNone},
     0},
    {"the same gadget in two slots",
     [](eng::UserDefault& s) {
         // Slot 3 is open and the jetpack is owned, so only the repetition stands in the way. The
         // lower slot keeps the gadget, and it saves the character once, not twice.
         s.setBoolForKey(keys::KeyOfUnlockedGadget3, true);
         s.setIntegerForKey(keys::Gadget1, GadgetJetpack);
         s.setIntegerForKey(keys::Gadget3, GadgetJetpack);
         s.setIntegerForKey("Jetpack", 1);
     },
     {true, false, false},
     {GadgetJetpack, GadgetNone, GadgetNone},
     1},
};

TEST(GadgetSlots, ARunGrantsOnlyOwnedGadgetsInOpenSlotsEachOnce)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AppDelegate app;
        auto h = std::make_unique<Harness>(HarnessOptions{.app = &app});
        // The profile must be filled between creating the harness, which provides it, and
        // loadGame, whose run takes its gadgets from it.
        c.prepare(h->profile());
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(GameModeArcade);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->loadGame();
        CMOXGameLayer* run = m->getGameLayer();
        ASSERT_NE(run, nullptr);
        CMOXCharacter* character = run->getCharacter();
        ASSERT_NE(character, nullptr);
        auto* hud = dynamic_cast<CMOXGameHudLayer*>(m->getHudLayer());
        ASSERT_NE(hud, nullptr);
        h->step(2);

        // The HUD numbers its slots from 1, the arrays from 0.
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(hud->getGadgetIcon(slot) != nullptr, c.icons[slot - 1]) << "icon of slot " << slot;
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(character->getGadgets()[slot], c.gadgets[slot]) << "character's slot " << slot + 1;

        // The fire: each saving gadget the run grants carries the character
        // out once, then the run ends.
        run->CharacterDidBurn();
        int saves = 0;
        // With two gadgets, one is active after the burn and is counted; stopping it brings in the
        // other, which makes 2, and stopping that ends the run. With none, the run has ended
        // before the first turn and the count stays 0. The limit of three turns keeps the loop
        // finite should the run not end.
        for (int turn = 0; turn < 3 && !run->hasEnded(); ++turn) {
            ++saves;
            if (character->getIsJetPackActive())
                character->StopJetPackEffect();
            else if (character->getIsHamsterballActive())
                character->StopHamsterBallEffect();
        }
        EXPECT_TRUE(run->hasEnded());
        EXPECT_EQ(saves, c.saves);

        // The harness goes before the manager, as every case needs a new run that reads its own
        // profile.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
}

} // namespace
