// The document driven by a script of commands, clicks and scripted user answers taken
// from the input. After every action the document must hold together (history, answer
// and step within their bounds, the man inside the level), the solver's settings must
// be as the action found them unless it was the options dialog, and a document saved
// under a new name must open again to the same level.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "FuzzInput.h"
#include "document/Commands.h"
#include "document/Document.h"

namespace {

using namespace hm;

// A small state limit for the solve and optimize commands: each input stays quick.
constexpr int FUZZ_STATE_LIMIT = 2000;

// The folder the documents are saved to, one per process, removed with everything in it
// when the process ends (runs over the seeds would otherwise leave one behind each time).
class WorkFolderHolder {
public:
    WorkFolderHolder()
        : path_(std::filesystem::temp_directory_path() /
                ("hm-fuzz-document-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~WorkFolderHolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WorkFolderHolder(const WorkFolderHolder&) = delete;
    WorkFolderHolder& operator=(const WorkFolderHolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& WorkFolder() {
    static const WorkFolderHolder folder;
    return folder.Path();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void CheckWhole(const CTolvaneDoc& doc) {
    fuzz::Check(
        BoardWidth >= 1 && BoardWidth <= MAX_SIZE && BoardHeight >= 1 && BoardHeight <= MAX_SIZE,
        "level size out of range");
    fuzz::Check(doc.history.GetSize() >= 1 && doc.historyIndex >= 0 &&
                    doc.historyIndex < doc.history.GetSize(),
                "undo position outside the history");
    if (!doc.editMode)
        fuzz::Check(doc.answer.GetSize() >= 1 && doc.step >= 0 && doc.step < doc.answer.GetSize(),
                    "answer step outside the answer");
    if (doc.board.HasMan())
        fuzz::Check(IsInsideLevel(doc.board.manX, doc.board.manY), "the man is outside the level");
    if (doc.HasPeopleDestination())
        fuzz::Check(IsInsideLevel(doc.peopleDestX, doc.peopleDestY),
                    "the destination of people is outside the level");
}

// Saves the document under a new name and opens that file in a second document: the
// level and the destination of people must come back unchanged.
void SaveAndReopen(CTolvaneDoc& doc, HeadlessServices& services) {
    if (!doc.IsEnabled(ID_FILE_SAVE_AS)) return;
    const auto path = WorkFolder() / "saved.hmk";
    std::filesystem::remove(path);
    services.saveChoices.push_front(FileChoice{path.string(), "saved"});
    if (!doc.Execute(ID_FILE_SAVE_AS) || !std::filesystem::exists(path)) return;
    const int width = BoardWidth, height = BoardHeight;
    CTolvaneDoc other;
    fuzz::Check(other.OnOpenDocument(path.string()), "a saved document does not open");
    fuzz::Check(BoardWidth == width && BoardHeight == height, "a saved document changed size");
    fuzz::Check(other.board.Equals(doc.board), "a saved document changed its level");
    fuzz::Check(other.peopleDestX == doc.peopleDestX && other.peopleDestY == doc.peopleDestY,
                "a saved document moved the destination of people");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessServices services;
    fuzz::FreshProcessState(services);
    g_bMethod1Enabled = false;
    Settings().maxStates = FUZZ_STATE_LIMIT;
    Settings().maxVolumeTime = 1;
    fuzz::Bytes input(data, size);

    services.sizeDialog = [&input](SizeDialogData& d) {
        d.width = input.Below(64);
        d.height = input.Below(64);
        return (input.Byte() & 1) != 0;
    };
    services.lurdInputDialog = [&input](LurdInputDialogData& d) {
        d.text = input.Take(input.Byte());
        return true;
    };
    services.optimizeDialog = [&input](OptimizeDialogData& d) {
        d.numBoxes = 2 + input.Below(4);
        d.quality = input.Below(2);
        d.mode = input.Below(3);
        d.maxStates = 1 + input.Below(FUZZ_STATE_LIMIT);
        d.beginStep = input.Below(8);
        return true;
    };
    services.method4OptionsDialog = [&input](Method4OptionsDialogData& d) {
        d.timeLimit = input.Below(2);
        d.skipPhase1 = (input.Byte() & 1) != 0;
        d.skipPhase2 = (input.Byte() & 1) != 0;
        return true;
    };

    const auto commands = CommandTable();
    const auto inputFile = WorkFolder() / "input";
    {
        CTolvaneDoc doc;
        for (int action = 0; action < 64 && !input.Empty(); ++action) {
            const SolverSettings before = Settings();
            bool optionsDialog = false;
            switch (input.Below(10)) {
                case 0:
                case 1: {
                    const int id = commands[static_cast<size_t>(
                                                input.Below(static_cast<int>(commands.size())))]
                                       .id;
                    optionsDialog = id == ID_METHOD4_OPTIONS;
                    doc.Execute(id);
                    break;
                }
                case 2: {
                    const int x = input.Below(BoardWidth + 2) - 1;
                    const int y = input.Below(BoardHeight + 2) - 1;
                    doc.ApplyTool(x, y, (input.Byte() & 1) != 0);
                    break;
                }
                case 3: {
                    const int x = input.Below(BoardWidth + 2) - 1;
                    const int y = input.Below(BoardHeight + 2) - 1;
                    doc.ToggleGoal(x, y);
                    break;
                }
                case 4:
                    services.yesNoAnswers.push_back((input.Byte() & 1) != 0);
                    break;
                case 5:
                    // A file of the next bytes for the next open command.
                    WriteFile(inputFile, input.Take(input.Byte() * 8u));
                    services.openChoices.push_back(FileChoice{inputFile.string(), "input"});
                    break;
                case 6:
                    services.saveChoices.push_back(
                        FileChoice{(WorkFolder() / "output").string(), "output"});
                    break;
                case 7:
                    services.saveChangesAnswers.push_back(static_cast<SaveChoice>(input.Below(3)));
                    break;
                case 8:
                    services.openChoices.push_back(std::nullopt);
                    break;
                case 9:
                    SaveAndReopen(doc, services);
                    break;
            }
            CheckWhole(doc);
            const SolverSettings& after = Settings();
            fuzz::Check(after.maxStates == before.maxStates &&
                            after.endManCol == before.endManCol &&
                            after.endManRow == before.endManRow,
                        "a command left the solver's run settings changed");
            if (!optionsDialog)
                fuzz::Check(after.maxVolumeTime == before.maxVolumeTime &&
                                after.skipPhase1 == before.skipPhase1 &&
                                after.skipPhase2 == before.skipPhase2,
                            "a command changed the solver options");
        }
    }
    ReleaseStatePool();
    SetFramework(nullptr);
    return 0;
}
