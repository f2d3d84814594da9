#pragma once
// The LURD text of an answer file, read state by state: only two states are held at a
// time, so an answer of millions of pushes costs the memory of its text (the document's
// reader, ReadAnswerFile, holds every state for stepping through).

#include <istream>

#include "document/Files.h"
#include "document/Lurd.h"

namespace hm {

struct AnswerFileText : LevelRecord {
    LurdText lurd;  // BuildLurd of the whole answer, from the man of its first state
};

// Refuses what ReadAnswerFile refuses, with the same messages (ArchiveError,
// FileRefusal). The level size is restored before it returns.
AnswerFileText ReadAnswerFileText(std::istream& in);

}  // namespace hm
