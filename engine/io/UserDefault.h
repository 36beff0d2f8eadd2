// The key-value store that holds the player's profile. Values keep their
// types (bool, int, float, string); readers pass their own defaults. The file
// is written crash-safely and the previous version is kept, so a damaged
// file never loses the profile.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace eng {

class UserDefault {
public:
    static UserDefault& getInstance();

    // Points the store at a file and loads it (tests and the harness use a
    // temporary directory). The default file is "UserDefault.xml" in the
    // writable directory.
    bool open(const std::string& fullPath);
    const std::string& getFilePath() const { return m_path; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);
    // Writes pending changes to disk; false (and a log line) on failure.
    bool flush();
    bool isDirty() const { return m_dirty; }
    // Drops every value (tests).
    void reset();

    using Entry = std::variant<bool, int, float, std::string>;
    const std::map<std::string, Entry>& entries() const { return m_entries; }

private:
    UserDefault() = default;
    std::string m_path;
    std::map<std::string, Entry> m_entries;
    bool m_dirty = false;
};

} // namespace eng
