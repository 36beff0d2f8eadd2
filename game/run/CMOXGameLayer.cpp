#include "game/run/CMOXGameLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/app/CMOXVantorBridge.h"
#include "game/character/CMOXCharacter.h"
#include "game/character/CMOXCharacters.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/items/CMOXDustPoof.h"
#include "game/level/CMOXBackgroundLayer.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/level/CMOXScreenBurner.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXContactListener.h"
#include "game/run/CMOXFrameProfile.h"
#include "game/run/CMOXPhysicsElement.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXRevivalPopup.h"
#include "game/screens/CMOXSettingsManager.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <climits>
#include <cmath>

namespace {

bool profileBool(const char* key)
{
    return eng::UserDefault::getInstance().getBoolForKey(key, ProfileKeys::TutorialFlagDefault);
}

// Every live element of the run, in registration order (not retained: an
// element registers when built and unregisters when it goes).
std::vector<CMOXPhysicsElement*>& registeredElements()
{
    static std::vector<CMOXPhysicsElement*> list;
    return list;
}

// Where the last element left the shared list.
std::size_t& registeredElementsHint()
{
    static std::size_t hint = 0;
    return hint;
}

// Removes an element (listed once) from a list in registration order. The
// elements of a block were registered one after another and leave together,
// so the search starts where the last one was found and widens both ways: a
// block leaving costs about its own size, not the whole list per element.
void eraseElementNear(std::vector<CMOXPhysicsElement*>& list, CMOXPhysicsElement* e, std::size_t& hint)
{
    const std::size_t n = list.size();
    if (n == 0)
        return;
    const std::size_t start = std::min(hint, n - 1);
    for (std::size_t d = 0; d <= start || start + d < n; ++d) {
        std::size_t at = n;
        if (start + d < n && list[start + d] == e)
            at = start + d;
        else if (d <= start && list[start - d] == e)
            at = start - d;
        if (at < n) {
            list.erase(list.begin() + std::ptrdiff_t(at));
            hint = at;
            return;
        }
    }
}

constexpr int kMusicMarkerTag = 1213;
constexpr float kNoPosition = 3.4028235e38f;

[[maybe_unused]] eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

} // namespace

CMOXGameLayer::CMOXGameLayer()
{
    registeredElements().clear();
    CMOXGameManager::sharedGameManager()->setRevivalType(RevivalNone);
    destroyList.reserve(64);
    destroySet.reserve(64);
}

CMOXGameLayer::~CMOXGameLayer()
{
    // A hint still open must not call back a run that is gone.
    if (CMOXGameManager* manager = CMOXGameManager::peekSharedGameManager()) {
        if (CMOXTutorialLayer* overlay = manager->peekTutorialLayer();
            overlay && overlay->getTargetForSelector() == this) {
            overlay->setTargetForSelector(nullptr);
            overlay->setSelector(nullptr);
        }
    }
    // The level and the character go first: their elements unregister and
    // their bodies are destroyed while the world still exists.
    if (blockLayer)
        blockLayer->removeFromParentAndCleanup(true);
    blockLayer = nullptr;
    screenBurner = nullptr;
    character = nullptr;
    destroyList.clear();
    destroySet.clear();
    // Elements still alive (kept by an autorelease pool or another owner)
    // must neither report to this controller nor touch the world's bodies
    // once both are gone. Only they leave the shared list: a run built while
    // this one was still on screen (a restart) has registered its own there.
    auto& shared = registeredElements();
    for (CMOXPhysicsElement* e : ownElements) {
        shared.erase(std::remove(shared.begin(), shared.end(), e), shared.end());
        if (e->getDelegate() == this)
            e->DetachFromRun();
    }
    ownElements.clear();
    contactListener.reset();
    PhysicsWorld.reset();
}

CMOXGameLayer* CMOXGameLayer::create()
{
    return eng::createAutoreleased<CMOXGameLayer>();
}

bool CMOXGameLayer::init()
{
    if (!eng::Layer::init())
        return false;
    setAccelerometerEnabled(true);
    setTouchEnabled(true);
    CoinValue = 2;
    addChild(eng::Node::create());
    setTag(1001);
    return true;
}

int CMOXGameLayer::runMetre()
{
    float width = eng::Director::getInstance()->getVisibleSize().width;
    return static_cast<int>((width / 10 + 1) * 0.45f);
}

void CMOXGameLayer::LoadGame()
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    CMOXGameUtils::SetUpResoltionPolicy(3);
    destroyList.clear();
    CMOXScores* scores = CMOXScores::getSharedScores();
    scores->setDistance(0);
    scores->setCurrentLevelDistance(0);
    if (manager->getGameMode() == GameModeArcade)
        CMOXMissionManager::sharedManager()->setupThemeDistanceData(manager->getArcadeTheme());
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    startY = static_cast<int>(visible.height * 0.5f);
    fallenPoints = 0;
    ChangeGameLayerControls();
    SetupPhysicsWorld();
    CreateBackgroundLayer();
    CreateBlockLayer();
    CreateCharacter();
    // A head start bought for this run is spent by it.
    const int headStart = store().getIntegerForKey(ProfileKeys::HeadStart, 0);
    if (headStart > 1) {
        ShowHeadStart(static_cast<float>(headStart));
        store().setIntegerForKey(ProfileKeys::HeadStart, 0);
    }
    CreateScreenBurner();
    scores->reset();
    PrepareDustPoofs();
    TintLayer = eng::LayerColor::create(eng::Color4B(180, 20, 20, 0));
    if (TintLayer) {
        TintLayer->setOpacity(0);
        addChild(TintLayer, 101);
    }
    if (manager->getGameMode() == GameModeArcade)
        scheduleUpdate();
    else if (!manager->getHudLayer())
        // The HUD starts an Endless run after its count-down; without one it starts now.
        StartEndlessGame();
    if (controlType() == ControlButtons)
        LeftControlButtonPressed();

    eng::Node* marker = eng::Node::create();
    marker->setTag(kMusicMarkerTag);
    addChild(marker);
    marker->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] { PlayMusic(); })));
    MakeSetupforTutorial();

    CMOXVantorBridge::showBannerAds();
    // The offer network hears of a player's first game of each mode; the
    // flags are the Java side's to set.
    const char* firstGameEvent = manager->getGameMode() == GameModeEndless ? "PlayanEndlessGame" : "PlayanArcadeGame";
    if (!store().getBoolForKey(firstGameEvent, false))
        CMOXVantorBridge::reportTapjoyEvent(firstGameEvent);
}

EControlType CMOXGameLayer::controlType() const
{
    return CMOXSettingsManager::SharedSettingsManager()->GetControlType();
}

void CMOXGameLayer::SetupPhysicsWorld()
{
    PhysicsWorld = std::make_unique<b2World>(b2Vec2(0, -10));
    PhysicsWorld->SetAllowSleeping(true);
    PhysicsWorld->SetAutoClearForces(false);
    contactListener = std::make_unique<CMOXContactListener>();
    PhysicsWorld->SetContactListener(contactListener.get());
    eng::PhysicsShapeCache::getInstance().addShapesWithFile("MOXPhysicsPlatforms.plist");
}

void CMOXGameLayer::CreateBackgroundLayer()
{
    // The theme follows the mode and the stage; the name is the backdrop's own default.
    CMOXBackgroundLayer* background = CMOXBackgroundLayer::create("Pirate_ingame_bg.png", eng::Vec2(0, 1));
    if (!background) {
        eng::log("run: the background could not be built");
        return;
    }
    background->setIsMotionEnabled(false);
    addChild(background, 5);
    BackgroundLayer = background;
}

void CMOXGameLayer::MoveBackgroundLayer(eng::Vec2 delta)
{
    if (!BackgroundLayer)
        return;
    CMOXFrameProfile::Scope timed(CMOXFrameProfile::Background);
    BackgroundLayer->moveBy(delta);
}

CMOXBackgroundLayer* CMOXGameLayer::getBackgroundLayer() const
{
    return BackgroundLayer.get();
}

void CMOXGameLayer::setBackgroundLayer(CMOXBackgroundLayer* layer)
{
    BackgroundLayer = layer;
}

void CMOXGameLayer::CreateBlockLayer()
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    blockLayer = CMOXBlockLayer::create(this);
    if (!blockLayer) {
        eng::log("run: the level could not be built");
        return;
    }
    addChild(blockLayer, 10);
    checkpointBaseDistance = blockLayer->GetLastBlockCheckPointOfPreviousLevelCheckPoint();
    checkpointIndex = blockLayer->getCurrentCheckPointType();
    if (manager->getGameMode() == GameModeArcade) {
        arcadeInfo = CMOXGameManager::GetDictionaryForFilename("GameModes/Arcade/arcade.plist");
        checkPoints = eng::valueFor(arcadeInfo, "CheckPoints").asValueVector();
        nextCheckpointDistance = checkpointEndDistance(checkpointIndex);
    }
    CMOXScores::getSharedScores()->setDistance(checkpointBaseDistance);
}

int CMOXGameLayer::checkpointEndDistance(int checkpoint) const
{
    // A checkpoint ends where the block layer moves on to the next one: at
    // the last of its block checkpoints. Its other entries only change the
    // mix of blocks within it. Past the last checkpoint there is none.
    if (!blockLayer || checkpoint < 1 || checkpoint > blockLayer->getCheckPointCount())
        return INT_MAX;
    return blockLayer->lastBlockCheckPointOf(checkpoint);
}

void CMOXGameLayer::CreateCharacter()
{
    CMOXCharacter* c = nullptr;
    switch (CMOXGameManager::sharedGameManager()->getCharacterType()) {
    case CharacterMungo:
        c = CMOXMungoCharacter::create(nullptr, nullptr);
        break;
    case CharacterRusko:
        c = CMOXRuskoCharacter::create(nullptr, nullptr);
        break;
    case CharacterPipkin:
        c = CMOXPipkinCharacter::create(nullptr, nullptr);
        break;
    case CharacterHank:
        c = CMOXHankCharacter::create(nullptr, nullptr);
        break;
    case CharacterDottie:
        c = CMOXDottieCharacter::create(nullptr, nullptr);
        break;
    case CharacterBarley:
        c = CMOXBarleyCharacter::create(nullptr, nullptr);
        break;
    case CharacterNimbo:
        c = CMOXNimboCharacter::create(nullptr, nullptr);
        break;
    case CharacterBobbin:
        c = CMOXBobbinCharacter::create(nullptr, nullptr);
        break;
    }
    if (!c) {
        eng::log("run: the character could not be built");
        return;
    }
    if (blockLayer && c->getElementSprite())
        blockLayer->addChild(c->getElementSprite(), 20);
    character = c;
    character->setAcceleroPower(42);
}

CMOXBlockLayer* CMOXGameLayer::getBlockLayer() const
{
    return blockLayer.get();
}
CMOXCharacter* CMOXGameLayer::getCharacter() const
{
    return character.get();
}

// --- The frame ----------------------------------------------------------------

void CMOXGameLayer::update(float dt)
{
    UpdatePhysicsWorld(dt);
    UpdateCharacter();
    {
        CMOXFrameProfile::Scope timed(CMOXFrameProfile::Burner);
        CheckCharacterAndScreenBurnerCollision();
    }
    UpdateBackgroundAndBlockLayer(dt);
    TrackCharacter();
    if (pogoActive)
        TrackCharacterDistanceAfterCollectingPogoStick();
    if (character && character->getActiveBooster() == ItemAnchor)
        TrackCharacterDistanceAfterCollectingAnchor();
    UpdateTintLayer();
}

void CMOXGameLayer::UpdatePhysicsWorld(float dt)
{
    if (!PhysicsWorld)
        return;
#ifndef NDEBUG
    // Whatever the profile or the data files hold, nothing that is not a
    // number may reach the world: it would trip the solver or freeze the run.
    for (const b2Body* b = PhysicsWorld->GetBodyList(); b; b = b->GetNext()) {
        const b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
        assert(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y) &&
               std::isfinite(b->GetAngle()) && std::isfinite(b->GetAngularVelocity()));
    }
#endif
    auto stepStart = std::chrono::steady_clock::now();
    PhysicsWorld->Step(dt * 0.05f / 0.02f, 8, 1);
    lastStepMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart).count();
    CMOXFrameProfile::add(CMOXFrameProfile::Step, lastStepMilliseconds);
    CMOXFrameProfile::Scope timed(CMOXFrameProfile::Elements);
    if (character)
        character->setDeltaTime(dt);
    for (b2Body* b = PhysicsWorld->GetBodyList(); b; b = b->GetNext())
        if (auto* e = reinterpret_cast<CMOXPhysicsElement*>(b->GetUserData().pointer))
            e->updatePositions();
    ProcessCollisions();
    CleanupPhysicsElements();
    PhysicsWorld->ClearForces();
}

void CMOXGameLayer::UpdateCharacter()
{
    if (!character || !character->getElementSprite())
        return;
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    fallenPoints = static_cast<int>(static_cast<float>(startY) - character->getElementSprite()->getPositionY());
    int m = fallenPoints / runMetre();
    if (m + checkpointBaseDistance > 0) {
        CMOXScores* scores = CMOXScores::getSharedScores();
        scores->setCurrentDistance(m);
        scores->setCurrentLevelDistance(m);
        int total = m + checkpointBaseDistance;
        if (total > 9999 && manager->getGameMode() == GameModeArcade)
            total = 10000;
        distance = total;
        manager->UpdateDistanceValue(total);
        if (manager->getGameMode() == GameModeArcade && total < 10000 && total >= nextCheckpointDistance) {
            if (BackgroundLayer)
                BackgroundLayer->AddCheckPointLevelLabel();
            ++checkpointIndex;
            nextCheckpointDistance = checkpointEndDistance(checkpointIndex);
            ++checkpointsPassed;
        }
    } else {
        distance = 0;
        manager->UpdateDistanceValue(0);
    }
    character->ApplyDirectionAndMotion(controlInput);
    CMOXMissionManager* missions = CMOXMissionManager::sharedManager();
    missions->updateDistanceData();
    missions->updateCharacterDistanceData();
    if (manager->getGameMode() == GameModeArcade) {
        missions->updateThemeDistanceData();
        missions->updateWithoutCoinData();
    }
    missions->updateWithoutItemData(0);
}

void CMOXGameLayer::UpdateBackgroundAndBlockLayer(float dt)
{
    if (!blockLayer || !character || !character->getElementSprite())
        return;
    eng::Vec2 c = blockLayer->convertToWorldSpace(character->getElementSprite()->getPosition());
    float h = eng::Director::getInstance()->getVisibleSize().height * 0.5f;
    float d = h - c.y;
    if (c.y < h && d >= 0.5f && scrollingEnabled) {
        MoveBackgroundLayer(eng::Vec2(0, d));
        blockLayer->moveBy(eng::Vec2(0, d));
    } else if (scrollingEnabled && !CanFreeze && !character->getIsHamsterballActive()) {
        MoveBackgroundLayer(eng::Vec2(0, dt * 1.3f / 0.02f));
        blockLayer->moveBy(eng::Vec2(0, dt * 1.3f / 0.02f));
    }
    // The fire places itself again against the level's new position.
    if (screenBurner) {
        CMOXFrameProfile::Scope timed(CMOXFrameProfile::Burner);
        screenBurner->MoveBy(eng::Vec2(0, 0));
    }
}

void CMOXGameLayer::TrackCharacter()
{
    if (!character || !character->getElementSprite() || !blockLayer || stopped)
        return;
    eng::Sprite* sprite = character->getElementSprite();
    eng::Vec2 screen = blockLayer->convertToWorldSpace(sprite->getPosition());
    float y = screen.y - sprite->getBoundingBox().size.height * 0.5f;
    if (y < 0)
        CharacterReachedEndOfLevel();
}

void CMOXGameLayer::CharacterReachedEndOfLevel()
{
    if (ended)
        return;
    ended = true;
    endReason = RunEndLevelEnd;
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // Only a column that ran out after its last checkpoint is the end of the
    // stage; one that stopped because its level data failed earns nothing of it.
    if (blockLayer && blockLayer->getLevelFailed()) {
        eng::log("run: the level could not be built from '%s'; the run ends at %d m without reward",
                 blockLayer->getFailedFile().c_str(), distance);
    } else if (manager->getGameMode() == GameModeArcade && !scrollingEnabled && blockLayer &&
               blockLayer->getReachedEndOfLevel()) {
        manager->UpdateDistanceValue(10000);
        manager->StageCompleted();
    }
    StopAllSchedulersAndLayers();
    eng::log("run: the character left the bottom of the level at %d m", distance);
    ScheduleGameEnd();
}

// --- Contacts -------------------------------------------------------------------

void CMOXGameLayer::ProcessCollisions()
{
    if (!contactListener)
        return;
    auto deliver = [this](std::vector<MyContact>& set, bool sensors) {
        // Most recent first; the set is emptied before delivering so that
        // deliveries may record nothing new into it unnoticed.
        std::vector<MyContact> records;
        records.swap(set);
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            CMOXPhysicsElement* a = it->A;
            CMOXPhysicsElement* b = it->B;
            a->setCollidedElement(b);
            b->setCollidedElement(a);
            a->setCollisionImpulse(it->impulse);
            b->setCollisionImpulse(it->impulse);
            a->setCollisionPoint(it->point);
            b->setCollisionPoint(it->point);
            if (!sensors) {
                PhysicsElementCollided(a);
                PhysicsElementCollided(b);
            } else {
                b2Body* body = a->getElementBody();
                bool aIsSensor = body && body->GetFixtureList() && body->GetFixtureList()->IsSensor();
                PhysicsElementCollided(aIsSensor ? a : b);
            }
        }
        records.clear();
        set.swap(records); // keep the capacity for the next step
    };
    deliver(contactListener->getSolidContacts(), false);
    deliver(contactListener->getSensorContacts(), true);
}

void CMOXGameLayer::PhysicsElementCollided(CMOXPhysicsElement* e)
{
    bool r = e->Collided();
    CMOXPhysicsElement* subject = e;
    if (e->IsTile()) {
        if (CMOXPlatform* platform = static_cast<CMOXTile*>(e)->getPlatform()) {
            platform->setCollidedElement(e->getCollidedElement());
            platform->setCollisionImpulse(e->getCollisionImpulse());
            platform->setCollisionPoint(e->getCollisionPoint());
            r = platform->Collided();
            subject = platform;
        }
    }
    if (r)
        DestroyPhysicsElement(subject);
}

void CMOXGameLayer::CleanupPhysicsElements()
{
    // In the order asked, each once: what the world does next must not depend
    // on where the elements live in memory. Asks made while destroying are
    // served in the same pass.
    for (std::size_t i = 0; i < destroyList.size(); ++i) {
        CMOXPhysicsElement* e = destroyList[i];
        auto pending = std::find(destroySet.begin(), destroySet.end(), e);
        if (pending == destroySet.end())
            continue;
        destroySet.erase(pending);
        e->destroyElement();
        if (blockLayer)
            blockLayer->RemoveElement(e);
    }
    destroySet.clear();
    destroyList.clear();
}

void CMOXGameLayer::DestroyPhysicsElement(eng::Node* node)
{
    auto* e = dynamic_cast<CMOXPhysicsElement*>(node);
    if (!e)
        return;
    destroyList.pushBack(e);
    if (std::find(destroySet.begin(), destroySet.end(), e) == destroySet.end())
        destroySet.push_back(e);
}

void CMOXGameLayer::DestroyPhysicsElements(const eng::RefVector<eng::Node>& elements)
{
    for (eng::Node* n : elements) {
        if (!n)
            break;
        // Only elements can be destroyed after the step; anything else in
        // the array is left alone rather than treated as one.
        auto* e = dynamic_cast<CMOXPhysicsElement*>(n);
        if (!e)
            continue;
        destroyList.pushBack(e);
        if (std::find(destroySet.begin(), destroySet.end(), e) == destroySet.end())
            destroySet.push_back(e);
    }
}

void CMOXGameLayer::RegisterPhysicsElement(CMOXPhysicsElement* e)
{
    registeredElements().push_back(e);
    // The shared list is emptied by the next run's controller while this one
    // may still exist; the controller's own list lets it release its elements.
    ownElements.push_back(e);
}

void CMOXGameLayer::UnregisterPhysicsElement(CMOXPhysicsElement* e)
{
    eraseElementNear(registeredElements(), e, registeredElementsHint());
    eraseElementNear(ownElements, e, ownElementsHint);
}

void CMOXGameLayer::PauseAllRegisteredElements()
{
    for (CMOXPhysicsElement* e : std::vector<CMOXPhysicsElement*>(registeredElements()))
        e->Pause();
}

void CMOXGameLayer::ResumeAllRegisteredElements()
{
    for (CMOXPhysicsElement* e : std::vector<CMOXPhysicsElement*>(registeredElements()))
        e->Resume();
}

void CMOXGameLayer::FreezeAllRegisteredElements()
{
    for (CMOXPhysicsElement* e : std::vector<CMOXPhysicsElement*>(registeredElements()))
        e->setFreezed(true);
}

void CMOXGameLayer::UnfreezeAllRegisteredElements()
{
    for (CMOXPhysicsElement* e : std::vector<CMOXPhysicsElement*>(registeredElements()))
        e->setFreezed(false);
}

std::size_t CMOXGameLayer::getRegisteredElementCount()
{
    return registeredElements().size();
}

// --- Controls -------------------------------------------------------------------

float CMOXGameLayer::sensitivity() const
{
    // Read on every press: the settings may change it.
    return ProfileKeys::ReadSensitivity(ProfileKeys::SensitivityInRunDefault);
}

void CMOXGameLayer::ChangeGameLayerControls()
{
    setAccelerometerEnabled(controlType() == ControlTilt);
}

void CMOXGameLayer::LeftControlButtonPressed()
{
    controlInput = 0.3f * sensitivity() - 4.2f;
}
void CMOXGameLayer::RightControlButtonPressed()
{
    controlInput = 4.2f - 0.3f * sensitivity();
}
void CMOXGameLayer::LeftControlButtonReleased() {}
void CMOXGameLayer::RightControlButtonReleased() {}

float CMOXGameLayer::ControlInputForTilt(double ax, float s)
{
    float v = static_cast<float>(ax - ax * 0.1);
    v = static_cast<float>(v + 0.03);
    float a = static_cast<float>(v / 0.2);
    if (a == 0)
        return 0;
    return (a < 0 ? -1.0f : 1.0f) * (4.2f - 0.3f * s);
}

void CMOXGameLayer::didAccelerate(eng::Acceleration* acceleration)
{
    if (acceleration)
        controlInput = ControlInputForTilt(acceleration->x, sensitivity());
}

bool CMOXGameLayer::ccTouchBegan(eng::Touch*, eng::Event*)
{
    // The HUD's pause screen does this once the HUD exists.
    if (!pausedByPlayer || !paused || stopped || CMOXGameManager::sharedGameManager()->getHudLayer())
        return false;
    ResumeGame();
    return true;
}

void CMOXGameLayer::SettingsChanged()
{
    CMOXGameUtils::SetUpResoltionPolicy(3);
    CMOXGameManager::sharedGameManager()->ChangeControlSettings();
}

// --- Pause and resume -------------------------------------------------------------

void CMOXGameLayer::PauseGame()
{
    if (paused)
        return;
    InternalPauseGame();
    pausedByPlayer = !stopped;
    CMOXSoundManager::ShredSoundManager()->PauseBackgroundMusic();
}

void CMOXGameLayer::ResumeGame()
{
    if (!paused)
        return;
    InternalResumeGame();
    CMOXSoundManager::ShredSoundManager()->ResumeBackgroundMusic();
}

void CMOXGameLayer::PauseGameForTutorial()
{
    if (!paused)
        InternalPauseGame();
}

void CMOXGameLayer::ResumeGameForTutorial()
{
    if (paused)
        InternalResumeGame();
}

void CMOXGameLayer::InternalPauseGame()
{
    if (paused)
        return;
    if (eng::Node* marker = getChildByTag(kMusicMarkerTag))
        marker->resumeSchedulerAndActions();
    paused = pausePending = true;
    if (!stopped) {
        PauseAllRegisteredElements();
        pauseSchedulerAndActionsRecursive();
        if (character)
            character->Pause();
    }
}

void CMOXGameLayer::InternalResumeGame()
{
    if (!paused)
        return;
    paused = pausePending = pausedByPlayer = false;
    if (!stopped) {
        resumeSchedulerAndActionsRecursive();
        if (character)
            character->Resume();
        ResumeAllRegisteredElements();
    }
}

void CMOXGameLayer::StopAllSchedulersAndLayers()
{
    stopped = paused = true;
    PauseAllRegisteredElements();
    pauseSchedulerAndActionsRecursive();
}

void CMOXGameLayer::StartAllSchedulersAndLayers()
{
    // The run goes on (a revival, or back from a screen pushed over it).
    stopped = paused = false;
    // A revival takes the run back from its end; once the results are on
    // their way the run stays over. How it last ended is kept, so a revival
    // that runs out ends the run the same way.
    if (!gameEndScheduled)
        ended = false;
    ResumeAllRegisteredElements();
    resumeSchedulerAndActionsRecursive();
}

void CMOXGameLayer::GameWillRestart()
{
    StopAllSchedulersAndLayers();
}

void CMOXGameLayer::onEnterTransitionDidFinish()
{
    eng::Layer::onEnterTransitionDidFinish();
    if (pausePending) {
        StopAllSchedulersAndLayers();
        stopped = false;
    }
}

void CMOXGameLayer::ScenePopSetup()
{
    if (pausePending)
        return;
    // Back from the slot machine with a revival or blast: the run that ended
    // goes on, and may end (and be written) again.
    if (finished && CMOXGameManager::sharedGameManager()->getRevivalType() != RevivalNone)
        finished = gameEndScheduled = ended = false;
    CMOXSoundManager::ShredSoundManager()->PlayBackgroundMusic(AudioGameplay, true);
    CMOXGameManager::sharedGameManager()->GameWillContinue();
    StartAllSchedulersAndLayers();
    if (screenBurner)
        screenBurner->RestartScreenBurner();
    RevivalSetup();
}

void CMOXGameLayer::StartEndlessGame()
{
    scheduleUpdate();
}

void CMOXGameLayer::PlayMusic()
{
    removeChildByTag(kMusicMarkerTag);
    CMOXSoundManager::ShredSoundManager()->PlayBackgroundMusic(AudioGameplay, true);
}

// --- First landing -------------------------------------------------------------------

void CMOXGameLayer::MakeSetupforTutorial()
{
    controlInput = 0;
    schedule(schedule_selector(CMOXGameLayer::CheckForFirstCollisionOfCharacterTick));
}

void CMOXGameLayer::CheckForFirstCollisionOfCharacterTick(float)
{
    CheckForFirstCollisionOfCharacter();
}

void CMOXGameLayer::CheckForFirstCollisionOfCharacter()
{
    if (!character || !character->getCollidedElement())
        return;
    unschedule(schedule_selector(CMOXGameLayer::CheckForFirstCollisionOfCharacterTick));
    landed = true;
    // Without a hint due now, or without the HUD whose controls the first
    // hints explain, the run goes on with no steering until the player steers.
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    CMOXTutorialLayer* overlay = manager->getTutorialLayer();
    if (!overlay || !manager->getHudLayer())
        return;
    InternalPauseGame();
    const bool arcade = manager->getGameMode() == GameModeArcade;
    const bool arcadeDue = profileBool(ProfileKeys::KeyCanShowArcadeTutorialGameplay);
    const bool endlessDue = profileBool(ProfileKeys::KeyCanShowEndlessTutorialGameplay);
    const bool gameplay = arcade ? arcadeDue : (arcadeDue || endlessDue);
    if (!gameplay && controlType() != ControlButtons) {
        TurialContinuePressed();
        return;
    }
    overlay->setTargetForSelector(this);
    overlay->setSelector(callfunc_selector(CMOXGameLayer::TurialContinuePressed));
    if (gameplay)
        manager->ShowGameplayInstruction();
    else
        manager->ShowControllsInstruction();
    // Nothing came up: the run goes on as if no hint were due, and does not
    // wait for a button that is not there.
    if (!overlay->getParent()) {
        overlay->setTargetForSelector(nullptr);
        overlay->setSelector(nullptr);
        ResumeGame();
    }
}

void CMOXGameLayer::TurialContinuePressed()
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (CMOXTutorialLayer* overlay = manager->getTutorialLayer(); overlay && overlay->getTargetForSelector() == this) {
        overlay->setTargetForSelector(nullptr);
        overlay->setSelector(nullptr);
    }
    if (manager->getCurrentScene() != SceneGameplay)
        return;
    ResumeGame();
    RightControlButtonPressed();
    if (profileBool(ProfileKeys::KeyCanShowLRTutorial)) {
        // Only while a hint for the controls can still come up; otherwise
        // the check would pause the run again for nothing.
        if (manager->getTutorialLayer() && controlType() == ControlButtons && manager->getHudLayer())
            schedule(schedule_selector(CMOXGameLayer::CheckForFirstCollisionOfCharacterTick));
        else if (profileBool(ProfileKeys::KeyCanShowItemTutorial) && blockLayer)
            blockLayer->ShowTutorialForItems();
    } else if (profileBool(ProfileKeys::KeyCanShowItemTutorial) && blockLayer) {
        blockLayer->ShowTutorialForItems();
    }
}

// --- Block layer, animation and other delegates ---------------------------------------------

void CMOXGameLayer::BlockLayerDidReachEndOfCheckPoint()
{
    scrollingEnabled = false;
}

eng::Vec2 CMOXGameLayer::GetCharacterPosition()
{
    if (!character || !character->getElementSprite())
        return {kNoPosition, kNoPosition};
    return character->getElementSprite()->getPosition();
}

eng::Vec2 CMOXGameLayer::BlockLayerGetCharacterPosition()
{
    return GetCharacterPosition();
}
eng::Vec2 CMOXGameLayer::ScreenBurnerGetCharacterPosition()
{
    return GetCharacterPosition();
}

int CMOXGameLayer::BlockLayerGetItemAquiredByCharacter()
{
    return character ? character->getActiveBooster() : 0;
}

void CMOXGameLayer::BlockLayerStartedNewCheckpoint(ECheckPointType, eng::Vec2) {}
void CMOXGameLayer::CharacterDidCompleteDailyChallengeWonCoins(int) {}
void CMOXGameLayer::CharacterDidCompleteDailyChallengeWonMystryBox(EMystryGiftType) {}

void CMOXGameLayer::AnimationDidFinish(eng::Node* node)
{
    if (node)
        node->removeFromParentAndCleanup(true);
}

bool CMOXGameLayer::GetCanFreeze()
{
    return CanFreeze;
}
