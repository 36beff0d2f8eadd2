/*
 * Runs the game as a desktop process, from start-up through the frame loop to the exit code. run()
 * loads the script, sets up storage, clock, random numbers, audio, renderer and game in that
 * order, picks the headless or windowed loop and tears everything down. Ordinary loops and scripts
 * advance through stepFrame(), which moves m_gameSeconds and m_frames on; bot runs update the same
 * counters in a loop of their own, without a renderer. In a window, scripted touches and keys are
 * pushed into SDL's queue and come back through pumpWindowEvents(), while headless ones go
 * straight to the Director or the game hooks.
 */
#include "apps/desktop/DesktopApp.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Label.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace desktop {

namespace {

// Tilt, in g, that a held arrow key stands for.
constexpr double kKeyTilt = 0.5;

// Set as the program is loaded, for the time to the first frame.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();

// Turns "YYYY-MM-DD" into local noon of that day. Noon keeps the calendar date right even if the
// clocks shift by an hour.
std::time_t noonOf(const std::string& date)
{
    std::tm t{};
    std::sscanf(date.c_str(), "%4d-%2d-%2d", &t.tm_year, &t.tm_mon, &t.tm_mday);
    // std::tm counts years from 1900 and months from 0: "2026-01-01" becomes year 126, month 0,
    // day 1.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_hour = 12;
    // -1 lets mktime work out whether daylight saving time applies on that date; 0 would claim
    // that it does not.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// CPU time of the whole process (every thread) so far, in milliseconds.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2500.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The CPU cost of the frames after the first (which includes the loading
// of the first screen), whatever the wall time between them.
struct FrameCost {
    // -1 means no frame has finished yet; CPU time is not negative, so a real reading cannot be
    // mistaken for it.
    double startMs = -1, lastMs = 0;
    // Starts at -1 because the first frame only sets the baseline. After 101 calls of frameDone()
    // it stands at 100, the number of frames whose cost lies between startMs and lastMs.
    long frames = -1;
    void frameDone()
    {
        lastMs = processCpuMs();
        if (startMs < 0)
            startMs = lastMs;
        ++frames;
    }
    std::string describe() const
    {
        // With one finished frame or none there is nothing to average, and the text shows 0.00
        // instead of dividing by zero.
        char text[64];
        std::snprintf(text, sizeof text, "%.2f CPU-ms per frame",
                      frames > 0 ? (lastMs - startMs) / double(frames) : 0.0);
        return text;
    }
};

} // namespace

// A variable that is set but empty counts as unset. With neither variable usable the result is
// relative to the working directory; setUp() makes it absolute before use.
std::string defaultProfileDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/mungo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/mungo";
    return "mungo-profile";
}

// The timer is given m_hooks.currentScreen, not the parameter's, which has been moved from by
// then. This relies on m_hooks being declared before m_screenTimer in the class, since members are
// initialised in declaration order.
DesktopApp::DesktopApp(Options options, eng::ApplicationDelegate* delegate, GameHooks hooks)
    : m_options(std::move(options)), m_delegate(delegate), m_hooks(std::move(hooks)),
      m_screenTimer({}, m_hooks.currentScreen, ScreenTimer::steadyMs(g_programStart))
{
}

// Cleans up after a setUp() that failed once the renderer existed. After a normal run() the
// renderer is already gone and tearDown() returns at once.
DesktopApp::~DesktopApp()
{
    tearDown();
}

// Brings the engine up in dependency order: storage paths before the profile and fonts that are
// found through them, then the renderer, then the game, which launches with the Director already
// knowing frame size and renderer. A failure prints a line and returns false, and run() then exits
// with 1.
bool DesktopApp::setUp()
{
    std::string assets = m_options.assetsDir;
#ifdef MUNGO_DEFAULT_ASSETS
    if (assets.empty())
        assets = MUNGO_DEFAULT_ASSETS;
#endif
    if (!fs::is_directory(assets)) {
        std::fprintf(stderr, "mungo: the asset tree '%s' does not exist (build the 'assets' target or pass --assets)\n",
                     assets.c_str());
        return false;
    }
    std::string profile = m_options.profileDir.empty() ? defaultProfileDir() : m_options.profileDir;
    std::error_code ec;
    // The error_code overload keeps a failure from throwing. The check that follows decides
    // instead, so a directory that already exists is just as good as a new one.
    fs::create_directories(profile, ec);
    if (!fs::is_directory(profile)) {
        std::fprintf(stderr, "mungo: cannot use the profile directory '%s'\n", profile.c_str());
        return false;
    }

    auto& files = eng::FileUtils::getInstance();
    // An absolute root keeps working if the process changes its working directory later.
    files.setAssetRoots({fs::absolute(assets).string()});
    if (!m_options.screen.empty()) {
        // A screen opened with sample values must not touch the player's
        // profile or mission progress: both live apart for the session.
        std::string scratch = (fs::temp_directory_path() / "mungo-screen-XXXXXX").string();
        // mkdtemp overwrites the six X in place with a unique suffix, so it needs the string's own
        // writable buffer, and scratch holds the real path afterwards.
        if (!mkdtemp(scratch.data())) {
            std::fprintf(stderr, "mungo: cannot make a scratch directory for --screen\n");
            return false;
        }
        // Remembered so that tearDown() can delete the directory with everything in it.
        m_scratchDir = scratch;
        files.setWritablePath(scratch + "/");
        eng::UserDefault::getInstance().openInMemory();
    } else {
        // The closing slash matters: file names are appended to this path directly, as with
        // "UserDefault.xml" on the next line.
        files.setWritablePath(fs::absolute(profile).string() + "/");
        eng::UserDefault::getInstance().open(files.getWritablePath() + "UserDefault.xml");
    }
    // The baseline for reportSaveFailures(): failures counted up to here are not reported as new
    // ones.
    m_failedSaves = eng::UserDefault::getInstance().getFailedFlushCount();

    // A given date wins, headless or not. Without one, a headless run gets a fixed day and a
    // window keeps the real clock.
    if (m_options.date)
        eng::Clock::setFixed(noonOf(*m_options.date));
    else if (m_options.headless)
        // Headless runs are reproducible: the same seed and options, the same run.
        eng::Clock::setFixed(noonOf("2026-01-01"));
    // Seeded before the game launches, so that random numbers drawn during the launch repeat as
    // well. runBots() reseeds from its second run on.
    eng::Random48::shared().srand48(m_options.seed);
    eng::Application::getInstance().setCurrentLanguage(m_options.language);

    // Text falls back to the fonts shipped with the assets for the scripts
    // the game font lacks.
    eng::TextRenderer::getInstance().setFallbackFonts(eng::TextRenderer::defaultFallbackFonts(
        (fs::path(files.getAssetRoots().front()) / "Common" / "Fonts").string()));
    // Chinese characters take the forms of the chosen language's region.
    eng::TextRenderer::getInstance().setLanguagePreference(m_options.language);
    // Headless runs stay silent; a window plays sound when a device opens.
    if (!m_options.headless)
        eng::AudioEngine::getInstance().openDevice();
    else if (auto* silent = eng::AudioEngine::getInstance().getSilentBackend())
        silent->setRecording(false); // nobody reads what a headless run played

    // The simulated phone screen is described before didFinishLaunching(), so launch code that
    // reads DeviceInfo finds these values.
    auto& device = eng::DeviceInfo::current();
    device.densityDpi = m_options.density;
    device.diagonalInches = m_options.diagonal;
    device.screenPixels = eng::Size(static_cast<float>(m_options.width), static_cast<float>(m_options.height));

    if (m_options.headless) {
        m_renderer = eng::SdlRenderer::createOffscreen(m_options.width, m_options.height);
    } else {
        eng::SdlRenderer::WindowOptions w;
        w.width = m_options.width;
        w.height = m_options.height;
        using Drawing = eng::SdlRenderer::WindowOptions::Drawing;
        w.drawing = m_options.renderer == Options::Renderer::Software      ? Drawing::Software
                    : m_options.renderer == Options::Renderer::Accelerated ? Drawing::Accelerated
                                                                           : Drawing::Automatic;
        m_renderer = eng::SdlRenderer::createWindowed(w);
        // Tells tearDown() that SDL's video subsystem has to be shut down; it stays false for an
        // off-screen renderer or a window that could not be made.
        m_sdlVideo = m_renderer != nullptr;
    }
    if (!m_renderer) {
        std::fprintf(stderr, "mungo: cannot create the %s renderer\n", m_options.headless ? "off-screen" : "window");
        return false;
    }

    auto* director = eng::Director::getInstance();
    // The size comes from the renderer and not from the options, so the Director works with what
    // the renderer reports.
    eng::Size frame = m_renderer->getFrameSize();
    director->setFrameSize(frame.width, frame.height);
    // The Director gets a plain pointer while m_renderer keeps the ownership, which is why
    // tearDown() resets the Director before it frees the renderer.
    director->setRenderer(m_renderer.get());

    auto& app = eng::Application::getInstance();
    app.setDelegate(m_delegate);
    if (!app.didFinishLaunching()) {
        std::fprintf(stderr, "mungo: the game did not launch\n");
        return false;
    }
    // A requested screen takes precedence over a requested run: with both set, only openScreen is
    // called.
    if (!m_options.screen.empty()) {
        // An unset hook counts as a failure. It has to be tested before the call, because calling
        // an empty std::function throws.
        if (!m_hooks.openScreen || !m_hooks.openScreen(m_options)) {
            std::fprintf(stderr, "mungo: could not open the screen '%s'\n", m_options.screen.c_str());
            return false;
        }
    } else if (m_options.start) {
        if (!m_hooks.startRun || !m_hooks.startRun(*m_options.start, m_options.character)) {
            std::fprintf(stderr, "mungo: could not start the requested run\n");
            return false;
        }
    }
    return true;
}

// The renderer doubles as the mark of a live set-up: once it is gone, a further call does nothing
// and returns true. Only the call that does the work can therefore report a failed save.
bool DesktopApp::tearDown()
{
    if (!m_renderer)
        return true;
    // The last save point: what it cannot write is lost, and the exit status says so.
    auto& store = eng::UserDefault::getInstance();
    // Saved first, before the resets below take the game and the engine apart.
    const bool saved = store.flush();
    if (!saved)
        std::fprintf(stderr, "mungo: the profile was not saved (%s): this session's progress is lost\n",
                     store.getLastFlushError().c_str());
    // The game's objects go before the renderer: the Director holds a plain pointer to it, and
    // whatever the pool still releases is destroyed while the renderer exists.
    eng::Director::getInstance()->reset();
    eng::AudioEngine::getInstance().end();
    eng::Application::getInstance().reset();
    eng::AutoreleasePool::current().drain();
    m_renderer.reset();
    if (m_sdlVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!m_scratchDir.empty()) {
        std::error_code ec;
        // A removal that fails is ignored. Without the error_code it could throw, and this
        // function also runs from the destructor.
        fs::remove_all(m_scratchDir, ec);
        m_scratchDir.clear();
    }
    return saved;
}

// Compares the store's running count of failures with the last one seen, so a failure is reported
// once and not again after every later frame. Several failures within one frame share a line.
void DesktopApp::reportSaveFailures()
{
    const auto& store = eng::UserDefault::getInstance();
    if (store.getFailedFlushCount() == m_failedSaves)
        return;
    m_failedSaves = store.getFailedFlushCount();
    std::fprintf(stderr, "mungo: the profile could not be saved (%s); it is tried again at the next save\n",
                 store.getLastFlushError().c_str());
}

// The common step of scripts and of the plain headless and window loops. The bot acts before
// mainLoop(), so its input already counts in this frame; time and frame count move on afterwards,
// so code running inside the frame still sees the values from before it.
void DesktopApp::stepFrame(float dt)
{
    if (m_hooks.autoplayStep && m_options.autoplay)
        m_hooks.autoplayStep(dt);
    m_screenTimer.frameStarted();
    eng::Director::getInstance()->mainLoop(dt);
    // frameEnded() stands first in the condition so that the timer is told of the frame even when
    // there is no renderer and nothing is printed.
    if (m_screenTimer.frameEnded() && eng::Director::getInstance()->getRenderer()) {
        std::printf("%s\n", ScreenTimer::describe(m_screenTimer.last()).c_str());
        // Flushed because stdout is usually block-buffered when piped, and the line would
        // otherwise appear much later.
        std::fflush(stdout);
    }
    // m_frames is raised further down, so it is still 0 during the first step.
    if (m_frames == 0 && eng::Director::getInstance()->getRenderer()) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_programStart).count();
        std::printf("first frame drawn %.1f ms after the program started\n", ms);
        std::fflush(stdout);
    }
    m_gameSeconds += dt;
    ++m_frames;
    reportSaveFailures();
}

// The result rests on saveScreenshot() alone: an error from creating the directory is not looked
// at separately.
bool DesktopApp::screenshot(const std::string& name)
{
    std::error_code ec;
    fs::create_directories(m_options.shotsDir, ec);
    std::string path = (fs::path(m_options.shotsDir) / (name + ".png")).string();
    // The last frame drawn is in the renderer; only before the first frame is
    // one drawn (without advancing time) so that there is a picture at all.
    if (m_frames == 0)
        eng::Director::getInstance()->mainLoop(0);
    bool ok = m_renderer->saveScreenshot(path);
    if (ok)
        std::printf("shot %s\n", path.c_str());
    return ok;
}

// Handles a press or release from the keyboard or a headless script. The key's state is kept in
// button mode too, so that it is right if the game switches to tilt while a key is held.
void DesktopApp::setKey(bool left, bool down)
{
    (left ? m_leftDown : m_rightDown) = down;
    // Tilt applies when the game has no button hook or says it uses tilt. If it is false,
    // controlButton is therefore known to be set and can be called.
    bool tilt = !m_hooks.controlButton || (m_hooks.usesTiltControls && m_hooks.usesTiltControls());
    if (!tilt)
        m_hooks.controlButton(left, down);
    else
        sendTilt();
}

void DesktopApp::sendTilt()
{
    // A sample only when a key changes: with both keys up the device lies
    // still, and a run keeps going the way it was last steered.
    if (!m_leftDown && !m_rightDown)
        return;
    eng::Acceleration a;
    // Right alone gives 0.5, left alone -0.5, and both together cancel to 0, a level device.
    // Letting go of one of two held keys sends a sample for the other.
    a.x = (m_rightDown ? kKeyTilt : 0.0) - (m_leftDown ? kKeyTilt : 0.0);
    a.z = -1.0;
    // Game time and not wall time, so that a fixed-step run produces the same samples again.
    a.timestamp = m_gameSeconds;
    eng::Director::getInstance()->accelerate(a);
}

bool DesktopApp::textOnScreen(const std::string& text)
{
    // A label counts when it and every node above it are visible. Spaces
    // around a label's text (" %d" of a balance) do not count: a script
    // line cannot write them.
    auto trimmed = [](const std::string& s) {
        // For " 250 " first is 1 and the last non-space is at 3, so 3 characters remain: "250". A
        // string of nothing but spaces becomes empty.
        const auto first = s.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
    };
    // A std::function, because the lambda has to call itself by name. The search goes depth first
    // and stops at the first match.
    std::function<bool(eng::Node*)> find = [&](eng::Node* node) {
        // Also covers the case of no running scene. Returning here skips the whole subtree, which
        // is what makes a label under a hidden node not count.
        if (!node || !node->isVisible())
            return false;
        if (auto* label = dynamic_cast<eng::Label*>(node); label && trimmed(label->getString()) == text)
            return true;
        for (eng::Node* child : node->getChildren())
            if (find(child))
                return true;
        return false;
    };
    return find(eng::Director::getInstance()->getRunningScene());
}

namespace {

// An unscoped enum, so that its values convert to the int phase that scriptTouch() takes.
enum TouchPhase { TouchDown, TouchMove, TouchUp };

// The stored value as a script writes it: true/false, a number, a word.
std::string storedText(const eng::UserDefault::Entry& e)
{
    // Tries the types one after another; whatever is left must be a string, since std::get would
    // throw for another type.
    if (const bool* b = std::get_if<bool>(&e))
        return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&e))
        return std::to_string(*i);
    if (const float* f = std::get_if<float>(&e)) {
        char text[32];
        // %g drops trailing zeros, so 2.0f reads "2" and 0.5f reads "0.5"; it keeps six
        // significant digits.
        std::snprintf(text, sizeof text, "%g", double(*f));
        return text;
    }
    return std::get<std::string>(e);
}

} // namespace

// Headless, the touch reaches the Director at once. In a window it is merely queued and takes
// effect in the next pumpWindowEvents(), so a scriptFrame() has to follow it.
void DesktopApp::scriptTouch(int phase, float x, float y)
{
    // Set here and not when the event is handled, so that scriptFrame() knows about the touch
    // straight away, even while the event is still in the queue.
    m_touchHeld = phase != TouchUp;
    if (m_options.headless) {
        auto* director = eng::Director::getInstance();
        if (phase == TouchDown)
            director->touchBegan(0, {x, y});
        else if (phase == TouchMove)
            director->touchMoved(0, {x, y});
        else
            director->touchEnded(0, {x, y});
        m_screenTimer.inputGiven();
        return;
    }
    // The window takes the touch as it takes the mouse's: from its event queue.
    SDL_Event e{};
    const Uint32 window = SDL_GetWindowID(m_renderer->getWindow());
    if (phase == TouchMove) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.state = SDL_BUTTON_LMASK;
        // SDL's mouse events carry whole pixels, so 10.6 becomes 11 in a window, while a headless
        // touch keeps its fraction.
        e.motion.x = static_cast<Sint32>(std::lround(x));
        e.motion.y = static_cast<Sint32>(std::lround(y));
    } else {
        e.type = phase == TouchDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == TouchDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(x));
        e.button.y = static_cast<Sint32>(std::lround(y));
    }
    // SDL copies the event into its queue, so the local variable may go out of scope.
    SDL_PushEvent(&e);
}

// For window runs only, as it needs the renderer's window; headless scripts call setKey(), the
// Director or the pause hook directly. The zeroed event leaves the repeat flag at 0, without which
// pumpWindowEvents() would drop the key.
void DesktopApp::scriptKey(int sdlKey, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(m_renderer->getWindow());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sdlKey;
    SDL_PushEvent(&e);
}

bool DesktopApp::scriptFrame()
{
    // The tap below calls scriptFrame() again. That cannot recurse further, because scriptTouch()
    // has set m_touchHeld by then and this test fails. An answered hint thus costs one extra frame
    // before the regular one.
    if (m_answerHints && !m_touchHeld && m_hooks.hintCloseButton) {
        // A player who reads each hint and presses GOT IT: a real tap on the
        // button, held for one frame like any tap of a script (and never in
        // the middle of the script's own touch).
        float x = 0, y = 0;
        std::string text;
        if (m_hooks.hintCloseButton(x, y, text)) {
            std::printf("answering the hint \"%s\": tap %.0f %.0f\n", printable(text).c_str(), double(x), double(y));
            scriptTouch(TouchDown, x, y);
            const bool open = scriptFrame();
            // Sent even if the window has closed, so that m_touchHeld does not stay set.
            scriptTouch(TouchUp, x, y);
            if (!open)
                return false;
        }
    }
    const float dt = 1.0f / static_cast<float>(m_options.fps);
    if (m_options.headless) {
        stepFrame(dt);
        return true;
    }
    // In a window too the script's game moves on by the fixed step, one step
    // a drawn frame, so that it plays as it does headless.
    const auto began = std::chrono::steady_clock::now();
    // Events come before the step, so input that the script has just queued acts in this very
    // frame.
    if (!pumpWindowEvents())
        return false;
    stepFrame(dt);
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Only the rest of the step is slept: at 60 fps with 5 ms of work, 11.67 ms remain and the
    // cast cuts them to 11. A frame that took too long is not made up for; the step stays dt.
    if (spent < dt)
        SDL_Delay(static_cast<Uint32>((dt - spent) * 1000.0));
    return true;
}

bool DesktopApp::scriptFrames(double seconds)
{
    // A fixed number of fixed steps, so a script replays exactly.
    const long n = std::lround(seconds * m_options.fps);
    for (long i = 0; i < n; ++i)
        if (!scriptFrame())
            return false;
    return true;
}

// Compares as text, so the type does not matter: the number 1 and the word "1" both match "1". A
// missing key reads as "none", which lets a script check that nothing is stored.
bool DesktopApp::expectStored(const ScriptCommand& c) const
{
    const auto& entries = eng::UserDefault::getInstance().entries();
    const auto found = entries.find(c.name);
    const std::string stored = found == entries.end() ? "none" : storedText(found->second);
    if (stored == c.value)
        return true;
    std::fprintf(stderr, "mungo: script line %d: the profile holds %s under %s, not %s\n", c.line,
                 printable(stored).c_str(), c.name.c_str(), c.value.c_str());
    return false;
}

// Carries out the commands in order and stops at the first failure. Failed expectations return
// directly, which leaves ok == false with a single meaning: the window was closed during a frame.
bool DesktopApp::runScript(const std::vector<ScriptCommand>& commands)
{
    auto* director = eng::Director::getInstance();
    const bool window = !m_options.headless;
    // Without the hook the name is empty, and the messages below show that as "none".
    auto currentScreen = [&] { return m_hooks.currentScreen ? m_hooks.currentScreen() : std::string(); };
    for (const auto& c : commands) {
        const auto started = std::chrono::steady_clock::now();
        bool ok = true;
        switch (c.kind) {
        case ScriptCommand::Kind::Tap:
            // Press and release get a frame each, so the game sees the touch held for one step.
            // The release is sent even if the window closed in between.
            scriptTouch(TouchDown, c.x1, c.y1);
            ok = scriptFrame();
            scriptTouch(TouchUp, c.x1, c.y1);
            ok = ok && scriptFrame();
            break;
        case ScriptCommand::Kind::Drag: {
            // At least one move, even for a drag of 0 seconds. At 60 fps, 0.5 s give 30 moves, or
            // 32 frames with those of the press and the release.
            long n = std::max(1L, std::lround(c.seconds * m_options.fps));
            scriptTouch(TouchDown, c.x1, c.y1);
            ok = scriptFrame();
            for (long i = 1; ok && i <= n; ++i) {
                // Runs from 1/n to 1, so the last move arrives at the end point before the touch
                // is released there.
                float t = static_cast<float>(i) / static_cast<float>(n);
                scriptTouch(TouchMove, c.x1 + (c.x2 - c.x1) * t, c.y1 + (c.y2 - c.y1) * t);
                ok = scriptFrame();
            }
            scriptTouch(TouchUp, c.x2, c.y2);
            ok = ok && scriptFrame();
            break;
        }
        case ScriptCommand::Kind::Key:
            if (c.name == "back") {
                // Back and pause act on the press. A line that only releases one of them does
                // nothing but take its frame.
                if (c.keyDown && window) {
                    scriptKey(SDLK_ESCAPE, true);
                    scriptKey(SDLK_ESCAPE, false);
                } else if (c.keyDown) {
                    director->keyBack();
                    m_screenTimer.inputGiven();
                }
            } else if (c.name == "pause") {
                if (c.keyDown && window) {
                    scriptKey(SDLK_p, true);
                    scriptKey(SDLK_p, false);
                } else if (c.keyDown && m_hooks.pause) {
                    m_hooks.pause();
                }
            } else {
                // What is neither "back", "pause" nor "left" is treated as the right key here.
                const bool left = c.name == "left";
                if (c.keyDown)
                    window ? scriptKey(left ? SDLK_LEFT : SDLK_RIGHT, true) : setKey(left, true);
                // A line that presses and releases needs a frame in between, or the game would get
                // both within one step. It takes two frames; a press or a release alone takes one.
                if (c.keyDown && c.keyUp)
                    ok = scriptFrame();
                if (c.keyUp)
                    window ? scriptKey(left ? SDLK_LEFT : SDLK_RIGHT, false) : setKey(left, false);
            }
            ok = ok && scriptFrame();
            break;
        case ScriptCommand::Kind::Tilt: {
            eng::Acceleration a;
            a.x = c.tx;
            a.y = c.ty;
            a.z = c.tz;
            a.timestamp = m_gameSeconds;
            // Goes straight to the Director, in a window too: a single sample with the script's
            // own values, followed by one frame.
            director->accelerate(a);
            ok = scriptFrame();
            break;
        }
        case ScriptCommand::Kind::Wait:
            ok = scriptFrames(c.seconds);
            break;
        case ScriptCommand::Kind::Shot:
            // Saves the last frame drawn and steps no script frame.
            if (!screenshot(c.name))
                return false;
            break;
        case ScriptCommand::Kind::ExpectScreen: {
            const std::string shown = currentScreen();
            if (shown != c.name) {
                std::fprintf(stderr, "mungo: script line %d: expected the screen %s, but it is %s\n", c.line,
                             c.name.c_str(), shown.empty() ? "none" : shown.c_str());
                return false;
            }
            break;
        }
        case ScriptCommand::Kind::WaitScreen: {
            // The limit is in game time, so a slow machine does not shorten the wait. A screen
            // that already shows passes without a frame.
            const double until = m_gameSeconds + c.seconds;
            while (ok && currentScreen() != c.name && m_gameSeconds < until)
                ok = scriptFrame();
            // The loop may end through the screen, the limit or a closed window. Asking again lets
            // a screen that appeared in the very last step still count.
            if (ok && currentScreen() != c.name) {
                const std::string shown = currentScreen();
                std::fprintf(stderr, "mungo: script line %d: the screen %s did not show within %g s; it is %s\n",
                             c.line, c.name.c_str(), double(c.seconds), shown.empty() ? "none" : shown.c_str());
                return false;
            }
            break;
        }
        case ScriptCommand::Kind::ExpectText:
            if (!textOnScreen(c.name)) {
                std::fprintf(stderr, "mungo: script line %d: no text \"%s\" on the screen\n", c.line,
                             printable(c.name).c_str());
                return false;
            }
            break;
        case ScriptCommand::Kind::AnswerHints:
            // Takes effect with the next scriptFrame() and lasts until another such command
            // changes it.
            m_answerHints = c.on;
            break;
        case ScriptCommand::Kind::ExpectHint: {
            // Without the hook no hint counts as shown, so expecting none succeeds and expecting
            // one fails.
            const bool shown = m_hooks.hintShown && m_hooks.hintShown();
            if (shown != c.on) {
                std::fprintf(stderr, "mungo: script line %d: %s\n", c.line,
                             c.on ? "no first-time hint is on the screen" : "a first-time hint is on the screen");
                return false;
            }
            break;
        }
        case ScriptCommand::Kind::ExpectStored:
            if (!expectStored(c))
                return false;
            break;
        }
        if (!ok) {
            std::fprintf(stderr, "mungo: script line %d: the window was closed before the script ended\n", c.line);
            return false;
        }
        // The wall time of the line: for a tap that opens a screen, the screen's
        // building, its sheets and the frames of the press and the release.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::printf("line %d done at %.2f s (%.1f ms)\n", c.line, m_gameSeconds, ms);
    }
    return true;
}

// Plays m_options.runs runs and measures them. It needs m_options.start, which runHeadless()
// checks, and calls startRun itself from the second run on, the first being left to setUp().
// stepFrame() is bypassed so that bot and game can be timed apart.
int DesktopApp::runBots()
{
    using clock = std::chrono::steady_clock;
    auto* director = eng::Director::getInstance();
    // Bot runs measure the game, not the drawing.
    director->setRenderer(nullptr);
    const float dt = 1.0f / static_cast<float>(m_options.fps);
    // Game seconds for each run, not for all of them together; 600 if no limit is given.
    const double limit = m_options.seconds > 0 ? m_options.seconds : 600.0;
    std::vector<RunReport> reports;
    for (int k = 0; k < m_options.runs; ++k) {
        // Consecutive seeds: 7 with three runs gives 7, 8 and 9. Reseeding before each later run
        // keeps it from carrying on the random sequence of the one before.
        long seed = m_options.seed + k;
        if (k > 0) {
            // The next run is played on a later day (the clock is fixed in bot runs).
            eng::Clock::advance(std::time_t(m_options.daysPerRun) * 86400);
            eng::Random48::shared().srand48(seed);
            if (!m_hooks.startRun(*m_options.start, m_options.character)) {
                std::fprintf(stderr, "mungo: run %d could not start\n", k + 1);
                return 1;
            }
            // Neither timed nor counted, so the change of scene stays out of the new run's
            // figures.
            director->mainLoop(0); // the new run's scene takes the stage
        }
        std::vector<double> frameMs, stepMs, botMs;
        // Most runs end long before the limit: reserve for a few minutes, grow beyond.
        frameMs.reserve(static_cast<std::size_t>(std::min(limit * m_options.fps, 65536.0)) + 1);
        stepMs.reserve(frameMs.capacity());
        botMs.reserve(frameMs.capacity());
        long frames = 0;
        double seconds = 0;
        auto wallStart = clock::now();
        // Without a runOver hook the run simply lasts until the limit.
        while (seconds < limit && !(m_hooks.runOver && m_hooks.runOver())) {
            // The bot's look-ahead is timed apart: the frame's figure is the
            // game's own work.
            auto t0 = clock::now();
            if (m_hooks.autoplayStep)
                m_hooks.autoplayStep(dt);
            auto t1 = clock::now();
            director->mainLoop(dt);
            auto t2 = clock::now();
            m_gameSeconds += dt;
            ++m_frames;
            reportSaveFailures();
            botMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            // An unset hook adds a 0, so the three lists stay equally long.
            stepMs.push_back(m_hooks.lastStepMs ? m_hooks.lastStepMs() : 0);
            ++frames;
            // Starts at 0 for each run, while m_gameSeconds goes on across all of them.
            seconds += dt;
        }
        // Taken before the loop starts another run. The hook fills in the game's part, and the
        // fields set below replace whatever it put there.
        RunReport r = m_hooks.report ? m_hooks.report() : RunReport{};
        r.seed = seed;
        {
            // The engine's clock, so the report names the day the run was played on, including the
            // days added between runs.
            const std::tm day = eng::Clock::localNow();
            char text[48];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
            r.date = text;
        }
        r.frames = frames;
        r.gameSeconds = seconds;
        // Includes the bot's time and the loop's own work, so it is more than the sum of frameMs.
        r.wallSeconds = std::chrono::duration<double>(clock::now() - wallStart).count();
        r.frameMsMedian = percentile(frameMs, 0.5);
        r.frameMsP99 = percentile(frameMs, 0.99);
        r.stepMsMedian = percentile(stepMs, 0.5);
        r.stepMsP99 = percentile(stepMs, 0.99);
        r.botMsMedian = percentile(botMs, 0.5);
        std::printf("run %d: seed %ld, %d m, %d checkpoints passed, %s after %.1f game seconds\n", k + 1, seed,
                    r.distance, r.checkpointsPassed, r.end.c_str(), seconds);
        reports.push_back(r);
    }
    // front() is valid because with runs == 1 the loop has pushed exactly one report.
    std::string json = m_options.runs == 1 ? toJson(reports.front()) : toJson(reports);
    if (!m_options.reportFile.empty()) {
        // A full disk shows only when the buffered text is flushed and the file closed.
        std::ofstream out(m_options.reportFile);
        out << json << "\n";
        out.flush();
        out.close();
        if (!out) {
            std::fprintf(stderr, "mungo: cannot write the report '%s'\n", m_options.reportFile.c_str());
            return 1;
        }
    }
    return 0;
}

// Picks one of three ways: bots for an autoplayed run without script or demo, then the script,
// then plain fixed steps. An autoplayed run that has a script goes through stepFrame(), which
// calls the bot there.
int DesktopApp::runHeadless()
{
    if (m_options.autoplay && m_options.start && m_options.script.empty() && !m_options.demo)
        return runBots();
    if (!m_options.script.empty())
        return runScript(m_script) ? 0 : 1;
    // Without a limit a demo lasts 10 game seconds and another plain run 5.
    double limit = m_options.seconds > 0 ? m_options.seconds : (m_options.demo ? 10.0 : 5.0);
    const float dt = 1.0f / static_cast<float>(m_options.fps);
    double nextReport = 0;
    FrameCost cost;
    while (m_gameSeconds < limit && !eng::Director::getInstance()->isEnded()) {
        stepFrame(dt);
        cost.frameDone();
        // nextReport starts at 0, so the first line comes after the first frame and the later ones
        // about a game second apart.
        if (m_options.demo && m_gameSeconds >= nextReport) {
            std::string line = m_hooks.describe ? m_hooks.describe() : std::string();
            std::printf("%6.2f s  frame %ld%s%s\n", m_gameSeconds, m_frames, line.empty() ? "" : "  ", line.c_str());
            nextReport += 1.0;
        }
    }
    if (m_options.demo)
        screenshot("demo");
    std::printf("ran %ld frames, %.2f game seconds, %s\n", m_frames, m_gameSeconds, cost.describe().c_str());
    return 0;
}

// Empties SDL's queue before a frame and turns its events into touches, keys and life-cycle calls.
// The real mouse and keyboard and a windowed script both come through here, so they get the same
// treatment.
bool DesktopApp::pumpWindowEvents()
{
    auto* director = eng::Director::getInstance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The renderer sees each event first. When it returns true the frame size is passed on at
        // once, before later events from the queue are handled.
        if (m_renderer->handleEvent(e)) {
            eng::Size frame = m_renderer->getFrameSize();
            director->setFrameSize(frame.width, frame.height);
        }
        switch (e.type) {
        case SDL_QUIT:
            // Leaves at once; the callers then step no further frame.
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_mouseDown = true;
                director->touchBegan(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                m_screenTimer.inputGiven();
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves count only between a press and its release, as a finger that does not touch
            // the screen sends nothing.
            if (m_mouseDown)
                director->touchMoved(0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here is ignored, so the Director gets no end of a
            // touch that never began.
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                director->touchEnded(0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                m_screenTimer.inputGiven();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // SDL repeats a held key. Passing that on would send further tilt samples and trigger
            // back, pause or a screenshot again and again.
            if (e.key.repeat)
                break;
            switch (e.key.keysym.sym) {
            case SDLK_LEFT:
            case SDLK_a:
                setKey(true, down);
                break;
            case SDLK_RIGHT:
            case SDLK_d:
                setKey(false, down);
                break;
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
                if (down) {
                    director->keyBack();
                    m_screenTimer.inputGiven();
                }
                break;
            case SDLK_p:
                if (down && m_hooks.pause)
                    m_hooks.pause();
                break;
            case SDLK_F11:
                if (down)
                    m_renderer->toggleFullscreen();
                break;
            case SDLK_F12:
                // Raised before use, so the first picture is screenshot-1.
                if (down)
                    screenshot("screenshot-" + std::to_string(++m_shotCount));
                break;
            default:
                break;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Minimising a window usually brings a loss of focus as well. The isInBackground()
            // tests here and below turn such pairs into one call each, so the game is not paused
            // or resumed twice.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (!eng::Application::getInstance().isInBackground())
                    eng::Application::getInstance().didEnterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (eng::Application::getInstance().isInBackground())
                    eng::Application::getInstance().willEnterForeground();
            }
            break;
        default:
            break;
        }
    }
    return true;
}

void DesktopApp::windowFrame()
{
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    // Measured from the start of the previous frame to the start of this one, so it includes the
    // sleep at the end of the last. With the cap below, a stall of 3 s moves the game on by 0.1 s.
    float dt = std::chrono::duration<float>(now - m_lastWindowFrame).count();
    m_lastWindowFrame = now;
    // A long stall (a dragged window) must not become one huge step.
    if (dt > 0.1f)
        dt = 0.1f;
    stepFrame(dt);
    // Sleeps for what is left of the Director's interval after the frame's own work; a frame that
    // took longer goes on without a pause.
    double interval = eng::Director::getInstance()->getAnimationInterval();
    auto spent = std::chrono::duration<double>(clock::now() - now).count();
    if (spent < interval)
        SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
}

int DesktopApp::runWindowed()
{
    auto* director = eng::Director::getInstance();
    // Set just before the loop. Otherwise the first step would count from a default time point and
    // most likely hit the 0.1 s cap.
    m_lastWindowFrame = std::chrono::steady_clock::now();
    // A script drives the window as it drives a headless run, and ends it.
    if (!m_script.empty())
        return runScript(m_script) ? 0 : 1;
    FrameCost cost;
    // Without a limit the window runs until it is closed or the game ends, unlike a headless run,
    // which then uses a default length.
    while (!director->isEnded() && (m_options.seconds <= 0 || m_gameSeconds < m_options.seconds)) {
        if (!pumpWindowEvents())
            break; // closing: no frame more
        windowFrame();
        cost.frameDone();
    }
    std::printf("ran %ld frames, %.2f game seconds, %s\n", m_frames, m_gameSeconds, cost.describe().c_str());
    return 0;
}

// No script is a success that leaves m_script empty, and runWindowed() takes that as the sign to
// play normally. Runs before setUp(), so a bad script leaves no profile directory or window
// behind.
bool DesktopApp::loadScript()
{
    if (m_options.script.empty())
        return true;
    std::string text, error;
    if (!readScriptFile(m_options.script, text, error)) {
        std::fprintf(stderr, "mungo: cannot use the script '%s': %s\n", printable(m_options.script).c_str(),
                     error.c_str());
        return false;
    }
    ScriptParse parsed = parseScript(text);
    // The error text, not the list of commands, tells whether parsing worked.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "mungo: %s: %s\n", printable(m_options.script).c_str(), parsed.error.c_str());
        return false;
    }
    m_script = std::move(parsed.commands);
    return true;
}

// Exit codes: 2 for a script that cannot be used, 1 for a failed set-up, run or final save, 0
// otherwise.
int DesktopApp::run()
{
    // A script that cannot be used is a bad option: nothing starts.
    if (!loadScript())
        return 2;
    if (!setUp())
        return 1;
    int code = m_options.headless ? runHeadless() : runWindowed();
    // Called here and not left to the destructor, which could not change the exit code. It stands
    // first in the condition so that it runs whatever the code is; a failed save turns 0 into 1
    // but does not replace an earlier failure.
    if (!tearDown() && code == 0)
        code = 1;
    return code;
}

} // namespace desktop
