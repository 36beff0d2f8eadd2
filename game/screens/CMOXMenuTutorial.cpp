/*
 * Moves the tutorial overlay in and out of a menu screen. PointAt places it and asks for a hint by
 * name; Continue ends the hint once the screen's button is tapped.
 */
#include "game/screens/CMOXMenuTutorial.h"

#include "engine/base/Log.h"
#include "game/screens/CMOXMenuScreens.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <cstring>

namespace CMOXMenuTutorial {

void PointAt(eng::Layer* overlay, const char* hint, eng::Node* target, eng::Node* screen)
{
    // Worked out before the overlay check, because the log line for a missing overlay reports it
    // too.
    const eng::Vec2 at = target ? CMOXMenuScreens::worldCentre(target) : eng::Vec2{};
    if (!overlay) {
        eng::log("tutorial: no overlay for the hint %s at (%.0f, %.0f); the screen stays locked to it", hint,
                 static_cast<double>(at.x), static_cast<double>(at.y));
        return;
    }
    if (screen && overlay->getParent() != screen) {
        // Detached without cleanup, since the same overlay goes straight into the new screen.
        overlay->removeFromParentAndCleanup(false);
        screen->addChild(overlay, 100);
    }
    auto* layer = dynamic_cast<CMOXTutorialLayer*>(overlay);
    if (!layer)
        return;
    // Stays false for a name not listed below, so an unknown hint takes the overlay away just like
    // one already shown.
    bool shown = false;
    if (std::strcmp(hint, "ShowinstructionForArcadeModeMenu") == 0)
        shown = layer->ShowinstructionForArcadeModeMenu(at, target, screen);
    else if (std::strcmp(hint, "ShowinstructionForArcadeModeStageSelection") == 0)
        shown = layer->ShowinstructionForArcadeModeStageSelection(at, target, screen);
    else if (std::strcmp(hint, "ShowinstructionForEndlessModeMenu") == 0)
        shown = layer->ShowinstructionForEndlessModeMenu(at, target, screen);
    else if (std::strcmp(hint, "ShowinstructionForShopModeMenu") == 0)
        shown = layer->ShowinstructionForShopModeMenu(at, target, screen);
    if (!shown) {
        // Already shown for this profile: no veil over the screen.
        overlay->removeFromParentAndCleanup(false);
        return;
    }
    eng::log("tutorial: hint %s pointing at (%.0f, %.0f)", hint, static_cast<double>(at.x), static_cast<double>(at.y));
}

// Does nothing without an overlay, so callers may pass the manager's layer unchecked. A tutorial
// layer ends the hint itself; another kind of layer is simply detached.
void Continue(eng::Layer* overlay, const char* screenName)
{
    if (!overlay)
        return;
    eng::log("tutorial: the %s hint is done", screenName);
    if (auto* layer = dynamic_cast<CMOXTutorialLayer*>(overlay))
        layer->ContinuePressed();
    else
        overlay->removeFromParentAndCleanup(false);
}

} // namespace CMOXMenuTutorial
