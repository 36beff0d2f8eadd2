/*
 * Turns the tile map of one level block into platforms with physics bodies and into places where
 * items can spawn. Loading checks the map's size, builds its layers and prepares an empty grid of
 * places; maps read from files are remembered between blocks. addPhysicsToBlock then walks the
 * layers, groups neighbouring tiles of one type into platforms, and passes a layer with item
 * markers to GetPositionsForItems. That scan fills the lists the spawn getters draw from, so they
 * find nothing before it has run. Cells are addressed by column and row, and a smaller row lies
 * higher up.
 */
#include "game/level/CMOXBlock.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXLayer.h"
#include "engine/tmx/TMXMapInfo.h"
#include "game/elements/CMOXAppearPlatform.h"
#include "game/elements/CMOXBreakAwayPlatform.h"
#include "game/elements/CMOXConveyerBeltPlatform.h"
#include "game/elements/CMOXDisAppearPlatform.h"
#include "game/elements/CMOXIntervalBlockerPlatform.h"
#include "game/elements/CMOXLadderPlatform.h"
#include "game/elements/CMOXMovablePlatform.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/elements/CMOXTunnelButtonPlatform.h"
#include "game/elements/CMOXTunnelDoorPlatform.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace {

// Tile sets of the blocks are resolved below this resource folder.
constexpr const char* kTileSetFolder = "objects/platforms";

// Relies on the item types being consecutive in the enum: a value inserted between these two would
// count as an item marker too.
bool isItemType(int t)
{
    return t >= PlatformItemCoin && t <= PlatformItemBox;
}

} // namespace

// Returns null when the file cannot be loaded. The result is autoreleased, so a caller that wants
// to keep it must retain it or add it to a parent.
CMOXBlock* CMOXBlock::create(const std::string& file)
{
    auto* block = new CMOXBlock();
    if (!block->initWithTMXFile(file)) {
        // Deleted directly, because the failed block has not been handed to the autorelease pool
        // yet.
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

CMOXBlock::~CMOXBlock()
{
    // Bodies must not outlive the block that placed them in the world.
    if (platformsBuilt)
        destroy();
}

namespace {

// A block file read once: its text and the map read from it.
struct ReadBlock {
    // Kept in full, so that a file with a doubtful stamp can be compared with its earlier content.
    std::string text;
    // The name the map was read under. An entry serves only requests that use this same name, even
    // if another name leads to the same full path.
    std::string name;
    eng::RefPtr<eng::TMXMapInfo> info;
    // Shared with the blocks made from this entry, so a gid looked up by one of them is known to
    // the others.
    std::shared_ptr<std::vector<CMOXBlock::GidWords>> words;
    // The file's stamp when the text was last read or found unchanged, and
    // whether the same stamp later is sure to mean the same text.
    std::optional<eng::FileUtils::FileStamp> stamp;
    // While this is false, the next request reads the file and compares its text instead of
    // relying on the stamp.
    bool settled = false;
};

// Maps of the block files read so far, by full path. A run draws the same
// few dozen files again and again. A file is read again only when its stamp
// changed or was too fresh to tell a change (just written); a text that
// differs from the last one is read as a map anew.
std::map<std::string, ReadBlock>& readBlocks()
{
    static std::map<std::string, ReadBlock> blocks;
    return blocks;
}

constexpr std::size_t kMaxReadBlocks = 256;

} // namespace

// Has three ways to its map: a settled, unchanged stamp reuses the remembered map without reading
// the file; equal text reuses it after a read; anything else is parsed anew. The first two take
// over the shared gid words before building.
bool CMOXBlock::initWithTMXFile(const std::string& file)
{
    auto& files = eng::FileUtils::getInstance();
    // All go through the file name, whose place in the asset tree (with its
    // path checks) is looked up once and remembered.
    const std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        eng::log("CMOXBlock: level block '%s' not found", file.c_str());
        return false;
    }
    // May be empty. The shortcut below is then skipped and the file's text decides.
    const std::optional<eng::FileUtils::FileStamp> stamp = files.getFileStamp(file);
    auto& cache = readBlocks();
    auto it = cache.find(path);
    if (it != cache.end() && it->second.name == file && stamp && it->second.settled && it->second.stamp == stamp) {
        gidWords = it->second.words;
        return initWithMapInfo(it->second.info.get(), file);
    }
    std::optional<std::vector<std::uint8_t>> bytes = files.getDataFromFile(file);
    if (!bytes) {
        eng::log("CMOXBlock: level block '%s' cannot be read", file.c_str());
        return false;
    }
    if (it != cache.end()) {
        ReadBlock& read = it->second;
        // The sizes are compared first, so the byte comparison stays within both buffers.
        if (read.name == file && read.text.size() == bytes->size() &&
            std::memcmp(read.text.data(), bytes->data(), read.text.size()) == 0) {
            // The text is the same although the stamp may have moved. Storing the new stamp lets a
            // later request skip the read once it has settled.
            read.stamp = stamp;
            read.settled = stamp && stamp->isSettled();
            gidWords = read.words;
            return initWithMapInfo(read.info.get(), file);
        }
        // Outdated text. Blocks made from it keep their gid words alive through the shared
        // pointer.
        cache.erase(it);
    }
    std::string xml(bytes->begin(), bytes->end());
    eng::RefPtr<eng::TMXMapInfo> info = eng::TMXMapInfo::createWithXML(xml, kTileSetFolder, file);
    if (!info)
        return false; // the map reader logged why
    // The map is remembered only after a block was built from it, so a file that fails here is
    // read and reported again on the next try.
    if (!initWithMapInfo(info.get(), file))
        return false;
    // The whole cache goes at once when it is full. That costs only new reads, as blocks in use do
    // not depend on its entries.
    if (cache.size() >= kMaxReadBlocks)
        cache.clear();
    // Starts an empty word list, since gids have their meaning only within the map they came from.
    gidWords = std::make_shared<std::vector<GidWords>>();
    cache[path] = ReadBlock{std::move(xml), file, info, gidWords, stamp, stamp && stamp->isSettled()};
    return true;
}

void CMOXBlock::purgeReadBlocks()
{
    // Existing blocks keep their gid words; the next block of each file is read from the file
    // again.
    readBlocks().clear();
}

// Builds a block from text in memory and bypasses the cache of read files. Its gid word list is
// its own, made when a gid is first looked up.
CMOXBlock* CMOXBlock::createWithXML(const std::string& xml, const std::string& name)
{
    auto* block = new CMOXBlock();
    if (!block->initWithBlockXML(xml, name)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool CMOXBlock::initWithBlockXML(const std::string& xml, const std::string& file)
{
    eng::RefPtr<eng::TMXMapInfo> info = eng::TMXMapInfo::createWithXML(xml, kTileSetFolder, file);
    if (!info)
        return false; // the map reader logged why
    return initWithMapInfo(info.get(), file);
}

// The common end of both ways to load. It leaves the block with layers and an empty grid of
// places, but without platforms or bodies; those come with addPhysicsToBlock.
bool CMOXBlock::initWithMapInfo(eng::TMXMapInfo* info, const std::string& file)
{
    if (info->getMapWidth() > MaxColumns || info->getMapHeight() > MaxRows) {
        eng::log("CMOXBlock: level block '%s' is %d x %d tiles; blocks are at most %d x %d", file.c_str(),
                 info->getMapWidth(), info->getMapHeight(), MaxColumns, MaxRows);
        return false;
    }
    if (info->getMapWidth() < 1 || info->getMapHeight() < 1) {
        eng::log("CMOXBlock: level block '%s' has no cells", file.c_str());
        return false;
    }
    if (!buildWithMapInfo(info))
        return false;

    // This setting is shared by the whole game, so the block loaded last decides it.
    CMOXGameManager::sharedGameManager()->setTileSize(getTileSize());
    // Counted in tiles, and used as the bounds of the cell loops and grids below.
    BlockSize = getMapSize();
    const int width = int(BlockSize.width), height = int(BlockSize.height);
    // Indexed by column first, then row. The entries start as null, and GetPlaceholderAtIndex
    // makes each place when it is first asked for.
    PlaceHolderMap.assign(std::size_t(width), {});
    for (auto& column : PlaceHolderMap) {
        column.reserve(std::size_t(height));
        for (int y = 0; y < height; ++y)
            column.pushBack(nullptr);
    }
    // Stored row by row, unlike PlaceHolderMap: in a block 10 tiles wide, column 3 of row 2 is
    // entry 2 * 10 + 3 = 23.
    cellsTakenByTiles.assign(std::size_t(width * height), false);
    // Read once at loading; CreateTile compares tile positions with it to find those at the right
    // screen edge.
    screenWidth = eng::Director::getInstance()->getVisibleSize().width;
    return true;
}

// --- Cells -------------------------------------------------------------------

const CMOXBlock::Cell* CMOXBlock::cellAt(eng::TMXLayer* layer, int x, int y) const
{
    // Returns null outside the block, which solid and the type getters treat as an empty cell. The
    // pointer holds only until another layer is asked for, because a single table serves one layer
    // at a time.
    const int width = int(BlockSize.width), height = int(BlockSize.height);
    if (x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    if (layer != cellsLayer) {
        // Building a block asks for each cell several times: the layer's
        // cells are looked up once, with their words.
        const auto& gids = layer->getTiles();
        const eng::Size size = layer->getLayerSize();
        const int lw = int(size.width), lh = int(size.height);
        // Resetting the full table leaves cells empty where the layer is smaller than the block.
        cells.assign(std::size_t(width * height), Cell{});
        for (int cy = 0; cy < std::min(height, lh); ++cy) {
            for (int cx = 0; cx < std::min(width, lw); ++cx) {
                // The source index uses the layer's width, the target index the block's. With a
                // layer 12 wide in a block 10 wide, column 3 of row 2 is read from 27 and stored
                // at 23.
                const std::size_t i = std::size_t(cy) * std::size_t(lw) + std::size_t(cx);
                const std::uint32_t gid = i < gids.size() ? eng::tmxTileId(gids[i]) : 0;
                if (!gid)
                    continue;
                const GidWords& w = wordsOf(gid);
                // The words are copied at once, since the next wordsOf call may move or overwrite
                // what the reference points to.
                cells[std::size_t(cy * width + cx)] = Cell{gid, w.type, w.posType};
            }
        }
        // The layer is recognised by its address alone, so cellsLayer must be reset whenever a
        // layer's tiles change or the layer goes away.
        cellsLayer = layer;
    }
    return &cells[std::size_t(y * width + x)];
}

// Cells outside the block count as empty, so neighbours of border tiles can be asked for without a
// range check.
bool CMOXBlock::solid(eng::TMXLayer* layer, int x, int y) const
{
    const Cell* cell = cellAt(layer, x, y);
    return cell && cell->gid != 0;
}

// Gives 0 for a missing or null property; otherwise the game manager translates the text into its
// enum number.
static int wordProperty(const eng::ValueMap& properties, const char* key)
{
    auto it = properties.find(key);
    if (it == properties.end() || it->second.isNull())
        return 0;
    return CMOXGameManager::sharedGameManager()->GetTileEnumFromString(it->second.asString());
}

// The returned reference is valid only until the next call: the list may grow and move, and large
// gids share one scratch entry.
const CMOXBlock::GidWords& CMOXBlock::wordsOf(std::uint32_t gid) const
{
    // A block asks for the words of its few tile kinds over and over: each
    // gid is looked up once for all the blocks of a file.
    constexpr std::uint32_t kRemembered = 4096;
    static const GidWords none;
    // Gids from 4096 up are looked up on each call, which keeps a single large gid from stretching
    // the list.
    if (gid >= kRemembered) {
        scratchWords = {wordProperty(getPropertiesForGID(gid), "type"),
                        wordProperty(getPropertiesForGID(gid), "posType"), true};
        return scratchWords;
    }
    if (!gidWords)
        gidWords = std::make_shared<std::vector<GidWords>>();
    std::vector<GidWords>& words = *gidWords;
    // Grows just far enough to hold this gid: 37 on an empty list makes 38 entries, and the others
    // stay unknown until they are asked for.
    if (gid >= words.size())
        words.resize(gid + 1);
    GidWords& w = words[gid];
    if (!w.known)
        w = {wordProperty(getPropertiesForGID(gid), "type"), wordProperty(getPropertiesForGID(gid), "posType"), true};
    return gid ? w : none;
}

int CMOXBlock::cellType(eng::TMXLayer* layer, int x, int y) const
{
    const Cell* cell = cellAt(layer, x, y);
    return cell ? cell->type : 0;
}

int CMOXBlock::cellPosType(eng::TMXLayer* layer, int x, int y) const
{
    const Cell* cell = cellAt(layer, x, y);
    return cell ? cell->posType : 0;
}

// Makes the place on the first request and returns that same object afterwards, so the lists of
// places can compare pointers. Null means the cell lies outside the map.
CMOXItemPlaceHolder* CMOXBlock::GetPlaceholderAtIndex(int x, int y) const
{
    if (x < 0 || y < 0 || std::size_t(x) >= PlaceHolderMap.size())
        return nullptr;
    auto& column = PlaceHolderMap[std::size_t(x)];
    if (std::size_t(y) >= column.size())
        return nullptr;
    if (CMOXItemPlaceHolder* place = column[std::size_t(y)])
        return place;
    CMOXItemPlaceHolder* place = CMOXItemPlaceHolder::create();
    place->setCoordinate(eng::Vec2(float(x), float(y)));
    const int width = int(BlockSize.width);
    // Takes on the note markCellTakenByTile left for this cell before its place existed.
    if (x < width && std::size_t(y * width + x) < cellsTakenByTiles.size() &&
        cellsTakenByTiles[std::size_t(y * width + x)]) {
        place->setCanPlaceItem(false);
        place->setIsOccupied(true);
    }
    *(column.begin() + y) = place;
    return place;
}

// Makes the places still missing first, so the caller finds no null entries in the grid.
std::vector<eng::RefVector<CMOXItemPlaceHolder>>& CMOXBlock::getPlaceHolderMap()
{
    for (std::size_t x = 0; x < PlaceHolderMap.size(); ++x)
        for (std::size_t y = 0; y < PlaceHolderMap[x].size(); ++y)
            GetPlaceholderAtIndex(int(x), int(y));
    return PlaceHolderMap;
}

void CMOXBlock::markCellTakenByTile(int x, int y)
{
    if (x < 0 || y < 0 || std::size_t(x) >= PlaceHolderMap.size() ||
        std::size_t(y) >= PlaceHolderMap[std::size_t(x)].size())
        return;
    // A place not made yet only notes it, and takes it on when it is made.
    const int width = int(BlockSize.width);
    const std::size_t cell = std::size_t(y * width + x);
    if (!PlaceHolderMap[std::size_t(x)][std::size_t(y)] && x < width && cell < cellsTakenByTiles.size()) {
        cellsTakenByTiles[cell] = true;
        return;
    }
    // The place was made earlier, for instance by an item layer already read, so it is closed
    // directly.
    CMOXItemPlaceHolder* place = GetPlaceholderAtIndex(x, y);
    place->setCanPlaceItem(false);
    place->setIsOccupied(true);
}

// --- Building the platforms ----------------------------------------------------

void CMOXBlock::addPhysicsToBlock()
{
    // Builds once in a block's life: the flag stays set even after destroy.
    if (platformsBuilt)
        return;
    // Without a world of its own, the block uses that of the running game layer.
    if (!physicsWorld)
        if (CMOXGameLayer* run = CMOXGameManager::sharedGameManager()->getGameLayer())
            physicsWorld = run->getPhysicsWorld();
    if (!physicsWorld) {
        eng::log("CMOXBlock: no physics world for block '%s'", BlockIdentifier.c_str());
        return;
    }
    // Set only once a world is found, so a call that came too early can be repeated.
    platformsBuilt = true;
    const int width = int(BlockSize.width), height = int(BlockSize.height);
    std::vector<eng::TMXLayer*> layersToHide;
    std::vector<bool> used(std::size_t(width * height));

    // Raising a layer's z-order reorders the children: walk a snapshot.
    std::vector<eng::TMXLayer*> layers;
    for (const auto& child : getChildren())
        if (auto* layer = dynamic_cast<eng::TMXLayer*>(child.get()))
            layers.push_back(layer);

    // The table may stem from a request made before the layers last changed, so the walk starts
    // with a fresh one.
    cellsLayer = nullptr;
    for (eng::TMXLayer* layer : layers) {
        // Layers cover the same cells, so a cell used in one layer must be free again in the next.
        std::fill(used.begin(), used.end(), false);
        bool itemLayer = false;
        bool tilesRead = false;
        for (int y = 0; y < height && !itemLayer; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows are scanned from left to right, so the first unused cell of a row's run is
                // also its leftmost one and a valid start for GetTilesForPlatform.
                if (!solid(layer, x, y) || used[std::size_t(y * width + x)])
                    continue;
                const int t = cellType(layer, x, y);
                eng::RefVector<CMOXTile> tiles;
                if (isItemType(t)) {
                    // The first marker hands over the rest of the layer: the call reads from this
                    // cell to the last row, and the scan of this layer then ends.
                    GetPositionsForItems(layer, eng::Vec2(float(x), float(y)));
                    if (!tilesRead) {
                        // Only noted here; the walk still uses its plain layer pointers, so the
                        // removal waits until it is over.
                        layersToHide.push_back(layer);
                    } else {
                        // Its tiles hold on to the layer and its sprites: the
                        // layer stays in the map, out of sight.
                        eng::log("CMOXBlock: layer '%s' of block '%s' mixes platforms with item places",
                                 layer->getLayerName().c_str(), BlockIdentifier.c_str());
                        layer->setVisible(false);
                    }
                    itemLayer = true;
                    break;
                }
                // From here on the layer supplies sprites to platform tiles and may no longer be
                // removed.
                tilesRead = true;
                if (t == PlatformMove)
                    reorderChild(layer, 20);
                if (t == PlatformLadder || t == PlatformTunnel) {
                    // One ladder or tunnel is enough to rule out boxes for the whole block.
                    CanPlaceBox = false;
                    (t == PlatformLadder ? ContainsLadder : ContainsTunnel) = true;
                    tiles = GetTilesForLadder(layer, eng::Vec2(float(x), float(y)), used);
                } else {
                    tiles = GetTilesForPlatform(layer, eng::Vec2(float(x), float(y)), used);
                }
                CMOXPlatform* platform = CreatePlatform(tiles, t);
                if (!platform)
                    continue;
                insertPlatform(platform);
            }
        }
    }
    cellsLayer = nullptr; // the layers' cells may change from here on
    // Swapping with an empty vector gives the memory back, which clear alone would not.
    std::vector<Cell>().swap(cells);
    for (eng::TMXLayer* layer : layersToHide)
        removeChild(layer, true);
    // Runs after the walk, when each platform is in its sorted place and the movable pairs and
    // drawing orders are settled.
    for (auto& platform : platforms)
        platform->SetupPlatform();
}

// Collects the run of equal tiles to the right of start and marks its cells as used. An empty or
// used cell, another type or the block's border ends it. Ice in columns 2 to 4 with sand in column
// 5 gives three tiles, with the edges first, inner and last.
eng::RefVector<CMOXTile> CMOXBlock::GetTilesForPlatform(eng::TMXLayer* layer, eng::Vec2 start, std::vector<bool>& used)
{
    eng::RefVector<CMOXTile> tiles;
    const int width = int(BlockSize.width);
    const int x0 = int(start.x), y = int(start.y);
    const int t0 = cellType(layer, x0, y);
    auto free = [&](int x) {
        return x < width && solid(layer, x, y) && cellType(layer, x, y) == t0 && !used[std::size_t(y * width + x)];
    };
    for (int x = x0; free(x); ++x) {
        used[std::size_t(y * width + x)] = true;
        // A run of a single tile counts as first, not last.
        const EEdgeTileType edge = x == x0 ? EdgeFirst : (free(x + 1) ? EdgeInner : EdgeLast);
        if (CMOXTile* tile = CreateTile(layer, x, y, t0, edge))
            tiles.pushBack(tile);
    }
    return tiles;
}

// Reads a strip two columns wide, row by row: from (4,2) it visits (4,2), (5,2), (4,3), (5,3) and
// so on, up to the first cell that does not match. Away from the right border a ladder or tunnel
// must therefore be two cells wide to become one platform.
eng::RefVector<CMOXTile> CMOXBlock::GetTilesForLadder(eng::TMXLayer* layer, eng::Vec2 start, std::vector<bool>& used)
{
    eng::RefVector<CMOXTile> tiles;
    const int width = int(BlockSize.width);
    const int x0 = int(start.x);
    const int t0 = cellType(layer, x0, int(start.y));
    int x = x0, y = int(start.y);
    // Below the last row solid answers false, which ends the loop before the used list is indexed
    // out of range.
    while (solid(layer, x, y) && cellType(layer, x, y) == t0 && !used[std::size_t(y * width + x)]) {
        used[std::size_t(y * width + x)] = true;
        if (CMOXTile* tile = CreateTile(layer, x, y, t0, EdgeNone))
            tiles.pushBack(tile);
        // In the block's last column there is no second cell, so the strip is one column wide
        // there.
        if (x == x0 + 1 || x == width - 1) {
            x = x0;
            ++y;
        } else {
            ++x;
        }
    }
    return tiles;
}

// Chooses the size and centre of the tile's collision box from its position in the run, its
// neighbours and the screen edge, then makes body and tile. Returns null when no tile could be
// made; the cell stays marked as taken.
CMOXTile* CMOXBlock::CreateTile(eng::TMXLayer* layer, int x, int y, int type, EEdgeTileType edge)
{
    const eng::Size ts = getTileSize();
    const float w = ts.width, h = ts.height;
    const eng::Vec2 cell{float(x), float(y)};
    // The block's own position goes into the bodies, so the block must be in its place before the
    // platforms are built.
    const eng::Vec2 p = getPosition() + layer->getPosition() + layer->getPositionAt(cell);
    markCellTakenByTile(x, y);

    eng::Size size(w, h);
    // The centre of the box relative to p. By default the box is as wide as the tile and centred
    // on it.
    eng::Vec2 anchor(w / 2, h / 2);
    bool bound = false;
    bool atScreenEdge = false;
    if (edge != EdgeNone) {
        EEdgeTileType e = edge;
        // Tells whether the run touches a solid tile of another platform on that side. Movable and
        // interval platforms do not count as neighbours, and an interval platform does not bind to
        // others.
        auto bindsTo = [&](int nx) {
            if (!solid(layer, nx, y) || type == PlatformInterval)
                return false;
            const int nt = cellType(layer, nx, y);
            return nt != PlatformMove && nt != PlatformInterval;
        };
        // An end touching another platform keeps its full width; the shortened end would leave a
        // gap between the two.
        if ((e == EdgeFirst && bindsTo(x - 1)) || (e == EdgeLast && bindsTo(x + 1))) {
            bound = true;
            e = EdgeInner;
        }
        // These types keep full-width tiles everywhere, at the screen edge as well.
        if (type == PlatformMove || type == PlatformDisappear || type == PlatformBreak || type == PlatformTunnelDoor) {
            // With tiles 64 wide and a screen of 640, this holds for positions below 64 and from
            // 566 on.
            e = EdgeInner;
        } else if (p.x < w || p.x >= screenWidth - w - 10) {
            // Screen-edge tiles reach one tile beyond the screen.
            atScreenEdge = true;
            size = eng::Size(2 * w, h);
            // For a tile 64 wide, the box of 128 covers -64 to 64 at the left edge and 0 to 128 at
            // the right edge, measured from the tile.
            anchor = p.x < w ? eng::Vec2(0, h / 2) : eng::Vec2(w, h / 2);
        }
        if (!atScreenEdge) {
            const bool interval = type == PlatformInterval;
            switch (e) {
            case EdgeFirst:
                // With a width of 64, a normal first tile gets a box 32 wide centred on 48,
                // covering 32 to 64, so its outer half does not collide. An interval tile gets 96
                // centred on 16, covering -32 to 64, half a tile beyond its own cell.
                size = eng::Size((interval ? 1.5f : 0.5f) * w, h);
                anchor = eng::Vec2((interval ? 0.25f : 0.75f) * w, h / 2);
                break;
            case EdgeLast:
                // The mirror image of the first tile: 0 to 32 for a normal tile 64 wide, 0 to 96
                // for an interval tile.
                size = eng::Size((interval ? 1.5f : 0.5f) * w, h);
                anchor = eng::Vec2((interval ? 0.75f : 0.25f) * w, h / 2);
                break;
            default:
                break;
            }
        }
    }

    CMOXTile* tile = createPhysicsElement(layer->getTileAt(cell), size, anchor, p, type);
    if (!tile)
        return nullptr;
    tile->setPosType(ETilePositionType(cellPosType(layer, x, y)));
    tile->setTileCoordinate(cell);
    tile->setParentLayer(layer);
    tile->setParentMap(this);
    // Ladder, tunnel and screen-edge tiles do not have this flag set here.
    if (edge != EdgeNone && !atScreenEdge)
        tile->setBoundToOtherPlatform(bound);
    return tile;
}

// Makes the body, then the tile that goes with it. Sizes and positions arrive in scene units and
// are divided by PTM for the physics world.
CMOXTile* CMOXBlock::createPhysicsElement(eng::Sprite* sprite, eng::Size size, eng::Vec2 anchor, eng::Vec2 p, int type)
{
    if (!sprite)
        return nullptr;
    const bool movable = type == PlatformMove;
    b2BodyDef bodyDef;
    bodyDef.type = movable ? b2_dynamicBody : b2_staticBody;
    // A movable body has its origin in the middle of its box, a static one at the tile's position
    // with the box shifted by the anchor. Either way the box is centred on p + anchor.
    bodyDef.position = movable ? b2Vec2((p.x + anchor.x) / PTM, (p.y + anchor.y) / PTM) : b2Vec2(p.x / PTM, p.y / PTM);
    b2Body* body = physicsWorld->CreateBody(&bodyDef);

    b2PolygonShape box;
    // SetAsBox expects half extents. The extra 0.25 makes the box a quarter of the tile's height:
    // for a height of 64 it is 16 high, covering 24 to 40 of the tile.
    const float hw = size.width / PTM / 2, hh = size.height / PTM / 2 * 0.25f;
    const b2Vec2 centre = movable ? b2Vec2(0, 0) : b2Vec2(anchor.x / PTM, anchor.y / PTM);
    box.SetAsBox(hw, hh, centre, 0);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = type == PlatformSand ? 1.0f : 0.2f;
    fixture.density = 1.0f;
    fixture.restitution = 0;
    // A sensor reports contacts but does not block, so bodies pass through a tunnel button.
    fixture.isSensor = type == PlatformTunnelButton;
    fixture.filter.categoryBits = 1;
    // Accepts every category; under Box2D's default filtering, a fixture whose own mask lacks bit
    // 1 still does not touch the tile.
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);

    CMOXTile* tile = nullptr;
    switch (type) {
    case PlatformMove:
        if (auto* movableTile = CMOXMovableTile::create(sprite, body)) {
            // Matches the body's origin, which lies in the middle of the box for movable tiles.
            movableTile->setAnchorpointForBody(eng::Vec2(0.5f, 0.5f));
            tile = movableTile;
        }
        break;
    case PlatformIce:
        tile = CMOXIcyTile::create(sprite, body);
        break;
    case PlatformSand:
        tile = CMOXMuddyTile::create(sprite, body);
        break;
    default:
        tile = CMOXTile::create(sprite, body);
        break;
    }
    if (!tile) {
        // No tile exists to refer to the body, so it is removed here and does not stay in the
        // world as an invisible obstacle.
        physicsWorld->DestroyBody(body);
        eng::log("CMOXBlock: tile of block '%s' could not be made", BlockIdentifier.c_str());
    }
    return tile;
}

// Wraps the tiles in the platform class for their type; types without a case of their own become a
// plain CMOXPlatform. An empty list gives null.
CMOXPlatform* CMOXBlock::CreatePlatform(const eng::RefVector<CMOXTile>& tiles, int type)
{
    if (tiles.empty())
        return nullptr;
    CMOXPlatform* platform = nullptr;
    switch (type) {
    case PlatformAppear:
        platform = CMOXAppearPlatform::create();
        break;
    case PlatformMove:
        if (auto* movable = CMOXMovablePlatform::create()) {
            // Every movable platform made here gets these same values; the map does not supply
            // them.
            movable->SetContinuousMotion(eng::Vec2(150, 0), eng::Vec2(150, 0), 60.0f);
            platform = movable;
        }
        break;
    case PlatformDisappear:
        platform = CMOXDisAppearPlatform::create();
        break;
    case PlatformBreak:
        platform = CMOXBreakAwayPlatform::create();
        break;
    case PlatformInterval:
        platform = CMOXIntervalBlockerPlatform::create();
        break;
    case PlatformIce:
        platform = CMOXIcyPlatform::create();
        break;
    case PlatformSand:
        platform = CMOXMuddyPlatform::create();
        break;
    case PlatformTurboBeltLeft:
    case PlatformTurboBeltRight:
        if (auto* belt = CMOXTurboConveyerBeltPlatform::create()) {
            belt->setConveyerBeltDirection(type == PlatformTurboBeltLeft ? -1 : 1);
            platform = belt;
        }
        break;
    case PlatformBeltLeft:
    case PlatformBeltRight:
        if (auto* belt = CMOXConveyerBeltPlatform::create()) {
            belt->setConveyerBeltDirection(type == PlatformBeltLeft ? -1 : 1);
            platform = belt;
        }
        break;
    case PlatformLadder:
        platform = CMOXLadderPlatform::create();
        break;
    case PlatformTunnel:
        platform = CMOXTunnelPlatform::create();
        break;
    case PlatformTunnelButton:
        if (auto* button = CMOXTunnelButtonPlatform::create()) {
            // Remembered for doors that the scan reaches later.
            currentTunnelButton = button;
            platform = button;
        }
        break;
    case PlatformTunnelDoor:
        if (auto* door = CMOXTunnelDoorPlatform::create()) {
            // A door is linked to the button made last, so the button must come first in the scan:
            // in an earlier layer, a higher row, or further left in the same row. Without one the
            // door stays unlinked.
            if (currentTunnelButton)
                currentTunnelButton->setTunnelDoor(door);
            platform = door;
        }
        break;
    default:
        platform = CMOXPlatform::create();
        break;
    }
    if (!platform) {
        eng::log("CMOXBlock: platform of type %d in block '%s' could not be made", type, BlockIdentifier.c_str());
        // The tiles already have bodies in the world, and without a platform nothing would remove
        // them later.
        for (auto& tile : tiles)
            tile->destroyElement();
        return nullptr;
    }
    platform->setTileElements(tiles);
    return platform;
}

void CMOXBlock::insertPlatform(CMOXPlatform* platform)
{
    // Movable platforms sharing a row move as a pair.
    CMOXPlatform* last = platforms.back();
    // Looks only at the last platform in the list, before the new one goes in. Within a layer the
    // scan runs left to right, so that is the left neighbour when both share a row.
    if (last && last->IsMovablePlatform() && platform->IsMovablePlatform() &&
        last->GetPlatformPositionWithinBlock().y == platform->GetPlatformPositionWithinBlock().y) {
        auto* right = static_cast<CMOXMovablePlatform*>(platform);
        auto* left = static_cast<CMOXMovablePlatform*>(last);
        right->setIsRowMovable(true);
        left->setIsRowMovable(true);
        right->setChildRowPlatform(left);
        left->setParentRowPlaform(right);
    }

    // Sorted by row, then column.
    const eng::Vec2 c = platform->GetCoordinate();
    // With platforms at (0,1), (4,1) and (2,3), a new one at (3,1) passes no row, then one column,
    // and goes in at index 1.
    std::size_t i = 0;
    while (i < platforms.size() && c.y > platforms[i]->GetCoordinate().y)
        ++i;
    while (i < platforms.size() && c.y == platforms[i]->GetCoordinate().y && c.x > platforms[i]->GetCoordinate().x)
        ++i;
    platforms.insert(i, platform);

    // Platforms sharing a row with a movable one are drawn above the map.
    for (std::size_t k = 1; k < platforms.size(); ++k) {
        // The whole list is checked after each insertion, because the new platform changes who
        // stands next to whom.
        CMOXPlatform* p = platforms[k];
        CMOXPlatform* q = platforms[k - 1];
        const float py = p->GetPlatformPositionWithinBlock().y;
        if (py != q->GetPlatformPositionWithinBlock().y)
            continue;
        if (p->IsMovablePlatform() || q->IsMovablePlatform()) {
            p->setPlatformOrder(14);
            q->setPlatformOrder(12);
        }
        if (k > 1) {
            CMOXPlatform* r = platforms[k - 2];
            // Catches a movable platform two places back, which the pair test misses, and gives
            // all three separate orders. For fixed, movable, fixed in one row the result is 12,
            // 13, 14 from left to right.
            if (r->GetPlatformPositionWithinBlock().y == py &&
                (p->IsMovablePlatform() || q->IsMovablePlatform() || r->IsMovablePlatform())) {
                p->setPlatformOrder(14);
                q->setPlatformOrder(13);
                r->setPlatformOrder(12);
            }
        }
    }

    // This comes before SetupPlatform, so the spawn positions must be obtainable from the tiles
    // alone.
    if (platform->IsTunnelPlatform()) {
        for (auto& place : platform->GetSpawnPositions())
            PlaceHoldersOnTunnel.pushBack(place.get());
    } else if (platform->IsLadderPlatform()) {
        for (auto& place : platform->GetSpawnPositions())
            PlaceHoldersOnLadder.pushBack(place.get());
    }
}

// --- Item places ---------------------------------------------------------------

void CMOXBlock::GetPositionsForItems(eng::TMXLayer* layer, eng::Vec2 start)
{
    // Each call starts the lists afresh, so a later marker layer replaces what an earlier one
    // gave.
    TwoCrossTwoPlaceHoldersPriorityOne.clear();
    TwoCrossTwoPlaceHoldersPriorityTwo.clear();
    PlaceHoldersForBox.clear();
    eng::RefVector<CMOXItemPlaceHolder> result;
    const eng::Size ts = getTileSize();
    const int width = int(BlockSize.width), height = int(BlockSize.height);
    for (int y = int(start.y); y < height; ++y) {
        // Only the first row starts at the given column. The cells before it were already scanned
        // and held no marker.
        for (int x = y == int(start.y) ? int(start.x) : 0; x < width; ++x) {
            if (!solid(layer, x, y))
                continue;
            CMOXItemPlaceHolder* place = GetPlaceholderAtIndex(x, y);
            const eng::Vec2 cell{float(x), float(y)};
            // Reopens the cell even if a platform tile of an earlier layer had taken it; the layer
            // read last decides.
            place->setCanPlaceItem(true);
            place->setIsOccupied(false);
            // The centre of the cell in the block's coordinates; pointInParent converts it when
            // the place is drawn.
            place->setPositionWithinBlock(layer->getPositionAt(cell) + eng::Vec2(ts.width / 2, ts.height / 2));
            switch (cellType(layer, x, y)) {
            case PlatformItemCoin:
                result.pushBack(place);
                break;
            case PlatformItemTwoByTwoFirst:
            case PlatformItemTwoByTwoSecond: {
                // The anchor is the square's lower-left cell; a square that
                // would reach above or beside the map is not offered.
                CMOXItemPlaceHolder* right = GetPlaceholderAtIndex(x + 1, y);
                CMOXItemPlaceHolder* above = GetPlaceholderAtIndex(x, y - 1);
                CMOXItemPlaceHolder* aboveRight = GetPlaceholderAtIndex(x + 1, y - 1);
                if (y <= 0 || !right || !above || !aboveRight)
                    break;
                // An anchor at (3,5) takes in (4,5), (3,4) and (4,4). Those cells may also stand
                // in other lists, so using the square strikes them out there.
                eng::RefVector<CMOXItemPlaceHolder> others;
                others.pushBack(right);
                others.pushBack(above);
                others.pushBack(aboveRight);
                place->setOtherPlaceHoldersForTwoCrossTwoPlace(others);
                (cellType(layer, x, y) == PlatformItemTwoByTwoFirst ? TwoCrossTwoPlaceHoldersPriorityOne
                                                                    : TwoCrossTwoPlaceHoldersPriorityTwo)
                    .pushBack(place);
                break;
            }
            case PlatformItemBox:
                // A box marker in the top row is not offered, as no row lies above it.
                if (y > 0)
                    PlaceHoldersForBox.pushBack(place);
                break;
            default:
                break;
            }
        }
    }
    ItemPlaceHolders = result;
    itemPlacesRead = true;
}

// Converted at the moment of drawing, so the result follows wherever the block has moved since its
// places were read. Without a parent the world point is returned.
eng::Vec2 CMOXBlock::pointInParent(const CMOXItemPlaceHolder* place) const
{
    const eng::Vec2 world = convertToWorldSpace(place->getPositionWithinBlock());
    return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

// Takes the place out of the list, which moves later entries down by one; an index is therefore
// good only until the next place is taken. A pair of FLT_MAX stands for no position.
eng::Vec2 CMOXBlock::GetSpawnPositionForItemInGamePlayArea(int index)
{
    if (ItemPlaceHolders.empty() || index < 0 || std::size_t(index) >= ItemPlaceHolders.size())
        return {FLT_MAX, FLT_MAX};
    eng::RefPtr<CMOXItemPlaceHolder> place = ItemPlaceHolders[std::size_t(index)];
    const eng::Vec2 point = pointInParent(place.get());
    place->setIsOccupied(true);
    ItemPlaceHolders.erase(std::size_t(index));
    return point;
}

eng::Vec2 CMOXBlock::GetSpawnPositionForItemInGamePlayArea()
{
    if (ItemPlaceHolders.empty())
        return {FLT_MAX, FLT_MAX};
    // Both bounds are included, hence the size minus one; the check above keeps the upper bound
    // from becoming -1.
    return GetSpawnPositionForItemInGamePlayArea(getRandomNumber(0, int(ItemPlaceHolders.size()) - 1));
}

// Only stops the place from being drawn; it is not marked as occupied.
void CMOXBlock::removeFromAllPlaces(CMOXItemPlaceHolder* place)
{
    ItemPlaceHolders.eraseObject(place);
    PlaceHoldersForBox.eraseObject(place);
    TwoCrossTwoPlaceHoldersPriorityOne.eraseObject(place);
    TwoCrossTwoPlaceHoldersPriorityTwo.eraseObject(place);
}

eng::Vec2 CMOXBlock::takeTwoCrossTwo(eng::RefVector<CMOXItemPlaceHolder>& anchors)
{
    if (anchors.empty())
        return {FLT_MAX, FLT_MAX};
    // Holds the anchor, because it is still needed while places are struck from the lists.
    eng::RefPtr<CMOXItemPlaceHolder> anchor = anchors[std::size_t(getRandomNumber(0, int(anchors.size()) - 1))];
    const eng::Size ts = getTileSize();
    // Half a tile right and up from the anchor's centre is the corner shared by the four cells.
    // With tiles of 64, (224,96) becomes (256,128), the centre of the square.
    const eng::Vec2 point = pointInParent(anchor.get()) + eng::Vec2(ts.width / 2, ts.height / 2);
    anchor->setIsOccupied(true);
    for (const auto& other : anchor->getOtherPlaceHoldersForTwoCrossTwoPlace())
        removeFromAllPlaces(other.get());
    anchors.eraseObject(anchor.get());
    return point;
}

eng::Vec2 CMOXBlock::GetFirstPriorityTwoCrossTwoSpawnPositionInGamePlayArea()
{
    return takeTwoCrossTwo(TwoCrossTwoPlaceHoldersPriorityOne);
}

eng::Vec2 CMOXBlock::GetSecondPriorityTwoCrossTwoSpawnPositionInGamePlayArea()
{
    return takeTwoCrossTwo(TwoCrossTwoPlaceHoldersPriorityTwo);
}

eng::Vec2 CMOXBlock::GetSpawnPositionFor2x2ItemInGamePlayArea()
{
    // Draws from both lists before choosing, so one call uses up a square from each list that has
    // one. The first draw may also strike overlapping squares from the second list.
    const eng::Vec2 first = GetFirstPriorityTwoCrossTwoSpawnPositionInGamePlayArea();
    const eng::Vec2 second = GetSecondPriorityTwoCrossTwoSpawnPositionInGamePlayArea();
    const bool firstValid = IsValidPosition(first), secondValid = IsValidPosition(second);
    // lrand48 gives 0 to 2147483647, so the quotient is at least 0 and below 1, and each list is
    // chosen about half the time.
    if (firstValid && secondValid)
        return double(eng::Random48::shared().lrand48()) / 2147483648.0 > 0.5 ? first : second;
    if (firstValid)
        return first;
    return second; // none when neither is valid
}

eng::Vec2 CMOXBlock::GetSpawnPositionForBoxInGamePlayArea()
{
    // Each round removes the drawn place from the list, so the loop ends at the latest when none
    // is left.
    while (!PlaceHoldersForBox.empty()) {
        eng::RefPtr<CMOXItemPlaceHolder> place =
            PlaceHoldersForBox[std::size_t(getRandomNumber(0, int(PlaceHoldersForBox.size()) - 1))];
        const eng::Vec2 point = pointInParent(place.get());
        const eng::Vec2 c = place->getCoordinate();
        // Neighbours outside the map come back as null and do not count as crowded. Cells holding
        // platform tiles come back as occupied, so a box is not put right beside a platform tile
        // in its row.
        CMOXItemPlaceHolder* left = GetPlaceholderAtIndex(int(c.x) - 1, int(c.y));
        CMOXItemPlaceHolder* right = GetPlaceholderAtIndex(int(c.x) + 1, int(c.y));
        const bool crowded = (left && left->getIsOccupied()) || (right && right->getIsOccupied());
        if (!crowded) {
            // The box claims both neighbours, so no later item is drawn for the cells beside it.
            if (right)
                ClearPlaceHolder(right);
            if (left)
                ClearPlaceHolder(left);
            ClearPlaceHolder(place.get());
            PlaceHoldersForBox.eraseObject(place.get());
            return point;
        }
        ClearPlaceHolder(place.get());
        // A place of a 2 x 2 group may stay listed; never draw it again.
        PlaceHoldersForBox.eraseObject(place.get());
    }
    return {FLT_MAX, FLT_MAX};
}

// Finds a free coin place above an inner platform tile and returns its index in ItemPlaceHolders,
// for GetSpawnPositionForItemInGamePlayArea. After four fruitless random tries, or without
// platforms, it returns -1.
int CMOXBlock::GetPositionIndexForBox()
{
    if (platforms.empty())
        return -1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int k = getRandomNumber(0, int(platforms.size()) - 1);
        CMOXPlatform* platform = platforms[std::size_t(k)];
        const auto& tiles = platform->getTileElements();
        const int type = platform->getElementType();
        if (tiles.size() < 3 || (type != 5 && type != 14 && type != 11))
            continue;
        // Takes the second tile from the left for an odd k and the second from the right for an
        // even one, so the ends stay free. With three tiles both are the middle one.
        CMOXTile* tile = k % 2 == 1 ? tiles[1] : tiles[tiles.size() - 2];
        const eng::Vec2 c = tile->getTileCoordinate();
        // The cell directly above the tile.
        CMOXItemPlaceHolder* place = GetPlaceholderAtIndex(int(c.x), int(c.y) - 1);
        if (!place || !place->getCanPlaceItem() || place->getIsOccupied())
            continue;
        // The place may be free without being a coin place, in which case it is not in this list
        // and the try fails.
        const std::ptrdiff_t index = ItemPlaceHolders.indexOf(place);
        if (index >= 0)
            return int(index);
    }
    return -1;
}

// Marks a place as used and withdraws all that depends on it: an anchor withdraws its whole
// square, another cell of a square passes the job to its root, and a single place leaves the coin
// and box lists.
void CMOXBlock::ClearPlaceHolder(CMOXItemPlaceHolder* place)
{
    if (!place)
        return;
    // Callers pass plain pointers taken from these lists, so a reference is held while the entries
    // are erased.
    eng::RefPtr<CMOXItemPlaceHolder> keep = place;
    place->setIsOccupied(true);
    if (!place->getOtherPlaceHoldersForTwoCrossTwoPlace().empty()) {
        for (const auto& other : place->getOtherPlaceHoldersForTwoCrossTwoPlace()) {
            ItemPlaceHolders.eraseObject(other.get());
            PlaceHoldersForBox.eraseObject(other.get());
            TwoCrossTwoPlaceHoldersPriorityOne.eraseObject(other.get());
            TwoCrossTwoPlaceHoldersPriorityTwo.eraseObject(other.get());
        }
        TwoCrossTwoPlaceHoldersPriorityOne.eraseObject(place);
        TwoCrossTwoPlaceHoldersPriorityTwo.eraseObject(place);
    } else if (CMOXItemPlaceHolder* root = place->getRootPlaceHolderForTwoCrossTwo()) {
        // Relies on the root holding its list of other cells, so that the nested call takes the
        // first branch and goes no deeper.
        ClearPlaceHolder(root);
    } else {
        ItemPlaceHolders.eraseObject(place);
        PlaceHoldersForBox.eraseObject(place);
    }
}

// --- Off-screen moves and the end ------------------------------------------------

void CMOXBlock::MoveAllPlatformsOffTheScreen(bool animated)
{
    for (auto& platform : platforms)
        platform->MoveObstacleOffScreen(animated);
}

void CMOXBlock::MoveAllPlatformsIndideScreen(bool animated)
{
    for (auto& platform : platforms)
        platform->MoveObstacleInsideScreen(animated);
}

void CMOXBlock::destroy()
{
    // The list is emptied before the platforms are taken down, so a second call, such as the
    // destructor's after an explicit one, finds nothing left to destroy.
    eng::RefVector<CMOXPlatform> gone;
    std::swap(gone, platforms);
    for (auto& platform : gone)
        platform->destroyElement();
    // The button went with its platforms, so no later door may be linked to it.
    currentTunnelButton = nullptr;
}
