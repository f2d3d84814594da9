#include "document/AnswerFileText.h"

#include <cstring>

#include "framework/Archive.h"
#include "framework/Language.h"

namespace hm {

AnswerFileText ReadAnswerFileText(std::istream& in) {
    const int savedWidth = BoardWidth, savedHeight = BoardHeight;
    struct Restore {
        int width, height;
        ~Restore() {
            BoardWidth = width;
            BoardHeight = height;
        }
    } restore{savedWidth, savedHeight};

    CArchive archive(in);
    char header[ANSWER_HEADER_BYTES];
    archive.ReadBytes(reinterpret_cast<uint8_t*>(header), sizeof header);
    if (header[0] != 14 || std::memcmp(header + 1, ANSWER_HEADER, 14) != 0)
        throw FileRefusal(Pick("Unknown file format.", "所指定的文件格式非法。"));
    AnswerFileText data;
    data.peopleDestX = archive.ReadInt32();
    data.peopleDestY = archive.ReadInt32();
    const int32_t count = archive.ReadInt32();
    if (count <= 0)
        throw FileRefusal(Pick("The answer file holds no states.", "解答文件中没有任何状态。"));

    // Each step's letters come from the pair of states it joins; the man walks on from
    // where the previous push left him.
    BoardArray pair;
    int manX = -1, manY = -1;
    for (int32_t i = 0; i < count; ++i) {
        GBoard state;
        state.Serialize(archive);
        if (i == 0) {
            data.width = BoardWidth;
            data.height = BoardHeight;
        } else if (BoardWidth != data.width || BoardHeight != data.height) {
            throw FileRefusal(Pick("The states of the answer file differ in size.",
                                   "解答文件中各状态的大小不一致。"));
        }
        if (!state.HasMan() || IsWall(state.At(state.manX, state.manY)) ||
            (state.At(state.manX, state.manY) & CELL_BOX) != 0)
            throw FileRefusal(Pick("A state of the answer file has no valid man square.",
                                   "解答文件中有一个状态的人位置无效。"));
        if (i == 0) {
            manX = state.manX, manY = state.manY;
            pair.Add(state);
            continue;
        }
        pair.Add(state);
        const LurdText step = BuildLurd(pair, manX, manY);
        if (step.AllStraightPushes()) {
            const MovedBox moved = FindMovedBox(pair.GetAt(0), pair.GetAt(1));
            // The man stands behind the box's last square.
            manX = moved.tx - (moved.tx > moved.sx) + (moved.tx < moved.sx);
            manY = moved.ty - (moved.ty > moved.sy) + (moved.ty < moved.sy);
        } else if (data.lurd.badStep == 0) {
            data.lurd.badStep = i;
        }
        data.lurd.text += step.text;
        data.lurd.pushes += step.pushes;
        GBoard later;
        later.CopyFrom(pair.GetAt(1));
        pair.RemoveAll();
        pair.Add(later);
    }
    data.lurd.moves = static_cast<int>(data.lurd.text.size());
    const bool none = data.peopleDestX == -1 && data.peopleDestY == -1;
    const bool inside = data.peopleDestX >= 0 && data.peopleDestX < data.width &&
                        data.peopleDestY >= 0 && data.peopleDestY < data.height;
    if (!none && !inside)
        throw FileRefusal(
            Pick("The destination of people lies outside the level.", "目标人位置在关卡之外。"));
    return data;
}

}  // namespace hm
