// haulmark-cli solve: solves every level of the given files with Method4 and prints one
// stable line per level (and its LURD line), or one JSON object per level.
// haulmark-cli bench: the fixed bench levels under a state limit, with the total of
// states examined: the signature of the searches.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "board/Xsb.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/LevelFile.h"
#include "document/Lurd.h"
#include "document/ResultMessages.h"
#include "framework/Language.h"
#include "optimizer/Optimizer.h"
#include "solver1/Method1.h"
#include "solver1/Method1Search.h"
#include "solver4/Method4.h"
#include "solver4/PlainSearch.h"
#include "solver4/ResultCodes.h"
#include "strongsolver/StrongSolver.h"

namespace hm::cli {

namespace {

struct SolveReport {
    std::string file;
    int level = 0;
    std::string method = "any";
    int code = 0;
    LurdText text;
    int64_t states = 0;
    double seconds = 0;
    int64_t peakBytes = 0;
    // The largest search run's pool plus visited table, the records in that table and
    // the bytes of one pool record: what a stored state costs.
    size_t storeBytes = 0;
    int64_t storeRecords = 0;
    size_t recordSize = 0;
    // With --optimize: the found answer's counts before the thorough optimizer and the
    // optimizer's seconds (text then holds the optimized answer).
    bool optimized = false;
    int foundPushes = 0;
    int foundMoves = 0;
    double optimizeSeconds = 0;
};

// Solves one loaded level with the strong solver.
SolveReport SolveStrong(const GBoard& problem, const StrongSettings& settings) {
    SolveReport report;
    report.method = "strong";
    BoardArray answer;
    StrongSolver solver;
    solver.settings = settings;
    if (std::getenv("HAULMARK_CLI_TRACE"))
        solver.SetProgress([](const std::string& line) { std::cerr << line << '\n'; });
    auto begin = std::chrono::steady_clock::now();
    report.code = solver.Solve(problem, BoardWidth, BoardHeight, answer);
    auto end = std::chrono::steady_clock::now();
    report.seconds = std::chrono::duration<double>(end - begin).count();
    report.states = solver.Stats().states;
    report.peakBytes = solver.Stats().peakBytes;
    if (report.code == RESULT_OK) report.text = BuildLurd(answer, problem.manX, problem.manY);
    return report;
}

// Method1 on one loaded level: its own codes, the positions it stored as states, and its
// fixed table as the store.
SolveReport SolveLevelMethod1(const GBoard& problem) {
    SolveReport report;
    report.method = "method1";
    BoardArray answer;
    auto begin = std::chrono::steady_clock::now();
    const Method1Result result = SolveMethod1(problem, answer);
    auto end = std::chrono::steady_clock::now();
    report.seconds = std::chrono::duration<double>(end - begin).count();
    report.code = result.code;
    report.states = result.stored;
    report.recordSize = Method1Search::SLOT_BYTES;
    report.storeRecords = result.stored;
    report.storeBytes =
        static_cast<size_t>(Method1Search::TABLE_SLOTS) * Method1Search::SLOT_BYTES +
        sizeof(int32_t) * Method1Search::QUEUE_SIZE;
    report.peakBytes = static_cast<int64_t>(report.storeBytes);
    if (result.Solved()) report.text = BuildLurd(answer, problem.manX, problem.manY);
    return report;
}

// Solves one loaded level with the current settings and the given method.
SolveReport SolveLevel(const GBoard& problem, const std::string& method = "any") {
    if (method == "method1") return SolveLevelMethod1(problem);
    SolveReport report;
    report.method = method;
    BoardArray answer;
    auto begin = std::chrono::steady_clock::now();
    if (method == "push")
        report.code = SolveBestPush(problem, answer);
    else if (method == "push-move")
        report.code = SolveBestPushBestMove(problem, answer);
    else if (method == "move-push")
        report.code = SolveBestMoveBestPush(problem, answer);
    else
        report.code = SolveMethod4(problem, answer);
    auto end = std::chrono::steady_clock::now();
    report.seconds = std::chrono::duration<double>(end - begin).count();
    if (method == "any") {
        const SearchStats& stats = SolveSearchStats();
        report.states = stats.states;
        report.storeBytes = stats.storeBytes;
        report.storeRecords = stats.storeRecords;
        report.recordSize = stats.recordSize;
    } else {
        const OptimalStats& stats = OptimalSearchStats();
        report.states = stats.states;
        report.storeBytes = stats.storeBytes;
        report.storeRecords = stats.storeRecords;
        report.recordSize = stats.recordSize;
    }
    report.peakBytes = MemoryBudget::Instance().Peak();
    if (report.code == RESULT_OK) report.text = BuildLurd(answer, problem.manX, problem.manY);
    return report;
}

// Hands a found answer to the thorough optimizer: moves first, except for push-optimal
// answers, whose pushes it keeps while it shortens their walking.
void OptimizeFound(const GBoard& problem, double seconds, SolveReport& report) {
    BoardArray found;
    if (report.code != RESULT_OK || report.text.badStep != 0 ||
        ReplayLurd(found, problem, report.text.text).code != LURD_OK)
        return;
    OptimizeRequest request;
    request.manX = problem.manX;
    request.manY = problem.manY;
    request.mode = report.method == "push" || report.method == "push-move" ? OPTIMIZE_PUSH_MOVE
                                                                           : OPTIMIZE_MOVE_PUSH;
    request.thorough = true;
    request.seconds = seconds;
    BoardArray optimized;
    auto begin = std::chrono::steady_clock::now();
    OptimizeAnswer(request, found, optimized);
    report.optimizeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    report.optimized = true;
    report.foundPushes = report.text.pushes;
    report.foundMoves = report.text.moves;
    report.text = BuildLurd(optimized, problem.manX, problem.manY);
}

void PrintReport(const SolveReport& r, bool json) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
    const std::string message =
        r.method == "method1" ? Method1ResultMessage(r.code) : ResultMessage(r.code);
    if (json) {
        std::cout << "{\"file\":" << JsonString(r.file) << ",\"level\":" << r.level
                  << ",\"method\":" << JsonString(r.method) << ",\"code\":" << r.code
                  << ",\"message\":" << JsonString(message) << ",\"pushes\":" << r.text.pushes
                  << ",\"moves\":" << r.text.moves << ",\"states\":" << r.states
                  << ",\"seconds\":" << seconds << ",\"peak_bytes\":" << r.peakBytes
                  << ",\"store_bytes\":" << r.storeBytes << ",\"stored\":" << r.storeRecords
                  << ",\"record_size\":" << r.recordSize;
        if (r.optimized) {
            std::snprintf(seconds, sizeof seconds, "%.3f", r.optimizeSeconds);
            std::cout << ",\"found_pushes\":" << r.foundPushes
                      << ",\"found_moves\":" << r.foundMoves << ",\"optimize_seconds\":" << seconds;
        }
        std::cout << ",\"lurd\":" << JsonString(r.text.text) << "}\n";
        return;
    }
    std::cout << "file=" << r.file << " level=" << r.level << " method=" << r.method
              << " code=" << r.code << " pushes=" << r.text.pushes << " moves=" << r.text.moves
              << " states=" << r.states << " seconds=" << seconds << " peak_bytes=" << r.peakBytes;
    if (r.optimized) {
        std::snprintf(seconds, sizeof seconds, "%.3f", r.optimizeSeconds);
        std::cout << " found_pushes=" << r.foundPushes << " found_moves=" << r.foundMoves
                  << " optimize_seconds=" << seconds;
    }
    std::cout << " message=" << message << '\n' << "lurd=" << r.text.text << '\n';
}

int Fail(const std::string& command, const std::string& error) {
    std::cerr << "haulmark-cli " << command << ": " << error << '\n';
    return EXIT_USAGE;
}

bool ParseEndMan(const std::string& text, int& x, int& y) {
    auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto px = ParseInt(text.substr(0, comma));
    auto py = ParseInt(text.substr(comma + 1));
    if (!px || !py || *px < 0 || *px >= MAX_SIZE || *py < 0 || *py >= MAX_SIZE) return false;
    x = static_cast<int>(*px);
    y = static_cast<int>(*py);
    return true;
}

}  // namespace

int SolveMain(int argc, char** argv, int first) {
    Args args;
    std::string error;
    std::vector<OptionRule> rules = {
        {"level", true},     {"method", true},     {"max-states", true}, {"volume-time", true},
        {"end-man", true},   {"skip-phase", true}, {"lang", true},       {"json", false},
        {"memory-mb", true}, {"time", true},       {"threads", true},
    };
    rules.insert(rules.end(), {{"optimize", false}, {"optimize-time", true}, {"strategy", true}});
    if (!args.Parse(argc, argv, first, rules, error)) return Fail("solve", error);
    if (args.Positional().empty()) return Fail("solve", "expects at least one LEVEL file");
    const std::string method = args.Get("method", "any");
    if (method != "any" && method != "push" && method != "push-move" && method != "move-push" &&
        method != "strong" && method != "method1")
        return Fail("solve", "--method must be any, push, push-move, move-push, strong or method1");
    int64_t only = 0, maxStates = SolverSettings{}.maxStates,
            volumeTime = SolverSettings{}.maxVolumeTime, skip = 0, memoryMb = 0, timeLimit = 0,
            threads = 1;
    if (!args.GetInt("level", 1, 1000000, only, error) ||
        !args.GetInt("max-states", 0, 0x7FFFFFFF, maxStates, error) ||
        !args.GetInt("volume-time", 0, 86400, volumeTime, error) ||
        !args.GetInt("skip-phase", 1, 2, skip, error) ||
        !args.GetInt("memory-mb", 1, int64_t{1} << 30, memoryMb, error) ||
        !args.GetInt("time", 0, 86400 * 365, timeLimit, error) ||
        !args.GetInt("threads", 1, 2, threads, error))
        return Fail("solve", error);
    if (method != "strong" && (args.Has("time") || args.Has("threads")))
        return Fail("solve", "--time and --threads go with --method strong");
    StrongSettings strongSettings;
    // The strong solver has no state limit unless one is given.
    strongSettings.maxStates = args.Has("max-states") ? maxStates : 0;
    strongSettings.memoryBytes = memoryMb * 1024 * 1024;
    strongSettings.timeLimitMs = timeLimit * 1000;
    strongSettings.threads = static_cast<int>(threads);
    strongSettings.strategy = args.Get("strategy", "");
    if (args.Has("strategy") &&
        (method != "strong" || !StrongSolver::IsStrategy(strongSettings.strategy)))
        return Fail("solve", "--strategy names one search of --method strong (e.g. fess)");
    // --optimize: every found answer goes through the thorough optimizer.
    double optimizeTime = 30;
    if (!args.GetSeconds("optimize-time", 0.1, 86400, optimizeTime, error))
        return Fail("solve", error);
    const bool optimize = args.Has("optimize");
    if (args.Has("optimize-time") && !optimize)
        return Fail("solve", "--optimize-time goes with --optimize");
    if (optimize && args.Has("end-man"))
        return Fail("solve", "--optimize cannot keep the man's final square of --end-man");
    int endX = -1, endY = -1;
    if (args.Has("end-man") && !ParseEndMan(args.Get("end-man"), endX, endY))
        return Fail("solve", "--end-man needs X,Y (columns and rows from 0)");
    const std::string lang = args.Get("lang", "en");
    if (lang != "en" && lang != "zh") return Fail("solve", "--lang must be en or zh");
    const bool json = args.Has("json");

    // Every file is read before anything is solved: an unreadable file is an input error.
    struct FileLevels {
        std::string path;
        std::vector<LoadedLevel> levels;
    };
    std::vector<FileLevels> files;
    for (const std::string& path : args.Positional()) {
        FileLevels entry{path, {}};
        if (!LoadLevels(path, static_cast<int>(only), entry.levels, error))
            return Fail("solve", error);
        files.push_back(std::move(entry));
    }

    AppLanguage().m_bChinese = lang == "zh";
    MemoryBudget::Instance().SetLimit(memoryMb * 1024 * 1024);
    // The options apply to this command's runs only.
    SolverSettingsScope runSettings;
    int status = EXIT_OK;
    for (const FileLevels& file : files) {
        for (const LoadedLevel& level : file.levels) {
            UseLevelSize(level);
            SolverSettings& settings = Settings();
            settings.maxStates = static_cast<int>(maxStates);
            settings.maxVolumeTime = static_cast<int>(volumeTime);
            settings.skipPhase1 = skip == 1 ? 1 : 0;
            settings.skipPhase2 = skip == 2 ? 1 : 0;
            settings.endManCol = endX;
            settings.endManRow = endY;
            strongSettings.endMan = endX >= 0 && endX < BoardWidth && endY < BoardHeight
                                        ? endY * BoardWidth + endX
                                        : -1;
            SolveReport report = method == "strong" ? SolveStrong(level.board, strongSettings)
                                                    : SolveLevel(level.board, method);
            if (optimize) OptimizeFound(level.board, optimizeTime, report);
            report.file = file.path;
            report.level = level.number;
            PrintReport(report, json);
            if (report.code != RESULT_OK) status = EXIT_FAILED;
        }
    }
    MemoryBudget::Instance().SetLimit(0);
    return status;
}

// ---------------------------------------------------------------------------------------
// Bench

namespace {

// The bench levels (Microban by David W. Skinner, freely distributable with credit).
// The list is fixed: its state total is the signature of the searches.
const char* const BENCH_LEVELS[] = {
    // Microban 1
    "####\n"
    "# .#\n"
    "#  ###\n"
    "#*@  #\n"
    "#  $ #\n"
    "#  ###\n"
    "####\n",
    // Microban 2
    "######\n"
    "#    #\n"
    "# #@ #\n"
    "# $* #\n"
    "# .* #\n"
    "#    #\n"
    "######\n",
    // Microban 3
    "  ####\n"
    "###  ####\n"
    "#     $ #\n"
    "# #  #$ #\n"
    "# . .#@ #\n"
    "#########\n",
    // Microban 4
    "########\n"
    "#      #\n"
    "# .**$@#\n"
    "#      #\n"
    "#####  #\n"
    "    ####\n",
    // Microban 5
    " #######\n"
    " #     #\n"
    " # .$. #\n"
    "## $@$ #\n"
    "#  .$. #\n"
    "#      #\n"
    "########\n",
    // Microban 6
    "###### #####\n"
    "#    ###   #\n"
    "# $$     #@#\n"
    "# $ #...   #\n"
    "#   ########\n"
    "#####\n",
    // Microban 7
    "#######\n"
    "#     #\n"
    "# .$. #\n"
    "# $.$ #\n"
    "# .$. #\n"
    "# $.$ #\n"
    "#  @  #\n"
    "#######\n",
    // Microban 8
    "  ######\n"
    "  # ..@#\n"
    "  # $$ #\n"
    "  ## ###\n"
    "   # #\n"
    "   # #\n"
    "#### #\n"
    "#    ##\n"
    "# #   #\n"
    "#   # #\n"
    "###   #\n"
    "  #####\n",
    // Microban 10
    "      #####\n"
    "      #.  #\n"
    "      #.# #\n"
    "#######.# #\n"
    "# @ $ $ $ #\n"
    "# # # # ###\n"
    "#       #\n"
    "#########\n",
    // Microban 15
    "     ###\n"
    "######@##\n"
    "#    .* #\n"
    "#   #   #\n"
    "#####$# #\n"
    "    #   #\n"
    "    #####\n",
    // Microban 20
    "#######\n"
    "#     ###\n"
    "#  @$$..#\n"
    "#### ## #\n"
    "  #     #\n"
    "  #  ####\n"
    "  #  #\n"
    "  ####\n",
    // Microban 30
    "####\n"
    "#  ###\n"
    "# $$ #\n"
    "#... #\n"
    "# @$ #\n"
    "#   ##\n"
    "#####\n",
    // Microban 117
    " #### ####\n"
    " #  ###  ##\n"
    " #      @ #\n"
    "##..###   #\n"
    "#      #  #\n"
    "#...#$  # #\n"
    "# ## $$ $ #\n"
    "#  $    ###\n"
    "####  ###\n"
    "   ####\n",
    // Microban 145
    "   #####\n"
    "   # @ #\n"
    "  ##   ##\n"
    "###.$$$.###\n"
    "#  $...$  #\n"
    "#  $.#.$  #\n"
    "#  $...$  #\n"
    "###.$$$.###\n"
    "  ##   ##\n"
    "   #   #\n"
    "   #####\n",
};
constexpr int BENCH_MAX_STATES = 200000;

}  // namespace

int BenchMain(int argc, char** argv, int first) {
    Args args;
    std::string error;
    if (!args.Parse(argc, argv, first, {{"json", false}}, error) || !args.Positional().empty())
        return Fail("bench", error.empty() ? "takes no LEVEL" : error);
    const bool json = args.Has("json");
    AppLanguage().m_bChinese = false;
    int64_t total = 0;
    double seconds = 0;
    int number = 0;
    // Every run starts from the default settings; the caller's come back afterwards.
    SolverSettingsScope runSettings;
    for (const char* text : BENCH_LEVELS) {
        ++number;
        GBoard board;
        std::istringstream in(text);
        if (ReadXsb(in, board) != XSB_OK) return Fail("bench", "a bench level does not read");
        TakeManFromCells(board);
        for (const char* method : {"any", "push", "push-move", "move-push", "method1", "strong"}) {
            ResetSolverSettings();
            Settings().maxStates = BENCH_MAX_STATES;
            StrongSettings strong;
            strong.maxStates = BENCH_MAX_STATES;
            SolveReport report = std::string(method) == "strong" ? SolveStrong(board, strong)
                                                                 : SolveLevel(board, method);
            report.file = "bench";
            report.level = number;
            total += report.states;
            seconds += report.seconds;
            if (json) {
                PrintReport(report, true);
            } else {
                std::cout << "bench level=" << number << " method=" << method
                          << " code=" << report.code << " pushes=" << report.text.pushes
                          << " moves=" << report.text.moves << " states=" << report.states << '\n';
            }
        }
    }
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.3f", seconds);
    if (json)
        std::cout << "{\"total_states\":" << total << ",\"seconds\":" << shown << "}\n";
    else
        std::cout << "total states=" << total << " seconds=" << shown << '\n';
    return EXIT_OK;
}

}  // namespace hm::cli
