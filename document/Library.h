#pragma once
// What the document tells about the solutions library: the origins it records answers
// under, their captions, and a level's best figures.

#include <string>

namespace hm {

// Origins of library entries, as stored (not shown: LibraryOriginCaption gives the text).
inline constexpr const char* ORIGIN_METHOD4 = "method4";
inline constexpr const char* ORIGIN_BEST_PUSH = "push";
inline constexpr const char* ORIGIN_BEST_PUSH_MOVE = "push-move";
inline constexpr const char* ORIGIN_BEST_MOVE_PUSH = "move-push";
inline constexpr const char* ORIGIN_STRONG = "strong";
inline constexpr const char* ORIGIN_METHOD1 = "method1";
inline constexpr const char* ORIGIN_PLAY = "play";
inline constexpr const char* ORIGIN_OPTIMIZER = "optimizer";

// The caption of an origin in the current language (an unknown origin as it stands).
std::string LibraryOriginCaption(const std::string& origin);

// A solved level's fewest moves and fewest pushes (perhaps of two solutions).
struct LevelBest {
    int moves = 0;
    int pushes = 0;
};

}  // namespace hm
