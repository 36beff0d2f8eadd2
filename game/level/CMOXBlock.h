// One level block: a TMX tile map whose solid cells become physics tiles,
// grouped into platforms, plus the block's item places. Blocks are stacked
// by the block layer; a block is read on creation and gets its bodies and
// platforms once it is placed (addPhysicsToBlock).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/TMXTiledMap.h"
#include "game/app/CMOXTypes.h"
#include "game/level/CMOXItemPlaceHolder.h"

#include <box2d/box2d.h>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMOXPlatform;
class CMOXTile;
class CMOXTunnelButtonPlatform;
namespace eng {
class TMXMapInfo;
}

class CMOXBlock : public eng::TMXTiledMap {
public:
    // The widest and tallest map a block may be, in tiles.
    static constexpr int MaxColumns = 10;
    static constexpr int MaxRows = 42;

    // None (logged) when the file is missing, unreadable or too large.
    static CMOXBlock* create(const std::string& file);
    // A block from the text of a map; `name` names it in log lines.
    static CMOXBlock* createWithXML(const std::string& xml, const std::string& name);
    bool initWithTMXFile(const std::string& file) override;
    virtual bool initWithBlockXML(const std::string& xml, const std::string& name);
    // Forgets the maps of block files read so far (they are kept for the
    // next block of the same file, and read anew when the file changed).
    static void purgeReadBlocks();

    virtual const std::string& getBlockIdentifier() const { return BlockIdentifier; }
    virtual void setBlockIdentifier(const std::string& identifier) { BlockIdentifier = identifier; }
    virtual eng::RefVector<CMOXItemPlaceHolder>& getItemPlaceHolders() { return ItemPlaceHolders; }
    // The map size in tiles; (FLT_MAX, FLT_MAX) before a map is read.
    virtual eng::Size getBlockSize() const { return BlockSize; }
    virtual eng::RefVector<CMOXItemPlaceHolder>& getTwoCrossTwoPlaceHoldersPriorityOne()
    {
        return TwoCrossTwoPlaceHoldersPriorityOne;
    }
    virtual eng::RefVector<CMOXItemPlaceHolder>& getTwoCrossTwoPlaceHoldersPriorityTwo()
    {
        return TwoCrossTwoPlaceHoldersPriorityTwo;
    }
    virtual eng::RefVector<CMOXItemPlaceHolder>& getPlaceHoldersForBox() { return PlaceHoldersForBox; }
    virtual eng::RefVector<CMOXItemPlaceHolder>& getPlaceHoldersOnLadder() { return PlaceHoldersOnLadder; }
    virtual eng::RefVector<CMOXItemPlaceHolder>& getPlaceHoldersOnTunnel() { return PlaceHoldersOnTunnel; }
    virtual bool getCanSpawnBombInBlock() const { return CanSpawnBombInBlock; }
    virtual void setCanSpawnBombInBlock(bool on) { CanSpawnBombInBlock = on; }
    // Column x holds the places of rows 0 (top) to height - 1.
    virtual std::vector<eng::RefVector<CMOXItemPlaceHolder>>& getPlaceHolderMap();
    virtual void setPlaceHolderMap(const std::vector<eng::RefVector<CMOXItemPlaceHolder>>& map)
    {
        PlaceHolderMap = map;
    }
    virtual bool getCanPlaceBox() const { return CanPlaceBox; }
    virtual bool getContainsLadder() const { return ContainsLadder; }
    virtual bool getContainsTunnel() const { return ContainsTunnel; }

    // The world the tiles' bodies go into; by default the current run's.
    void setPhysicsWorld(b2World* world) { physicsWorld = world; }
    b2World* getPhysicsWorld() const { return physicsWorld; }
    // The visible width that decides which tiles sit at a screen edge; by
    // default the director's visible width when the block is read.
    void setScreenWidth(float width) { screenWidth = width; }
    float getScreenWidth() const { return screenWidth; }

    // Builds tiles, bodies, platforms and item places; once per block.
    virtual void addPhysicsToBlock();
    // Platforms ordered by row, then column; empty before addPhysicsToBlock.
    virtual eng::RefVector<CMOXPlatform>& getPlatforms() { return platforms; }
    bool hasPhysics() const { return platformsBuilt; }

    // The place of a cell; none outside the map. Most cells never hold
    // anything, so a cell's place is made when it is first asked for.
    CMOXItemPlaceHolder* GetPlaceholderAtIndex(int x, int y) const;
    void SetPlaceholderAtIndex(CMOXItemPlaceHolder* place, int x, int y);
    // True when the block has single-item places left.
    bool IsPlaceAvailable() const { return itemPlacesRead && !ItemPlaceHolders.empty(); }

    // Item place queries. Points are in the space of the block's parent;
    // none is (FLT_MAX, FLT_MAX), see IsValidPosition.
    eng::Vec2 GetSpawnPositionForItemInGamePlayArea(int index);
    eng::Vec2 GetSpawnPositionForItemInGamePlayArea();
    eng::Vec2 GetFirstPriorityTwoCrossTwoSpawnPositionInGamePlayArea();
    eng::Vec2 GetSecondPriorityTwoCrossTwoSpawnPositionInGamePlayArea();
    eng::Vec2 GetSpawnPositionFor2x2ItemInGamePlayArea();
    eng::Vec2 GetSpawnPositionForBoxInGamePlayArea();
    // The index in getItemPlaceHolders() of a free place standing on a long
    // plain, mud or ice platform; -1 when none was found.
    int GetPositionIndexForBox();
    void ClearPlaceHolder(CMOXItemPlaceHolder* place);

    static bool IsValidPosition(eng::Vec2 p) { return p.x < FLT_MAX || p.y < FLT_MAX; }

    // The "type" and "posType" words of a tile kind, as enumeration values.
    struct GidWords {
        int type = 0, posType = 0;
        bool known = false;
    };

    // Extreme pogo stick: every platform slides off the screen and back.
    void MoveAllPlatformsOffTheScreen(bool animated);
    void MoveAllPlatformsIndideScreen(bool animated);

    // Destroys the platforms (with their tiles and bodies).
    void destroy();

protected:
    CMOXBlock() = default;
    ~CMOXBlock() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    bool initWithMapInfo(eng::TMXMapInfo* info, const std::string& name);
    const GidWords& wordsOf(std::uint32_t gid) const;
    // A cell of the layer being read: its gid (0 when empty) and words.
    struct Cell {
        std::uint32_t gid = 0;
        int type = 0, posType = 0;
    };
    // None outside the block.
    const Cell* cellAt(eng::TMXLayer* layer, int x, int y) const;
    int cellType(eng::TMXLayer* layer, int x, int y) const;
    int cellPosType(eng::TMXLayer* layer, int x, int y) const;
    bool solid(eng::TMXLayer* layer, int x, int y) const;

    eng::RefVector<CMOXTile> GetTilesForPlatform(eng::TMXLayer* layer, eng::Vec2 start, std::vector<bool>& used);
    eng::RefVector<CMOXTile> GetTilesForLadder(eng::TMXLayer* layer, eng::Vec2 start, std::vector<bool>& used);
    // edge == EdgeNone: the basic kind of ladders and tunnels.
    CMOXTile* CreateTile(eng::TMXLayer* layer, int x, int y, int type, EEdgeTileType edge);
    // The place of a cell that a tile covers takes no item.
    void markCellTakenByTile(int x, int y);
    CMOXTile* createPhysicsElement(eng::Sprite* sprite, eng::Size size, eng::Vec2 anchor, eng::Vec2 p, int type);
    CMOXPlatform* CreatePlatform(const eng::RefVector<CMOXTile>& tiles, int type);
    void GetPositionsForItems(eng::TMXLayer* layer, eng::Vec2 start);
    void insertPlatform(CMOXPlatform* platform);
    eng::Vec2 pointInParent(const CMOXItemPlaceHolder* place) const;
    eng::Vec2 takeTwoCrossTwo(eng::RefVector<CMOXItemPlaceHolder>& anchors);
    void removeFromAllPlaces(CMOXItemPlaceHolder* place);

    std::string BlockIdentifier;
    eng::RefVector<CMOXItemPlaceHolder> ItemPlaceHolders;
    bool itemPlacesRead = false;
    eng::Size BlockSize{FLT_MAX, FLT_MAX};
    eng::RefVector<CMOXItemPlaceHolder> TwoCrossTwoPlaceHoldersPriorityOne;
    eng::RefVector<CMOXItemPlaceHolder> TwoCrossTwoPlaceHoldersPriorityTwo;
    eng::RefVector<CMOXItemPlaceHolder> PlaceHoldersForBox;
    eng::RefVector<CMOXItemPlaceHolder> PlaceHoldersOnLadder;
    eng::RefVector<CMOXItemPlaceHolder> PlaceHoldersOnTunnel;
    bool CanSpawnBombInBlock = true;
    CMOXTunnelButtonPlatform* currentTunnelButton = nullptr; // one of `platforms`
    // A cell's entry stays empty until its place is asked for.
    mutable std::vector<eng::RefVector<CMOXItemPlaceHolder>> PlaceHolderMap;
    std::vector<bool> cellsTakenByTiles; // by row, then column; for places not made yet
    bool CanPlaceBox = true;
    bool ContainsLadder = false;
    bool ContainsTunnel = false;

    eng::RefVector<CMOXPlatform> platforms;
    bool platformsBuilt = false;
    // By gid, filled as asked; shared by the blocks of one file.
    mutable std::shared_ptr<std::vector<GidWords>> gidWords;
    mutable GidWords scratchWords;
    // The cells of one layer while the platforms are built, by row, then column.
    mutable const eng::TMXLayer* cellsLayer = nullptr;
    mutable std::vector<Cell> cells;
    b2World* physicsWorld = nullptr;
    float screenWidth = 0;
};
