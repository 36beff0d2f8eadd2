// The game's answers to the app's life cycle: the launch sequence, going to
// the background and coming back.
#pragma once

#include "engine/core/Application.h"

class AppDelegate : public eng::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
