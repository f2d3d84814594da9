// Chinese texts as they are shown: every command prompt of the menus exists in Chinese,
// and a message box with a short Chinese text leaves its title room.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "ShellFixture.h"
#include "shell/MessageBoxes.h"

using namespace hm;

class ChineseTextTest : public QObject {
    Q_OBJECT
private slots:
    void everyPromptHasItsChineseText();
    void shortMessageLeavesTheTitleRoom();
};

void ChineseTextTest::everyPromptHasItsChineseText() {
    std::map<int, QString> english;
    {
        ShellFixture shell(false);
        for (const PopupLayout& popup : MenuLayout())
            for (int id : popup.items)
                if (QAction* action = shell.window->Action(id)) english[id] = action->statusTip();
    }
    ShellFixture shell(true);
    for (const auto& [id, tip] : english) {
        if (tip.isEmpty()) continue;
        const QString chinese = shell.window->Action(id)->statusTip();
        QVERIFY2(chinese != tip, qPrintable(QStringLiteral("%1: %2").arg(id).arg(tip)));
    }
}

void ChineseTextTest::shortMessageLeavesTheTitleRoom() {
    AppLanguage().m_bChinese = true;
    int width = 0, titleWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->accept();
    });
    ShowOkBox(nullptr, QString::fromUtf8("求解成功!"));
    AppLanguage().m_bChinese = false;
    // The title bar also holds the window's buttons: several times the title's width.
    QVERIFY2(width >= titleWidth + 200, qPrintable(QString::number(width)));
}

QTEST_MAIN(ChineseTextTest)
#include "ChineseTextTest.moc"
