// Ties the desktop program to the game: starting runs from the command
// line, the autoplay bot, and the JSON report of bot runs.
#pragma once

#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/Report.h"
#include "engine/base/RefPtr.h"

#include <box2d/box2d.h>
#include <string>
#include <vector>

class CMOXGameLayer;
class CMOXSlotMachine;

namespace desktop {

class GameBridge {
public:
    GameBridge();
    ~GameBridge();
    GameBridge(const GameBridge&) = delete;
    GameBridge& operator=(const GameBridge&) = delete;

    // Hooks for the desktop program that talk to the game's manager and run.
    GameHooks hooks();
    // Starts a run (--start, the next bot run, home from the game-over screen).
    bool startRun(const StartRequest& start, int character);

    // One frame of the bot: steers toward an opening in the platforms below.
    void autoplay(float dt);
    // The current run's state as a report (timings filled by the caller).
    RunReport report() const;
    // Whether the current run is over: its results are in the profile (or it
    // never started).
    bool runOver() const;
    std::string describe() const;

    // The manager's way home while there is no main menu.
    void keepHomeFallback();
    // P: pause, or resume from the pause screen.
    void pause();
    // The arrow keys on the on-screen steering buttons.
    void controlButton(bool left, bool down);

private:
    // -1 or 1 to turn away from a hazard close by, or toward a pick-up in
    // reach while falling; 0 to keep to the opening.
    int steerForItems(CMOXGameLayer* run, b2Vec2 position, float width) const;
    // The x of the traps and black holes up to `depth` metres below, at most
    // kMaxHazardsSeen of them; none while they can do no harm.
    static constexpr int kMaxHazardsSeen = 16;
    static int hazardsBelow(CMOXGameLayer* run, b2Vec2 position, float depth, float* xs);
    // The slot machine when it is the screen shown.
    static CMOXSlotMachine* shownSlotMachine();
    // The bot at the slot machine: notes each evaluated spin and pulls the
    // lever again while spins are left.
    void playSlotMachine(CMOXSlotMachine* machine, float dt);

    int m_lastSide = 1;
    float m_lastX = 0;
    float m_target = 0;
    bool m_hasTarget = false;
    float m_progressY = 0; // the lowest body height lately reached
    int m_stallFrames = 0; // frames since it last got lower
    bool m_bold = false;   // hazards are risked to get on
    int m_stuckFrames = 0, m_detourFrames = 0, m_detourSide = 1;
    StartRequest m_start;
    int m_character = -1;
    // Missions completed before the run started (the manager keeps them all).
    std::size_t m_missionsBefore = 0;
    // The run last started: the manager lets go of it when the run hands
    // over to the next screen, and its report is read after that.
    eng::RefPtr<CMOXGameLayer> m_run;
    // The spins of the slot machine since the run started.
    std::vector<RunReport::SlotSpin> m_slotSpins;
    int m_spinsNoted = 0;
    float m_leverWait = 0;
    eng::RefPtr<CMOXSlotMachine> m_machine;
};

} // namespace desktop
