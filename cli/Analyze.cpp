// haulmark-cli analyze: runs the Method4 set-up and static analysis on a level and shows
// what it found, as a picture a level designer can read or as one JSON object per level.

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/LevelFile.h"
#include "document/ResultMessages.h"
#include "framework/Language.h"
#include "framework/Progress.h"
#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm::cli {

namespace {

constexpr const char* USAGE = "usage: haulmark-cli analyze LEVEL [--level N] [--json]";
// Indexed by direction number, so the order must agree with the solver's numbering: the printers
// look names up by gateDir, by the slide index and by the remainder of a pre-push entry.
const char* const DIR_NAMES[4] = {"left", "down", "right", "up"};

// Collects the progress lines of one analysis.
class LineCollector : public ProgressSink {
public:
    void AddLine(const std::string& line) override { lines.push_back(line); }
    void PumpMessages() override {}
    // The analysis is never told to cancel through this sink, so it runs to its own end or time
    // limit.
    bool ReadAndClearCancel() override { return false; }
    std::vector<std::string> lines;
};

// What one level's analysis found, beyond the solver state itself.
struct Outcome {
    int code = 0;
    double seconds = 0;
    std::vector<uint8_t> wallAfterSetup;  // to tell outside squares from filled dead ends
    std::vector<std::string> progress;
    // Both flags start true and are cleared only when Analyze finds the matching timeout line;
    // after a failed set-up they stay true and mean nothing.
    bool forwardCompleted = true;
    bool backwardCompleted = true;
};

// Runs set-up and, if that succeeds, the analysis. The findings stay in the shared Solver() state
// and only the extras go into the Outcome, so a level must be printed before the next one is
// analyzed.
Outcome Analyze(const LoadedLevel& level) {
    Outcome out;
    UseLevelSize(level);
    LineCollector collector;
    // The collector is a local object, so the former sink has to be back in place before this
    // function returns; otherwise the current sink would point at a dead object.
    ProgressSink* previous = CurrentProgress();
    SetCurrentProgress(&collector);
    out.code = SolverSetup(level.board);
    if (out.code == RESULT_OK) {
        const SolverState& st = Solver();
        // This must be a copy taken before StaticAnalysis, which adds filled dead ends to wallMap;
        // afterwards the two kinds of non-floor squares could not be told apart.
        out.wallAfterSetup.assign(st.wallMap, st.wallMap + st.N);
        // Only StaticAnalysis is timed, not the set-up; a steady clock keeps changes of the system
        // time out of the result.
        auto begin = std::chrono::steady_clock::now();
        StaticAnalysis();
        out.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    SetCurrentProgress(previous);
    out.progress = collector.lines;
    // A timeout is recognised by its progress text in the current language. The wording here has
    // to equal the analysis's own byte for byte, or a timed-out pass would be shown as completed.
    const std::string forwardTimeout =
        Pick("Positive volume set processing timeout, ignored.", "正向分区容量计算超时，跳过。");
    const std::string backwardTimeout =
        Pick("Negtive volume set processing timeout, ignored.", "反向分区容量计算超时，跳过。");
    for (const auto& line : out.progress) {
        if (line == forwardTimeout) out.forwardCompleted = false;
        if (line == backwardTimeout) out.backwardCompleted = false;
    }
    return out;
}

// One square of the level picture after the analysis.
char PictureChar(const Outcome& out, const LoadedLevel& level, int s) {
    // The order of the tests decides what a square with several properties shows: box before man,
    // then goal, gate and forbidden mark. A forbidden goal thus appears as '.', and a forbidden
    // gate as 'G'.
    const SolverState& st = Solver();
    int x = st.Column(s), y = st.Row(s);
    if (st.wallMap[s] != 0) {
        // The level board still has the walls as drawn, so a square that is wall in wallMap but
        // not there was closed by the solver: during set-up if the snapshot has it too, later if
        // not.
        if (level.board.At(x, y) == CELL_WALL) return '#';
        return out.wallAfterSetup[s] != 0 ? ' ' : '%';  // outside, or a filled dead end
    }
    bool goal = st.goalMap[s] != 0;
    if (st.startBoxMap[s] != 0) return goal ? '*' : '$';
    if (s == st.manSquare) return goal ? '+' : '@';
    if (goal) return '.';
    // Gate square 0 stands for "no gate"; as a square number it would be the top left corner.
    if (st.gateSquare != 0 && s == st.gateSquare) return 'G';
    if (st.info[s].boxForbidden != 0) return 'x';
    return ' ';
}

// One square of the tunnel picture: push slides along a row, a column, or both.
char TunnelChar(int s) {
    const SolverState& st = Solver();
    const uint8_t* push = st.info[s].pushSlide;
    // A nonzero slide in either of the two opposite directions is enough: left alone gives '-',
    // left with up gives '+'.
    bool across = push[DIR_LEFT] != 0 || push[DIR_RIGHT] != 0;
    bool along = push[DIR_DOWN] != 0 || push[DIR_UP] != 0;
    return across && along ? '+' : across ? '-' : along ? '|' : ' ';
}

// Draws the whole grid with one character per square from the given function, so both pictures
// share this loop. Squares are numbered row by row: with W = 8, column 3 of row 2 is 2 * 8 + 3 =
// 19. The separator stands between rows only, none after the last.
std::string Rows(char (*cell)(const Outcome&, const LoadedLevel&, int), const Outcome& out,
                 const LoadedLevel& level, const char* indent, const char* sep) {
    const SolverState& st = Solver();
    std::string text;
    for (int y = 0; y < st.H; ++y) {
        if (y > 0) text += sep;
        text += indent;
        for (int x = 0; x < st.W; ++x) text += cell(out, level, y * st.W + x);
    }
    return text;
}

// Walls go through PictureChar so that filled dead ends and the outside look the same in both
// pictures.
char TunnelCell(const Outcome& out, const LoadedLevel& level, int s) {
    return Solver().wallMap[s] != 0 ? PictureChar(out, level, s) : TunnelChar(s);
}

// "(x,y)" or "[x,y]". Built by appending: GCC 12 at -O3 warns falsely about the
// temporaries of a chain of string additions.
std::string Pair(int s, char open, char close) {
    const SolverState& st = Solver();
    std::string text(1, open);
    text += std::to_string(st.Column(s));
    text += ',';
    text += std::to_string(st.Row(s));
    text += close;
    return text;
}

std::string Square(int s) {
    return Pair(s, '(', ')');
}

std::string JsonSquare(int s) {
    return Pair(s, '[', ']');
}

// Squares (3,2) and (4,2) become "(3,2) (4,2)" as text and "[[3,2],[4,2]]" as JSON; an empty list
// gives an empty string or "[]". Every entry adds characters, so an empty text reliably marks the
// first one.
template <typename List>
std::string SquareList(const List& squares, bool json) {
    std::string text;
    for (auto s : squares) {
        if (!text.empty()) text += json ? "," : " ";
        text += json ? JsonSquare(s) : Square(s);
    }
    return json ? "[" + text + "]" : text;
}

void PrintText(std::ostream& os, const std::string& file, const LoadedLevel& level,
               const Outcome& out) {
    const SolverState& st = Solver();
    os << "level " << level.number;
    if (!level.title.empty()) os << " \"" << level.title << "\"";
    os << " of " << file << ": " << level.width << " x " << level.height << '\n';
    // After a failed set-up no analysis has run, so nothing is printed from the solver state.
    if (out.code != RESULT_OK) {
        os << "set-up: " << out.code << " " << ResultMessage(out.code) << '\n';
        return;
    }
    os << "boxes: " << st.boxCount << '\n';
    os << "after dead-end filling:\n" << Rows(PictureChar, out, level, "  ", "\n") << '\n';
    os << "  (# wall, % dead end walled up, x no box may stand here, G gate,\n"
          "   . goal, $ box, * box on goal, @ man, + man on goal)\n";
    os << "tunnels (push slides: - along a row, | along a column, + both):\n"
       << Rows(TunnelCell, out, level, "  ", "\n") << '\n';
    os << "forced pre-pushes: " << st.prePushes.size() << '\n';
    // An entry packs square * 4 + direction: 78 is square 78 / 4 = 19 with direction 78 % 4 = 2,
    // "right".
    for (int e : st.prePushes)
        os << "  box pushed " << DIR_NAMES[e % 4] << " onto " << Square(e / 4) << '\n';
    if (st.gateSquare != 0)
        os << "goal room: gate " << Square(st.gateSquare) << ", goal room to the "
           << DIR_NAMES[st.gateDir] << '\n';
    else
        os << "goal room: no gate\n";
    // For an unfinished pass the sets are left out altogether, unlike in the JSON form.
    auto printSets = [&](const char* name, const std::vector<VolumeSet>& sets, bool done) {
        os << name << " volume sets: ";
        if (!done) {
            os << "timed out\n";
            return;
        }
        os << sets.size() << '\n';
        for (const auto& set : sets)
            os << "  capacity " << set.capacity << " of " << set.squares.size() << ": "
               << SquareList(set.squares, false) << '\n';
    };
    printSets("forward", st.forwardVolumeSets, out.forwardCompleted);
    printSets("backward", st.backwardVolumeSets, out.backwardCompleted);
    auto printClasses = [&](const char* name, const std::vector<std::vector<int16_t>>& classes) {
        os << name << " classes: " << classes.size() << '\n';
        for (size_t k = 0; k < classes.size(); ++k)
            os << "  class " << k << ": " << SquareList(classes[k], false) << '\n';
    };
    printClasses("goal", st.goalClasses);
    printClasses("box", st.boxClasses);
    os << "progress:\n";
    for (const auto& line : out.progress) os << "  " << line << '\n';
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", out.seconds * 1000);
    os << "analysis time: " << ms << " ms\n";
}

// Writes one object on one line, piece by piece, so each section must close its own brackets and
// start the next with a comma. A failed level still gets an object, with its code and message.
void PrintJson(std::ostream& os, const std::string& file, const LoadedLevel& level,
               const Outcome& out) {
    const SolverState& st = Solver();
    os << "{\"file\":" << JsonString(file) << ",\"level\":" << level.number
       << ",\"title\":" << JsonString(level.title) << ",\"width\":" << level.width
       << ",\"height\":" << level.height << ",\"code\":" << out.code
       << ",\"message\":" << JsonString(ResultMessage(out.code));
    // The object is closed early, so a reader must check "code" before expecting "seconds" or any
    // later key.
    if (out.code != RESULT_OK) {
        os << "}\n";
        return;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", out.seconds);
    os << ",\"seconds\":" << seconds << ",\"boxes\":" << st.boxCount;
    os << ",\"board\":[";
    for (int y = 0; y < st.H; ++y) {
        std::string row;
        for (int x = 0; x < st.W; ++x) row += PictureChar(out, level, y * st.W + x);
        os << (y > 0 ? "," : "") << JsonString(row);
    }
    os << "],\"man\":" << JsonSquare(st.manSquare) << ",\"prePushes\":[";
    for (size_t i = 0; i < st.prePushes.size(); ++i) {
        int e = st.prePushes[i];
        os << (i > 0 ? "," : "") << "{\"square\":" << JsonSquare(e / 4) << ",\"dir\":\""
           << DIR_NAMES[e % 4] << "\"}";
    }
    os << "],\"forbidden\":[";
    bool first = true;
    for (int s = 0; s < st.N; ++s)
        if (st.wallMap[s] == 0 && st.info[s].boxForbidden != 0) {
            os << (first ? "" : ",") << JsonSquare(s);
            first = false;
        }
    os << "],\"gate\":";
    if (st.gateSquare != 0)
        os << "{\"square\":" << JsonSquare(st.gateSquare) << ",\"dir\":\"" << DIR_NAMES[st.gateDir]
           << "\"}";
    else
        os << "null";
    os << ",\"tunnels\":[";
    first = true;
    for (int s = 0; s < st.N; ++s) {
        // The names are collected first because a square with no slide either way gets no entry; a
        // square sliding left and right has push "left","right" and an empty pull list.
        std::string push, pull;
        for (int d = 0; d < 4; ++d) {
            if (st.info[s].pushSlide[d] != 0)
                push += std::string(push.empty() ? "" : ",") + "\"" + DIR_NAMES[d] + "\"";
            if (st.info[s].pullSlide[d] != 0)
                pull += std::string(pull.empty() ? "" : ",") + "\"" + DIR_NAMES[d] + "\"";
        }
        if (push.empty() && pull.empty()) continue;
        os << (first ? "" : ",") << "{\"square\":" << JsonSquare(s) << ",\"push\":[" << push
           << "],\"pull\":[" << pull << "]}";
        first = false;
    }
    os << "]";
    // Sets are written even when the pass timed out, so "completed" tells whether the list may be
    // taken as whole.
    auto printSets = [&](const char* name, const std::vector<VolumeSet>& sets, bool done) {
        os << ",\"" << name << "\":{\"completed\":" << (done ? "true" : "false") << ",\"sets\":[";
        for (size_t k = 0; k < sets.size(); ++k)
            os << (k > 0 ? "," : "") << "{\"capacity\":" << sets[k].capacity
               << ",\"squares\":" << SquareList(sets[k].squares, true) << "}";
        os << "]}";
    };
    printSets("forwardVolumeSets", st.forwardVolumeSets, out.forwardCompleted);
    printSets("backwardVolumeSets", st.backwardVolumeSets, out.backwardCompleted);
    auto printClasses = [&](const char* name, const std::vector<std::vector<int16_t>>& classes) {
        os << ",\"" << name << "\":[";
        // The position in the array is the class number that the text form prints.
        for (size_t k = 0; k < classes.size(); ++k)
            os << (k > 0 ? "," : "") << SquareList(classes[k], true);
        os << "]";
    };
    printClasses("goalClasses", st.goalClasses);
    printClasses("boxClasses", st.boxClasses);
    os << ",\"progress\":[";
    for (size_t i = 0; i < out.progress.size(); ++i)
        os << (i > 0 ? "," : "") << JsonString(out.progress[i]);
    os << "]}\n";
}

// Reports go to standard error, which keeps standard output free for results; returning the code
// lets AnalyzeMain end in one statement.
int UsageError(const std::string& message) {
    std::cerr << "haulmark-cli analyze: " << message << '\n' << USAGE << '\n';
    return EXIT_USAGE;
}

}  // namespace

int AnalyzeMain(int argc, char** argv, int first) {
    Args args;
    std::string error;
    if (!args.Parse(argc, argv, first, {{"level", true}, {"json", false}}, error))
        return UsageError(error);
    if (args.Positional().size() != 1)
        return UsageError(args.Positional().empty() ? "no LEVEL file given"
                                                    : "exactly one LEVEL file is expected");
    int64_t only = 0;
    if (!args.GetInt("level", 1, 1000000, only, error)) return UsageError(error);

    const std::string& file = args.Positional()[0];
    // The levels' texts; each board is read when its level is analysed.
    LevelTexts levels;
    if (!IndexLevels(file, static_cast<int>(only), levels, error)) {
        std::cerr << "haulmark-cli analyze: " << error << '\n';
        return EXIT_USAGE;
    }
    const bool json = args.Has("json");
    int status = EXIT_OK;
    const int savedWidth = BoardWidth, savedHeight = BoardHeight;
    LoadedLevel level;
    for (size_t i = 0; i < levels.levels.size(); ++i) {
        if (!ReadIndexedLevel(file, levels.levels[i], level, error)) continue;  // read before
        Outcome out = Analyze(level);
        if (out.code != RESULT_OK) status = EXIT_FAILED;
        if (json) {
            PrintJson(std::cout, file, level, out);
        } else {
            if (i > 0) std::cout << '\n';
            PrintText(std::cout, file, level, out);
        }
    }
    BoardWidth = savedWidth;
    BoardHeight = savedHeight;
    return status;
}

}  // namespace hm::cli
