// The LURD text commands: loading a typed or pasted text, and showing or exporting the
// text of the current answer.

#include "document/LurdCommands.h"
#include "document/AtomicFile.h"
#include "document/Document.h"
#include "document/Lurd.h"
#include "document/ResultMessages.h"
#include "framework/Dialogs.h"
#include "framework/Language.h"
#include "framework/Services.h"
#include "solver4/SearchCore.h"

namespace hm {

void CopyTextToClipboard(const std::string& text) {
    Framework().SetClipboardText(text);
}

std::string NotAPushMessage(int step) {
    return Format(Pick("This answer cannot be converted: step %d is not a push of one box.",
                       "无法转换此解答：第%d步不是推动一个箱子。"),
                  step);
}

std::string AnswerTooLongMessage(int pushes) {
    constexpr int64_t MEGABYTE = int64_t{1} << 20;
    const int64_t positions = int64_t{pushes} + 1;
    const int64_t needed =
        (positions * static_cast<int64_t>(sizeof(GBoard)) + MEGABYTE - 1) / MEGABYTE;
    // While it is built the answer's array is copied once as it grows.
    const MemoryBudget& budget = MemoryBudget::Instance();
    const int64_t allowed = (budget.Limit() - budget.Used()) / 2 / MEGABYTE;
    return Format(Pick("This answer is too long to load: its %lld positions would take %lld MB, "
                       "more than the %lld MB of memory allowed.",
                       "解答太长，无法载入：其%lld个局面需要%lld MB内存，超过允许的%lld MB。"),
                  static_cast<long long>(positions), static_cast<long long>(needed),
                  static_cast<long long>(allowed));
}

bool LooksLikeLurdText(const std::string& bytes) {
    if (bytes.empty()) return false;
    for (unsigned char c : bytes) {
        const bool blank = c == '\t' || c == '\r' || c == '\n';
        if ((c < 0x20 && !blank) || c >= 0x7F) return false;
    }
    return true;
}

void CTolvaneDoc::OnLoadLurd() {
    // The text.
    LurdInputDialogData data;
    if (!Framework().RunLurdInputDialog(data)) return;
    LoadLurdText(data.text);
}

bool CTolvaneDoc::LoadLurdText(const std::string& text) {
    // Answer mode holds every position: an answer too long for the memory budget is
    // refused before any of it is built.
    const ReplayResult counted = CountLurdInput(board, text);
    if ((counted.code == LURD_OK || counted.code == LURD_UNSOLVED) &&
        !AnswerFitsMemory(int64_t{counted.pushes} + 1)) {
        Framework().MessageBox(AnswerTooLongMessage(counted.pushes));
        return false;
    }

    // Replay it (plain or run-length) from the level's start position into a new answer.
    BoardArray replayed;
    ReplayResult result = ReplayLurdInput(replayed, board, text);

    // Install, or say why not.
    switch (result.code) {
        case LURD_OK:
            break;
        case LURD_BAD_CHAR:
            Framework().MessageBox(
                Format(Pick("Error happened at No.%dth char: %c", "载入失败于第%d个字符：%c"),
                       result.position + 1, text[static_cast<size_t>(result.position)]));
            return false;
        case LURD_UNSOLVED:
            Framework().MessageBox(
                Pick("Answer successfully loaded, but at last not all the boxes are on the "
                     "destination.",
                     "解答载入成功，但是最后箱子没有全部推到目标。"));
            break;
        default:
            ShowResultMessage(result.code);
            return false;
    }
    InstallAnswer(std::move(replayed));
    return true;
}

void CTolvaneDoc::OnExportLurd() {
    // The text, refused when a step is not one straight push of one box.
    LurdText lurd = BuildLurd(answer, board.manX, board.manY);
    if (!lurd.AllStraightPushes()) {
        Framework().MessageBox(NotAPushMessage(lurd.badStep));
        return;
    }
    // Short texts in the dialog.
    if (lurd.text.size() < LURD_DIALOG_LIMIT) {
        Framework().RunLurdViewDialog(LurdViewDialogData{lurd.text});
        return;
    }
    // Long ones to a file.
    FileDialogRequest request;
    request.initialName = DerivedFileName(".txt");
    request.filter = "LRUD Answer Files (*.txt)|*.txt||";
    request.overwritePrompt = true;
    auto choice = Framework().SaveFileDialog(request);
    if (!choice) return;
    bool saved = WriteFileAtomically(choice->path, [&](std::ostream& out) {
        out.write(lurd.text.data(), static_cast<std::streamsize>(lurd.text.size()));
    });
    if (!saved)
        Framework().MessageBox(Pick("Failed to write answer to file.", "解答写入文件失败。"));
}

}  // namespace hm
