// The strong solve from the window: the search runs on its own thread while the progress
// window pumps, and closing the main window during the run stops the search first.

#include <QTimer>
#include <QtTest>
#include <sstream>

#include "ShellFixture.h"
#include "board/Xsb.h"

using namespace hm;

class StrongSolveTest : public QObject {
    Q_OBJECT
private slots:
    void closingDuringARunStopsTheSearchThenCloses();
};

void StrongSolveTest::closingDuringARunStopsTheSearchThenCloses() {
    ShellFixture shell;
    // Microban 153 (David W. Skinner): the search needs far longer than the test waits.
    std::istringstream in(
        "#############\n#.# @#  #   #\n#.#$$   # $ #\n#.#  # $#   #\n#.# $#  # $##\n"
        "#.#  # $#  #\n#.# $#  # $#\n#..  # $   #\n#..  #  #  #\n############\n");
    QCOMPARE(ReadXsb(in, shell.doc->board), XSB_OK);
    TakeManFromCells(shell.doc->board);
    shell.window->show();

    bool runningWhenClosed = false;
    bool windowLiveDuringRun = false;
    QTimer::singleShot(300, [&] {
        runningWhenClosed = shell.doc->SolveRunning();
        windowLiveDuringRun = shell.window->isVisible();
        shell.window->close();
    });
    shell.window->RunCommand(ID_STRONG_SOLVE);

    QVERIFY(runningWhenClosed);
    QVERIFY(windowLiveDuringRun);
    QVERIFY(!shell.doc->SolveRunning());
    QVERIFY(shell.doc->editMode);
    QVERIFY(shell.services->messages.empty());  // closing: no result message
    QVERIFY(!shell.window->isVisible());        // closed once the search had stopped
}

QTEST_MAIN(StrongSolveTest)
#include "StrongSolveTest.moc"
