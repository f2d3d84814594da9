// "&Optimize answer...": shortens the current answer window by window and lets the
// user keep or discard the result.

#include "document/AnswerCheck.h"
#include "document/Document.h"
#include "document/Lurd.h"
#include "framework/Language.h"
#include "framework/Options.h"
#include "framework/Services.h"
#include "optimizer/Optimizer.h"

namespace hm {

void CTolvaneDoc::OnOptimizeAnswer() {
    // Only answers made of single straight pushes of one box can be cut into windows
    // (a goal-room answer with a skipped phase is not one).
    LurdText before = BuildLurd(answer, board.manX, board.manY);
    if (before.badStep != 0) {
        Framework().MessageBox(
            Format(Pick("This answer cannot be optimized: step %d is not a push of one box.",
                        "无法优化此解答：第%d步不是推动一个箱子。"),
                   before.badStep));
        return;
    }

    // The dialog, preset with the stored options and the answer's first state as the
    // place to begin.
    Options& options = PersistedOptions();
    OptimizeDialogData data;
    data.numBoxes = options.optimizerNumBoxChange;
    data.quality = options.optimizerFullOptimize ? 1 : 0;
    data.mode = options.optimizerMode;
    data.maxStates = options.optimizerMaxNodes;
    data.beginStep = 0;
    data.thorough = options.optimizerThorough;
    if (!Framework().RunOptimizeDialog(data)) return;
    options.optimizerNumBoxChange = data.numBoxes;
    options.optimizerFullOptimize = data.quality != 0;
    options.optimizerMode = data.mode;
    options.optimizerMaxNodes = data.maxStates;
    options.optimizerThorough = data.thorough;

    // Counts before, the run, counts after.
    OptimizeRequest request;
    request.beginStep = data.beginStep;
    request.manX = board.manX;
    request.manY = board.manY;
    request.mode = options.optimizerMode;
    request.numBoxes = options.optimizerNumBoxChange;
    request.full = options.optimizerFullOptimize;
    request.maxNodes = options.optimizerMaxNodes;
    request.thorough = options.optimizerThorough;
    BoardArray working;
    OptimizeAnswer(request, answer, working);
    // The shorter answer must replay as the one it replaces does: solved if that was.
    AnswerGoal goal;
    goal.solved = CheckAnswer(board, answer).Ok();
    if (!SolverAnswerPasses(working, goal)) return;
    LurdText after = BuildLurd(working, board.manX, board.manY);

    // The user decides.
    bool keep = Framework().YesNoBox(
        Format(Pick("Before optimization: %dpush, %dmove.\nAfter optimization: %dpush, "
                    "%dmove.\nDo you want to replace previous answer?",
                    "优化前: %d推动，%d移动。\n优化后: %d推动，%d移动。\n要用新解答替换旧解答吗?"),
               before.pushes, before.moves, after.pushes, after.moves));
    if (!keep) return;
    KeepAnswerInLibrary(working, ORIGIN_OPTIMIZER);
    InstallAnswer(std::move(working));
}

}  // namespace hm
