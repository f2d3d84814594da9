#include "framework/Options.h"

#include "framework/Services.h"

namespace hm {

namespace {
constexpr const char* SECTION = "Options";
}

void Options::Load(Services& services) {
    Options defaults;
    solver4MaxVolumeTime =
        services.GetProfileInt(SECTION, "Solver4_MaxVolumeTime", defaults.solver4MaxVolumeTime);
    solver4MaxSolveMemory =
        services.GetProfileInt(SECTION, "Solver4_MaxSolveMemory", defaults.solver4MaxSolveMemory);
    solver4MaxSolveTime =
        services.GetProfileInt(SECTION, "Solver4_MaxSolveTime", defaults.solver4MaxSolveTime);
    optimizerNumBoxChange =
        services.GetProfileInt(SECTION, "Optimizer_NumBoxChange", defaults.optimizerNumBoxChange);
    optimizerMode = services.GetProfileInt(SECTION, "Optimizer_Mode", defaults.optimizerMode);
    optimizerFullOptimize = services.GetProfileInt(SECTION, "Optimizer_FullOptimize", 0) != 0;
    optimizerMaxNodes =
        services.GetProfileInt(SECTION, "Optimizer_MaxNodes", defaults.optimizerMaxNodes);
    optimizerThorough = services.GetProfileInt(SECTION, "Optimizer_Thorough", 0) != 0;
}

void Options::Save(Services& services) const {
    services.WriteProfileInt(SECTION, "Solver4_MaxVolumeTime", solver4MaxVolumeTime);
    services.WriteProfileInt(SECTION, "Solver4_MaxSolveMemory", solver4MaxSolveMemory);
    services.WriteProfileInt(SECTION, "Solver4_MaxSolveTime", solver4MaxSolveTime);
    services.WriteProfileInt(SECTION, "Optimizer_NumBoxChange", optimizerNumBoxChange);
    services.WriteProfileInt(SECTION, "Optimizer_Mode", optimizerMode);
    services.WriteProfileInt(SECTION, "Optimizer_FullOptimize", optimizerFullOptimize ? 1 : 0);
    services.WriteProfileInt(SECTION, "Optimizer_MaxNodes", optimizerMaxNodes);
    services.WriteProfileInt(SECTION, "Optimizer_Thorough", optimizerThorough ? 1 : 0);
}

Options& PersistedOptions() {
    // Built on the first call; later calls return the same object.
    static Options options;
    return options;
}

}  // namespace hm
