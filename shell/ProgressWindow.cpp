#include "shell/ProgressWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/PickText.h"
#include "shell/TextMetrics.h"

namespace hm {

namespace {

// One megabyte is 1024 * 1024 bytes here: 1572864 bytes give "1.5".
QString Megabytes(int64_t bytes) {
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1);
}

// The speed is measured over at least this long, so that it does not jump about.
constexpr qint64 SPEED_WINDOW_MS = 1000;

}  // namespace

ProgressWindow::ProgressWindow(const QString& title, QWidget* owner) : QDialog(owner) {
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (owner != nullptr) {
        setWindowModality(Qt::WindowModal);
        owner->installEventFilter(this);
    }
    display_ = new QLabel(this);
    display_->setTextFormat(Qt::PlainText);
    display_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    display_->setMinimumSize(420, TextLinesHeight(*display_, ProgressLog::LINES) + 8);
    work_ = new QLabel(this);
    work_->setTextFormat(Qt::PlainText);
    work_->setFrameShape(QFrame::StyledPanel);
    cancelButton_ = new QPushButton(PickText("&Cancel", "取消(&C)"), this);
    // Not a default button: Enter must not reach it.
    cancelButton_->setAutoDefault(false);
    cancelButton_->setDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(display_, 1);
    layout->addWidget(work_);
    layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
    clock_.start();
    ShowWork();
}

void ProgressWindow::AddLine(const std::string& line) {
    log_.AddLine(line);
    display_->setText(QString::fromStdString(log_.Text()));
    ShowWork();
}

void ProgressWindow::ReportWork(int64_t states, int64_t bytesInUse, int64_t bytesAllowed) {
    const qint64 now = clock_.elapsed();
    // A falling count means a new search, and -1 means no earlier report. Either way only the base
    // point is set, and any speed already measured stays on show.
    if (states < states_ || states_ < 0) {
        baseStates_ = states;
        baseMs_ = now;
    } else if (now - baseMs_ >= SPEED_WINDOW_MS) {
        // With a base of 2000 states at 500 ms, a report of 8000 at 2000 ms gives 6000 * 1000 /
        // 1500 = 4000 per second.
        statesPerSecond_ =
            static_cast<double>(states - baseStates_) * 1000.0 / static_cast<double>(now - baseMs_);
        baseStates_ = states;
        baseMs_ = now;
    }
    states_ = states;
    bytesInUse_ = bytesInUse;
    bytesAllowed_ = bytesAllowed;
    ShowWork();
}

void ProgressWindow::ShowWork() {
    const qint64 seconds = clock_.elapsed() / 1000;
    const QString elapsed = QStringLiteral("%1:%2:%3")
                                .arg(seconds / 3600)
                                .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    QString text = PickText("Elapsed time: %1", "已用时间: %1").arg(elapsed);
    if (states_ >= 0) {
        text += '\n' + PickText("States examined: %1", "已检查状态: %1").arg(states_);
        if (statesPerSecond_ >= 0)
            text += PickText(" (%1 per second)", " (每秒%1个)")
                        .arg(static_cast<qint64>(statesPerSecond_ + 0.5));
        text += '\n' + PickText("Memory in use: %1 MB of %2 MB", "已用内存: %1 MB / %2 MB")
                           .arg(Megabytes(bytesInUse_), Megabytes(bytesAllowed_));
    }
    work_->setText(text);
}

QString ProgressWindow::WorkText() const {
    return work_->text();
}

void ProgressWindow::PumpMessages() {
    // Every pending event, never waiting: the view repaints and Cancel can be pressed,
    // while the disabled main window lets no command through.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool ProgressWindow::ReadAndClearCancel() {
    // Reading uses the request up: a second call returns false unless the user has cancelled again
    // in between.
    bool requested = cancel_;
    cancel_ = false;
    return requested;
}

QString ProgressWindow::LogText() const {
    return display_->text();
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowStateChange:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // After the owner has handled its own event, so that this one ends on top.
            QTimer::singleShot(0, this, [this] {
                raise();
                activateWindow();
            });
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape arrives at reject()
}

}  // namespace hm
