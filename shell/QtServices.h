#pragma once
// The framework services of the desktop application, implemented with Qt: message
// boxes, file choosers, the modal dialogs, the clipboard, the settings store (QSettings,
// organisation and application "Haulmark"), the progress window of long runs and the
// redraw request.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/Services.h"

class QSettings;

namespace hm {

class ProgressWindow;

class QtServices : public Services {
public:
    // settingsFile empty: the user's own store; otherwise an INI file (tests).
    explicit QtServices(QString settingsFile = {});
    ~QtServices() override;

    // The main window: the parent of every box and dialog, disabled while a progress
    // window is open.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    void SetRedrawHandler(std::function<void()> handler) { redraw_ = std::move(handler); }
    std::unique_ptr<QSettings> OpenSettings() const;
    // The open progress window, or null.
    ProgressWindow* Progress() const;

    void MessageBox(const std::string& text) override;
    bool YesNoBox(const std::string& text) override;
    std::optional<FileChoice> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<FileChoice> SaveFileDialog(const FileDialogRequest& request) override;
    SaveChoice AskSaveChanges(const std::string& documentTitle) override;
    bool RunSizeDialog(SizeDialogData& data) override;
    bool RunResizeDialog(ResizeDialogData& data) override;
    bool RunSolutionsDialog(SolutionsDialogData& data) override;
    bool RunLurdInputDialog(LurdInputDialogData& data) override;
    void RunLurdViewDialog(const LurdViewDialogData& data) override;
    bool RunOptimizeDialog(OptimizeDialogData& data) override;
    bool RunMethod4OptionsDialog(Method4OptionsDialogData& data) override;
    void RunAboutDialog() override;
    void SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() override;
    int GetProfileInt(const std::string& section, const std::string& name,
                      int defaultValue) override;
    void WriteProfileInt(const std::string& section, const std::string& name, int value) override;
    void OpenProgress(const std::string& title) override;
    void CloseProgress() override;
    void RedrawAllViews() override;

private:
    QWidget* Parent() const;
    std::optional<FileChoice> RunFileDialog(const FileDialogRequest& request, bool save);

    QString settingsFile_;
    QWidget* mainWindow_ = nullptr;
    std::function<void()> redraw_;
    // A child of the main window (which deletes it should it go first).
    QPointer<ProgressWindow> progress_;
    QPointer<QWidget> owner_;  // the window the open progress window disabled
};

}  // namespace hm
