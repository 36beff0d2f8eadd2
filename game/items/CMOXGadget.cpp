/*
 * Answers from the profile store which gadgets count in a run, at which level and with which
 * value, and shows or hides the sprite of a single gadget node. A slot key holds a gadget's
 * number, while the gadget's name is the key of its level. The slot check combines both with the
 * slot's unlock flag, and the enabled check asks it for each slot in turn. The node's consumed
 * flag is separate and never reaches the store.
 */
#include "game/items/CMOXGadget.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"

CMOXGadget* CMOXGadget::create()
{
    return eng::createAutoreleased<CMOXGadget>();
}

void CMOXGadget::RunGadgetAction()
{
    if (IsConsumed || !GadgetSprite)
        return;
    GadgetSprite->setVisible(true);
}

void CMOXGadget::StopGadgetAction()
{
    // From here on RunGadgetAction does nothing until setIsConsumed(false) is called.
    IsConsumed = true;
    if (GadgetSprite)
        GadgetSprite->setVisible(false);
}

const char* CMOXGadget::GetNameForGadget(EGadgetType type)
{
    // Indexed by the enum's number, so the order must match EGadgetType. The names are also the
    // stored level keys: changing one would make the owned level read as 0.
    static const char* const names[] = {"LottoTicket", "Sneakers1", "Sneakers2", "Sneakers3", "GravityBelt",
                                        "HamsterBall", "TurboOven", "FreePass",  "TvRemote",  "Jetpack"};
    if (type < GadgetLottoTicket || type > GadgetJetpack)
        return "";
    return names[type];
}

bool CMOXGadget::IsGadgetEnabled(EGadgetType type)
{
    // GadgetNone has to be refused before the loop, because an empty slot also returns GadgetNone
    // and would match it.
    if (type < GadgetLottoTicket || type > GadgetJetpack)
        return false;
    for (int slot = 1; slot <= 3; ++slot)
        if (GadgetInSlot(slot) == type)
            return true;
    return false;
}

EGadgetType CMOXGadget::GadgetInSlot(int slot, const char* reporter)
{
    static const char* const keys[] = {ProfileKeys::Gadget1, ProfileKeys::Gadget2, ProfileKeys::Gadget3};
    if (slot < 1 || slot > 3)
        return GadgetNone;
    const char* key = keys[slot - 1];
    const int g = eng::UserDefault::getInstance().getIntegerForKey(key, ProfileKeys::GadgetSlotDefault);
    if (g == ProfileKeys::GadgetSlotDefault || g == GadgetNone)
        return GadgetNone;
    // The stored number is checked before the cast, since it later serves as an index into the
    // names.
    if (g < GadgetLottoTicket || g > GadgetJetpack) {
        if (reporter)
            eng::log("%s: \"%s\" holds %d, which is no gadget; the slot counts as empty", reporter, key, g);
        return GadgetNone;
    }
    // A slot that is not bought holds nothing, nor does one holding a gadget
    // not owned; a gadget counts in its first slot only.
    if (!IsSlotBought(slot))
        return GadgetNone;
    const EGadgetType gadget = static_cast<EGadgetType>(g);
    if (GetLevelForGadget(gadget) <= 0) {
        if (reporter)
            eng::log("%s: \"%s\" holds gadget %d, which is not owned; the slot counts as empty", reporter, key, g);
        return GadgetNone;
    }
    // Each call asks only about lower slots, so the recursion ends at slot 1. If slots 1 and 2
    // both validly hold gadget 3, slot 2 returns GadgetNone. An earlier copy in a slot that is not
    // bought does not block a later one. The reporter is not passed on, so an earlier slot is not
    // logged again.
    for (int earlier = 1; earlier < slot; ++earlier)
        if (GadgetInSlot(earlier) == gadget)
            return GadgetNone;
    return gadget;
}

bool CMOXGadget::IsSlotBought(int slot)
{
    if (slot == 1)
        return true;
    if (slot == 2)
        return eng::UserDefault::getInstance().getBoolForKey(ProfileKeys::KeyOfUnlockedGadget2, false);
    if (slot == 3)
        return eng::UserDefault::getInstance().getBoolForKey(ProfileKeys::KeyOfUnlockedGadget3, false);
    return false;
}

void CMOXGadget::ResetGadget(EGadgetType type)
{
    eng::UserDefault& store = eng::UserDefault::getInstance();
    // Compares the raw stored number, not GadgetInSlot, so a gadget in a slot that is not bought
    // is cleared too.
    for (const char* slot : {ProfileKeys::Gadget1, ProfileKeys::Gadget2, ProfileKeys::Gadget3})
        if (store.getIntegerForKey(slot, ProfileKeys::GadgetSlotDefault) == static_cast<int>(type)) {
            store.setIntegerForKey(slot, ProfileKeys::GadgetSlotDefault);
            return;
        }
}

int CMOXGadget::GetJetPackDistanceForLevel(int level)
{
    switch (level) {
    case 2:
        return 300;
    case 3:
        return 750;
    default:
        return 100;
    }
}

int CMOXGadget::GetLevelForGadget(EGadgetType type)
{
    const char* name = GetNameForGadget(type);
    if (!*name)
        return 0;
    return eng::UserDefault::getInstance().getIntegerForKey(name, 0);
}

int CMOXGadget::GetValueForGadget(EGadgetType type)
{
    const char* name = GetNameForGadget(type);
    if (!*name)
        return -1;
    const char* entry = nullptr;
    // Levels 0 and 1 share an entry; a stored level below 0 or above 3 has none and gives -1.
    switch (GetLevelForGadget(type)) {
    case 0:
    case 1:
        entry = "Level1";
        break;
    case 2:
        entry = "Level2";
        break;
    case 3:
        entry = "Level3";
        break;
    default:
        return -1;
    }
    // Kept in a local because the iterator below points into this map.
    const eng::ValueMap gadgets = CMOXGameManager::GetDictionaryForFilename("Gadgets.plist");
    auto g = gadgets.find(name);
    if (g == gadgets.end())
        return -1;
    const eng::Value& value = g->second[entry]["value"];
    if (value.isNull())
        return -1;
    return value.asInt();
}
