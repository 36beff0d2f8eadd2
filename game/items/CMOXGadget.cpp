#include "game/items/CMOXGadget.h"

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
    IsConsumed = true;
    if (GadgetSprite)
        GadgetSprite->setVisible(false);
}

const char* CMOXGadget::GetNameForGadget(EGadgetType type)
{
    static const char* const names[] = {"LottoTicket", "Sneakers1", "Sneakers2", "Sneakers3", "GravityBelt",
                                        "HamsterBall", "TurboOven", "FreePass",  "TvRemote",  "Jetpack"};
    if (type < GadgetLottoTicket || type > GadgetJetpack)
        return "";
    return names[type];
}

bool CMOXGadget::IsGadgetEnabled(EGadgetType type)
{
    const eng::UserDefault& store = eng::UserDefault::getInstance();
    for (const char* slot : {ProfileKeys::Gadget1, ProfileKeys::Gadget2, ProfileKeys::Gadget3})
        if (store.getIntegerForKey(slot, ProfileKeys::GadgetSlotDefault) == static_cast<int>(type))
            return true;
    return false;
}

void CMOXGadget::ResetGadget(EGadgetType type)
{
    eng::UserDefault& store = eng::UserDefault::getInstance();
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
    const eng::ValueMap gadgets = CMOXGameManager::GetDictionaryForFilename("Gadgets.plist");
    auto g = gadgets.find(name);
    if (g == gadgets.end())
        return -1;
    const eng::Value& value = g->second[entry]["value"];
    if (value.isNull())
        return -1;
    return value.asInt();
}
