#include "apps/desktop/GameBridge.h"

#include "apps/desktop/ScreenRegistry.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/character/CMOXCharacter.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXSlotMachine.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXRunTally.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXGameOverScene.h"
#include "game/screens/CMOXPauseScreen.h"
#include "game/screens/CMOXSettingsManager.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace desktop {

namespace {

CMOXGameLayer* run()
{
    return CMOXGameManager::sharedGameManager()->getGameLayer();
}

// Finds whether a downward ray from `from` hits a solid fixture within `depth` metres.
class DownRay : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        if (fixture->IsSensor())
            return -1; // pass through sensors
        auto* e = reinterpret_cast<CMOXPhysicsElement*>(fixture->GetBody()->GetUserData().pointer);
        if (e && e->IsCharacter())
            return -1;
        // An electric blocker opens every other second: a way down to wait on.
        if (e && e->IsTile()) {
            CMOXPlatform* platform = static_cast<CMOXTile*>(e)->getPlatform();
            if (platform && platform->IsIntervalBlockerPlatform())
                return -1;
        }
        hit = true;
        closest = fraction;
        return fraction;
    }
    bool hit = false;
    float closest = 1;
};

} // namespace

GameBridge::GameBridge()
{
    // Should the main menu not open, home from the game-over screen starts
    // the run the program was given again.
    CMOXGameOverScene::setHomeStandIn([this] {
        CMOXGameManager::sharedGameManager()->setCheckPointType(m_start.checkpoint);
        startRun(m_start, m_character);
    });
}

GameBridge::~GameBridge()
{
    CMOXGameOverScene::setHomeStandIn(nullptr);
    CMOXGameManager::sharedGameManager()->setHomeFallback(nullptr);
}

void GameBridge::keepHomeFallback()
{
    // Until the title and menus exist, "home" and "quit" lead back to the run
    // the program was given.
    CMOXGameManager::sharedGameManager()->setHomeFallback([this] { startRun(m_start, m_character); });
}

bool GameBridge::startRun(const StartRequest& s, int character)
{
    m_start = s;
    m_character = character;
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(s.mode == StartRequest::Mode::Endless ? GameModeEndless : GameModeArcade);
    m->setArcadeTheme(static_cast<EArcadeThemes>(s.stage - 1));
    m->setCheckPointType(s.checkpoint);
    if (character >= 0)
        m->setCharacterType(static_cast<ECharacterType>(character));
    m_missionsBefore = CMOXMissionManager::sharedManager()->getCompletedMissions().size();
    m_slotSpins.clear();
    m_spinsNoted = 0;
    m_machine = nullptr;
    keepHomeFallback();
    m->loadGame();
    m_run = m->getGameLayer();
    return m_run != nullptr;
}

void GameBridge::pause()
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    CMOXGameLayer* r = run();
    if (!r)
        return;
    auto* hud = dynamic_cast<CMOXGameHudLayer*>(m->getHudLayer());
    if (!hud) {
        r->IsGamePaused() ? r->ResumeGame() : r->PauseGame();
        return;
    }
    // The key does what the player's finger would: pause, or resume from
    // the pause screen (the countdown first).
    if (CMOXPauseScreen* screen = hud->getPauseScreen())
        screen->ResumeCallback(nullptr);
    else if (!hud->areControlsDisabled())
        hud->PlayPauseGame();
}

void GameBridge::controlButton(bool left, bool down)
{
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    CMOXGameLayer* r = run();
    if (!r)
        return;
    auto* hud = dynamic_cast<CMOXGameHudLayer*>(m->getHudLayer());
    if (!hud) {
        if (down)
            left ? r->LeftControlButtonPressed() : r->RightControlButtonPressed();
        return;
    }
    // As a finger on the on-screen button: nothing while it is off or hidden.
    CMOXButton* button = left ? hud->getLeftButton() : hud->getRightButton();
    if (!button || !button->isVisible() || !button->getEnabled() || hud->getPauseScreen())
        return;
    if (left)
        down ? hud->LeftClickBegin(button) : hud->LeftClickEnd(button);
    else
        down ? hud->RightClickBegin(button) : hud->RightClickEnd(button);
}

namespace {

// The screens that scripts expect, by name.
struct NamedScreen {
    const char* name;
    ESceneType scene;
};
constexpr NamedScreen kScreens[] = {{"title", SceneTitle},
                                    {"menu", SceneMainMenu},
                                    {"stages", SceneStageSelect},
                                    {"checkpoints", SceneCheckPointSelect},
                                    {"gameplay", SceneGameplay},
                                    {"gameover", SceneGameOver},
                                    {"slotmachine", SceneSlotMachine},
                                    {"shop", SceneShop},
                                    {"shop", SceneShopBoosters},
                                    {"profile", SceneProfile},
                                    {"missions", SceneMissions},
                                    {"daily", SceneDailyChallenge},
                                    {"settings", SceneSettings}};

// The first-time hint on the running scene, if one shows.
CMOXTutorialLayer* shownHint()
{
    CMOXTutorialLayer* hint = CMOXGameManager::sharedGameManager()->peekTutorialLayer();
    if (!hint || !hint->isVisible())
        return nullptr;
    eng::Node* node = hint;
    while (node->getParent()) {
        node = node->getParent();
        if (!node->isVisible())
            return nullptr;
    }
    return node == eng::Director::getInstance()->getRunningScene() ? hint : nullptr;
}

} // namespace

GameHooks GameBridge::hooks()
{
    GameHooks h;
    h.startRun = [this](const StartRequest& s, int character) { return startRun(s, character); };
    h.openScreen = [this](const Options& o) {
        if (o.start)
            m_start = *o.start;
        m_character = o.character;
        keepHomeFallback();
        const ScreenEntry* screen = findScreen(o.screen);
        if (!screen || !screen->open(o))
            return false;
        m_run = CMOXGameManager::sharedGameManager()->getGameLayer();
        return true;
    };
    h.pause = [this] { pause(); };
    h.controlButton = [this](bool left, bool down) { controlButton(left, down); };
    h.usesTiltControls = [] { return CMOXSettingsManager::SharedSettingsManager()->GetControlType() == ControlTilt; };
    h.currentScreen = [] {
        const ESceneType current = CMOXGameManager::sharedGameManager()->getCurrentScene();
        for (const NamedScreen& s : kScreens)
            if (s.scene == current)
                return std::string(s.name);
        return std::string();
    };
    h.hintShown = [] { return shownHint() != nullptr; };
    h.hintCloseButton = [](float& x, float& y, std::string& text) {
        CMOXTutorialLayer* hint = shownHint();
        CMOXButton* button = hint ? hint->getContinueButton() : nullptr;
        eng::MenuItem* item = button ? button->getTouchItem() : nullptr;
        if (!item || !button->getParent() || !button->isVisible() || !button->getEnabled())
            return false;
        const eng::Size size = item->getContentSize();
        const eng::Vec2 centre = item->convertToWorldSpace({size.width / 2, size.height / 2});
        const eng::Vec2 pixel = eng::Director::getInstance()->convertToUI(centre);
        x = pixel.x;
        y = pixel.y;
        text = hint->getText() ? hint->getText()->getString() : std::string();
        return true;
    };
    h.autoplayStep = [this](float dt) { autoplay(dt); };
    h.describe = [this] { return describe(); };
    h.runOver = [this] { return runOver(); };
    h.report = [this] { return report(); };
    h.lastStepMs = [] {
        CMOXGameLayer* r = run();
        return r ? r->getLastStepMilliseconds() : 0.0;
    };
    return h;
}

CMOXSlotMachine* GameBridge::shownSlotMachine()
{
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* machine = dynamic_cast<CMOXSlotMachine*>(child))
            return machine;
    return nullptr;
}

void GameBridge::playSlotMachine(CMOXSlotMachine* machine, float dt)
{
    if (machine != m_machine.get()) {
        m_machine = machine;
        m_spinsNoted = 0;
        m_leverWait = 0.5f;
    }
    while (m_spinsNoted < machine->getSpinsEvaluated()) {
        ++m_spinsNoted;
        RunReport::SlotSpin spin;
        spin.won = machine->getLastSpinWon() && !machine->getPrizesWon().empty();
        if (spin.won) {
            spin.prize = machine->getPrizesWon().back();
            spin.name = CMOXSlotMachine::PrizeName(spin.prize);
        }
        m_slotSpins.push_back(spin);
        m_leverWait = 0.5f;
    }
    if (machine->getIsRunning() || machine->getIsClosing() || machine->getRemainingSpins() <= 0)
        return;
    // A player looks at the prize before pulling again.
    m_leverWait -= dt;
    if (m_leverWait <= 0)
        machine->SlotMachineStarterCallback();
}

void GameBridge::autoplay(float dt)
{
    if (CMOXSlotMachine* machine = shownSlotMachine()) {
        playSlotMachine(machine, dt);
        return;
    }
    CMOXGameLayer* r = run();
    if (!r || !r->getCharacter() || !r->getPhysicsWorld())
        return;
    // A first-time hint over the run: the bot reads it and presses GOT IT.
    if (CMOXTutorialLayer* hint = CMOXGameManager::sharedGameManager()->peekTutorialLayer();
        hint && hint->getParent() && hint->getContinueButton()) {
        hint->ContinuePressed();
        return;
    }
    CMOXCharacter* c = r->getCharacter();
    b2Body* body = c->getElementBody();
    if (!body)
        return;
    b2World* world = r->getPhysicsWorld();
    const b2Vec2 p = body->GetPosition();
    const float width = eng::Director::getInstance()->getVisibleSize().width / PTM;
    const float depth = 12.0f; // metres looked ahead below the character
    // How far below the character's centre the first floor is in a column.
    auto floorBelow = [&](float x) {
        DownRay ray;
        world->RayCast(&ray, b2Vec2(x, p.y), b2Vec2(x, p.y - depth));
        return ray.hit ? ray.closest * depth : depth + 1;
    };
    const float here = floorBelow(p.x);
    // Caution costs time: after a second without getting lower, hazards
    // are risked until the character has dropped a little.
    if (p.y < m_progressY - 1.0f) {
        m_progressY = p.y;
        m_stallFrames = 0;
    } else if (p.y > m_progressY + 20.0f) {
        m_progressY = p.y; // a new run or a revival
    } else {
        ++m_stallFrames;
    }
    m_bold = m_stallFrames > 60;
    // Traps and black holes below close the openings they lie in: a hole
    // catches a character whose centre comes within about 2.6 m of its own.
    constexpr float kHazardReach = 3.3f;
    float hazards[kMaxHazardsSeen];
    const int hazardCount = m_bold ? 0 : hazardsBelow(r, p, depth, hazards);
    auto nearHazard = [&](float x) {
        for (int i = 0; i < hazardCount; ++i)
            if (std::fabs(x - hazards[i]) < kHazardReach)
                return true;
        return false;
    };
    // The nearest column whose floor lies clearly lower than the one underfoot.
    const int columns = 40;
    float best = 1e9f;
    float target = p.x;
    // Openings clear of hazards first; with none, any opening.
    for (int pass = 0; pass < 2 && best > 1e8f; ++pass) {
        for (int i = 0; i < columns; ++i) {
            float x = (static_cast<float>(i) + 0.5f) * width / columns;
            if (floorBelow(x) < here + 1.5f || (pass == 0 && nearHazard(x)))
                continue;
            float d = std::fabs(x - p.x);
            if (d < best) {
                best = d;
                target = x;
            }
        }
    }
    // Keep heading for the opening already chosen while it is still one, so
    // that two openings at about the same distance do not make the bot dither.
    if (m_hasTarget && floorBelow(m_target) >= here + 1.5f && !nearHazard(m_target) &&
        std::fabs(m_target - p.x) > 0.2f) {
        target = m_target;
        best = std::fabs(m_target - p.x);
    }
    m_hasTarget = best < 1e8f;
    m_target = target;
    int side = m_lastSide;
    if (best < 1e8f && std::fabs(target - p.x) > 0.2f)
        side = target > p.x ? 1 : -1;
    // Hazards and pick-ups near the way down change the plan.
    if (const int turn = m_bold ? 0 : steerForItems(r, p, width))
        side = turn;
    // Walking into something that does not give way: try the other way for a second.
    if (std::fabs(p.x - m_lastX) < 0.01f && c->getState() == CMOXCharacter::Walking) {
        if (++m_stuckFrames > 30) {
            m_stuckFrames = 0;
            m_detourFrames = 60;
            m_detourSide = -side;
        }
    } else {
        m_stuckFrames = 0;
    }
    m_lastX = p.x;
    if (m_detourFrames > 0) {
        --m_detourFrames;
        side = m_detourSide;
    }
    m_lastSide = side;
    if (side > 0)
        r->RightControlButtonPressed();
    else
        r->LeftControlButtonPressed();
}

namespace {

// Whether traps and black holes can do the character no harm now.
bool safeFromHazards(CMOXCharacter* c)
{
    const int booster = c->getActiveBooster();
    return booster == ItemExtremePogoStick || booster == ItemSuperman || booster == ItemAnchor ||
           c->getIsJetPackActive() || c->getIsHamsterballActive() || c->IsBarleyCharacter();
}

} // namespace

int GameBridge::hazardsBelow(CMOXGameLayer* r, b2Vec2 p, float depth, float* xs)
{
    CMOXBlockLayer* blocks = r->getBlockLayer();
    CMOXItemSpawningHandler* spawner = blocks ? blocks->getItemSpawner() : nullptr;
    if (!spawner || safeFromHazards(r->getCharacter()))
        return 0;
    int n = 0;
    for (CMOXPhysicsElement* e : spawner->getEnemiesAndObstacles()) {
        const b2Body* b = e->getElementBody();
        if (!b || !(e->IsTrap() || e->IsEnemy()))
            continue;
        const float dy = b->GetPosition().y - p.y;
        if (dy < 0.5f && dy > -depth && n < kMaxHazardsSeen)
            xs[n++] = b->GetPosition().x;
    }
    return n;
}

int GameBridge::steerForItems(CMOXGameLayer* r, b2Vec2 p, float width) const
{
    CMOXBlockLayer* blocks = r->getBlockLayer();
    CMOXItemSpawningHandler* spawner = blocks ? blocks->getItemSpawner() : nullptr;
    if (!spawner)
        return 0;
    // Metres around the character that count: hazards from a little above
    // to well below, pick-ups a short fall below.
    const b2Body* body = r->getCharacter()->getElementBody();
    const float vy = body->GetLinearVelocity().y;
    const bool falling = vy < -0.5f;
    // A fast fall needs more warning: what lies within 0.6 s of falling.
    const float kHazardBelow = std::max(6.0f, 0.6f * -vy);
    constexpr float kHazardAbove = 1.5f, kHazardAside = 3.6f;
    constexpr float kPickUpAbove = 1.0f, kPickUpBelow = 5.0f, kPickUpAside = 4.0f;

    // The nearest hazard in the way; a pogo stick, jetpack or hamster ball
    // makes traps and black holes harmless, so they are ignored then.
    const bool safe = safeFromHazards(r->getCharacter());
    float nearest = 1e9f, hazardX = 0;
    auto consider = [&](CMOXPhysicsElement* e) {
        const b2Body* b = e->getElementBody();
        if (!b)
            return;
        const b2Vec2 q = b->GetPosition();
        const float dy = q.y - p.y, dx = q.x - p.x;
        // Walking, only what lies on the way along the platform counts.
        const float below = falling ? kHazardBelow : kHazardAbove;
        if (dy > kHazardAbove || dy < -below || std::fabs(dx) > kHazardAside)
            return;
        const float d = std::fabs(dx) + 0.5f * std::fabs(dy);
        if (d < nearest) {
            nearest = d;
            hazardX = q.x;
        }
    };
    if (!safe)
        for (CMOXPhysicsElement* e : spawner->getEnemiesAndObstacles())
            if (e->IsTrap() || e->IsEnemy())
                consider(e);
    for (CMOXPhysicsElement* e : blocks->getBombs())
        consider(e);
    for (CMOXPhysicsElement* e : spawner->getFireBalls())
        consider(e);
    if (nearest < 1e8f) {
        int away = p.x >= hazardX ? 1 : -1;
        // Against a side wall the only way round is the other side.
        if ((away > 0 && p.x > width - 1.0f) || (away < 0 && p.x < 1.0f))
            away = -away;
        return away;
    }

    // While falling: the nearest pick-up worth a detour within reach,
    // boosters first.
    if (!falling)
        return 0;
    float bestScore = 1e9f, goalX = p.x;
    auto reach = [&](CMOXPhysicsElement* e, float weight) {
        const b2Body* b = e->getElementBody();
        if (!b || static_cast<CMOXCollectableItem*>(e)->getIsCollected())
            return;
        const b2Vec2 q = b->GetPosition();
        const float dy = q.y - p.y, dx = q.x - p.x;
        if (dy > kPickUpAbove || dy < -kPickUpBelow || std::fabs(dx) > kPickUpAside)
            return;
        // Reachable when the sideways way is no longer than the fall.
        if (std::fabs(dx) > std::fabs(dy) + 1.0f)
            return;
        const float score = (std::fabs(dx) + std::fabs(dy)) * weight;
        if (score < bestScore) {
            bestScore = score;
            goalX = q.x;
        }
    };
    for (CMOXPhysicsElement* e : spawner->getBoosters())
        reach(e, 0.5f);
    for (CMOXPhysicsElement* e : spawner->getRegularItems())
        // Big coins (type 31), G-coins and lasagnas; chasing every cookie
        // costs more distance than it brings.
        if (!e->IsCoin() || e->IsGCoin() || e->getElementType() == 31)
            reach(e, 1.0f);
    if (bestScore > 1e8f || std::fabs(goalX - p.x) < 0.2f)
        return 0;
    return goalX > p.x ? 1 : -1;
}

bool GameBridge::runOver() const
{
    if (!m_run)
        return true;
    // Free spins keep the run open until the machine hands over.
    if (CMOXSlotMachine* machine = shownSlotMachine())
        return machine->getIsClosing();
    return m_run->hasFinished();
}

namespace {

const char* endName(const CMOXGameLayer& r)
{
    if (!r.hasEnded())
        return "time-limit";
    switch (r.getEndReason()) {
    case CMOXGameLayer::RunEndBurned:
        return "burned";
    case CMOXGameLayer::RunEndBlackHole:
        return "black-hole";
    case CMOXGameLayer::RunEndLevelEnd:
        return "level-end";
    default:
        return "ended";
    }
}

} // namespace

RunReport GameBridge::report() const
{
    RunReport rep;
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    rep.mode = m->getGameMode() == GameModeArcade ? "arcade" : "endless";
    // The run's start; the manager's checkpoint moves on as the run passes them.
    rep.stage = m_start.stage;
    rep.checkpoint = m->getGameMode() == GameModeArcade ? m_start.checkpoint : 1;
    rep.character = static_cast<int>(m->getCharacterType());
    if (CMOXGameLayer* r = m_run.get()) {
        rep.distance = r->getDistance();
        rep.checkpointsPassed = r->getCheckpointsPassed();
        if (CMOXBlockLayer* b = r->getBlockLayer()) {
            rep.blocksCreated = b->getBlocksCreated();
            rep.blocksRecycled = b->getBlocksRecycled();
        }
        rep.end = endName(*r);
        const CMOXScores* s = CMOXScores::getSharedScores();
        rep.score = s->getScore(m->getGameMode());
        rep.cookies = s->getNumberOfCoins();
        rep.lasagnas = s->getLasagnas();
        rep.gcoins = s->getNumberOfGCoins();
        rep.burnerCatches = r->getBurnerCatches();
        rep.slotSpins = m_slotSpins;
        if (CMOXCharacter* c = r->getCharacter())
            rep.saves = c->getBurnerSaves();
        const auto& done = CMOXMissionManager::sharedManager()->getCompletedMissions();
        for (std::size_t i = std::min(m_missionsBefore, done.size()); i < done.size(); ++i)
            rep.missionsCompleted.push_back({done[i].kind, done[i].limit});
        if (CMOXBlockLayer* b = r->getBlockLayer())
            if (CMOXDailyChallengeHandler* daily = b->getDailyChallengeHandler()) {
                rep.dailyMealsCaught = daily->getMealsCaughtInRun();
                rep.dailyMealsMissed = daily->getMealsMissedInRun();
            }
        const CMOXRunTally& tally = CMOXRunTally::shared();
        for (int type = ItemExtremePogoStick; type <= ItemThunderBolt; ++type)
            rep.boostersCollected.emplace_back(CMOXRunTally::boosterName(EIngameItemType(type)),
                                               tally.getBoosters(EIngameItemType(type)));
        for (int hazard = 0; hazard < CMOXRunTally::HazardCount; ++hazard)
            rep.hazardsHit.emplace_back(CMOXRunTally::hazardName(CMOXRunTally::Hazard(hazard)),
                                        tally.getHazards(CMOXRunTally::Hazard(hazard)));
    } else {
        rep.end = "no-run";
    }
    return rep;
}

std::string GameBridge::describe() const
{
    CMOXGameLayer* r = run();
    if (!r)
        return "no run";
    char line[256];
    int n = std::snprintf(line, sizeof line, "run: %d m, %d checkpoints passed%s", r->getDistance(),
                          r->getCheckpointsPassed(), r->hasEnded() ? ", ended" : "");
    // Where the character is: the block and the map cell (column, row from
    // the top) under its centre, so that a stall can be traced to a block.
    CMOXCharacter* c = r->getCharacter();
    CMOXBlockLayer* layer = r->getBlockLayer();
    eng::Sprite* sprite = c ? c->getElementSprite() : nullptr;
    if (sprite && layer && sprite->getParent() == layer && n > 0 && std::size_t(n) < sizeof line) {
        const eng::Vec2 p = sprite->getPosition();
        for (auto& block : layer->getBlocks()) {
            const eng::Size tile = block->getTileSize();
            const eng::Vec2 origin = block->getPosition();
            const float rows = block->getBlockSize().height;
            const float top = origin.y + rows * tile.height;
            if (tile.width <= 0 || tile.height <= 0 || p.y < origin.y || p.y >= top)
                continue;
            std::snprintf(line + n, sizeof line - std::size_t(n), ", in %s at %d,%d",
                          std::filesystem::path(block->getBlockIdentifier()).stem().string().c_str(),
                          int(std::floor((p.x - origin.x) / tile.width)), int(std::floor((top - p.y) / tile.height)));
            break;
        }
    }
    return line;
}

} // namespace desktop
