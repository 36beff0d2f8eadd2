#include "engine/io/AtomicFile.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

std::string directoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync directories
    ::close(fd);
    return ok;
}

} // namespace

bool AtomicFile::makeDirectories(const std::string& dir)
{
    if (dir.empty())
        return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = directoryOf(dir);
    if (parent != dir && parent != "." && !makeDirectories(parent))
        return false;
    return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

bool AtomicFile::write(const std::string& path, std::string_view contents, const Options& options, const Crash& crash)
{
    const std::string dir = directoryOf(path);
    if (!makeDirectories(dir)) {
        log("AtomicFile: cannot create the directory of %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const std::string temp = tempPathFor(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("AtomicFile: cannot create %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    if (crash.at == Step::WritingTemp) {
        writeAll(fd, contents.data(), std::min(crash.bytesWritten, contents.size()));
        ::close(fd);
        return false;
    }
    bool ok = writeAll(fd, contents.data(), contents.size());
    ok = ok && (!options.durable || ::fsync(fd) == 0);
    const int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        log("AtomicFile: cannot write %s: %s", temp.c_str(), std::strerror(savedErrno ? savedErrno : errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (crash.at == Step::BeforeBackup)
        return false;

    if (!options.backupPath.empty() && ::access(path.c_str(), F_OK) == 0) {
        // A hard link keeps the target in place while the backup appears; where
        // links are not possible the target moves to the backup, and a crash
        // before the rename below leaves the old version in the backup only.
        if (::unlink(options.backupPath.c_str()) != 0 && errno != ENOENT) {
            log("AtomicFile: cannot replace the backup %s: %s", options.backupPath.c_str(), std::strerror(errno));
            ::unlink(temp.c_str());
            return false;
        }
        if (::link(path.c_str(), options.backupPath.c_str()) != 0 &&
            ::rename(path.c_str(), options.backupPath.c_str()) != 0) {
            log("AtomicFile: cannot keep %s as %s: %s", path.c_str(), options.backupPath.c_str(), std::strerror(errno));
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (crash.at == Step::BeforeRename)
        return false;

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        log("AtomicFile: cannot rename %s to %s: %s", temp.c_str(), path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (crash.at == Step::BeforeDirSync)
        return false;
    if (options.durable && !syncDirectory(dir)) {
        log("AtomicFile: cannot flush the directory of %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace eng
