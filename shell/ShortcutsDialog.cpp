#include "shell/ShortcutsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "document/Commands.h"
#include "shell/Accelerators.h"
#include "shell/CommandLabels.h"
#include "shell/MenuLayout.h"
#include "shell/PickText.h"

namespace hm {

namespace {

// A command's caption without its shortcut text, mnemonic marks (the Chinese "(&U)"
// whole) and the ellipsis of a command that opens a dialog.
QString ListedCaption(int id) {
    QString caption = CommandLabel(id);
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));  // Chinese: "撤消(&U)"
    caption = PlainLabel(caption);
    if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
    return caption;
}

}  // namespace

ShortcutsDialog::ShortcutsDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(PickText("Keyboard shortcuts", "键盘快捷键"));
    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderLabels({PickText("Key", "按键"), PickText("Command", "命令")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // In menu order, so that the keys of one menu stand together.
    std::map<int, int> menuOrder;
    for (const PopupLayout& popup : MenuLayout())
        for (int id : popup.items) menuOrder.emplace(id, static_cast<int>(menuOrder.size()));
    std::vector<ShortcutEntry> entries = ShortcutList();
    auto order = [&](int id) {
        auto found = menuOrder.find(id);
        return found == menuOrder.end() ? static_cast<int>(menuOrder.size()) : found->second;
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const ShortcutEntry& a, const ShortcutEntry& b) {
                         return order(a.command) < order(b.command);
                     });
    QList<QTreeWidgetItem*> rows;
    for (const ShortcutEntry& entry : entries) {
        // Method1 is only reachable while its feature flag is on (and F6 comes first).
        if (entry.command == ID_METHOD1 && !g_bMethod1Enabled) continue;
        rows << new QTreeWidgetItem({entry.keys, ListedCaption(entry.command)});
    }
    // Keys and buttons outside the table.
    const char* const OTHERS[][4] = {
        {"Arrow keys", "方向键", "Walk and push (play mode)", "走动和推箱子(游戏模式)"},
        {"Ctrl + mouse wheel", "Ctrl + 鼠标滚轮", "Zoom about the pointer", "以指针为中心缩放"},
        {"Right click", "鼠标右键", "Toggle a goal (edit mode)", "切换目标点(编辑模式)"},
        {"Enter", "Enter", "Open the level chosen in the level list", "打开关卡列表中选中的关卡"},
    };
    for (const auto& other : OTHERS)
        rows << new QTreeWidgetItem({PickText(other[0], other[1]), PickText(other[2], other[3])});
    list_->addTopLevelItems(rows);
    list_->resizeColumnToContents(0);
    list_->resizeColumnToContents(1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(PickText("OK", "确定"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    const int width = list_->header()->length() + 60;
    resize(std::max(width, 420), 560);
}

}  // namespace hm
