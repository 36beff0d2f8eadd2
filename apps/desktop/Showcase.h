// The engine showcase: a scene that puts the generated art, text, sound and
// input through the engine while the game's own screens are being built.
#pragma once

#include "engine/core/Application.h"

#include <string>

namespace desktop {

class ShowcaseDelegate : public eng::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // One line of what is on screen (demo output).
    std::string describe() const;
};

} // namespace desktop
