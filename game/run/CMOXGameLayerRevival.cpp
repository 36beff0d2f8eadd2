// The offer of a revival at a death in Endless mode.
#include "game/character/CMOXCharacter.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/screens/CMOXRevivalPopup.h"

namespace {
constexpr int kRevivalPopupZ = 122;
constexpr int kRevivalPopupTag = 125;
} // namespace

bool CMOXGameLayer::OfferRevival()
{
    // One gift at most per run: once the offer has been made, the next death
    // ends the run.
    if (revivalOffered || CMOXGameManager::sharedGameManager()->getGameMode() != GameModeEndless)
        return false;
    int held = 0;
    for (ERevivalTypes kind : {RevivalExtraLife, RevivalAtomicBlast, RevivalSmallBlast})
        held += CMOXRevivalPopup::RevivalsAvailable(kind);
    if (held == 0)
        return false;
    CMOXRevivalPopup* popup = CMOXRevivalPopup::create();
    if (!popup)
        return false;
    revivalOffered = true;
    popup->setPosition({0, 0});
    popup->setDelegate(this);
    addChild(popup, kRevivalPopupZ, kRevivalPopupTag);
    revivalPopup = popup;
    if (character)
        character->ResetCharacterColor();
    return true;
}
