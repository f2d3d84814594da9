#pragma once
// A main window on a fresh document, with the Qt services installed and the settings
// kept in a temporary file, so that no test touches the user's own settings.

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "document/Commands.h"
#include "document/Document.h"
#include "framework/Language.h"
#include "framework/Options.h"
#include "shell/BoardView.h"
#include "shell/MainWindow.h"
#include "shell/MenuLayout.h"
#include "shell/QtServices.h"

namespace hm {

// The Qt services with the message boxes recorded instead of shown.
class RecordingServices : public QtServices {
public:
    using QtServices::QtServices;
    void MessageBox(const std::string& text) override { messages.push_back(text); }
    bool YesNoBox(const std::string& text) override {
        messages.push_back(text);
        return false;
    }
    SaveChoice AskSaveChanges(const std::string&) override { return SaveChoice::NO; }
    std::vector<std::string> messages;
};

struct ShellFixture {
    explicit ShellFixture(bool chinese = false) {
        AppLanguage().m_bChinese = chinese;
        ResetBoardSize();
        g_nCellSize = 25;
        g_bMethod1Enabled = false;
        services = std::make_unique<RecordingServices>(dir.filePath("settings.ini"));
        SetFramework(services.get());
        doc = std::make_unique<CTolvaneDoc>();
        window = std::make_unique<MainWindow>(*doc, *services);
        services->SetMainWindow(window.get());
        services->SetRedrawHandler([this] { window->Refresh(); });
    }
    ~ShellFixture() {
        window.reset();
        doc.reset();
        SetFramework(nullptr);
        services.reset();
        AppLanguage().m_bChinese = false;
        g_bMethod1Enabled = false;
        g_nCellSize = 25;
        ResetBoardSize();
    }

    QTemporaryDir dir;
    std::unique_ptr<RecordingServices> services;
    std::unique_ptr<CTolvaneDoc> doc;
    std::unique_ptr<MainWindow> window;
};

// Writes `bytes` to the file `name` in the fixture's folder; its path.
inline QString WriteFile(const ShellFixture& shell, const QString& name, const QByteArray& bytes) {
    const QString path = shell.dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

}  // namespace hm
