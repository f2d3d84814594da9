// The settings store round-trips the five options under "Options" (defaults when
// absent), and file chooser filters turn into Qt name filters.

#include <QFileDialog>
#include <QSettings>
#include <QtTest>

#include "framework/Options.h"
#include "shell/FileFilter.h"
#include "shell/QtServices.h"

using namespace hm;

class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    void optionsRoundTripThroughSettings();
    void fileFilters_data();
    void fileFilters();
    void typedNamesGetTheFiltersExtension_data();
    void typedNamesGetTheFiltersExtension();
};

void ServicesTest::optionsRoundTripThroughSettings() {
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    {
        QtServices services(file);
        Options read;
        read.solver4MaxVolumeTime = -1;
        read.Load(services);  // nothing stored yet: the defaults
        QCOMPARE(read.solver4MaxVolumeTime, 10);
        QCOMPARE(read.solver4MaxSolveMemory, 0);
        QCOMPARE(read.solver4MaxSolveTime, 0);
        QCOMPARE(read.optimizerNumBoxChange, 4);
        QCOMPARE(read.optimizerMode, 0);
        QCOMPARE(read.optimizerFullOptimize, false);
        QCOMPARE(read.optimizerMaxNodes, 0);
        QCOMPARE(read.optimizerThorough, false);

        Options changed;
        changed.solver4MaxVolumeTime = 0;
        changed.solver4MaxSolveMemory = 2048;
        changed.solver4MaxSolveTime = 5;
        changed.optimizerNumBoxChange = 7;
        changed.optimizerMode = 2;
        changed.optimizerFullOptimize = true;
        changed.optimizerMaxNodes = 2147483647;
        changed.optimizerThorough = true;
        changed.Save(services);
    }
    QSettings stored(file, QSettings::IniFormat);
    QCOMPARE(stored.value("Options/Optimizer_FullOptimize").toInt(), 1);
    QCOMPARE(stored.value("Options/Solver4_MaxVolumeTime").toInt(), 0);

    QtServices services(file);
    Options read;
    read.Load(services);
    QCOMPARE(read.solver4MaxVolumeTime, 0);
    QCOMPARE(read.solver4MaxSolveMemory, 2048);
    QCOMPARE(read.solver4MaxSolveTime, 5);
    QCOMPARE(read.optimizerNumBoxChange, 7);
    QCOMPARE(read.optimizerMode, 2);
    QCOMPARE(read.optimizerFullOptimize, true);
    QCOMPARE(read.optimizerMaxNodes, 2147483647);
    QCOMPARE(read.optimizerThorough, true);
    // A value that is not a number reads as the default.
    stored.setValue("Options/Optimizer_Mode", "two");
    stored.sync();
    QCOMPARE(services.GetProfileInt("Options", "Optimizer_Mode", 0), 0);
}

void ServicesTest::fileFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("level text") << "xsb Files (*.xsb)|*.xsb|All Files (*.*)|*.*||"
                                << QStringList{"xsb Files (*.xsb)", "All Files (*)"};
    QTest::newRow("answers") << "Box Solve Files (*.Slv)|*.Slv||"
                             << QStringList{"Box Solve Files (*.Slv)"};
    // The semicolon between patterns becomes a space and the parentheses are added: *.txt;*.lurd
    // gives (*.txt *.lurd).
    QTest::newRow("two patterns, no parentheses")
        << "Text|*.txt;*.lurd||" << QStringList{"Text (*.txt *.lurd)"};
}

void ServicesTest::fileFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(QtNameFilters(filter.toStdString()), expected);
}

// A save chooser without a default extension gives a name typed without one the
// extension of the chosen filter; a name typed with one stays as typed.
void ServicesTest::typedNamesGetTheFiltersExtension_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pickFilter");
    QTest::addColumn<QString>("chosen");
    const QString answers = "Box Solve Files (*.Slv)|*.Slv||";
    const QString levels = "xsb Files (*.xsb)|*.xsb|All Files (*.*)|*.*||";
    QTest::newRow("answer") << answers << ""
                            << "a023"
                            << ""
                            << "a023.Slv";
    QTest::newRow("answer typed with one") << answers << ""
                                           << "a023.old"
                                           << ""
                                           << "a023.old";
    QTest::newRow("level") << levels << ""
                           << "room"
                           << ""
                           << "room.xsb";
    QTest::newRow("all files") << levels << ""
                               << "room"
                               << "All Files (*)"
                               << "room";
    QTest::newRow("lurd") << "LRUD Answer Files (*.txt)|*.txt||"
                          << ""
                          << "moves"
                          << ""
                          << "moves.txt";
    // A request's own default extension is kept whatever the filter.
    QTest::newRow("own default") << levels << "Slv"
                                 << "room"
                                 << ""
                                 << "room.Slv";
}

void ServicesTest::typedNamesGetTheFiltersExtension() {
    QFETCH(QString, filter);
    QFETCH(QString, defaultExt);
    QFETCH(QString, typed);
    QFETCH(QString, pickFilter);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FileDialogRequest request;
    request.filter = filter.toStdString();
    request.defaultExt = defaultExt.toStdString();
    SetUpFileDialog(dialog, request, true);
    dialog.setDirectory(dir.path());
    if (!pickFilter.isEmpty()) {
        dialog.selectNameFilter(pickFilter);
        emit dialog.filterSelected(pickFilter);
    }
    dialog.selectFile(typed);
    QCOMPARE(QFileInfo(dialog.selectedFiles().value(0)).fileName(), chosen);
}

QTEST_MAIN(ServicesTest)
#include "ServicesTest.moc"
