#include "shell/LevelListDock.h"

#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

#include "board/LevelCollection.h"
#include "board/Xsb.h"
#include "document/Document.h"
#include "framework/Language.h"

namespace hm {

namespace {
constexpr int MOVES_COLUMN = 2;
constexpr int PUSHES_COLUMN = 3;
}  // namespace

LevelListDock::LevelListDock(CTolvaneDoc& doc, QWidget* parent)
    : QDockWidget(QString::fromUtf8(Pick("Levels", "关卡")), parent), doc_(doc) {
    setObjectName(QStringLiteral("LevelList"));
    list_ = new QTreeWidget(this);
    list_->setColumnCount(4);
    list_->setHeaderLabels(
        {QString::fromUtf8(Pick("No.", "编号")), QString::fromUtf8(Pick("Title", "标题")),
         QString::fromUtf8(Pick("Moves", "移动")), QString::fromUtf8(Pick("Pushes", "推动"))});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // The title takes the room the figures leave.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->setIconSize(QSize(PICTURE_SIZE, PICTURE_SIZE));
    QPixmap blank(PICTURE_SIZE, PICTURE_SIZE);
    blank.fill(Qt::transparent);
    blank_ = QIcon(blank);  // shared by every row not yet drawn
    setWidget(list_);
    // Rows coming into view, by scrolling or a taller dock, get their pictures.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { FillRowsInView(); });
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { FillRowsInView(); });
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
            row->setIcon(1, blank_);
            row->setTextAlignment(MOVES_COLUMN, Qt::AlignRight | Qt::AlignVCenter);
            row->setTextAlignment(PUSHES_COLUMN, Qt::AlignRight | Qt::AlignVCenter);
            rows << row;
        }
        pictured_.assign(collection.levels.size(), false);
        figuresGeneration_.assign(collection.levels.size(), -1);
        list_->addTopLevelItems(rows);
        list_->resizeColumnToContents(0);
        setVisible(collection.levels.size() >= 2);
        libraryGeneration_ = -1;
    }
    // The best figures of solved levels, read again when the library took a solution.
    const bool newFigures = doc_.LibraryGeneration() != libraryGeneration_ && isVisible();
    if (newFigures) libraryGeneration_ = doc_.LibraryGeneration();
    FillRowsInView();
    if (newFigures) {
        list_->resizeColumnToContents(MOVES_COLUMN);
        list_->resizeColumnToContents(PUSHES_COLUMN);
    }
    const int current = collection.current;
    if (current >= 0 && current < list_->topLevelItemCount()) {
        QTreeWidgetItem* item = list_->topLevelItem(current);
        if (list_->currentItem() != item) list_->setCurrentItem(item);
    } else {
        list_->clearSelection();
    }
}

void LevelListDock::FillRowsInView() {
    const auto& levels = doc_.collection.levels;
    const int count = std::min(list_->topLevelItemCount(), static_cast<int>(pictured_.size()));
    const QModelIndex top = list_->indexAt(QPoint(1, 1));
    const int first = top.isValid() ? top.row() : 0;
    for (int i = std::max(0, first - 8); i < std::min(count, first + ROWS_DRAWN); ++i) {
        const auto at = static_cast<size_t>(i);
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (!pictured_[at] && at < levels.size()) {
            pictured_[at] = true;
            GBoard board;
            int width = 0, height = 0;
            if (ReadLevelText(levels[at].text, board, width, height) == XSB_OK)
                item->setIcon(1, QIcon(LevelThumbnail(board, width, height, PICTURE_SIZE, skin_)));
        }
        if (figuresGeneration_[at] != libraryGeneration_ && libraryGeneration_ >= 0) {
            figuresGeneration_[at] = libraryGeneration_;
            const std::optional<LevelBest> best = doc_.CollectionLevelBest(i);
            item->setText(MOVES_COLUMN, best ? QString::number(best->moves) : QString());
            item->setText(PUSHES_COLUMN, best ? QString::number(best->pushes) : QString());
        }
    }
}

}  // namespace hm
