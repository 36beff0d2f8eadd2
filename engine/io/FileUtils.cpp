/*
 * Finds files by name in ordered asset roots and search paths, reads them as bytes, text or
 * property lists, and writes property lists through AtomicFile. Reads go through resolve, which
 * checks the name as text, looks for a regular file, checks its place again with links followed,
 * and keeps hits for relative names in m_found. Roots are therefore held twice, as plain paths in
 * m_roots and with links resolved in m_realRoots. Changing the roots or search paths empties
 * m_found, and so does a write.
 */
#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PropertyList.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace eng {

namespace {

// Larger files are not game assets; refusing them keeps a bad path from
// swallowing the memory.
constexpr std::uint64_t kMaxFileSize = 512ull << 20;

// stat follows links, so a link to a regular file passes here. Where it leads is checked apart, in
// isReallyInsideAllowedDirs.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string currentDirectory()
{
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

std::string absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return FileUtils::normalizePath(path);
    return FileUtils::normalizePath(currentDirectory() + "/" + path);
}

// Both paths must be normalized, without a trailing slash. The test of the next character keeps
// /data/assets2 out of /data/assets: the first 12 characters match, but then comes a 2 and not a
// slash. The directory itself counts as inside. The root "/" needs its own case, as its slash is
// already part of the prefix.
bool isInside(const std::string& path, const std::string& dir)
{
    if (dir == "/")
        return !path.empty() && path[0] == '/';
    return path.size() >= dir.size() && path.compare(0, dir.size(), dir) == 0 &&
           (path.size() == dir.size() || path[dir.size()] == '/');
}

// The path with every link resolved, or empty when it cannot be resolved.
std::string realPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// Keeps the slash so that a name can be appended directly: "ui/menu.plist" gives "ui/", and a bare
// name gives an empty string.
std::string directoryPart(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // fstat asks about the open descriptor, so the checks apply to the very file that is read,
    // even if the path is replaced meanwhile. The cast turns a negative size into a huge one,
    // which is refused as well.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) {
        log("FileUtils: %s is not a readable file of at most %llu bytes", path.c_str(),
            static_cast<unsigned long long>(kMaxFileSize));
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // read may return less than asked, so the loop collects pieces. Bytes appended after the fstat
    // are not read.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break; // the file shrank while being read
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return bytes;
}

} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

// Works on the text alone and does not look at the disk, so a ".." after a link drops the link's
// name. "a/./b//../c" gives "a/c", "/../x" gives "/x", "../x" stays as it is, and "a/.." gives an
// empty string.
std::string FileUtils::normalizePath(const std::string& path)
{
    const bool rooted = !path.empty() && path[0] == '/';
    // The parts are views into path, so nothing is copied until the result is built.
    std::vector<std::string_view> parts;
    std::size_t leadingUps = 0;
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." takes back the part before it. With none left, a rooted path stays at its
            // root, while a relative one has to remember the step up.
            if (!parts.empty())
                parts.pop_back();
            else if (!rooted)
                ++leadingUps;
            continue;
        }
        parts.push_back(part);
    }
    std::string out = rooted ? "/" : "";
    for (std::size_t i = 0; i < leadingUps; ++i)
        out += "../";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += '/';
        out += parts[i];
    }
    // Only a path made of nothing but steps up still ends in a slash here: "../.." was built as
    // "../../".
    if (!rooted && !out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

// Follows the depth below the starting directory and refuses as soon as it falls under zero, even
// if the name would come back later. "a/../b" goes 1, 0, 1 and is accepted; "a/../../a" goes 1, 0,
// -1 and is refused. "a/.." ends at 0 and is refused too, since it names the directory itself.
bool FileUtils::isSafeRelativeName(const std::string& name)
{
    // System calls stop at a NUL byte, so with one in the name they would open a shorter path than
    // the one checked here.
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos)
        return false;
    int depth = 0;
    std::string_view rest(name);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else {
            ++depth;
        }
    }
    return depth > 0;
}

void FileUtils::setAssetRoots(std::vector<std::string> roots)
{
    m_roots.clear();
    m_realRoots.clear();
    for (const std::string& r : roots)
        addAssetRoot(r);
    // addAssetRoot purges just when it adds something; an empty list has to clear the old hits
    // too.
    purgeCachedEntries();
}

void FileUtils::addAssetRoot(const std::string& root)
{
    if (root.empty() || root.find('\0') != std::string::npos)
        return;
    std::string abs = absolute(root);
    for (const std::string& r : m_roots) {
        if (r == abs)
            return;
    }
    // Links are resolved as well: a root may itself be reached through one.
    const std::string real = realPath(abs);
    // Both lists grow together, so equal indexes mean the same root. A root that cannot be
    // resolved, for instance because it does not exist yet, is kept under its plain path.
    m_realRoots.push_back(real.empty() ? abs : real);
    m_roots.push_back(std::move(abs));
    purgeCachedEntries();
}

const std::vector<std::string>& FileUtils::getAssetRoots() const
{
    return m_roots;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    m_searchPaths.clear();
    for (std::string& p : paths) {
        if (p.empty() || p == "." || p == "./")
            continue; // the roots themselves are always searched last
        if (!isSafeRelativeName(p)) {
            log("FileUtils: search path \"%s\" refused (absolute or outside the asset roots)", p.c_str());
            continue;
        }
        // Normalized so that "./ui//" is kept as "ui" and can be joined with single slashes. A
        // refused entry is skipped and the others still apply.
        m_searchPaths.push_back(normalizePath(p));
    }
    purgeCachedEntries();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const
{
    return m_searchPaths;
}

// Needed when files appear, move or vanish on disk by other means than this class, since a cached
// hit is returned without looking again. Names that were not found are not cached.
void FileUtils::purgeCachedEntries()
{
    m_found.clear();
}

void FileUtils::setWritablePath(std::string dir)
{
    if (dir.empty()) {
        m_writablePath.clear();
        return;
    }
    dir = absolute(dir);
    // The path is kept even after a failure; AtomicFile::write tries to make the directory again
    // on each save.
    if (!AtomicFile::makeDirectories(dir))
        log("FileUtils: cannot create the writable directory %s: %s", dir.c_str(), std::strerror(errno));
    if (dir.back() != '/')
        dir += '/';
    m_writablePath = std::move(dir);
}

// The result ends in a slash so that a name can be appended. Without a path set by setWritablePath
// the environment is read on each call, and relative values in it are ignored. The directory is
// not created here.
std::string FileUtils::getWritablePath() const
{
    if (!m_writablePath.empty())
        return m_writablePath;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return normalizePath(std::string(xdg) + "/mungo") + "/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return normalizePath(std::string(home) + "/.local/share/mungo") + "/";
    return absolute(".") + "/";
}

bool FileUtils::isInsideAllowedDirs(const std::string& normalizedAbsolute) const
{
    for (const std::string& r : m_roots) {
        if (isInside(normalizedAbsolute, r))
            return true;
    }
    std::string writable = getWritablePath();
    // isInside expects no trailing slash, except for "/" itself.
    if (writable.size() > 1)
        writable.pop_back();
    return isInside(normalizedAbsolute, writable);
}

// The path must exist, or realpath fails and the answer is false. If the root /app/assets is a
// link to /data/assets, its files resolve to /data/assets/..., which is why the comparison uses
// m_realRoots and not m_roots.
bool FileUtils::isReallyInsideAllowedDirs(const std::string& existingPath) const
{
    const std::string real = realPath(existingPath);
    if (real.empty())
        return false;
    for (const std::string& r : m_realRoots) {
        if (isInside(real, r))
            return true;
    }
    std::string writable = getWritablePath();
    if (writable.size() > 1)
        writable.pop_back();
    const std::string realWritable = realPath(writable);
    return isInside(real, realWritable.empty() ? writable : realWritable);
}

// An empty result means missing or refused. A refusal is logged here and sets refused, so that
// callers log "cannot find" just for the other case.
std::string FileUtils::resolve(const std::string& name, bool& refused) const
{
    refused = false;
    if (name.empty())
        return {};
    if (name[0] == '/') {
        const std::string path = normalizePath(name);
        if (name.find('\0') != std::string::npos || !isInsideAllowedDirs(path)) {
            log("FileUtils: refused \"%s\" (outside the asset roots and the writable directory)", name.c_str());
            refused = true;
            return {};
        }
        // Comes before the link check, which would report a missing file as a link leading
        // outside.
        if (!isRegularFile(path))
            return {};
        if (!isReallyInsideAllowedDirs(path)) {
            log("FileUtils: refused \"%s\" (a link that leads outside the asset roots)", name.c_str());
            refused = true;
            return {};
        }
        return path;
    }
    if (!isSafeRelativeName(name)) {
        log("FileUtils: refused resource name \"%s\" (climbs out of the asset roots)", name.c_str());
        refused = true;
        return {};
    }
    // The key is the name as written, so "a.png" and "./a.png" have entries of their own. The
    // lookup comes after the name check, and hits were link-checked when they were stored.
    if (auto it = m_found.find(name); it != m_found.end())
        return it->second;
    const std::string clean = normalizePath(name);
    std::string candidate;
    // The first file found decides: a link in the tree that leads outside the
    // asset roots is refused, not passed over for another copy.
    auto found = [&]() -> std::string {
        if (!isReallyInsideAllowedDirs(candidate)) {
            log("FileUtils: refused resource name \"%s\" (%s is a link that leads outside the asset roots)",
                name.c_str(), candidate.c_str());
            refused = true;
            return {};
        }
        return m_found.emplace(name, candidate).first->second;
    };
    // A search path weighs more than a root. With search paths hd, sd and roots A, B, the order is
    // A/hd, B/hd, A/sd, B/sd, then A and B alone.
    for (const std::string& sp : m_searchPaths) {
        for (const std::string& root : m_roots) {
            candidate.assign(root).append("/").append(sp).append("/").append(clean);
            if (isRegularFile(candidate))
                return found();
        }
    }
    for (const std::string& root : m_roots) {
        candidate.assign(root).append("/").append(clean);
        if (isRegularFile(candidate))
            return found();
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    bool refused = false;
    return resolve(name, refused);
}

// Works out a path for a file named inside another file and does not check that it exists; links
// are checked when resolve opens it. In "ui/menu.plist", "tex.png" gives "ui/tex.png" and
// "../tex.png" gives "tex.png", while "../../tex.png" is refused.
std::string FileUtils::fullPathFromRelativeFile(const std::string& name, const std::string& relativeToFile) const
{
    if (name.empty())
        return {};
    if (name[0] == '/' || name.find('\0') != std::string::npos) {
        log("FileUtils: refused \"%s\" named in %s (absolute path)", name.c_str(), relativeToFile.c_str());
        return {};
    }
    const std::string joined = directoryPart(relativeToFile) + name;
    if (!relativeToFile.empty() && relativeToFile[0] == '/') {
        const std::string path = normalizePath(joined);
        if (!isInsideAllowedDirs(path)) {
            log("FileUtils: refused \"%s\" named in %s (outside the asset roots)", name.c_str(),
                relativeToFile.c_str());
            return {};
        }
        return path;
    }
    // Both relative: the result is again a resource name, found through the
    // search paths when it is opened.
    if (!isSafeRelativeName(joined)) {
        log("FileUtils: refused \"%s\" named in %s (climbs out of the asset roots)", name.c_str(),
            relativeToFile.c_str());
        return {};
    }
    return normalizePath(joined);
}

bool FileUtils::isFileExist(const std::string& fullPathOrName) const
{
    return !fullPathForFilename(fullPathOrName).empty();
}

// An empty file gives an empty vector, while nullopt stands for a missing, refused or unreadable
// one.
std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& fullPathOrName) const
{
    bool refused = false;
    const std::string path = resolve(fullPathOrName, refused);
    if (path.empty()) {
        if (!refused)
            log("FileUtils: cannot find \"%s\"", fullPathOrName.c_str());
        return std::nullopt;
    }
    return readWholeFile(path);
}

std::optional<FileUtils::FileStamp> FileUtils::getFileStamp(const std::string& fullPathOrName) const
{
    bool refused = false;
    const std::string path = resolve(fullPathOrName, refused);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Device and inode reveal a file replaced by a rename, as AtomicFile does, even if size and
    // times agree. The change time also moves when a program sets the modification time back.
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

// A file changed a moment ago may change again within the same time step and keep its stamp, so a
// fresh stamp proves little. With the last change at 10 s, the answer is false at 12 s and true at
// 14 s. A time in the future or a failing clock gives false.
bool FileUtils::FileStamp::isSettled() const
{
    // FAT keeps modification times in steps of 2 s.
    constexpr std::int64_t kSettleNs = 3'000'000'000;
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const std::int64_t nowNs = std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    return nowNs - std::max(modifiedNs, changedNs) > kSettleNs;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& fullPathOrName) const
{
    auto bytes = getDataFromFile(fullPathOrName);
    if (!bytes)
        return std::nullopt;
    // The bytes are taken over unchanged, NUL bytes included.
    return std::string(bytes->begin(), bytes->end());
}

// Resolves the name itself instead of calling getDataFromFile because the parser is given the full
// path as well.
std::optional<Value> FileUtils::getValueFromFile(const std::string& nameOrPath) const
{
    bool refused = false;
    const std::string path = resolve(nameOrPath, refused);
    if (path.empty()) {
        if (!refused)
            log("FileUtils: cannot find \"%s\"", nameOrPath.c_str());
        return std::nullopt;
    }
    auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return PropertyList::parse(bytes->data(), bytes->size(), path);
}

// A missing file, a failed parse and a value of another type all give an empty map. A caller that
// must tell these from an empty dictionary needs getValueFromFile.
ValueMap FileUtils::getValueMapFromFile(const std::string& nameOrPath) const
{
    auto value = getValueFromFile(nameOrPath);
    if (!value)
        return {};
    if (!value->isMap()) {
        log("FileUtils: %s does not hold a dictionary", nameOrPath.c_str());
        return {};
    }
    return std::move(value->asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& nameOrPath) const
{
    auto value = getValueFromFile(nameOrPath);
    if (!value)
        return {};
    if (!value->isVector()) {
        log("FileUtils: %s does not hold an array", nameOrPath.c_str());
        return {};
    }
    return std::move(value->asValueVector());
}

bool FileUtils::writeValueToFile(const Value& value, const std::string& fullPath) const
{
    // Tested for both kinds of path, because the absolute branch below has no such test and system
    // calls would stop at the NUL.
    if (fullPath.find('\0') != std::string::npos) {
        log("FileUtils: refused to write a path with a NUL byte");
        return false;
    }
    std::string path;
    if (!fullPath.empty() && fullPath[0] == '/') {
        path = normalizePath(fullPath);
    } else if (isSafeRelativeName(fullPath)) {
        path = getWritablePath() + normalizePath(fullPath);
    } else {
        log("FileUtils: refused to write \"%s\" (not a file name inside the writable directory)", fullPath.c_str());
        return false;
    }
    // The default options flush to disk and keep no backup.
    const bool ok = AtomicFile::write(path, PropertyList::writeXml(value), AtomicFile::Options{});
    // Cleared even after a failure, since a write can fail when the target is already replaced. A
    // new file may also come before a cached one in the search order.
    m_found.clear();
    return ok;
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) const
{
    return writeValueToFile(Value(dict), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& array, const std::string& fullPath) const
{
    return writeValueToFile(Value(array), fullPath);
}

} // namespace eng
