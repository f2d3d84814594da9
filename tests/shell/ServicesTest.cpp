// The settings store round-trips the five options under "Options" (defaults when
// absent), and file chooser filters turn into Qt name filters.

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
    QTest::newRow("two patterns, no parentheses")
        << "Text|*.txt;*.lurd||" << QStringList{"Text (*.txt *.lurd)"};
}

void ServicesTest::fileFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(QtNameFilters(filter.toStdString()), expected);
}

QTEST_MAIN(ServicesTest)
#include "ServicesTest.moc"
