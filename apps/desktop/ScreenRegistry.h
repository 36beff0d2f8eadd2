// The screens a tester can open straight away with --screen NAME, each with
// sample values where it shows a run's results.
#pragma once

#include "apps/desktop/Options.h"

#include <string>
#include <vector>

namespace desktop {

struct ScreenEntry {
    const char* name;
    const char* shows;
    // Builds the screen and puts it on the stage; false when it could not.
    bool (*open)(const Options& options);
};

const std::vector<ScreenEntry>& screenRegistry();
// The entry of that name, or none.
const ScreenEntry* findScreen(const std::string& name);
// "revival, gameover": the names for messages.
std::string screenNames();

} // namespace desktop
