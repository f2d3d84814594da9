#include <cstring>

#include "document/Files.h"
#include "document/Lurd.h"
#include "framework/Archive.h"
#include "framework/Language.h"

namespace hm {

namespace {

void CheckPeopleDestination(const LevelRecord& record) {
    bool none = record.peopleDestX == -1 && record.peopleDestY == -1;
    bool inside = record.peopleDestX >= 0 && record.peopleDestX < record.width &&
                  record.peopleDestY >= 0 && record.peopleDestY < record.height;
    if (!none && !inside)
        throw FileRefusal(
            Pick("The destination of people lies outside the level.", "目标人位置在关卡之外。"));
}

}  // namespace

void WriteNativeDocument(std::ostream& out, int32_t peopleDestX, int32_t peopleDestY,
                         const GBoard& board) {
    CArchive archive(out);
    WriteNativeDocument(archive, peopleDestX, peopleDestY, board);
}

void WriteNativeDocument(CArchive& archive, int32_t peopleDestX, int32_t peopleDestY,
                         const GBoard& board) {
    archive.WriteBytes(NATIVE_MAGIC, sizeof NATIVE_MAGIC);
    archive.WriteInt32(peopleDestX);
    archive.WriteInt32(peopleDestY);
    GBoard copy;
    copy.CopyFrom(board);
    copy.Serialize(archive);
}

NativeDocument ReadNativeDocument(std::istream& in) {
    CArchive archive(in);
    return ReadNativeDocument(archive);
}

NativeDocument ReadNativeDocument(CArchive& archive) {
    BoardSizeGuard guard;
    uint8_t magic[sizeof NATIVE_MAGIC];
    archive.ReadBytes(magic, sizeof magic);
    if (std::memcmp(magic, NATIVE_MAGIC, sizeof magic) != 0)
        CArchive::Refuse(Pick("not a Haulmark document", "不是Haulmark文档"));
    NativeDocument document;
    document.peopleDestX = archive.ReadInt32();
    document.peopleDestY = archive.ReadInt32();
    document.board.Serialize(archive);
    document.width = BoardWidth;
    document.height = BoardHeight;
    CheckPeopleDestination(document);
    return document;
}

void WriteAnswerFile(std::ostream& out, int32_t peopleDestX, int32_t peopleDestY,
                     const BoardArray& answer) {
    CArchive archive(out);
    archive.WriteString(ANSWER_HEADER);
    archive.WriteInt32(peopleDestX);
    archive.WriteInt32(peopleDestY);
    archive.WriteInt32(answer.GetSize());
    for (int i = 0; i < answer.GetSize(); ++i) {
        GBoard copy;
        copy.CopyFrom(answer.GetAt(i));
        copy.Serialize(archive);
    }
}

int32_t ReadAnswerFileStart(CArchive& archive, int32_t& peopleDestX, int32_t& peopleDestY) {
    // The header is exactly the 15 bytes the writer produces.
    char header[ANSWER_HEADER_BYTES];
    archive.ReadBytes(reinterpret_cast<uint8_t*>(header), sizeof header);
    if (header[0] != 14 || std::memcmp(header + 1, ANSWER_HEADER, 14) != 0)
        throw FileRefusal(Pick("Unknown file format.", "所指定的文件格式非法。"));
    peopleDestX = archive.ReadInt32();
    peopleDestY = archive.ReadInt32();
    const int32_t count = archive.ReadInt32();
    if (count <= 0)
        throw FileRefusal(Pick("The answer file holds no states.", "解答文件中没有任何状态。"));
    return count;
}

GBoard ReadAnswerFileState(CArchive& archive, int32_t index, int& width, int& height) {
    GBoard state;
    state.Serialize(archive);
    if (index == 0) {
        width = BoardWidth;
        height = BoardHeight;
    } else if (BoardWidth != width || BoardHeight != height) {
        throw FileRefusal(Pick("The states of the answer file differ in size.",
                               "解答文件中各状态的大小不一致。"));
    }
    // The man must stand somewhere he can stand: the level start is taken from the first
    // state, and every state is shown with him.
    if (!state.HasMan() || IsWall(state.At(state.manX, state.manY)) ||
        (state.At(state.manX, state.manY) & CELL_BOX) != 0)
        throw FileRefusal(Pick("A state of the answer file has no valid man square.",
                               "解答文件中有一个状态的人位置无效。"));
    return state;
}

AnswerFileData ReadAnswerFile(std::istream& in) {
    BoardSizeGuard guard;
    CArchive archive(in);
    AnswerFileData data;
    const int32_t count = ReadAnswerFileStart(archive, data.peopleDestX, data.peopleDestY);
    // The count is not trusted for an allocation: states are appended as they are read,
    // so a short file fails at its end.
    for (int32_t i = 0; i < count; ++i) {
        GBoard state = ReadAnswerFileState(archive, i, data.width, data.height);
        AddAnswerState(data.answer, state);
    }
    CheckPeopleDestination(data);
    return data;
}

bool LooksLikeAnswerFile(const std::string& bytes) {
    return bytes.size() >= static_cast<size_t>(ANSWER_HEADER_BYTES) && bytes[0] == 14 &&
           bytes.compare(1, 14, ANSWER_HEADER) == 0;
}

bool LooksLikeNativeDocument(const std::string& bytes) {
    return bytes.size() >= sizeof NATIVE_MAGIC &&
           std::memcmp(bytes.data(), NATIVE_MAGIC, sizeof NATIVE_MAGIC) == 0;
}

}  // namespace hm
