#include "shell/QtServices.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include "shell/AboutDialog.h"
#include "shell/FileFilter.h"
#include "shell/LurdDialogs.h"
#include "shell/MessageBoxes.h"
#include "shell/Method4OptionsDialog.h"
#include "shell/OptimizeDialog.h"
#include "shell/ProgressWindow.h"
#include "shell/ResizeDialog.h"
#include "shell/SizeDialog.h"
#include "shell/SolutionsDialog.h"

namespace hm {

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

QtServices::QtServices(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

QtServices::~QtServices() {
    // A window still open at shutdown is closed properly, so its owner is enabled again and the
    // current progress pointer does not outlive it.
    if (progress_) CloseProgress();
}

// The caller owns the returned object. Used as a temporary, it is destroyed at the end of the
// statement, and QSettings writes out pending changes at that point.
std::unique_ptr<QSettings> QtServices::OpenSettings() const {
    if (settingsFile_.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("Haulmark"), QStringLiteral("Haulmark"));
    return std::make_unique<QSettings>(settingsFile_, QSettings::IniFormat);
}

QWidget* QtServices::Parent() const {
    // This can still be null when no window is active; the dialogs then open without a parent.
    return mainWindow_ != nullptr ? mainWindow_ : QApplication::activeWindow();
}

void QtServices::MessageBox(const std::string& text) {
    ShowOkBox(Parent(), Q(text));
}

bool QtServices::YesNoBox(const std::string& text) {
    return ShowYesNoBox(Parent(), Q(text));
}

std::optional<FileChoice> QtServices::RunFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(Parent());
    SetUpFileDialog(dialog, request, save);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().first());
    return FileChoice{chosen.absoluteFilePath().toStdString(),
                      chosen.completeBaseName().toStdString()};
}

std::optional<FileChoice> QtServices::OpenFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

std::optional<FileChoice> QtServices::SaveFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

SaveChoice QtServices::AskSaveChanges(const std::string& documentTitle) {
    return ShowSaveChangesBox(Parent(), Q(documentTitle));
}

bool QtServices::RunSolutionsDialog(SolutionsDialogData& data) {
    SolutionsDialog dialog(Parent(), data);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0) return false;
    data.chosen = dialog.Chosen();
    return true;
}

bool QtServices::RunSizeDialog(SizeDialogData& data) {
    SizeDialog dialog(Parent(), data);
    if (dialog.exec() != QDialog::Accepted) return false;
    data = dialog.Data();
    return true;
}

bool QtServices::RunResizeDialog(ResizeDialogData& data) {
    ResizeDialog dialog(Parent(), data);
    if (dialog.exec() != QDialog::Accepted) return false;
    data = dialog.Data();
    return true;
}

bool QtServices::RunLurdInputDialog(LurdInputDialogData& data) {
    LurdInputDialog dialog(Parent());
    // The constructor takes no preset here, so the text goes into the field before the dialog
    // runs.
    dialog.TextField()->setPlainText(Q(data.text));
    if (dialog.exec() != QDialog::Accepted) return false;
    data.text = dialog.Text();
    return true;
}

void QtServices::RunLurdViewDialog(const LurdViewDialogData& data) {
    LurdViewDialog dialog(Parent(), data);
    dialog.exec();
}

bool QtServices::RunOptimizeDialog(OptimizeDialogData& data) {
    OptimizeDialog dialog(Parent(), data);
    if (dialog.exec() != QDialog::Accepted) return false;
    data = dialog.Data();
    return true;
}

bool QtServices::RunMethod4OptionsDialog(Method4OptionsDialogData& data) {
    Method4OptionsDialog dialog(Parent(), data);
    if (dialog.exec() != QDialog::Accepted) return false;
    data = dialog.Data();
    return true;
}

void QtServices::RunAboutDialog() {
    AboutDialog dialog(Parent());
    dialog.exec();
}

void QtServices::SetClipboardText(const std::string& text) {
    QApplication::clipboard()->setText(Q(text));
}

std::string QtServices::GetClipboardText() {
    return QApplication::clipboard()->text().toStdString();
}

int QtServices::GetProfileInt(const std::string& section, const std::string& name,
                              int defaultValue) {
    const QVariant stored = OpenSettings()->value(Q(section + "/" + name));
    bool ok = false;
    const int value = stored.toInt(&ok);
    // A missing entry and one that is not a number, such as "abc" in an INI file, both yield the
    // default.
    return stored.isValid() && ok ? value : defaultValue;
}

void QtServices::WriteProfileInt(const std::string& section, const std::string& name, int value) {
    OpenSettings()->setValue(Q(section + "/" + name), value);
}

ProgressWindow* QtServices::Progress() const {
    return progress_.data();
}

void QtServices::OpenProgress(const std::string& title) {
    if (progress_) CloseProgress();
    // The main window stays disabled for the whole run, so no command, shortcut or edit
    // reaches the document while the run pumps events.
    // The window belongs to the main window and is modal to it, so that it stays above
    // it whatever the user clicks; as a window of its own it stays enabled.
    QWidget* owner = Parent();
    progress_ = new ProgressWindow(Q(title), owner);
    if (owner != nullptr && owner->isEnabled()) {
        owner->setEnabled(false);
        owner_ = owner;
    }
    progress_->setEnabled(true);
    progress_->show();
    SetCurrentProgress(progress_.data());
}

void QtServices::CloseProgress() {
    if (CurrentProgress() == progress_.data()) SetCurrentProgress(nullptr);
    // The owner comes back before the window goes, so activation returns to it.
    if (owner_) {
        owner_->setEnabled(true);
        owner_->activateWindow();
    }
    owner_ = nullptr;
    delete progress_.data();
}

void QtServices::RedrawAllViews() {
    // Calling an empty std::function throws, so without a handler the request does nothing.
    if (redraw_) redraw_();
}

}  // namespace hm
