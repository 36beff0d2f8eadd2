// Level blocks drawn as text for the tests: one string per map row, one
// character per cell, one grid per tile layer. The tile set is a small
// picture in tests/data/game/level/objects/platforms.
//
//   .  empty        #  platform     I  ice         S  sand
//   <  lbelt        >  rbelt        (  ltbelt      )  rtbelt
//   H  ladder       T  tunnel       !  button      =  door
//   M  move         E  int          D  disappear   B  break     A  appear
//   c  coin         1  2x2 first    2  2x2 second  x  box
//   ?  an unknown word ("lava")     n  a tile without properties
#pragma once

#include "engine/io/FileUtils.h"
#include "game/progression/CMOXGameManager.h"
#include "tests/support/Harness.h"

#include <box2d/box2d.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace leveltest {

using Grid = std::vector<std::string>;

struct TileKind {
    char symbol;
    const char* type; // none: no properties
};

inline const std::vector<TileKind>& tileKinds()
{
    static const std::vector<TileKind> kinds = {
        {'#', "platform"}, {'I', "ice"},       {'S', "sand"},   {'<', "lbelt"},  {'>', "rbelt"}, {'(', "ltbelt"},
        {')', "rtbelt"},   {'H', "ladder"},    {'T', "tunnel"}, {'!', "button"}, {'=', "door"},  {'M', "move"},
        {'E', "int"},      {'D', "disappear"}, {'B', "break"},  {'A', "appear"}, {'c', "coin"},  {'1', "1"},
        {'2', "2"},        {'x', "box"},       {'?', "lava"},   {'n', nullptr},
    };
    return kinds;
}

inline int gidFor(char symbol)
{
    const auto& kinds = tileKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].symbol == symbol)
            return int(i) + 1;
    return 0;
}

// A block map of `tilePixels` tiles with one tile layer per grid.
inline std::string blockXml(const std::vector<Grid>& layers, int tilePixels = 32)
{
    const int height = int(layers.front().size());
    const int width = int(layers.front().front().size());
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << width
      << "\" height=\"" << height << "\" tilewidth=\"" << tilePixels << "\" tileheight=\"" << tilePixels << "\">\n"
      << " <tileset firstgid=\"1\" name=\"test\" tilewidth=\"" << tilePixels << "\" tileheight=\"" << tilePixels
      << "\" tilecount=\"32\" columns=\"8\">\n"
      << "  <image source=\"level_test_tiles.png\" width=\"" << 8 * tilePixels << "\" height=\"" << 4 * tilePixels
      << "\"/>\n";
    const auto& kinds = tileKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (!kinds[i].type)
            continue;
        x << "  <tile id=\"" << i << "\"><properties><property name=\"type\" value=\"" << kinds[i].type
          << "\"/><property name=\"posType\" value=\"middle\"/></properties></tile>\n";
    }
    x << " </tileset>\n";
    int id = 1;
    for (const Grid& grid : layers) {
        x << " <layer id=\"" << id << "\" name=\"layer" << id << "\" width=\"" << width << "\" height=\"" << height
          << "\">\n  <data encoding=\"csv\">\n";
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                x << gidFor(grid[std::size_t(r)][std::size_t(c)]);
                if (r != height - 1 || c != width - 1)
                    x << ",";
            }
            x << "\n";
        }
        x << "  </data>\n </layer>\n";
        ++id;
    }
    x << "</map>\n";
    return x.str();
}

inline std::string fixtureRoot()
{
    const char* data = std::getenv("MUNGO_TEST_DATA");
    const std::string root =
        data && *data ? std::string(data) : (std::filesystem::path(__FILE__).parent_path() / "../../data").string();
    return root + "/game/level";
}

// A headless engine with a scratch asset root (for block and mode files
// written by the test) in front of the fixture root, and a world.
class LevelWorld {
public:
    LevelWorld()
        : scratch(makeScratch()), world(std::make_unique<b2World>(b2Vec2(0, -10))),
          harness(eng::test::HarnessOptions{.app = nullptr, .assetRoots = {scratch, fixtureRoot()}})
    {
        CMOXGameManager::purgeSharedGameManager();
    }
    ~LevelWorld()
    {
        CMOXGameManager::purgeSharedGameManager();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    // Writes a file below the scratch root.
    void write(const std::string& name, const std::string& text)
    {
        const auto path = std::filesystem::path(scratch) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        eng::FileUtils::getInstance().purgeCachedEntries();
    }
    void writeBlock(const std::string& name, const std::vector<Grid>& layers)
    {
        write("TmxFiles/" + name + ".tmx", blockXml(layers));
    }
    void writeModeFile(const std::string& name, const eng::ValueMap& mode)
    {
        const auto path = std::filesystem::path(scratch) / name;
        std::filesystem::create_directories(path.parent_path());
        eng::FileUtils::getInstance().writeToFile(mode, path.string());
        eng::FileUtils::getInstance().purgeCachedEntries();
    }

    std::string scratch;
    // Declared before the harness: autoreleased blocks go with the harness
    // and take their bodies out of the world first.
    std::unique_ptr<b2World> world;
    eng::test::Harness harness;

private:
    static std::string makeScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-level-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return {};
        return pattern;
    }
};

} // namespace leveltest
