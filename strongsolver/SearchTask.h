#pragma once
// What the searches of a portfolio share: the run's limits and stop requests, and the
// interface through which one thread takes turns between several searches, a slice of
// expansions each.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver4/ResultCodes.h"
#include "strongsolver/StateStore.h"

namespace hm::strong {

// What all searches of a run share: limits, the stop requests, the state count.
struct RunControl {
    const std::atomic<bool>* cancel = nullptr;  // the caller's stop request
    std::atomic<bool> finished{false};          // a search has ended the run
    std::atomic<int64_t> states{0};
    int64_t maxStates = 0;  // 0 = no limit
    std::chrono::steady_clock::time_point deadline{};
    bool hasDeadline = false;
    int endMan = -1;  // square the man must reach at the end, or -1

    // 12 when the caller or another search stopped the run, 11 past the time limit,
    // otherwise -1. Reads the clock.
    int StopCode() const {
        if (finished.load(std::memory_order_relaxed)) return RESULT_INTERRUPTED;
        if (cancel && cancel->load(std::memory_order_relaxed)) return RESULT_INTERRUPTED;
        if (hasDeadline && std::chrono::steady_clock::now() >= deadline)
            return RESULT_LIMIT_REACHED;
        return -1;
    }
    bool StatesExhausted() const {
        return maxStates > 0 && states.load(std::memory_order_relaxed) >= maxStates;
    }
    // Before each expansion of a search (`expanded` counts them): its stop code, or -1 to
    // go on. The stop requests and the clock are read at every expansion: on a large open
    // level one expansion can store a hundred thousand box moves, and a read every 64
    // expansions let a one-second limit run eight; the read costs no measurable time.
    int BeforeExpansion(int64_t& expanded) const {
        ++expanded;
        const int stop = StopCode();
        if (stop >= 0) return stop;
        return StatesExhausted() ? RESULT_LIMIT_REACHED : -1;
    }
};

class SearchTask {
public:
    virtual ~SearchTask() = default;

    // Stores the start positions: 0 when one is already solved, -1 to go on.
    virtual int Begin() = 0;
    // Expands up to `expansions` positions: 0 solved, 10 no solution, 11 limit, 12
    // stopped, -1 to go on. Throws std::bad_alloc past the budget.
    virtual int Step(int64_t expansions) = 0;
    // After 0: the records of the positions in forward order, from the level's start
    // position to a solved one.
    virtual std::vector<const uint16_t*> Path() const = 0;
    virtual const StateStore& Store() const = 0;
    // A search running the other way in the same thread (one of several): a new position
    // found in its store joins the two halves of an answer.
    void AddPartner(const StateStore* partner) { partners_.push_back(partner); }

protected:
    // True when a partner has stored the position: meeting_ is its index there, met_ the
    // partner.
    bool Meets(const uint16_t* record, uint64_t hash) {
        for (const StateStore* partner : partners_)
            if ((meeting_ = partner->Find(record, hash)) != StateStore::NONE) {
                met_ = partner;
                return true;
            }
        return false;
    }
    // The records from the level's start position to the solved one, for a forward
    // search whose store holds `solved`: its lineage, and after a meeting the backward
    // partner's lineage from the meeting position on (the meeting position itself is
    // already in the path).
    std::vector<const uint16_t*> ForwardPath(const StateStore& store, uint32_t solved) const {
        std::vector<const uint16_t*> path;
        store.AppendLineage(solved, path);
        std::reverse(path.begin(), path.end());
        if (meeting_ != StateStore::NONE) met_->AppendLineage(met_->Header(meeting_).parent, path);
        return path;
    }
    void PrefetchPartners(uint64_t hash) const {
        for (const StateStore* partner : partners_) partner->Prefetch(hash);
    }

    std::vector<const StateStore*> partners_;
    const StateStore* met_ = nullptr;
    uint32_t meeting_ = StateStore::NONE;  // the solved position's index in met_
};

}  // namespace hm::strong
