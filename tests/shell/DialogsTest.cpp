// The dialogs refuse values outside their ranges on OK (the dialog stays open, the
// range is named, the field gets the focus) and hand back what was entered otherwise.

#include <QComboBox>
#include <QTreeWidget>
#include <QtTest>

#include "document/Commands.h"
#include "framework/Language.h"
#include "shell/Accelerators.h"
#include "shell/LurdDialogs.h"
#include "shell/Method4OptionsDialog.h"
#include "shell/OptimizeDialog.h"
#include "shell/ResizeDialog.h"
#include "shell/ShortcutsDialog.h"
#include "shell/SizeDialog.h"
#include "shell/SolutionsDialog.h"

using namespace hm;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void sizeDialog_data();
    void sizeDialog();
    void optimizeAndMethod4Refusals();
    void lurdInputKeysAndLimit();
    void resizeDialogHandsBackSizeAndSides();
    void shortcutsListEveryKeyInTheCurrentLanguage();
    void solutionsDialogListsAndChooses();
};

void DialogsTest::sizeDialog_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    QTest::addColumn<bool>("widthRefused");
    const QString range = QStringLiteral("Please enter an integer between 3 and 60.");
    QTest::newRow("61 wide") << "61"
                             << "10" << range << true;
    QTest::newRow("60 wide") << "60"
                             << "10" << QString() << false;
    QTest::newRow("3 by 60") << "3"
                             << "60" << QString() << false;
    QTest::newRow("2 high") << "10"
                            << "2" << range << false;
    QTest::newRow("both wrong: height first") << "61"
                                              << "0" << range << false;
    QTest::newRow("empty") << ""
                           << "10" << QStringLiteral("Please enter an integer.") << true;
}

void DialogsTest::sizeDialog() {
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, refusal);
    QFETCH(bool, widthRefused);
    SizeDialog dialog(nullptr, SizeDialogData{6, 8});
    QStringList shown;
    dialog.SetRefusalReporter([&](const QString& message) { shown << message; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    dialog.WidthField()->setText(width);
    dialog.HeightField()->setText(height);
    dialog.accept();
    if (refusal.isEmpty()) {
        QVERIFY(shown.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Data().width, width.toInt());
        QCOMPARE(dialog.Data().height, height.toInt());
        return;
    }
    QCOMPARE(shown, QStringList{refusal});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.Data().width, 8);  // nothing stored
    QLineEdit* refused = widthRefused ? dialog.WidthField() : dialog.HeightField();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(refused));
}

void DialogsTest::optimizeAndMethod4Refusals() {
    QStringList shown;
    auto record = [&](const QString& message) { shown << message; };

    OptimizeDialogData preset;
    preset.mode = 7;  // matches no button: none checked, read back as -1
    preset.thorough = true;
    OptimizeDialog optimize(nullptr, preset);
    QVERIFY(optimize.ThoroughBox()->isChecked());
    optimize.SetRefusalReporter(record);
    optimize.NumBoxesField()->setText("1");
    optimize.accept();
    QCOMPARE(shown, QStringList{"Please enter an integer between 2 and 99999."});
    optimize.NumBoxesField()->setText("2");
    optimize.accept();
    QCOMPARE(optimize.result(), int(QDialog::Accepted));
    QCOMPARE(optimize.Data().numBoxes, 2);
    QCOMPARE(optimize.Data().mode, -1);
    QCOMPARE(optimize.Data().quality, 0);
    QCOMPARE(optimize.Data().thorough, true);
    optimize.ThoroughBox()->setChecked(false);
    optimize.accept();
    QCOMPARE(optimize.Data().thorough, false);

    // The time limit field takes any text, so a word must be refused on OK; so must a
    // number beyond the integer range.
    AppLanguage().m_bChinese = true;
    shown.clear();
    Method4OptionsDialog options(nullptr, Method4OptionsDialogData{10, false, true});
    options.SetRefusalReporter(record);
    options.TimeLimitField()->setText("ten");
    options.accept();
    options.TimeLimitField()->setText("2147483648");
    options.accept();
    AppLanguage().m_bChinese = false;
    QCOMPARE(shown,
             (QStringList{QString::fromUtf8("请输入一个整数。"),
                          QString::fromUtf8("请输入一个介于 0 和 2147483647 之间的整数。")}));
    options.TimeLimitField()->setText("0");
    options.accept();
    QCOMPARE(options.result(), int(QDialog::Accepted));
    QCOMPARE(options.Data().timeLimit, 0);
    QVERIFY(!options.Data().skipPhase1 && options.Data().skipPhase2);
}

void DialogsTest::lurdInputKeysAndLimit() {
    LurdInputDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    LurdTextField* field = dialog.TextField();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));

    // Tab moves on instead of typing a tab; Ctrl+Enter starts a line.
    QTest::keyClicks(field, "rRu");
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(field, "L");
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != field);
    QCOMPARE(dialog.Text(), std::string("rRu\nL"));

    // No more than 1,048,576 characters go in, whether pasted or typed.
    field->setFocus();
    const qsizetype limit = qsizetype(LurdInputDialogData::MAX_TEXT);
    const QString line = QString(63, 'r') + '\n';
    field->insertPlainText(line.repeated(limit / 64 + 1));
    QCOMPARE(field->Length(), limit);
    QTest::keyClicks(field, "dd");
    QCOMPARE(field->Length(), limit);
    QVERIFY(field->toPlainText().startsWith("rRu\nL"));

    // Enter presses OK with the text as it stands.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.Text().size(), size_t(LurdInputDialogData::MAX_TEXT));
}

void DialogsTest::resizeDialogHandsBackSizeAndSides() {
    ResizeDialog dialog(nullptr, ResizeDialogData{12, 9, ResizeSide::END, ResizeSide::BOTH});
    QStringList shown;
    dialog.SetRefusalReporter([&](const QString& message) { shown << message; });
    QCOMPARE(dialog.WidthField()->text(), QStringLiteral("12"));
    QCOMPARE(dialog.RowsSide()->currentIndex(), 2);
    dialog.WidthField()->setText(QStringLiteral("61"));
    dialog.accept();
    QCOMPARE(shown, QStringList{QStringLiteral("Please enter an integer between 3 and 60.")});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.WidthField()->setText(QStringLiteral("20"));
    dialog.HeightField()->setText(QStringLiteral("3"));
    dialog.ColumnsSide()->setCurrentIndex(1);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Data().width, 20);
    QCOMPARE(dialog.Data().height, 3);
    QVERIFY(dialog.Data().columns == ResizeSide::START);
    QVERIFY(dialog.Data().rows == ResizeSide::BOTH);
}

void DialogsTest::shortcutsListEveryKeyInTheCurrentLanguage() {
    for (bool chinese : {false, true}) {
        AppLanguage().m_bChinese = chinese;
        ShortcutsDialog dialog(nullptr);
        QTreeWidget* list = dialog.List();
        QMap<QString, QString> shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown[list->topLevelItem(i)->text(0)] = list->topLevelItem(i)->text(1);
        for (const ShortcutEntry& entry : ShortcutList()) {
            if (entry.command == ID_METHOD1) continue;
            QVERIFY2(shown.contains(entry.keys), qPrintable(entry.keys));
            const QString command = shown[entry.keys];
            QVERIFY2(!command.isEmpty() && !command.contains('&') && !command.contains('\t'),
                     qPrintable(entry.keys));
        }
        // The first entry of a key wins: F6 is taken by nothing, so it is not listed.
        QVERIFY(!shown.contains(QStringLiteral("F6")));
        QCOMPARE(shown.value(QStringLiteral("F8")),
                 QString::fromUtf8(chinese ? "求解算法4" : "Method4"));
        QCOMPARE(shown.value(QStringLiteral("Ctrl+Z")),
                 QString::fromUtf8(chinese ? "撤消" : "Undo"));
    }
    AppLanguage().m_bChinese = false;
}

// The Solutions dialog shows every row in the current language with the preset row
// chosen; the user's pick is read back.
void DialogsTest::solutionsDialogListsAndChooses() {
    SolutionsDialogData data;
    data.rows = {{12, 3, "解法", "强力求解", "2026-12-30 10:00:00"},
                 {14, 2, "解法", "游戏模式", "2026-12-31 09:30:00"},
                 {5, 1, "局面", "游戏模式", "2027-01-01 08:00:00"}};
    data.chosen = 1;
    AppLanguage().m_bChinese = true;
    SolutionsDialog dialog(nullptr, data);
    AppLanguage().m_bChinese = false;
    QTreeWidget* list = dialog.List();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("解法库"));
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("移动"));
    QCOMPARE(list->headerItem()->text(3), QStringLiteral("来源"));
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("局面"));
    QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("2026-12-30 10:00:00"));
    QCOMPARE(dialog.Chosen(), 1);
    list->setCurrentItem(list->topLevelItem(2));
    QCOMPARE(dialog.Chosen(), 2);
    SolutionsDialog english(nullptr, data);
    QCOMPARE(english.List()->headerItem()->text(1), QStringLiteral("Pushes"));
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
