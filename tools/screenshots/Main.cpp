// haulmark-screenshots LEVEL ANSWER OUTDIR: renders the README's pictures of the desktop
// application (best under QT_QPA_PLATFORM=offscreen): the level in the editor, and the
// level in playback partway through the answer, in the Classic and the Modern skin.
// Writes OUTDIR/editor.png, OUTDIR/playback.png and OUTDIR/modern.png; exit status 1
// with a message when an input cannot be used.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <sstream>

#include "board/Xsb.h"
#include "document/AtomicFile.h"
#include "document/Commands.h"
#include "document/Document.h"
#include "document/Lurd.h"
#include "framework/Language.h"
#include "shell/BoardView.h"
#include "shell/MainWindow.h"
#include "shell/MenuLayout.h"
#include "shell/QtServices.h"

namespace {

bool ReadText(const char* path, std::string& text) {
    return hm::ReadWholeFile(path, text) == hm::InputRead::OK;
}

bool Save(hm::MainWindow& window, const QString& path) {
    QApplication::processEvents();
    if (window.grab().save(path)) return true;
    std::fprintf(stderr, "haulmark-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: haulmark-screenshots LEVEL ANSWER OUTDIR\n");
        return 1;
    }
    std::string level, answerText;
    if (!ReadText(argv[1], level) || !ReadText(argv[2], answerText)) {
        std::fprintf(stderr, "haulmark-screenshots: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    // A settings file of its own, so that the user's settings are neither read nor
    // changed.
    const QDir out(QString::fromLocal8Bit(argv[3]));
    hm::QtServices services(out.filePath(QStringLiteral(".screenshots.ini")));
    hm::SetFramework(&services);
    hm::CTolvaneDoc doc;
    // Without a final line end, which would add an empty row at the bottom.
    while (!level.empty() && (level.back() == '\n' || level.back() == '\r')) level.pop_back();
    std::istringstream in(level);
    if (hm::ReadXsb(in, doc.board) != hm::XSB_OK) {
        std::fprintf(stderr, "haulmark-screenshots: %s is not a level\n", argv[1]);
        return 1;
    }
    hm::TakeManFromCells(doc.board);
    doc.history.SetAt(0, doc.board);

    hm::MainWindow window(doc, services);
    services.SetMainWindow(&window);
    services.SetRedrawHandler([&window] { window.Refresh(); });
    window.resize(560, 420);
    window.show();
    hm::g_nCellSize = window.View()->FittingCellSize();
    window.RunCommand(hm::ID_TOOL_BOX);
    bool saved = Save(window, out.filePath(QStringLiteral("editor.png")));

    hm::BoardArray answer;
    if (hm::ReplayLurdInput(answer, doc.board, answerText).code != hm::LURD_OK) {
        std::fprintf(stderr, "haulmark-screenshots: %s does not solve the level\n", argv[2]);
        return 1;
    }
    doc.InstallAnswer(std::move(answer));
    // Partway, between two states: the man walks to his next push.
    doc.ShowMoves(doc.Moves().MovesAt(doc.answer.GetSize() / 2) + 1);
    window.Refresh();
    saved = Save(window, out.filePath(QStringLiteral("playback.png"))) && saved;
    // The same moment in the Modern skin.
    window.RunCommand(hm::ID_SKIN_MODERN);
    saved = Save(window, out.filePath(QStringLiteral("modern.png"))) && saved;
    QFile::remove(out.filePath(QStringLiteral(".screenshots.ini")));
    services.SetRedrawHandler({});
    hm::SetFramework(nullptr);
    return saved ? 0 : 1;
}
