#include "framework/Headless.h"

namespace hm {

void HeadlessProgress::AddLine(const std::string& line) {
    log.AddLine(line);
    lines.push_back(line);
    if (echo != nullptr) *echo << line << '\n';
}

void HeadlessProgress::PumpMessages() {
    ++pumps;
    if (cancelOnPump && cancelOnPump(pumps)) cancel_ = true;
}

void HeadlessProgress::ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) {
    work = Work{states, bytesInUse, bytesAllowed};
    ++workReports;
}

bool HeadlessProgress::ReadAndClearCancel() {
    bool requested = cancel_;
    cancel_ = false;
    return requested;
}

HeadlessServices::HeadlessServices() = default;

HeadlessServices::~HeadlessServices() {
    if (CurrentProgress() == &progress) SetCurrentProgress(nullptr);
}

void HeadlessServices::MessageBox(const std::string& text) {
    messages.push_back(text);
    if (echo != nullptr) *echo << text << '\n';
}

bool HeadlessServices::YesNoBox(const std::string& text) {
    messages.push_back(text);
    bool yes = false;
    if (!yesNoAnswers.empty()) {
        yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
    }
    if (echo != nullptr) *echo << text << (yes ? " [Yes]" : " [No]") << '\n';
    return yes;
}

namespace {
std::optional<FileChoice> Take(std::deque<std::optional<FileChoice>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto choice = queue.front();
    queue.pop_front();
    return choice;
}

template <class Data>
bool RunScripted(HeadlessServices& services, const std::function<bool(Data&)>& script, Data& data) {
    if (!script) return false;
    Data edited = data;
    if (!script(edited)) return false;
    if (auto refusal = Validate(edited)) {
        services.messages.push_back(*refusal);
        return false;
    }
    data = edited;
    return true;
}
}  // namespace

std::optional<FileChoice> HeadlessServices::OpenFileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    return Take(openChoices);
}

std::optional<FileChoice> HeadlessServices::SaveFileDialog(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    return Take(saveChoices);
}

SaveChoice HeadlessServices::AskSaveChanges(const std::string&) {
    if (saveChangesAnswers.empty()) return SaveChoice::NO;
    SaveChoice choice = saveChangesAnswers.front();
    saveChangesAnswers.pop_front();
    return choice;
}

bool HeadlessServices::RunSizeDialog(SizeDialogData& data) {
    return RunScripted(*this, sizeDialog, data);
}

bool HeadlessServices::RunResizeDialog(ResizeDialogData& data) {
    return RunScripted(*this, resizeDialog, data);
}

bool HeadlessServices::RunLurdInputDialog(LurdInputDialogData& data) {
    if (!lurdInputDialog) return false;
    LurdInputDialogData edited = data;
    if (!lurdInputDialog(edited)) return false;
    // The field holds no more than its limit: what did not fit never arrived.
    if (edited.text.size() > LurdInputDialogData::MAX_TEXT)
        edited.text.resize(LurdInputDialogData::MAX_TEXT);
    data = edited;
    return true;
}

void HeadlessServices::RunLurdViewDialog(const LurdViewDialogData& data) {
    viewedLurd.push_back(data.text);
}

bool HeadlessServices::RunOptimizeDialog(OptimizeDialogData& data) {
    return RunScripted(*this, optimizeDialog, data);
}

bool HeadlessServices::RunMethod4OptionsDialog(Method4OptionsDialogData& data) {
    return RunScripted(*this, method4OptionsDialog, data);
}

bool HeadlessServices::RunSolutionsDialog(SolutionsDialogData& data) {
    solutionsShown = data;
    return solutionsDialog && solutionsDialog(data);
}

void HeadlessServices::RunAboutDialog() {
    ++aboutShown;
}

void HeadlessServices::SetClipboardText(const std::string& text) {
    clipboard = text;
}

std::string HeadlessServices::GetClipboardText() {
    return clipboard;
}

int HeadlessServices::GetProfileInt(const std::string& section, const std::string& name,
                                    int defaultValue) {
    auto it = settings.find(section + "/" + name);
    return it == settings.end() ? defaultValue : it->second;
}

void HeadlessServices::WriteProfileInt(const std::string& section, const std::string& name,
                                       int value) {
    settings[section + "/" + name] = value;
}

uint32_t HeadlessServices::GetTickCount() {
    return tickSource ? tickSource() : Services::GetTickCount();
}

void HeadlessServices::OpenProgress(const std::string& title) {
    progress.log.Clear();
    progress.lines.clear();
    progress.title = title;
    progress.work = HeadlessProgress::Work{};
    progress.workReports = 0;
    progress.open = true;
    progress.echo = echo;
    SetCurrentProgress(&progress);
}

void HeadlessServices::CloseProgress() {
    if (!progress.open) return;
    progress.open = false;
    closedRuns.push_back(progress.lines);
    if (CurrentProgress() == &progress) SetCurrentProgress(nullptr);
}

void HeadlessServices::RedrawAllViews() {
    ++redraws;
}

}  // namespace hm
