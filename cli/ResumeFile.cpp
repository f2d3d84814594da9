#include "cli/ResumeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include "cli/Args.h"
#include "cli/Json.h"
#include "cli/LevelFile.h"

namespace hm::cli {

namespace {

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<uint32_t> Hex4(std::string_view text, size_t at) {
    if (at + 4 > text.size()) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

// The JSON string literal starting at `at` (on its opening quote), decoded.
std::optional<std::string> JsonStringAt(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    std::string out;
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return out;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
            case '"':
            case '\\':
            case '/':
                out += text[i];
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto code = Hex4(text, i + 1);
                if (!code) return std::nullopt;
                i += 4;
                if (*code >= 0xD800 && *code < 0xDC00 && i + 6 < text.size() &&
                    text[i + 1] == '\\' && text[i + 2] == 'u') {
                    auto low = Hex4(text, i + 3);
                    if (low && *low >= 0xDC00 && *low < 0xE000) {
                        *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                        i += 6;
                    }
                }
                AppendUtf8(out, *code);
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// The whole number after `"key":` in a line of solve's output.
std::optional<int64_t> NumberField(std::string_view line, std::string_view key) {
    const std::string marker = "\"" + std::string(key) + "\":";
    const size_t at = line.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    size_t end = at + marker.size();
    const size_t begin = end;
    if (end < line.size() && line[end] == '-') ++end;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    return ParseInt(std::string(line.substr(begin, end - begin)));
}

bool ParseLine(std::string_view line, KeptLevel& kept) {
    // Solve's lines begin with the file and the level.
    constexpr std::string_view START = "{\"file\":";
    if (line.substr(0, START.size()) != START) return false;
    auto file = JsonStringAt(line, START.size());
    auto level = NumberField(line, "level");
    auto code = NumberField(line, "code");
    if (!file || !level || !code || *level < 1 || *level > 0x7FFFFFFF) return false;
    kept.file = std::move(*file);
    kept.level = static_cast<int>(*level);
    kept.code = static_cast<int>(*code);
    return true;
}

}  // namespace

std::string ResumeName(const std::string& path) {
    return JsonStringAt(JsonString(path), 0).value_or(path);
}

bool OpenResumeFile(const std::string& path, std::vector<KeptLevel>& kept, int& fd,
                    std::string& error) {
    std::string content;
    if (::access(path.c_str(), F_OK) == 0 && !ReadFileBytes(path, content, error)) return false;
    size_t whole = content.rfind('\n');
    whole = whole == std::string::npos ? 0 : whole + 1;
    size_t lineNumber = 0;
    for (size_t start = 0; start < whole;) {
        const size_t end = content.find('\n', start);
        std::string_view line(content.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty()) continue;
        KeptLevel level;
        if (!ParseLine(line, level)) {
            error = "'" + path + "' line " + std::to_string(lineNumber) +
                    " is not a line of solve --json";
            return false;
        }
        kept.push_back(std::move(level));
    }
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || (whole < content.size() && ::ftruncate(fd, static_cast<off_t>(whole)) != 0)) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        error = "cannot open '" + path + "' for appending";
        return false;
    }
    return true;
}

}  // namespace hm::cli
