// Opening any file by its content (native document, answer file, level text), the
// level collections and the next and previous level commands.

#include <filesystem>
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

// Moves as answer text files hold them (.sol, .txt): LURD letters, plain or with run
// counts and brackets, over any number of lines.
bool IsMovesText(std::string_view bytes) {
    bool move = false;
    for (const char c : WithoutByteOrderMark(bytes)) {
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
            case '\n':
                break;
            default:
                if (c < '0' || c > '9') return false;
        }
    }
    return move;
}

}  // namespace

FileKind DetectFileKind(std::string_view bytes) {
    const std::string head(bytes.substr(0, ANSWER_HEADER_BYTES));
    if (LooksLikeNativeDocument(head)) return FileKind::NATIVE_DOCUMENT;
    if (LooksLikeAnswerFile(head)) return FileKind::ANSWER_FILE;
    if (!SplitLevels(bytes).empty()) return FileKind::LEVEL_TEXT;
    if (IsMovesText(bytes)) return FileKind::LURD_TEXT;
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
                Guarded([&] { loaded = LoadLurdText(std::string(WithoutByteOrderMark(bytes))); }) &&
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
