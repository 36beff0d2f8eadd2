// Crash-safe replacement of a whole file: the new contents go to a temporary
// file in the same directory, are flushed to disk, and are renamed over the
// target; the directory is flushed last. The temporary file is created
// exclusively under a name of its own ("<file>.tmp-<pid>-<n>"), never through
// a link planted at that name; ones left behind by a write that died are
// removed by the next write. Optionally the previous version is
// kept as a backup file. At every instant the target holds either the old or
// the new contents, never a mixture or nothing (with a backup: the old
// contents are at least in the backup).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AtomicFile {
public:
    struct Options {
        // When not empty, the version being replaced is kept under this path.
        std::string backupPath;
        // fsync of the file and the directory; off only where speed matters
        // more than power cuts (fuzzing).
        bool durable = true;
        // When set, receives the reason of a failure (the same words as the log line).
        std::string* error = nullptr;
    };

    // A simulated crash for tests: the write stops at `step` as if the
    // process had died there, leaving the files as they are at that moment.
    enum class Step {
        None,
        WritingTemp,  // after `bytesWritten` bytes of the temporary file
        BeforeBackup, // temporary file complete and flushed
        BeforeRename, // backup made, target still the old version
        BeforeDirSync // target renamed, directory not yet flushed
    };
    struct Crash {
        Step at = Step::None;
        std::size_t bytesWritten = 0;
    };

    // False (and one log line naming the file) when the write fails or a
    // simulated crash stops it.
    static bool write(const std::string& path, std::string_view contents, const Options& options, const Crash& crash);
    static bool write(const std::string& path, std::string_view contents, const Options& options)
    {
        return write(path, contents, options, Crash{});
    }

    // Temporary files of `path` that no write of this process is using: left
    // behind by a write that died (here or in an earlier process), or the
    // fixed name older versions used ("<file>.tmp").
    static std::vector<std::string> staleTempFilesOf(const std::string& path);

    // Creates the directory and its parents; true when it exists afterwards.
    static bool makeDirectories(const std::string& dir);
};

} // namespace eng
