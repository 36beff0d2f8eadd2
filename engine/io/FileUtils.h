// Resource lookup. Names used by the game ("objects/platforms/platform.png")
// are resolved against the ordered search paths, each of which is a directory
// below an asset root. Names that are absolute or climb out ("..") are
// refused and logged: data files never reach outside the asset roots.
#pragma once

#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Asset roots: directories the game's assets live in (the generated tree).
    void setAssetRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getAssetRoots() const;

    // Search paths relative to the asset roots, tried in order ("xhdpi",
    // "Common/Localization/mungo_en", "Common"); the root itself is tried last.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const;

    // True when the name is relative and stays inside its root.
    static bool isSafeRelativeName(const std::string& name);

    // The full path of the first existing file for a resource name, or empty.
    // A full path inside an asset root or the writable directory is returned
    // as it stands when the file exists.
    std::string fullPathForFilename(const std::string& name) const;
    // Resolves `name` relative to the directory of `relativeToFile` (TMX
    // tilesets and images); refused when the result leaves the asset roots.
    std::string fullPathFromRelativeFile(const std::string& name, const std::string& relativeToFile) const;

    bool isFileExist(const std::string& fullPathOrName) const;
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& fullPathOrName) const;
    std::optional<std::string> getStringFromFile(const std::string& fullPathOrName) const;

    // The app's writable directory (profile, mission file); ends with '/'.
    void setWritablePath(std::string dir);
    std::string getWritablePath() const;

    // Property lists (XML read and write, binary read). Failures log one line
    // naming the file and give an empty container or false.
    ValueMap getValueMapFromFile(const std::string& nameOrPath) const;
    ValueVector getValueVectorFromFile(const std::string& nameOrPath) const;
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& array, const std::string& fullPath) const;

private:
    FileUtils() = default;
    std::vector<std::string> m_roots;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

} // namespace eng
