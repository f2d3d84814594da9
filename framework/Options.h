#pragma once
// The persisted options, declared once with their defaults, read from and written
// to the settings store (section "Options"). Values read are not range-checked; the
// dialogs check ranges when the user confirms them.

namespace hm {

class Services;

struct Options {
    int solver4MaxVolumeTime = 10;       // "Solver4_MaxVolumeTime", seconds
    int solver4MaxSolveMemory = 0;       // "Solver4_MaxSolveMemory", MB; 0 = the default budget
    int solver4MaxSolveTime = 0;         // "Solver4_MaxSolveTime", seconds; 0 = no limit
    int optimizerNumBoxChange = 4;       // "Optimizer_NumBoxChange"
    int optimizerMode = 0;               // "Optimizer_Mode"
    bool optimizerFullOptimize = false;  // "Optimizer_FullOptimize", stored as 0 or 1
    int optimizerMaxNodes = 0;           // "Optimizer_MaxNodes", 0 = unlimited
    bool optimizerThorough = false;      // "Optimizer_Thorough", stored as 0 or 1

    void Load(Services& services);
    void Save(Services& services) const;
};

// The options of this process (reset to the defaults by assigning Options{}).
Options& PersistedOptions();

}  // namespace hm
