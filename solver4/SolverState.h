#pragma once
// The Method4 solver's one representation of a level. It exists once for the whole
// program and is not re-entrant: each solve rebuilds it, its settings record persists
// between solves.
//
// Squares are numbered row by row over the W x H level: square = row * W + column.
// Directions: 0 left, 1 down, 2 right, 3 up; every loop over directions visits them in
// this order. Every per-square table has 3600 entries of which the first N are used.

#include <cstdint>
#include <vector>

#include "board/Board.h"

namespace hm {

constexpr int SQUARES = MAX_SQUARES;
constexpr int DIST_INFINITE = 0x7FFFFFFF;

constexpr int DIR_LEFT = 0;
constexpr int DIR_DOWN = 1;
constexpr int DIR_RIGHT = 2;
constexpr int DIR_UP = 3;
constexpr int opposite[4] = {2, 3, 0, 1};
constexpr int sideDir[4] = {3, 0, 1, 2};

// obstacleMap values.
constexpr uint8_t OBSTACLE_FREE = 0;
constexpr uint8_t OBSTACLE_WALL = 1;
constexpr uint8_t OBSTACLE_BOX = 2;

// The solver's settings: defaults at program start, never reset between solves.
struct SolverSettings {
    int sideMode = 0;
    int maxStates = 0x7F000000;
    uint8_t useFreezeTest = 1;
    uint8_t useCorralTest = 1;
    int corralBoxLimit = 6;
    uint8_t useTunnelMacro = 1;
    uint8_t useGoalRoomMacro = 1;
    uint8_t skipPhase1 = 0;  // destination area
    uint8_t skipPhase2 = 0;  // box area
    int endManCol = -1;      // required final man square, -1 = any
    int endManRow = -1;
    int maxVolumeTime = 10;  // seconds per volume-set computation
    // Limits of a solve command: megabytes of memory (0 = the memory budget's default)
    // and seconds (0 = none), after which the solve stops as cancelled.
    int maxSolveMemoryMb = 0;
    int maxSolveTime = 0;

    bool operator==(const SolverSettings&) const = default;
};

// What the static analysis knows of one square.
struct SquareInfo {
    uint8_t boxForbidden = 0;          // 1 = no box may stand here in a solution (walls too)
    uint8_t manLinks[4][4] = {};       // [i][j]: with a box here, man on side i reaches side j
    uint8_t pushSlide[4] = {};         // by push direction: the tunnel macro pushes on
    uint8_t pullSlide[4] = {};         // by pull direction
    int distToGate = DIST_INFINITE;    // fewest pushes from here onto the gate
    int distFromGate = DIST_INFINITE;  // fewest pushes from the gate onto here
};

// A set of squares with the most boxes that may stand on them at one time.
struct VolumeSet {
    int capacity = 0;
    std::vector<int16_t> squares;  // ascending, never a wall or a forbidden square
};

struct SolverState {
    int W = 0;
    int H = 0;
    int N = 0;
    int dirStep[4] = {-1, 0, 1, 0};

    uint8_t wallMap[SQUARES];        // 1 = wall (also dead ends filled by the analysis)
    uint8_t goalMap[SQUARES];        // 1 = goal
    uint8_t startBoxMap[SQUARES];    // 1 = box in the start position
    uint8_t obstacleMap[SQUARES];    // work map: 0 free, 1 wall, 2 box
    uint8_t reachMap[SQUARES];       // scratch output of FloodFill
    uint8_t startManReach[SQUARES];  // man's start region; scratch for the searches

    int16_t manSquare = 0;
    int boxCount = 0;
    int canonMan = 0;        // smallest square reached by the last FloodFill
    int floodCount = 0;      // squares reached by the last FloodFill
    int16_t gateSquare = 0;  // goal-room entrance, 0 = none
    int gateDir = 0;         // from gateSquare into the goal room
    int phase = 0;           // 0 whole level, 1 goal room, 2 box area
    int corralBoxLimitNow = 0;
    const GBoard* problemBoard = nullptr;
    // The run's stop request (a cancel, or a time limit that passed), once a check has
    // read it: the static analysis reads it too, and its search must still stop.
    bool stopRequested = false;
    int stopCheckCountdown = 0;  // searches' steps until the next read of the request

    SquareInfo info[SQUARES];

    // Filled by the static analysis; each builder releases the previous contents.
    // Forced pushes made before the search: 4 * (square pushed onto) + direction.
    std::vector<int> prePushes;
    // Volume sets of both families, by number of squares ascending (the index is a
    // set's identity), and per square the ascending indices of the sets holding it.
    std::vector<VolumeSet> forwardVolumeSets;
    std::vector<VolumeSet> backwardVolumeSets;
    std::vector<int> forwardSetsOfSquare[SQUARES];
    std::vector<int> backwardSetsOfSquare[SQUARES];
    // Layers of goal squares and of start box squares (each an ascending list), and per
    // square one weight per class (empty for walls).
    std::vector<std::vector<int16_t>> goalClasses;
    std::vector<std::vector<int16_t>> boxClasses;
    std::vector<int> goalClassWeight[SQUARES];
    std::vector<int> boxClassWeight[SQUARES];
    // The class of each target square while classes are built, -1 = none yet. An int
    // per square: a long goal corridor can have more classes than a signed byte holds.
    int classIndex[SQUARES];

    // Row and column of every level square, so that the row-mask floods find a square's
    // word and bit without dividing by W.
    uint8_t rowOf[SQUARES];
    uint8_t colOf[SQUARES];

    int Column(int s) const { return s % W; }
    int Row(int s) const { return s / W; }
};

// The one solver state and its settings (process-wide). Plain objects with inline
// accessors: the searches read them for every square they look at, and a call to a
// function-local static (with its guard) per read was a measurable share of the search.
extern SolverState g_solverState;
extern SolverSettings g_solverSettings;
inline SolverState& Solver() {
    return g_solverState;
}
inline SolverSettings& Settings() {
    return g_solverSettings;
}
// Back to the defaults (a fresh program start; for tests).
void ResetSolverSettings();

// Keeps the solver's settings for the length of a run: whoever changes them for one run
// (a state limit, a required final man square, a skipped phase) makes one of these
// first, and every setting is back as it was when the scope ends, by any way out. The
// settings the user chose then stay what the next run starts from.
class SolverSettingsScope {
public:
    SolverSettingsScope() : saved_(Settings()) {}
    ~SolverSettingsScope() { Settings() = saved_; }
    SolverSettingsScope(const SolverSettingsScope&) = delete;
    SolverSettingsScope& operator=(const SolverSettingsScope&) = delete;

private:
    SolverSettings saved_;
};

// Validates the problem and builds the maps: 0, or 87, 86, 85, 84 in that order of
// checking (no goal, box and goal counts differ, not exactly one man, not enclosed).
// Floor connected to the border becomes wall.
int SolverSetup(const GBoard& problem);

// True when the neighbour of s in direction d lies inside the level.
bool InBounds(int s, int d);

// obstacleMap := 1 on walls, 2 on start boxes, 0 elsewhere.
void RebuildObstacles();
// obstacleMap := 1 on walls, 0 elsewhere (no boxes).
void WallsOnlyObstacles();

// Marks (1) the squares the man reaches from start through squares whose obstacle value
// is 0 (start itself is not tested); sets canonMan (smallest square reached, returned)
// and floodCount.
int FloodFill(int start, uint8_t* marks, const uint8_t* obstacles);

// The free squares (obstacle value 0) of a position as one bit mask per level row: bit c
// of the row word holds square r * W + c. A level row has at most 60 columns, so a whole
// row fits one 64-bit word with the bits from 60 up always clear; a flood then advances
// along a whole row with a few word operations instead of visiting square by square.
// Level row r is word r + 1: the words before the first row and after the last stay
// clear, so a flood reads the rows beside any row without a bounds test. The owner keeps
// the masks equal to the obstacle map it floods: Free and Block follow every box taken
// off or put on.
struct FreeRows {
    uint64_t word[MAX_SIZE + 2];
    // From an obstacle map over the current level size.
    void Build(const uint8_t* obstacles);
    void Free(int s) {
        const SolverState& st = Solver();
        word[st.rowOf[s] + 1] |= uint64_t{1} << st.colOf[s];
    }
    void Block(int s) {
        const SolverState& st = Solver();
        word[st.rowOf[s] + 1] &= ~(uint64_t{1} << st.colOf[s]);
    }
    // True when the masks hold exactly the free squares of `obstacles` (debug checks).
    bool Matches(const uint8_t* obstacles) const;
};

// The man's reach found by RowFlood, in the word layout of FreeRows.
struct ReachRows {
    uint64_t word[MAX_SIZE + 2] = {};
    int first = 0;  // the level rows holding reached squares (none while last < first)
    int last = -1;
    bool Reached(int s) const {
        const SolverState& st = Solver();
        return ((word[st.rowOf[s] + 1] >> st.colOf[s]) & 1) != 0;
    }
    // The number of squares reached.
    int Count() const;
};

// FloodFill over the free squares of `free`, with the reach in `reach`: the same set of
// squares and the same canonMan (set and returned). floodCount is left alone; Count()
// gives it where a caller needs it.
int RowFlood(int start, const FreeRows& free, ReachRows& reach);

// RowFlood from `start` when part of its reach is known already: `known` is a reach of
// an earlier flood whose squares are all still free in `free` and joined to `start`,
// and whose free neighbours are all in `known` or `start` itself (the man's area before
// a push away from it, with the box's old square as `start`, when the square the box
// went to lies outside that area). Only the squares beyond `known` are flooded; the
// result, canonMan included, is the one RowFlood(start, free, reach) gives.
int RowFloodBeyond(const ReachRows& known, int start, const FreeRows& free, ReachRows& reach);

// Walking distances from start, -1 = unreachable.
void ManDistances(int start, int16_t* dist, const uint8_t* obstacles);

// Push distances of a single box on the walls-only level: pushesTo[s] = fewest pushes
// from s onto target, pushesFrom[s] = fewest from target onto s; DIST_INFINITE when
// impossible. Either array may be null.
void BoxDistances(int* pushesTo, int* pushesFrom, int target);

}  // namespace hm
