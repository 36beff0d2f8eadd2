/*
 * Checks that a key-value store keeps its data through saving, reopening and every kind of trouble
 * with its file. The usual path is to open a store, set values, flush, and then read the same path
 * with a second store. Many tests flush twice first, because the second flush turns the previous
 * main file into the backup that later steps depend on. The file is then damaged, blocked or left
 * half written, and the tests check which copy was loaded, what was logged and what remains on
 * disk.
 */
#include "engine/io/UserDefault.h"

#include "IoTestSupport.h"
#include "engine/base/Log.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace eng;

namespace {

// The framework builds a new object of this class for each test, so every test has its own
// directory, removed again when the object is destroyed. Tests that loop over cases share one
// directory and must empty it themselves.
class UserDefaultTest : public ::testing::Test {
protected:
    std::string path() const { return dir / "UserDefault.xml"; }
    // A fresh store on the file, as the next launch of the app would see it.
    UserDefault::Entries reload(UserDefault::Source* source = nullptr)
    {
        // The result of open is ignored on purpose, since some callers want to see what a failed
        // load leaves. The entries are returned by value because the store ends with this
        // function.
        UserDefault store;
        store.open(path());
        if (source)
            *source = store.getLoadSource();
        return store.entries();
    }
    iotest::TempDir dir;
};

} // namespace

TEST_F(UserDefaultTest, TypedValuesAndReaderDefaults)
{
    UserDefault store;
    // Having neither a main file nor a backup is a normal first start: open succeeds and the
    // source is Nothing. That differs from Defaults, which means that there was a file but no
    // usable copy.
    ASSERT_TRUE(store.open(path()));
    EXPECT_EQ(store.getLoadSource(), UserDefault::Source::Nothing);
    EXPECT_TRUE(store.getBoolForKey("IsMusicOn", true));
    EXPECT_FALSE(store.getBoolForKey("IsMusicOn"));
    EXPECT_EQ(store.getIntegerForKey("TotalBobbinCoins", 7), 7);
    EXPECT_EQ(store.getFloatForKey("Volume", 0.5f), 0.5f);
    EXPECT_EQ(store.getStringForKey("Name", "none"), "none");
    // Handing back a reader's default does not store it, so there is nothing to save yet.
    EXPECT_FALSE(store.isDirty());

    store.setBoolForKey("IsMusicOn", false);
    // Written as a subtraction because 2147483648 alone does not fit an int, so the smallest int
    // cannot be written as one literal.
    store.setIntegerForKey("TotalBobbinCoins", -2147483647 - 1);
    store.setIntegerForKey("GCoins", 3);
    // 0.1 has no exact binary form, and together with the denormal below it shows whether the text
    // form has enough digits to give back the very same float.
    store.setFloatForKey("Volume", 0.1f);
    store.setFloatForKey("Tiny", std::numeric_limits<float>::denorm_min());
    store.setFloatForKey("Inf", -std::numeric_limits<float>::infinity());
    store.setStringForKey("Name", "Mungo");
    store.setStringForKey("Empty", "");
    EXPECT_TRUE(store.isDirty());
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.isDirty());
    // Pins the text of an entry, since files already saved must remain readable.
    EXPECT_NE(iotest::readFile(path()).find("<int name=\"GCoins\" value=\"3\"/>"), std::string::npos);

    UserDefault again;
    ASSERT_TRUE(again.open(path()));
    EXPECT_EQ(again.getLoadSource(), UserDefault::Source::MainFile);
    EXPECT_EQ(again.entries(), store.entries());
    EXPECT_FALSE(again.getBoolForKey("IsMusicOn", true));
    EXPECT_EQ(again.getIntegerForKey("TotalBobbinCoins"), -2147483647 - 1);
    EXPECT_EQ(again.getFloatForKey("Volume"), 0.1f);
    EXPECT_EQ(again.getFloatForKey("Tiny"), std::numeric_limits<float>::denorm_min());
    // A stored empty string counts as a value, so the default is not used.
    EXPECT_EQ(again.getStringForKey("Empty", "x"), "");

    // Numbers convert between their kinds; strings and numbers do not mix.
    EXPECT_EQ(again.getIntegerForKey("IsMusicOn", 9), 0);
    EXPECT_EQ(again.getFloatForKey("GCoins"), 3.0f);
    EXPECT_TRUE(again.getBoolForKey("GCoins"));
    // Minus infinity has no int value and is clamped to the smallest one. A string read as an int,
    // in contrast, yields the reader's default.
    EXPECT_EQ(again.getIntegerForKey("Inf"), -2147483647 - 1);
    EXPECT_EQ(again.getIntegerForKey("Name", 5), 5);
    EXPECT_EQ(again.getStringForKey("GCoins", "d"), "d");

    // Setting what is already there changes nothing; removing does.
    again.setIntegerForKey("GCoins", 3);
    EXPECT_FALSE(again.isDirty());
    again.removeKey("GCoins");
    EXPECT_TRUE(again.isDirty());
    EXPECT_FALSE(again.hasKey("GCoins"));
}

TEST_F(UserDefaultTest, KeysAndStringsAreEscaped)
{
    // The list includes the empty string as a key, both kinds of line ending and two control
    // characters that XML 1.0 cannot express, so the store needs an escape of its own for them.
    const std::string awkward[] = {"a/b/c",     "with space",  "quote\"d'", "<tag>&amp;", "line\nbreak\r\n",
                                   "tab\there", "caf\xC3\xA9", "",          "]]>",        "\x01\x1F"};
    UserDefault store;
    store.open(path());
    int n = 0;
    for (const std::string& k : awkward)
        store.setStringForKey(k, k + " value");
    // The suffix makes a second set of ten distinct keys, so strings and ints are both stored
    // under awkward names and 20 entries must return.
    for (const std::string& k : awkward)
        store.setIntegerForKey(k + "#", n++);
    ASSERT_TRUE(store.flush());
    auto entries = reload();
    EXPECT_EQ(entries, store.entries());
    EXPECT_EQ(entries.size(), 2 * std::size(awkward));

    LogCapture log;
    // The length is given explicitly because a string built from a plain literal would end at the
    // zero byte. Such a byte is refused in the key as well as in the value, and nothing is stored.
    store.setStringForKey(std::string("nul\0key", 7), "x");
    store.setStringForKey("k", std::string("nul\0value", 9));
    EXPECT_EQ(log.count("refused"), 2u);
    EXPECT_FALSE(store.hasKey("k"));
}

TEST_F(UserDefaultTest, OpeningAnotherFileLosesNothing)
{
    UserDefault store;
    store.open(path());
    store.setIntegerForKey("GCoins", 12);
    // No flush was called, so open itself has to write the pending value to the first file before
    // it switches. The new store must then start without the old keys.
    ASSERT_TRUE(store.open(dir / "Other.xml"));
    EXPECT_FALSE(store.hasKey("GCoins"));
    EXPECT_EQ(std::get<int>(reload().at("GCoins")), 12);
}

TEST_F(UserDefaultTest, AWriteCutShortLeavesTheOldOrTheNewState)
{
    // The exact text that the interrupted flush would write. Its length gives the byte counts at
    // which the cases below cut the write short.
    const std::string newText = UserDefault::serialize({{"GCoins", 2}, {"Name", std::string("new")}});
    struct Case {
        const char* what;
        AtomicFile::Crash crash;
        // True in just one case. Until the rename has happened the path still leads to the old
        // file, and afterwards it leads to the complete new one, so no mixture can be seen.
        bool expectNew;
    } cases[] = {
        {"nothing written", {AtomicFile::Step::WritingTemp, 0}, false},
        {"half written", {AtomicFile::Step::WritingTemp, newText.size() / 2}, false},
        {"all but one byte", {AtomicFile::Step::WritingTemp, newText.size() - 1}, false},
        {"before the backup", {AtomicFile::Step::BeforeBackup, 0}, false},
        {"before the rename", {AtomicFile::Step::BeforeRename, 0}, false},
        {"before the directory flush", {AtomicFile::Step::BeforeDirSync, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The directory lives as long as the whole test, so each case clears away the files of the
        // one before it.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        const UserDefault::Entries oldState{{"GCoins", 1}, {"Name", std::string("old")}};
        {
            UserDefault store;
            store.open(path());
            store.setIntegerForKey("GCoins", 0);
            ASSERT_TRUE(store.flush()); // an older version, so that a backup exists
            store.setIntegerForKey("GCoins", 1);
            store.setStringForKey("Name", "old");
            ASSERT_TRUE(store.flush());
            store.setIntegerForKey("GCoins", 2);
            store.setStringForKey("Name", "new");
            store.crashNextFlush(c.crash);
            // Flush reports failure and the store stays dirty even in the last case, where the new
            // file is already in place, because it is not yet certain to last.
            EXPECT_FALSE(store.flush());
            EXPECT_TRUE(store.isDirty());
        } // the store is dropped as a dying process would drop it
        // Starts after the failed flush, so it records just the reload. An interrupted write must
        // leave a main file that loads without any complaint or use of the backup.
        LogCapture log;
        UserDefault::Source source;
        const auto state = reload(&source);
        const UserDefault::Entries newState{{"GCoins", 2}, {"Name", std::string("new")}};
        EXPECT_EQ(state, c.expectNew ? newState : oldState);
        EXPECT_EQ(source, UserDefault::Source::MainFile);
        EXPECT_TRUE(log.lines().empty());

        // The next flush works over whatever the crash left behind.
        UserDefault store;
        store.open(path());
        store.setIntegerForKey("GCoins", 5);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(std::get<int>(reload().at("GCoins")), 5);
        // A temporary file left by the interrupted write must be gone once the path has been
        // opened and saved again.
        EXPECT_TRUE(AtomicFile::staleTempFilesOf(path()).empty());
    }
}

TEST_F(UserDefaultTest, ADamagedFileFallsBackToTheKeptCopy)
{
    // Cutting this text right before the closing tag leaves both entries complete, and the file
    // must still count as damaged, because nothing shows that no more entries were meant to
    // follow.
    const std::string full = UserDefault::serialize({{"GCoins", 9}, {"Name", std::string("latest")}});
    // Damage is judged for the file as a whole: a value such as 12x or an element of unknown type
    // discards all of it. A well-formed number that is merely out of range is treated more gently,
    // as a later test shows.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", full.substr(0, full.size() / 2)},
        {"cut before the closing tag", full.substr(0, full.find("</map>"))},
        {"garbage", std::string("\x00\xFF\xFEgarbage", 10)},
        {"bad value", "<map><int name=\"GCoins\" value=\"12x\"/></map>"},
        {"unknown type", "<map><long name=\"GCoins\" value=\"1\"/></map>"},
        {"wrong root", "<plist><dict/></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            UserDefault store;
            store.open(path());
            store.setIntegerForKey("GCoins", 4);
            ASSERT_TRUE(store.flush());
            // Two flushes are needed. The first creates the main file with 4, and the second
            // writes 9 and keeps the 4 as backup.
            store.setIntegerForKey("GCoins", 9);
            ASSERT_TRUE(store.flush()); // the backup now holds GCoins 4
        }
        iotest::writeFile(path(), c.bytes); // damaged behind our back
        // Covers the open alone. One line has to tell the whole story: which file was damaged and
        // which copy was loaded instead.
        LogCapture log;
        UserDefault store;
        EXPECT_TRUE(store.open(path()));
        EXPECT_EQ(store.getLoadSource(), UserDefault::Source::Backup);
        EXPECT_EQ(store.getIntegerForKey("GCoins"), 4);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(path() + " is damaged"));
        EXPECT_TRUE(log.contains(store.getBackupPath()));
        // The damaged file is kept aside, and the good backup survives the next flush.
        EXPECT_EQ(iotest::readFile(store.getDamagedPath()), c.bytes);
        // A flush normally turns the previous main file into the backup. Here that file was the
        // damaged one, so the backup has to stay at 4 while the main file becomes 5.
        store.setIntegerForKey("GCoins", 5);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(std::get<int>(reload().at("GCoins")), 5);
        EXPECT_EQ(std::get<int>(UserDefault::parse(iotest::readFile(store.getBackupPath()))->at("GCoins")), 4);
    }
}

TEST_F(UserDefaultTest, WithoutAUsableCopyTheStoreSaysSoAndStartsFromDefaults)
{
    // Spelled out here because the backup has to be put in place before any store exists that
    // could be asked for its path.
    const std::string backup = path() + ".bak";
    struct Case {
        const char* what;
        // An empty optional means that the file is not created at all, while an empty string
        // creates a file without content. The first counts as missing and the second as damaged.
        std::optional<std::string> main, bak;
        UserDefault::Source source;
        const char* logged;
    } cases[] = {
        {"main damaged, no backup", "<map><int", std::nullopt, UserDefault::Source::Defaults, "starting from defaults"},
        {"both damaged", "", "<map>", UserDefault::Source::Defaults, "starting from defaults"},
        {"main missing, backup good", std::nullopt, "<map><int name=\"GCoins\" value=\"8\"/></map>",
         UserDefault::Source::Backup, "is missing; loaded the backup"},
        {"main missing, backup damaged", std::nullopt, "junk", UserDefault::Source::Defaults, "backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        if (c.main)
            iotest::writeFile(path(), *c.main);
        if (c.bak)
            iotest::writeFile(backup, *c.bak);
        LogCapture log;
        UserDefault store;
        // Loading from the backup still counts as success. Open returns false when it had to fall
        // back to defaults.
        EXPECT_EQ(store.open(path()), c.source != UserDefault::Source::Defaults);
        EXPECT_EQ(store.getLoadSource(), c.source);
        // Still a single line when both files are bad.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(path())) << log.lines()[0];
        EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0];
        // The default of -1 tells a missing key from a stored value: the good backup holds 8.
        EXPECT_EQ(store.getIntegerForKey("GCoins", -1), c.source == UserDefault::Source::Backup ? 8 : -1);
        if (c.main) {
            EXPECT_EQ(iotest::readFile(store.getDamagedPath()), *c.main);
        }
    }
}

TEST_F(UserDefaultTest, AFailedFlushSaysWhyAndKeepsTheValuesPending)
{
    // A regular file stands where a directory would be needed, so the path below it can neither be
    // created nor written.
    iotest::writeFile(dir / "blocker", "a file where the directory should be");
    UserDefault store;
    store.open(dir / "blocker/UserDefault.xml");
    store.setIntegerForKey("GCoins", 3);
    // Set up after open, so whatever open may have logged does not count towards the one line
    // expected from flush.
    LogCapture log;
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("blocker/UserDefault.xml"));
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(store.getIntegerForKey("GCoins"), 3);
}

TEST_F(UserDefaultTest, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver)
{
    struct Case {
        const char* what;
        // The directory variant moves the real file aside and puts a folder with something in it
        // at the path, so it cannot be replaced like an ordinary file. The size variant grows the
        // file to 67108865 bytes, one more than 64 MiB.
        std::function<void(const std::string&)> block; // makes the file unreadable
        const char* logged;
    } cases[] = {
        {"a directory in its place (read error)",
         [](const std::string& p) {
             std::filesystem::rename(p, p + ".aside");
             std::filesystem::create_directories(p + "/inside");
         },
         "could not be read"},
        {"larger than any store", [](const std::string& p) { std::filesystem::resize_file(p, (64u << 20) + 1); },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            UserDefault store;
            store.open(path());
            store.setIntegerForKey("GCoins", 4);
            ASSERT_TRUE(store.flush());
            store.setIntegerForKey("GCoins", 9);
            ASSERT_TRUE(store.flush()); // the backup holds GCoins 4, the main file 9
        }
        // Kept before the file is blocked, so that the size case can put the original bytes back
        // at the end.
        const std::string latest = iotest::readFile(path());
        c.block(path());
        // A directory has no file size to compare, so 0 stands in for it and the check further
        // down is skipped.
        const auto blockedSize = std::filesystem::is_directory(path()) ? 0 : std::filesystem::file_size(path());

        LogCapture log;
        UserDefault store;
        EXPECT_TRUE(store.open(path()));
        EXPECT_EQ(store.getLoadSource(), UserDefault::Source::Backup);
        EXPECT_EQ(store.getIntegerForKey("GCoins"), 4); // the best copy there was
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0];
        // Unreadable is not the same as damaged. The file may be perfectly good, so it is neither
        // renamed nor copied aside, and the store is barred from writing instead.
        EXPECT_FALSE(log.contains("damaged")) << log.lines()[0];
        EXPECT_TRUE(store.getDamagedCopies().empty());
        EXPECT_FALSE(store.getWriteProtection().empty());

        // Saving over the file that could not be read would make the rollback permanent.
        store.setIntegerForKey("GCoins", 5);
        // Drops the line from open, so the message looked for below must come from flush.
        log.clear();
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getFailedFlushCount(), 1);
        EXPECT_TRUE(log.contains("not saved")) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_TRUE(store.isDirty());
        // The refused flush must not touch the backup either, since it is the one copy that can be
        // read at this point.
        EXPECT_EQ(std::get<int>(UserDefault::parse(iotest::readFile(store.getBackupPath()))->at("GCoins")), 4);
        if (!std::filesystem::is_directory(path())) {
            EXPECT_EQ(std::filesystem::file_size(path()), blockedSize);
        }
        EXPECT_TRUE(AtomicFile::staleTempFilesOf(path()).empty());

        // Once the file can be read again, the later progress is all there.
        if (std::filesystem::is_directory(path())) {
            std::filesystem::remove_all(path());
            std::filesystem::rename(path() + ".aside", path());
        } else {
            iotest::writeFile(path(), latest);
        }
        // The result is 9, not the 5 that was refused nor the 4 from the backup. This is what the
        // write protection is for.
        EXPECT_EQ(std::get<int>(reload().at("GCoins")), 9);
    }
}

TEST_F(UserDefaultTest, AValueOutOfRangeCostsOnlyItsKey)
{
    // Every number is well formed but too large for its type. The first is 2^32, which would turn
    // into 0 if it were cut to 32 bits; the second is one below the smallest int. The floats lie
    // beyond the limit of about 3.4e38, the last one only just.
    struct Case {
        const char* element;
    } cases[] = {
        {"<int name=\"Lasagnas\" value=\"4294967296\"/>"},
        {"<int name=\"Lasagnas\" value=\"-2147483649\"/>"},
        {"<float name=\"Lasagnas\" value=\"1e39\"/>"},
        {"<float name=\"Lasagnas\" value=\"-3.5e38\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        std::filesystem::remove_all(dir.path());
        // writeFile creates the directory again after the removal above.
        iotest::writeFile(path(), std::string("<map><int name=\"GCoins\" value=\"7\"/>") + c.element +
                                      "<string name=\"Name\" value=\"Mungo\"/></map>");
        LogCapture log;
        UserDefault store;
        EXPECT_TRUE(store.open(path()));
        EXPECT_EQ(store.getLoadSource(), UserDefault::Source::MainFile);
        // The default of 11 shows that the key is absent and was neither clamped nor wrapped. The
        // entries before and after it are intact, so reading went on past the bad one.
        EXPECT_EQ(store.getIntegerForKey("Lasagnas", 11), 11);
        EXPECT_EQ(store.getIntegerForKey("GCoins"), 7);
        EXPECT_EQ(store.getStringForKey("Name"), "Mungo");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("Lasagnas")) << log.lines()[0];
        EXPECT_FALSE(iotest::exists(path() + ".damaged"));
    }
}

TEST_F(UserDefaultTest, EveryDamagedCopyIsKept)
{
    const std::string damage[] = {"<map><int", "garbage", ""};
    // Each round writes broken bytes over the main file and saves again, so three damaged files
    // pile up. Even the empty one must be kept.
    for (const std::string& bytes : damage) {
        iotest::writeFile(path(), bytes);
        UserDefault store;
        store.open(path());
        store.setIntegerForKey("GCoins", 1);
        ASSERT_TRUE(store.flush());
    }
    // The first copy gets the plain suffix and later ones are numbered from 2, so no earlier copy
    // is overwritten.
    EXPECT_EQ(iotest::readFile(path() + ".damaged"), damage[0]);
    EXPECT_EQ(iotest::readFile(path() + ".damaged.2"), damage[1]);
    EXPECT_EQ(iotest::readFile(path() + ".damaged.3"), damage[2]);
    EXPECT_EQ(std::get<int>(reload().at("GCoins")), 1);
}

TEST_F(UserDefaultTest, ATemporaryFileNameNeverLeadsTheWriteElsewhere)
{
    // Links planted where a careless writer would put its temporary file,
    // and a temporary file left behind by a write that died.
    const std::string victim = dir / "victim.txt";
    iotest::writeFile(victim, "precious");
    std::filesystem::create_symlink(victim, path() + ".tmp");
    // These links cover names made of this process's id and the numbers 1 to 3. Opening one of
    // them for writing in the ordinary way would overwrite the victim through the link.
    for (int n = 1; n <= 3; ++n)
        std::filesystem::create_symlink(victim,
                                        path() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    // The number is above any process id that Linux hands out, so it cannot belong to a running
    // process. The next file has the same form but belongs to another store's path and must be
    // left alone.
    iotest::writeFile(path() + ".tmp-999999999-1", "left by a process that is gone");
    iotest::writeFile(dir / "Other.xml.tmp-999999999-1", "another file's");

    UserDefault store;
    store.open(path());
    // Five saves are more than the three numbered links, so the writer has to cope with the
    // planted names as well as the free ones after them.
    for (int i = 0; i < 5; ++i) {
        store.setIntegerForKey("GCoins", i);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(iotest::readFile(victim), "precious");
    EXPECT_EQ(std::get<int>(reload().at("GCoins")), 4);
    // Had a link been renamed into place, the path itself would now be a link to the victim.
    EXPECT_FALSE(std::filesystem::is_symlink(path()));
    EXPECT_TRUE(AtomicFile::staleTempFilesOf(path()).empty());
    EXPECT_FALSE(std::filesystem::is_symlink(path() + ".tmp"));
    EXPECT_FALSE(iotest::exists(path() + ".tmp-999999999-1"));
    EXPECT_TRUE(iotest::exists(dir / "Other.xml.tmp-999999999-1"));
    // Looks for the name itself instead of relying on staleTempFilesOf, so leftovers that the
    // function does not recognise would be found too.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("UserDefault.xml.tmp"), std::string::npos) << e.path();
}

TEST_F(UserDefaultTest, AStoreInMemoryTouchesNoFile)
{
    // A broken file at the usual path would be noticed at once by a store that opened it, because
    // it would be moved or copied aside.
    iotest::writeFile(path(), "<map><int");
    UserDefault store;
    store.openInMemory();
    store.setIntegerForKey("GCoins", 3);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.getIntegerForKey("GCoins"), 3);
    EXPECT_EQ(iotest::readFile(path()), "<map><int");
    // A default-made iterator marks the end, so this counts the directory's entries. One means
    // that no backup, damaged copy or temporary file has appeared beside the original.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
