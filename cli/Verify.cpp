// haulmark-cli verify LEVEL ANSWER [--level N]: replays an answer on a level and prints
// one line: the replay code, the pushes and moves made, and the outcome.

#include <iostream>

#include "cli/AnswerInput.h"
#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/LevelFile.h"
#include "document/LurdCheck.h"
#include "document/ResultMessages.h"

namespace hm::cli {

int VerifyMain(int argc, char** argv, int first) {
    Args args;
    std::string error;
    if (!args.Parse(argc, argv, first, {{"level", true}}, error) || args.Positional().size() != 2) {
        std::cerr << "haulmark-cli verify: " << (error.empty() ? "expects LEVEL ANSWER" : error)
                  << '\n'
                  << "usage: haulmark-cli verify LEVEL ANSWER [--level N]\n";
        return EXIT_USAGE;
    }
    int64_t number = 1;
    if (!args.GetInt("level", 1, 1000000, number, error)) {
        std::cerr << "haulmark-cli verify: " << error << '\n';
        return EXIT_USAGE;
    }
    std::vector<LoadedLevel> levels;
    if (!LoadLevels(args.Positional()[0], static_cast<int>(number), levels, error)) {
        std::cerr << "haulmark-cli verify: " << error << '\n';
        return EXIT_USAGE;
    }
    const int savedWidth = BoardWidth, savedHeight = BoardHeight;
    UseLevelSize(levels.front());
    std::string lurd;
    int status = EXIT_USAGE;
    if (!ReadAnswerText(args.Positional()[1], lurd, error)) {
        std::cerr << "haulmark-cli verify: " << error << '\n';
    } else {
        // Only the current position is kept: a short run-length text may stand for
        // millions of pushes.
        ReplayResult result = CheckLurdInput(levels.front().board, lurd);
        std::cout << "code=" << result.code << " pushes=" << result.pushes
                  << " moves=" << result.moves << ' ';
        switch (result.code) {
            case LURD_OK:
                std::cout << "solved";
                break;
            case LURD_UNSOLVED:
                std::cout << "unsolved";
                break;
            case LURD_BAD_CHAR:
                std::cout << "refused at character " << result.position + 1;
                break;
            default:
                std::cout << "invalid level: " << ResultMessage(result.code);
                break;
        }
        std::cout << '\n';
        status = result.code == LURD_OK ? EXIT_OK : EXIT_FAILED;
    }
    BoardWidth = savedWidth;
    BoardHeight = savedHeight;
    return status;
}

}  // namespace hm::cli
