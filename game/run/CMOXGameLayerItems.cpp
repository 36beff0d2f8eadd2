// The run controller's side of the items: the dust poof under the character
// and the dollar pack's shower.
#include "game/items/CMOXDustPoof.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/run/CMOXGameLayer.h"

namespace {

// Poofs that may play at once; a turn beyond them restarts the oldest.
constexpr std::size_t kMaxDustPoofs = 6;

} // namespace

void CMOXGameLayer::PrepareDustPoofs()
{
    dustPoofs.clear();
    CMOXBlockLayer* blocks = getBlockLayer();
    CMOXCharacter* who = getCharacter();
    if (!blocks || !who)
        return;
    dustPoofs.reserve(kMaxDustPoofs);
    for (std::size_t i = 0; i < kMaxDustPoofs; ++i)
        if (CMOXDustPoof* poof = CMOXDustPoof::create(who, blocks, this)) {
            dustPoofs.pushBack(poof);
            // Room among the run's children for all of them at once.
            addChild(poof);
        }
    for (CMOXDustPoof* poof : dustPoofs)
        poof->removeFromParentAndCleanup(false);
}

void CMOXGameLayer::CharacterDidTurn()
{
    CMOXBlockLayer* blocks = getBlockLayer();
    CMOXCharacter* who = getCharacter();
    if (!blocks || !who)
        return;
    CMOXDustPoof* poof = nullptr;
    for (CMOXDustPoof* p : dustPoofs)
        if (!p->isRunning()) {
            poof = p;
            break;
        }
    if (!poof && !dustPoofs.empty()) {
        // All are playing: the oldest starts over and goes to the back.
        eng::RefPtr<CMOXDustPoof> oldest = dustPoofs[0];
        dustPoofs.erase(0);
        dustPoofs.pushBack(oldest.get());
        poof = oldest.get();
    }
    if (!poof)
        return;
    if (!poof->getParent())
        addChild(poof);
    poof->startAnimation();
}

void CMOXGameLayer::ShowFallingCoins()
{
    if (CMOXBlockLayer* blocks = getBlockLayer())
        blocks->ShowFallingCoins(this);
}
