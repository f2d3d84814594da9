#include "shell/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "framework/Language.h"

namespace hm {

QIcon ApplicationIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0, 128, 128));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(255, 255, 0));
    painter.drawRect(5, 5, 21, 21);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(11, 11, 9, 9);
    return QIcon(pixmap);
}

AboutDialog::AboutDialog(QWidget* parent) : CheckedDialog(parent) {
    setWindowTitle(QString::fromUtf8(Pick("About Haulmark", "关于 Haulmark")));
    auto* icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Haulmark 4.1.3"), this);
    auto* credits =
        new QLabel(QString::fromUtf8(Pick("A Sokoban level editor and solver.\n"
                                          "Made by the Haulmark authors.",
                                          "推箱子关卡编辑与求解工具。\n由 Haulmark 作者制作。")),
                   this);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {icon, name, credits}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto* buttons = NewButtons("OK", "确定", nullptr, nullptr);
    buttons->setCenterButtons(true);
    layout->addWidget(buttons);
}

}  // namespace hm
