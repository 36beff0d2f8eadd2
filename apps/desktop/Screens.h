// The screens a tester can open directly with --screen NAME, each built with
// sample values where it shows a run's results. One line of the table per
// screen: add a line for every screen that gets built.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace desktop {

// What an opener may ask of the program.
struct ScreenContext {
    // Starts the run the program was given (--start), or an Arcade run from
    // the first checkpoint, unless a run is already on screen; false when
    // none could start.
    std::function<bool()> ensureRun;
};

struct ScreenEntry {
    const char* name;
    const char* what; // one line for --help
    bool (*open)(ScreenContext& context);
};

const std::vector<ScreenEntry>& screenTable();
// The entry of that name, or none.
const ScreenEntry* findScreen(const std::string& name);
// "hud, pause, settings": the names for messages.
std::string screenNames();

} // namespace desktop
