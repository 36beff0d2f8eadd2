#include "apps/desktop/GameBridge.h"

#include "apps/desktop/Screens.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/character/CMOXCharacter.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameHudLayer.h"
#include "game/screens/CMOXPauseScreen.h"
#include "game/screens/CMOXSettingsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
        hit = true;
        closest = fraction;
        return fraction;
    }
    bool hit = false;
    float closest = 1;
};

} // namespace

GameBridge::GameBridge() = default;
GameBridge::~GameBridge()
{
    // The manager outlives the program's bridge.
    CMOXGameManager::sharedGameManager()->setHomeFallback(nullptr);
}

bool GameBridge::startRun(const StartRequest& s, int character)
{
    m_start = s;
    m_character = character;
    m_started = true;
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(s.mode == StartRequest::Mode::Endless ? GameModeEndless : GameModeArcade);
    m->setArcadeTheme(static_cast<EArcadeThemes>(s.stage - 1));
    m->setCheckPointType(s.checkpoint);
    if (character >= 0)
        m->setCharacterType(static_cast<ECharacterType>(character));
    m_missionsBefore = CMOXMissionManager::sharedManager()->getCompletedMissions().size();
    // Until the title and menus exist, "home" and "quit" lead back to this start.
    m->setHomeFallback([this] { startRun(m_start, m_character); });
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

bool GameBridge::openScreen(const std::string& name)
{
    const ScreenEntry* entry = findScreen(name);
    if (!entry)
        return false;
    ScreenContext context;
    context.ensureRun = [this] {
        if (run())
            return true;
        return startRun(m_started ? m_start : StartRequest{}, m_character);
    };
    return entry->open(context);
}

GameHooks GameBridge::hooks()
{
    GameHooks h;
    h.startRun = [this](const StartRequest& s, int character) { return startRun(s, character); };
    h.pause = [this] { pause(); };
    h.controlButton = [this](bool left, bool down) { controlButton(left, down); };
    h.usesTiltControls = [] { return CMOXSettingsManager::SharedSettingsManager()->GetControlType() == ControlTilt; };
    h.openScreen = [this](const std::string& name) { return openScreen(name); };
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

void GameBridge::autoplay(float)
{
    CMOXGameLayer* r = run();
    if (!r || !r->getCharacter() || !r->getPhysicsWorld())
        return;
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
    // The nearest column whose floor lies clearly lower than the one underfoot.
    const int columns = 40;
    float best = 1e9f;
    float target = p.x;
    for (int i = 0; i < columns; ++i) {
        float x = (static_cast<float>(i) + 0.5f) * width / columns;
        if (floorBelow(x) < here + 1.5f)
            continue;
        float d = std::fabs(x - p.x);
        if (d < best) {
            best = d;
            target = x;
        }
    }
    // Keep heading for the opening already chosen while it is still one, so
    // that two openings at about the same distance do not make the bot dither.
    if (m_hasTarget && floorBelow(m_target) >= here + 1.5f && std::fabs(m_target - p.x) > 0.2f) {
        target = m_target;
        best = std::fabs(m_target - p.x);
    }
    m_hasTarget = best < 1e8f;
    m_target = target;
    int side = m_lastSide;
    if (best < 1e8f && std::fabs(target - p.x) > 0.2f)
        side = target > p.x ? 1 : -1;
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

bool GameBridge::runOver() const
{
    return !m_run || m_run->hasFinished();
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
        const auto& done = CMOXMissionManager::sharedManager()->getCompletedMissions();
        for (std::size_t i = std::min(m_missionsBefore, done.size()); i < done.size(); ++i)
            rep.missionsCompleted.push_back({done[i].kind, done[i].limit});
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
    char line[160];
    std::snprintf(line, sizeof line, "run: %d m, %d checkpoints passed%s", r->getDistance(), r->getCheckpointsPassed(),
                  r->hasEnded() ? ", ended" : "");
    return line;
}

} // namespace desktop
