/*
 * Checks level block maps without running the game and reports what would make them unplayable.
 * lintPaths turns files and folders into a list of maps, lintFile reads one, and lintXML loads it
 * through the game's own block reader while capturing the log, so that a refused map carries the
 * reader's reasons. A map that loads goes to examine, which builds its bodies in a throwaway
 * physics world and measures those bodies as well as the tile grid. Problems are collected as
 * plain sentences in a report per map, which toText and toJson then print. The bodies exist only
 * between addPhysicsToBlock and destroy, so checks that measure them must run in between.
 */
#include "game/level/CMOXBlockLint.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/scene/TMXLayer.h"
#include "game/character/CMOXCharacter.h"
#include "game/elements/CMOXBreakAwayPlatform.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/elements/CMOXTunnelButtonPlatform.h"
#include "game/elements/CMOXTunnelDoorPlatform.h"
#include "game/level/CMOXBlock.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The first test that matches names the platform, so the narrower kinds come first: a tunnel also
// answers to IsLadderPlatform (checkPockets relies on that) and must be asked about before the
// ladder. The names become keys of the report's platform counts.
const char* kindOf(CMOXPlatform* p)
{
    if (p->IsTunnelPlatform())
        return "tunnel";
    if (p->IsLadderPlatform())
        return "ladder";
    if (p->IsTurboConveyerBeltPlatform())
        return "turbo belt";
    if (p->IsConveyerBeltPlatform())
        return "belt";
    if (p->IsTunnelButtonPlatform())
        return "button";
    if (p->IsTunnelDoorPlatform())
        return "door";
    if (p->IsAppearPlatform())
        return "appear";
    if (p->IsDisappearPlatform())
        return "disappear";
    if (p->IsBreakAwayPlatform())
        return "break";
    if (p->IsIntervalBlockerPlatform())
        return "interval";
    if (p->IsMovablePlatform())
        return "move";
    if (p->IsIcyPlatform())
        return "ice";
    if (p->IsMuddyPlatform())
        return "mud";
    return "plain";
}

// Tiles of these kinds let the character through a floor row: it climbs
// down, or the floor vanishes, breaks, opens or moves away.
bool isWayDown(CMOXPlatform* p)
{
    // A door counts as a way down whether or not a button opens it; examine reports a door without
    // a button separately.
    return p->IsLadderPlatform() || p->IsDisappearPlatform() || p->IsBreakAwayPlatform() ||
           p->IsIntervalBlockerPlatform() || p->IsMovablePlatform() || p->IsTunnelDoorPlatform();
}

// Words of the "type" property the game does not know.
void checkTypeWords(CMOXBlock* block, CMOXBlockLintReport& report)
{
    // A set, so a word used on a hundred tiles is reported once, and in sorted order whatever the
    // order of the layers.
    std::set<std::string> unknown;
    const CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    for (const auto& child : block->getChildren()) {
        auto* layer = dynamic_cast<eng::TMXLayer*>(child.get());
        if (!layer)
            continue;
        for (std::uint32_t gid : layer->getTiles()) {
            // Gid 0 is an empty cell in the TMX format and has no properties to look up.
            if (!eng::tmxTileId(gid))
                continue;
            const eng::ValueMap& properties = block->getPropertiesForGID(eng::tmxTileId(gid));
            for (const char* key : {"type", "posType"}) {
                auto it = properties.find(key);
                // A negative enum is the game's answer for a word it does not know. The key is
                // part of the reported text, so the same bad word under both keys gives two
                // problems.
                if (it != properties.end() && manager->GetTileEnumFromString(it->second.asString()) < 0)
                    unknown.insert(std::string(key) + " \"" + it->second.asString() + "\"");
            }
        }
    }
    for (const std::string& word : unknown)
        report.problems.push_back("unknown tile " + word + " (read as a plain platform)");
}

// Pockets: the character is taller than a floor gap is deep, so beside a
// ladder, a tunnel or a wall it needs room of its own width. A strip of
// free row narrower than its body between such a side and the screen edge
// (where the wrap-around brings it in) or another such side holds it
// fast: it can neither stand in it nor climb out. The widths come from the
// bodies the reader made, so half-width platform ends and double-width
// screen-edge tiles count as they are.
void checkPockets(CMOXBlock* block, const std::vector<std::vector<int>>& solid, CMOXBlockLintReport& report)
{
    // Works row by row: collects the extents of the solid bodies, joins touching ones into runs,
    // then measures the free stretch before, between and after the runs. Needs the bodies of the
    // block to exist, and `solid` to hold a non-zero mark for a filled cell.
    const int rows = report.rows, columns = report.columns;
    const float screenWidth = block->getScreenWidth();
    const float tileWidth = block->getTileSize().width;
    const float characterWidth = CMOXCharacter::CharacterWidthForTileWidth(tileWidth);
    // Cells outside the map count as empty, so the look above row 0 and below the last row needs
    // no special case.
    auto isSolid = [&](int x, int y) {
        return y >= 0 && y < rows && x >= 0 && x < columns && solid[std::size_t(y)][std::size_t(x)] != 0;
    };

    // What bounds a stretch of row: nothing, the screen edge, a floor, or a
    // side the character cannot pass (named for the report).
    struct Side {
        // Extent in points. A floor is kept as well, with `blocks` false and no name, because it
        // still ends a free stretch even though it does not hold the character.
        float from, to;
        bool blocks;
        std::string name;
    };
    std::vector<std::vector<Side>> sides{std::size_t(rows)};
    for (auto& platform : block->getPlatforms()) {
        if (platform->IsMovablePlatform() || platform->IsTunnelButtonPlatform())
            continue; // it slides away from whatever it meets, or lets the character through
        const bool shaft = platform->IsLadderPlatform();
        // The column range is taken over the whole platform before naming its tiles, so a shaft
        // has the same name in each row. Pockets of neighbouring rows are merged by that name.
        int left = columns, right = -1;
        for (auto& tile : platform->getTileElements()) {
            left = std::min(left, int(tile->getTileCoordinate().x));
            right = std::max(right, int(tile->getTileCoordinate().x));
        }
        for (auto& tile : platform->getTileElements()) {
            b2Body* body = tile->getElementBody();
            const int x = int(tile->getTileCoordinate().x), y = int(tile->getTileCoordinate().y);
            if (!body || y < 0 || y >= rows)
                continue;
            // A tile with a filled cell directly above or below is part of something upright and
            // blocks the way sideways; one without is floor. Ways down count as filled here too.
            const bool wall = isSolid(x, y - 1) || isSolid(x, y + 1);
            std::string name = shaft ? std::string(platform->IsTunnelPlatform() ? "tunnel" : "ladder") +
                                           " at columns " + std::to_string(left) + "-" + std::to_string(right)
                                     : "wall at column " + std::to_string(x);
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                // Sensor fixtures report contacts but stop nothing, so they take no room away.
                if (f->IsSensor())
                    continue;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
                // Box2D pads a polygon's bounding box by its skin radius. Taking it off again
                // measures gaps between the real edges, and PTM turns world units into the points
                // used for screen and tile widths.
                const float skin = f->GetShape()->m_radius;
                sides[std::size_t(y)].push_back({(box.lowerBound.x + skin) * PTM, (box.upperBound.x - skin) * PTM,
                                                 shaft || wall, shaft || wall ? name : ""});
            }
        }
    }

    struct Pocket {
        std::string between;
        float width;
        int firstRow, lastRow;
    };
    // Pockets are gathered over the rows first and reported afterwards, so one tall pocket gives
    // one problem instead of one per row.
    std::vector<Pocket> pockets;
    for (int y = 0; y < rows; ++y) {
        // The runs below keep pointers into this copy of the row, so it must not be changed after
        // the sort. The sort by left edge is what lets a single pass find the runs.
        auto row = sides[std::size_t(y)];
        std::sort(row.begin(), row.end(), [](const Side& a, const Side& b) { return a.from < b.from; });
        // Runs of touching bodies, each with what bounds it on either side.
        struct Run {
            float from, to;
            const Side *left, *right;
        };
        std::vector<Run> runs;
        for (const Side& side : row) {
            // Half a point of slack hides rounding between neighbouring bodies: with a run ending
            // at 64, a body starting at 64.3 joins it and one starting at 65 opens a new run.
            if (!runs.empty() && side.from <= runs.back().to + 0.5f) {
                // A body lying inside the run leaves its end alone; one reaching at least as far
                // becomes what bounds the next stretch on its left.
                if (side.to >= runs.back().to) {
                    runs.back().to = side.to;
                    runs.back().right = &side;
                }
            } else {
                runs.push_back({side.from, side.to, &side, &side});
            }
        }
        // The two edges do not block by themselves and are recognised by address in `consider`, so
        // they must be passed as these very objects.
        const Side leftEdge{-1e9f, 0, false, "left screen edge"};
        const Side rightEdge{screenWidth, 1e9f, false, "right screen edge"};
        const Side* previous = &leftEdge;
        float previousEnd = 0;
        auto consider = [&](const Side* next, float nextStart) {
            const float gap = nextStart - previousEnd;
            const bool edgeBefore = previous == &leftEdge, edgeAfter = next == &rightEdge;
            // At least one end must be a blocking side, the other a blocking side or a screen
            // edge. A stretch ending at a plain floor is no pocket, nor is an empty row from edge
            // to edge.
            const bool bounded = (previous->blocks && (next->blocks || edgeAfter)) || (edgeBefore && next->blocks);
            // Example with 32-point tiles: a ladder ending at 64 and a wall starting at 96 leave a
            // gap of 32, reported as 1.00 tiles if the character is wider than that. Bodies within
            // half a point have been joined already, so a gap around 0 arises at a screen edge;
            // slightly negative ones are reported as width 0.
            if (bounded && gap >= -0.5f && gap < characterWidth) {
                const std::string between = previous->name + " and the " + next->name;
                const float width = std::max(gap, 0.0f);
                // Extends a pocket that ended in the row above, between the same sides and of
                // nearly the same width. A skipped row or a changed width starts a new entry; rows
                // 3, 4 and 5 alike come out as "rows 3-5".
                auto same = std::find_if(pockets.begin(), pockets.end(), [&](const Pocket& p) {
                    return p.between == between && p.lastRow == y - 1 && std::fabs(p.width - width) < 0.5f;
                });
                if (same != pockets.end())
                    same->lastRow = y;
                else
                    pockets.push_back({between, width, y, y});
            }
        };
        for (const Run& run : runs) {
            // The stretch before the run is judged against its left side, and only then does its
            // right side become the previous one. The two can differ, as when a floor touches a
            // ladder.
            consider(run.left, run.from);
            previous = run.right;
            previousEnd = run.to;
        }
        // The stretch after the last run. In a row without bodies this spans the whole screen
        // between two edges and reports nothing.
        consider(&rightEdge, screenWidth);
    }
    for (const Pocket& p : pockets) {
        char width[32];
        std::snprintf(width, sizeof width, "%.2f", tileWidth > 0 ? p.width / tileWidth : 0.0f);
        report.problems.push_back("pocket narrower than the character between the " + p.between + " (" + width +
                                  " tiles wide, row" + (p.firstRow == p.lastRow ? " " : "s ") +
                                  std::to_string(p.firstRow) +
                                  (p.firstRow == p.lastRow ? "" : "-" + std::to_string(p.lastRow)) + ")");
    }
}

// The x and y extent of a tile's solid fixtures, in points.
bool solidExtent(CMOXTile* tile, b2AABB& extent)
{
    // Returns false and leaves `extent` untouched for a null tile, a tile without a body, or a
    // body with sensors only. Callers must test the result before reading the box.
    b2Body* body = tile ? tile->getElementBody() : nullptr;
    bool any = false;
    for (b2Fixture* f = body ? body->GetFixtureList() : nullptr; f; f = f->GetNext()) {
        if (f->IsSensor())
            continue;
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        const float skin = f->GetShape()->m_radius;
        box.lowerBound = PTM * (box.lowerBound + b2Vec2(skin, skin));
        box.upperBound = PTM * (box.upperBound - b2Vec2(skin, skin));
        // The first box is copied instead of combined, because callers hand in an extent that has
        // not been set.
        if (any)
            extent.Combine(box);
        else
            extent = box;
        any = true;
    }
    return any;
}

// The bars beside a break-away platform stand at head height over the
// cells next to its ends. With less than the character's height of room
// above a bar and a way in from above (a gap in the floor over it, or the
// top of the block, where the next block's last floor may leave one), the
// character drops onto the bar with its head in that floor: held fast.
void checkBars(CMOXBlock* block, CMOXBlockLintReport& report)
{
    // Looks for the lowest underside above each bar and, when the room under it is too low, asks
    // whether floors cover the bar's whole width. Covered bars cannot be dropped onto and are
    // passed over; uncovered ones are reported.
    const float screenWidth = block->getScreenWidth();
    const eng::Size tile = block->getTileSize();
    const float characterHeight = 2.0f * tile.height;
    const float characterWidth = CMOXCharacter::CharacterWidthForTileWidth(tile.width);
    // Heights run upwards from the bottom of the block, so the top is the row count times the tile
    // height. It serves as the ceiling until a lower floor is found.
    const float blockTop = float(report.rows) * tile.height;
    auto& platforms = block->getPlatforms();
    for (auto& platform : platforms) {
        if (!platform->IsBreakAwayPlatform())
            continue;
        auto* wafer = static_cast<CMOXBreakAwayPlatform*>(platform.get());
        for (auto& bar : wafer->getProtectivePlatforms()) {
            b2AABB box;
            // The bar is measured by its first tile; one without a solid body holds nobody.
            if (bar->getTileElements().empty() || !solidExtent(bar->getTileElements().front(), box))
                continue;
            if (box.upperBound.x <= 0 || box.lowerBound.x >= screenWidth)
                continue; // off the screen, where the character never stands on it
            // How much of the bar's width is roofed over within the character's height.
            float ceiling = blockTop;
            std::vector<std::pair<float, float>> roof;
            for (auto& other : platforms)
                for (auto& t : other->getTileElements()) {
                    b2AABB o;
                    // A moving floor slides over the bar in time, gap and all.
                    const bool moving = other->IsMovablePlatform();
                    // To drop clear of the bar the character must be a whole
                    // width past its end: floors that near hold its head.
                    if (!solidExtent(t, o) || o.lowerBound.y < box.upperBound.y ||
                        (!moving && (o.upperBound.x <= box.lowerBound.x - characterWidth ||
                                     o.lowerBound.x >= box.upperBound.x + characterWidth)))
                        continue;
                    // Floors merely near the bar lower the ceiling too, but the roof below takes
                    // only standing floors that overlap the bar. A moving floor can therefore make
                    // the room too low without ever counting as cover.
                    ceiling = std::min(ceiling, o.lowerBound.y);
                    if (!moving && o.lowerBound.y - box.upperBound.y < characterHeight &&
                        o.upperBound.x > box.lowerBound.x && o.lowerBound.x < box.upperBound.x)
                        roof.emplace_back(std::max(o.lowerBound.x, box.lowerBound.x),
                                          std::min(o.upperBound.x, box.upperBound.x));
                }
            const float room = ceiling - box.upperBound.y;
            // Example with tiles 32 high, so a character of 64: a bar top at 100 under a floor at
            // 148 leaves 48, which is too low and prints as 1.50 tiles. A floor at 164 leaves 64
            // and passes.
            if (room >= characterHeight)
                continue;
            // Sweeps the cover from left to right, which needs the pieces sorted by start. For a
            // bar from 0 to 64, pieces 0-32 and 32-64 carry `covered` to 64 and close the roof;
            // with 0-32 and 40-64 it stays at 32, leaving a gap to fall through.
            std::sort(roof.begin(), roof.end());
            float covered = box.lowerBound.x;
            for (const auto& [from, to] : roof)
                if (from <= covered + 0.5f)
                    covered = std::max(covered, to);
            const bool roofed = ceiling < blockTop && covered >= box.upperBound.x - 0.5f;
            if (roofed)
                continue;
            const eng::Vec2 first = platform->GetCoordinate();
            char line[200];
            std::snprintf(line, sizeof line,
                          "pocket lower than the character over a bar beside the break-away platform at column %d, "
                          "row %d (%.2f tiles under the %s)",
                          int(first.x), int(first.y), room / tile.height,
                          ceiling < blockTop ? "floor above" : "top of the block");
            report.problems.push_back(line);
        }
    }
}

void examine(CMOXBlock* block, CMOXBlockLintReport& report)
{
    // Set before the checks, so lintXML does not add the captured log lines to a map that did
    // load.
    report.loaded = true;
    report.columns = int(block->getBlockSize().width);
    report.rows = int(block->getBlockSize().height);
    checkTypeWords(block, report);

    // The reader places tiles relative to the block layer and hands some
    // sprites over to it: give the block a stand-in parent.
    b2World world(b2Vec2(0, -10));
    // Declared after the world, so it is released before it.
    eng::RefPtr<eng::Node> host = eng::Node::create();
    host->addChild(block);
    // World and screen width are set before the bodies are built. The width is the game's full
    // column count in this map's own tile size, so the pocket widths come out right for maps of
    // any tile size.
    block->setPhysicsWorld(&world);
    block->setScreenWidth(float(CMOXBlock::MaxColumns) * block->getTileSize().width);
    block->addPhysicsToBlock();

    // Goes by the layers' visibility after addPhysicsToBlock has run, so this cannot move above
    // that call.
    for (const auto& child : block->getChildren())
        if (auto* layer = dynamic_cast<eng::TMXLayer*>(child.get()); layer && !layer->isVisible())
            report.problems.push_back(
                "layer \"" + layer->getLayerName() +
                "\" mixes platforms with item places (item places must have a layer of their own)");

    auto& platforms = block->getPlatforms();
    if (platforms.empty())
        report.problems.push_back("no platforms");
    // Cells of each row: 0 empty, 1 floor, 2 a way down.
    std::vector<std::vector<int>> cells(std::size_t(report.rows), std::vector<int>(std::size_t(report.columns), 0));
    // Doors and the doors that buttons open are gathered separately and compared after the loop,
    // because a button may come later in the list than its door.
    std::set<CMOXTunnelDoorPlatform*> openedDoors;
    std::vector<CMOXTunnelDoorPlatform*> doors;
    for (auto& platform : platforms) {
        ++report.platforms[kindOf(platform.get())];
        // The larger mark wins when two platforms share a cell, so a ladder through a floor stays
        // a way down. Tiles outside the map are left out of the grid, which also keeps the
        // indexing in range.
        const int mark = isWayDown(platform.get()) ? 2 : 1;
        for (auto& tile : platform->getTileElements()) {
            const eng::Vec2 c = tile->getTileCoordinate();
            if (c.y >= 0 && c.y < float(report.rows) && c.x >= 0 && c.x < float(report.columns))
                cells[std::size_t(c.y)][std::size_t(c.x)] = std::max(cells[std::size_t(c.y)][std::size_t(c.x)], mark);
        }
        if (platform->IsTunnelButtonPlatform()) {
            auto* button = static_cast<CMOXTunnelButtonPlatform*>(platform.get());
            if (button->getTunnelDoor())
                openedDoors.insert(button->getTunnelDoor());
            else
                report.problems.push_back("tunnel button at " + std::to_string(int(platform->GetCoordinate().x)) + "," +
                                          std::to_string(int(platform->GetCoordinate().y)) + " opens no door");
        }
        if (platform->IsTunnelDoorPlatform())
            doors.push_back(static_cast<CMOXTunnelDoorPlatform*>(platform.get()));
    }
    for (CMOXTunnelDoorPlatform* door : doors)
        if (!openedDoors.count(door))
            report.problems.push_back("tunnel door at " + std::to_string(int(door->GetCoordinate().x)) + "," +
                                      std::to_string(int(door->GetCoordinate().y)) + " has no button before it");

    checkPockets(block, cells, report);
    checkBars(block, report);

    // Rows are passed from the top: the first row without a way down ends
    // what the character can reach.
    report.passableFromAbove = true;
    // Row 0 is the top. The marks 1 1 1 1 stop the character, while 1 1 0 1 (a gap) and 1 2 1 1 (a
    // ladder, say) let it through. The search stops at the first closed row, so rows below it are
    // not reported until that one is opened.
    for (int y = 0; y < report.rows; ++y) {
        const auto& row = cells[std::size_t(y)];
        // Matters for a map with no columns: its rows hold neither floor nor way, and must not be
        // taken for closed ones.
        const bool floor = std::any_of(row.begin(), row.end(), [](int v) { return v > 0; });
        const bool way = std::any_of(row.begin(), row.end(), [](int v) { return v != 1; });
        if (floor && !way) {
            report.passableFromAbove = false;
            report.problems.push_back("row " + std::to_string(y) + " has no way down");
            break;
        }
    }

    // The place lists are counted while the block is still whole, before destroy.
    report.places["coin"] = int(block->getItemPlaceHolders().size());
    report.places["2x2 first"] = int(block->getTwoCrossTwoPlaceHoldersPriorityOne().size());
    report.places["2x2 second"] = int(block->getTwoCrossTwoPlaceHoldersPriorityTwo().size());
    report.places["box"] = int(block->getPlaceHoldersForBox().size());
    report.places["ladder"] = int(block->getPlaceHoldersOnLadder().size());
    report.places["tunnel"] = int(block->getPlaceHoldersOnTunnel().size());
    // Done while the local world still exists, since that world goes when this function returns.
    // The caller's reference keeps the block itself alive after it leaves the host.
    block->destroy();
    block->removeFromParentAndCleanup(true);
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    // The bytes are read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative and fall into the control-character branch. As it is they pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                // The escape takes six characters and the terminator, so eight bytes are enough.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

std::string jsonCounts(const std::map<std::string, int>& counts)
{
    // Kinds with a count of 0 stay in the JSON, unlike in textCounts. The map keeps its keys
    // sorted, so the output order is stable between runs.
    std::string out = "{";
    bool first = true;
    for (const auto& [kind, n] : counts) {
        out += (first ? "" : ", ") + jsonString(kind) + ": " + std::to_string(n);
        first = false;
    }
    return out + "}";
}

std::string textCounts(const std::map<std::string, int>& counts)
{
    std::string out;
    for (const auto& [kind, n] : counts) {
        // Zero counts are dropped for the reader: coin 4 and box 0 print as "coin 4", and a map of
        // nothing but zeros as "none".
        if (n == 0)
            continue;
        out += (out.empty() ? "" : ", ") + kind + " " + std::to_string(n);
    }
    return out.empty() ? "none" : out;
}

} // namespace

CMOXBlockLintReport CMOXBlockLint::lintXML(const std::string& xml, const std::string& name)
{
    CMOXBlockLintReport report;
    report.file = name;
    // The reader's own log lines say why a map is refused.
    std::vector<std::string> lines;
    {
        // Declared before the block, so it outlives it; the lines are copied out before the
        // capture ends.
        eng::LogCapture capture;
        eng::RefPtr<CMOXBlock> block = CMOXBlock::createWithXML(xml, name);
        if (block)
            examine(block.get(), report);
        lines = capture.lines();
    }
    // The log lines become problems only for a refused map; the fallback sentence makes sure that
    // a refusal without any log line still shows up as a problem.
    if (!report.loaded) {
        for (const std::string& line : lines)
            report.problems.push_back(line);
        if (lines.empty())
            report.problems.push_back("not a readable level block");
    }
    // Drained after the block's reference is gone, so that autoreleased objects do not pile up
    // over a folder of maps. It is the caller's current pool: autoreleased objects the caller
    // still needs must be retained before this call.
    eng::AutoreleasePool::current().drain();
    return report;
}

CMOXBlockLintReport CMOXBlockLint::lintFile(const std::string& path)
{
    // Binary mode hands the text to the reader byte for byte, without line-end conversion. A file
    // that does not open still gives a report, so it appears in the output instead of vanishing.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        CMOXBlockLintReport report;
        report.file = path;
        report.problems.push_back("cannot be opened");
        return report;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return lintXML(text.str(), path);
}

std::vector<CMOXBlockLintReport> CMOXBlockLint::lintPaths(const std::vector<std::string>& paths)
{
    namespace fs = std::filesystem;
    // Reports follow the order of the given paths, and a path given twice is examined twice. A
    // file named directly is read whatever its extension, while a folder search takes the exact
    // extension ".tmx".
    std::vector<CMOXBlockLintReport> reports;
    for (const std::string& path : paths) {
        // The error-code overloads keep file system errors from throwing. If the walk through a
        // folder fails midway it ends there, and the files found so far are still examined.
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<std::string> files;
            for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec) && it->path().extension() == ".tmx")
                    files.push_back(it->path().string());
            // Directory iteration has no fixed order; sorting makes two runs over the same folder
            // comparable.
            std::sort(files.begin(), files.end());
            for (const std::string& file : files)
                reports.push_back(lintFile(file));
        } else if (fs::is_regular_file(path, ec)) {
            reports.push_back(lintFile(path));
        } else {
            CMOXBlockLintReport report;
            report.file = path;
            report.problems.push_back("no such file or directory");
            reports.push_back(report);
        }
    }
    return reports;
}

bool CMOXBlockLint::anyProblem(const std::vector<CMOXBlockLintReport>& reports)
{
    // False for an empty list, since there is then no report to fail.
    return std::any_of(reports.begin(), reports.end(), [](const CMOXBlockLintReport& r) { return !r.ok(); });
}

std::string CMOXBlockLint::toText(const std::vector<CMOXBlockLintReport>& reports)
{
    std::string out;
    for (const CMOXBlockLintReport& r : reports) {
        out += r.file + ":";
        // A map that did not load has no size or counts worth printing, so its entry goes straight
        // to the problems.
        if (r.loaded) {
            out += ' ';
            out += std::to_string(r.columns);
            out += " x ";
            out += std::to_string(r.rows);
            out += " tiles\n";
            out += "  platforms: " + textCounts(r.platforms) + "\n";
            out += "  places: " + textCounts(r.places) + "\n";
            out += std::string("  passable from above: ") + (r.passableFromAbove ? "yes" : "no") + "\n";
        } else {
            out += " not loaded\n";
        }
        for (const std::string& problem : r.problems)
            out += "  problem: " + problem + "\n";
    }
    // The closing line counts maps, not problems: three maps, one of them with five problems, give
    // "3 blocks, 1 with problems".
    int bad = 0;
    for (const CMOXBlockLintReport& r : reports)
        bad += r.ok() ? 0 : 1;
    out += std::to_string(reports.size()) + " blocks, " + std::to_string(bad) + " with problems\n";
    return out;
}

std::string CMOXBlockLint::toJson(const std::vector<CMOXBlockLintReport>& reports)
{
    std::string out = "[";
    // One object per line, with the separator written before each entry but the first, so no comma
    // trails. An empty list skips the loop and yields "[]".
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const CMOXBlockLintReport& r = reports[i];
        out += i ? ",\n " : "\n ";
        out += "{\"file\": " + jsonString(r.file) + ", \"loaded\": " + (r.loaded ? "true" : "false") +
               ", \"columns\": " + std::to_string(r.columns) + ", \"rows\": " + std::to_string(r.rows) +
               ", \"platforms\": " + jsonCounts(r.platforms) + ", \"places\": " + jsonCounts(r.places) +
               ", \"passable_from_above\": " + (r.passableFromAbove ? "true" : "false") + ", \"problems\": [";
        // Problem texts quote tile words and layer names from the map, so they go through
        // jsonString like the file name does.
        for (std::size_t k = 0; k < r.problems.size(); ++k)
            out += (k ? ", " : "") + jsonString(r.problems[k]);
        out += "]}";
    }
    out += reports.empty() ? "]\n" : "\n]\n";
    return out;
}
