#include "cli/AnswerInput.h"

#include <sstream>

#include "cli/LevelFile.h"
#include "document/AnswerFileText.h"
#include "document/Files.h"
#include "document/Lurd.h"
#include "document/LurdCommands.h"
#include "framework/Archive.h"

namespace hm::cli {

bool ReadAnswerText(const std::string& path, std::string& lurd, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    if (!LooksLikeAnswerFile(bytes)) {
        // The text as it stands, once it is known to expand: replays go through
        // ReplayLurdInput, which reports refused steps at their place in this text.
        std::string letters, why;
        size_t at = 0;
        if (!ExpandLurdInput(bytes, letters, at, why)) {
            error = "'" + path + "': " + why;
            return false;
        }
        lurd = std::move(bytes);
        return true;
    }
    try {
        std::istringstream in(bytes);
        // State by state: only the text is kept.
        AnswerFileText data = ReadAnswerFileText(in);
        if (data.width != BoardWidth || data.height != BoardHeight) {
            error = "'" + path + "': the answer is for a level of another size";
            return false;
        }
        LurdText& text = data.lurd;
        if (!text.AllStraightPushes()) {
            error = "'" + path + "': " + NotAPushMessage(text.badStep);
            return false;
        }
        lurd = std::move(text.text);
        return true;
    } catch (const ArchiveError& e) {
        error = "'" + path + "': " + e.Message();
    } catch (const FileRefusal& e) {
        error = "'" + path + "': " + e.what();
    }
    return false;
}

}  // namespace hm::cli
