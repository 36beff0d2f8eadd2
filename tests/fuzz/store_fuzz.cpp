// Feeds arbitrary bytes to the user-defaults store: first to its parser (what
// it accepts must serialise and parse back to the same text), then as the
// store's main file and, when the first byte is odd, as its backup too,
// through the real loading, a change, a flush and a reload.
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string g_dir;

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "store fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::setLogSink([](const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "mungo-store-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    g_dir = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using eng::UserDefault;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto entries = UserDefault::parse(bytes)) {
        const std::string text = UserDefault::serialize(*entries);
        auto back = UserDefault::parse(text);
        if (!back)
            fail("serialised store does not parse");
        if (UserDefault::serialize(*back) != text)
            fail("serialised store changes on the second trip");
    }

    const std::string path = g_dir + "/UserDefault.xml";
    // Damaged copies pile up under numbered names: start each input afresh.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(g_dir, ec))
        std::filesystem::remove_all(e.path(), ec);
    const std::size_t half = size / 2;
    const bool withBackup = size > 0 && (data[0] & 1);
    writeFile(path, data, withBackup ? half : size);
    if (withBackup)
        writeFile(path + ".bak", data + half, size - half);

    std::string before;
    {
        UserDefault store;
        store.setDurable(false);
        store.open(path);
        store.setIntegerForKey("fuzz key", 42);
        before = UserDefault::serialize(store.entries());
        if (!store.flush())
            fail("flush failed");
    }
    UserDefault reloaded;
    reloaded.open(path);
    if (reloaded.getLoadSource() != UserDefault::Source::MainFile)
        fail("a flushed store does not load from its main file");
    if (UserDefault::serialize(reloaded.entries()) != before)
        fail("reloaded store differs from what was flushed");
    return 0;
}
