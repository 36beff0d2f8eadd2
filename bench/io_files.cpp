// Load-time costs of the io layer: reading a sprite-sheet sized property list,
// writing it, resolving resource names through the search paths, and
// flushing a profile-sized store (with and without fsync).
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A sheet of 200 frames in format 2, as sprite-packing tools write them.
eng::Value sheet()
{
    eng::ValueMap frames;
    for (int i = 0; i < 200; ++i) {
        eng::ValueMap f{{"frame", eng::Value("{{" + std::to_string(i * 3) + ",125},{85,121}}")},
                        {"offset", eng::Value("{2,-2}")},
                        {"rotated", eng::Value(i % 3 == 0)},
                        {"sourceColorRect", eng::Value("{{4,5},{85,121}}")},
                        {"sourceSize", eng::Value("{93,131}")}};
        frames.emplace("frame_" + std::to_string(i) + ".png", eng::Value(std::move(f)));
    }
    eng::ValueMap meta{
        {"format", eng::Value(2)}, {"size", eng::Value("{1024,1024}")}, {"textureFileName", eng::Value("sheet.png")}};
    return eng::Value(eng::ValueMap{{"frames", eng::Value(std::move(frames))}, {"metadata", eng::Value(meta)}});
}

struct TempDir {
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void ParseSheetXml(benchmark::State& state)
{
    const std::string xml = eng::PropertyList::writeXml(sheet());
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::PropertyList::parse(xml, "sheet.plist"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(ParseSheetXml);

void WriteSheetXml(benchmark::State& state)
{
    const eng::Value v = sheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::PropertyList::writeXml(v));
}
BENCHMARK(WriteSheetXml);

// Resolving a name found in the last of three search paths: first lookup
// (stat calls) and the remembered lookup that follows.
void ResolveName(benchmark::State& state)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path + "/Common/objects");
    std::ofstream(dir.path + "/Common/objects/platform.png") << "x";
    eng::FileUtils& fu = eng::FileUtils::getInstance();
    fu.setAssetRoots({dir.path});
    fu.setSearchPaths({"xhdpi", "Common/Localization/mungo_en", "Common"});
    const bool cached = state.range(0) != 0;
    for (auto _ : state) {
        if (!cached)
            fu.purgeCachedEntries();
        benchmark::DoNotOptimize(fu.fullPathForFilename("objects/platform.png"));
    }
    state.SetLabel(cached ? "remembered" : "first lookup");
}
BENCHMARK(ResolveName)->Arg(0)->Arg(1);

// A store the size of the game's profile (about 150 keys) flushed after one
// change, as every scene change does.
void FlushProfile(benchmark::State& state)
{
    TempDir dir;
    eng::UserDefault store;
    store.setDurable(state.range(0) != 0);
    store.open(dir.path + "/UserDefault.xml");
    for (int i = 0; i < 150; ++i) {
        if (i % 3 == 0)
            store.setIntegerForKey("Key" + std::to_string(i), i);
        else if (i % 3 == 1)
            store.setBoolForKey("Flag" + std::to_string(i), true);
        else
            store.setFloatForKey("Value" + std::to_string(i), i * 0.5f);
    }
    int n = 0;
    for (auto _ : state) {
        store.setIntegerForKey("TotalBobbinCoins", ++n);
        benchmark::DoNotOptimize(store.flush());
    }
    state.SetLabel(state.range(0) ? "fsync" : "no fsync");
}
BENCHMARK(FlushProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
