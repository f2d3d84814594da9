#pragma once
// Replaying LURD text while keeping only the current position: to check an answer,
// count it or write its states out, an answer of any length takes the memory of one
// board (ReplayLurd, by contrast, keeps a board per push for the document to step
// through).

#include <functional>
#include <string_view>

#include "board/Board.h"
#include "document/Lurd.h"

namespace hm {

// Called after every push with the position it made (editing form).
using PushSink = std::function<void(const GBoard& position)>;

// ReplayLurd's result and counts for plain letters, without building the answer: the
// level is validated first (SolverSetup), blanks are skipped but count in the position,
// and `onPush` (when given) sees each position made by a push, in order.
ReplayResult CheckLurd(const GBoard& start, std::string_view letters, const PushSink& onPush = {});

// CheckLurd of LURD input, plain or run-length, with positions in the text as given
// (the same result as ReplayLurdInput).
ReplayResult CheckLurdInput(const GBoard& start, std::string_view text,
                            const PushSink& onPush = {});

}  // namespace hm
