#pragma once
// The two binary files of the document: the native document file (one level with its
// people destination) and the ".Slv" answer file (the states of an answer with the
// people destination). Little-endian; every board is a board record (GBoard::Serialize).
//
// Readers take everything into temporary storage: they never touch a document, and the
// level size (which reading a board record changes) is restored before they return, so
// the caller installs a complete, valid file or nothing at all. They fail by throwing
// ArchiveError (a file that ends early, a bad board record) or FileRefusal (a record
// this format does not accept; its text is the user's message).

#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "board/Board.h"
#include "board/BoardArray.h"

namespace hm {

class CArchive;

class FileRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "KRVA": the first four bytes of a native document file.
constexpr uint8_t NATIVE_MAGIC[4] = {0x4B, 0x52, 0x56, 0x41};
// The first 15 bytes of an answer file: a one-byte length and "BOX_SOLVE_FILE".
constexpr const char* ANSWER_HEADER = "BOX_SOLVE_FILE";
constexpr int ANSWER_HEADER_BYTES = 15;

// A level as read from a file, with the size it was stored with.
struct LevelRecord {
    int32_t peopleDestX = -1;
    int32_t peopleDestY = -1;
    int width = 0;
    int height = 0;
};

struct NativeDocument : LevelRecord {
    GBoard board;  // editing form
};

struct AnswerFileData : LevelRecord {
    BoardArray answer;  // at least one state, man-region form, each with a man
};

// Magic, people destination, the board record (of the current level size).
void WriteNativeDocument(CArchive& archive, int32_t peopleDestX, int32_t peopleDestY,
                         const GBoard& board);
void WriteNativeDocument(std::ostream& out, int32_t peopleDestX, int32_t peopleDestY,
                         const GBoard& board);
// Refuses a wrong magic, a people destination that is neither none (-1, -1) nor a
// square inside the level, and a bad or truncated board record.
NativeDocument ReadNativeDocument(CArchive& archive);
NativeDocument ReadNativeDocument(std::istream& in);

// Header, people destination, the number of states and every state.
void WriteAnswerFile(std::ostream& out, int32_t peopleDestX, int32_t peopleDestY,
                     const BoardArray& answer);
// Refuses another header ("Unknown file format."), a count of 0 or below, states of
// different sizes, a state without a man, a people destination outside the level, and
// a bad or truncated state record.
AnswerFileData ReadAnswerFile(std::istream& in);
// The parts of reading an answer file that every reader shares: the header, the people
// destination and the count of states (refused when not positive); then each state,
// refused unless it has the first state's size (`width`, `height`, set by state 0) and its
// man stands on a free square.
int32_t ReadAnswerFileStart(CArchive& archive, int32_t& peopleDestX, int32_t& peopleDestY);
GBoard ReadAnswerFileState(CArchive& archive, int32_t index, int& width, int& height);

// True when the bytes start like an answer file or a native document file.
bool LooksLikeAnswerFile(const std::string& bytes);
bool LooksLikeNativeDocument(const std::string& bytes);

}  // namespace hm
