// Opening any file by its content (native document, answer file, level text), the
// level collections and the next and previous level commands.

#include <filesystem>
#include <optional>
#include <string>

#include "board/LevelCollection.h"
#include "board/Xsb.h"
#include "document/AtomicFile.h"
#include "document/Document.h"
#include "document/FileKind.h"
#include "document/Files.h"
#include "framework/Language.h"
#include "framework/Services.h"

namespace hm {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        bytes.remove_prefix(BYTE_ORDER_MARK.size());
    return bytes;
}

// A line of moves: LURD letters, plain or with run counts and brackets.
bool IsMovesLine(std::string_view line) {
    bool move = false;
    for (const char c : line) {
        switch (c) {
            case 'l':
            case 'u':
            case 'r':
            case 'd':
            case 'L':
            case 'U':
            case 'R':
            case 'D':
                move = true;
                break;
            case '(':
            case ')':
            case ' ':
            case '\t':
            case '\r':
                break;
            default:
                if (c < '0' || c > '9') return false;
        }
    }
    return move;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "Title: ...", "Author: ...", "Date created: ...": a key of words, a colon, a value.
bool IsKeyValueLine(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsLetter(line[0])) return false;
    for (const char c : line.substr(0, colon))
        if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != ' ' && c != '_' && c != '-')
            return false;
    return true;
}

std::string_view Trimmed(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::optional<std::string_view> AnswerTextMoves(std::string_view bytes) {
    bytes = WithoutByteOrderMark(bytes);
    size_t blockBegin = std::string_view::npos, blockEnd = 0;
    bool blockClosed = false, header = false;
    for (size_t begin = 0; begin < bytes.size();) {
        size_t end = bytes.find('\n', begin);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = Trimmed(bytes.substr(begin, end - begin));
        const bool moves = IsMovesLine(line);
        if (moves) {
            // The moves are one block: blank lines may part its lines, nothing else.
            if (blockClosed) return std::nullopt;
            if (blockBegin == std::string_view::npos) blockBegin = begin;
            blockEnd = end;
        } else if (line.empty()) {
        } else if (line.substr(0, 8) == "Solution") {
            // One header, before the moves: a second one would start another answer.
            if (header || blockBegin != std::string_view::npos) return std::nullopt;
            header = true;
        } else if (line[0] == ';' || IsKeyValueLine(line)) {
            if (blockBegin != std::string_view::npos) blockClosed = true;
        } else {
            return std::nullopt;
        }
        begin = end + 1;
    }
    if (blockBegin == std::string_view::npos) return std::nullopt;
    return bytes.substr(blockBegin, blockEnd - blockBegin);
}

FileKind DetectFileKind(std::string_view bytes) {
    const std::string head(bytes.substr(0, ANSWER_HEADER_BYTES));
    if (LooksLikeNativeDocument(head)) return FileKind::NATIVE_DOCUMENT;
    if (LooksLikeAnswerFile(head)) return FileKind::ANSWER_FILE;
    if (!SplitLevels(bytes).empty()) return FileKind::LEVEL_TEXT;
    if (AnswerTextMoves(bytes)) return FileKind::LURD_TEXT;
    return FileKind::UNKNOWN;
}

bool CTolvaneDoc::OpenAnyFile(const std::string& path) {
    std::string bytes;
    switch (ReadWholeFile(path, bytes)) {
        case InputRead::OK:
            break;
        case InputRead::TOO_LARGE:
            Framework().MessageBox(Pick("The file is too large to open.", "文件太大，无法打开。"));
            return false;
        case InputRead::FAILED:
            Framework().MessageBox(Pick("Failed to open input file.", "打开文件失败。"));
            return false;
    }
    const std::string fileTitle = std::filesystem::path(path).stem().string();
    bool opened = false;
    const FileKind kind = DetectFileKind(bytes);
    switch (kind) {
        case FileKind::NATIVE_DOCUMENT:
            opened = OpenNativeBytes(path, bytes);
            break;
        case FileKind::ANSWER_FILE:
            opened = Guarded([&] { InstallAnswerFile(bytes, fileTitle); });
            break;
        case FileKind::LEVEL_TEXT:
            opened = OpenLevelText(bytes, fileTitle);
            break;
        case FileKind::LURD_TEXT: {
            // The moves of the level on screen, as Load answer reads a LURD text file.
            bool loaded = false;
            opened =
                Guarded([&] { loaded = LoadLurdText(std::string(*AnswerTextMoves(bytes))); }) &&
                loaded;
            break;
        }
        case FileKind::UNKNOWN:
            // Text without a level says so; any other file gets the document reader's
            // own refusal (wrong format, file too short).
            if (!bytes.empty() && bytes.find('\0') == std::string::npos)
                Framework().MessageBox(Pick("No level, document or answer was found in the file.",
                                            "文件中没有找到关卡、文档或解法。"));
            else
                OpenNativeBytes(path, bytes);
            break;
    }
    if (!opened) return false;
    // Another kind of file ends the work on the collection; moves belong to its level.
    if (kind != FileKind::LEVEL_TEXT && kind != FileKind::LURD_TEXT) ForgetCollection();
    lastOpenedPath_ = path;
    ++openedFileCount_;
    return true;
}

bool CTolvaneDoc::OpenLevelText(const std::string& bytes, const std::string& fileTitle) {
    std::vector<CollectionLevel> levels = SplitLevels(bytes);
    if (levels.empty()) {
        Framework().MessageBox(Pick("The file holds no level.", "文件中没有关卡。"));
        return false;
    }
    // The first level is read before anything changes: a refused level leaves both the
    // document and the list as they were.
    GBoard read;
    int width = 0, height = 0;
    std::string message;
    if (ReadCollectionLevel(levels.front(), read, width, height, message) != XSB_OK) {
        Framework().MessageBox(message);
        return false;
    }
    collection.levels = std::move(levels);
    collection.fileTitle = fileTitle;
    collection.current = 0;
    ++collection.generation;
    InstallTextLevel(read, width, height, CollectionLevelTitle(0));
    return true;
}

std::string CTolvaneDoc::CollectionLevelTitle(int index) const {
    // A single level is named after its file, as an opened level text file is.
    if (collection.levels.size() < 2) return collection.fileTitle;
    return collection.fileTitle + " #" + std::to_string(index + 1);
}

bool CTolvaneDoc::OpenCollectionLevel(int index) {
    if (index < 0 || index >= static_cast<int>(collection.levels.size())) return false;
    GBoard read;
    int width = 0, height = 0;
    std::string message;
    if (ReadCollectionLevel(collection.levels[static_cast<size_t>(index)], read, width, height,
                            message) != XSB_OK) {
        Framework().MessageBox(message);
        return false;
    }
    if (!SaveModified()) return false;
    collection.current = index;
    InstallTextLevel(read, width, height, CollectionLevelTitle(index));
    return true;
}

void CTolvaneDoc::OnNextLevel() {
    OpenCollectionLevel(collection.current + 1);
}

void CTolvaneDoc::OnPreviousLevel() {
    OpenCollectionLevel(collection.current - 1);
}

}  // namespace hm
