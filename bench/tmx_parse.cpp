// Reading a level block: a 10 × 42 map with a typed tileset and three tile
// layers, in csv and in zlib-compressed base64, through the TMX reader and,
// for comparison, through a bare pugixml parse of the same text.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/tmx/TMXMapInfo.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// blockXml repeats both sizes as literals in the map and layer attributes; changing them only here
// would make the declared size disagree with the number of gids.
constexpr int kWidth = 10;
constexpr int kHeight = 42;

std::string base64(const std::vector<unsigned char>& bytes)
{
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Up to three bytes are packed into 24 bits, with missing ones left as zero, and then cut
        // into four groups of 6 bits.
        unsigned v = unsigned(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= unsigned(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= bytes[i + 2];
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        // One leftover byte gives two padding signs, two leftover bytes give one: the bytes of
        // "Ma" become "TWE=".
        out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[v & 63] : '=';
    }
    return out;
}

// Gids of one layer: platform runs every few rows, as blocks are laid out.
std::vector<unsigned> layerGids(int layer)
{
    std::vector<unsigned> gids(kWidth * kHeight, 0);
    // Layer 0 fills rows 2, 7, 12 and so on, with each further layer one row lower, so no two
    // layers share a row. Row 7 runs from column 1 to column 8, and its first gid in layer 0 is 1
    // + 8 = 9. Untouched cells keep 0, the empty tile.
    for (int y = 2 + layer; y < kHeight; y += 5)
        for (int x = (y * 3) % 4; x < kWidth - (y % 3); ++x)
            gids[y * kWidth + x] = 1 + unsigned((x + y + layer) % 20);
    return gids;
}

// Both encodings carry the same gids, so the two variants of a benchmark read the same map.
std::string layerData(const std::vector<unsigned>& gids, bool zlib)
{
    if (!zlib) {
        std::string csv = "\n";
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                csv += std::to_string(gids[y * kWidth + x]);
                if (x + 1 < kWidth || y + 1 < kHeight)
                    csv += ',';
            }
            csv += '\n';
        }
        return "<data encoding=\"csv\">" + csv + "</data>";
    }
    // TMX stores binary gids as 32-bit little-endian numbers. Shifting the bytes out gives that
    // order on any host: gid 9 becomes 9, 0, 0, 0, and a layer takes 420 x 4 = 1680 bytes.
    std::vector<unsigned char> raw;
    for (unsigned g : gids)
        for (int k = 0; k < 4; ++k)
            raw.push_back(static_cast<unsigned char>(g >> (8 * k)));
    // compressBound is the worst case, so the buffer has room for any result. compress2 then
    // replaces size with the length actually written, and the buffer must be cut to it before
    // encoding, or unused bytes would end up in the base64 text.
    uLongf size = compressBound(raw.size());
    std::vector<unsigned char> packed(size);
    compress2(packed.data(), &size, raw.data(), raw.size(), Z_BEST_COMPRESSION);
    packed.resize(size);
    return "<data encoding=\"base64\" compression=\"zlib\">\n   " + base64(packed) + "\n  </data>";
}

std::string blockXml(bool zlib)
{
    static const char* types[] = {"platform", "ice", "sand", "move", "break", "ladder", "coin", "1", "2", "box"};
    static const char* pos[] = {"left", "middle", "right"};
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" tiledversion=\"1.8.2\" "
                      "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"10\" height=\"42\" "
                      "tilewidth=\"76\" tileheight=\"76\" infinite=\"0\" nextlayerid=\"4\" nextobjectid=\"1\">\n"
                      " <tileset firstgid=\"1\" name=\"platforms\" tilewidth=\"76\" tileheight=\"76\" "
                      "tilecount=\"20\" columns=\"5\">\n  <image source=\"platforms.png\" width=\"380\" "
                      "height=\"304\"/>\n";
    // Tile ids count from 0 while gids start at firstgid 1, so id 8 describes gid 9. Id 13 gets
    // "middle" (13 % 3 = 1) and "move" (13 % 10 = 3).
    for (int id = 0; id < 20; ++id)
        xml += "  <tile id=\"" + std::to_string(id) + "\">\n   <properties>\n    <property name=\"posType\" value=\"" +
               pos[id % 3] + "\"/>\n    <property name=\"type\" value=\"" + types[id % 10] +
               "\"/>\n   </properties>\n  </tile>\n";
    xml += " </tileset>\n";
    for (int layer = 0; layer < 3; ++layer)
        xml += " <layer id=\"" + std::to_string(layer + 1) + "\" name=\"Layer " + std::to_string(layer + 1) +
               "\" width=\"10\" height=\"42\">\n  " + layerData(layerGids(layer), zlib) + "\n </layer>\n";
    return xml + "</map>\n";
}

struct Assets {
    Assets()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-tmx-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        std::filesystem::create_directories(root + "/objects/platforms");
        // A zero-byte file is enough for the name to exist on disk; it holds no pixels to decode.
        FILE* f = std::fopen((root + "/objects/platforms/platforms.png").c_str(), "wb");
        if (f)
            std::fclose(f);
        eng::FileUtils::getInstance().setAssetRoots({root});
        eng::FileUtils::getInstance().setSearchPaths({});
    }
    ~Assets()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
};

void BM_TMXMapInfo(benchmark::State& state)
{
    static Assets assets;
    // Generating and compressing the text happens before the loop and is not timed.
    const std::string xml = blockXml(state.range(0) != 0);
    for (auto _ : state) {
        // The pool ends with each iteration, so releasing what the parse autoreleased counts
        // towards its time.
        eng::AutoreleasePool pool;
        eng::TMXMapInfo* map = eng::TMXMapInfo::createWithXML(xml, "objects/platforms");
        if (!map) {
            state.SkipWithError("the block did not load");
            break;
        }
        // Marks the result as used, so that the compiler can't drop work whose outcome nobody
        // reads.
        benchmark::DoNotOptimize(map->getLayers().data());
    }
    state.SetLabel(state.range(0) ? "zlib" : "csv");
    // Throughput counts the XML text as given, which for zlib is the compressed form. Bytes per
    // second therefore don't compare csv with zlib for the same map; the times do.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

void BM_PugixmlOnly(benchmark::State& state)
{
    const std::string xml = blockXml(state.range(0) != 0);
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a private copy, so the same text serves every iteration. The layer
        // data stays plain text here: no csv number is converted and no base64 is decoded.
        benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size()));
    }
    state.SetLabel(state.range(0) ? "zlib" : "csv");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

} // namespace

// Argument 0 selects csv and 1 selects zlib, in both benchmarks.
BENCHMARK(BM_TMXMapInfo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PugixmlOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
