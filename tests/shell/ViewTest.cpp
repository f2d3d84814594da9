// Mouse editing in the board view: a left click paints with the current tool, a right
// click toggles a goal, clicks off the level or in answer mode change nothing, and the
// pointer's square reaches the status bar.

#include <QStatusBar>
#include <QtTest>

#include <sstream>

#include "ShellFixture.h"
#include "board/Xsb.h"
#include "document/Lurd.h"

using namespace hm;

// Drives a real main window with synthetic mouse events and menu commands, then reads the outcome
// from the document, the status text and the play action. Mouse events go to the view's viewport,
// at points that SquareCenter computes from a column and a row. Each test builds its own
// ShellFixture, whose constructor and destructor reset the board size, cell size and language, so
// no test depends on another.
class ViewTest : public QObject {
    Q_OBJECT
private slots:
    void leftClickPaintsAndRightClickTogglesAGoal();
    void clicksOffTheLevelOrInAnswerModeChangeNothing();
    void pointerSquareAndToolLine();
    void animationPlaysToTheLastStateAndStops();
};

void ViewTest::leftClickPaintsAndRightClickTogglesAGoal() {
    ShellFixture shell;
    shell.window->show();
    BoardView* view = shell.window->View();
    QWidget* viewport = view->viewport();
    CTolvaneDoc& doc = *shell.doc;

    shell.window->RunCommand(ID_TOOL_BOX);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->SquareCenter(3, 2));
    QCOMPARE(doc.board.At(3, 2), CELL_BOX);
    QVERIFY(doc.IsModified());

    // A zoomed view finds the same squares.
    shell.window->RunCommand(ID_VIEW_ZOOM_IN);
    shell.window->RunCommand(ID_TOOL_WALL);
    // SquareCenter is asked again after the zoom, since a point computed before it would belong to
    // the old cell size.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->SquareCenter(4, 3));
    QCOMPARE(doc.board.At(4, 3), CELL_WALL);

    QTest::mouseClick(viewport, Qt::RightButton, {}, view->SquareCenter(2, 4));
    QCOMPARE(doc.board.At(2, 4), CELL_GOAL);
    // The box stays and the goal is added to the same cell. The cast is needed because | yields an
    // int, while QCOMPARE wants one type on both sides.
    QTest::mouseClick(viewport, Qt::RightButton, {}, view->SquareCenter(3, 2));
    QCOMPARE(doc.board.At(3, 2), uint8_t(CELL_BOX | CELL_GOAL));
    QTest::mouseClick(viewport, Qt::RightButton, {}, view->SquareCenter(2, 4));
    QCOMPARE(doc.board.At(2, 4), CELL_FLOOR);
}

void ViewTest::clicksOffTheLevelOrInAnswerModeChangeNothing() {
    ShellFixture shell;
    shell.window->show();
    BoardView* view = shell.window->View();
    QWidget* viewport = view->viewport();
    CTolvaneDoc& doc = *shell.doc;
    const GBoard before = doc.board;
    auto unchanged = [&] {
        for (int y = 0; y < BoardHeight; ++y)
            for (int x = 0; x < BoardWidth; ++x)
                if (doc.board.At(x, y) != before.At(x, y)) return false;
        // The modified flag is checked too, since an edit that rewrote a cell with its old value
        // would pass the comparison above.
        return !doc.IsModified();
    };

    // The status band just above the first row, and the area right of the last column.
    const QPoint firstRow = view->SquareCenter(2, 0);
    // With the fixture's cell size of 25 this is 12 + 3 = 15 pixels above the square's centre,
    // just past its upper edge.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, firstRow - QPoint(0, g_nCellSize / 2 + 3));
    // Columns run from 0 to BoardWidth - 1, so column BoardWidth is the first one off the level.
    QTest::mouseClick(viewport, Qt::RightButton, {}, view->SquareCenter(BoardWidth, 2));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->SquareCenter(BoardWidth, 2));
    QVERIFY(unchanged());

    // The answer's single state is a copy of the current board, so unchanged() can still compare
    // against before once the answer is installed.
    BoardArray answer;
    answer.SetSize(1);
    answer.SetAt(0, doc.board);
    doc.InstallAnswer(answer);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->SquareCenter(2, 2));
    QTest::mouseClick(viewport, Qt::RightButton, {}, view->SquareCenter(2, 2));
    QVERIFY(unchanged());
}

void ViewTest::pointerSquareAndToolLine() {
    ShellFixture shell;
    shell.window->show();
    BoardView* view = shell.window->View();
    const QPoint point = view->SquareCenter(2, 3);
    // No button is held, so this is a plain move and not a drag. sendEvent delivers it before
    // returning and does not take ownership, so the event can live on the stack and the message
    // can be checked at once.
    QMouseEvent move(QEvent::MouseMove, point, view->viewport()->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    // The numbers fit a level of 8 by 6: 5 = 8 - 1 - 2, 2 = 6 - 1 - 3 and 26 = 3 * 8 + 2.
    QCOMPARE(shell.window->statusBar()->currentMessage(),
             QStringLiteral("X: 2 - 5  Y: 3 - 2   POS: 26"));

    shell.doc->tool = TOOL_DEST_OF_PEOPLE;
    QCOMPARE(view->StatusLine(), QStringLiteral("Current edit tool: Destinatin of people"));
    // The same view must answer in the other language at once; the fixture's destructor sets the
    // flag back.
    AppLanguage().m_bChinese = true;
    QCOMPARE(view->StatusLine(), QString::fromUtf8("当前工具: 目标人位"));
}

void ViewTest::animationPlaysToTheLastStateAndStops() {
    ShellFixture shell;
    shell.window->show();
    CTolvaneDoc& doc = *shell.doc;
    std::istringstream level("########\n#      #\n#@ $   #\n#    . #\n########");
    QCOMPARE(ReadXsb(level, doc.board), XSB_OK);
    TakeManFromCells(doc.board);
    BoardArray answer;
    // Capitals are pushes: RR takes the box from (3, 2) to (5, 2), ur walks the man round above
    // it, and D pushes it onto the goal (5, 3). That makes six moves and three pushes, hence the
    // last step 3 below.
    QCOMPARE(ReplayLurd(answer, doc.board, "rRRurD").code, LURD_OK);
    doc.InstallAnswer(answer);
    QCOMPARE(shell.window->View()->StatusLine(),
             QStringLiteral("0 / 3    Moves: 0 / 6    Pushes: 0 / 3"));

    for (int i = 0; i < 8; ++i) shell.window->RunCommand(ID_PLAY_FASTER);
    QCOMPARE(shell.window->PlaySpeed(),
             MainWindow::PLAY_SPEEDS[std::size(MainWindow::PLAY_SPEEDS) - 1]);
    shell.window->RunCommand(ID_PLAY_PAUSE);
    QVERIFY(shell.window->IsPlaying());
    QVERIFY(shell.window->Action(ID_PLAY_PAUSE)->isChecked());
    // QTRY_VERIFY runs the event loop while it polls, which lets the playback advance; by default
    // it gives up after five seconds, so all six moves must fit in that time.
    QTRY_VERIFY(!shell.window->IsPlaying());
    QCOMPARE(doc.step, 3);
    QCOMPARE(doc.ShownMoves(), 6);
    QVERIFY(!shell.window->Action(ID_PLAY_PAUSE)->isChecked());
    QCOMPARE(shell.window->View()->StatusLine(),
             QStringLiteral("3 / 3    Moves: 6 / 6    Pushes: 3 / 3"));

    // Played again from the end, it starts over; Pause stops it where it is.
    shell.window->RunCommand(ID_PLAY_SLOWER);
    shell.window->RunCommand(ID_PLAY_PAUSE);
    // No events are processed since the command, so this sees the rewind to the start and not a
    // later move.
    QCOMPARE(doc.ShownMoves(), 0);
    shell.window->RunCommand(ID_PLAY_PAUSE);
    QVERIFY(!shell.window->IsPlaying());
    QVERIFY(doc.ShownMoves() < 6);
}

QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
