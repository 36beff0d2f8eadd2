// Feeds arbitrary bytes to the TMX reader: as a map document whose tilesets
// and images resolve below a fixed resource path, and as the external .tsx
// of a small fixed map. Everything the reader can open lives in a temporary
// asset root. An accepted map must hold up its invariants: every layer has
// width × height gids and every non-empty gid belongs to a tileset.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/tmx/TMXMapInfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Set once in LLVMFuzzerInitialize, then read for each input and by the exit handler. It is
// constructed before that handler is registered, so it is destroyed after the handler has run.
std::string g_root;

// Opening with "wb" truncates, so a short input leaves no tail of a longer one before it. Size 0
// gives an empty file without touching data.
void writeFile(const std::string& path, const void* data, std::size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// The abort makes the fuzzer keep the current input as a crash, so a broken invariant can be
// replayed.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "tmx fuzz: %s\n", what);
    std::abort();
}

void check(const eng::TMXMapInfo& map)
{
    std::uint64_t sum = 0;
    for (const auto& layer : map.getLayers()) {
        // Each factor is widened before the product is taken, because a product of two large int
        // sizes could overflow.
        if (layer.gids.size() != std::size_t(layer.width) * std::size_t(layer.height))
            fail("layer size and gid count differ");
        for (int y = 0; y < layer.height; ++y)
            for (int x = 0; x < layer.width; ++x) {
                const std::uint32_t gid = layer.gidAt(x, y);
                if (gid == 0)
                    continue;
                // The result is tested before it is used below, since the rectangle and the local
                // id both need a tileset. In a tileset that starts at 1, tile id 3 becomes local
                // id 2.
                const eng::TMXTilesetInfo* ts = map.tilesetForGid(gid);
                if (!ts || !ts->containsGid(gid))
                    fail("accepted a gid outside the tilesets");
                const eng::Rect r = ts->rectForLocalId(eng::tmxTileId(gid) - ts->firstGid);
                sum += std::uint64_t(r.size.width) + map.propertiesForGid(gid).size();
            }
    }
    for (const auto& ts : map.getTilesets())
        if (ts.imageSize.width > eng::TMXMapInfo::MaxImageSize || ts.imageSize.height > eng::TMXMapInfo::MaxImageSize)
            fail("accepted an image above the limit");
    // Reading sum here gives the rectangle and property lookups above a visible use, so the calls
    // are not dropped as dead code.
    if (sum == 0xFFFFFFFFFFFFFFFFull)
        std::puts("");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::setLogSink([](const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "mungo-tmx-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real name only after this call.
    if (!::mkdtemp(pattern.data()))
        std::abort();
    g_root = pattern;
    std::filesystem::create_directories(g_root + "/fuzz/tilesets");
    // The sizes agree: 128 / 32 gives the 4 columns, and one row makes 4 tiles. A map that loads
    // this file with firstgid 1 reaches the property of tile 2 through gid 3.
    const std::string tsx = R"(<tileset name="ext" tilewidth="32" tileheight="32" tilecount="4" columns="4">)"
                            R"(<image source="ext.png" width="128" height="32"/><tile id="2"><properties>)"
                            R"(<property name="type" value="ice"/></properties></tile></tileset>)";
    writeFile(g_root + "/fuzz/tilesets/ext.tsx", tsx.data(), tsx.size());
    // The images are three bytes of text, enough for a file to exist under the name but not for
    // decoding.
    writeFile(g_root + "/fuzz/tilesets/ext.png", "png", 3);
    writeFile(g_root + "/fuzz/tiles.png", "png", 3);
    eng::FileUtils::getInstance().setAssetRoots({g_root});
    eng::FileUtils::getInstance().setSearchPaths({});
    // The error_code overload keeps a failed removal from throwing out of an exit handler, which
    // would terminate the process.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The pool lasts for one input, so objects autoreleased during it are let go on return instead
    // of piling up over a long run.
    eng::AutoreleasePool pool;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Null means the bytes were rejected, which is a normal outcome. Only accepted maps are
    // checked.
    if (eng::TMXMapInfo* map = eng::TMXMapInfo::createWithXML(text, "fuzz", "fuzz.tmx"))
        check(*map);

    writeFile(g_root + "/fuzz/in.tsx", data, size);
    // The map text stays the same and only in.tsx changes. Both gids are 0, so check() skips the
    // tile lookups and tests the layer size (2 x 1 = 2 gids) and the tileset's image limit.
    static const std::string withTsx =
        R"(<map orientation="orthogonal" width="2" height="1" tilewidth="32" tileheight="32">)"
        R"(<tileset firstgid="1" source="in.tsx"/><layer name="l" width="2" height="1">)"
        R"(<data encoding="csv">0,0</data></layer></map>)";
    if (eng::TMXMapInfo* map = eng::TMXMapInfo::createWithXML(withTsx, "fuzz", "fuzz.tmx"))
        check(*map);
    return 0;
}
