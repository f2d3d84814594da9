#pragma once
// The modeless window of a long run (a solve, an optimization): the run's last fifteen
// progress lines, below them the time elapsed, the states examined per second and the
// memory in use (as the searches report them), and a Cancel button. Cancel, Escape and
// the close box only record a cancel request, which the run reads (and clears) at its
// next check; the window stays until the run closes it. Enter does nothing.

#include <QDialog>
#include <QElapsedTimer>

#include "framework/Progress.h"

class QLabel;
class QPushButton;

namespace hm {

class ProgressWindow : public QDialog, public ProgressSink {
    Q_OBJECT
public:
    // With an owner the window is its transient child, modal to it, and comes to the
    // front whenever the owner is activated, raised or resized.
    explicit ProgressWindow(const QString& title, QWidget* owner = nullptr);

    void AddLine(const std::string& line) override;
    void PumpMessages() override;
    bool ReadAndClearCancel() override;
    void ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) override;

    QString LogText() const;
    // The time, speed and memory lines.
    QString WorkText() const;
    QPushButton* CancelButton() const { return cancelButton_; }

    void accept() override {}
    void reject() override { cancel_ = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowWork();

    ProgressLog log_;
    QLabel* display_;
    QLabel* work_;
    QPushButton* cancelButton_;
    bool cancel_ = false;

    QElapsedTimer clock_;
    // The last report, and the one the speed is measured from (a new search restarts
    // its count, which restarts the measurement).
    int64_t states_ = -1;
    int64_t bytesInUse_ = 0;
    int64_t bytesAllowed_ = 0;
    int64_t baseStates_ = 0;
    qint64 baseMs_ = 0;
    double statesPerSecond_ = -1;
};

}  // namespace hm
