// Command-line options of the `mungo` program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct StartRequest {
    enum class Mode { Arcade, Endless } mode = Mode::Arcade;
    int stage = 1;      // Arcade stage (theme) 1..5
    int checkpoint = 1; // start checkpoint, 1-based
};

struct Options {
    bool help = false;
    bool headless = false;
    bool demo = false;     // headless run that shows what the game does (no display present)
    bool autoplay = false; // a bot steers
    bool json = false;
    bool showcase = false; // the engine showcase instead of the game
    std::string script;
    std::string shotsDir = "shots";
    std::string profileDir; // empty: the user's data directory
    std::string assetsDir;  // empty: the build's generated tree
    std::string reportFile;
    int language = 0;
    int density = 320;
    int diagonal = 5;
    int width = 600, height = 800;
    // How a window draws: automatic takes the accelerated renderer when the
    // machine has a GPU, software otherwise.
    enum class Renderer { Automatic, Software, Accelerated } renderer = Renderer::Automatic;
    long seed = 1;
    std::optional<std::string> date; // YYYY-MM-DD, fixed clock at local noon
    int fps = 60;
    double seconds = 0; // 0: no limit
    int runs = 1;
    // Days the fixed clock moves on before each run after the first (--runs).
    int daysPerRun = 0;
    int character = -1; // -1: the profile's choice
    std::optional<StartRequest> start;
    std::string screen; // --screen: opened at once on a sample profile
    std::vector<std::string> lintPaths;
    bool lint = false;
};

struct ParseResult {
    Options options;
    std::string error; // empty on success
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

// The most frames a run may be asked for (--seconds times --fps): each frame
// keeps its timings for the report.
inline constexpr double kMaxFramesPerRun = 10'000'000;

// The screens the script commands expect-screen and wait-screen name
// ("gameplay": a run; "shop": either of its tabs).
inline constexpr const char* kScreenNames[] = {"title",       "menu", "stages",  "checkpoints", "gameplay", "gameover",
                                               "slotmachine", "shop", "profile", "missions",    "daily",    "settings"};
bool knownScreen(const std::string& name);

// Text from outside (arguments, script lines) as it may be shown in a message:
// printable ASCII as it is, every other byte as \xNN.
std::string printable(const std::string& text);

} // namespace desktop
