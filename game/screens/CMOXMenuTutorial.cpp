#include "game/screens/CMOXMenuTutorial.h"

#include "engine/base/Log.h"
#include "game/screens/CMOXMenuScreens.h"

namespace CMOXMenuTutorial {

void PointAt(eng::Layer* overlay, const char* hint, eng::Node* target, eng::Node* screen)
{
    const eng::Vec2 at = target ? CMOXMenuScreens::worldCentre(target) : eng::Vec2{};
    if (!overlay) {
        eng::log("tutorial: no overlay for the hint %s at (%.0f, %.0f); the screen stays locked to it", hint,
                 static_cast<double>(at.x), static_cast<double>(at.y));
        return;
    }
    if (screen && overlay->getParent() != screen) {
        overlay->removeFromParentAndCleanup(false);
        screen->addChild(overlay, 100);
    }
    eng::log("tutorial: hint %s pointing at (%.0f, %.0f)", hint, static_cast<double>(at.x), static_cast<double>(at.y));
}

void Continue(eng::Layer* overlay, const char* screenName)
{
    if (!overlay)
        return;
    eng::log("tutorial: the %s hint is done", screenName);
    overlay->removeFromParentAndCleanup(false);
}

} // namespace CMOXMenuTutorial
