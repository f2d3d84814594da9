/*
 * Runs the stages so that each finds its inputs ready: slides, for instance, read the forbidden
 * flags, man links and gate square.
 */
#include "solver4/StaticAnalysis.h"

#include "framework/Language.h"
#include "framework/Progress.h"

namespace hm {

void StaticAnalysis() {
    ProgressAddLine(Pick("Static analysis begin.", "静态分析开始。"));
    FillDeadEnds();
    MarkForbidden();
    ComputeManLinks();
    FindGate();
    ComputeSlides();
    BuildVolumeSets();
    BuildClasses();
    BuildClassWeights();
    ProgressAddLine(Pick("Static analysis end.", "静态分析结束。"));
}

}  // namespace hm
