// The framework's New, Open, Save and Save As steps, the level text (XSB) commands and
// the answer file commands. Every reader works on temporary storage and every writer
// replaces its target atomically, so a refused or failed file leaves both the document
// and the file on disk as they were.

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <sstream>

#include "board/Xsb.h"
#include "document/AtomicFile.h"
#include "document/Document.h"
#include "document/FileKind.h"
#include "document/Files.h"
#include "document/LurdCommands.h"
#include "document/ResultMessages.h"
#include "framework/Archive.h"
#include "framework/Language.h"
#include "framework/Services.h"
#include "solver4/ResultCodes.h"

namespace hm {

namespace {

constexpr const char* XSB_FILTER = "xsb Files (*.xsb)|*.xsb|All Files (*.*)|*.*||";
constexpr const char* ANSWER_FILTER = "Box Solve Files (*.Slv)|*.Slv||";
// Loading also offers the LURD text files the export command writes and other programs'
// .sol files.
constexpr const char* ANSWER_LOAD_FILTER =
    "Box Solve Files (*.Slv)|*.Slv|LRUD Answer Files (*.txt;*.sol)|*.txt;*.sol||";
constexpr const char* DOCUMENT_FILTER = "All Files (*.*)|*.*||";

// The open chooser of Open, which tells every kind of file apart by its content.
const char* OpenAnyFilter() {
    return Pick(
        "Documents, answers and levels (*.*)|*.*|Level text (*.xsb;*.sok;*.txt)|"
        "*.xsb;*.sok;*.txt|Answer files (*.Slv;*.sol)|*.Slv;*.sol|Documents (*.*)|*.*||",
        "文档、解法和关卡 (*.*)|*.*|关卡文本 (*.xsb;*.sok;*.txt)|*.xsb;*.sok;*.txt|"
        "解法文件 (*.Slv;*.sol)|*.Slv;*.sol|文档 (*.*)|*.*||");
}

// The message for a file that could not be read into memory.
void ShowReadFailed(InputRead read) {
    if (read == InputRead::TOO_LARGE)
        Framework().MessageBox(Pick("The file is too large to open.", "文件太大，无法打开。"));
    else
        Framework().MessageBox(Pick("Failed to open input file.", "打开文件失败。"));
}

void ShowOpenOutputFailed() {
    Framework().MessageBox(Pick("Failed to open output file.", "打开文件失败。"));
}

std::string TitleOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// The open chooser and the whole chosen file in `bytes`; nothing when the user cancels
// or the file cannot be read (that failure shown).
std::optional<FileChoice> ChooseAndRead(const FileDialogRequest& request, std::string& bytes) {
    auto choice = Framework().OpenFileDialog(request);
    if (!choice) return std::nullopt;
    if (const InputRead read = ReadWholeFile(choice->path, bytes); read != InputRead::OK) {
        ShowReadFailed(read);
        return std::nullopt;
    }
    return choice;
}

// The save chooser (asking before replacing a file) and the atomic write; a failed
// write is shown.
void ChooseAndWrite(const std::string& initialName, const char* filter,
                    const std::function<void(std::ostream&)>& write) {
    FileDialogRequest request;
    request.initialName = initialName;
    request.filter = filter;
    request.overwritePrompt = true;
    auto choice = Framework().SaveFileDialog(request);
    if (!choice) return;
    if (!WriteFileAtomically(choice->path, write)) ShowOpenOutputFailed();
}

}  // namespace

bool CTolvaneDoc::SaveModified() {
    if (!modified_) return true;
    switch (Framework().AskSaveChanges(title_)) {
        case SaveChoice::YES:
            return OnFileSave();
        case SaveChoice::NO:
            return true;
        case SaveChoice::CANCEL:
            break;
    }
    return false;
}

void CTolvaneDoc::OnFileNew() {
    if (!SaveModified()) return;
    OnNewDocument();
    ForgetCollection();
    title_ = Pick("Untitled", "无标题");
}

void CTolvaneDoc::OnFileOpen() {
    if (!SaveModified()) return;
    FileDialogRequest request;
    request.filter = OpenAnyFilter();
    auto choice = Framework().OpenFileDialog(request);
    if (!choice) return;
    OpenAnyFile(choice->path);
}

bool CTolvaneDoc::OnOpenDocument(const std::string& path) {
    std::string bytes;
    if (const InputRead read = ReadWholeFile(path, bytes); read != InputRead::OK) {
        ShowReadFailed(read);
        return false;
    }
    return OpenNativeBytes(path, bytes);
}

bool CTolvaneDoc::OpenNativeBytes(const std::string& path, const std::string& bytes) {
    try {
        std::istringstream in(bytes);
        CArchive archive(in);
        Serialize(archive);
    } catch (const ArchiveError& error) {
        Framework().MessageBox(error.Message());
        return false;
    } catch (const FileRefusal& error) {
        Framework().MessageBox(error.what());
        return false;
    } catch (const std::bad_alloc&) {
        ShowResultMessage(RESULT_OUT_OF_MEMORY);
        return false;
    }
    pathName_ = path;
    title_ = TitleOf(path);
    modified_ = false;
    Redraw();
    return true;
}

bool CTolvaneDoc::OnSaveDocument(const std::string& path) {
    bool saved = WriteFileAtomically(path, [this](std::ostream& out) {
        CArchive archive(out);
        Serialize(archive);
    });
    if (!saved) {
        Framework().MessageBox(Pick("Failed to save the document.", "保存文档失败。"));
        return false;
    }
    pathName_ = path;
    title_ = TitleOf(path);
    modified_ = false;
    return true;
}

bool CTolvaneDoc::OnFileSave() {
    if (pathName_.empty()) return OnFileSaveAs();
    return OnSaveDocument(pathName_);
}

bool CTolvaneDoc::OnFileSaveAs() {
    FileDialogRequest request;
    request.initialName = pathName_.empty() ? title_ : pathName_;
    request.filter = DOCUMENT_FILTER;
    request.overwritePrompt = true;
    auto choice = Framework().SaveFileDialog(request);
    if (!choice) return false;
    return OnSaveDocument(choice->path);
}

void CTolvaneDoc::OnOpenXsb() {
    // The save-changes prompt and the file.
    if (!SaveModified()) return;
    FileDialogRequest request;
    request.defaultExt = "xsb";
    request.filter = XSB_FILTER;
    std::string bytes;
    auto choice = ChooseAndRead(request, bytes);
    if (!choice) return;

    // Read into a fresh board; the reader sets the level size only on
    // success.
    std::istringstream in(bytes);
    GBoard read;
    const int oldWidth = BoardWidth, oldHeight = BoardHeight;
    int code = ReadXsb(in, read);
    if (code != XSB_OK) {
        BoardWidth = oldWidth;
        BoardHeight = oldHeight;
        Framework().MessageBox(XsbMessage(code));
        return;
    }

    // Install it: edit mode, the board in editing form, a fresh history; the level
    // belongs to no collection.
    InstallTextLevel(read, BoardWidth, BoardHeight, choice->title);
    ForgetCollection();
}

void CTolvaneDoc::InstallTextLevel(const GBoard& read, int width, int height,
                                   const std::string& title) {
    BoardWidth = width;
    BoardHeight = height;
    editMode = true;
    playing = false;
    board.CopyFrom(read);
    TakeManFromCells(board);
    // Level text carries no people destination and is not a document file, so both
    // are cleared.
    ResetHistory();
    peopleDestX = peopleDestY = -1;
    pathName_.clear();
    title_ = title;
    modified_ = false;
    Redraw();
}

void CTolvaneDoc::OnSaveXsb() {
    ChooseAndWrite(DerivedFileName(".xsb"), XSB_FILTER,
                   [this](std::ostream& out) { WriteXsb(out, board); });
}

void CTolvaneDoc::OnSaveAnswer() {
    ChooseAndWrite(DerivedFileName(".Slv"), ANSWER_FILTER, [this](std::ostream& out) {
        WriteAnswerFile(out, peopleDestX, peopleDestY, answer);
    });
}

void CTolvaneDoc::OnLoadAnswer() {
    // The save-changes prompt and the file.
    if (!SaveModified()) return;
    FileDialogRequest request;
    request.defaultExt = "Slv";
    request.initialName = DerivedFileName(".Slv");
    request.filter = ANSWER_LOAD_FILTER;
    // The whole file into temporary storage (refusals throw and reach the
    // command's message; nothing of the document has changed by then).
    std::string bytes;
    auto choice = ChooseAndRead(request, bytes);
    if (!choice) return;
    // A LURD text file is replayed from the level as a typed text would be; around its
    // moves it may have a title, comments and a "Solution" header line.
    if (!LooksLikeAnswerFile(bytes) && LooksLikeLurdText(bytes)) {
        const std::optional<std::string_view> moves = AnswerTextMoves(bytes);
        LoadLurdText(moves ? std::string(*moves) : bytes);
        return;
    }
    InstallAnswerFile(bytes, choice->title);
}

void CTolvaneDoc::InstallAnswerFile(const std::string& bytes, const std::string& title) {
    std::istringstream in(bytes);
    AnswerFileData data = ReadAnswerFile(in);

    // Still on the side: the level's start position in editing form (the man only
    // where the first state has him).
    BoardWidth = data.width;
    BoardHeight = data.height;
    GBoard start;
    start.CopyFrom(data.answer.GetAt(0));
    for (int y = 0; y < BoardHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            if ((start.At(x, y) & 0x30) == CELL_MAN) start.At(x, y) &= CELL_GOAL;
    start.At(start.manX, start.manY) |= CELL_MAN;

    // Install, start position and answer together; nothing below allocates.
    board.CopyFrom(start);
    peopleDestX = data.peopleDestX;
    peopleDestY = data.peopleDestY;
    ResetHistory();
    title_ = title;
    // The document's file is not the answer file: a later Save must ask for a name.
    pathName_.clear();
    modified_ = false;
    ForgetCollection();  // the answer file's level is not the collection's
    InstallAnswer(std::move(data.answer));
}

}  // namespace hm
