// Play mode and the clipboard commands.

#include <sstream>

#include "board/LevelCollection.h"
#include "board/Xsb.h"
#include "document/Document.h"
#include "document/FileKind.h"
#include "framework/Language.h"
#include "framework/Services.h"

namespace hm {

void CTolvaneDoc::OnPlayMode() {
    if (playing && !play.Reverse()) {
        // The game was played on a copy: the level, its history and the modified flag
        // are as they were before it.
        playing = false;
        return;
    }
    playing = false;  // a reverse game gives way to a forward one
    if (!editMode || !board.HasMan()) return;
    play.Start(board);
    playing = true;
    deadWarnedAt_ = -1;
    deadCheck_.Prepare(board);
}

void CTolvaneDoc::PlayStep(char letter) {
    if (!playing) return;
    const bool solvedBefore = play.IsSolved();
    play.Step(letter);
    AfterPlayStep(solvedBefore);
}

void CTolvaneDoc::PlayClick(int x, int y) {
    if (!playing) return;
    const bool solvedBefore = play.IsSolved();
    play.Click(x, y);
    AfterPlayStep(solvedBefore);
}

void CTolvaneDoc::AfterPlayStep(bool solvedBefore) {
    Redraw();
    if (play.Reverse()) {
        if (play.Pushes() > 0 && play.ReachedStart()) FinishReverseGame();
        return;
    }
    WarnIfDead();
    if (solvedBefore || !play.IsSolved()) return;
    KeepInLibrary(play.Lurd(), ORIGIN_PLAY);
    MarkLevelSolved();
    const std::string solved =
        Format(Pick("Solved in %d moves, %d pushes.", "过关！共移动%d步，推动%d次。"), play.Moves(),
               play.Pushes());
    const int next = NextUnsolvedLevel();
    if (next < 0) {
        Framework().MessageBox(solved);
        return;
    }
    // The player goes on playing: the next level opens in play mode.
    if (Framework().YesNoBox(
            solved + Pick("\nGo on to the next unsolved level?", "\n继续下一个未解决的关卡吗？")) &&
        OpenCollectionLevel(next))
        OnPlayMode();
}

std::string CTolvaneDoc::PlayStatusLine() const {
    std::string line =
        play.Reverse()
            ? Format(Pick("Reverse play: %d moves, %d pulls", "倒推: 移动%d步，拉动%d次"),
                     play.Moves(), play.Pushes())
            : Format(Pick("Play: %d moves, %d pushes", "游戏: 移动%d步，推动%d次"), play.Moves(),
                     play.Pushes());
    if (PlayPositionDead()) line += Pick("    Dead position", "    局面已无解");
    return line;
}

void CTolvaneDoc::OnCopy() {
    if (playing) {
        // Nothing played yet: the clipboard keeps what it holds.
        if (play.Moves() > 0) Framework().SetClipboardText(play.Lurd());
        return;
    }
    std::ostringstream out;
    WriteXsb(out, board);
    Framework().SetClipboardText(out.str());
}

void CTolvaneDoc::OnPaste() {
    const std::string text = Framework().GetClipboardText();
    if (text.empty()) {
        Framework().MessageBox(
            Pick("The clipboard holds no level text.", "剪贴板中没有关卡文本。"));
        return;
    }
    // Moves copied from another program: the answer of the level on screen, as an
    // opened moves file is.
    if (DetectFileKind(text) == FileKind::LURD_TEXT) {
        LoadLurdText(std::string(*AnswerTextMoves(text)));
        return;
    }
    GBoard read;
    int width = 0, height = 0;
    std::string message;
    if (ReadFirstLevel(text, read, width, height, message) != XSB_OK) {
        Framework().MessageBox(message);
        return;
    }
    if (!SaveModified()) return;
    InstallTextLevel(read, width, height, Pick("Untitled", "无标题"));
    // The pasted level is stored nowhere yet.
    modified_ = true;
    collection.current = -1;
}

}  // namespace hm
