#include "shell/SolutionsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/Language.h"

namespace hm {

namespace {
QString U(const char* text) {
    return QString::fromUtf8(text);
}
}  // namespace

SolutionsDialog::SolutionsDialog(QWidget* parent, const SolutionsDialogData& data)
    : QDialog(parent) {
    setWindowTitle(U(Pick("Solutions", "解法库")));
    list_ = new QTreeWidget(this);
    list_->setColumnCount(5);
    list_->setHeaderLabels({U(Pick("Moves", "移动")), U(Pick("Pushes", "推动")),
                            U(Pick("Kind", "类别")), U(Pick("Found by", "来源")),
                            U(Pick("Date (UTC)", "日期(UTC)"))});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    QList<QTreeWidgetItem*> rows;
    for (const SolutionsDialogData::Row& row : data.rows) {
        auto* item = new QTreeWidgetItem({QString::number(row.moves), QString::number(row.pushes),
                                          QString::fromStdString(row.kind),
                                          QString::fromStdString(row.origin),
                                          QString::fromStdString(row.date)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        rows << item;
    }
    list_->addTopLevelItems(rows);
    for (int column = 0; column < 5; ++column) list_->resizeColumnToContents(column);
    if (!rows.isEmpty())
        list_->setCurrentItem(
            rows.value(std::clamp(data.chosen, 0, static_cast<int>(rows.size()) - 1)));
    connect(list_, &QTreeWidget::itemActivated, this, [this] { accept(); });

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(U(Pick("Load", "载入")), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(U(Pick("Close", "关闭")), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(560, 320);
}

int SolutionsDialog::Chosen() const {
    return list_->indexOfTopLevelItem(list_->currentItem());
}

}  // namespace hm
