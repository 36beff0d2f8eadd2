// The desktop stand-in of the phone: it boots the engine and the game, turns
// the window's mouse and keys into touches, the back key and tilt, and runs
// either a real window or a headless, fixed-step loop driven by a script.
#pragma once

#include "apps/desktop/Options.h"
#include "apps/desktop/Report.h"
#include "apps/desktop/ScreenTimer.h"
#include "apps/desktop/Script.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class ApplicationDelegate;
class SdlRenderer;
} // namespace eng

namespace desktop {

// What the game offers the desktop program beyond its life-cycle calls.
struct GameHooks {
    // Starts a run at once (--start); false when the game could not.
    std::function<bool(const StartRequest&, int character)> startRun;
    // Opens the --screen screen at once; false when the game could not.
    std::function<bool(const Options&)> openScreen;
    // The left and right controls (on-screen buttons); when unset, or when the
    // game reports tilt controls, the keys tilt the device instead.
    std::function<void(bool left, bool down)> controlButton;
    std::function<bool()> usesTiltControls;
    // P: pause the run if one is on screen.
    std::function<void()> pause;
    // Called every frame of an --autoplay run, before the frame.
    std::function<void(float dt)> autoplayStep;
    // A line of what the run has done so far (demo output), or empty.
    std::function<std::string()> describe;
    // Bot runs: whether the run has ended, what it did, and the last world
    // step's wall time in milliseconds.
    std::function<bool()> runOver;
    std::function<RunReport()> report;
    std::function<double()> lastStepMs;
    // Scripts: the name of the screen shown (one of kScreenNames; empty when
    // it is none of them).
    std::function<std::string()> currentScreen;
};

class DesktopApp {
public:
    DesktopApp(Options options, eng::ApplicationDelegate* delegate, GameHooks hooks);
    ~DesktopApp();

    // Sets up the engine, launches the game and runs until the window closes
    // or the headless run ends; returns the process exit code.
    int run();

    // Steps one frame of dt seconds (headless and tests).
    void stepFrame(float dt);
    bool screenshot(const std::string& name);
    double gameSeconds() const { return m_gameSeconds; }
    long frames() const { return m_frames; }

private:
    // Reads and checks the --script file; false (and a line on stderr) when it cannot be used.
    bool loadScript();
    bool setUp();
    // False when the profile could not be saved at the end.
    bool tearDown();
    // One line on stderr for each save of the profile that failed.
    void reportSaveFailures();
    int runWindowed();
    int runHeadless();
    int runBots();
    bool runScript(const std::vector<ScriptCommand>& commands);
    void setKey(bool left, bool down);
    // Whether a visible label on the running scene shows exactly `text`.
    static bool textOnScreen(const std::string& text);
    // Tilts the device the way the held arrow keys point.
    void sendTilt();
    void waitFrames(double seconds);

    Options m_options;
    eng::ApplicationDelegate* m_delegate;
    GameHooks m_hooks;
    std::unique_ptr<eng::SdlRenderer> m_renderer;
    bool m_leftDown = false, m_rightDown = false;
    double m_gameSeconds = 0;
    long m_frames = 0;
    bool m_sdlVideo = false;
    int m_failedSaves = 0;
    std::vector<ScriptCommand> m_script;
    // The throw-away directory of a --screen session's files.
    std::string m_scratchDir;
    ScreenTimer m_screenTimer;
};

// The user's data directory for the profile ($XDG_DATA_HOME/mungo or ~/.local/share/mungo).
std::string defaultProfileDir();

} // namespace desktop
