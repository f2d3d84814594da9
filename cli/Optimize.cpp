// haulmark-cli optimize LEVEL ANSWER: shortens a solution with the windowed optimizer
// (one pass; with --thorough window passes and vicinity searches under a time budget;
// with --vicinity the vicinity search alone) and prints the counts before and after and
// the optimized LURD text (or writes it).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "cli/AnswerInput.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/LevelFile.h"
#include "document/AtomicFile.h"
#include "document/Lurd.h"
#include "document/LurdCheck.h"
#include "optimizer/Optimizer.h"
#include "solver4/SearchCore.h"

namespace hm::cli {

namespace {

constexpr const char* USAGE =
    "usage: haulmark-cli optimize LEVEL ANSWER [--level N] [--mode push|push-move|move-push]\n"
    "                             [--boxes N] [--full] [--max-nodes N] [--begin K] [--out FILE]\n"
    "                             [--thorough | --vicinity N1[,N2[,N3[,N4]]]] [--time S]\n"
    "                             [--memory-mb N]\n"
    "  --time S        stop after S seconds (decimals allowed) keeping the best answer so far;\n"
    "                  the thorough mode's budget (default 30), no limit otherwise\n"
    "  --memory-mb N   memory of the searches; past it they stop, the best answer is kept\n"
    "  --vicinity ...  the vicinity search alone: k boxes moved together each go to one of\n"
    "                  their Nk nearest squares (1 to 4 boxes)";

int Fail(const std::string& error) {
    std::cerr << "haulmark-cli optimize: " << error << '\n';
    return EXIT_USAGE;
}

// Restores the level size of the process on every way out.
class LevelSizeScope {
public:
    LevelSizeScope() : width_(BoardWidth), height_(BoardHeight) {}
    ~LevelSizeScope() {
        BoardWidth = width_;
        BoardHeight = height_;
    }

private:
    int width_, height_;
};

// The searches' memory limit for the run, restored on every way out.
class MemoryLimitScope {
public:
    explicit MemoryLimitScope(int64_t megabytes)
        : previous_(MemoryBudget::Instance().ChosenLimit()) {
        if (megabytes > 0) MemoryBudget::Instance().SetLimit(megabytes * 1024 * 1024);
    }
    ~MemoryLimitScope() { MemoryBudget::Instance().SetLimit(previous_); }
    MemoryLimitScope(const MemoryLimitScope&) = delete;
    MemoryLimitScope& operator=(const MemoryLimitScope&) = delete;

private:
    int64_t previous_;
};

// "N1,N2,...": one to four square counts from 1 to 3600.
bool ParseSpread(const std::string& text, std::vector<int>& spread, std::string& error) {
    spread.clear();
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        int value = 0;
        bool digits = !part.empty() && part.size() <= 4;
        for (char c : part) {
            if (c < '0' || c > '9') digits = false;
            value = value * 10 + (c - '0');
        }
        if (!digits || value < 1 || value > 3600 || spread.size() == 4) {
            error = "--vicinity needs one to four square counts from 1 to 3600 (\"12,6\"), not '" +
                    text + "'";
            return false;
        }
        spread.push_back(value);
        at = comma + 1;
    }
    return true;
}

int Optimize(const Args& args) {
    std::string error;
    int64_t level = 1, boxes = 4, maxNodes = 0, begin = 0, memoryMb = 0;
    double timeBudget = 30;
    if (!args.GetInt("level", 1, 1000000, level, error) ||
        !args.GetInt("boxes", 2, 99999, boxes, error) ||
        !args.GetInt("max-nodes", 0, 2147483647, maxNodes, error) ||
        !args.GetInt("begin", 0, 2147483647, begin, error) ||
        !args.GetInt("memory-mb", 1, int64_t{1} << 30, memoryMb, error) ||
        !args.GetSeconds("time", 0.1, 86400, timeBudget, error))
        return Fail(error);
    std::vector<int> spread;
    if (args.Has("vicinity") && !ParseSpread(args.Get("vicinity"), spread, error))
        return Fail(error);
    if (args.Has("vicinity") && args.Has("thorough"))
        return Fail("--vicinity and --thorough are separate modes");
    const std::string modeName = args.Get("mode", "push");
    int mode = OPTIMIZE_PUSH;
    if (modeName == "push-move")
        mode = OPTIMIZE_PUSH_MOVE;
    else if (modeName == "move-push")
        mode = OPTIMIZE_MOVE_PUSH;
    else if (modeName != "push")
        return Fail("--mode must be push, push-move or move-push, not '" + modeName + "'");

    std::vector<LoadedLevel> levels;
    if (!LoadLevels(args.Positional()[0], static_cast<int>(level), levels, error))
        return Fail(error);
    LevelSizeScope sizeScope;
    const LoadedLevel& loaded = levels.front();
    UseLevelSize(loaded);
    std::string lurd;
    if (!ReadAnswerText(args.Positional()[1], lurd, error)) return Fail(error);

    // The answer must solve the level before it can be shortened.
    BoardArray answer;
    ReplayResult replay = ReplayLurdInput(answer, loaded.board, lurd);
    if (replay.code != LURD_OK) {
        std::cerr << "haulmark-cli optimize: the answer does not solve the level (replay code "
                  << replay.code << ")\n";
        return EXIT_FAILED;
    }

    OptimizeRequest request;
    request.beginStep = static_cast<int>(begin);
    request.manX = loaded.board.manX;
    request.manY = loaded.board.manY;
    request.mode = mode;
    request.numBoxes = static_cast<int>(boxes);
    request.full = args.Has("full");
    request.maxNodes = static_cast<int>(maxNodes);
    request.thorough = args.Has("thorough");
    request.seconds = timeBudget;
    request.timeLimit = args.Has("time") ? timeBudget : 0;
    request.vicinity = spread;
    BoardArray working;
    auto start = std::chrono::steady_clock::now();
    {
        MemoryLimitScope memory(memoryMb);
        OptimizeAnswer(request, answer, working);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    LurdText before = BuildLurd(answer, request.manX, request.manY);
    LurdText after = BuildLurd(working, request.manX, request.manY);
    // The optimizer promises a valid, no longer answer; check it before handing it out.
    if (after.badStep != 0 || CheckLurd(loaded.board, after.text).code != LURD_OK) {
        std::cerr << "haulmark-cli optimize: the optimized answer does not replay; keeping the "
                     "original\n";
        return EXIT_FAILED;
    }

    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.3f", seconds);
    std::cout << "pushes_before=" << before.pushes << " moves_before=" << before.moves
              << " pushes_after=" << after.pushes << " moves_after=" << after.moves
              << " seconds=" << secondsText << '\n';
    if (!args.Has("out")) {
        std::cout << "lurd=" << after.text << '\n';
        return EXIT_OK;
    }
    const std::string out = args.Get("out");
    if (!WriteFileAtomically(out, [&](std::ostream& stream) { stream << after.text; }))
        return Fail("cannot write '" + out + "'");
    return EXIT_OK;
}

}  // namespace

int OptimizeMain(int argc, char** argv, int first) {
    Args args;
    std::string error;
    const std::vector<OptionRule> rules = {
        {"level", true},     {"mode", true},      {"boxes", true},   {"full", false},
        {"max-nodes", true}, {"begin", true},     {"out", true},     {"thorough", false},
        {"time", true},      {"memory-mb", true}, {"vicinity", true}};
    if (!args.Parse(argc, argv, first, rules, error)) return Fail(error + "\n" + USAGE);
    if (args.Positional().size() != 2) return Fail(std::string("expects LEVEL ANSWER\n") + USAGE);
    return Optimize(args);
}

}  // namespace hm::cli
