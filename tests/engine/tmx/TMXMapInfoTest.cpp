/*
 * Checks the tile map reader from whole maps down to its decoders. Some tests load fixture files
 * from the test data folder; others assemble small 2 × 2 maps as XML text. For compressed layers,
 * tile ids pass through gidBytes, then zlibOf or zstdOf, then base64 and b64Layer, and mapXml
 * wraps the result for createWithXML. The fixture points the shared FileUtils at the test data
 * first, since tileset and image paths are resolved through it. Refused maps must give null and a
 * log line, which LogCapture collects.
 */
#include "engine/tmx/TMXMapInfo.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/tmx/TMXLayerData.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>
#include <zstd.h>

using namespace eng;

namespace {

// The fallback is a relative path, so without the environment variable the tests must run from the
// directory that contains tests/data.
std::string testData()
{
    const char* dir = std::getenv("MUNGO_TEST_DATA");
    return dir ? dir : "tests/data";
}

std::string base64(const std::vector<std::uint8_t>& bytes)
{
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes becomes 24 bits and then four characters. Bytes absent from the
    // last group count as zero bits and their characters become '='. For example {1, 2, 3, 4}
    // gives "AQID" and then "BA==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= bytes[i + 2];
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[v & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> gidBytes(const std::vector<std::uint32_t>& gids)
{
    std::vector<std::uint8_t> out;
    // Writes each id low byte first, whatever the byte order of the host: 2147483651 (0x80000003)
    // becomes 03 00 00 80.
    for (std::uint32_t g : gids)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<std::uint8_t>(g >> (8 * k)));
    return out;
}

std::vector<std::uint8_t> zlibOf(const std::vector<std::uint8_t>& raw)
{
    // size is the buffer's capacity going in and the number of bytes written coming out, which is
    // why the vector is trimmed to it after the call.
    uLongf size = compressBound(raw.size());
    std::vector<std::uint8_t> out(size);
    compress(out.data(), &size, raw.data(), raw.size());
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> zstdOf(const std::vector<std::uint8_t>& raw)
{
    std::vector<std::uint8_t> out(ZSTD_compressBound(raw.size()));
    // The compression runs while the argument of resize is evaluated, so it still sees the full
    // buffer; its return value is the compressed length.
    out.resize(ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3));
    return out;
}

// A 2 × 2 map with one embedded 2-tile tileset; `tileset` and `layer` replace
// the defaults.
std::string mapXml(const std::string& layer, const std::string& tileset = {}, const std::string& mapAttrs = {})
{
    const std::string ts = !tileset.empty() ? tileset
                                            : R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" )"
                                              R"(tilecount="2" columns="2"><image source="tiles.png" width="32" )"
                                              R"(height="16"/></tileset>)";
    // mapAttrs lands inside the opening map tag, just before its '>'. A text that itself starts
    // with '>' therefore closes the tag early and can add child elements, but must leave off its
    // own last '>', as the property tests do with "</properties".
    return R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" width="2" )"
           R"(height="2" tilewidth="16" tileheight="16" )" +
           mapAttrs + ">" + ts + layer + "</map>";
}

// The layer is always declared 2 × 2, so a valid csv has exactly four ids; other lengths serve the
// refusal tests.
std::string csvLayer(const std::string& csv)
{
    return R"(<layer id="1" name="l" width="2" height="2"><data encoding="csv">)" + csv + "</data></layer>";
}

std::string b64Layer(const std::string& compression, const std::string& payload)
{
    // An empty compression leaves the attribute out entirely, which is how a plain base64 layer is
    // written.
    const std::string c = compression.empty() ? "" : " compression=\"" + compression + "\"";
    return R"(<layer id="1" name="l" width="2" height="2"><data encoding="base64")" + c + ">" + payload +
           "</data></layer>";
}

class TMXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance().setAssetRoots({testData()});
        // FileUtils is a shared instance, so search paths left by another test would otherwise
        // change how names resolve here.
        FileUtils::getInstance().setSearchPaths({});
    }
    // As a member it exists before SetUp and until after the test body, so a pool is open for the
    // whole of each test.
    AutoreleasePool m_pool;
};

// The ground layer row by row, 5 columns by 4 rows, so cell (x, y) is at index y * 5 + x. The
// large values carry flip flags in their top bits: 2147483651 is 0x80000003, tile 3 flipped
// horizontally, and 3221225478 is 0xC0000006, tile 6 flipped both ways.
const std::vector<std::uint32_t> kGround = {1,           2, 0, 9,  0,  0, 2147483651u, 1073741828u, 536870917u, 0,
                                            3221225478u, 0, 0, 10, 12, 7, 8,           0,           0,          11};

} // namespace

TEST_F(TMXTest, EveryEncodingTiledWritesGivesTheSameMap)
{
    for (const char* enc : {"xml", "csv", "base64", "zlib", "gzip", "zstd"}) {
        SCOPED_TRACE(enc);
        // Made anew in each round, so the check for an empty log concerns one file alone.
        LogCapture logs;
        RefPtr<TMXMapInfo> map = TMXMapInfo::create(std::string("tmx/map_") + enc + ".tmx");
        ASSERT_TRUE(map);
        EXPECT_TRUE(logs.lines().empty());
        EXPECT_EQ(map->getMapSize(), Size(5, 4));
        EXPECT_EQ(map->getTileSize(), Size(32, 32));
        ASSERT_EQ(map->getLayers().size(), 3u);
        const TMXLayerInfo* ground = map->getLayer("ground");
        ASSERT_TRUE(ground);
        EXPECT_EQ(ground->gids, kGround);
        // Cell (4, 2) is index 2 * 5 + 4 = 14 and (0, 3) is index 15. Column 5 lies outside the
        // map and reads as 0, the value of an empty cell.
        EXPECT_EQ(ground->gidAt(4, 2), 12u); // row 0 is the top row
        EXPECT_EQ(ground->gidAt(0, 3), 7u);
        EXPECT_EQ(ground->gidAt(5, 0), 0u);
        EXPECT_EQ(map->getLayer("top")->gids[15], 5u);
        EXPECT_EQ(map->getLayer("ghost")->gidAt(2, 1), 11u);
    }
}

TEST_F(TMXTest, FlagsAreKeptInLayersAndIgnoredByLookups)
{
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("tmx/map_csv.tmx");
    ASSERT_TRUE(map);
    const TMXLayerInfo& ground = *map->getLayer("ground");
    // gidAt returns the id with its flags, so callers must mask them off before using it as a tile
    // number. These cells are indexes 6, 7, 8 and 10 of kGround.
    EXPECT_EQ(ground.gidAt(1, 1) & TMXFlagsMask, TMXFlippedHorizontally);
    EXPECT_EQ(ground.gidAt(2, 1) & TMXFlagsMask, TMXFlippedVertically);
    EXPECT_EQ(ground.gidAt(3, 1) & TMXFlagsMask, TMXFlippedDiagonally);
    EXPECT_EQ(ground.gidAt(0, 2) & TMXFlagsMask, TMXFlippedHorizontally | TMXFlippedVertically);

    struct Case {
        std::uint32_t gid;
        const char* tileset;
        std::uint32_t localId;
    };
    // The flags must be removed before the tileset is chosen. 0xF0000008 has all four top bits set
    // over tile 8, which is local id 7 in the tileset starting at 1; 12 with a diagonal flag
    // belongs to the one starting at 9, as local id 3.
    for (const Case& c :
         {Case{1, "tiles", 0}, Case{2147483651u, "tiles", 2}, Case{0x10000002u, "tiles", 1},
          Case{0xF0000008u, "tiles", 7}, Case{9, "ext", 0}, Case{TMXFlippedDiagonally | 12, "ext", 3}}) {
        SCOPED_TRACE(c.gid);
        const TMXTilesetInfo* ts = map->tilesetForGid(c.gid);
        ASSERT_TRUE(ts);
        EXPECT_EQ(ts->name, c.tileset);
        EXPECT_EQ(tmxTileId(c.gid) - ts->firstGid, c.localId);
    }
    EXPECT_EQ(map->tilesetForGid(0), nullptr);
    EXPECT_EQ(map->tilesetForGid(TMXFlippedHorizontally), nullptr); // an empty cell with a flag
    // Flags do not hide a tile's properties.
    EXPECT_EQ(map->propertiesForGid(TMXFlippedVertically | TMXRotatedHexagonal120 | 1).at("type").asString(),
              "platform");
    // A tile without properties yields an empty map, so callers need no separate check for it.
    EXPECT_TRUE(map->propertiesForGid(3).empty());
}

TEST_F(TMXTest, ExternalTilesetResolvesItsImageNextToTheTsx)
{
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("tmx/map_zlib.tmx");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->getTilesets().size(), 2u);
    const TMXTilesetInfo& ext = map->getTilesets()[1];
    EXPECT_EQ(ext.firstGid, 9u);
    EXPECT_EQ(ext.source, "tilesets/ext.tsx");
    EXPECT_EQ(ext.name, "ext");
    EXPECT_EQ(ext.tileCount, 4);
    // An image named in an external tileset is relative to the tileset's own folder, not to that
    // of the map.
    EXPECT_EQ(ext.imagePath, FileUtils::getInstance().fullPathForFilename("tmx/tilesets/ext.png"));
    // Keeps the comparison above from passing merely because both paths came back empty.
    EXPECT_FALSE(ext.imagePath.empty());
    // Id 11 is local id 2 of the external tileset, so properties written there are reached through
    // the map as well.
    EXPECT_EQ(map->propertiesForGid(11).at("type").asString(), "ice");

    const TMXTilesetInfo& tiles = map->getTilesets()[0];
    EXPECT_EQ(tiles.imagePath, FileUtils::getInstance().fullPathForFilename("tmx/tiles.png"));
    EXPECT_EQ(tiles.tileOffset, Vec2(0, 4));
}

TEST_F(TMXTest, TexturesRectsHonourMarginAndSpacing)
{
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("tmx/map_csv.tmx");
    ASSERT_TRUE(map);
    const TMXTilesetInfo& ts = map->getTilesets()[0];
    EXPECT_EQ(ts.margin, 1);
    EXPECT_EQ(ts.spacing, 2);
    // A tile starts at margin + index * (size + spacing). Local id 3 is at x = 1 + 3 * 34 = 103;
    // with four columns, id 5 is column 1 of row 1, at 1 + 34 = 35 both ways.
    EXPECT_EQ(ts.rectForLocalId(0), Rect(1, 1, 32, 32));
    EXPECT_EQ(ts.rectForLocalId(3), Rect(103, 1, 32, 32));
    EXPECT_EQ(ts.rectForLocalId(5), Rect(35, 35, 32, 32));

    // Without tilecount and columns, both come from the image.
    RefPtr<TMXMapInfo> old = TMXMapInfo::createWithXML(
        mapXml(csvLayer("1,2,3,4"), R"(<tileset firstgid="1" name="old" tilewidth="16" tileheight="16" margin="2" )"
                                    R"(spacing="1"><image source="tiles.png" width="37" height="37"/></tileset>)"),
        "tmx");
    ASSERT_TRUE(old);
    // The image side of 37 is 2 + 16 + 1 + 16 + 2: two tiles, the gap between them and a margin on
    // either side. That gives 2 × 2 tiles, and local id 3 starts at 2 + 17 = 19.
    EXPECT_EQ(old->getTilesets()[0].columns, 2);
    EXPECT_EQ(old->getTilesets()[0].tileCount, 4);
    EXPECT_EQ(old->getTilesets()[0].rectForLocalId(3), Rect(19, 19, 16, 16));
}

TEST_F(TMXTest, PropertiesKeepTheirTypes)
{
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("tmx/map_gzip.tmx");
    ASSERT_TRUE(map);
    const ValueMap& p = map->propertiesForGid(2);
    EXPECT_EQ(p.at("weight").getType(), Value::Type::Integer);
    EXPECT_EQ(p.at("weight").asInt(), 5);
    EXPECT_EQ(p.at("speed").getType(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(p.at("speed").asDouble(), 1.5);
    EXPECT_EQ(p.at("solid").getType(), Value::Type::Bool);
    EXPECT_TRUE(p.at("solid").asBool());
    EXPECT_EQ(p.at("tint").asString(), "#ff112233");
    EXPECT_EQ(p.at("sound").asString(), "sfx/step.wav");
    EXPECT_EQ(p.at("note").asString(), "first line\nsecond line");
    EXPECT_EQ(map->getProperties().at("depth").asInt(), -3);
    EXPECT_EQ(map->getProperties().at("title").asString(), "fixture");
    EXPECT_EQ(map->getLayer("ground")->properties.at("kind").asString(), "solid");

    Color4B c;
    // Colours stay strings in the property map until parsed. With eight digits alpha comes first,
    // so "#ff112233" gives red 0x11, green 0x22, blue 0x33 and alpha 0xff.
    ASSERT_TRUE(parseTMXColor(p.at("tint").asString(), c));
    EXPECT_EQ(c, Color4B(0x11, 0x22, 0x33, 0xff));

    // Class properties nest their members.
    RefPtr<TMXMapInfo> cls = TMXMapInfo::createWithXML(
        mapXml(csvLayer("0,0,0,0"), {},
               R"(><properties><property name="spawn" type="class" propertytype="Spawn"><properties>)"
               R"(<property name="rate" type="float" value="0.25"/></properties></property></properties)"),
        "tmx");
    ASSERT_TRUE(cls);
    EXPECT_FLOAT_EQ(cls->getProperties().at("spawn")["rate"].asFloat(), 0.25f);
}

TEST_F(TMXTest, GroupsPassOffsetOpacityAndVisibilityToTheirLayers)
{
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("tmx/map_base64.tmx");
    ASSERT_TRUE(map);
    const TMXLayerInfo& ground = *map->getLayer("ground");
    const TMXLayerInfo& top = *map->getLayer("top");
    const TMXLayerInfo& ghost = *map->getLayer("ghost");
    EXPECT_EQ(ground.offset, Vec2(0, 0));
    EXPECT_FLOAT_EQ(ground.opacity, 1);
    EXPECT_EQ(top.offset, Vec2(12, -1));
    EXPECT_FLOAT_EQ(top.opacity, 0.4f);
    EXPECT_TRUE(top.visible);
    EXPECT_EQ(ghost.offset, Vec2(10, -4));
    EXPECT_FLOAT_EQ(ghost.opacity, 0.5f);
    EXPECT_FALSE(ghost.visible);

    const TMXObjectGroupInfo* spawns = map->getObjectGroup("spawns");
    ASSERT_TRUE(spawns);
    // Tile layers and object groups share one numbering, so the drawing order between the two
    // kinds survives although they are kept in separate lists.
    EXPECT_EQ(std::vector<int>({ground.order, top.order, ghost.order, spawns->order}), std::vector<int>({0, 1, 2, 3}));
    ASSERT_EQ(spawns->objects.size(), 3u);
    const TMXObjectInfo* start = spawns->getObject("start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->type, "spawn");
    EXPECT_EQ(start->position, Vec2(16, 20));
    EXPECT_EQ(start->size, Size(32, 16));
    EXPECT_EQ(start->properties.at("count").asInt(), 2);
    EXPECT_EQ(spawns->getObject("p")->shape, TMXObjectShape::Point);
    const TMXObjectInfo* zone = spawns->getObject("zone");
    EXPECT_EQ(zone->shape, TMXObjectShape::Polygon);
    EXPECT_EQ(zone->points, std::vector<Vec2>({{0, 0}, {32, 0}, {16, 24}}));
}

TEST_F(TMXTest, ImageCollectionsHoldOnlyTheTilesTheyList)
{
    // Ids 0 and 5 exist (a tile was removed in the editor); 1 to 4 do not.
    const std::string collection =
        R"(<tileset firstgid="1" name="c" tilewidth="40" tileheight="50" tilecount="2" columns="0">)"
        R"(<tile id="0"><image source="tiles.png" width="40" height="50"/><animation>)"
        R"(<frame tileid="5" duration="100"/><frame tileid="0" duration="150"/></animation></tile>)"
        R"(<tile id="5"><image source="tilesets/ext.png" width="20" height="30"/></tile></tileset>)";
    // The object's gid is 0x80000006, tile 6 with the horizontal flip, and it must be stored with
    // the flag still on.
    const std::string objects = R"(<objectgroup name="o"><object id="7" gid="2147483654" x="1" y="2" width="20" )"
                                R"(height="30"/></objectgroup>)";
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(mapXml(csvLayer("1,6,0,0") + objects, collection), "tmx");
    ASSERT_TRUE(map);
    const TMXTilesetInfo& ts = map->getTilesets()[0];
    // Each tile of a collection has its own image, so its rectangle is that whole image starting
    // at (0, 0). The tileset's columns value of 0 must not enter the calculation.
    EXPECT_EQ(ts.rectForLocalId(5), Rect(0, 0, 20, 30));
    EXPECT_EQ(map->tileForGid(1)->animation.size(), 2u);
    EXPECT_EQ(map->tileForGid(6)->imagePath, FileUtils::getInstance().fullPathForFilename("tmx/tilesets/ext.png"));
    EXPECT_EQ(map->getObjectGroup("o")->objects[0].gid, 2147483654u);

    LogCapture logs;
    // Id 3 is local id 2, which lies between the listed 0 and 5 but is not itself listed. Being
    // below the highest id is not enough, and the whole map is refused.
    EXPECT_EQ(TMXMapInfo::createWithXML(mapXml(csvLayer("1,3,0,0"), collection), "tmx"), nullptr);
    EXPECT_TRUE(logs.contains("tile id 3 beyond the tilesets"));
}

TEST_F(TMXTest, XmlWithResourcePathResolvesTilesetsAndImagesBelowIt)
{
    auto& fu = FileUtils::getInstance();
    const std::string layer = csvLayer("1,2,9,12");
    const std::string tilesets =
        R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="8" columns="4" margin="1" )"
        R"(spacing="2"><image source="tiles.png" width="136" height="68"/></tileset>)"
        R"(<tileset firstgid="9" source="tilesets/ext.tsx"/>)";
    // The second argument is the folder from which tilesets and images are resolved. The third
    // only names the map, so "Blocks" does not appear in the image paths below.
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(mapXml(layer, tilesets), "tmx", "Blocks/b1.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getTMXFileName(), "Blocks/b1.tmx");
    EXPECT_EQ(map->getResourcePath(), "tmx");
    EXPECT_EQ(map->getTilesets()[0].imagePath, fu.fullPathForFilename("tmx/tiles.png"));
    EXPECT_EQ(map->getTilesets()[1].imagePath, fu.fullPathForFilename("tmx/tilesets/ext.png"));
    // The image need not exist yet: the path is its resource name.
    RefPtr<TMXMapInfo> later = TMXMapInfo::createWithXML(
        mapXml(csvLayer("0,0,0,0"), R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" )"
                                    R"(columns="1"><image source="../sheets/./later.png" width="16" height="16"/>)"
                                    R"(</tileset>)"),
        "objects/platforms");
    ASSERT_TRUE(later);
    // The path is normalised as text: ".." removes "platforms" and "." disappears.
    EXPECT_EQ(later->getTilesets()[0].imagePath, "objects/sheets/later.png");
}

TEST_F(TMXTest, BadMapsAreRefusedWithOneLineNamingTheFile)
{
    // A 2 × 2 layer needs 4 ids, or 16 bytes. The other two lists are one id over and one under,
    // 20 and 12 bytes, to test both sides of the exact size.
    const std::vector<std::uint32_t> four = {1, 2, 0, 1};
    const std::vector<std::uint32_t> five = {1, 2, 0, 1, 2};
    const std::vector<std::uint32_t> three = {1, 2, 0};
    std::string deep = csvLayer("0,0,0,0");
    // One group more than the limit allows. The expected message spells out 32, so it has to
    // change together with MaxGroupDepth.
    for (int i = 0; i < TMXMapInfo::MaxGroupDepth + 1; ++i)
        deep = "<group>" + deep + "</group>";
    // Covers ids 1 and 2 correctly, so in the case using it the second tileset is the only reason
    // for refusal.
    const std::string goodTs = R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="2" )"
                               R"(columns="2"><image source="tiles.png" width="32" height="16"/></tileset>)";

    struct Case {
        const char* what;
        std::string xml;
        const char* fragment;
    };
    // Each map should fail for its own reason alone, since the log is matched against one
    // fragment. "map too large" finds the first width="2", which is the map's own, and swaps those
    // 9 characters. "tile id beyond" puts id 3 at index 2, hence cell (0, 1). "zlib truncated"
    // keeps 12 base64 characters, a valid encoding of 9 bytes, so that the decompressor and not
    // the base64 decoder meets the error.
    const std::vector<Case> cases = {
        {"empty", "", "not well-formed"},
        {"truncated", mapXml(csvLayer("1,2,0,1")).substr(0, 150), "not well-formed"},
        {"no map", "<tileset/>", "no <map>"},
        {"missing tileset", mapXml(csvLayer("1,2,0,1"), goodTs + R"(<tileset firstgid="3" source="nope.tsx"/>)"),
         "cannot find tileset 'nope.tsx'"},
        {"tileset climbs out", mapXml(csvLayer("0,0,0,0"), R"(<tileset firstgid="1" source="../../../etc/x.tsx"/>)"),
         "outside the asset roots"},
        {"absolute tileset", mapXml(csvLayer("0,0,0,0"), R"(<tileset firstgid="1" source="/etc/passwd"/>)"),
         "outside the asset roots"},
        {"image climbs out",
         mapXml(csvLayer("0,0,0,0"), R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16">)"
                                     R"(<image source="../../x.png" width="16" height="16"/></tileset>)"),
         "image '../../x.png' is outside the asset roots"},
        {"image too large",
         mapXml(csvLayer("0,0,0,0"), R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16">)"
                                     R"(<image source="big.png" width="9000" height="16"/></tileset>)"),
         "more than 8192"},
        {"map too large", mapXml(csvLayer("0,0,0,0")).replace(mapXml("").find("width=\"2\""), 9, "width=\"1025\""),
         "outside 1 to 1024"},
        {"infinite", mapXml(csvLayer("0,0,0,0"), {}, R"(infinite="1")"), "infinite maps"},
        {"chunks",
         mapXml(R"(<layer name="l" width="2" height="2"><data encoding="csv"><chunk x="0" y="0" width="2" )"
                R"(height="2">1,1,1,1</chunk></data></layer>)"),
         "chunks"},
        {"tile id beyond", mapXml(csvLayer("1,2,3,0")), "cell (0, 1) has tile id 3 beyond the tilesets"},
        {"gid before first tileset",
         mapXml(csvLayer("0,0,0,2"), R"(<tileset firstgid="5" name="t" tilewidth="16" tileheight="16" )"
                                     R"(tilecount="2" columns="2"><image source="tiles.png" width="32" height="16"/>)"
                                     R"(</tileset>)"),
         "tile id 2 beyond"},
        {"csv short", mapXml(csvLayer("1,2,0")), "3 tile ids, expected 4"},
        {"csv long", mapXml(csvLayer("1,2,0,1,1")), "more than width x height"},
        {"csv junk", mapXml(csvLayer("1,2,x,1")), "other than tile ids"},
        {"csv negative", mapXml(csvLayer("1,-2,0,1")), "other than tile ids"},
        {"xml tiles short", mapXml(R"(<layer name="l" width="2" height="2"><data><tile gid="1"/></data></layer>)"),
         "1 tiles, expected 4"},
        {"bad base64", mapXml(b64Layer("", "AQAAAAIA*AAA")), "not valid base64"},
        {"plain too short", mapXml(b64Layer("", base64(gidBytes(three)))), "12 bytes, expected 16"},
        {"zlib too long", mapXml(b64Layer("zlib", base64(zlibOf(gidBytes(five))))), "more than width x height"},
        {"zlib too short", mapXml(b64Layer("zlib", base64(zlibOf(gidBytes(three))))), "12 bytes, expected 16"},
        {"zlib truncated", mapXml(b64Layer("zlib", base64(zlibOf(gidBytes(four))).substr(0, 12))), "truncated"},
        {"gzip given zstd", mapXml(b64Layer("gzip", base64(zstdOf(gidBytes(four))))), "not a valid compressed"},
        {"zstd too long", mapXml(b64Layer("zstd", base64(zstdOf(gidBytes(five))))), "more than width x height"},
        {"zstd too short", mapXml(b64Layer("zstd", base64(zstdOf(gidBytes(three))))), "12 bytes, expected 16"},
        {"unknown compression", mapXml(b64Layer("lzma", "AAAA")), "unknown compression 'lzma'"},
        {"unknown encoding", mapXml(R"(<layer name="l" width="2" height="2"><data encoding="hex">00</data></layer>)"),
         "unknown encoding"},
        {"groups too deep", mapXml(deep), "deeper than 32"},
        {"bad int property",
         mapXml(csvLayer("0,0,0,0"), {}, R"(><properties><property name="n" type="int" value="4x"/></properties)"),
         "property 'n' is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        EXPECT_EQ(TMXMapInfo::createWithXML(c.xml, "tmx", "Blocks/bad.tmx"), nullptr);
        // Must come before the lines below, which index the first entry. Being an assertion, it
        // also ends the whole test, so later cases do not run after a failure here.
        ASSERT_EQ(logs.lines().size(), 1u) << (logs.lines().empty() ? "" : logs.lines()[0]);
        EXPECT_NE(logs.lines()[0].find("Blocks/bad.tmx"), std::string::npos) << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find(c.fragment), std::string::npos) << logs.lines()[0];
    }

    // The same payloads at the exact size load.
    for (const char* comp : {"zlib", "zstd"}) {
        // comp is a plain character pointer; making it a string compares the text and not the
        // addresses.
        const auto payload = std::string(comp) == "zlib" ? zlibOf(gidBytes(four)) : zstdOf(gidBytes(four));
        RefPtr<TMXMapInfo> ok = TMXMapInfo::createWithXML(mapXml(b64Layer(comp, base64(payload))), "tmx");
        ASSERT_TRUE(ok) << comp;
        // Getting the same ids back also shows that the compressing helpers are sound, so the
        // refusals above come from the altered payloads.
        EXPECT_EQ(ok->getLayers()[0].gids, four);
    }
}

TEST_F(TMXTest, MissingOrUnreadableFilesAreRefused)
{
    LogCapture logs;
    EXPECT_EQ(TMXMapInfo::create("tmx/none.tmx"), nullptr);
    EXPECT_TRUE(logs.contains("tmx/none.tmx"));
    // Drops the line about the missing map so that the count below covers the second attempt only.
    logs.clear();
    // A tileset that is not XML names the tileset.
    EXPECT_EQ(TMXMapInfo::createWithXML(mapXml(csvLayer("0,0,0,0"), R"(<tileset firstgid="1" source="tiles.png"/>)"),
                                        "tmx", "Blocks/b.tmx"),
              nullptr);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("tileset 'tiles.png' is not well-formed XML"));
}

// Calls the decoders directly, without files or a map. Padding may be missing: "AQIDBA" still
// gives four bytes. "AQIDB" is refused because its last character holds only 6 bits, less than a
// byte, and "AQ==ID" because data follows the padding.
TEST(TMXLayerData, Base64AcceptsWhitespaceAndPaddingOnly)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c :
         {Case{"\n   AQID\n   BA==\n  ", true, {1, 2, 3, 4}}, Case{"AQIDBA", true, {1, 2, 3, 4}},
          Case{"AQIDB", false, {}}, Case{"AQ==ID", false, {}}, Case{"AQ-D", false, {}}, Case{"", true, {}}}) {
        SCOPED_TRACE(c.text);
        std::vector<std::uint8_t> out;
        EXPECT_EQ(decodeTMXBase64(c.text, out), c.ok);
        // On a refusal the contents of out are not checked, so callers should not count on what is
        // left in it.
        if (c.ok) {
            EXPECT_EQ(out, c.bytes);
        }
    }
    std::vector<std::uint32_t> gids;
    std::string why;
    // 4294967295 is the largest value 32 bits can hold, so ids with every flag set still pass. One
    // more must be refused, not wrapped round to 0, and an empty field is an error, not an empty
    // cell.
    EXPECT_TRUE(decodeTMXCsv("\n4294967295,0,\n1,2\n", 4, gids, why));
    EXPECT_EQ(gids, std::vector<std::uint32_t>({4294967295u, 0, 1, 2}));
    EXPECT_FALSE(decodeTMXCsv("4294967296,0,1,2", 4, gids, why));
    EXPECT_FALSE(decodeTMXCsv("1,,2,3", 4, gids, why));
}
