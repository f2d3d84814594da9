#pragma once
// Framework services without a window system. Tests script the user's answers (queues
// and callbacks) and read back everything that was shown; the command line uses it
// with an echo stream so that messages and progress lines reach standard output.
// An empty answer queue means the user cancels (or answers No).

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/Progress.h"
#include "framework/Services.h"

namespace hm {

class HeadlessProgress : public ProgressSink {
public:
    void AddLine(const std::string& line) override;
    void PumpMessages() override;
    bool ReadAndClearCancel() override;
    void ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) override;

    // A cancel request as the Cancel button makes it.
    void RequestCancel() { cancel_ = true; }

    ProgressLog log;                 // the fifteen-line window text
    std::vector<std::string> lines;  // every line of the run, in order
    std::string title;
    bool open = false;
    int pumps = 0;
    // The last work report of the run and the number of reports.
    struct Work {
        int64_t states = -1, bytesInUse = 0, bytesAllowed = 0;
    } work;
    int workReports = 0;
    // Called after every pump with the pump's number (1, 2, ...); returning true
    // requests a cancel, as if the user pressed Cancel during that pump.
    std::function<bool(int)> cancelOnPump;
    std::ostream* echo = nullptr;

private:
    bool cancel_ = false;
};

class HeadlessServices : public Services {
public:
    HeadlessServices();
    ~HeadlessServices() override;

    void MessageBox(const std::string& text) override;
    bool YesNoBox(const std::string& text) override;
    std::optional<FileChoice> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<FileChoice> SaveFileDialog(const FileDialogRequest& request) override;
    SaveChoice AskSaveChanges(const std::string& documentTitle) override;
    bool RunSizeDialog(SizeDialogData& data) override;
    bool RunResizeDialog(ResizeDialogData& data) override;
    bool RunLurdInputDialog(LurdInputDialogData& data) override;
    void RunLurdViewDialog(const LurdViewDialogData& data) override;
    bool RunOptimizeDialog(OptimizeDialogData& data) override;
    bool RunMethod4OptionsDialog(Method4OptionsDialogData& data) override;
    void RunAboutDialog() override;
    bool RunSolutionsDialog(SolutionsDialogData& data) override;
    void SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() override;
    int GetProfileInt(const std::string& section, const std::string& name,
                      int defaultValue) override;
    void WriteProfileInt(const std::string& section, const std::string& name, int value) override;
    uint32_t GetTickCount() override;
    void OpenProgress(const std::string& title) override;
    void CloseProgress() override;
    void RedrawAllViews() override;

    // Scripted answers.
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<FileChoice>> openChoices;
    std::deque<std::optional<FileChoice>> saveChoices;
    std::deque<SaveChoice> saveChangesAnswers;
    // A dialog callback edits the preset members and returns true for OK. Members that
    // fail the dialog's range check make the dialog refuse OK: the message is recorded
    // and the call reports Cancel, as a user who gave up would.
    std::function<bool(SizeDialogData&)> sizeDialog;
    std::function<bool(ResizeDialogData&)> resizeDialog;
    std::function<bool(LurdInputDialogData&)> lurdInputDialog;
    std::function<bool(OptimizeDialogData&)> optimizeDialog;
    std::function<bool(Method4OptionsDialogData&)> method4OptionsDialog;
    // When set, GetTickCount returns this instead of the steady clock.
    std::function<uint32_t()> tickSource;

    // What was shown.
    std::vector<std::string> messages;  // OK boxes and Yes/No questions, in order
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::string> viewedLurd;
    std::string clipboard;
    std::map<std::string, int> settings;  // "section/name" -> value
    int redraws = 0;
    int aboutShown = 0;
    // The Solutions dialog: what it showed last, and the user's choice (null: Cancel).
    std::function<bool(SolutionsDialogData&)> solutionsDialog;
    SolutionsDialogData solutionsShown;
    HeadlessProgress progress;
    std::vector<std::vector<std::string>> closedRuns;  // lines of each finished run

    // When set, messages and progress lines are also written here.
    std::ostream* echo = nullptr;
};

}  // namespace hm
