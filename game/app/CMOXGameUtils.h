// Fitting the 768 x 1024 design space to the device: resolution policies,
// the picture set for the density, and the scale factors screens use.
#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace eng {
class Node;
}

class CMOXGameUtils {
public:
    // 1: no border (fill and crop, visible size 768 x 1024); 3: fixed width
    // (visible width 768, the height follows the screen).
    static void SetUpResoltionPolicy(int policy);
    // Chooses the picture set, the search paths and the content scale factor.
    static void SetUpContentScaleFactor();

    static float getImageScaleFactorX();
    static float getImageScaleFactorY();
    static float getFixedWidthImageScaleFactorX();

    // The picture set for a density and diagonal: "xhdpi", "hdpi", "mdpi" or empty.
    static std::string ResourceDirectoryFor(int densityDpi, int diagonalInches);
    // The language directory for an engine language code.
    static std::string LanguageDirectoryFor(int languageCode);

    // The part of the design space the frame really shows, in points. Under
    // no border a frame taller than 3:4 crops the sides (a 16:9 phone shows
    // x 96 ... 672) and a wider one the top and bottom; the screens between
    // runs keep what a player needs inside it.
    static eng::Rect getShownRect();
    // The box a node and its visible children cover, in world space; a
    // layer's or menu's own window-sized area does not count, a button
    // covers its picture.
    static eng::Rect getWorldBox(const eng::Node* node);
    // Keeps a group of nodes (a row of buttons, a label and its icon) inside
    // the shown rectangle, `margin` points from its edges: the group moves
    // inward as one, and a group wider or taller than the room is first
    // drawn together about its middle, each node scaled down in place. A
    // group already inside the shown rectangle is left exactly where it is. `across` only:
    // the sides alone (for the rows of a list that scrolls up and down).
    static void FitInShownRect(const std::vector<eng::Node*>& group, float margin = 8, bool acrossOnly = false);

    // Aspect scaling of a picture that covers the window: by the larger of
    // the view's two scale factors over the smaller when they differ, and
    // otherwise only across, by `whenEqual`.
    static void AspectScale(eng::Node* node, float whenEqual);

    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
};
