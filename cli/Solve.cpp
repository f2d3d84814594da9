// haulmark-cli solve: solves every level of the given files with Method4 and prints one
// stable line per level (and its LURD line), or one JSON object per level.
// haulmark-cli bench: the fixed bench levels under a state limit, with the total of
// states examined: the signature of the searches.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "board/Xsb.h"
#include "cli/AnswerCheck.h"
#include "cli/Args.h"
#include "cli/BatchOutput.h"
#include "cli/Commands.h"
#include "cli/Jobs.h"
#include "cli/Json.h"
#include "cli/LevelFile.h"
#include "cli/ResumeFile.h"
#include "document/Lurd.h"
#include "document/ResultMessages.h"
#include "document/SolveLimits.h"
#include "framework/Language.h"
#include "framework/Progress.h"
#include "optimizer/Optimizer.h"
#include "solver1/Method1.h"
#include "solver1/Method1Search.h"
#include "solver4/Method4.h"
#include "solver4/PlainSearch.h"
#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"
#include "strongsolver/StrongSolver.h"

namespace hm::cli {

namespace {

struct SolveReport {
    std::string file;
    int level = 0;
    std::string method = "any";
    std::string strategy;  // the strong solver's strategy run alone, if any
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
    // A message of the command line's own in place of the result code's (an answer that
    // failed its replay, a job whose process failed).
    std::string message;
};

// Solves one loaded level with the strong solver.
SolveReport SolveStrong(const GBoard& problem, const StrongSettings& settings) {
    SolveReport report;
    report.method = "strong";
    report.strategy = settings.strategy;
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
    // The size follows from the constants alone, whatever the level: slots times slot bytes, plus
    // one int32_t for each queue entry. The cast widens the first factor, so the product is
    // computed in size_t.
    report.storeBytes =
        static_cast<size_t>(Method1Search::TABLE_SLOTS) * Method1Search::SLOT_BYTES +
        sizeof(int32_t) * Method1Search::QUEUE_SIZE;
    report.peakBytes = static_cast<int64_t>(report.storeBytes);
    if (result.Solved()) report.text = BuildLurd(answer, problem.manX, problem.manY);
    return report;
}

// Solves one loaded level with the current settings and the given method.
SolveReport SolveLevel(const GBoard& problem, const std::string& method = "any") {
    // Method1 has its own result type and statistics, so it leaves before the shared path below.
    if (method == "method1") return SolveLevelMethod1(problem);
    SolveReport report;
    report.method = method;
    BoardArray answer;
    auto begin = std::chrono::steady_clock::now();
    // Any name not matched here runs Method4, but the statistics below are chosen by the exact
    // name "any". A new method therefore needs its own branch, and callers must refuse unknown
    // names first, as SolveMain does.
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
    // Both statistics functions take no argument and describe the run just made, so they are read
    // before another solve can start. Reading the wrong one would report figures of a different
    // search.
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
    // The budget is one shared instance, so the peak is taken from it and not from the search's
    // own statistics.
    report.peakBytes = MemoryBudget::Instance().Peak();
    if (report.code == RESULT_OK) report.text = BuildLurd(answer, problem.manX, problem.manY);
    return report;
}

// Hands a found answer to the thorough optimizer: moves first, except for push-optimal
// answers, whose pushes it keeps while it shortens their walking.
void OptimizeFound(const GBoard& problem, double seconds, SolveReport& report) {
    // The report keeps only letters while the optimizer works on board states, so the text is
    // replayed to rebuild them. An unsolved level, a text with a bad step or a replay that does
    // not solve the level leaves the report untouched, and optimized stays false, which makes
    // PrintReport omit the optimizer's fields.
    BoardArray found;
    if (report.code != RESULT_OK || report.text.badStep != 0 ||
        ReplayLurd(found, problem, report.text.text).code != LURD_OK)
        return;
    OptimizeRequest request;
    request.manX = problem.manX;
    request.manY = problem.manY;
    // Only push and push-move give the push-first mode; any, move-push, strong and method1 answers
    // are all optimized for moves first.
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
    // The counts must be saved before the text is replaced below, or the found and optimized
    // figures would be the same.
    report.foundPushes = report.text.pushes;
    report.foundMoves = report.text.moves;
    report.text = BuildLurd(optimized, problem.manX, problem.manY);
}

std::string FormatReport(const SolveReport& r, bool json) {
    std::ostringstream out;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
    const std::string message = !r.message.empty()      ? r.message
                                : r.method == "method1" ? Method1ResultMessage(r.code)
                                                        : ResultMessage(r.code);
    if (json) {
        out << "{\"file\":" << JsonString(r.file) << ",\"level\":" << r.level
            << ",\"method\":" << JsonString(r.method);
        if (!r.strategy.empty()) out << ",\"strategy\":" << JsonString(r.strategy);
        out << ",\"code\":" << r.code << ",\"message\":" << JsonString(message)
            << ",\"pushes\":" << r.text.pushes << ",\"moves\":" << r.text.moves
            << ",\"states\":" << r.states << ",\"seconds\":" << seconds
            << ",\"peak_bytes\":" << r.peakBytes << ",\"store_bytes\":" << r.storeBytes
            << ",\"stored\":" << r.storeRecords << ",\"record_size\":" << r.recordSize;
        if (r.optimized) {
            std::snprintf(seconds, sizeof seconds, "%.3f", r.optimizeSeconds);
            out << ",\"found_pushes\":" << r.foundPushes << ",\"found_moves\":" << r.foundMoves
                << ",\"optimize_seconds\":" << seconds;
        }
        out << ",\"lurd\":" << JsonString(r.text.text) << "}\n";
        return out.str();
    }
    out << "file=" << r.file << " level=" << r.level << " method=" << r.method;
    if (!r.strategy.empty()) out << " strategy=" << r.strategy;
    out << " code=" << r.code << " pushes=" << r.text.pushes << " moves=" << r.text.moves
        << " states=" << r.states << " seconds=" << seconds << " peak_bytes=" << r.peakBytes;
    if (r.optimized) {
        std::snprintf(seconds, sizeof seconds, "%.3f", r.optimizeSeconds);
        out << " found_pushes=" << r.foundPushes << " found_moves=" << r.foundMoves
            << " optimize_seconds=" << seconds;
    }
    out << " message=" << message << '\n' << "lurd=" << r.text.text << '\n';
    return out.str();
}

void PrintReport(const SolveReport& r, bool json) {
    std::cout << FormatReport(r, json);
}

// Returns the usage status, so a caller can report the error and leave in one statement.
int Fail(const std::string& command, const std::string& error) {
    std::cerr << "haulmark-cli " << command << ": " << error << '\n';
    return EXIT_USAGE;
}

// Splits at the first comma, so "3,2" gives column 3 and row 2. The range is tested on the parsed
// values before they are narrowed to int, and x and y are written only on success. MAX_SIZE is the
// largest board; whether the square lies on a given level is tested later, once that level's size
// is known.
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

namespace {

int Cores() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

// The threads of one strong solve unless --threads says otherwise: what the
// application uses.
int DefaultThreads() {
    return std::min(Cores(), 8);
}

// The checked options of one solve command.
struct SolveRequest {
    std::string method = "any";
    int64_t only = 0;
    int64_t maxStates = SolverSettings{}.maxStates;
    bool maxStatesGiven = false;
    int64_t volumeTime = SolverSettings{}.maxVolumeTime;
    int64_t skip = 0;
    int64_t memoryMb = 0;
    double seconds = 0;  // 0 = no time limit
    int64_t threads = 1;
    bool optimize = false;
    double optimizeTime = 30;
    int endX = -1, endY = -1;
    bool json = false;
    int64_t jobs = 1;
    std::string resume;
    std::string strategy;  // strong: one strategy of the table alone, on one thread
};

// The time limit of a Method4 solve: the searches' cancel check reports a request once
// it has passed. Lines and pumps go on to the sink that was current (without one, the
// lines go to standard error under HAULMARK_CLI_TRACE).
class Deadline : public ProgressSink {
public:
    explicit Deadline(double seconds)
        : outer_(CurrentProgress()),
          end_(std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds))),
          limited_(seconds > 0) {
        SetCurrentProgress(this);
    }
    ~Deadline() override { SetCurrentProgress(outer_); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    bool Passed() const { return passed_; }

    void AddLine(const std::string& line) override {
        if (outer_ != nullptr)
            outer_->AddLine(line);
        else if (trace_)
            std::cerr << line << '\n';
    }
    void PumpMessages() override {
        if (outer_ != nullptr) outer_->PumpMessages();
    }
    bool ReadAndClearCancel() override {
        if (outer_ != nullptr && outer_->ReadAndClearCancel()) return true;
        if (!limited_ || std::chrono::steady_clock::now() < end_) return false;
        passed_ = true;
        return true;
    }

private:
    ProgressSink* outer_;
    const bool trace_ = std::getenv("HAULMARK_CLI_TRACE") != nullptr;
    std::chrono::steady_clock::time_point end_;
    bool limited_;
    bool passed_ = false;
};

// Solves one level in this process as the request says; the answer it reports has been
// replayed from the level's start.
SolveReport SolveOne(const std::string& file, const LoadedLevel& level, const SolveRequest& r) {
    UseLevelSize(level);
    SolverSettings& settings = Settings();
    // 0 states is no limit, as for the strong solver.
    settings.maxStates = r.maxStates == 0 ? 0x7FFFFFFF : static_cast<int>(r.maxStates);
    settings.maxVolumeTime = static_cast<int>(r.volumeTime);
    settings.skipPhase1 = r.skip == 1 ? 1 : 0;
    settings.skipPhase2 = r.skip == 2 ? 1 : 0;
    settings.endManCol = r.endX;
    settings.endManRow = r.endY;
    SolveReport report;
    if (r.method == "strong") {
        StrongSettings strong;
        // The strong solver has no state limit unless one is given.
        strong.maxStates = r.maxStatesGiven ? r.maxStates : 0;
        strong.memoryBytes = r.memoryMb * 1024 * 1024;
        strong.timeLimitMs = static_cast<int64_t>(std::llround(r.seconds * 1000));
        strong.threads = static_cast<int>(r.threads);
        strong.strategy = r.strategy;
        strong.endMan = r.endX >= 0 ? r.endY * BoardWidth + r.endX : -1;
        report = SolveStrong(level.board, strong);
    } else {
        Deadline deadline(r.seconds);
        report = SolveLevel(level.board, r.method);
        // Out of time is a limit reached, as for the strong solver.
        if (report.code == RESULT_INTERRUPTED && deadline.Passed())
            report.code = RESULT_LIMIT_REACHED;
    }
    if (r.optimize) OptimizeFound(level.board, r.optimizeTime, report);
    report.file = file;
    report.level = level.number;
    // With a goal-room phase skipped, the answer covers the phase that ran only and has
    // no text, as in the application.
    if (report.code == RESULT_OK && r.method == "any" && r.skip != 0 && Solver().gateSquare != 0) {
        report.text = LurdText{};
        report.message =
            Pick("Solved the phase that ran; with a phase skipped there is no answer text.",
                 "已解出所运行的阶段；跳过一个阶段时没有文本答案。");
        return report;
    }
    std::string why;
    if (report.code == RESULT_OK &&
        !AnswerReplays(level.board, report.text.text, why, r.endX, r.endY)) {
        report.code = CODE_ANSWER_REFUSED;
        report.message = why;
        report.text = LurdText{};
    }
    return report;
}

// The line of a level whose process gave none.
SolveReport FailedJobReport(const std::string& file, int level, const std::string& method,
                            const JobEnd& end) {
    SolveReport report;
    report.file = file;
    report.level = level;
    report.method = method;
    report.code = CODE_JOB_FAILED;
    report.message = Format(Pick("The process solving this level %s.", "求解此关的进程%s。"),
                            DescribeJobEnd(end).c_str());
    return report;
}

// Whether a word of the command line is one of the options named (with or without its
// value after '=').
bool IsOption(const std::string& word, std::initializer_list<const char*> names) {
    if (word.size() < 3 || word.compare(0, 2, "--") != 0) return false;
    const std::string name = word.substr(2, word.find('=') - 2);
    for (const char* candidate : names)
        if (name == candidate) return true;
    return false;
}

// The options a job passes on to its own process: every option given, but those that
// the batch decides for each job.
std::vector<std::string> ForwardedOptions(int argc, char** argv, int first,
                                          const std::vector<OptionRule>& rules) {
    std::vector<std::string> words;
    for (int i = first; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) continue;  // a LEVEL file
        bool takesValue = false;
        for (const OptionRule& rule : rules)
            if (IsOption(word, {rule.name})) takesValue = rule.takesValue;
        const bool separateValue = takesValue && word.find('=') == std::string::npos;
        if (IsOption(word, {"jobs", "resume", "level", "memory-mb"})) {
            if (separateValue) ++i;
            continue;
        }
        words.push_back(word);
        if (separateValue && i + 1 < argc) words.push_back(argv[++i]);
    }
    return words;
}

}  // namespace

int SolveMain(int argc, char** argv, int first) {
    Args args;
    std::string error;
    std::vector<OptionRule> rules = {
        {"level", true},     {"method", true},     {"max-states", true}, {"volume-time", true},
        {"end-man", true},   {"skip-phase", true}, {"lang", true},       {"json", false},
        {"memory-mb", true}, {"time", true},       {"threads", true},    {"jobs", true},
        {"resume", true},
    };
    rules.insert(rules.end(), {{"optimize", false}, {"optimize-time", true}});
    rules.push_back({"strategy", true});
    if (!args.Parse(argc, argv, first, rules, error)) return Fail("solve", error);
    if (args.Positional().empty()) return Fail("solve", "expects at least one LEVEL file");
    SolveRequest r;
    r.method = args.Get("method", "any");
    if (r.method != "any" && r.method != "push" && r.method != "push-move" &&
        r.method != "move-push" && r.method != "strong" && r.method != "method1")
        return Fail("solve", "--method must be any, push, push-move, move-push, strong or method1");
    r.threads = DefaultThreads();
    if (!args.GetInt("level", 1, 1000000, r.only, error) ||
        !args.GetInt("max-states", 0, 0x7FFFFFFF, r.maxStates, error) ||
        !args.GetInt("volume-time", 0, 86400, r.volumeTime, error) ||
        !args.GetInt("skip-phase", 1, 2, r.skip, error) ||
        !args.GetInt("memory-mb", 1, int64_t{1} << 30, r.memoryMb, error) ||
        !args.GetSeconds("time", 0, 86400 * 365, r.seconds, error) ||
        !args.GetInt("threads", 1, Cores(), r.threads, error) ||
        !args.GetInt("jobs", 0, 4096, r.jobs, error))
        return Fail("solve", error);
    r.maxStatesGiven = args.Has("max-states");
    if (r.method != "strong" && args.Has("threads"))
        return Fail("solve", "--threads goes with --method strong");
    // --strategy: one strategy of the strong solver's table alone, on one thread.
    if (args.Has("strategy")) {
        const std::vector<std::string> names = StrongSolver::StrategyNames();
        r.strategy = args.Get("strategy");
        if (r.method != "strong") return Fail("solve", "--strategy goes with --method strong");
        if (std::find(names.begin(), names.end(), r.strategy) == names.end()) {
            std::string known;
            for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
            return Fail("solve", "--strategy must be one of " + known);
        }
    }
    // Method1 works in its fixed tables: it has no state count to limit, and it cannot
    // keep the man's final square.
    if (r.method == "method1" && (args.Has("max-states") || args.Has("end-man")))
        return Fail("solve", "--max-states and --end-man do not go with --method method1");
    // --optimize: every found answer goes through the thorough optimizer.
    if (!args.GetSeconds("optimize-time", 0.1, 86400, r.optimizeTime, error))
        return Fail("solve", error);
    r.optimize = args.Has("optimize");
    if (args.Has("optimize-time") && !r.optimize)
        return Fail("solve", "--optimize-time goes with --optimize");
    if (r.optimize && args.Has("end-man"))
        return Fail("solve", "--optimize cannot keep the man's final square of --end-man");
    if (args.Has("end-man") && !ParseEndMan(args.Get("end-man"), r.endX, r.endY))
        return Fail("solve", "--end-man needs X,Y (columns and rows from 0)");
    const std::string lang = args.Get("lang", "en");
    if (lang != "en" && lang != "zh") return Fail("solve", "--lang must be en or zh");
    r.json = args.Has("json");
    r.resume = args.Get("resume");
    if (args.Has("resume") && (!r.json || r.resume.empty()))
        return Fail("solve", "--resume FILE goes with --json");

    // Every file is read and every level checked before anything is solved (an input
    // error ends the command first), but only their texts are kept: a level's board is
    // read when it is solved.
    auto endOnFloor = [&r](const LoadedLevel& level, std::string& why) {
        if (r.endX < 0 || (r.endX < level.width && r.endY < level.height &&
                           !IsWall(level.board.At(r.endX, r.endY))))
            return true;
        why = "level " + std::to_string(level.number) + ": --end-man " + std::to_string(r.endX) +
              "," + std::to_string(r.endY) + " is not a floor square of the level";
        return false;
    };
    std::vector<LevelTexts> files;
    for (const std::string& path : args.Positional()) {
        LevelTexts texts;
        if (!IndexLevels(path, static_cast<int>(r.only), texts, error, endOnFloor))
            return Fail("solve", error);
        files.push_back(std::move(texts));
    }

    // The levels an earlier run finished are kept; their codes count for the status.
    int status = EXIT_OK;
    int resumeFd = -1;
    std::set<std::pair<std::string, int>> kept;
    if (!r.resume.empty()) {
        std::vector<KeptLevel> lines;
        if (!OpenResumeFile(r.resume, lines, resumeFd, error)) return Fail("solve", error);
        for (const KeptLevel& line : lines) {
            kept.emplace(line.file, line.level);
            if (line.code != RESULT_OK) status = EXIT_FAILED;
        }
    }
    struct Work {
        size_t file;
        size_t level;
    };
    std::vector<Work> work;
    for (size_t f = 0; f < files.size(); ++f) {
        const std::string name = ResumeName(files[f].path);
        for (size_t l = 0; l < files[f].levels.size(); ++l)
            if (kept.count({name, files[f].levels[l].number}) == 0) work.push_back({f, l});
    }

    AppLanguage().m_bChinese = lang == "zh";
    const int threadsPerSolve = r.method == "strong" ? static_cast<int>(r.threads) : 1;
    int64_t jobs = r.jobs == 0 ? std::max(1, Cores() / threadsPerSolve) : r.jobs;
    jobs = std::min<int64_t>(jobs, static_cast<int64_t>(work.size()));
    BatchOutput output(work.size(), StderrIsTerminal());
    output.SetResumeFile(resumeFd);
    bool written = true;

    if (jobs > 1) {
        // One process per level, the memory budget shared out between those that run.
        const int64_t memoryMb = r.memoryMb > 0 ? r.memoryMb : DefaultSolveMemoryMb();
        const std::string share = std::to_string(std::max<int64_t>(1, memoryMb / jobs));
        const std::string program = JobProgram();
        const std::vector<std::string> options = ForwardedOptions(argc, argv, first, rules);
        auto command = [&](size_t i) {
            const LevelTexts& file = files[work[i].file];
            std::vector<std::string> words = {program, "solve", file.path};
            words.insert(words.end(), options.begin(), options.end());
            words.insert(words.end(), {"--level", std::to_string(file.levels[work[i].level].number),
                                       "--memory-mb", share});
            return words;
        };
        auto done = [&](size_t i, JobEnd& end) {
            const bool gaveLine = end.exited &&
                                  (end.status == EXIT_OK || end.status == EXIT_FAILED) &&
                                  !end.out.empty() && end.out.back() == '\n';
            const bool succeeded = gaveLine && end.status == EXIT_OK;
            if (!succeeded) status = EXIT_FAILED;
            // A process ended by a signal (a crash, or a kill from outside) is not
            // recorded: the next run solves its level again.
            const bool recorded = end.exited;
            if (!gaveLine) {
                const LevelTexts& file = files[work[i].file];
                end.out = FormatReport(
                    FailedJobReport(file.path, file.levels[work[i].level].number, r.method, end),
                    r.json);
            }
            // Output that cannot be written ends the batch.
            written = output.Finish(i, std::move(end.out), succeeded, recorded);
            return written;
        };
        RunJobs(work.size(), static_cast<int>(jobs), command, done, [&] { output.Tick(); });
    } else {
        MemoryBudget::Instance().SetLimit(r.memoryMb * 1024 * 1024);
        // The options apply to this command's runs only.
        SolverSettingsScope runSettings;
        LoadedLevel level;
        for (size_t i = 0; i < work.size() && written; ++i) {
            const LevelTexts& file = files[work[i].file];
            if (!ReadIndexedLevel(file.path, file.levels[work[i].level], level, error))
                return Fail("solve", error);
            SolveReport report = SolveOne(file.path, level, r);
            if (report.code != RESULT_OK) status = EXIT_FAILED;
            written =
                output.Finish(i, FormatReport(report, r.json), report.code == RESULT_OK, true);
        }
        MemoryBudget::Instance().SetLimit(0);
    }
    output.Close();
    if (resumeFd >= 0) ::close(resumeFd);
    if (!written) return Fail("solve", output.Error());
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
// The limit applies to each run on its own, not to the whole bench. Changing it can change the
// total for runs that reach it, so totals are comparable only under the same value.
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
    // Reads bench level k (from 0) into `board`; reading sets the board size the runs use.
    auto load = [](size_t k, GBoard& board) {
        std::istringstream in(BENCH_LEVELS[k]);
        if (ReadXsb(in, board) != XSB_OK) return false;
        TakeManFromCells(board);
        return true;
    };
    const size_t levels = std::size(BENCH_LEVELS);
    // Counts one run of bench level `number` into the total and prints its line; `run`
    // names what ran ("method=any", "strategy=cells").
    auto count = [&](SolveReport report, int number, const std::string& run) {
        report.file = "bench";
        report.level = number;
        total += report.states;
        seconds += report.seconds;
        if (json) {
            PrintReport(report, true);
            return;
        }
        std::cout << "bench level=" << number << ' ' << run << " code=" << report.code
                  << " pushes=" << report.text.pushes << " moves=" << report.text.moves
                  << " states=" << report.states << '\n';
    };
    // Every run starts from the default settings; the caller's come back afterwards.
    SolverSettingsScope runSettings;
    for (size_t k = 0; k < levels; ++k) {
        GBoard board;
        if (!load(k, board)) return Fail("bench", "a bench level does not read");
        for (const char* method : {"any", "push", "push-move", "move-push", "method1", "strong"}) {
            ResetSolverSettings();
            Settings().maxStates = BENCH_MAX_STATES;
            StrongSettings strong;
            strong.maxStates = BENCH_MAX_STATES;
            count(std::string(method) == "strong" ? SolveStrong(board, strong)
                                                  : SolveLevel(board, method),
                  static_cast<int>(k) + 1, std::string("method=") + method);
        }
    }
    // Each strategy of the strong solver's table alone, one thread: the searches only a
    // run of several threads takes are in the signature too.
    for (size_t k = 0; k < levels; ++k) {
        GBoard board;
        if (!load(k, board)) return Fail("bench", "a bench level does not read");
        for (const std::string& strategy : StrongSolver::StrategyNames()) {
            StrongSettings strong;
            strong.maxStates = BENCH_MAX_STATES;
            strong.strategy = strategy;
            count(SolveStrong(board, strong), static_cast<int>(k) + 1, "strategy=" + strategy);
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
