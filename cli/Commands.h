#pragma once
// The subcommands of haulmark-cli. Each takes the arguments after its name and returns
// the process exit status: 0 success, 1 a level did not succeed, 2 usage or input error.

namespace hm::cli {

using CommandMain = int (*)(int argc, char** argv, int first);

struct Command {
    const char* name;
    const char* usage;
    CommandMain run;  // null while the subcommand is not available yet
};

// The subcommand table, in the order the usage text lists them.
const Command* Commands(int& count);

// Subcommand entry points.
int VerifyMain(int argc, char** argv, int first);   // cli/Verify.cpp
int ConvertMain(int argc, char** argv, int first);  // cli/Convert.cpp
// analyze LEVEL [--level N] [--json]: set-up and static analysis of each level.
int AnalyzeMain(int argc, char** argv, int first);
// Subcommand entry points of Method4 solving.
int SolveMain(int argc, char** argv, int first);     // cli/Solve.cpp
int BenchMain(int argc, char** argv, int first);     // cli/Solve.cpp
int ListMain(int argc, char** argv, int first);      // cli/List.cpp
int OptimizeMain(int argc, char** argv, int first);  // cli/Optimize.cpp

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

}  // namespace hm::cli
