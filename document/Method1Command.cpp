// The Method1 solve command: solves a copy of the edited level with Method1, installs
// the answer and reports the outcome. It runs without the progress window (Method1
// writes no progress and cannot be stopped) and leaves the clipboard alone.

#include "document/AnswerCheck.h"
#include "document/Document.h"
#include "document/ResultMessages.h"
#include "framework/Language.h"
#include "framework/Services.h"
#include "solver1/Method1.h"

namespace hm {

void CTolvaneDoc::OnSolveMethod1() {
    GBoard start;
    start.CopyFrom(board);
    BoardArray solution;
    const Method1Result result = SolveMethod1(start, solution);
    if (!result.Solved()) {
        Framework().MessageBox(Method1ResultMessage(result.code));
        return;
    }
    if (!SolverAnswerPasses(solution, AnswerGoal{})) return;
    Framework().MessageBox(Pick("Solved!", "求解成功!"));
    KeepAnswerInLibrary(solution, ORIGIN_METHOD1);
    InstallAnswer(std::move(solution));
}

}  // namespace hm
