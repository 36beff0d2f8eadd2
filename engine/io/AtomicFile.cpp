/*
 * Replaces a file in steps that keep the old version available until the new one is complete.
 * write makes the directory, unlinks leftover temporary files, fills and flushes a new one, keeps
 * the old version as a backup if asked, renames, and flushes the directory last; the guarantee
 * rests on this order. A real failure before the rename unlinks the temporary file, while a
 * simulated crash returns at once and leaves the files as they are.
 */
#include "engine/io/AtomicFile.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

// A bare name gives "." and "/x" gives "/", so that the result can be passed to opendir and open.
std::string directoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// write may take fewer bytes than asked or be interrupted by a signal, so the loop goes on from
// where it stopped until nothing is left.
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

std::string baseNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id in "<base>.tmp-<pid>-<n>", or 0 when `name` is not one of
// the temporary names of `base`.
long tempOwner(const std::string& name, const std::string& base)
{
    // The whole tail has to match: for the base a.txt, a.txt.tmp-42-7 gives 42, while
    // a.txt.tmp-42, a.txt.tmp-42- and a.txt.tmp-42-7x give 0. A looser match could make write
    // delete a file that is not a temporary one.
    const std::string prefix = base + ".tmp-";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    long pid = 0;
    auto [p, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || p == first || p == last || *p != '-' || pid <= 0)
        return 0;
    unsigned long n = 0;
    auto [q, ec2] = std::from_chars(p + 1, last, n);
    return ec2 == std::errc() && q == last && q != p + 1 ? pid : 0;
}

// Signal 0 sends nothing and just tests whether the process exists. EPERM means that it exists
// under another user, so ESRCH alone counts as gone.
bool processIsGone(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Logs the failure and hands the same words to the caller when asked.
void fail(const AtomicFile::Options& options, const char* format, ...) __attribute__((format(printf, 2, 3)));
void fail(const AtomicFile::Options& options, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    log("AtomicFile: %s", line);
    if (options.error)
        *options.error = line;
}

// Together with the process id this gives each attempt a new name, also between threads.
std::atomic<unsigned long> g_tempCounter{0};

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
    // Parents are made first: for a/b/c the calls go down to a, whose parent is the working
    // directory and ends the recursion.
    const std::string parent = directoryOf(dir);
    if (parent != dir && parent != "." && !makeDirectories(parent))
        return false;
    // EEXIST is a success too, as another process may have made the directory since the stat
    // above.
    return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

std::vector<std::string> AtomicFile::staleTempFilesOf(const std::string& path)
{
    std::vector<std::string> stale;
    const std::string dir = directoryOf(path);
    const std::string base = baseNameOf(path);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return stale;
    const long self = static_cast<long>(::getpid());
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // Writes of one file do not overlap within a process, so a file of
        // this process found here is one a write gave up on.
        const long owner = tempOwner(name, base);
        if (name == base + ".tmp" || (owner != 0 && (owner == self || processIsGone(owner))))
            stale.push_back(dir + "/" + name);
    }
    ::closedir(d);
    std::sort(stale.begin(), stale.end());
    return stale;
}

bool AtomicFile::write(const std::string& path, std::string_view contents, const Options& options, const Crash& crash)
{
    if (options.error)
        options.error->clear();
    const std::string dir = directoryOf(path);
    if (!makeDirectories(dir)) {
        fail(options, "cannot create the directory of %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Unlinking removes a planted link itself, never what it points to.
    for (const std::string& old : staleTempFilesOf(path))
        ::unlink(old.c_str());
    std::string temp;
    int fd = -1;
    // O_EXCL makes open fail on a name already in use, which is worth another try with the next
    // counter value. Any other error would come back, so it ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++g_tempCounter);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        fail(options, "cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    if (crash.at == Step::WritingTemp) {
        writeAll(fd, contents.data(), std::min(crash.bytesWritten, contents.size()));
        ::close(fd);
        return false;
    }
    bool ok = writeAll(fd, contents.data(), contents.size());
    // The data has to be on disk before the rename, or a power cut could leave the target name on
    // an empty or partial file.
    ok = ok && (!options.durable || ::fsync(fd) == 0);
    const int savedErrno = errno;
    // close stands first so that it runs even when ok is already false. errno is saved before it,
    // since close may overwrite the reason.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        fail(options, "cannot write %s: %s", temp.c_str(), std::strerror(savedErrno ? savedErrno : errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (crash.at == Step::BeforeBackup)
        return false;

    // On a first write there is no old version to keep. The old backup is unlinked beforehand
    // because link fails when the new name exists.
    if (!options.backupPath.empty() && ::access(path.c_str(), F_OK) == 0) {
        // A hard link keeps the target in place while the backup appears; where
        // links are not possible the target moves to the backup, and a crash
        // before the rename below leaves the old version in the backup only.
        if (::unlink(options.backupPath.c_str()) != 0 && errno != ENOENT) {
            fail(options, "cannot replace the backup %s: %s", options.backupPath.c_str(), std::strerror(errno));
            ::unlink(temp.c_str());
            return false;
        }
        if (::link(path.c_str(), options.backupPath.c_str()) != 0 &&
            ::rename(path.c_str(), options.backupPath.c_str()) != 0) {
            fail(options, "cannot keep %s as %s: %s", path.c_str(), options.backupPath.c_str(), std::strerror(errno));
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (crash.at == Step::BeforeRename)
        return false;

    // Both names are in the same directory, where rename puts the new file in place of the target
    // in a single step. A hard-linked backup still refers to the old contents afterwards.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        fail(options, "cannot rename %s to %s: %s", temp.c_str(), path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (crash.at == Step::BeforeDirSync)
        return false;
    // The rename is a change to the directory and may be lost in a power cut until that is
    // flushed. When this fails, the result is false although the target already holds the new
    // contents.
    if (options.durable && !syncDirectory(dir)) {
        fail(options, "cannot flush the directory of %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace eng
