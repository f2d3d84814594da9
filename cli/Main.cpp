// haulmark-cli: a scriptable front end to the Sokoban logic of Haulmark.

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "cli/Commands.h"
#include "framework/Headless.h"
#include "framework/Language.h"

namespace hm::cli {

namespace {

// Prints one line per table entry and hands `status` back, so requested help can go to standard
// output with 0 and a wrong call to standard error with 2.
int Usage(std::ostream& out, int status) {
    int count = 0;
    const Command* commands = Commands(count);
    out << "usage:\n";
    for (int i = 0; i < count; ++i) out << "  haulmark-cli " << commands[i].usage << '\n';
    return status;
}

}  // namespace

const Command* Commands(int& count) {
    static const Command table[] = {
        {"analyze", "analyze  LEVEL [--level N] [--json]", AnalyzeMain},
        {"solve",
         "solve    LEVEL... [--level N] [--method any|push|push-move|move-push|strong|method1]\n"
         "                      [--max-states N] [--volume-time S] [--end-man X,Y]\n"
         "                      [--skip-phase 1|2] [--lang en|zh] [--json] [--memory-mb N]\n"
         "                      [--time S] [--threads 1|2] [--strategy NAME]   (the last three:\n"
         "                      strong only; NAME runs one search alone, e.g. fess)\n"
         "                      [--optimize [--optimize-time S]]",
         SolveMain},
        {"verify", "verify   LEVEL ANSWER [--level N]", VerifyMain},
        {"optimize",
         "optimize LEVEL ANSWER [--level N] [--mode push|push-move|move-push] [--boxes N]\n"
         "                      [--full] [--max-nodes N] [--begin K] [--out FILE]\n"
         "                      [--thorough [--time S]]",
         OptimizeMain},
        {"convert", "convert  IN OUT [--level LEVEL]", ConvertMain},
        {"bench", "bench    [--json]", BenchMain},
    };
    count = static_cast<int>(sizeof table / sizeof table[0]);
    return table;
}

int Main(int argc, char** argv) {
    // This must precede the comparisons below, which read argv[1].
    if (argc < 2) return Usage(std::cerr, EXIT_USAGE);
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0)
        return Usage(std::cout, EXIT_OK);
    int count = 0;
    const Command* commands = Commands(count);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(argv[1], commands[i].name) != 0) continue;
        if (commands[i].run == nullptr) {
            std::cerr << "haulmark-cli: '" << argv[1] << "' is not available in this build\n";
            return EXIT_USAGE;
        }
        // Index 2 skips the program and subcommand names: for "haulmark-cli verify A B" parsing
        // starts at "A".
        return commands[i].run(argc, argv, 2);
    }
    std::cerr << "haulmark-cli: unknown command '" << argv[1] << "'\n";
    return Usage(std::cerr, EXIT_USAGE);
}

}  // namespace hm::cli

int main(int argc, char** argv) {
    // The framework is given the address of this local object, so it has to outlive the subcommand
    // and is unregistered before main returns.
    hm::HeadlessServices services;
    // Only the presence of the variable counts, so an empty value also turns the echo on. It goes
    // to standard error, which keeps results on standard output readable by scripts.
    services.echo = std::getenv("HAULMARK_CLI_TRACE") ? &std::cerr : nullptr;
    hm::SetFramework(&services);
    // The language is set before dispatch, so a subcommand starts in English.
    hm::AppLanguage().m_bChinese = false;
    int status;
    try {
        // The status is stored instead of returned directly, so the normal path and the
        // out-of-memory path both reach the unregistering below.
        status = hm::cli::Main(argc, argv);
    } catch (const std::bad_alloc&) {
        // An input too large to hold (the solvers report their own -99 instead).
        std::cerr << "haulmark-cli: out of memory\n";
        status = hm::cli::EXIT_USAGE;
    }
    hm::SetFramework(nullptr);
    return status;
}
