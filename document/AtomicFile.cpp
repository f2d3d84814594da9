/*
 * Replaces files through a temporary copy and reads whole files under a size cap. Renaming the
 * copy and filling the caller's string come last, so neither function hands over a partial result.
 * Failures are return values, except memory exhaustion, which is thrown.
 */
#include "document/AtomicFile.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <new>
#include <utility>

namespace hm {

namespace {

std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // The process id separates running programs and the counter separates calls within one, giving
    // names like level.tmp-812-0. Staying beside the target keeps the rename within one directory.
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write) {
    const std::string temporary = TemporaryNameFor(path);
    std::error_code ignored;
    bool written = false;
    try {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            write(out);
            // Flushing first brings buffered write errors into the stream state; closing can still
            // fail, so the state is tested again after it.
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
        std::error_code error;
        std::filesystem::rename(temporary, path, error);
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
