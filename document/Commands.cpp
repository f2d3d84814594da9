#include "document/Commands.h"

#include <filesystem>
#include <ios>
#include <new>

#include "document/Document.h"
#include "document/Files.h"
#include "document/ResultMessages.h"
#include "document/SolveLimits.h"
#include "framework/Archive.h"
#include "framework/Language.h"
#include "framework/Options.h"
#include "framework/Services.h"
#include "solver4/ResultCodes.h"
#include "solver4/SolverState.h"

namespace hm {

bool g_bMethod1Enabled = false;

namespace {

using Doc = CTolvaneDoc;

// Enabling rules.
bool Always(const Doc&) {
    return true;
}
bool Never(const Doc&) {
    return false;
}
// Editing the level: edit mode, not playing it.
bool InEdit(const Doc& d) {
    return d.editMode && !d.playing;
}
bool InEditOrPlay(const Doc& d) {
    return d.editMode;
}
bool InAnswer(const Doc& d) {
    return !d.editMode;
}
bool CanUndo(const Doc& d) {
    if (d.playing) return d.play.CanUndo();
    return d.editMode && d.historyIndex > 0;
}
bool CanRedo(const Doc& d) {
    if (d.playing) return d.play.CanRedo();
    return d.editMode && d.historyIndex < d.history.GetSize() - 1;
}
bool CanPlay(const Doc& d) {
    return d.playing || (d.editMode && d.board.HasMan());
}
bool IsPlaying(const Doc& d) {
    return d.playing && !d.play.Reverse();
}
bool IsPlayingReverse(const Doc& d) {
    return d.playing && d.play.Reverse();
}
// Which levels are solved is asked of the library when the command runs; menus only
// look whether there is a collection to move through.
bool InCollection(const Doc& d) {
    return d.collection.levels.size() >= 2 && d.collection.current >= 0;
}
bool HasNextLevel(const Doc& d) {
    return d.collection.current + 1 < static_cast<int>(d.collection.levels.size());
}
bool HasPreviousLevel(const Doc& d) {
    return d.collection.current > 0 && !d.collection.levels.empty();
}
bool CanGoBack(const Doc& d) {
    return !d.editMode && d.step >= 1;
}
bool CanGoOn(const Doc& d) {
    return !d.editMode && d.step < d.answer.GetSize() - 1;
}
bool CanMoveBack(const Doc& d) {
    return !d.editMode && !d.Moves().Empty() && d.ShownMoves() > 0;
}
bool CanMoveOn(const Doc& d) {
    return !d.editMode && !d.Moves().Empty() && d.ShownMoves() < d.Moves().Moves();
}
bool LibraryOpen(const Doc& d) {
    return d.HasLibrary();
}
bool CanSaveSnapshot(const Doc& d) {
    return d.HasLibrary() && d.playing && d.play.Moves() > 0;
}
bool Method1Allowed(const Doc& d) {
    return InEdit(d) && g_bMethod1Enabled;
}

// The commands that leave a game in play mode going; every other command ends it first
// (the level itself was never changed by the game).
bool KeepsPlay(int id) {
    switch (id) {
        case ID_PLAY_MODE:
        case ID_REVERSE_PLAY:
        case ID_HINT:
        case ID_SOLVE_FROM_HERE:
        case ID_NEXT_UNSOLVED:  // the game goes on at the level it opens
        case ID_EDIT_UNDO:
        case ID_EDIT_REDO:
        case ID_EDIT_COPY:
        case ID_SAVE_SNAPSHOT:
        case ID_METHOD4_OPTIONS:
        case ID_APP_ABOUT:
            return true;
        default:
            return false;
    }
}

// Radio rules of the tools.
template <uint8_t TOOL>
bool ToolIs(const Doc& d) {
    // The tool is a template argument because the table holds plain function pointers, which
    // cannot carry a captured value.
    return d.tool == TOOL;
}
template <uint8_t TOOL>
void SelectTool(Doc& d) {
    d.tool = TOOL;
}

const CommandInfo TABLE[] = {
    // File
    {ID_FILE_NEW, "&New\tCtrl+N", "新建(&N)\tCtrl+N", Always, nullptr,
     [](Doc& d) { d.OnFileNew(); }},
    {ID_FILE_OPEN, "&Open...\tCtrl+O", "打开(&O)...\tCtrl+O", Always, nullptr,
     [](Doc& d) { d.OnFileOpen(); }},
    {ID_OPEN_XSB, "Open from &text (xsb) file...", "打开文本格式文件...", Always, nullptr,
     [](Doc& d) { d.OnOpenXsb(); }},
    {ID_PREVIOUS_LEVEL, "Previo&us level\tCtrl+PgUp", "上一关(&U)\tCtrl+PgUp", HasPreviousLevel,
     nullptr, [](Doc& d) { d.OnPreviousLevel(); }},
    {ID_NEXT_LEVEL, "Next &level\tCtrl+PgDown", "下一关(&L)\tCtrl+PgDown", HasNextLevel, nullptr,
     [](Doc& d) { d.OnNextLevel(); }},
    {ID_NEXT_UNSOLVED, "Next unsol&ved level\tCtrl+Shift+PgDown",
     "下一个未解决的关卡(&V)\tCtrl+Shift+PgDown", InCollection, nullptr,
     [](Doc& d) { d.OnNextUnsolvedLevel(); }},
    {ID_EXPORT_SOLUTIONS, "Ex&port with solutions...", "导出关卡及解法(&P)...", LibraryOpen,
     nullptr, [](Doc& d) { d.OnExportSolutions(); }},
    {ID_FILE_SAVE, "&Save\tCtrl+S", "保存(&S)\tCtrl+S", InEdit, nullptr,
     [](Doc& d) { d.OnFileSave(); }},
    {ID_FILE_SAVE_AS, "S&ave as...", "另存为(&A)...", InEdit, nullptr,
     [](Doc& d) { d.OnFileSaveAs(); }},
    {ID_SAVE_XSB, "Save as t&ext (xsb) file...", "保存为文本格式文件...", InEdit, nullptr,
     [](Doc& d) { d.OnSaveXsb(); }},
    // Edit
    {ID_EDIT_UNDO, "&Undo\tCtrl+Z, BackSpace", "撤消(&U)\tCtrl+Z, BackSpace", CanUndo, nullptr,
     [](Doc& d) { d.OnUndo(); }},
    {ID_EDIT_REDO, "&Redo\tCtrl+Y, \\", "重做(&R)\tCtrl+Y, \\", CanRedo, nullptr,
     [](Doc& d) { d.OnRedo(); }},
    {ID_EDIT_COPY, "&Copy\tCtrl+C", "复制(&C)\tCtrl+C", InEditOrPlay, nullptr,
     [](Doc& d) { d.OnCopy(); }},
    {ID_EDIT_PASTE, "P&aste\tCtrl+V", "粘贴(&A)\tCtrl+V", InEdit, nullptr,
     [](Doc& d) { d.OnPaste(); }},
    {ID_TOOL_WALL, "&Wall\t0", "墙(&W)\t0", InEdit, ToolIs<TOOL_WALL>, SelectTool<TOOL_WALL>},
    {ID_TOOL_FLOOR, "&Floor\t1", "地板(&N)\t1", InEdit, ToolIs<TOOL_FLOOR>, SelectTool<TOOL_FLOOR>},
    {ID_TOOL_BOX, "&Box\t2", "箱子(&B)\t2", InEdit, ToolIs<TOOL_BOX>, SelectTool<TOOL_BOX>},
    {ID_TOOL_PEOPLE, "&People\t3", "人(&P)\t3", InEdit, ToolIs<TOOL_PEOPLE>,
     SelectTool<TOOL_PEOPLE>},
    {ID_HINT_TOGGLE_GOAL, "Right Click to toggle destination", "鼠标右键切换是否目标点", Never,
     nullptr, nullptr},
    {ID_TOOL_DEST_OF_PEOPLE, "&Destination of people", "目标人位置", InEdit,
     ToolIs<TOOL_DEST_OF_PEOPLE>, SelectTool<TOOL_DEST_OF_PEOPLE>},
    {ID_TOOL_TRY_PLAY, "&Try play", "试玩", InEdit, ToolIs<TOOL_TRY_PLAY>,
     SelectTool<TOOL_TRY_PLAY>},
    {ID_PLAY_MODE, "Pla&y mode\tCtrl+P", "游戏模式(&Y)\tCtrl+P", CanPlay, IsPlaying,
     [](Doc& d) { d.OnPlayMode(); }},
    {ID_REVERSE_PLAY, "Re&verse play\tCtrl+R", "倒推模式(&V)\tCtrl+R", CanPlay, IsPlayingReverse,
     [](Doc& d) { d.OnReversePlay(); }},
    {ID_HINT, "&Hint\tCtrl+H", "提示(&H)\tCtrl+H", IsPlaying, nullptr, [](Doc& d) { d.OnHint(); }},
    {ID_EDIT_MODE, "&Edit mode", "编辑模式(&E)", InAnswer, nullptr, [](Doc& d) { d.OnEditMode(); }},
    {ID_SET_SIZE, "&Set size", "设大小(&S)", InEdit, nullptr, [](Doc& d) { d.OnSetSize(); }},
    {ID_RESIZE, "Resi&ze...", "调整大小(&Z)...", InEdit, nullptr, [](Doc& d) { d.OnResize(); }},
    // Solve: the solvers supply their work through command hooks.
    {ID_METHOD1, "Method1(Varnel2.07)\tF6", "求解算法1(Varnel2.07)\tF6", Method1Allowed, nullptr,
     [](Doc& d) { d.OnSolveMethod1(); }},
    {ID_METHOD4, "Method4\tF8", "求解算法4\tF8", InEdit, nullptr,
     [](Doc& d) { d.OnSolve(ID_METHOD4); }},
    {ID_METHOD4_BEST_PUSH, "Method4-BestPush\tF9", "求解算法4-最优推动\tF9", InEdit, nullptr,
     [](Doc& d) { d.OnSolve(ID_METHOD4_BEST_PUSH); }},
    {ID_METHOD4_BEST_PUSH_MOVE, "Method4-BestPush (with best move)\tCtrl+F9",
     "求解算法4-最优推动(其次保证最优移动)\tCtrl+F9", InEdit, nullptr,
     [](Doc& d) { d.OnSolve(ID_METHOD4_BEST_PUSH_MOVE); }},
    {ID_METHOD4_BEST_MOVE_PUSH, "Method4-BestMove (with best push)\tF10",
     "求解算法4-最优移动(其次保证最优推动)\tF10", InEdit, nullptr,
     [](Doc& d) { d.OnSolve(ID_METHOD4_BEST_MOVE_PUSH); }},
    {ID_STRONG_SOLVE, "&Strong solve\tShift+F8", "强力求解(&S)\tShift+F8", InEdit, nullptr,
     [](Doc& d) { d.OnSolveStrong(); }},
    {ID_SOLVE_FROM_HERE, "Solve from &here\tCtrl+F8", "从当前局面求解(&H)\tCtrl+F8", IsPlaying,
     nullptr, [](Doc& d) { d.OnSolveFromHere(); }},
    {ID_METHOD4_OPTIONS, "Method&4 options...", "算法&4设定...", Always, nullptr,
     [](Doc& d) { d.OnMethod4Options(); }},
    // Answer
    {ID_LOAD_ANSWER, "&Load answer...", "载入解法(&L)...", Always, nullptr,
     [](Doc& d) { d.OnLoadAnswer(); }},
    {ID_SAVE_ANSWER, "&Save answer...", "保存解法(&S)...", InAnswer, nullptr,
     [](Doc& d) { d.OnSaveAnswer(); }},
    {ID_LOAD_LURD, "Load &text format (LrUd) answer...", "载入LrUd格式解法(&T)...", Always, nullptr,
     [](Doc& d) { d.OnLoadLurd(); }},
    {ID_EXPORT_LURD, "&Convert to text format(LrUd) answer...", "转为LrUD格式(&C)...", InAnswer,
     nullptr, [](Doc& d) { d.OnExportLurd(); }},
    {ID_SOLUTIONS, "Sol&utions...", "解法库(&U)...", LibraryOpen, nullptr,
     [](Doc& d) { d.OnSolutions(); }},
    {ID_SAVE_SNAPSHOT, "Save p&osition to the library", "保存局面到解法库(&O)", CanSaveSnapshot,
     nullptr, [](Doc& d) { d.OnSaveSnapshot(); }},
    {ID_OPTIMIZE, "&Optimize answer...\tF4", "优化解法(&O)...\tF4", InAnswer, nullptr,
     [](Doc& d) { d.OnOptimizeAnswer(); }},
    // View
    {ID_FIRST, "&First\tHome", "最初\tHome", CanGoBack, nullptr, [](Doc& d) { d.OnFirst(); }},
    {ID_PREVIOUS, "&Previous\tPgUp", "前一步\tPgUp", CanGoBack, nullptr,
     [](Doc& d) { d.OnPrevious(); }},
    {ID_NEXT, "&Next\tPgDown", "下一步\tPgDown", CanGoOn, nullptr, [](Doc& d) { d.OnNext(); }},
    {ID_LAST, "&Last\tEnd", "最后\tEnd", CanGoOn, nullptr, [](Doc& d) { d.OnLast(); }},
    {ID_PREVIOUS_MOVE, "Previous &move\tLeft", "上一个移动(&M)\tLeft", CanMoveBack, nullptr,
     [](Doc& d) { d.OnPreviousMove(); }},
    {ID_NEXT_MOVE, "Next m&ove\tRight", "下一个移动(&O)\tRight", CanMoveOn, nullptr,
     [](Doc& d) { d.OnNextMove(); }},
    // Help
    {ID_APP_ABOUT, "&About...", "关于 Haulmark(&A)...", Always, nullptr,
     [](Doc&) { Framework().RunAboutDialog(); }},
};

}  // namespace

std::span<const CommandInfo> CommandTable() {
    return TABLE;
}

// A linear search that returns the first match, so a repeated id would hide the later entry. The
// pointer refers to the static table and stays valid while the program runs.
const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& command : TABLE)
        if (command.id == id) return &command;
    return nullptr;
}

std::string CommandCaption(const CommandInfo& command) {
    return Pick(command.english, command.chinese);
}

std::string ShortcutText(const CommandInfo& command) {
    // The English caption serves whichever language is current. For the Save entry the tab is at
    // index 5, after "&Save", and the text from index 6 is Ctrl+S.
    std::string caption = command.english;
    size_t tab = caption.find('\t');
    return tab == std::string::npos ? std::string() : caption.substr(tab + 1);
}

bool CTolvaneDoc::IsEnabled(int id) const {
    const CommandInfo* command = FindCommand(id);
    return command != nullptr && command->enabled(*this);
}

bool CTolvaneDoc::IsChecked(int id) const {
    const CommandInfo* command = FindCommand(id);
    return command != nullptr && command->checked != nullptr && command->checked(*this);
}

// True means the command was accepted, not that it succeeded: a failure inside the action is shown
// by Guarded, and the result of Guarded is dropped here.
bool CTolvaneDoc::Execute(int id) {
    const CommandInfo* command = FindCommand(id);
    if (command == nullptr || !command->enabled(*this)) return false;
    if (command->action == nullptr) return true;
    // The game ends before the action runs, so the action works on the level and not on the game.
    if (playing && !KeepsPlay(id)) playing = false;
    Guarded([&] { command->action(*this); });
    // The step commands and the tool selection only change fields, so this redraw is what shows
    // their result; it also runs after a failure that Guarded reported.
    Redraw();
    return true;
}

// Other exception types pass through to the caller. Nothing is rolled back here, so an action has
// to finish the work that can fail before it changes the document, as Serialize does when loading.
bool CTolvaneDoc::Guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::bad_alloc&) {
        ShowResultMessage(RESULT_OUT_OF_MEMORY);
    } catch (const ArchiveError& error) {
        Framework().MessageBox(error.Message());
    } catch (const FileRefusal& error) {
        Framework().MessageBox(error.what());
    } catch (const std::ios_base::failure&) {
        Framework().MessageBox(Pick("A file could not be read or written.", "文件读写失败。"));
    } catch (const std::filesystem::filesystem_error&) {
        Framework().MessageBox(Pick("A file could not be read or written.", "文件读写失败。"));
    }
    return false;
}

void CTolvaneDoc::OnMethod4Options() {
    // The dialog edits the solver's settings; the volume-set time and the solve limits
    // are also persisted options, the skip-phase choices last until the program ends.
    SolverSettings& settings = Settings();
    Method4OptionsDialogData data;
    data.timeLimit = settings.maxVolumeTime;
    data.skipPhase1 = settings.skipPhase1 != 0;
    data.skipPhase2 = settings.skipPhase2 != 0;
    data.memoryLimit =
        settings.maxSolveMemoryMb > 0 ? settings.maxSolveMemoryMb : DefaultSolveMemoryMb();
    data.solveTimeLimit = settings.maxSolveTime;
    if (!Framework().RunMethod4OptionsDialog(data)) return;
    if (data.skipPhase1 && data.skipPhase2) {
        Framework().MessageBox(Pick("Can not disable phase 1 & phase 2 at the same time.",
                                    "不能同时禁止目标宏两个阶段。"));
        return;
    }
    settings.maxVolumeTime = data.timeLimit;
    settings.skipPhase1 = data.skipPhase1 ? 1 : 0;
    settings.skipPhase2 = data.skipPhase2 ? 1 : 0;
    // The default budget stays the default (0) so that it follows the machine.
    settings.maxSolveMemoryMb = data.memoryLimit == DefaultSolveMemoryMb() ? 0 : data.memoryLimit;
    settings.maxSolveTime = data.solveTimeLimit;
    PersistedOptions().solver4MaxVolumeTime = data.timeLimit;
    PersistedOptions().solver4MaxSolveMemory = settings.maxSolveMemoryMb;
    PersistedOptions().solver4MaxSolveTime = settings.maxSolveTime;
}

}  // namespace hm
