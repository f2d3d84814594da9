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
         "                      [--max-states N] [--time S] [--memory-mb N] [--end-man X,Y]\n"
         "                      [--volume-time S] [--skip-phase 1|2] [--threads N]\n"
         "                      [--optimize [--optimize-time S]] [--lang en|zh] [--json]\n"
         "                      [--jobs N] [--resume FILE] [--strategy NAME]\n"
         "           The same option means the same for every method:\n"
         "           --max-states N  stop after N states (code 11); 0 = no limit\n"
         "           --time S        stop after S seconds, decimals allowed (code 11); 0 = none\n"
         "           --memory-mb N   the searches' memory (code -99 past it); --jobs share it\n"
         "           --end-man X,Y   the man ends able to walk to this square (columns, rows\n"
         "                           from 0; push-move and move-push: the last push leaves\n"
         "                           him on it); a wall or a square outside a level is refused\n"
         "           method1 works in fixed tables and ends when they are full, in well under\n"
         "                           a second: --time holds, no --max-states, no --end-man\n"
         "           --threads N     strong only: searches side by side, 1 to the number of\n"
         "                           cores; default the cores, at most 8\n"
         "           --jobs N        levels solved at once, each in its own process, printed\n"
         "                           in level order; 0 = the cores over the threads per solve\n"
         "           --resume FILE   with --json: the levels of the lines in FILE are skipped,\n"
         "                           and each finished level's line is appended to it\n"
         "           --strategy NAME strong only: one strategy of the table alone, one thread",
         SolveMain},
        {"list", "list     COLLECTION [--json]   one line per level: number, title, size, boxes",
         ListMain},
        {"verify", "verify   LEVEL ANSWER [--level N]", VerifyMain},
        {"optimize",
         "optimize LEVEL ANSWER [--level N] [--mode push|push-move|move-push] [--boxes N]\n"
         "                      [--full] [--max-nodes N] [--begin K] [--out FILE]\n"
         "                      [--thorough | --vicinity N1[,N2[,N3[,N4]]]] [--time S]\n"
         "                      [--memory-mb N]",
         OptimizeMain},
        {"convert", "convert  IN OUT [--level LEVEL]", ConvertMain},
        {"bench", "bench    [--json]", BenchMain},
    };
    count = static_cast<int>(sizeof table / sizeof table[0]);
    return table;
}

int Main(int argc, char** argv) {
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
        return commands[i].run(argc, argv, 2);
    }
    std::cerr << "haulmark-cli: unknown command '" << argv[1] << "'\n";
    return Usage(std::cerr, EXIT_USAGE);
}

}  // namespace hm::cli

int main(int argc, char** argv) {
    hm::HeadlessServices services;
    services.echo = std::getenv("HAULMARK_CLI_TRACE") ? &std::cerr : nullptr;
    hm::SetFramework(&services);
    hm::AppLanguage().m_bChinese = false;
    int status;
    try {
        status = hm::cli::Main(argc, argv);
        // Output that did not reach its file (a full disk, /dev/full) is an error.
        std::cout.flush();
        if (!std::cout && status != hm::cli::EXIT_USAGE) {
            std::cerr << "haulmark-cli: cannot write to standard output\n";
            status = hm::cli::EXIT_USAGE;
        }
    } catch (const std::bad_alloc&) {
        // An input too large to hold (the solvers report their own -99 instead).
        std::cerr << "haulmark-cli: out of memory\n";
        status = hm::cli::EXIT_USAGE;
    }
    hm::SetFramework(nullptr);
    return status;
}
