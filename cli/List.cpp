// haulmark-cli list COLLECTION [--json]: one line per level of a file (its number,
// title, size and boxes), so that other tools can share the levels out between
// processes or machines (solve FILE --level N).

#include <iostream>

#include "cli/Args.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/LevelFile.h"

namespace hm::cli {

int ListMain(int argc, char** argv, int first) {
    Args args;
    std::string error;
    if (!args.Parse(argc, argv, first, {{"json", false}}, error) || args.Positional().size() != 1) {
        std::cerr << "haulmark-cli list: " << (error.empty() ? "expects one COLLECTION" : error)
                  << '\n'
                  << "usage: haulmark-cli list COLLECTION [--json]\n";
        return EXIT_USAGE;
    }
    const std::string& path = args.Positional()[0];
    std::vector<CollectionLevel> levels;
    if (!SplitLevelFile(path, levels, error)) {
        std::cerr << "haulmark-cli list: " << error << '\n';
        return EXIT_USAGE;
    }
    const bool json = args.Has("json");
    int status = EXIT_OK;
    LoadedLevel level;
    for (const CollectionLevel& text : levels) {
        // A level whose text is refused is listed with the reader's message.
        const bool read = ReadIndexedLevel(path, text, level, error);
        int boxes = 0;
        for (int y = 0; read && y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                if ((level.board.At(x, y) & CELL_BOX) != 0) ++boxes;
        const int width = read ? level.width : 0, height = read ? level.height : 0;
        if (!read) status = EXIT_FAILED;
        if (json) {
            std::cout << "{\"file\":" << JsonString(path) << ",\"level\":" << text.number
                      << ",\"title\":" << JsonString(text.title) << ",\"width\":" << width
                      << ",\"height\":" << height << ",\"boxes\":" << boxes;
            if (!read) std::cout << ",\"error\":" << JsonString(error);
            std::cout << "}\n";
        } else {
            std::cout << "level=" << text.number << " width=" << width << " height=" << height
                      << " boxes=" << boxes;
            if (!read) std::cout << " error=" << error;
            std::cout << " title=" << text.title << '\n';
        }
    }
    return status;
}

}  // namespace hm::cli
