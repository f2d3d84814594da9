// The native document file and the answer file. A file that reads is written back and
// must give the very bytes that were read; any file, read or refused, leaves the level
// size as it was.

#include <new>
#include <sstream>

#include "FuzzInput.h"
#include "document/Files.h"
#include "framework/Archive.h"

namespace {

using namespace hm;

void CheckSizeKept(int width, int height) {
    fuzz::Check(BoardWidth == width && BoardHeight == height, "a reader changed the level size");
}

// Runs `read` on the bytes; a refusal must carry a message. True when the file read.
template <class Read>
bool ReadOrRefuse(const std::string& bytes, Read read) {
    std::istringstream in(bytes);
    try {
        read(in);
    } catch (const ArchiveError& error) {
        fuzz::Check(!error.Message().empty(), "an archive error has no message");
        return false;
    } catch (const FileRefusal& refusal) {
        fuzz::Check(refusal.what()[0] != '\0', "a refusal has no message");
        return false;
    } catch (const std::bad_alloc&) {
        return false;  // more states than the memory budget allows
    }
    CheckSizeKept(INITIAL_BOARD_WIDTH, INITIAL_BOARD_HEIGHT);
    return true;
}

void CheckWrittenBack(const std::string& bytes, const std::string& written, const char* what) {
    fuzz::Check(bytes.compare(0, written.size(), written) == 0, what);
}

void Native(const std::string& bytes) {
    NativeDocument document;
    if (!ReadOrRefuse(bytes, [&](std::istream& in) { document = ReadNativeDocument(in); })) return;
    BoardWidth = document.width;
    BoardHeight = document.height;
    std::ostringstream out;
    WriteNativeDocument(out, document.peopleDestX, document.peopleDestY, document.board);
    CheckWrittenBack(bytes, out.str(), "a native document does not write back to its own bytes");
}

void Answer(const std::string& bytes) {
    AnswerFileData data;
    if (!ReadOrRefuse(bytes, [&](std::istream& in) { data = ReadAnswerFile(in); })) return;
    fuzz::Check(data.answer.GetSize() >= 1, "an answer file read with no state");
    BoardWidth = data.width;
    BoardHeight = data.height;
    std::ostringstream out;
    WriteAnswerFile(out, data.peopleDestX, data.peopleDestY, data.answer);
    CheckWrittenBack(bytes, out.str(), "an answer file does not write back to its own bytes");
}

}  // namespace

// The first byte chooses the reader (a seed of either kind starts with its selector);
// the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessServices services;
    fuzz::FreshProcessState(services);
    fuzz::Bytes input(data, size);
    const bool answer = (input.Byte() & 1) != 0;
    const std::string bytes = input.Rest();
    if (answer)
        Answer(bytes);
    else
        Native(bytes);
    ResetBoardSize();
    SetFramework(nullptr);
    return 0;
}
