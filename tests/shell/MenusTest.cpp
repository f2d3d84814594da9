// The menus carry the exact captions in both languages (Method1 left out), and the
// enabling and radio marks follow the document after commands, clicks and keys.

#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include "ShellFixture.h"
#include "framework/Progress.h"
#include "shell/Accelerators.h"
#include "shell/ToolbarIcons.h"

using namespace hm;

namespace {

// The visible entries of a menu; "-" for a separator.
QStringList Entries(QMenu* menu) {
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return entries;
}

void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

}  // namespace

class MenusTest : public QObject {
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void enablingFollowsTheDocument();
    void accelerators_data();
    void accelerators();
    void toolbarHoldsThePlayAids_data();
    void toolbarHoldsThePlayAids();
    void keysRunEnabledCommandsOnly();
    void zoomStopsAtItsLimits();
};

void MenusTest::captions_data() {
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    const QStringList fileEn = {"&New\tCtrl+N",
                                "-",
                                "&Open...\tCtrl+O",
                                "Open from &text (xsb) file...",
                                "Previo&us level\tCtrl+PgUp",
                                "Next &level\tCtrl+PgDown",
                                "Next unsol&ved level\tCtrl+Shift+PgDown",
                                "-",
                                "&Save\tCtrl+S",
                                "S&ave as...",
                                "Save as t&ext (xsb) file...",
                                "Ex&port with solutions...",
                                "-",
                                "Recent File",
                                "-",
                                "E&xit"};
    const QStringList fileZh = {"新建(&N)\tCtrl+N",
                                "-",
                                "打开(&O)...\tCtrl+O",
                                "打开文本格式文件...",
                                "上一关(&U)\tCtrl+PgUp",
                                "下一关(&L)\tCtrl+PgDown",
                                "下一个未解决的关卡(&V)\tCtrl+Shift+PgDown",
                                "-",
                                "保存(&S)\tCtrl+S",
                                "另存为(&A)...",
                                "保存为文本格式文件...",
                                "导出关卡及解法(&P)...",
                                "-",
                                "最近文件",
                                "-",
                                "退出(&X)"};
    const QStringList editEn = {"&Undo\tCtrl+Z, BackSpace",
                                "&Redo\tCtrl+Y, \\",
                                "-",
                                "&Copy\tCtrl+C",
                                "P&aste\tCtrl+V",
                                "-",
                                "&Wall\t0",
                                "&Floor\t1",
                                "&Box\t2",
                                "&People\t3",
                                "Right Click to toggle destination",
                                "&Destination of people",
                                "-",
                                "&Try play",
                                "Pla&y mode\tCtrl+P",
                                "Re&verse play\tCtrl+R",
                                "&Hint\tCtrl+H",
                                "Save p&osition to the library",
                                "-",
                                "&Edit mode",
                                "&Set size",
                                "Resi&ze..."};
    const QStringList editZh = {"撤消(&U)\tCtrl+Z, BackSpace",
                                "重做(&R)\tCtrl+Y, \\",
                                "-",
                                "复制(&C)\tCtrl+C",
                                "粘贴(&A)\tCtrl+V",
                                "-",
                                "墙(&W)\t0",
                                "地板(&N)\t1",
                                "箱子(&B)\t2",
                                "人(&P)\t3",
                                "鼠标右键切换是否目标点",
                                "目标人位置",
                                "-",
                                "试玩",
                                "游戏模式(&Y)\tCtrl+P",
                                "倒推模式(&V)\tCtrl+R",
                                "提示(&H)\tCtrl+H",
                                "保存局面到解法库(&O)",
                                "-",
                                "编辑模式(&E)",
                                "设大小(&S)",
                                "调整大小(&Z)..."};
    const QStringList solveEn = {"Method4\tF8",
                                 "-",
                                 "Method4-BestPush\tF9",
                                 "Method4-BestPush (with best move)\tCtrl+F9",
                                 "Method4-BestMove (with best push)\tF10",
                                 "-",
                                 "&Strong solve\tShift+F8",
                                 "Solve from &here\tCtrl+F8",
                                 "-",
                                 "Method&4 options..."};
    const QStringList solveZh = {"求解算法4\tF8",
                                 "-",
                                 "求解算法4-最优推动\tF9",
                                 "求解算法4-最优推动(其次保证最优移动)\tCtrl+F9",
                                 "求解算法4-最优移动(其次保证最优推动)\tF10",
                                 "-",
                                 "强力求解(&S)\tShift+F8",
                                 "从当前局面求解(&H)\tCtrl+F8",
                                 "-",
                                 "算法&4设定..."};
    const QStringList answerEn = {"&Load answer...",
                                  "&Save answer...",
                                  "Sol&utions...",
                                  "-",
                                  "Load &text format (LrUd) answer...",
                                  "&Convert to text format(LrUd) answer...",
                                  "-",
                                  "&Optimize answer...\tF4"};
    const QStringList answerZh = {"载入解法(&L)...",
                                  "保存解法(&S)...",
                                  "解法库(&U)...",
                                  "-",
                                  "载入LrUd格式解法(&T)...",
                                  "转为LrUD格式(&C)...",
                                  "-",
                                  "优化解法(&O)...\tF4"};
    const QStringList viewEn = {"&Toolbar",
                                "&Status bar",
                                "S&kin",
                                "-",
                                "Zoom in\t+",
                                "Zoom out\t-",
                                "&Zoom to fit\tCtrl+0",
                                "-",
                                "&First\tHome",
                                "&Previous\tPgUp",
                                "&Next\tPgDown",
                                "&Last\tEnd",
                                "-",
                                "Previous &move\tLeft",
                                "Next m&ove\tRight",
                                "Pla&y / Pause\tSpace",
                                "Play f&aster\t]",
                                "Play slo&wer\t["};
    const QStringList viewZh = {"工具栏(&T)",
                                "状态栏(&S)",
                                "皮肤(&K)",
                                "-",
                                "放大\t+",
                                "缩小\t-",
                                "缩放到适合窗口(&Z)\tCtrl+0",
                                "-",
                                "最初\tHome",
                                "前一步\tPgUp",
                                "下一步\tPgDown",
                                "最后\tEnd",
                                "-",
                                "上一个移动(&M)\tLeft",
                                "下一个移动(&O)\tRight",
                                "播放/暂停(&Y)\tSpace",
                                "加快播放(&A)\t]",
                                "减慢播放(&W)\t["};
    QTest::newRow("en File") << false << "&File" << fileEn;
    QTest::newRow("en Edit") << false << "&Edit" << editEn;
    QTest::newRow("en Solve") << false << "&Solve" << solveEn;
    QTest::newRow("en Answer") << false << "&Answer" << answerEn;
    QTest::newRow("en View") << false << "&View" << viewEn;
    QTest::newRow("en Help") << false << "&Help"
                             << QStringList{"&Keyboard shortcuts...\tF1", "-", "&About..."};
    QTest::newRow("zh File") << true << "文件(&F)" << fileZh;
    QTest::newRow("zh Edit") << true << "编辑(&E)" << editZh;
    QTest::newRow("zh Solve") << true << "求解(&S)" << solveZh;
    QTest::newRow("zh Answer") << true << "解法(&A)" << answerZh;
    QTest::newRow("zh View") << true << "查看(&V)" << viewZh;
    QTest::newRow("zh Help") << true << "帮助(&H)"
                             << QStringList{"键盘快捷键(&K)...\tF1", "-", "关于 Haulmark(&A)..."};
}

void MenusTest::captions() {
    QFETCH(bool, chinese);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    ShellFixture shell(chinese);
    QMenu* found = nullptr;
    QStringList titles;
    for (QAction* popup : shell.window->menuBar()->actions()) {
        titles << popup->text();
        if (popup->text() == title) found = popup->menu();
    }
    QCOMPARE(titles.size(), 6);
    QVERIFY2(found != nullptr, qPrintable(titles.join(", ")));
    QCOMPARE(Entries(found), entries);

    // Each entry's accelerator letter is its own within the menu; only the captions the
    // program has always had may go without one.
    static const QStringList withoutLetter = {"Recent File",
                                              "最近文件",
                                              "打开文本格式文件...",
                                              "保存为文本格式文件...",
                                              "Right Click to toggle destination",
                                              "鼠标右键切换是否目标点",
                                              "目标人位置",
                                              "试玩",
                                              "Method4",
                                              "Method4-BestPush",
                                              "Method4-BestPush (with best move)",
                                              "Method4-BestMove (with best push)",
                                              "求解算法4",
                                              "求解算法4-最优推动",
                                              "求解算法4-最优推动(其次保证最优移动)",
                                              "求解算法4-最优移动(其次保证最优推动)",
                                              "Zoom in",
                                              "Zoom out",
                                              "放大",
                                              "缩小",
                                              "最初",
                                              "前一步",
                                              "下一步",
                                              "最后"};
    QSet<QChar> letters;
    for (const QString& entry : entries) {
        if (entry == QStringLiteral("-")) continue;
        const qsizetype amp = entry.indexOf(QLatin1Char('&'));
        if (amp < 0) {
            QVERIFY2(withoutLetter.contains(entry.section(QLatin1Char('\t'), 0, 0)),
                     qPrintable(entry));
            continue;
        }
        const QChar letter = entry.at(amp + 1).toLower();
        QVERIFY2(!letters.contains(letter), qPrintable(entry));
        letters.insert(letter);
    }
}

void MenusTest::enablingFollowsTheDocument() {
    ShellFixture shell;
    MainWindow& window = *shell.window;
    window.show();
    auto enabled = [&](int id) { return window.Action(id)->isEnabled(); };
    auto checked = [&](int id) { return window.Action(id)->isChecked(); };

    // A fresh document: editing, nothing to undo, the Wall tool marked.
    QVERIFY(!enabled(ID_EDIT_UNDO) && !enabled(ID_EDIT_REDO));
    QVERIFY(enabled(ID_FILE_SAVE) && enabled(ID_TOOL_BOX) && !enabled(ID_SAVE_ANSWER));
    QVERIFY(!enabled(ID_HINT_TOGGLE_GOAL) && !enabled(ID_FIRST) && !enabled(ID_EDIT_MODE));
    QVERIFY(checked(ID_TOOL_WALL) && !checked(ID_TOOL_BOX));

    // The toolbar button picks a tool: the radio mark moves.
    window.Action(ID_TOOL_BOX)->trigger();
    QVERIFY(checked(ID_TOOL_BOX) && !checked(ID_TOOL_WALL));

    // An edit by mouse makes Undo available; Undo then Redo.
    BoardView* view = window.View();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->SquareCenter(2, 2));
    QVERIFY(enabled(ID_EDIT_UNDO) && !enabled(ID_EDIT_REDO));
    window.RunCommand(ID_EDIT_UNDO);
    QVERIFY(!enabled(ID_EDIT_UNDO) && enabled(ID_EDIT_REDO));

    // An answer of three states: playback commands on, editing commands off.
    BoardArray answer;
    answer.SetSize(3);
    for (int i = 0; i < 3; ++i) answer.SetAt(i, shell.doc->board);
    shell.doc->InstallAnswer(answer);
    QVERIFY(!enabled(ID_FILE_SAVE) && !enabled(ID_TOOL_WALL) && !enabled(ID_EDIT_UNDO));
    QVERIFY(enabled(ID_SAVE_ANSWER) && enabled(ID_EDIT_MODE) && enabled(ID_NEXT));
    QVERIFY(!enabled(ID_FIRST) && !enabled(ID_PREVIOUS));
    window.RunCommand(ID_LAST);
    QCOMPARE(shell.doc->step, 2);
    QVERIFY(enabled(ID_FIRST) && !enabled(ID_NEXT) && !enabled(ID_LAST));
    QCOMPARE(view->StatusLine(), QStringLiteral("2 / 2"));
    window.RunCommand(ID_EDIT_MODE);
    QVERIFY(shell.doc->editMode && enabled(ID_TOOL_WALL) && !enabled(ID_SAVE_ANSWER));
}

void MenusTest::accelerators_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("command");  // 0: no entry
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    const int keypad = Qt::KeypadModifier;
    // F6 is taken by the next-pane entry before the Method1 entry is reached.
    QTest::newRow("F6") << int(Qt::Key_F6) << none << "" << ID_NEXT_PANE;
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << shift << "" << ID_PREV_PANE;
    QTest::newRow("F8") << int(Qt::Key_F8) << none << "" << ID_METHOD4;
    QTest::newRow("Shift+F8") << int(Qt::Key_F8) << shift << "" << ID_STRONG_SOLVE;
    QTest::newRow("F9") << int(Qt::Key_F9) << none << "" << ID_METHOD4_BEST_PUSH;
    QTest::newRow("Ctrl+F9") << int(Qt::Key_F9) << ctrl << "" << ID_METHOD4_BEST_PUSH_MOVE;
    QTest::newRow("F10") << int(Qt::Key_F10) << none << "" << ID_METHOD4_BEST_MOVE_PUSH;
    QTest::newRow("F4") << int(Qt::Key_F4) << none << "" << ID_OPTIMIZE;
    QTest::newRow("2") << int(Qt::Key_2) << none << "2" << ID_TOOL_BOX;
    QTest::newRow("keypad 2") << int(Qt::Key_2) << keypad << "2" << 0;
    QTest::newRow("Ctrl+2") << int(Qt::Key_2) << ctrl << "" << 0;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << ID_EDIT_UNDO;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "" << ID_EDIT_UNDO;
    QTest::newRow("backslash") << int(Qt::Key_Backslash) << none << "\\" << ID_EDIT_REDO;
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << "" << ID_EDIT_REDO;
    QTest::newRow("+ typed with Shift") << int(Qt::Key_Plus) << shift << "+" << ID_VIEW_ZOOM_IN;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << "+" << ID_VIEW_ZOOM_IN;
    QTest::newRow("-") << int(Qt::Key_Minus) << none << "-" << ID_VIEW_ZOOM_OUT;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << "" << ID_PREVIOUS;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << "" << ID_NEXT;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << "" << ID_FIRST;
    QTest::newRow("End") << int(Qt::Key_End) << none << "" << ID_LAST;
    QTest::newRow("Shift+End") << int(Qt::Key_End) << shift << "" << 0;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "" << ID_EDIT_COPY;
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << shift << "" << ID_EDIT_PASTE;
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << "" << ID_PLAY_MODE;
    QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << ctrl << "" << ID_NEXT_LEVEL;
}

void MenusTest::accelerators() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, command);
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(AcceleratorCommand(event), command);
}

void MenusTest::toolbarHoldsThePlayAids_data() {
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("en") << false
                        << QStringList{"Play mode", "Reverse play", "Hint", "Solve from here"};
    QTest::newRow("zh") << true << QStringList{"游戏模式", "倒推模式", "提示", "从当前局面求解"};
}

void MenusTest::toolbarHoldsThePlayAids() {
    QFETCH(bool, chinese);
    QFETCH(QStringList, tips);
    ShellFixture shell(chinese);
    MainWindow& window = *shell.window;
    window.show();
    auto* toolbar = window.findChild<QToolBar*>();
    QVERIFY(toolbar != nullptr);

    // The aids follow the play-mode button, each with a picture of its own and its tip.
    const int ids[] = {ID_PLAY_MODE, ID_REVERSE_PLAY, ID_HINT, ID_SOLVE_FROM_HERE};
    const QList<QAction*> buttons = toolbar->actions();
    const qsizetype at = buttons.indexOf(window.Action(ID_PLAY_MODE));
    QVERIFY(at >= 0 && at + 3 < buttons.size());
    const QImage unknown = ToolbarIcon(0).pixmap(16).toImage();
    QList<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        QAction* button = buttons[at + i];
        QCOMPARE(button, window.Action(ids[i]));
        QCOMPARE(button->toolTip(), tips[i]);
        const QImage picture = button->icon().pixmap(16).toImage();
        QVERIFY(picture != unknown && !pictures.contains(picture));
        pictures << picture;
    }

    // The buttons are enabled as the menu commands are: play and reverse play on a level
    // with a man, the hint and solving from here while playing forward.
    auto enabledAsTheMenu = [&] {
        for (int id : ids)
            if (toolbar->widgetForAction(window.Action(id))->isEnabled() !=
                shell.doc->IsEnabled(id))
                return false;
        return true;
    };
    auto enabled = [&](int id) { return toolbar->widgetForAction(window.Action(id))->isEnabled(); };
    QVERIFY(window.OpenDocumentFile(WriteFile(shell, "corridor.xsb", "######\n#@$ .#\n######")));
    QVERIFY(enabledAsTheMenu());
    QVERIFY(enabled(ID_PLAY_MODE) && enabled(ID_REVERSE_PLAY));
    QVERIFY(!enabled(ID_HINT) && !enabled(ID_SOLVE_FROM_HERE));
    window.RunCommand(ID_PLAY_MODE);
    QVERIFY(enabledAsTheMenu());
    QVERIFY(enabled(ID_HINT) && enabled(ID_SOLVE_FROM_HERE));
    window.RunCommand(ID_REVERSE_PLAY);
    QVERIFY(shell.doc->playing);
    QVERIFY(enabledAsTheMenu());
    QVERIFY(!enabled(ID_HINT) && !enabled(ID_SOLVE_FROM_HERE));
}

void MenusTest::keysRunEnabledCommandsOnly() {
    ShellFixture shell;
    shell.window->show();
    QWidget* view = shell.window->View();

    // F8 solves the empty level: the progress window comes and goes, the level is
    // refused in a message, and the main window is usable again.
    SendKey(view, Qt::Key_F8);
    QCOMPARE(shell.services->messages.size(), size_t(1));
    QVERIFY(CurrentProgress() == nullptr);
    QVERIFY(shell.window->isEnabled());

    // Digits pick tools; Backspace undoes and "\" redoes an edit.
    SendKey(view, Qt::Key_2, Qt::NoModifier, "2");
    QCOMPARE(shell.doc->tool, TOOL_BOX);
    shell.doc->ApplyTool(2, 2, false);
    QCOMPARE(shell.doc->board.At(2, 2), CELL_BOX);
    SendKey(view, Qt::Key_Backspace, Qt::NoModifier, "\b");
    QCOMPARE(shell.doc->board.At(2, 2), CELL_FLOOR);
    SendKey(view, Qt::Key_Backslash, Qt::NoModifier, "\\");
    QCOMPARE(shell.doc->board.At(2, 2), CELL_BOX);

    // A disabled command does not start from its key: no solving in answer mode.
    BoardArray answer;
    answer.SetSize(1);
    answer.SetAt(0, shell.doc->board);
    shell.doc->InstallAnswer(answer);
    SendKey(view, Qt::Key_F8);
    QCOMPARE(shell.services->messages.size(), size_t(1));
}

void MenusTest::zoomStopsAtItsLimits() {
    ShellFixture shell;
    QWidget* view = shell.window->View();
    SendKey(view, Qt::Key_Plus, Qt::ShiftModifier, "+");
    QCOMPARE(g_nCellSize, 26);
    g_nCellSize = CELL_SIZE_MAX;
    shell.window->Refresh();
    QVERIFY(!shell.window->Action(ID_VIEW_ZOOM_IN)->isEnabled());
    SendKey(view, Qt::Key_Plus, Qt::ShiftModifier, "+");
    QCOMPARE(g_nCellSize, CELL_SIZE_MAX);
    g_nCellSize = CELL_SIZE_MIN;
    shell.window->Refresh();
    SendKey(view, Qt::Key_Minus, Qt::NoModifier, "-");
    QCOMPARE(g_nCellSize, CELL_SIZE_MIN);
    QVERIFY(shell.window->Action(ID_VIEW_ZOOM_IN)->isEnabled());
    QVERIFY(!shell.window->Action(ID_VIEW_ZOOM_OUT)->isEnabled());
}

QTEST_MAIN(MenusTest)
#include "MenusTest.moc"
