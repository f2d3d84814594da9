// Play mode from the keyboard, the level list of a collection, files dropped onto the
// window, the clipboard keys and the mark of unsaved changes in the window title.

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>

#include "ShellFixture.h"
#include "library/SolutionLibrary.h"
#include "shell/LevelListDock.h"

using namespace hm;

namespace {

void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

const QByteArray COLLECTION =
    "; Two levels\n\n#####\n#@$.#\n#####\nTitle: First\n\n######\n#@ $.#\n######\nTitle: Second\n"
    "\n####\n#@$#\n#. #\n####\n";

}  // namespace

class PlayKeysTest : public QObject {
    Q_OBJECT
private slots:
    void arrowKeysPlayAndLeavingRestoresTheLevel();
    void levelListAndLevelKeys();
    void droppedFilesClipboardKeysAndTitle();
};

void PlayKeysTest::arrowKeysPlayAndLeavingRestoresTheLevel() {
    ShellFixture shell;
    MainWindow& window = *shell.window;
    window.show();
    QVERIFY(window.OpenDocumentFile(WriteFile(shell, "corridor.xsb", "######\n#@$ .#\n######")));
    QWidget* view = window.View();
    QVERIFY(window.Action(ID_PLAY_MODE)->isEnabled());

    SendKey(view, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(shell.doc->playing);
    QVERIFY(window.Action(ID_PLAY_MODE)->isChecked());
    QVERIFY(!window.Action(ID_TOOL_WALL)->isEnabled());
    SendKey(view, Qt::Key_Left);  // a wall: nothing
    SendKey(view, Qt::Key_Right);
    QCOMPARE(window.View()->StatusLine(), QStringLiteral("Play: 1 moves, 1 pushes"));
    SendKey(view, Qt::Key_Backspace, Qt::NoModifier, "\b");  // undo one step of the game
    QCOMPARE(shell.doc->play.Moves(), 0);
    SendKey(view, Qt::Key_Right);
    SendKey(view, Qt::Key_Right);
    QCOMPARE(shell.services->messages, std::vector<std::string>{"Solved in 2 moves, 2 pushes."});
    QCOMPARE(shell.doc->ShownBoard().At(4, 1), uint8_t(CELL_BOX | CELL_GOAL));

    SendKey(view, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!shell.doc->playing);
    QCOMPARE(shell.doc->ShownBoard().At(2, 1), CELL_BOX);
    QCOMPARE(shell.doc->board.manX, 1);
    QVERIFY(!window.isWindowModified());
    // Outside play mode the arrow keys leave the level alone.
    SendKey(view, Qt::Key_Right);
    QCOMPARE(shell.doc->board.manX, 1);
}

void PlayKeysTest::levelListAndLevelKeys() {
    ShellFixture shell;
    MainWindow& window = *shell.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LevelListDock* dock = window.LevelList();
    QVERIFY(!dock->isVisible());
    QVERIFY(window.OpenDocumentFile(WriteFile(shell, "set.txt", COLLECTION)));
    QVERIFY(dock->isVisible());
    QTreeWidget* list = dock->List();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("2"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Second"));
    QCOMPARE(list->currentItem(), list->topLevelItem(0));

    // With a library, the level solved in play mode shows its figures in the list.
    SolutionLibrary library(shell.dir.filePath("solutions.sqlite").toStdString());
    shell.doc->SetLibrary(&library);
    shell.window->Refresh();
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("Moves"));
    QCOMPARE(list->headerItem()->text(3), QStringLiteral("Pushes"));
    QCOMPARE(list->topLevelItem(0)->text(2), QString());
    SendKey(window.View(), Qt::Key_P, Qt::ControlModifier);
    SendKey(window.View(), Qt::Key_Right);
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("1"));
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("1"));
    QCOMPARE(list->topLevelItem(1)->text(2), QString());
    SendKey(window.View(), Qt::Key_P, Qt::ControlModifier);
    shell.doc->SetLibrary(nullptr);

    // Enter on a row opens that level.
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(2));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(shell.doc->collection.current, 2);
    QCOMPARE(BoardHeight, 4);
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("set #3")));

    // Double click opens one too.
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(shell.doc->collection.current, 2);  // a single click only selects
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(shell.doc->collection.current, 1);

    // Ctrl+Page Up and Ctrl+Page Down move through the collection.
    QWidget* view = window.View();
    SendKey(view, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(shell.doc->collection.current, 0);
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
    SendKey(view, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(shell.doc->collection.current, 1);

    // A new level belongs to no collection: the list goes with it.
    window.RunCommand(ID_FILE_NEW);
    QVERIFY(!dock->isVisible());
    QCOMPARE(list->topLevelItemCount(), 0);
    QVERIFY(!window.IsCommandEnabled(ID_NEXT_LEVEL));
}

void PlayKeysTest::droppedFilesClipboardKeysAndTitle() {
    ShellFixture shell;
    MainWindow& window = *shell.window;
    window.show();
    const QString path = WriteFile(shell, "dropped.sok", "#####\n#@$.#\n#####");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QVERIFY(window.acceptDrops());
    QVERIFY(window.OpenDroppedFile(mime));
    QCOMPARE(shell.services->messages, std::vector<std::string>{});
    QCOMPARE(shell.doc->GetTitle(), std::string("dropped"));
    QCOMPARE(BoardWidth, 5);
    // Ctrl+C puts the level on the clipboard; Ctrl+V reads it back.
    QWidget* view = window.View();
    SendKey(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(shell.services->GetClipboardText(), std::string("#####\r\n#@$.#\r\n#####"));
    shell.window->RunCommand(ID_FILE_NEW);
    QCOMPARE(BoardWidth, 5);
    QApplication::clipboard()->setText(QStringLiteral("###\n#@#\n###"));
    SendKey(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(BoardWidth, 3);

    // The pasted level is unsaved: Qt's mark in the title.
    QVERIFY(window.windowTitle().contains(QStringLiteral("[*]")));
    QVERIFY(window.isWindowModified());
    QApplication::clipboard()->clear();
    SendKey(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shell.services->messages.back(), std::string("The clipboard holds no level text."));
    QCOMPARE(BoardWidth, 3);

    // A file name that is not UTF-8, named on the command line or dropped (its bytes
    // escaped in the URL).
    shell.services->messages.clear();
    const QByteArray folder = QFile::encodeName(shell.dir.path());
    const std::string name = folder.toStdString() + "/caf\xe9.xsb";
    FILE* file = std::fopen(name.c_str(), "wb");
    QVERIFY(file != nullptr);
    std::fputs("######\n#@$ .#\n######\n", file);
    std::fclose(file);
    QVERIFY(window.OpenNativePath(name));
    QCOMPARE(BoardWidth, 6);
    window.RunCommand(ID_FILE_NEW);
    mime.setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(folder) +
                       QStringLiteral("/caf%E9.xsb"))});
    QVERIFY(window.OpenDroppedFile(mime));
    QCOMPARE(shell.services->messages, std::vector<std::string>{});
    QCOMPARE(BoardWidth, 6);
    std::remove(name.c_str());
}

QTEST_MAIN(PlayKeysTest)
#include "PlayKeysTest.moc"
