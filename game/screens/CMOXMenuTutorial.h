// The first-visit hints of the menu screens. The screens lock themselves to
// the one button a hint is about; the hint itself (the darkening veil and the
// arrow) comes from the game manager's tutorial overlay. These two calls are
// where the screens hand over to it.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Node.h"

namespace CMOXMenuTutorial {

// Puts the overlay (when there is one) into `screen` above everything and
// asks it to point at `target` with the hint named `hint`; logs what was asked.
void PointAt(eng::Layer* overlay, const char* hint, eng::Node* target, eng::Node* screen);

// The screen's own button ended the hint: the overlay leaves (logged).
void Continue(eng::Layer* overlay, const char* screenName);

} // namespace CMOXMenuTutorial
