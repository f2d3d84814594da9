#include "document/AtomicFile.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

namespace hm {

namespace {

std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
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

bool ReadWholeFile(const std::string& path, std::string& content) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    content = buffer.str();
    return true;
}

}  // namespace hm
