// A libFuzzer-free driver for the fuzz targets, used where the test suite runs them
// (any compiler, inside the ordinary and sanitizer builds): every seed file given, then
// a fixed number of mutants of each (bytes changed, inserted, removed, the tail cut off)
// drawn from a fixed-seed generator, so a run is the same every time and a failure
// names the seed and mutant that caused it.
//
//   fuzz_NAME [--mutants N] FILE_OR_FOLDER...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// xorshift64: small and the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed | 1) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    size_t Below(size_t limit) { return limit == 0 ? 0 : static_cast<size_t>(Next() % limit); }

private:
    uint64_t state_;
};

// Bytes that matter to the readers: level squares, move letters, line ends, digits.
constexpr char INTERESTING[] = "#@+$*. -_pPbBlurdLURD\r\n0123456789|";

std::vector<uint8_t> Mutant(const std::vector<uint8_t>& seed, Random& random) {
    std::vector<uint8_t> bytes = seed;
    const size_t edits = 1 + random.Below(4);
    for (size_t e = 0; e < edits; ++e) {
        const auto pick = [&]() -> uint8_t {
            return random.Below(2) == 0
                       ? static_cast<uint8_t>(INTERESTING[random.Below(sizeof INTERESTING - 1)])
                       : static_cast<uint8_t>(random.Next());
        };
        switch (random.Below(4)) {
            case 0:
                if (!bytes.empty()) bytes[random.Below(bytes.size())] = pick();
                break;
            case 1:
                bytes.insert(
                    bytes.begin() + static_cast<std::ptrdiff_t>(random.Below(bytes.size() + 1)),
                    pick());
                break;
            case 2:
                if (!bytes.empty())
                    bytes.erase(bytes.begin() +
                                static_cast<std::ptrdiff_t>(random.Below(bytes.size())));
                break;
            default:
                bytes.resize(random.Below(bytes.size() + 1));
                break;
        }
    }
    return bytes;
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The mutants of a seed follow from its file name alone.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return hash;
}

void Run(const std::vector<uint8_t>& bytes) {
    LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    long mutants = 400;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutants" && i + 1 < argc) {
            char* end = nullptr;
            mutants = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || mutants < 0 || mutants > 1000000) {
                std::fprintf(stderr, "--mutants wants a count from 0 to 1000000\n");
                return 2;
            }
            continue;
        }
        std::error_code error;
        if (fs::is_directory(arg, error)) {
            std::vector<fs::path> inside;
            for (const auto& entry : fs::directory_iterator(arg, error))
                if (entry.is_regular_file()) inside.push_back(entry.path());
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [--mutants N] FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    long runs = 0;
    for (const fs::path& file : files) {
        std::vector<uint8_t> seed;
        if (!ReadFile(file, seed)) {
            std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
            return 2;
        }
        std::fprintf(stderr, "%s\n", file.string().c_str());
        Run(seed);
        ++runs;
        Random random(Fnv1a(file.filename().string()));
        for (long m = 0; m < mutants; ++m) {
            const std::vector<uint8_t> bytes = Mutant(seed, random);
            std::fprintf(stderr, "  mutant %ld\n", m);
            std::fflush(stderr);
            Run(bytes);
            ++runs;
        }
    }
    std::printf("%ld inputs, no failure\n", runs);
    return 0;
}
