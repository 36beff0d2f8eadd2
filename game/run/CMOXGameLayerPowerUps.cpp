// The run controller's side of every pick-up and timed effect: the score
// record's counters, the sounds, the boosters' states and the timers that
// end them, the frost of the ice cube, the head start bought for a run and
// the continuation after a revival.
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/app/CMOXVantorBridge.h"
#include "game/character/CMOXCharacter.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/items/CMOXItemLevels.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/level/CMOXScreenBurner.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXContactListener.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXRevivalPopup.h"

#include <limits>

namespace {

// These short forms ask for the shared object at each call, so no pointer to it is kept in this
// file between calls.
CMOXScores* scores()
{
    return CMOXScores::getSharedScores();
}

CMOXGameManager* manager()
{
    return CMOXGameManager::sharedGameManager();
}

CMOXMissionManager* missions()
{
    return CMOXMissionManager::sharedManager();
}

void play(EAudioType sound)
{
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(sound);
}

// This is a frame name looked up in the sprite-frame cache, so its sheet must be loaded before the
// first freeze; the crumb below is a file path and needs no sheet.
constexpr const char* kFrostFrame = "icy_freezer_bg.png";
constexpr const char* kCrumbFile = "objects/in_game_items/cookie_crumb_animation/cookie_crumb0001.png";
constexpr float kFrostFade = 0.5f;
// Metres a revived character is moved down, out of the fire's reach.
constexpr float kRevivalDrop = 2.0f;
// Seconds the fire holds off after a revival.
constexpr float kRevivalFireRest = 2.0f;

} // namespace

// The result is in whole metres with the fraction dropped. The anchor, the pogo stick and the head
// start all measure their ends with it, so a change of the unit moves all three.
int CMOXGameLayer::currentRunMetres() const
{
    return fallenPoints / runMetre();
}

// The delay is an action of this controller, so it stands still while the controller's actions are
// paused. No handle is returned and each call adds a delay of its own: a caller that needs to
// cancel or replace its timer must use a scheduled selector instead.
void CMOXGameLayer::after(float seconds, std::function<void()> call)
{
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(call))));
}

// This replaces the whole list but takes nothing off the screen. RemoveObject removes just the
// sprites listed when it runs.
void CMOXGameLayer::setGiantCoinCoins(const eng::RefVector<eng::Sprite>& sprites)
{
    GiantCoinCoins = sprites;
}

// --- Currency and counters ------------------------------------------------------

void CMOXGameLayer::CharacterDidCollectedBobbinCoin()
{
    play(AudioCollectCookie);
    CMOXScores* s = scores();
    // The flag lets the first cookie alone set the distance; later ones leave it as it is.
    if (!s->getDidCollectCoin()) {
        s->setDidCollectCoin(true);
        s->setDistanceCoinCollected(s->getDistance());
    }
    s->setNumberOfCoins(s->getNumberOfCoins() + CoinValue);
    manager()->UpdateCoinsValue(s->getNumberOfCoins());
    // The offer network hears of an Arcade run past a thousand cookies; the
    // flag is the Java side's to set.
    if (manager()->getGameMode() == GameModeArcade && s->getNumberOfCoins() > 999 &&
        !eng::UserDefault::getInstance().getBoolForKey(ProfileKeys::CollectThousandCookies, false))
        CMOXVantorBridge::reportTapjoyEvent(ProfileKeys::CollectThousandCookies);
    // Missions count cookies, not their worth: one here while the score record grows by CoinValue,
    // and five for a giant cookie that adds 5 * CoinValue.
    missions()->updateCoinData(1);
}

void CMOXGameLayer::CharacterDidCollectGiantBobbinCoin()
{
    play(AudioBigCookie);
    CMOXScores* s = scores();
    s->setNumberOfCoins(s->getNumberOfCoins() + 5 * CoinValue);
    manager()->UpdateCoinsValue(s->getNumberOfCoins());
    missions()->updateCoinData(5);
}

void CMOXGameLayer::CharacterDidCollectGiantBobbinCoinInPosition(eng::Vec2 point)
{
    // The crumbs become children of this controller, not of the scrolling block layer, so the
    // point is taken out of the layer's coordinates first.
    if (blockLayer)
        point = blockLayer->convertToWorldSpace(point);
    auto r = [](int a, int b) { return static_cast<float>(getRandomNumber(a, b)); };
    for (int i = 0; i < 7; ++i) {
        // All crumbs use the same picture, so the first failure ends the burst instead of trying
        // the others.
        eng::Sprite* crumb = eng::Sprite::create(kCrumbFile);
        if (!crumb)
            break;
        // The factor runs 1, 2, 3, 1, 2, 3, 1 and varies the height, while the index spreads the
        // crumbs to the right.
        const float c = static_cast<float>(i % 3 + 1);
        const float fi = static_cast<float>(i);
        eng::Vec2 at;
        eng::Vec2 hop1, hop2;
        float h1 = 0, h2 = 0;
        // The draws are made one by one so that a seed always gives one burst.
        if (i % 2 == 1) {
            // Odd crumbs start below the point. For i = 1 the factor c is 2, so x grows by 90 to
            // 150 times 1/7, about 13 to 21, and y drops by 100 to 135 times 2/7, about 29 to 39.
            at.x = point.x + r(90, 150) * fi / 7;
            at.y = point.y - r(100, 135) * c / 7;
            hop1 = eng::Vec2(20, r(50, 90));
            h1 = r(70, 100);
            hop2.x = -r(20, 50);
            hop2.y = r(55, 80);
            h2 = r(20, 120);
        } else {
            // Even crumbs start above the point. The + 1 keeps crumb 0 off the point's own x: it
            // lands 100/7 to 140/7, about 14 to 20, to the right, and crumb 6 the full 100 to 140.
            at.x = point.x + r(100, 140) * (fi + 1) / 7;
            at.y = point.y + r(90, 135) * c / 7;
            hop1 = eng::Vec2(20, r(50, 90));
            h1 = r(70, 110);
            hop2.x = -r(20, 50);
            hop2.y = r(30, 90);
            h2 = r(50, 120);
        }
        crumb->setPosition(at);
        crumb->runAction(eng::Spawn::create(
            eng::Sequence::create(eng::JumpBy::create(0.4f, hop1, h1, 1), eng::JumpBy::create(0.4f, hop2, h2, 1)),
            eng::FadeOut::create(0.8f)));
        addChild(crumb, 30);
        GiantCoinCoins.pushBack(crumb);
    }
    // The delay equals the two hops of 0.4 s and the fade of 0.8 s, so the crumbs are invisible
    // when they are taken away. A longer burst needs a longer delay here.
    after(0.8f, [this] { RemoveObject(); });
}

void CMOXGameLayer::RemoveObject()
{
    // The list holds its own reference to each crumb, so leaving the parent does not free the
    // sprite in the middle of the loop.
    for (eng::Sprite* crumb : GiantCoinCoins)
        crumb->removeFromParentAndCleanup(true);
    // Gone from the screen, they need not be kept either.
    GiantCoinCoins.clear();
}

void CMOXGameLayer::CharacterDidCollectedLasagna()
{
    play(AudioCollectLasagnas);
    CMOXScores* s = scores();
    s->setLasagnas(s->getLasagnas() + 1);
    manager()->UpdateLasagnasValue(s->getLasagnas());
    missions()->updateLasagnasData(1);
}

void CMOXGameLayer::CharacterDidCollectedGCoin()
{
    eng::Label* label = eng::Label::create("Free Spin", "Common/Mungo.ttf", 26);
    if (label) {
        const eng::Director* director = eng::Director::getInstance();
        const eng::Size visible = director->getVisibleSize();
        const eng::Vec2 origin = director->getVisibleOrigin();
        label->setColor(eng::Color3B(0, 0, 0));
        label->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(label, 30);
        collectedText = label;
        // A second coin while the first text shows gets a text of its own:
        // each one takes only itself away.
        label->runAction(eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.8f), eng::DelayTime::create(0.3f),
                                               eng::ScaleTo::create(0.5f, 0.6f), eng::CallFunc::create([this, label] {
                                                   // The callback compares its own label with the
                                                   // field. If a newer text has taken the field, the
                                                   // older label removes itself directly and the newer
                                                   // one stays.
                                                   if (label == collectedText)
                                                       RemoveCollectedText();
                                                   else
                                                       label->removeFromParentAndCleanup(true);
                                               })));
        // The scaling takes 0.5 + 0.3 + 0.5 = 1.3 s, just under the fade's 1.35 s, so the text is
        // almost transparent when the callback removes it and the cleanup stops the rest of the
        // fade.
        label->runAction(eng::FadeOut::create(1.35f));
    }
    // The spin is counted even when no label could be made. The count also steers the end of the
    // run: EndGame calls UpdateUserDefaults when it is zero, and otherwise stores just the count
    // itself.
    CMOXScores* s = scores();
    s->setNumberOfGCoins(s->getNumberOfGCoins() + 1);
    manager()->UpdateGCoinsValue();
}

void CMOXGameLayer::RemoveCollectedText()
{
    if (!collectedText)
        return;
    // The local reference keeps the label alive while the field is cleared and the label leaves
    // its parent. This can run from the label's own action, which the cleanup stops.
    eng::RefPtr<eng::Label> keep = collectedText;
    collectedText = nullptr;
    keep->removeFromParentAndCleanup(true);
}

void CMOXGameLayer::CharacterDidCollectedUSDollar()
{
    play(AudioDollarPack);
    CMOXScores* s = scores();
    s->setNumberOfUSDollar(s->getNumberOfUSDollar() + 1);
    missions()->updateDollarData(1);
}

void CMOXGameLayer::CharacterDidCollectedItem()
{
    CMOXScores* s = scores();
    // Unlike the cookie's distance, this one is overwritten at each item, so it ends as the place
    // of the last item collected.
    s->setDidCollectItem(true);
    s->setDistanceItemCollected(s->getDistance());
}

void CMOXGameLayer::CharacterDidCollectedJetPack()
{
    CMOXScores* s = scores();
    // UpdateUserDefaults keeps the largest count of any one run for jetpacks, whereas the secret
    // tunnels counted below are added to a running total.
    s->setNumberOfJetpacksUsed(s->getNumberOfJetpacksUsed() + 1);
}

void CMOXGameLayer::CharacterDidActivateTunnel()
{
    CMOXScores* s = scores();
    s->setNumberOfSecretTunnels(s->getNumberOfSecretTunnels() + 1);
}

// --- Boosters -------------------------------------------------------------------------

void CMOXGameLayer::CharacterDidCollectSuperman()
{
    play(AudioSuperMan);
    const float d = static_cast<float>(GetDurationForSuperman());
    if (contactListener)
        contactListener->setPassThrough(true);
    if (character) {
        character->setActiveBooster(ItemSuperman);
        character->StartSuperManEffect();
    }
    // A second superman does not put off the end of the first.
    after(d, [this] { EndSuperManEffect(); });
    if (blockLayer)
        blockLayer->MoveAllBombsOffScreen();
    CMOXScores* s = scores();
    s->setNumberOfSupermans(s->getNumberOfSupermans() + 1);
    missions()->updateSupermanData(1);
}

void CMOXGameLayer::EndSuperManEffect()
{
    if (contactListener)
        contactListener->setPassThrough(false);
    if (character) {
        character->setActiveBooster(ItemNone);
        character->StopSuperManEffect();
    }
}

void CMOXGameLayer::CharacterDidCollectAnchor()
{
    play(AudioDrill);
    const int m = GetDistanceForAnchor();
    if (contactListener)
        contactListener->setPassThrough(true);
    if (character) {
        character->setActiveBooster(ItemAnchor);
        character->StartAnchorEffect();
    }
    if (blockLayer)
        blockLayer->MoveAllBombsOffScreen();
    // The end is an absolute mark on the run, not a countdown. With m = 200 taken at 350 m it is
    // 550, and a second anchor sets a new mark from where it was caught.
    anchorEndDistance = m + currentRunMetres();
}

// Nothing here tests that an anchor is active: each call at or past the mark carries out the whole
// ending. The caller has to choose when to ask.
void CMOXGameLayer::TrackCharacterDistanceAfterCollectingAnchor()
{
    if (currentRunMetres() < anchorEndDistance)
        return;
    if (contactListener)
        contactListener->setPassThrough(false);
    if (character) {
        character->setActiveBooster(ItemNone);
        character->StopAnchorEffect();
    }
}

void CMOXGameLayer::CharacterDidCollectExtremePogoStick()
{
    const int m = GetDistanceForPogostick();
    if (character) {
        character->setActiveBooster(ItemExtremePogoStick);
        character->StartPogoStickEffect();
    }
    // The mark below is an absolute distance, as for the anchor, but the pogo stick also has a
    // flag that says whether it is in use. The blocks moved away here come back when the mark is
    // reached.
    pogoActive = true;
    pogoEndDistance = m + currentRunMetres();
    if (blockLayer)
        blockLayer->MoveAllBlocksOffTheScreen();
}

void CMOXGameLayer::TrackCharacterDistanceAfterCollectingPogoStick()
{
    if (currentRunMetres() < pogoEndDistance)
        return;
    pogoActive = false;
    if (character) {
        character->setActiveBooster(ItemNone);
        character->StopPogoStickEffect();
    }
    if (blockLayer)
        blockLayer->MoveAllBlocksOffInsideScreen();
}

void CMOXGameLayer::CharacterDidCollectedDuckyItem()
{
    play(AudioRubberDuck);
    // Without a HUD of this type the cast gives null and the attraction still works, just without
    // a visible timer.
    if (auto* hud = dynamic_cast<CMOXGameHudLayer*>(manager()->getHudLayer()))
        hud->ShowTimerWithDuration(GetDurationForDuckyItem());
    schedule(schedule_selector(CMOXGameLayer::itemsAttractionTick));
    // A second float does not put off the end of the first.
    after(GetDurationForDuckyItem(), [this] { DisableItemsAttraction(); });
}

void CMOXGameLayer::itemsAttractionTick(float)
{
    ShowItemsAttraction();
}

void CMOXGameLayer::DisableItemsAttraction()
{
    unschedule(schedule_selector(CMOXGameLayer::itemsAttractionTick));
}

void CMOXGameLayer::ShowItemsAttraction()
{
    if (!character || !character->getElementSprite() || !blockLayer || !blockLayer->getItemSpawner())
        return;
    const int level = GetItemLevel(ItemDucky);
    // The reach is 400 points without an upgrade and 300 more for each level: 700 at level 1, 1000
    // at level 2.
    const float reach = level < 1 ? 400.0f : 400.0f + 300.0f * static_cast<float>(level);
    const bool arcade = manager()->getGameMode() == GameModeArcade;
    // Items, the character and the fire all live in the block layer.
    const eng::Vec2 at = character->getElementSprite()->getPosition();
    // Without a fire the limit is the largest float, so the height test below rules out no item.
    const float fire = screenBurner ? screenBurner->getPositionY() : std::numeric_limits<float>::max();
    for (CMOXPhysicsElement* e : blockLayer->getItemSpawner()->getRegularItems()) {
        if (!e)
            break;
        // Arcade attracts cookies and the other modes lasagnas. Free spins are left out in both,
        // so they have to be caught by hand.
        const bool attracted = arcade ? e->IsCoin() && !e->IsGCoin() : e->IsLasagna() && !e->IsGCoin();
        eng::Sprite* sprite = e->getElementSprite();
        if (!attracted || !sprite)
            continue;
        // An item exactly at the reach still counts, but one level with the fire or above it does
        // not, so nothing is pulled down through the fire.
        if (sprite->getPosition().distance(at) > reach || !(sprite->getPositionY() < fire))
            continue;
        if (auto* item = dynamic_cast<CMOXCollectableItem*>(e))
            item->MoveToBody(this, character.get());
    }
}

void CMOXGameLayer::ScheduleToyCarTimerWithDuration(float d)
{
    // Scheduling the selector again replaces the pending timer.
    schedule(schedule_selector(CMOXGameLayer::toyCarTimerFired), d);
}

void CMOXGameLayer::toyCarTimerFired(float)
{
    StopToyCarEffect();
}

void CMOXGameLayer::StopToyCarEffect()
{
    if (character)
        character->StopToyCarEffect();
}

void CMOXGameLayer::ScheduleThunderBoltTimerWithDuration(float d)
{
    scheduleOnce(schedule_selector(CMOXGameLayer::thunderBoltTimerFired), d);
    // The mission counter moves when the timer is set, at the start of the effect, and does not
    // wait for its end.
    missions()->updateThunderboltData(1);
}

void CMOXGameLayer::thunderBoltTimerFired(float)
{
    StopThunderBoltEffect();
}

void CMOXGameLayer::StopThunderBoltEffect()
{
    if (character)
        character->StopThunderBoltEffect();
}

// --- The ice cube ------------------------------------------------------------------------

void CMOXGameLayer::FreezeScreenForDuration(float d)
{
    FreezeAllRegisteredElements();
    FreezeWorld();
    if (character) {
        character->setActiveBooster(ItemIceCube);
        character->IceCubeEffectStarted(d);
    }
    after(d, [this] { EndIcecubeFreeze(); });
    freezeTimeLeft = d;
    CanFreeze = true;
}

void CMOXGameLayer::EndIcecubeFreeze()
{
    CanFreeze = false;
    UnfreezeAllRegisteredElements();
    // The elements move again at once, while the frost takes another half second to fade.
    UnFreezeWorld();
    if (character)
        character->setActiveBooster(ItemNone);
}

// The return value is null when the frame is missing, so each user of freezeTop and freezeBottom
// has to test it.
eng::Sprite* CMOXGameLayer::makeFrost(bool flipped)
{
    eng::Sprite* frost = eng::Sprite::createWithSpriteFrameName(kFrostFrame);
    if (!frost) {
        eng::log("run: no frost picture \"%s\" in the sprite-frame cache", kFrostFrame);
        return nullptr;
    }
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float height = frost->getContentSize().height;
    frost->setFlipY(flipped);
    // The position is the sprite's centre, half a height in from the edge. With a visible height
    // of 1000 and a picture 200 high, the top one sits at 900 and the flipped one at 100. Only the
    // width is scaled below, so the height used here stays right.
    frost->setPosition(visible.width / 2, flipped ? height / 2 : visible.height - height / 2);
    frost->setOpacity(0);
    frost->setScaleX(CMOXGameUtils::getFixedWidthImageScaleFactorX());
    addChild(frost, 11);
    frost->runAction(eng::FadeIn::create(kFrostFade));
    return frost;
}

void CMOXGameLayer::FreezeWorld()
{
    // A second ice cube while the frost shows keeps the frost that is there
    // (new overlays would leave the old ones on the screen for good).
    if (freezeTop || freezeBottom) {
        for (eng::Sprite* frost : {freezeTop, freezeBottom})
            if (frost) {
                // A fade still under way is stopped first, or two actions would set the opacity at
                // the same time.
                frost->stopAllActions();
                frost->runAction(eng::FadeIn::create(kFrostFade));
            }
        return;
    }
    freezeTop = makeFrost(false);
    freezeBottom = makeFrost(true);
}

void CMOXGameLayer::UnFreezeWorld()
{
    for (eng::Sprite* frost : {freezeTop, freezeBottom})
        if (frost) {
            frost->stopAllActions();
            frost->runAction(eng::Sequence::create(eng::FadeOut::create(kFrostFade), eng::RemoveSelf::create()));
        }
    // The fields are cleared at once although the sprites fade for another half second and then
    // remove themselves. A freeze starting in that time therefore builds new frost instead of
    // reviving pictures about to vanish.
    freezeTop = freezeBottom = nullptr;
}

// --- Hazards and the burner -------------------------------------------------------------------

void CMOXGameLayer::CharacterDidCollideWithTrap()
{
    play(AudioElectricute);
    if (character)
        character->CollidedWithTrap();
    missions()->updateTrapData(1);
}

// --- Head start ------------------------------------------------------------------------------

void CMOXGameLayer::ShowHeadStart(float metres)
{
    if (character)
        character->DisableCollisionWithType(DisableContactObstacles);
    // This type stays set for the whole head start; CheckHeadStart puts it back to none together
    // with the obstacle contacts.
    manager()->setRevivalType(RevivalHeadStart);
    headStartDistance = metres;
    // A check left from an earlier head start is stopped first, so that just one runs at a time.
    if (headStartAction)
        stopAction(headStartAction.get());
    headStartAction =
        eng::RepeatForever::create(eng::Sequence::create(eng::CallFunc::create([this] { CheckHeadStart(); })));
    runAction(headStartAction.get());
}

void CMOXGameLayer::CheckHeadStart()
{
    // The distance is measured from headStartBase. With a base of 20 and 100 m bought, the check
    // returns at 119 m and goes on at 120 m.
    if (headStartDistance > static_cast<float>(currentRunMetres() - headStartBase))
        return;
    if (headStartAction) {
        // This method is called from inside the very action it stops. The local reference keeps
        // that action, and the callback it holds, alive until the block ends.
        eng::RefPtr<eng::Action> keep = headStartAction;
        headStartAction = nullptr;
        stopAction(keep.get());
    }
    if (character)
        character->EnableCollisionWithType(DisableContactObstacles);
    manager()->setRevivalType(RevivalNone);
    eng::UserDefault& profile = eng::UserDefault::getInstance();
    const int stored = profile.getIntegerForKey(ProfileKeys::HeadStart, 0);
    // The stored metres are charged here, once the distance is covered, not when the head start
    // begins. 800 stored and 500 used leaves 300; 300 stored and 500 used would give -200 and is
    // written as 0.
    const float left = static_cast<float>(stored) - headStartDistance;
    profile.setIntegerForKey(ProfileKeys::HeadStart, left >= 0 ? static_cast<int>(left) : 0);
    headStartDistance = 0;
    headStartBase = 0;
}

// --- Continuing after a revival ---------------------------------------------------------------

void CMOXGameLayer::SelectedRevivalType(ERevivalTypes type)
{
    // The popup leaves by itself; the gift chosen is used up.
    revivalPopup = nullptr;
    CMOXRevivalPopup::RevivalConsumed(type);
    // The type must be set before RevivalSetup, which reads it back from the manager to choose
    // what to do.
    manager()->setRevivalType(type);
    StartAllSchedulersAndLayers();
    RevivalSetup();
    manager()->GameWillContinue();
}

void CMOXGameLayer::RevivalSetup()
{
    // Going on after a black hole: the character comes back out of it.
    if (swallowed && manager()->getRevivalType() != RevivalNone)
        RestoreCharacterAfterBlackHole();
    // The body is moved, not the sprite, because the sprite follows the body. Callers test the
    // character first, as the lambda does not. Box2D forbids SetTransform during a world step, so
    // this must not be reached from a contact callback.
    auto dropCharacter = [this] {
        if (b2Body* body = character->getElementBody())
            body->SetTransform(body->GetPosition() - b2Vec2(0, kRevivalDrop), body->GetAngle());
    };
    switch (manager()->getRevivalType()) {
    case RevivalAtomicBlast:
    case RevivalSmallBlast:
        if (screenBurner)
            screenBurner->DisableScreenBurnerForSeconds(kRevivalFireRest);
        if (character) {
            dropCharacter();
            character->StartAtomicRevival();
        }
        break;
    case RevivalExtraLife:
        if (character) {
            character->DisableCollisionWithType(DisableContactObstacles);
            character->DisableCollisionWithType(DisableContactBoosters);
            dropCharacter();
            if (screenBurner)
                screenBurner->DisableScreenBurnerForSeconds(kRevivalFireRest);
            // Obstacles and boosters are ignored for one second, while the fire rests for two, so
            // the character meets obstacles again before the fire is back.
            after(1.0f, [this] { StopRevivalEffect(); });
        }
        break;
    default:
        break;
    }
}

void CMOXGameLayer::StopRevivalEffect()
{
    if (character) {
        // Both contact types switched off for the extra life are switched on again here; a type
        // added there needs its counterpart here.
        character->EnableCollisionWithType(DisableContactObstacles);
        character->EnableCollisionWithType(DisableContactBoosters);
    }
    manager()->setRevivalType(RevivalNone);
}
