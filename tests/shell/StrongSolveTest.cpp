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
    // Microban 153 (David W. Skinner): the search takes it over a second, far longer than
    // the first pump of the run, when the window is closed.
    std::istringstream in(
        "#############\n#.# @#  #   #\n#.#$$   # $ #\n#.#  # $#   #\n#.# $#  # $##\n"
        "#.#  # $#  #\n#.# $#  # $#\n#..  # $   #\n#..  #  #  #\n############\n");
    QCOMPARE(ReadXsb(in, shell.doc->board), XSB_OK);
    TakeManFromCells(shell.doc->board);
    shell.window->show();

    // Closed at the first pump of the run, however fast the machine: a timer that fires
    // at every pass of the event loop and acts once the solve runs.
    bool closed = false;
    bool windowLiveDuringRun = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (closed || !shell.doc->SolveRunning()) return;
        closed = true;
        windowLiveDuringRun = shell.window->isVisible();
        shell.window->close();
    });
    closer.start();
    shell.window->RunCommand(ID_STRONG_SOLVE);
    closer.stop();

    QVERIFY(closed);
    QVERIFY(windowLiveDuringRun);
    QVERIFY(!shell.doc->SolveRunning());
    QVERIFY(shell.doc->editMode);
    QVERIFY(shell.services->messages.empty());  // closing: no result message
    QVERIFY(!shell.window->isVisible());        // closed once the search had stopped
}

QTEST_MAIN(StrongSolveTest)
#include "StrongSolveTest.moc"
