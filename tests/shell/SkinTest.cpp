// The skins as drawn: Classic keeps the specified colours (outside squares included),
// Modern draws every kind of square in a colour of its own at every zoom, leaves the
// squares outside the walls as background and fits a large level to the window; the
// choice persists, and the level list shows a picture of each level.

#include <QFile>
#include <QTreeWidget>
#include <QtTest>

#include "ShellFixture.h"
#include "shell/LevelListDock.h"

using namespace hm;

namespace {

// Outside squares on (0, 0) and (1, 0); a man, a box, a goal and a box on a goal.
const QByteArray LEVEL = "  #####\n###   #\n#@$.  #\n#   * #\n#######";

struct Squares {
    QColor outside, floor, wall, man, box, goal, boxOnGoal, background;
    bool operator==(const Squares&) const = default;
};

// Shows the window and opens `bytes` as the file `name` in it.
bool ShowAndOpen(ShellFixture& shell, const QString& name, const QByteArray& bytes) {
    shell.window->show();
    return QTest::qWaitForWindowExposed(shell.window.get()) &&
           shell.window->OpenDocumentFile(WriteFile(shell, name, bytes));
}

// The colours at the squares' centres (a wall a quarter in, clear of its mortar).
Squares Sample(MainWindow& window) {
    BoardView* view = window.View();
    const QImage image = view->viewport()->grab().toImage();
    auto at = [&](int col, int row, int dx = 0, int dy = 0) {
        return image.pixelColor(view->SquareCenter(col, row) + QPoint(dx, dy));
    };
    const int quarter = g_nCellSize / 4;
    return {at(0, 0),
            at(4, 1),
            at(2, 0, -quarter, -quarter),
            at(1, 2),
            at(2, 2),
            at(3, 2),
            at(4, 3),
            image.pixelColor(image.width() - 2, image.height() - 2)};
}

}  // namespace

class SkinTest : public QObject {
    Q_OBJECT
private slots:
    void classicKeepsTheSpecifiedColours();
    void modernDrawsEveryKindApartAtEveryZoom();
    void modernFitsALargeLevelAndTheChoicePersists();
    void levelListShowsPictures();
};

void SkinTest::classicKeepsTheSpecifiedColours() {
    ShellFixture shell;
    MainWindow& window = *shell.window;
    QVERIFY(ShowAndOpen(shell, "level.xsb", LEVEL));
    QCOMPARE(window.View()->CurrentSkin(), Skin::CLASSIC);
    QVERIFY(window.Action(ID_SKIN_CLASSIC)->isChecked());
    const Squares c = Sample(window);
    QCOMPARE(c.outside, QColor(255, 255, 255));  // every square not a wall is floor
    QCOMPARE(c.floor, QColor(255, 255, 255));
    QCOMPARE(c.wall, QColor(0, 0, 0));
    QCOMPARE(c.man, QColor(0, 255, 0));
    QCOMPARE(c.box, QColor(255, 255, 0));
    QCOMPARE(c.goal, QColor(255, 0, 0));
    QCOMPARE(c.boxOnGoal, QColor(255, 0, 0));  // the goal disc on the yellow box
    QCOMPARE(c.background, QColor(0, 128, 128));
    QCOMPARE(g_nCellSize, 25);
}

void SkinTest::modernDrawsEveryKindApartAtEveryZoom() {
    ShellFixture shell;
    MainWindow& window = *shell.window;
    QVERIFY(ShowAndOpen(shell, "level.xsb", LEVEL));
    window.RunCommand(ID_SKIN_MODERN);
    QVERIFY(window.Action(ID_SKIN_MODERN)->isChecked());
    QVERIFY(!window.Action(ID_SKIN_CLASSIC)->isChecked());
    const Squares first = Sample(window);
    // Outside the walls is background, not floor.
    QCOMPARE(first.outside, first.background);
    const QList<QColor> kinds = {first.background, first.floor, first.wall,     first.man,
                                 first.box,        first.goal,  first.boxOnGoal};
    for (int i = 0; i < kinds.size(); ++i)
        for (int j = i + 1; j < kinds.size(); ++j)
            QVERIFY2(kinds[i] != kinds[j], qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    // Scaled: the same colours at the centres at another size.
    for (int size : {12, 60}) {
        window.View()->ZoomAbout(size, QPoint(0, 0));
        QVERIFY2(Sample(window) == first, qPrintable(QStringLiteral("size %1").arg(size)));
    }
}

void SkinTest::modernFitsALargeLevelAndTheChoicePersists() {
    QByteArray large;
    for (int row = 0; row < 40; ++row) {
        QByteArray line(50, row == 0 || row == 39 ? '#' : ' ');
        line[0] = line[49] = '#';
        if (row == 2) line.replace(2, 3, "@$.");
        large += line + '\n';
    }
    {
        // Classic leaves the square size as it is.
        ShellFixture shell;
        QVERIFY(ShowAndOpen(shell, "large.xsb", large));
        QCOMPARE(g_nCellSize, 25);
    }
    ShellFixture shell;
    shell.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.window.get()));
    shell.window->RunCommand(ID_SKIN_MODERN);
    QVERIFY(shell.window->OpenDocumentFile(WriteFile(shell, "large.xsb", large)));
    BoardView* view = shell.window->View();
    QVERIFY(g_nCellSize < 25);
    QCOMPARE(g_nCellSize, view->FittingCellSize());

    // The next window starts with the skin chosen last.
    MainWindow again(*shell.doc, *shell.services);
    QCOMPARE(again.View()->CurrentSkin(), Skin::MODERN);
}

void SkinTest::levelListShowsPictures() {
    ShellFixture shell;
    shell.window->show();
    QVERIFY(shell.window->OpenDocumentFile(
        WriteFile(shell, "set.txt", LEVEL + "\n\n#####\n#@$.#\n#####\n")));
    QTreeWidget* list = shell.window->LevelList()->List();
    QCOMPARE(list->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QPixmap picture = list->topLevelItem(i)->icon(1).pixmap(LevelListDock::PICTURE_SIZE);
        QVERIFY(!picture.isNull());
        // Something is drawn in the middle of the picture.
        const QImage image = picture.toImage();
        QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2).alpha() > 0);
    }
    // A change of skin draws them again.
    const QImage classic = list->topLevelItem(1)->icon(1).pixmap(48).toImage();
    shell.window->RunCommand(ID_SKIN_MODERN);
    QVERIFY(list->topLevelItem(1)->icon(1).pixmap(48).toImage() != classic);

    // A large collection costs no picture per level: rows get theirs as they come into
    // view.
    QByteArray many;
    for (int i = 0; i < 3000; ++i) many += "#####\n#@$.#\n#####\n\n";
    QVERIFY(shell.window->OpenDocumentFile(WriteFile(shell, "many.txt", many)));
    QCOMPARE(list->topLevelItemCount(), 3000);
    const auto drawn = [&](int row) {
        const QImage image = list->topLevelItem(row)->icon(1).pixmap(48).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2).alpha() > 0;
    };
    QVERIFY(drawn(0));
    QVERIFY(!drawn(2900));
    list->scrollToItem(list->topLevelItem(2900));
    QVERIFY(drawn(2900));
}

QTEST_MAIN(SkinTest)
#include "SkinTest.moc"
