// The generated level blocks, read with the engine's own TMX reader the way
// the block reader opens them: tile-set image under "objects/platforms", the
// properties "type" and "posType" on every tile a layer uses, item places in
// layers of their own, and every tunnel door paired with a button read before
// it.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/tmx/TMXMapInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct ResourceSet {
    const char* name;
    // Compared exactly with both the width and the height of a tile, so a map with oblong tiles or
    // tiles of another set's size fails.
    float tilePixels;
};

constexpr ResourceSet kSets[] = {{"xhdpi", 96}, {"hdpi", 60}, {"mdpi", 36}};

// The types of kItemTypes appear here too, since each used tile is checked against this set first.
// The empty string is absent on purpose of the check: a tile without the property fails.
const std::set<std::string> kTypes = {"platform", "appear", "move",   "disappear", "break",  "int",    "ice",
                                      "sand",     "ltbelt", "rtbelt", "lbelt",     "rbelt",  "ladder", "coin",
                                      "1",        "2",      "box",    "tunnel",    "button", "door"};
const std::set<std::string> kItemTypes = {"coin", "1", "2", "box"};
const std::set<std::string> kPositions = {"left", "middle", "right"};

// An unset variable and an empty one both give an empty path, which SetUp takes as "no tree" and
// skips.
fs::path assetDir()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    return dir ? fs::path(dir) : fs::path();
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so the failure shows up in the parser's result.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A property the tile lacks comes back as an empty string, which is in neither kTypes nor
// kPositions, so the caller needs no separate check for absence.
std::string propertyOf(const TMXMapInfo& map, std::uint32_t gid, const char* key)
{
    const ValueMap& props = map.propertiesForGid(gid);
    auto it = props.find(key);
    return it == props.end() ? std::string() : it->second.asString();
}

class BlockMaps : public ::testing::Test {
protected:
    // Only the xhdpi directory decides on skipping. Once that one exists the tree counts as
    // generated, and an absent hdpi or mdpi directory is a failure in the test itself.
    void SetUp() override
    {
        if (assetDir().empty() || !fs::is_directory(assetDir() / "xhdpi" / "TmxFiles"))
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
    }

    AutoreleasePool m_pool;
};

TEST_F(BlockMaps, EveryBlockReadsWithTheGamesTileSetAndProperties)
{
    // Counts across all sets and is checked at the end, since empty directories would otherwise
    // let the test pass without reading one map.
    int blocks = 0;
    for (const ResourceSet& set : kSets) {
        const fs::path dir = assetDir() / set.name / "TmxFiles";
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".tmx")
                continue;
            const std::string where = std::string(set.name) + "/" + entry.path().filename().string();
            SCOPED_TRACE(where);
            RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(readFile(entry.path()), "objects/platforms", where);
            ASSERT_TRUE(map);
            ++blocks;
            EXPECT_LE(map->getMapWidth(), 10);
            EXPECT_LE(map->getMapHeight(), 42);
            EXPECT_EQ(map->getTileSize().width, set.tilePixels);
            EXPECT_EQ(map->getTileSize().height, set.tilePixels);
            for (const TMXTilesetInfo& tileset : map->getTilesets()) {
                const std::string expected = "objects/platforms/" + tileset.imageSource;
                // Compares the end of the path only, so any prefix is allowed. The min keeps
                // substr within range: a path of 23 characters against an expected 23 starts at 0,
                // and a shorter path is compared whole and fails instead of throwing.
                EXPECT_EQ(tileset.imagePath.substr(tileset.imagePath.size() -
                                                   std::min(tileset.imagePath.size(), expected.size())),
                          expected);
                EXPECT_TRUE(fs::exists(assetDir() / set.name / expected)) << expected;
            }

            // Lives outside the layer loop, so a button in one layer can serve a door in a later
            // one. "Before" means an earlier layer, then a higher row, then a cell further left,
            // as the loops below run.
            bool buttonPending = false;
            for (const TMXLayerInfo& layer : map->getLayers()) {
                // Start afresh for each layer, because the rules on mixing hold within one layer
                // and not across the map.
                bool items = false, platforms = false, moving = false, others = false;
                for (int y = 0; y < layer.height; ++y) {
                    for (int x = 0; x < layer.width; ++x) {
                        const std::uint32_t gid = tmxTileId(layer.gidAt(x, y));
                        // In TMX a tile id of 0 is an empty cell. It has no properties, so
                        // checking it would fail every gap in a level.
                        if (gid == 0)
                            continue;
                        const std::string type = propertyOf(*map, gid, "type");
                        const std::string pos = propertyOf(*map, gid, "posType");
                        EXPECT_TRUE(kTypes.count(type)) << "tile " << gid << " type '" << type << "'";
                        EXPECT_TRUE(kPositions.count(pos)) << "tile " << gid << " posType '" << pos << "'";
                        items |= kItemTypes.count(type) > 0;
                        platforms |= kItemTypes.count(type) == 0;
                        moving |= type == "move";
                        others |= type != "move";
                        // A door opens only through the button read before it; a
                        // door's second cell belongs to the same door.
                        const bool doorStart = type == "door" && pos == "left";
                        // Handled ahead of the door, which uses the button up: button, door, door
                        // fails at the second door.
                        if (type == "button")
                            buttonPending = true;
                        if (doorStart) {
                            EXPECT_TRUE(buttonPending) << "door at " << x << "," << y << " has no button before it";
                            buttonPending = false;
                        }
                    }
                }
                // Reading stops at a layer's first item place, and a movable
                // platform raises its whole layer above the rest.
                EXPECT_FALSE(items && platforms) << "layer " << layer.name << " mixes items and platforms";
                EXPECT_FALSE(moving && others) << "layer " << layer.name << " mixes movable and fixed platforms";
            }
            // Checked after the last layer, the earliest point at which no door can follow any
            // more.
            EXPECT_FALSE(buttonPending) << "a tunnel button without a door";
        }
    }
    EXPECT_GT(blocks, 0);
}

} // namespace
