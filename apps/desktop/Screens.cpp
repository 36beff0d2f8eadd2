/*
 * Holds the table of screens that can be opened by name, with one opener function for each entry.
 * A caller looks an entry up and runs its opener with a context. The two run screens first ask
 * that context for a run, then work on the HUD layer of the shared game manager; the settings
 * screen goes through the manager alone.
 */
#include "apps/desktop/Screens.h"

#include "game/progression/CMOXGameManager.h"
#include "game/screens/CMOXGameHudLayer.h"

namespace desktop {

namespace {

CMOXGameHudLayer* runHud()
{
    // The cast gives null both for a missing layer and for one of another type, so callers test
    // one pointer.
    return dynamic_cast<CMOXGameHudLayer*>(CMOXGameManager::sharedGameManager()->getHudLayer());
}

bool openHud(ScreenContext& c)
{
    if (!c.ensureRun())
        return false;
    CMOXGameHudLayer* hud = runHud();
    if (!hud)
        return false;
    // A booster's bar, so that every part of the HUD is on show.
    hud->ShowTimerWithDuration(30);
    return true;
}

bool openPause(ScreenContext& c)
{
    if (!c.ensureRun())
        return false;
    CMOXGameHudLayer* hud = runHud();
    if (!hud)
        return false;
    hud->PlayPauseGame();
    return hud->getPauseScreen() != nullptr;
}

bool openSettings(ScreenContext&)
{
    // As from the main menu: closing it goes home.
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    eng::Scene* before = manager->getCurrentSceneInstance();
    manager->loadScene(SceneSettings);
    // Compared with the scene noted before the load, so a load that leaves the old scene in place
    // counts as a failure.
    return manager->getCurrentSceneInstance() && manager->getCurrentSceneInstance() != before;
}

} // namespace

const std::vector<ScreenEntry>& screenTable()
{
    static const std::vector<ScreenEntry> table = {
        {"hud", "a run with its HUD and a booster's bar", openHud},
        {"pause", "a run paused under the pause screen", openPause},
        {"settings", "the settings screen, as opened from the main menu", openSettings},
    };
    return table;
}

const ScreenEntry* findScreen(const std::string& name)
{
    for (const ScreenEntry& e : screenTable())
        if (name == e.name)
            return &e;
    return nullptr;
}

std::string screenNames()
{
    std::string names;
    for (const ScreenEntry& e : screenTable())
        names += (names.empty() ? "" : ", ") + std::string(e.name);
    return names;
}

} // namespace desktop
