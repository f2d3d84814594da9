// Haulmark desktop application.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>

#include "framework/Language.h"

namespace {

// Qt aborts when it cannot reach a display; say so plainly instead.
bool DisplayAvailable() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "haulmark: no display available (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set).\nStart it from a desktop session, or set QT_QPA_PLATFORM "
                     "(for example QT_QPA_PLATFORM=offscreen).\n");
        return 1;
    }
    hm::AppLanguage().m_bChinese = hm::DetectChineseFromEnvironment();
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Haulmark");
    QApplication::setApplicationName("Haulmark");

    QMainWindow window;
    window.setWindowTitle("Haulmark");
    auto* label = new QLabel(QString::fromUtf8(hm::Pick(
        "Haulmark: the level editor and solver window is being built.\n"
        "The command line tool haulmark-cli offers the logic meanwhile.",
        "Haulmark：关卡编辑与求解窗口正在建设中。\n在此期间可使用命令行工具 haulmark-cli。")));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.resize(560, 240);
    window.show();
    if (qEnvironmentVariableIsSet("HAULMARK_EXIT_AFTER_SHOW")) return 0;
    return app.exec();
}
