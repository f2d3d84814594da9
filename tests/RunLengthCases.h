#pragma once
// LURD input, plain and run-length, replayed on microban1-001 (tests/data): one table for
// the application's LURD loading and for haulmark-cli verify, which read it through the
// same expander. Positions count characters of the text as given, from 1.

namespace hm::test {

struct RunLengthCase {
    const char* text;
    bool malformed;  // the run-length form itself is refused
    int code;        // replay code otherwise: 0 solved, 1 refused step, 2 unsolved
    int pushes;
    int moves;
    int position;  // of the offending character (refused or malformed), else 0
};

inline constexpr RunLengthCase RUN_LENGTH_CASES[] = {
    {"dlu3rdlullddruluruuldrddrruldluu", false, 0, 8, 33, 0},
    {"dlUrrrdLullddrUluRuulDrddrruLdlUU", false, 0, 8, 33, 0},
    {"dlu 3r\ndl", false, 2, 2, 8, 0},
    {"dlux", false, 1, 1, 3, 4},
    // A refused step points at the letter it was repeated from, blanks counted.
    {"dlu9r", false, 1, 1, 6, 5},
    {"dlu2(rr)", false, 1, 1, 6, 7},
    {"dlu 3r\ndl 2(u)", false, 1, 2, 9, 13},
    {"2(dl", true, 0, 0, 0, 2},
    {"dl3", true, 0, 0, 0, 3},
    {"2(du)x", true, 0, 0, 0, 6},
};

}  // namespace hm::test
