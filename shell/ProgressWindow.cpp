#include "shell/ProgressWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace hm {

ProgressWindow::ProgressWindow(const QString& title) : QDialog(nullptr) {
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    display_ = new QLabel(this);
    display_->setTextFormat(Qt::PlainText);
    display_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    display_->setMinimumSize(420, 15 * display_->fontMetrics().lineSpacing() + 8);
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    // Not a default button: Enter must not reach it.
    cancelButton_->setAutoDefault(false);
    cancelButton_->setDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(display_, 1);
    layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
}

void ProgressWindow::AddLine(const std::string& line) {
    log_.AddLine(line);
    display_->setText(QString::fromStdString(log_.Text()));
}

void ProgressWindow::PumpMessages() {
    // Every pending event, never waiting: the view repaints and Cancel can be pressed,
    // while the disabled main window lets no command through.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool ProgressWindow::ReadAndClearCancel() {
    bool requested = cancel_;
    cancel_ = false;
    return requested;
}

QString ProgressWindow::LogText() const {
    return display_->text();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape arrives at reject()
}

}  // namespace hm
