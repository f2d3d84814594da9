// LURD answer text, plain and run-length, replayed on a level. An answer that replays
// is turned back into text; that text must replay to the very same states with the same
// pushes and no more moves (its walks are shortest walks).

#include <sstream>

#include "FuzzInput.h"
#include "board/Xsb.h"
#include "document/Lurd.h"

namespace {

using namespace hm;

void Replay(const GBoard& start, const std::string& text) {
    BoardArray answer;
    ReplayResult result;
    try {
        result = ReplayLurd(answer, start, text);
    } catch (const std::bad_alloc&) {
        return;  // an answer beyond the memory budget is refused as out of memory
    }
    if (result.code == LURD_BAD_CHAR) {
        fuzz::Check(result.position >= 0 && static_cast<size_t>(result.position) < text.size(),
                    "a refused letter lies outside the text");
        return;
    }
    if (result.code != LURD_OK && result.code != LURD_UNSOLVED) return;  // level refused
    fuzz::Check(answer.GetSize() == result.pushes + 1, "one state per push is missing");

    const LurdText built = BuildLurd(answer, start.manX, start.manY);
    fuzz::Check(built.AllStraightPushes(), "a replayed answer holds a step that is no push");
    fuzz::Check(built.pushes == result.pushes, "rebuilt text changed the pushes");
    fuzz::Check(built.moves <= result.moves, "rebuilt text walks further than the text it came from");

    BoardArray again;
    const ReplayResult second = ReplayLurd(again, start, built.text);
    fuzz::Check(second.code == result.code, "rebuilt text replays to another outcome");
    fuzz::Check(again.GetSize() == answer.GetSize(), "rebuilt text gives another state count");
    for (int i = 0; i < answer.GetSize(); ++i)
        fuzz::Check(again.GetAt(i).Equals(answer.GetAt(i)), "rebuilt text reaches other states");
}

}  // namespace

// The input is a level in XSB text, a zero byte, then the answer text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessServices services;
    fuzz::FreshProcessState(services);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string level = input.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);

    std::string expanded;
    std::string error;
    const bool runLength = IsRunLength(text);
    if (runLength && !ExpandRunLength(text, expanded, error)) {
        fuzz::Check(!error.empty(), "a refused run-length text has no reason");
        expanded.clear();
    }
    fuzz::Check(expanded.size() <= MAX_EXPANDED_LURD, "run-length text expanded past its limit");

    GBoard start;
    std::istringstream in(level);
    if (ReadXsb(in, start) == XSB_OK) {
        TakeManFromCells(start);
        Replay(start, runLength ? expanded : text);
    }
    ReleaseStatePool();
    SetFramework(nullptr);
    return 0;
}
