// Resource lookup. Names used by the game ("objects/platforms/platform.png")
// are resolved against the ordered search paths, each of which is a directory
// below an asset root. Names that are absolute or climb out ("..") are
// refused and logged, and so is a file whose real path (every link resolved)
// lies outside the asset roots: data files never reach outside them.
#pragma once

#include "engine/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Asset roots: directories the game's assets live in (the generated tree).
    // Relative roots are taken from the current directory; all are kept as
    // normalised absolute paths.
    void setAssetRoots(std::vector<std::string> roots);
    void addAssetRoot(const std::string& root);
    const std::vector<std::string>& getAssetRoots() const;

    // Search paths relative to the asset roots, tried in order ("xhdpi",
    // "Common/Localization/mungo_en", "Common"); the root itself is tried last.
    // A path that is absolute or climbs out of its root is dropped and logged.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const;

    // True when the name is relative and stays inside its root: not empty, no
    // leading '/', no NUL, and no ".." that climbs above where it starts
    // ("a/../b" stays inside, "a/../../b" does not).
    static bool isSafeRelativeName(const std::string& name);
    // Lexical normalisation: "." and "x/.." are folded, repeated '/' merged.
    // ".." that climbs above a relative start is kept; above "/" it is dropped.
    static std::string normalizePath(const std::string& path);

    // The full path of the first existing file for a resource name, or empty.
    // A full path inside an asset root or the writable directory is returned,
    // normalised, when the file exists.
    std::string fullPathForFilename(const std::string& name) const;
    // Resolves `name` relative to the directory of `relativeToFile` (TMX
    // tilesets and images); refused (empty, logged) when the result leaves the
    // asset roots. Whether the file exists is the caller's next question. With
    // a resource name as the base the result is again a resource name.
    std::string fullPathFromRelativeFile(const std::string& name, const std::string& relativeToFile) const;

    // Found resources are remembered until the roots or search paths change.
    void purgeCachedEntries();

    // Absolute paths are accepted inside the asset roots and the writable
    // directory only; anything else is refused with a log line.
    bool isFileExist(const std::string& fullPathOrName) const;
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& fullPathOrName) const;
    std::optional<std::string> getStringFromFile(const std::string& fullPathOrName) const;

    // What tells one version of a file from another without reading it: the
    // file itself, its size and the times of its last changes.
    struct FileStamp {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedNs = 0, changedNs = 0; // since the epoch
        bool operator==(const FileStamp&) const = default;
        // True when the file last changed long enough ago (more than the
        // coarsest file-time step of common file systems) that any later
        // change is sure to give another stamp. A file read just after it
        // was written may change again within the same time step unseen.
        bool isSettled() const;
    };
    // The stamp of a file found as getDataFromFile finds it; none when it is
    // not found or refused.
    std::optional<FileStamp> getFileStamp(const std::string& fullPathOrName) const;

    // The app's writable directory (profile, mission file); ends with '/'.
    // Created when set. Until then it is the user's data directory
    // ($XDG_DATA_HOME/mungo/ or ~/.local/share/mungo/), created on first write.
    void setWritablePath(std::string dir);
    std::string getWritablePath() const;

    // Property lists (XML read and write, binary read). Failures log one line
    // naming the file and give an empty container or false.
    // Writes replace the file crash-safely; a relative path is taken in the
    // writable directory.
    ValueMap getValueMapFromFile(const std::string& nameOrPath) const;
    ValueVector getValueVectorFromFile(const std::string& nameOrPath) const;
    // Any top object; none when the file is missing or damaged.
    std::optional<Value> getValueFromFile(const std::string& nameOrPath) const;
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& array, const std::string& fullPath) const;
    bool writeValueToFile(const Value& value, const std::string& fullPath) const;

private:
    FileUtils() = default;
    // The full path of an existing file, or empty; `refused` tells a name
    // that was refused (and logged) from one that is just missing.
    std::string resolve(const std::string& name, bool& refused) const;
    bool isInsideAllowedDirs(const std::string& normalizedAbsolute) const;
    // The same question for the real path of an existing file.
    bool isReallyInsideAllowedDirs(const std::string& existingPath) const;

    std::vector<std::string> m_roots;
    std::vector<std::string> m_realRoots; // m_roots with their links resolved
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    mutable std::unordered_map<std::string, std::string> m_found;
};

} // namespace eng
