// Haulmark desktop application: start-up and shutdown.

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

#include "document/Document.h"
#include "document/SolveLimits.h"
#include "framework/Language.h"
#include "framework/Options.h"
#include "library/SolutionLibrary.h"
#include "shell/MainWindow.h"
#include "shell/QtServices.h"
#include "shell/QtTranslations.h"

namespace {

// Qt aborts when it cannot reach a display; say so plainly instead.
bool DisplayAvailable() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// Restores the headless services when the Qt ones go out of scope.
struct FrameworkInstall {
    explicit FrameworkInstall(hm::Services& services) { hm::SetFramework(&services); }
    ~FrameworkInstall() { hm::SetFramework(nullptr); }
};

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
    // Qt's own dialogs and buttons follow the program's language.
    hm::InstallQtTranslations(&app);

    hm::QtServices services;
    FrameworkInstall install(services);
    // The options are read before the first document so that everything starts with
    // them; the solver's time limits and memory budget are the persisted ones.
    hm::PersistedOptions().Load(services);
    hm::ApplySolverOptions(hm::PersistedOptions());

    // The solutions library in the user's data folder; the document keeps every solution
    // there.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    hm::SolutionLibrary library((dataFolder + QStringLiteral("/solutions.sqlite")).toStdString());

    hm::CTolvaneDoc doc;
    doc.SetLibrary(&library);
    hm::MainWindow window(doc, services);
    services.SetMainWindow(&window);
    services.SetRedrawHandler([&window] { window.Refresh(); });

    window.show();
    if (library.Status() != hm::LibraryStatus::OK) services.MessageBox(library.StatusMessage());
    // A file named on the command line is opened; when it cannot be, the message says
    // why and the new document stays. Its name is taken as the system's bytes (Qt has
    // taken its own options out of argv by now).
    if (argc > 1) window.OpenNativePath(argv[1]);
    if (qEnvironmentVariableIsSet("HAULMARK_EXIT_AFTER_SHOW")) return 0;

    const int status = app.exec();
    services.SetRedrawHandler({});
    // Options changed in the dialogs reach the settings store at a normal exit.
    hm::PersistedOptions().Save(services);
    return status;
}
