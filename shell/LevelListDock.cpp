#include "shell/LevelListDock.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "board/LevelCollection.h"
#include "board/Xsb.h"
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
    list_->setIconSize(QSize(PICTURE_SIZE, PICTURE_SIZE));
    setWidget(list_);
    // Double click and Enter both activate a row.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        emit LevelChosen(list_->indexOfTopLevelItem(item));
    });
    hide();
}

void LevelListDock::SetSkin(Skin skin) {
    if (skin == skin_) return;
    skin_ = skin;
    generation_ = -1;  // the pictures are drawn again
    DocumentChanged();
}

void LevelListDock::DocumentChanged() {
    const auto& collection = doc_.collection;
    if (collection.generation != generation_) {
        generation_ = collection.generation;
        list_->clear();
        QList<QTreeWidgetItem*> rows;
        for (const CollectionLevel& level : collection.levels) {
            auto* row = new QTreeWidgetItem(
                {QString::number(level.number), QString::fromStdString(level.title)});
            GBoard board;
            int width = 0, height = 0;
            if (ReadLevelText(level.text, board, width, height) == XSB_OK)
                row->setIcon(1, QIcon(LevelThumbnail(board, width, height, PICTURE_SIZE, skin_)));
            rows << row;
        }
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
