#pragma once
// The one interface through which the logic reaches platform services: message boxes,
// file choosers, the save-changes prompt, the modal dialogs, the clipboard, the settings
// store, the tick counter, the progress window and the redraw request. The desktop
// application implements it with Qt; tests and the command line use HeadlessServices.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/Dialogs.h"

namespace hm {

class ProgressSink;

struct FileDialogRequest {
    std::string defaultExt;   // appended when the user types a name without extension
    std::string initialName;  // preset file name, may be empty
    // Filter pairs separated by vertical bars and ended by two bars, for example
    // "xsb Files (*.xsb)|*.xsb|All Files (*.*)|*.*||".
    std::string filter;
    bool overwritePrompt = false;  // save choosers: ask before replacing a file
};

struct FileChoice {
    std::string path;   // full path
    std::string title;  // file name without folder and extension
};

enum class SaveChoice { YES, NO, CANCEL };

class Services {
public:
    virtual ~Services() = default;

    // A message box with an OK button.
    virtual void MessageBox(const std::string& text) = 0;
    // A message box with Yes and No; true for Yes.
    virtual bool YesNoBox(const std::string& text) = 0;

    virtual std::optional<FileChoice> OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<FileChoice> SaveFileDialog(const FileDialogRequest& request) = 0;
    // "Save changes to <title>?" with Yes, No and Cancel.
    virtual SaveChoice AskSaveChanges(const std::string& documentTitle) = 0;

    // Modal dialogs: true when closed with OK (members then hold what the user entered,
    // already range-checked).
    virtual bool RunSizeDialog(SizeDialogData& data) = 0;
    // Resize (the base has no dialog: Cancel).
    virtual bool RunResizeDialog(ResizeDialogData& data);
    virtual bool RunLurdInputDialog(LurdInputDialogData& data) = 0;
    virtual void RunLurdViewDialog(const LurdViewDialogData& data) = 0;
    virtual bool RunOptimizeDialog(OptimizeDialogData& data) = 0;
    virtual bool RunMethod4OptionsDialog(Method4OptionsDialogData& data) = 0;
    virtual void RunAboutDialog() = 0;
    // The solutions of a level; true when one was chosen (the base chooses none).
    virtual bool RunSolutionsDialog(SolutionsDialogData& data);

    virtual void SetClipboardText(const std::string& text) = 0;
    // The clipboard's plain text (UTF-8); empty when it holds no text (nothing, or data
    // of another kind such as an image). The base has no clipboard.
    virtual std::string GetClipboardText();

    // The per-user settings store: integers by section and name.
    virtual int GetProfileInt(const std::string& section, const std::string& name,
                              int defaultValue) = 0;
    virtual void WriteProfileInt(const std::string& section, const std::string& name,
                                 int value) = 0;

    // Milliseconds, unsigned 32-bit, wrapping.
    virtual uint32_t GetTickCount();

    // Opens the progress window of a long run with its title and makes it the current
    // progress sink; CloseProgress closes it and clears the current sink. A run goes on
    // even when no window can be shown (the sink operations are then harmless).
    virtual void OpenProgress(const std::string& title) = 0;
    virtual void CloseProgress() = 0;

    virtual void RedrawAllViews() = 0;
};

// The services of this process (the headless ones until the application installs its
// own). The pointer is not owned.
Services& Framework();
void SetFramework(Services* services);

}  // namespace hm
