/*
 * Checks that a Tiled map becomes a node tree whose layers, tiles and properties match the file.
 * Most tests share one small map, given as XML text and built afresh before each case together
 * with a blank tileset picture. They compare cells, counted from the top left, with sprite
 * positions measured upwards from the bottom left. The rest change tiles, leave the tileset
 * picture out, or load the same map from a file.
 */
#include "engine/scene/TMXTiledMap.h"

#include "SceneFixture.h"
#include "engine/base/Log.h"

using namespace eng;
using scenetest::SceneFixture;

namespace {

// 3 x 2 cells of 16 points; gid 2 (local id 1) is an ice tile; 0x80000002 is gid 2 flipped.
const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="3" height="2" tilewidth="16" tileheight="16" infinite="0">
 <properties><property name="theme" value="pirate"/></properties>
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="tiles.png" width="32" height="32"/>
  <tile id="1"><properties><property name="type" value="ice"/><property name="speed" type="int" value="3"/></properties></tile>
 </tileset>
 <layer id="1" name="ground" width="3" height="2">
  <data encoding="csv">
1,2,0,
0,2147483650,4
</data>
 </layer>
 <layer id="2" name="items" width="3" height="2" opacity="0.5" offsetx="8" offsety="4">
  <properties><property name="spawn" type="bool" value="true"/></properties>
  <data encoding="csv">0,0,0,0,0,3</data>
 </layer>
</map>)";

class TMXMapTest : public SceneFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must come first, because it makes the temporary root that writePng writes
        // into.
        SceneFixture::SetUp();
        writePng("objects/platforms/tiles.png", 32, 32);
        // The second argument is the directory against which the map's "tiles.png" is resolved,
        // since XML text has no path of its own.
        map = TMXTiledMap::createWithXML(kMap, "objects/platforms");
        ASSERT_NE(map, nullptr);
        ground = map->getLayer("ground");
        ASSERT_NE(ground, nullptr);
    }
    RefPtr<TMXTiledMap> map;
    // Borrowed from the map, so it is valid only while the map is held and the layer is still in
    // it.
    TMXLayer* ground = nullptr;
};

TEST_F(TMXMapTest, LayersAreChildrenInFileOrderWithTheirProperties)
{
    EXPECT_EQ(map->getMapSize(), Size(3, 2));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));
    // 3 cells by 16 points wide and 2 cells by 16 points high.
    EXPECT_EQ(map->getContentSize(), Size(48, 32));
    ASSERT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getChildren().at(0), ground);
    EXPECT_EQ(ground->getZOrder(), 0);
    TMXLayer* items = map->getLayer("items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getZOrder(), 1);
    EXPECT_EQ(items->getPosition(), Vec2(8, -4)); // Tiled's offset runs down
    // The file's opacity of 0.5 is 127.5 of 255, rounded up to 128. The tile checked below shows
    // the same value, so a layer's opacity reaches its tiles.
    EXPECT_EQ(items->getOpacity(), 128);
    ASSERT_NE(items->getTileAt(Vec2(2, 1)), nullptr);
    EXPECT_EQ(items->getTileAt(Vec2(2, 1))->getDisplayedOpacity(), 128);
    EXPECT_TRUE(items->getProperty("spawn").asBool());
    EXPECT_EQ(map->getProperty("theme").asString(), "pirate");

    // The file gives properties to local id 1; with firstgid 1 that is gid 1 + 1 = 2.
    const ValueMap& ice = map->getPropertiesForGID(2);
    EXPECT_EQ(valueFor(ice, "type").asString(), "ice");
    EXPECT_EQ(valueFor(ice, "speed").asInt(), 3);
    // A tile without properties yields an empty map, so callers need no separate check for it.
    EXPECT_TRUE(map->getPropertiesForGID(1).empty());

    // A layer taken out of the map must also stop being found by name, or the lookup would hand
    // out a layer that may be gone.
    map->removeChild(items);
    EXPECT_EQ(map->getLayer("items"), nullptr);
}

TEST_F(TMXMapTest, CellsHaveSpritesAtTheirLowerLeftCornerRowZeroOnTop)
{
    EXPECT_EQ(ground->getLayerSize(), Size(3, 2));
    EXPECT_EQ(ground->getMapTileSize(), Size(16, 16));
    // With two rows, row 0 sits at y = (2 - 1 - 0) * 16 = 16 and row 1 at y = 0.
    EXPECT_EQ(ground->getPositionAt(Vec2(0, 0)), Vec2(0, 16));
    EXPECT_EQ(ground->getPositionAt(Vec2(2, 1)), Vec2(32, 0));

    Sprite* first = ground->getTileAt(Vec2(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), Vec2(0, 16));
    EXPECT_EQ(first->getBoundingBox(), Rect(0, 16, 16, 16));
    EXPECT_EQ(first->getTextureRect(), Rect(0, 0, 16, 16));
    EXPECT_EQ(ground->getTileAt(Vec2(1, 0))->getTextureRect(), Rect(16, 0, 16, 16));
    EXPECT_EQ(ground->getTileAt(Vec2(1, 1))->getTextureRect(), Rect(16, 0, 16, 16));
    // The tileset has two columns, so gid 4, local id 3, is column 1 of row 1 and starts at (16,
    // 16).
    EXPECT_EQ(ground->getTileAt(Vec2(2, 1))->getTextureRect(), Rect(16, 16, 16, 16));

    // The file's 2147483650 is 2^31 + 2. The plain getter masks the flip bit off, the other keeps
    // it, and the sprite is mirrored by it.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 1)), 2u);
    EXPECT_EQ(ground->getTileGIDWithFlagsAt(Vec2(1, 1)), 0x80000002u);
    EXPECT_TRUE(ground->getTileAt(Vec2(1, 1))->isFlipX());
    EXPECT_FALSE(first->isFlipX());

    EXPECT_EQ(ground->getTileAt(Vec2(2, 0)), nullptr); // empty
    EXPECT_EQ(ground->getTileAt(Vec2(3, 0)), nullptr); // outside
    EXPECT_EQ(ground->getTileGIDAt(Vec2(-1, 0)), 0u);
    // Only the four cells with a gid other than zero get a sprite: 1, 2, the flipped 2 and 4.
    EXPECT_EQ(ground->getChildrenCount(), 4u);
}

TEST_F(TMXMapTest, TilesCanBeRemovedAndReplaced)
{
    ground->removeTileAt(Vec2(0, 0));
    EXPECT_EQ(ground->getTileAt(Vec2(0, 0)), nullptr);
    // Removal clears the stored gid as well as the sprite, so the cell reads as empty both ways.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(ground->getChildrenCount(), 3u);

    // The cell was empty, so a new sprite must be made. Gid 3 is local id 2, column 0 of row 1,
    // hence the texture position (0, 16) below.
    ground->setTileGID(3, Vec2(2, 0));
    Sprite* s = ground->getTileAt(Vec2(2, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPosition(), Vec2(32, 16));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 16, 16, 16));

    // A sprite the game takes out of the layer is no longer the cell's tile.
    Sprite* taken = ground->getTileAt(Vec2(1, 0));
    taken->removeFromParent();
    EXPECT_EQ(ground->getTileAt(Vec2(1, 0)), nullptr);
}

// Without its picture the map is refused as a whole and logged; no partly built map comes back. A
// missing map file also gives null.
TEST_F(SceneFixture, MapWithAMissingTilesetImageIsRefused)
{
    LogCapture logs;
    EXPECT_EQ(TMXTiledMap::createWithXML(kMap, "nowhere"), nullptr);
    EXPECT_FALSE(logs.lines().empty());
    EXPECT_EQ(TMXTiledMap::create("missing.tmx"), nullptr);
}

TEST_F(SceneFixture, MapFileResolvesItsTilesetNextToIt)
{
    // The picture lies beside the .tmx file, and create gets only the map's path, so the directory
    // must be taken from that path.
    writePng("TmxFiles/tiles.png", 32, 32);
    write("TmxFiles/block_1.tmx", kMap);
    RefPtr<TMXTiledMap> map = TMXTiledMap::create("TmxFiles/block_1.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->getLayer("ground")->getTileAt(Vec2(0, 0)), nullptr);
}

} // namespace
