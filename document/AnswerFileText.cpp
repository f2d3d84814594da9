#include "document/AnswerFileText.h"

#include "framework/Archive.h"
#include "framework/Language.h"

namespace hm {

AnswerFileText ReadAnswerFileText(std::istream& in) {
    BoardSizeGuard guard;

    CArchive archive(in);
    AnswerFileText data;
    const int32_t count = ReadAnswerFileStart(archive, data.peopleDestX, data.peopleDestY);

    // Each step's letters come from the pair of states it joins; the man walks on from
    // where the previous push left him.
    BoardArray pair;
    int manX = -1, manY = -1;
    for (int32_t i = 0; i < count; ++i) {
        GBoard state = ReadAnswerFileState(archive, i, data.width, data.height);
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
