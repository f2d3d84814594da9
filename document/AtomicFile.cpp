#include "document/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <utility>

namespace hm {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view TEMPORARY_MARK = ".tmp-";

std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + std::string(TEMPORARY_MARK) + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

// The file a path names, through any symbolic links, so that a save replaces the file a
// link points to and keeps the link. A dangling link gives the path it points to; a
// loop gives up and saves over the path itself.
fs::path ResolvedTarget(const std::string& path) {
    fs::path target = path;
    std::error_code error;
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return path;
}

// The process id in a temporary file name "<file>.tmp-<pid>-<n>" of `fileName`, or 0.
pid_t TemporaryOwner(const std::string& name, const std::string& fileName) {
    const std::string prefix = fileName + std::string(TEMPORARY_MARK);
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return 0;
    if (rest.find_first_not_of("0123456789-") != std::string::npos ||
        rest.find('-', dash + 1) != std::string::npos)
        return 0;
    if (dash > 9) return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Temporary files of earlier saves of `target` whose process is gone: what a save
// killed half-way left behind. Those of running processes may still be written.
void RemoveLeftTemporaries(const fs::path& target) {
    std::error_code error;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string fileName = target.filename().string();
    fs::directory_iterator entries(folder, error);
    if (error) return;
    for (const fs::directory_entry& entry : entries) {
        const pid_t owner = TemporaryOwner(entry.path().filename().string(), fileName);
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        if (entry.is_regular_file(error)) fs::remove(entry.path(), error);
    }
}

// Makes the temporary file of a save over an existing file with no more permission than
// that file has, so that a private file's new content is never readable by others.
void CreateLikeTarget(const fs::path& target, const std::string& temporary) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) return;
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old.st_mode & 0777);
    if (fd >= 0) ::close(fd);
}

// Gives the new file the permission bits and, where allowed, the owner of the file it
// replaces.
void KeepModeAndOwner(const fs::path& target, const std::string& temporary) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) return;
    if (::chown(temporary.c_str(), old.st_uid, old.st_gid) != 0) {
        // Only root may give a file away: the saving user owns the new file.
    }
    ::chmod(temporary.c_str(), old.st_mode & 07777);
}

// Writes into a file that is not a regular one (a device such as /dev/null or /dev/full,
// a named pipe) as it stands: a temporary file renamed over it would replace the device
// with a plain file, and a write the device refuses would pass for a save.
bool WriteInPlace(const fs::path& target, const std::function<void(std::ostream&)>& write) {
    try {
        std::ofstream out(target, std::ios::binary);
        if (!out) return false;
        write(out);
        out.flush();
        const bool written = static_cast<bool>(out);
        out.close();
        return written && !out.fail();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write) {
    const fs::path target = ResolvedTarget(path);
    std::error_code statusError;
    const fs::file_status status = fs::status(target, statusError);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return !fs::is_directory(status) && WriteInPlace(target, write);
    RemoveLeftTemporaries(target);
    const std::string temporary = TemporaryNameFor(target.string());
    std::error_code ignored;
    bool written = false;
    try {
        CreateLikeTarget(target, temporary);
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            write(out);
            out.flush();
            written = static_cast<bool>(out);
            out.close();
            written = written && !out.fail();
        }
    } catch (const std::bad_alloc&) {
        std::filesystem::remove(temporary, ignored);
        throw;
    } catch (const std::exception&) {
        written = false;
    }
    if (written) {
        KeepModeAndOwner(target, temporary);
        std::error_code error;
        std::filesystem::rename(temporary, target, error);
        if (!error) return true;
    }
    std::filesystem::remove(temporary, ignored);
    return false;
}

InputRead ReadWholeFile(const std::string& path, std::string& content) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) return InputRead::FAILED;
    if (std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(path, error) > MAX_INPUT_FILE_BYTES && !error)
        return InputRead::TOO_LARGE;
    std::ifstream in(path, std::ios::binary);
    if (!in) return InputRead::FAILED;
    // Chunk by chunk, so that a file past the limit is refused after reading one chunk
    // beyond it, whatever its stated size (devices and pipes state none).
    std::string bytes;
    char chunk[65536];
    // The last read usually falls short and fails, yet gcount still holds its bytes: 70000 bytes
    // arrive as 65536, then 4464, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (bytes.size() > MAX_INPUT_FILE_BYTES) return InputRead::TOO_LARGE;
    }
    if (in.bad()) return InputRead::FAILED;
    content = std::move(bytes);
    return InputRead::OK;
}

}  // namespace hm
