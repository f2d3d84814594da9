#include "shell/LevelListDock.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "document/Document.h"
#include "framework/Language.h"

namespace hm {

LevelListDock::LevelListDock(CTolvaneDoc& doc, QWidget* parent)
    : QDockWidget(QString::fromUtf8(Pick("Levels", "关卡")), parent), doc_(doc) {
    setObjectName(QStringLiteral("LevelList"));
    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderLabels(
        {QString::fromUtf8(Pick("No.", "编号")), QString::fromUtf8(Pick("Title", "标题"))});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->header()->setStretchLastSection(true);
    setWidget(list_);
    // Double click and Enter both activate a row.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        emit LevelChosen(list_->indexOfTopLevelItem(item));
    });
    hide();
}

void LevelListDock::DocumentChanged() {
    const auto& collection = doc_.collection;
    if (collection.generation != generation_) {
        generation_ = collection.generation;
        list_->clear();
        QList<QTreeWidgetItem*> rows;
        for (const CollectionLevel& level : collection.levels)
            rows << new QTreeWidgetItem(
                {QString::number(level.number), QString::fromStdString(level.title)});
        list_->addTopLevelItems(rows);
        list_->resizeColumnToContents(0);
        setVisible(collection.levels.size() >= 2);
    }
    const int current = collection.current;
    if (current >= 0 && current < list_->topLevelItemCount()) {
        QTreeWidgetItem* item = list_->topLevelItem(current);
        if (list_->currentItem() != item) list_->setCurrentItem(item);
    } else {
        list_->clearSelection();
    }
}

}  // namespace hm
