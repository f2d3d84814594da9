// haulmark-cli convert IN OUT [--level LEVEL]
//   level text (XSB) or native document  ->  level text when OUT ends in .xsb, otherwise
//                                            the native document file
//   ".Slv" answer file                   ->  LURD text (OUT ends in .txt)
//   LURD text (plain or run-length)      ->  ".Slv" answer file, replayed from LEVEL
// Every output is written by atomic replacement.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "board/Xsb.h"
#include "cli/AnswerInput.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/LevelFile.h"
#include "document/AnswerFileText.h"
#include "document/AtomicFile.h"
#include "document/Files.h"
#include "document/Lurd.h"
#include "document/LurdCheck.h"
#include "document/LurdCommands.h"
#include "document/ResultMessages.h"
#include "framework/Archive.h"

namespace hm::cli {

namespace {

// Compares without regard to case by lowering the path's extension only, so `extension` must be
// given in lower case with its dot: "A.XSB" matches ".xsb".
bool HasExtension(const std::string& path, const char* extension) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == extension;
}

int Fail(const std::string& message) {
    std::cerr << "haulmark-cli convert: " << message << '\n';
    return EXIT_USAGE;
}

int Write(const std::string& path, const std::function<void(std::ostream&)>& write) {
    if (!WriteFileAtomically(path, write)) return Fail("cannot write '" + path + "'");
    return EXIT_OK;
}

// A ".Slv" answer to LURD text.
int AnswerToLurd(const std::string& bytes, const std::string& in, const std::string& out) {
    if (!HasExtension(out, ".txt")) return Fail("an answer file converts to LURD text (.txt)");
    std::istringstream stream(bytes);
    // State by state: only the text is kept.
    const AnswerFileText data = ReadAnswerFileText(stream);
    const LurdText& lurd = data.lurd;
    if (!lurd.AllStraightPushes()) return Fail("'" + in + "': " + NotAPushMessage(lurd.badStep));
    return Write(out, [&](std::ostream& o) { o << lurd.text; });
}

// LURD text to a ".Slv" answer, replayed from the first level of `levelPath`.
int LurdToAnswer(const std::string& in, const std::string& levelPath, const std::string& out) {
    std::vector<LoadedLevel> levels;
    std::string error;
    if (!LoadLevels(levelPath, 1, levels, error)) return Fail(error);
    UseLevelSize(levels.front());
    std::string lurd;
    if (!ReadAnswerText(in, lurd, error)) return Fail(error);
    // The replay keeps only the current position, once to check and count the answer and
    // once to write its states as they come: a short run-length text may stand for
    // millions of pushes.
    const GBoard& start = levels.front().board;
    ReplayResult result = CheckLurdInput(start, lurd);
    if (result.code == LURD_BAD_CHAR)
        return Fail("'" + in + "': step refused at character " +
                    std::to_string(result.position + 1));
    if (result.code != LURD_OK && result.code != LURD_UNSOLVED)
        return Fail("'" + levelPath + "': " + ResultMessage(result.code));
    if (result.code == LURD_UNSOLVED)
        std::cerr << "haulmark-cli convert: note: the answer leaves some goal without a box\n";
    return Write(out, [&](std::ostream& o) {
        CArchive archive(o);
        archive.WriteString(ANSWER_HEADER);
        archive.WriteInt32(-1);
        archive.WriteInt32(-1);
        archive.WriteInt32(result.pushes + 1);
        auto writeState = [&archive](const GBoard& position) {
            GBoard state;
            state.CopyFrom(position);
            state.Normalize();
            state.Serialize(archive);
        };
        writeState(start);
        CheckLurdInput(start, lurd, writeState);
    });
}

// A level (XSB text or native document) to level text or a native document.
int LevelToLevel(const std::string& bytes, const std::string& in, const std::string& out) {
    GBoard board;
    // These stay at -1 for level text; only a native document can supply a destination, and the
    // .xsb branch tests destX to see whether one would be lost.
    int32_t destX = -1, destY = -1;
    if (LooksLikeNativeDocument(bytes)) {
        std::istringstream stream(bytes);
        NativeDocument document = ReadNativeDocument(stream);
        BoardWidth = document.width;
        BoardHeight = document.height;
        board.CopyFrom(document.board);
        destX = document.peopleDestX;
        destY = document.peopleDestY;
    } else {
        std::vector<LoadedLevel> levels;
        std::string error;
        // LoadLevels reads the file again from its path, so `bytes` served only to recognise the
        // format. From a collection just the first level is converted.
        if (!LoadLevels(in, 1, levels, error)) return Fail(error);
        UseLevelSize(levels.front());
        board.CopyFrom(levels.front().board);
    }
    if (HasExtension(out, ".xsb")) {
        // Losing the destination is a note and not an error: the level is still written and the
        // status depends on Write alone.
        if (destX >= 0)
            std::cerr << "haulmark-cli convert: note: level text cannot keep the destination "
                         "of people\n";
        return Write(out, [&](std::ostream& o) { WriteXsb(o, board); });
    }
    return Write(out, [&](std::ostream& o) { WriteNativeDocument(o, destX, destY, board); });
}

}  // namespace

// Chooses the conversion from the input's content first, then from --level, then from the file
// names. The helpers report their own errors and return the exit status, while exceptions from the
// readers are turned into messages here.
int ConvertMain(int argc, char** argv, int first) {
    Args args;
    std::string error;
    // When Parse succeeds `error` is still empty, which is how the message below tells a wrong
    // number of words from a bad option.
    if (!args.Parse(argc, argv, first, {{"level", true}}, error) || args.Positional().size() != 2) {
        std::cerr << "haulmark-cli convert: " << (error.empty() ? "expects IN OUT" : error) << '\n'
                  << "usage: haulmark-cli convert IN OUT [--level LEVEL]\n";
        return EXIT_USAGE;
    }
    const std::string& in = args.Positional()[0];
    const std::string& out = args.Positional()[1];
    std::string bytes;
    if (!ReadFileBytes(in, bytes, error)) return Fail(error);

    // The helpers overwrite the process-wide level size. It is put back after the catch blocks, so
    // their early returns and both caught exception types pass through the restoring lines.
    const int savedWidth = BoardWidth, savedHeight = BoardHeight;
    int status = EXIT_USAGE;
    try {
        // The order matters. An answer file is recognised by its bytes even when --level is given,
        // and the option then has no effect. With --level any other input is treated as LURD. The
        // name test comes before LevelToLevel so that a .txt input without a level gets a helpful
        // message instead of being parsed as a level.
        if (LooksLikeAnswerFile(bytes))
            status = AnswerToLurd(bytes, in, out);
        else if (args.Has("level"))
            status = LurdToAnswer(in, args.Get("level"), out);
        else if (HasExtension(in, ".txt") || HasExtension(out, ".slv"))
            status = Fail("LURD text needs --level LEVEL to replay from");
        else
            status = LevelToLevel(bytes, in, out);
    } catch (const ArchiveError& e) {
        status = Fail("'" + in + "': " + e.Message());
    } catch (const FileRefusal& e) {
        status = Fail("'" + in + "': " + e.what());
    }
    BoardWidth = savedWidth;
    BoardHeight = savedHeight;
    return status;
}

}  // namespace hm::cli
