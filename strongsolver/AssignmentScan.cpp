#include "strongsolver/AssignmentScan.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HM_WIDE_SCAN 1
#include <immintrin.h>
#endif

namespace hm::strong::scan {

#ifdef HM_WIDE_SCAN

bool WideAvailable() {
    return __builtin_cpu_supports("avx2");
}

namespace {

constexpr int64_t INF = NO_SLACK;

// Each lane against lane `ORDER` picks: keeps the lower slack, or of equal slacks the
// lower column.
template <int ORDER>
__attribute__((target("avx2"))) inline void Pair(__m256i& value, __m256i& column) {
    const __m256i otherValue = _mm256_permute4x64_epi64(value, ORDER);
    const __m256i otherColumn = _mm256_permute4x64_epi64(column, ORDER);
    const __m256i take = _mm256_or_si256(_mm256_cmpgt_epi64(value, otherValue),
                                         _mm256_and_si256(_mm256_cmpeq_epi64(value, otherValue),
                                                          _mm256_cmpgt_epi64(column, otherColumn)));
    value = _mm256_blendv_epi8(value, otherValue, take);
    column = _mm256_blendv_epi8(column, otherColumn, take);
}

// The least of four lanes, and of equal ones the lowest column: each lane kept the first
// column of its own least, so this is the first column of least slack overall. Lanes 0
// and 2, 1 and 3 are paired, then the two winners.
__attribute__((target("avx2"))) inline int Reduce(__m256i value, __m256i column, int64_t& least) {
    Pair<0x4E>(value, column);
    Pair<0xB1>(value, column);
    least = _mm256_extract_epi64(value, 0);
    return static_cast<int>(_mm256_extract_epi64(column, 0));
}

__attribute__((target("avx2"))) inline __m256i Load(const int64_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline void Store(int64_t* p, __m256i x) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
}

}  // namespace

__attribute__((target("avx2"))) int FirstWide(const int64_t* row, int64_t base, const int64_t* v,
                                              int64_t* minv, int64_t* way, int n, int64_t& least) {
    const int wide = n & ~3;
    if (wide == 0) return First(row, base, v, minv, way, n, least);
    const __m256i baseV = _mm256_set1_epi64x(base);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i four = _mm256_set1_epi64x(4);
    __m256i column = _mm256_setr_epi64x(1, 2, 3, 4);
    __m256i bestValue = _mm256_set1_epi64x(INF);
    __m256i bestColumn = zero;
    for (int k = 0; k < wide; k += 4) {
        const __m256i current =
            _mm256_sub_epi64(_mm256_add_epi64(Load(row + k), baseV), Load(v + k));
        Store(minv + k, current);
        Store(way + k, zero);
        const __m256i less = _mm256_cmpgt_epi64(bestValue, current);
        bestValue = _mm256_blendv_epi8(bestValue, current, less);
        bestColumn = _mm256_blendv_epi8(bestColumn, column, less);
        column = _mm256_add_epi64(column, four);
    }
    int best = Reduce(bestValue, bestColumn, least);
    if (best == 0) least = INF;
    return FirstFrom(row, base, v, minv, way, wide, n, least, best);
}

__attribute__((target("avx2"))) int StepWide(const int64_t* row, int64_t base, const int64_t* v,
                                             int64_t* minv, int64_t* way, const int64_t* used,
                                             int64_t from, int n, int64_t& least) {
    const int wide = n & ~3;
    if (wide == 0) return Step(row, base, v, minv, way, used, from, n, least);
    const __m256i baseV = _mm256_set1_epi64x(base);
    const __m256i fromV = _mm256_set1_epi64x(from);
    const __m256i infV = _mm256_set1_epi64x(INF);
    const __m256i four = _mm256_set1_epi64x(4);
    __m256i column = _mm256_setr_epi64x(1, 2, 3, 4);
    __m256i bestValue = infV;
    __m256i bestColumn = _mm256_setzero_si256();
    for (int k = 0; k < wide; k += 4) {
        const __m256i current =
            _mm256_sub_epi64(_mm256_add_epi64(Load(row + k), baseV), Load(v + k));
        const __m256i inTree = Load(used + k);
        __m256i m = Load(minv + k);
        // Lower slack on a column outside the tree: take it, and the way from `from`.
        const __m256i lower = _mm256_andnot_si256(inTree, _mm256_cmpgt_epi64(m, current));
        m = _mm256_blendv_epi8(m, current, lower);
        Store(minv + k, m);
        Store(way + k, _mm256_blendv_epi8(Load(way + k), fromV, lower));
        // Columns in the tree take no part in the choice.
        const __m256i candidate = _mm256_blendv_epi8(m, infV, inTree);
        const __m256i less = _mm256_cmpgt_epi64(bestValue, candidate);
        bestValue = _mm256_blendv_epi8(bestValue, candidate, less);
        bestColumn = _mm256_blendv_epi8(bestColumn, column, less);
        column = _mm256_add_epi64(column, four);
    }
    int best = Reduce(bestValue, bestColumn, least);
    if (best == 0) least = INF;
    return StepFrom(row, base, v, minv, way, used, from, wide, n, least, best);
}

__attribute__((target("avx2"))) int64_t LeastReducedWide(const int64_t* row, const int64_t* v,
                                                         int n) {
    const int wide = n & ~3;
    if (wide == 0) return LeastReduced(row, v, n);
    __m256i least = _mm256_sub_epi64(Load(row), Load(v));
    for (int k = 4; k < wide; k += 4) {
        const __m256i reduced = _mm256_sub_epi64(Load(row + k), Load(v + k));
        least = _mm256_blendv_epi8(least, reduced, _mm256_cmpgt_epi64(least, reduced));
    }
    alignas(32) int64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), least);
    int64_t result = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
    for (int k = wide; k < n; ++k) result = std::min(result, row[k] - v[k]);
    return result;
}

__attribute__((target("avx2"))) int64_t LeastReachedWide(const int64_t* row, const int64_t* v,
                                                         int n, int64_t unreachable) {
    const int wide = n & ~3;
    const __m256i unreachableV = _mm256_set1_epi64x(unreachable);
    const __m256i reachable = _mm256_set1_epi64x(unreachable - 1);
    __m256i least = unreachableV;
    for (int k = 0; k < wide; k += 4) {
        const __m256i cost = Load(row + k);
        const __m256i reduced = _mm256_blendv_epi8(
            _mm256_sub_epi64(cost, Load(v + k)), unreachableV, _mm256_cmpgt_epi64(cost, reachable));
        least = _mm256_blendv_epi8(least, reduced, _mm256_cmpgt_epi64(least, reduced));
    }
    alignas(32) int64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), least);
    int64_t result = std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
    for (int k = wide; k < n; ++k)
        if (row[k] < unreachable) result = std::min(result, row[k] - v[k]);
    return result;
}

__attribute__((target("avx2"))) int64_t SumWide(const int64_t* u, const int64_t* v, int n) {
    const int wide = n & ~3;
    __m256i sum = _mm256_setzero_si256();
    for (int k = 0; k < wide; k += 4)
        sum = _mm256_add_epi64(sum, _mm256_add_epi64(Load(u + k), Load(v + k)));
    alignas(32) int64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sum);
    int64_t total = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    for (int k = wide; k < n; ++k) total += u[k] + v[k];
    return total;
}

#else

bool WideAvailable() {
    return false;
}

int FirstWide(const int64_t* row, int64_t base, const int64_t* v, int64_t* minv, int64_t* way,
              int n, int64_t& least) {
    return First(row, base, v, minv, way, n, least);
}

int StepWide(const int64_t* row, int64_t base, const int64_t* v, int64_t* minv, int64_t* way,
             const int64_t* used, int64_t from, int n, int64_t& least) {
    return Step(row, base, v, minv, way, used, from, n, least);
}

int64_t LeastReducedWide(const int64_t* row, const int64_t* v, int n) {
    return LeastReduced(row, v, n);
}

int64_t LeastReachedWide(const int64_t* row, const int64_t* v, int n, int64_t unreachable) {
    return LeastReached(row, v, n, unreachable);
}

int64_t SumWide(const int64_t* u, const int64_t* v, int n) {
    return Sum(u, v, n);
}

#endif

}  // namespace hm::strong::scan
