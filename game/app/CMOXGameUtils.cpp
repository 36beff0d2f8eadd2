/*
 * Picks a picture set from the device's density and diagonal, points the engine's search paths and
 * content scale at it, and measures and moves nodes so that they stay in the visible part of the
 * design space. No state is kept here: the chosen set is worked out again on each request, and
 * lasting results live in the director, the file utilities and the nodes. SetUpContentScaleFactor
 * has to run before getImageScaleFactorX, which reads the content scale back from the director.
 * getShownRect and getWorldBox supply the rectangles that FitInShownRect compares.
 */
#include "game/app/CMOXGameUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/io/FileUtils.h"
#include "game/app/CMOXAndroidInfo.h"

#include <algorithm>

namespace {

// dir is both the set's name and its search path; width and height are in picture pixels, which
// contentScaleOf divides by design points.
struct ResourceSet {
    const char* dir;
    float width, height;
};

const ResourceSet kXhdpi{"xhdpi", 800, 1280};
const ResourceSet kHdpi{"hdpi", 480, 800};
const ResourceSet kMdpi{"mdpi", 320, 480};

// The order of the tests matters: size wins over density, so a 7-inch screen of 160 dpi gets
// xhdpi, not mdpi. Below 320 dpi only the exact values 240, 160 and 120 match; a small screen of
// 213 dpi, or one whose density is 0, gets nullptr, and callers must handle that.
const ResourceSet* resourceSetFor(int dpi, int inches)
{
    if (dpi > 319 || inches >= 7)
        return &kXhdpi;
    if (dpi == 240)
        return &kHdpi;
    if (dpi == 160 || dpi == 120)
        return &kMdpi;
    return nullptr;
}

// Picture pixels per design point for a set: the set fills the design space
// on its tighter side.
float contentScaleOf(const ResourceSet& set)
{
    // The larger ratio wins. For xhdpi, 1280 / 1024 = 1.25 beats 800 / 768 = 1.04; hdpi gives
    // 0.78125 and mdpi 0.46875, in each case from the height.
    return std::max(set.height / CMOXGameUtils::kDesignHeight, set.width / CMOXGameUtils::kDesignWidth);
}

const ResourceSet* currentResourceSet()
{
    // The cast drops the fraction, so a 6.9-inch screen counts as 6 and stays under the 7-inch
    // rule.
    return resourceSetFor(CMOXAndroidInfo::calculateDPI(), static_cast<int>(CMOXAndroidInfo::screenSizeInches()));
}

} // namespace

std::string CMOXGameUtils::ResourceDirectoryFor(int densityDpi, int diagonalInches)
{
    const ResourceSet* set = resourceSetFor(densityDpi, diagonalInches);
    return set ? set->dir : "";
}

// Codes without a case, such as 0 and 11, get the English directory, so the search paths always
// include a language.
std::string CMOXGameUtils::LanguageDirectoryFor(int code)
{
    switch (code) {
    case 1:
    case 15:
        return "Common/Localization/mungo_zh";
    case 2:
        return "Common/Localization/mungo_fr";
    case 3:
        return "Common/Localization/mungo_it";
    case 4:
        return "Common/Localization/mungo_de";
    case 5:
        return "Common/Localization/mungo_es";
    case 6:
        return "Common/Localization/mungo_ru";
    case 7:
        return "Common/Localization/mungo_ko";
    case 8:
        return "Common/Localization/mungo_ja";
    case 9:
        return "Common/Localization/mungo_hu";
    case 10:
        return "Common/Localization/mungo_pt";
    case 12:
        return "Common/Localization/mungo_id";
    case 13:
        return "Common/Localization/mungo_th";
    case 14:
        return "Common/Localization/mungo_ms";
    case 16:
        return "Common/Localization/mungo_zht";
    default:
        return "Common/Localization/mungo_en";
    }
}

void CMOXGameUtils::SetUpResoltionPolicy(int policy)
{
    // 0, 2 and 3 have their own policy; 1 and every other number mean no border.
    eng::ResolutionPolicy p = policy == 3   ? eng::ResolutionPolicy::FixedWidth
                              : policy == 0 ? eng::ResolutionPolicy::ExactFit
                              : policy == 2 ? eng::ResolutionPolicy::ShowAll
                                            : eng::ResolutionPolicy::NoBorder;
    eng::Director::getInstance()->setDesignResolutionSize(kDesignWidth, kDesignHeight, p);
}

void CMOXGameUtils::SetUpContentScaleFactor()
{
    std::vector<std::string> paths;
    // Without a matching set the content scale factor keeps its earlier value, and the search
    // paths hold just the language directory and "Common".
    if (const ResourceSet* set = currentResourceSet()) {
        paths.push_back(set->dir);
        eng::Director::getInstance()->setContentScaleFactor(contentScaleOf(*set));
    }
    paths.push_back(LanguageDirectoryFor(eng::Application::getInstance().getCurrentLanguage()));
    paths.push_back("Common");
    eng::FileUtils::getInstance().setSearchPaths(paths);
}

void CMOXGameUtils::AspectScale(eng::Node* node, float whenEqual)
{
    if (!node)
        return;
    auto* director = eng::Director::getInstance();
    const float sx = director->getViewScaleX(), sy = director->getViewScaleY();
    // View scales of 1.5 and 1.25 give a uniform scale of 1.2. The test for a minimum above 0
    // avoids a division by zero; such a view takes the other branch, which leaves the node's
    // vertical scale alone.
    if (sx != sy && std::min(sx, sy) > 0)
        node->setScale(std::max(sx, sy) / std::min(sx, sy));
    else
        node->setScaleX(whenEqual);
}

float CMOXGameUtils::getImageScaleFactorX()
{
    const ResourceSet* set = currentResourceSet();
    if (!set)
        return 0;
    auto* d = eng::Director::getInstance();
    // Visible width in picture pixels over the set's own width: with 768 points visible and xhdpi
    // loaded, 768 * 1.25 / 800 = 1.2. The answer is 0 when no set matches, so a caller must not
    // divide by it unchecked.
    return d->getVisibleSize().width * d->getContentScaleFactor() / set->width;
}

float CMOXGameUtils::getImageScaleFactorY()
{
    if (!currentResourceSet())
        return 0;
    float frameWidth = eng::Director::getInstance()->getFrameSize().width;
    return frameWidth > 0 ? static_cast<float>(CMOXAndroidInfo::getScreenHeight()) / frameWidth : 0;
}

float CMOXGameUtils::getFixedWidthImageScaleFactorX()
{
    // The pictures scaled by this (the jetpack flame, the frost, the HUD) are
    // drawn at the size they have in the largest set, whichever set is loaded.
    return currentResourceSet() ? contentScaleOf(kXhdpi) : 0.0f;
}

eng::Rect CMOXGameUtils::getShownRect()
{
    eng::Director* d = eng::Director::getInstance();
    const eng::Size win = d->getWinSize();
    const eng::Rect frame = d->getFrameRectInPoints();
    // A frame wider or taller than the design space shows all of it on that axis.
    const float x0 = std::max(0.0f, frame.getMinX()), x1 = std::min(win.width, frame.getMaxX());
    const float y0 = std::max(0.0f, frame.getMinY()), y1 = std::min(win.height, frame.getMaxY());
    // An empty overlap, as from a frame without a size, falls back to the whole window, so callers
    // do not get a rectangle of zero or negative size.
    if (x1 <= x0 || y1 <= y0)
        return eng::Rect(0, 0, win.width, win.height);
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace {

// The box of a node's drawing in its own space; false when it draws nothing.
bool localBox(const eng::Node* node, eng::Rect& box)
{
    bool any = false;
    const eng::Size size = node->getContentSize();
    // A layer adds nothing of its own but its children still count, and so does the content size
    // of any other node when both sides are positive.
    if (!dynamic_cast<const eng::Layer*>(node) && size.width > 0 && size.height > 0) {
        box = eng::Rect(0, 0, size.width, size.height);
        any = true;
    }
    for (const eng::Node* child : node->getChildren()) {
        eng::Rect c;
        if (!child->isVisible() || !localBox(child, c))
            continue;
        // The recursion answers in the child's space, so the box is brought into this node's space
        // before it is joined with the rest.
        c = child->getNodeToParentTransform().apply(c);
        box = any ? box.unionWithRect(c) : c;
        any = true;
    }
    return any;
}

} // namespace

eng::Rect CMOXGameUtils::getWorldBox(const eng::Node* node)
{
    eng::Rect box;
    // A node that draws nothing yields an empty box at its origin in world space, and null one at
    // the world's zero point, so the result always has a position. The visibility of the node
    // itself is not tested, just that of its descendants.
    if (!node || !localBox(node, box))
        return eng::Rect(node ? node->convertToWorldSpace(eng::Vec2::Zero) : eng::Vec2::Zero, eng::Size(0, 0));
    return node->getNodeToWorldTransform().apply(box);
}

// Works in two passes: the first joins the world boxes and derives one scale k and one shift d for
// the whole group, the second applies them node by node. Null entries are skipped. No node may be
// a descendant of another in the group, since moving the ancestor would change the descendant's
// box before its own turn.
void CMOXGameUtils::FitInShownRect(const std::vector<eng::Node*>& group, float margin, bool acrossOnly)
{
    const eng::Rect shown = getShownRect();
    eng::Rect all;
    bool any = false;
    for (const eng::Node* n : group) {
        if (!n)
            continue;
        const eng::Rect b = getWorldBox(n);
        all = any ? all.unionWithRect(b) : b;
        any = true;
    }
    if (!any)
        return;
    // Already whole on screen, if closer to an edge than the margin: left as laid out.
    const bool insideAcross = all.getMinX() >= shown.getMinX() && all.getMaxX() <= shown.getMaxX();
    const bool insideUpDown = all.getMinY() >= shown.getMinY() && all.getMaxY() <= shown.getMaxY();
    if (insideAcross && (acrossOnly || insideUpDown))
        return;
    const float roomW = shown.size.width - 2 * margin, roomH = shown.size.height - 2 * margin;
    // k only shrinks. With x 96 to 672 shown and a margin of 8 the room is 560, so a group 700
    // wide gets k = 0.8. The tighter axis decides, and both axes are scaled by it even when only
    // the sides are checked.
    float k = 1;
    if (all.size.width > roomW && all.size.width > 0)
        k = std::min(k, roomW / all.size.width);
    if (!acrossOnly && all.size.height > roomH && all.size.height > 0)
        k = std::min(k, roomH / all.size.height);
    const eng::Vec2 mid(all.getMidX(), all.getMidY());
    if (k < 1) {
        all = eng::Rect(mid.x - all.size.width * k / 2, mid.y - all.size.height * k / 2, all.size.width * k,
                        all.size.height * k);
    }
    // Inward as one, never past the other edge.
    auto shift = [](float lo, float hi, float min, float max) {
        if (lo < min)
            return min - lo;
        // Both values are negative here, and the larger is the shorter move, so the low edge stops
        // at min. A group shrunk to 120 ... 680 with limits 104 and 664 moves by -16.
        if (hi > max)
            return std::max(max - hi, min - lo);
        return 0.0f;
    };
    const eng::Vec2 d(
        shift(all.getMinX(), all.getMaxX(), shown.getMinX() + margin, shown.getMaxX() - margin),
        acrossOnly ? 0.0f : shift(all.getMinY(), all.getMaxY(), shown.getMinY() + margin, shown.getMaxY() - margin));
    if (k == 1 && d.x == 0 && d.y == 0)
        return;
    for (eng::Node* n : group) {
        if (!n)
            continue;
        eng::Node* parent = n->getParent();
        const eng::Rect b = getWorldBox(n);
        const eng::Vec2 c(b.getMidX(), b.getMidY());
        // The node's middle is drawn toward the group's middle by k and then shifted: from 700,
        // with the group's middle at 400, k = 0.8 and d.x = -16, it lands on 624.
        const eng::Vec2 to(mid.x + (c.x - mid.x) * k + d.x, mid.y + (c.y - mid.y) * k + d.y);
        if (k < 1) {
            // Multiplying keeps the node's own proportions and any mirroring by a negative scale.
            n->setScaleX(n->getScaleX() * k);
            n->setScaleY(n->getScaleY() * k);
        }
        // Where the box's middle went by scaling in place, then onto its new place.
        const eng::Rect scaled = getWorldBox(n);
        const eng::Vec2 move(to.x - scaled.getMidX(), to.y - scaled.getMidY());
        // A position is in the parent's space while the move is in world space, so the sum is made
        // in world space and converted back. A node without a parent is already there.
        const eng::Vec2 world = parent ? parent->convertToWorldSpace(n->getPosition()) : n->getPosition();
        n->setPosition(parent ? parent->convertToNodeSpace(world + move) : world + move);
    }
}
