// Goal and box classes: the targets (goals, or start squares of the boxes) in layers.
// Class 0 holds the targets a box can reach while every other target is blocked; each
// further class becomes reachable once the earlier classes are opened. The weights
// tell, per square and class, how near the square is to that class in pushes.

#include <algorithm>
#include <vector>

#include "solver4/SolverState.h"
#include "solver4/StaticAnalysis.h"

namespace hm {

namespace {

enum class Kind { GOAL, BOX };

bool IsTarget(const SolverState& st, Kind kind, int s) {
    return kind == Kind::GOAL ? st.goalMap[s] != 0 : st.startBoxMap[s] != 0;
}

// Whether a box on q can serve as the origin for a target. Mode 1 asks for a real
// origin: for goals a start box off the goals, for start squares a goal without a start
// box. Mode 2, tried when mode 1 opens nothing, takes any square that is not a target
// of the other kind's own (any square off the goals, or off the start boxes).
bool Qualifies(const SolverState& st, Kind kind, int mode, int q) {
    if (kind == Kind::GOAL)
        return mode == 1 ? st.startBoxMap[q] != 0 && st.goalMap[q] == 0 : st.goalMap[q] == 0;
    return mode == 1 ? st.goalMap[q] != 0 && st.startBoxMap[q] == 0 : st.startBoxMap[q] == 0;
}

std::vector<std::vector<int16_t>> BuildClassesOfKind(Kind kind) {
    SolverState& st = Solver();
    int* classOf = st.classIndex;
    std::vector<int> dist(SQUARES);

    // Every target walled up, no class yet.
    for (int s = 0; s < st.N; ++s) {
        classOf[s] = -1;
        if (IsTarget(st, kind, s)) st.wallMap[s] = 1;
    }
    // Layers are numbered from 0; each layer is first looked for with real origins
    // (mode 1).
    int layer = 0;
    int mode = 1;
    // Open one unclassified target at a time and look for a box origin.
    for (;;) {
        bool changed = false;
        for (int t = 0; t < st.N; ++t) {
            if (!IsTarget(st, kind, t) || classOf[t] != -1) continue;
            st.wallMap[t] = 0;
            if (kind == Kind::GOAL)
                BoxDistances(dist.data(), nullptr, t);  // pushes onto t
            else
                BoxDistances(nullptr, dist.data(), t);  // pushes from t
            for (int q = 0; q < st.N; ++q)
                if (dist[q] != DIST_INFINITE && Qualifies(st, kind, mode, q)) {
                    classOf[t] = layer;
                    changed = true;
                    break;
                }
            st.wallMap[t] = 1;
        }
        if (changed) {
            // The layer is opened for the layers after it.
            for (int s = 0; s < st.N; ++s)
                if (classOf[s] == layer) st.wallMap[s] = 0;
            mode = 1;
            ++layer;
        } else if (++mode > 2) {
            break;
        }
    }
    // Targets no box reaches in either mode form the last class.
    bool rest = false;
    for (int s = 0; s < st.N; ++s)
        if (IsTarget(st, kind, s) && classOf[s] == -1) {
            classOf[s] = layer;
            st.wallMap[s] = 0;
            rest = true;
        }
    if (rest) ++layer;
    // The class lists, each ascending.
    std::vector<std::vector<int16_t>> classes(static_cast<size_t>(layer));
    for (int s = 0; s < st.N; ++s)
        if (classOf[s] >= 0)
            classes[static_cast<size_t>(classOf[s])].push_back(static_cast<int16_t>(s));
    return classes;
}

// Push distances of a single box on the walls-only level between every square and the
// nearest of `sources`: towards them (toSources) or away from them. The same search as
// BoxDistances with several squares at distance 0.
void ClassDistances(std::vector<int>& dist, std::vector<int16_t>& queue,
                    const std::vector<int16_t>& sources, bool toSources) {
    SolverState& st = Solver();
    const int* step = st.dirStep;
    std::fill(dist.begin(), dist.begin() + st.N, DIST_INFINITE);
    queue.clear();
    for (int16_t q : sources) {
        dist[q] = 0;
        queue.push_back(q);
    }
    for (size_t head = 0; head < queue.size(); ++head) {
        int p = queue[head];
        for (int d = 0; d < 4; ++d) {
            int n = p + step[d];
            if (dist[n] != DIST_INFINITE || st.wallMap[n] != 0) continue;
            int man = toSources ? n + step[d] : p - step[d];
            if (st.wallMap[man] != 0) continue;
            dist[n] = dist[p] + 1;
            queue.push_back(static_cast<int16_t>(n));
        }
    }
}

// The weights of one kind. The distance from square s to class k is measured with every
// class above k walled up (s itself on such a class: out of reach). One search from the
// whole class gives the same distances as one search from every square, at a fraction
// of the cost.
void BuildWeightsOfKind(Kind kind, const std::vector<std::vector<int16_t>>& classes,
                        std::vector<int>* weights) {
    SolverState& st = Solver();
    const int classCount = static_cast<int>(classes.size());
    std::vector<int> dist(SQUARES);
    std::vector<int16_t> queue;
    queue.reserve(SQUARES);
    std::vector<uint8_t> wasWall(st.wallMap, st.wallMap + st.N);

    // One entry per class for every non-wall square.
    for (int s = 0; s < st.N; ++s)
        if (wasWall[s] == 0) weights[s].assign(static_cast<size_t>(classCount), DIST_INFINITE);
    // Classes from the highest down, each walled up once measured.
    for (int k = classCount - 1; k >= 0; --k) {
        const auto& members = classes[static_cast<size_t>(k)];
        if (!members.empty()) {
            // Goal kind: pushes from s onto the class; box kind: from the class onto s.
            ClassDistances(dist, queue, members, kind == Kind::GOAL);
            for (int s = 0; s < st.N; ++s)
                if (wasWall[s] == 0 && st.wallMap[s] == 0)
                    weights[s][static_cast<size_t>(k)] = dist[s];
        }
        for (int16_t q : members) st.wallMap[q] = 1;
    }
    // The classes are floor again.
    for (const auto& members : classes)
        for (int16_t q : members) st.wallMap[q] = 0;

    // Distances become weights, the nearest square the heaviest.
    for (int k = 0; k < classCount; ++k) {
        int farthest = -1;
        for (int s = 0; s < st.N; ++s)
            if (st.wallMap[s] == 0 && weights[s][static_cast<size_t>(k)] != DIST_INFINITE)
                farthest = std::max(farthest, weights[s][static_cast<size_t>(k)]);
        for (int s = 0; s < st.N; ++s) {
            if (st.wallMap[s] != 0) continue;
            int& w = weights[s][static_cast<size_t>(k)];
            w = w == DIST_INFINITE ? 0 : (farthest - w + 1) * (farthest - w + 1);
        }
    }
}

}  // namespace

void BuildClasses() {
    SolverState& st = Solver();
    st.goalClasses = BuildClassesOfKind(Kind::GOAL);
    st.boxClasses = BuildClassesOfKind(Kind::BOX);
}

void BuildClassWeights() {
    SolverState& st = Solver();
    // Release the old weights.
    for (int s = 0; s < SQUARES; ++s) {
        st.goalClassWeight[s].clear();
        st.boxClassWeight[s].clear();
    }
    BuildWeightsOfKind(Kind::GOAL, st.goalClasses, st.goalClassWeight);
    BuildWeightsOfKind(Kind::BOX, st.boxClasses, st.boxClassWeight);
}

}  // namespace hm
