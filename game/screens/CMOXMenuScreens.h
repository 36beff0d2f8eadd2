// What the title and menu screens share: the window and visible area, texts
// filled with values, labels with their dark copy, and the profile values the
// screens read, kept within what the screens can show.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "engine/scene/Label.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXButton.h"

#include <initializer_list>
#include <string>

namespace CMOXMenuScreens {

inline constexpr const char* kFont = "Common/Mungo.ttf";

eng::Size win();
eng::Vec2 visibleOrigin();
eng::Size visibleSize();
eng::Vec2 worldCentre(const eng::Node* node);

// The text `id` with each "%d" or "%s" replaced by the next value in turn
// ("%%" is a percent sign); placeholders beyond the values stay empty, so a
// translation with a placeholder too many or of another kind shows no garbage.
std::string fill(int id, std::initializer_list<std::string> values);
std::string fillText(const std::string& format, std::initializer_list<std::string> values);

// A label and its dark copy one point lower and to the right, both added to
// `parent` (the copy just below the label); the label is returned.
eng::Label* addShadowedLabel(eng::Node* parent, const std::string& text, float size, const eng::Vec2& at, int z,
                             eng::Label** shadowOut = nullptr);

// Scales a button's picture (a button is a whole-screen menu: scaling the
// button itself would move its picture away from where it is placed).
void scalePicture(CMOXButton* button, float sx, float sy);

// The character the profile has selected; a value outside the roster, or a
// character not unlocked, is Mungo.
ECharacterType selectedCharacter();

} // namespace CMOXMenuScreens
