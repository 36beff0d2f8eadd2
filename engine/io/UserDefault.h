// The key-value store that holds the player's profile. Values keep their
// types (bool, int, float, string); readers pass their own defaults. The file
// is written crash-safely and the previous version is kept, so a damaged
// file never loses the profile.
//
// File format, one element per key, keys and strings XML-escaped:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <map>
//       <int name="GCoins" value="3"/>
//       <string name="Name" value="Mungo &amp; Dottie"/>
//   </map>
// Beside it live "<file>.bak" (the version before the last flush) and, after
// a damaged file was found, "<file>.damaged", "<file>.damaged.2", ... (every
// damaged copy is kept for inspection, none replaces an earlier one).
//
// A file that is there but cannot be read (permissions, an I/O error, a size
// no store reaches) is not damaged: it stays in place, the session runs on
// the best copy that could be read, and no flush of the session writes over
// it.
#pragma once

#include "engine/io/AtomicFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class UserDefault {
public:
    // The process-wide store of the game. Separate instances (tests, tools)
    // work on files of their own.
    static UserDefault& getInstance();
    UserDefault() = default;
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Points the store at a file and loads it (tests and the harness use a
    // temporary directory); pending changes of the file open before are
    // flushed first. Without a call, the first access opens "UserDefault.xml"
    // in the writable directory. A damaged, missing or unreadable file falls
    // back to the backup with a log line; false only when neither could be
    // read and the store starts from the readers' defaults.
    bool open(const std::string& fullPath);
    // A store of this process only: nothing is read, flushes write nothing
    // (tools that must not touch the player's profile).
    void openInMemory();
    const std::string& getFilePath() const { return m_path; }
    std::string getBackupPath() const { return m_path + ".bak"; }
    // Where the last load kept the damaged main file, or empty.
    const std::string& getDamagedPath() const { return m_damagedMainCopy; }
    // Every damaged copy the last load moved aside (main file and backup).
    const std::vector<std::string>& getDamagedCopies() const { return m_damagedCopies; }
    // Why flushes of this session will not write (a file that could not be
    // read is not written over), or empty.
    const std::string& getWriteProtection() const { return m_protected; }

    enum class Source { Nothing, MainFile, Backup, Defaults };
    // Where the values of the last load came from: Nothing for a new store,
    // Defaults when a damaged file had no usable backup.
    Source getLoadSource() const { return m_source; }

    // A value of another numeric type (bool, int, float) converts; a string
    // read as a number, or a number read as a string, gives the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    // Keys and strings with a NUL byte are refused (logged): the file cannot
    // carry them.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);
    // Writes pending changes to disk; false (and a log line) on failure. The
    // changes stay pending, so the next flush tries again.
    bool flush();
    bool isDirty() const { return m_dirty; }
    // Flushes that failed since the store was created, and the reason of the
    // last failure (empty once a flush succeeds).
    int getFailedFlushCount() const { return m_failedFlushes; }
    const std::string& getLastFlushError() const { return m_lastFlushError; }
    // Drops every value (tests); a flush then writes the empty store.
    void reset();

    using Entry = std::variant<bool, int, float, std::string>;
    using Entries = std::map<std::string, Entry>;
    const Entries& entries() const;

    // The file format on its own (the fuzzer and the tests use these).
    // `parse` gives none for anything that is not a complete store and puts
    // the reason into `error`. A well-formed number its type cannot hold (an
    // int of 4294967296) leaves its key out and is listed in `outOfRange`.
    static std::optional<Entries> parse(std::string_view bytes, std::string* error = nullptr,
                                        std::vector<std::string>* outOfRange = nullptr);
    static std::string serialize(const Entries& entries);

    // Test hooks: the next flush stops at the given step as if the process
    // died there; durability (fsync) can be switched off for fuzzing.
    void crashNextFlush(AtomicFile::Crash crash) { m_crash = crash; }
    void setDurable(bool durable) { m_durable = durable; }

private:
    void ensureOpen() const;
    bool load(const std::string& path) const;
    bool setEntry(const std::string& key, Entry value);
    const Entry* find(const std::string& key) const;

    // Loading happens on first access, also through the const readers.
    mutable bool m_opened = false;
    mutable std::string m_path;
    mutable Entries m_entries;
    mutable Source m_source = Source::Nothing;
    mutable std::vector<std::string> m_damagedCopies;
    mutable std::string m_damagedMainCopy;
    mutable std::string m_protected;
    bool m_inMemory = false;
    bool m_dirty = false;
    int m_failedFlushes = 0;
    std::string m_lastFlushError;
    bool m_durable = true;
    AtomicFile::Crash m_crash;
};

} // namespace eng
