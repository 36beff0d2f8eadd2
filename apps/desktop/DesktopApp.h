// The desktop stand-in of the phone: it boots the engine and the game, turns
// the window's mouse and keys into touches, the back key and tilt, and runs
// either a real window or a headless, fixed-step loop driven by a script.
#pragma once

#include "apps/desktop/Options.h"
#include "apps/desktop/Report.h"
#include "apps/desktop/ScreenTimer.h"
#include "apps/desktop/Script.h"

#include <chrono>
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
    // Scripts: whether a first-time hint is on screen, and where (frame
    // pixels) its close button is and what it says; false when no hint with
    // a close button shows.
    std::function<bool()> hintShown;
    std::function<bool(float& x, float& y, std::string& text)> hintCloseButton;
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
    // Runs the script headless or in the window; false when a step failed (a
    // line on stderr says which) or the window closed before the end.
    bool runScript(const std::vector<ScriptCommand>& commands);
    // One frame of a script, a fixed step of --fps; in a window its events
    // come first and the frame keeps to real time. A hint is answered first
    // while the script asks for that. False once the window closed.
    bool scriptFrame();
    bool scriptFrames(double seconds);
    // A touch at a frame pixel: in a window it comes as the mouse would.
    void scriptTouch(int phase, float x, float y);
    void scriptKey(int sdlKey, bool down);
    // The window's pending events; false once it is to close.
    bool pumpWindowEvents();
    // Steps the time passed since the last window frame and keeps the frame rate.
    void windowFrame();
    bool expectStored(const ScriptCommand& c) const;
    void setKey(bool left, bool down);
    // Whether a visible label on the running scene shows exactly `text`.
    static bool textOnScreen(const std::string& text);
    // Tilts the device the way the held arrow keys point.
    void sendTilt();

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
    bool m_answerHints = false;
    bool m_touchHeld = false; // a script's touch, or a hint's tap, is down
    // The window loop's state.
    bool m_mouseDown = false;
    int m_shotCount = 0;
    std::chrono::steady_clock::time_point m_lastWindowFrame{};
    // The throw-away directory of a --screen session's files.
    std::string m_scratchDir;
    ScreenTimer m_screenTimer;
};

// The user's data directory for the profile ($XDG_DATA_HOME/mungo or ~/.local/share/mungo).
std::string defaultProfileDir();

} // namespace desktop
