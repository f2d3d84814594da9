#pragma once
// The modeless window of a long run (a solve, an optimization): the run's last fifteen
// progress lines and a Cancel button. Cancel, Escape and the close box only record a
// cancel request, which the run reads (and clears) at its next check; the window stays
// until the run closes it. Enter does nothing.

#include <QDialog>

#include "framework/Progress.h"

class QLabel;
class QPushButton;

namespace hm {

class ProgressWindow : public QDialog, public ProgressSink {
    Q_OBJECT
public:
    explicit ProgressWindow(const QString& title);

    void AddLine(const std::string& line) override;
    void PumpMessages() override;
    bool ReadAndClearCancel() override;

    QString LogText() const;
    QPushButton* CancelButton() const { return cancelButton_; }

    void accept() override {}
    void reject() override { cancel_ = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ProgressLog log_;
    QLabel* display_;
    QPushButton* cancelButton_;
    bool cancel_ = false;
};

}  // namespace hm
