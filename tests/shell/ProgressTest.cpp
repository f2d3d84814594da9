// The progress window of a long run: it keeps the last fifteen lines, Cancel (button,
// Escape, close box) records one request that the first check consumes, Enter does
// nothing, and the main window is disabled exactly while the window is open.

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "framework/Progress.h"
#include "shell/ProgressWindow.h"
#include "shell/QtServices.h"

using namespace hm;

namespace {

// A progress window opened over a shown main window.
struct OpenOverMain {
    QTemporaryDir dir;
    QtServices services{dir.filePath("settings.ini")};
    QWidget main;
    ProgressWindow* window = nullptr;

    explicit OpenOverMain(const char* title) {
        services.SetMainWindow(&main);
        main.show();
        services.OpenProgress(title);
        window = services.Progress();
    }
};

}  // namespace

class ProgressTest : public QObject {
    Q_OBJECT
private slots:
    void logKeepsTheLastFifteenLines();
    void cancelIsRecordedOnceAndMainWindowComesBack();
    void staysAboveTheMainWindowWhateverIsClicked();
};

void ProgressTest::logKeepsTheLastFifteenLines() {
    QTemporaryDir dir;
    QtServices services(dir.filePath("settings.ini"));
    services.OpenProgress("Now solving...");
    QVERIFY(CurrentProgress() != nullptr);
    QCOMPARE(services.Progress()->windowTitle(), QStringLiteral("Now solving..."));
    for (int i = 1; i <= 20; ++i) ProgressAddLine(std::to_string(i));
    QString expected;
    for (int i = 6; i <= 20; ++i) expected += QString::number(i) + '\n';
    QCOMPARE(services.Progress()->LogText(), expected);

    // A line starting with a line feed shows a blank row above it; empty lines push old
    // lines out without a row of their own.
    ProgressAddLine("\nOptimizing 1-5 of 9.");
    QVERIFY(services.Progress()->LogText().endsWith("20\n\nOptimizing 1-5 of 9.\n"));
    for (int i = 0; i < 15; ++i) ProgressAddLine("");
    QCOMPARE(services.Progress()->LogText(), QString());

    // Below the log: the time, and what the search last reported.
    QVERIFY(services.Progress()->WorkText().startsWith("Elapsed time: 0:00:0"));
    ProgressReportWork(4987, 3 << 20, 12 << 20);
    QVERIFY(services.Progress()->WorkText().contains("States examined: 4987"));
    QVERIFY(services.Progress()->WorkText().contains("Memory in use: 3.0 MB of 12.0 MB"));
    services.CloseProgress();
    QVERIFY(CurrentProgress() == nullptr);
    QVERIFY(services.Progress() == nullptr);
}

void ProgressTest::cancelIsRecordedOnceAndMainWindowComesBack() {
    OpenOverMain open("Optimizing...");
    QtServices& services = open.services;
    QWidget& main = open.main;
    ProgressWindow* window = open.window;
    QVERIFY(window->isVisible());
    QVERIFY(!main.isEnabled());

    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Enter);
    ProgressPump();
    QVERIFY(!ProgressCancelRequested());
    QVERIFY(window->isVisible());

    // Two presses before a check count as one request.
    window->CancelButton()->click();
    window->CancelButton()->click();
    ProgressPump();
    QVERIFY(ProgressCancelRequested());
    QVERIFY(!ProgressCancelRequested());

    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QVERIFY(ProgressCancelRequested());
    window->close();  // the close box
    QVERIFY(window->isVisible());
    QVERIFY(ProgressCancelRequested());
    QVERIFY(!main.isEnabled());

    services.CloseProgress();
    QVERIFY(main.isEnabled());
    QVERIFY(!ProgressCancelRequested());  // harmless once no run is active
}

void ProgressTest::staysAboveTheMainWindowWhateverIsClicked() {
    OpenOverMain open("Now solving...");
    QtServices& services = open.services;
    QWidget& main = open.main;
    ProgressWindow* window = open.window;
    // A window of the main window's own, modal to it: the window system keeps it above.
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), &main);
    QCOMPARE(window->windowModality(), Qt::WindowModal);
    // The main window is disabled, the progress window and its Cancel are not.
    QVERIFY(!main.isEnabled());
    QVERIFY(window->isEnabled());
    QVERIFY(window->CancelButton()->isEnabled());

    // Whatever reaches the main window (activation, a click on its frame, maximising)
    // leaves the progress window the active one, where Escape still cancels.
    for (QEvent::Type type : {QEvent::WindowActivate, QEvent::NonClientAreaMouseButtonPress,
                              QEvent::WindowStateChange}) {
        QEvent event(type);
        QCoreApplication::sendEvent(&main, &event);
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(ProgressCancelRequested());
    services.CloseProgress();
    QVERIFY(main.isEnabled());
}

QTEST_MAIN(ProgressTest)
#include "ProgressTest.moc"
