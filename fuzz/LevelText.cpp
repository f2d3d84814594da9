// Level text: a single XSB level, a collection split into levels (the collection
// reader), the first level of a pasted or opened text, and the file-kind sniffing that
// decides which reader gets the bytes. Every level that reads is written back and must
// read again to the same squares and size.

#include <sstream>

#include "FuzzInput.h"
#include "board/LevelCollection.h"
#include "board/Xsb.h"
#include "document/FileKind.h"

namespace {

using namespace hm;

void ReadWriteRead(const std::string& text) {
    GBoard board;
    std::istringstream in(text);
    const int code = ReadXsb(in, board);
    if (code != XSB_OK) {
        fuzz::Check(!XsbMessage(code).empty(), "a refused level has no message");
        return;
    }
    fuzz::Check(
        BoardWidth >= 1 && BoardWidth <= MAX_SIZE && BoardHeight >= 2 && BoardHeight <= MAX_SIZE,
        "level size out of range");
    const int width = BoardWidth;
    const int height = BoardHeight;
    std::ostringstream out;
    WriteXsb(out, board);
    GBoard again;
    std::istringstream back(out.str());
    fuzz::Check(ReadXsb(back, again) == XSB_OK, "a written level does not read");
    fuzz::Check(BoardWidth == width && BoardHeight == height, "written level changed size");
    fuzz::Check(fuzz::SameSquares(board, again), "written level changed squares");
    TakeManFromCells(board);
    if (board.HasMan())
        fuzz::Check(IsInsideLevel(board.manX, board.manY), "the man is outside the level");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessServices services;
    fuzz::FreshProcessState(services);
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadWriteRead(text);
    const FileKind kind = DetectFileKind(text);
    fuzz::Check(kind == FileKind::NATIVE_DOCUMENT || kind == FileKind::ANSWER_FILE ||
                    kind == FileKind::LEVEL_TEXT || kind == FileKind::LURD_TEXT ||
                    kind == FileKind::UNKNOWN,
                "file kind out of range");
    {
        const int width = BoardWidth, height = BoardHeight;
        GBoard first;
        int readWidth = 0, readHeight = 0;
        std::string message;
        if (ReadFirstLevel(text, first, readWidth, readHeight, message) == XSB_OK)
            fuzz::Check(readWidth >= 1 && readWidth <= MAX_SIZE && readHeight >= 2 &&
                            readHeight <= MAX_SIZE,
                        "first level size out of range");
        fuzz::Check(BoardWidth == width && BoardHeight == height,
                    "reading the first level changed the level size");
    }
    for (const CollectionLevel& level : SplitLevels(text)) {
        fuzz::Check(level.number >= 1, "level numbers start at 1");
        ReadWriteRead(level.text);
        // The collection reader leaves the level size alone.
        const int width = BoardWidth, height = BoardHeight;
        GBoard board;
        int readWidth = 0, readHeight = 0;
        std::string message;
        const int code = ReadCollectionLevel(level, board, readWidth, readHeight, message);
        fuzz::Check(code == XSB_OK || !message.empty(), "a refused level has no message");
        fuzz::Check(BoardWidth == width && BoardHeight == height,
                    "reading a collection level changed the level size");
    }
    SetFramework(nullptr);
    return 0;
}
