/*
 * Checks how FileUtils turns names into paths, what it refuses, and how it reads and writes
 * property lists. Each test works on fresh temporary directories, one as the asset root and one as
 * the writable directory. FileUtils is a singleton, so the fixture saves its settings, installs
 * its own and restores them afterwards. Most tests place files by hand, ask for them by name and
 * compare both the result and the captured log, since a refusal has to give an empty result and
 * also leave a line.
 */
#include "engine/io/FileUtils.h"

#include "IoTestSupport.h"
#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// The singleton's settings are put back after every test.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils& fu = FileUtils::getInstance();
        // The old settings are read before any setter runs; otherwise TearDown would restore the
        // test's own values.
        m_roots = fu.getAssetRoots();
        m_paths = fu.getSearchPaths();
        m_writable = fu.getWritablePath();
        root = assets.path();
        fu.setAssetRoots({root});
        fu.setSearchPaths({"xhdpi", "Common/Localization/mungo_en", "Common"});
        fu.setWritablePath(writable.path());
    }
    // Runs before the members are destroyed, so the singleton stops naming the temporary
    // directories before they go.
    void TearDown() override
    {
        FileUtils& fu = FileUtils::getInstance();
        fu.setAssetRoots(m_roots);
        fu.setSearchPaths(m_paths);
        fu.setWritablePath(m_writable);
    }
    FileUtils& fu = FileUtils::getInstance();
    iotest::TempDir assets;
    iotest::TempDir writable;
    std::string root;

private:
    std::vector<std::string> m_roots, m_paths;
    std::string m_writable;
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot)
{
    iotest::TempDir second;
    fu.addAssetRoot(second.path());
    // In the order they should win; the empty entry is the root itself.
    const char* places[] = {"xhdpi/", "Common/Localization/mungo_en/", "Common/", ""};
    // Each file holds its own prefix as text, so its content tells which copy was read.
    for (const char* p : places)
        iotest::writeFile(root + "/" + p + "ui/button.png", p);
    // A later search path in the first root loses to an earlier one in the second.
    iotest::writeFile(second.path() + "/xhdpi/ui/button.png", "second root");
    // The search path is the outer loop and the root the inner one: xhdpi is tried in both roots
    // before the next search path is.
    EXPECT_EQ(fu.fullPathForFilename("ui/button.png"), root + "/xhdpi/ui/button.png");

    std::filesystem::remove(root + "/xhdpi/ui/button.png");
    // Results are cached, so the cache is emptied after each removal to make the next lookup
    // search the disk again.
    fu.purgeCachedEntries();
    EXPECT_EQ(fu.fullPathForFilename("ui/button.png"), second.path() + "/xhdpi/ui/button.png");
    std::filesystem::remove(second.path() + "/xhdpi/ui/button.png");
    // Each pass finds the best copy left and then deletes it, which uncovers the next place in the
    // list.
    for (int i = 1; i < 4; ++i) {
        fu.purgeCachedEntries();
        EXPECT_EQ(fu.fullPathForFilename("ui/button.png"), root + "/" + places[i] + "ui/button.png");
        EXPECT_EQ(fu.getStringFromFile("ui/button.png"), places[i]);
        std::filesystem::remove(root + "/" + places[i] + "ui/button.png");
    }
    fu.purgeCachedEntries();
    EXPECT_EQ(fu.fullPathForFilename("ui/button.png"), "");
    EXPECT_FALSE(fu.isFileExist("ui/button.png"));
    // Directories are not files.
    EXPECT_FALSE(fu.isFileExist("Common"));
}

TEST_F(FileUtilsTest, NamesThatLeaveTheRootsAreRefused)
{
    iotest::writeFile(root + "/Common/inside.plist", "x");
    iotest::writeFile(root + "/b.png", "b");
    // The name is reduced as text: there is no directory a on disk.
    EXPECT_EQ(fu.fullPathForFilename("a/../b.png"), root + "/b.png"); // stays inside
    EXPECT_EQ(fu.fullPathForFilename("./Common//inside.plist"), root + "/Common/inside.plist");

    // Starts with the writable path yet climbs out of it, so comparing prefixes without resolving
    // ".." would let it through.
    const std::string outside = writable.path() + "/../elsewhere.txt";
    // The last name is built with its length, 8, to keep the zero byte inside. Cut off at that
    // byte it would read b.png, which exists.
    const std::string cases[] = {"/etc/passwd",
                                 "../secret",
                                 "a/../../b.png",
                                 "Common/../../etc/passwd",
                                 "..",
                                 outside,
                                 std::string("b.png\0/x", 8)};
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(fu.fullPathForFilename(name), "");
        EXPECT_FALSE(fu.getDataFromFile(name));
        EXPECT_TRUE(fu.getValueMapFromFile(name).empty());
        // One line from each of the three calls, and nothing else, such as a second line saying
        // the file is missing.
        EXPECT_EQ(log.count("refused"), 3u);
        EXPECT_EQ(log.lines().size(), 3u);
    }
    for (const char* name : {"a", "a/b", "a/../b", "./a"})
        EXPECT_TRUE(FileUtils::isSafeRelativeName(name)) << name;
    // A name must end up below the root: "." and "a/.." lead to the root itself and fail too.
    for (const char* name : {"", "/a", "..", "../a", "a/../..", "a/../../b", ".", "a/.."})
        EXPECT_FALSE(FileUtils::isSafeRelativeName(name)) << name;

    // Full paths inside a root or the writable directory are fine.
    EXPECT_EQ(fu.fullPathForFilename(root + "/Common/inside.plist"), root + "/Common/inside.plist");
    iotest::writeFile(writable / "MissionsDocData.plist", "y");
    EXPECT_TRUE(fu.isFileExist(fu.getWritablePath() + "MissionsDocData.plist"));

    LogCapture log;
    fu.setSearchPaths({"xhdpi", "../up", "/abs", "Common"});
    // Bad entries are dropped one by one, and the rest keep their order.
    EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{"xhdpi", "Common"}));
    EXPECT_EQ(log.count("refused"), 2u);
}

TEST_F(FileUtilsTest, LinksThatLeadOutsideTheRootsAreRefused)
{
    namespace fs = std::filesystem;
    iotest::TempDir outside;
    iotest::writeFile(outside / "passwd", "root:x:0:0");
    iotest::writeFile(root + "/Common/real.tmx", "inside");
    fs::create_directories(root + "/xhdpi/TmxFiles");
    // These names look harmless as text; only following the link on disk shows where they lead.
    // One link is to a file, the next to a directory, so a link in the middle of a path is covered
    // as well.
    fs::create_symlink(outside / "passwd", root + "/xhdpi/TmxFiles/evil.tmx");
    fs::create_symlink(outside.path(), root + "/Common/linked");
    // A relative target is resolved from the link's own directory, xhdpi, and so reaches
    // Common/real.tmx under the same root.
    fs::create_symlink("../Common/real.tmx", root + "/xhdpi/alias.tmx"); // stays inside: fine

    struct Case {
        std::string name;
        bool refused;
    } cases[] = {
        {"TmxFiles/evil.tmx", true},
        {"linked/passwd", true},
        {root + "/xhdpi/TmxFiles/evil.tmx", true},
        {root + "/Common/linked/passwd", true},
        {fu.fullPathFromRelativeFile("evil.tmx", root + "/xhdpi/TmxFiles/block.tmx"), true},
        {"alias.tmx", false},
        {root + "/xhdpi/alias.tmx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto text = fu.getStringFromFile(c.name);
        if (c.refused) {
            EXPECT_FALSE(text);
            EXPECT_EQ(fu.fullPathForFilename(c.name), "");
            // One refusal from reading the text and one from looking up the path.
            EXPECT_EQ(log.count("refused"), 2u);
        } else {
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, "inside");
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(FileUtilsTest, PathsRelativeToAnotherFile)
{
    const std::string tmx = root + "/levels/pirate/block1.tmx";
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"tiles.png", root + "/levels/pirate/tiles.png"},
        {"../tilesets/ground.tsx", root + "/levels/tilesets/ground.tsx"},
        {"./a/../b.png", root + "/levels/pirate/b.png"},
        {"../../../../etc/passwd", ""},
        {"/etc/passwd", ""},
    };
    // Two steps up from levels/pirate reach the root, so the name with four leaves it. An absolute
    // name is refused even though a base file is given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(fu.fullPathFromRelativeFile(c.name, tmx), c.expected);
        EXPECT_EQ(log.lines().size(), c.expected.empty() ? 1u : 0u);
    }
    // Relative to a resource name the result is again a resource name.
    EXPECT_EQ(fu.fullPathFromRelativeFile("../tilesets/t.tsx", "levels/pirate/block1.tmx"), "levels/tilesets/t.tsx");
    // A base without a directory part adds nothing in front.
    EXPECT_EQ(fu.fullPathFromRelativeFile("t.png", "block1.tmx"), "t.png");
    LogCapture log;
    // One step up from levels is the top of the resource names; the second leaves it.
    EXPECT_EQ(fu.fullPathFromRelativeFile("../../x.png", "levels/block1.tmx"), "");
    EXPECT_TRUE(log.contains("levels/block1.tmx"));
}

TEST_F(FileUtilsTest, MissingOrDamagedPlistsGiveEmptyContainersAndOneLine)
{
    const std::string good = iotest::readFile(iotest::fixture("python.plist"));
    const std::string goodBinary = iotest::readFile(iotest::fixture("python.bplist"));
    // A binary plist is read from the trailer at its end, so one missing byte is enough to spoil
    // it. In the corrupt case key a is complete and only b lacks a value, yet the result must be
    // empty and not half filled.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Empty.plist", ""},
        {"Truncated.plist", good.substr(0, 300)},
        {"TruncatedBinary.plist", goodBinary.substr(0, goodBinary.size() - 1)},
        {"Corrupt.plist", "<plist><dict><key>a</key><integer>1</integer><key>b</key></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iotest::writeFile(root + "/Common/" + c.name, c.bytes);
        LogCapture log;
        EXPECT_TRUE(fu.getValueMapFromFile(c.name).empty());
        // An ASSERT, because the next check reads the first line for its message.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(root + "/Common/" + c.name)) << log.lines()[0];
    }
    LogCapture log;
    EXPECT_TRUE(fu.getValueMapFromFile("Nowhere.plist").empty());
    EXPECT_TRUE(fu.getValueVectorFromFile("Nowhere.plist").empty());
    EXPECT_EQ(log.count("cannot find \"Nowhere.plist\""), 2u);

    // A dictionary asked for as an array, and the other way round.
    iotest::writeFile(root + "/Common/Dict.plist", good);
    log.clear();
    EXPECT_TRUE(fu.getValueVectorFromFile("Dict.plist").empty());
    EXPECT_TRUE(log.contains("does not hold an array"));
    // The same file still reads well as a dictionary, so the failure above came from the type
    // asked for.
    EXPECT_EQ(fu.getValueMapFromFile("Dict.plist")["Name"].asString(), "Mungo");
}

TEST_F(FileUtilsTest, WritesPlistsToTheWritableDirectory)
{
    EXPECT_EQ(fu.getWritablePath().back(), '/');
    // Nested containers, a negative number and an ampersand that XML has to escape; 1.25 is exact
    // in binary, so comparing for equality works.
    ValueMap progress{{"coins", Value(ValueMap{{"lastAchieved", Value(3)}, {"limit", Value(-999)}})},
                      {"names", Value(ValueVector{Value("a & b"), Value(1.25)})}};
    const std::string path = fu.getWritablePath() + "MissionsDocData.plist";
    ASSERT_TRUE(fu.writeToFile(progress, path));
    EXPECT_TRUE(fu.isFileExist(path));
    EXPECT_EQ(fu.getValueMapFromFile(path), progress);
    // A finished write leaves no temporary file beside the target.
    EXPECT_FALSE(iotest::exists(path + ".tmp"));

    // Overwriting replaces the whole file; relative names go to the writable directory.
    progress.erase("names");
    ASSERT_TRUE(fu.writeToFile(progress, "MissionsDocData.plist"));
    // Compares the whole map, so a leftover "names" from the first write would fail here.
    EXPECT_EQ(fu.getValueMapFromFile(path), progress);

    ValueVector list{Value(1), Value("two")};
    // sub/dir does not exist yet; writing has to create it.
    ASSERT_TRUE(fu.writeValueVectorToFile(list, "sub/dir/list.plist"));
    EXPECT_EQ(fu.getValueVectorFromFile(fu.getWritablePath() + "sub/dir/list.plist"), list);

    LogCapture log;
    EXPECT_FALSE(fu.writeToFile(progress, "../escape.plist"));
    EXPECT_TRUE(log.contains("refused"));
}
