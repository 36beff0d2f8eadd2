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
// a damaged file was found, "<file>.damaged" (kept for inspection).
#pragma once

#include "engine/io/AtomicFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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
    // in the writable directory. A damaged or missing file falls back to the
    // backup with a log line; false only when neither could be read and the
    // store starts from the readers' defaults.
    bool open(const std::string& fullPath);
    const std::string& getFilePath() const { return m_path; }
    std::string getBackupPath() const { return m_path + ".bak"; }
    std::string getDamagedPath() const { return m_path + ".damaged"; }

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
    // Writes pending changes to disk; false (and a log line) on failure.
    bool flush();
    bool isDirty() const { return m_dirty; }
    // Drops every value (tests); a flush then writes the empty store.
    void reset();

    using Entry = std::variant<bool, int, float, std::string>;
    using Entries = std::map<std::string, Entry>;
    const Entries& entries() const;

    // The file format on its own (the fuzzer and the tests use these).
    // `parse` gives none for anything that is not a complete store and puts
    // the reason into `error`.
    static std::optional<Entries> parse(std::string_view bytes, std::string* error = nullptr);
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
    bool m_dirty = false;
    bool m_durable = true;
    AtomicFile::Crash m_crash;
};

} // namespace eng
