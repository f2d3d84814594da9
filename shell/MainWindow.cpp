#include "shell/MainWindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include "document/Commands.h"
#include "document/Document.h"
#include "framework/Language.h"
#include "shell/AboutDialog.h"
#include "shell/Accelerators.h"
#include "shell/BoardView.h"
#include "shell/CommandLabels.h"
#include "shell/CommandPrompts.h"
#include "shell/LevelListDock.h"
#include "shell/MenuLayout.h"
#include "shell/QtServices.h"
#include "shell/ShortcutsDialog.h"
#include "shell/ToolbarIcons.h"

namespace hm {

namespace {}  // namespace

MainWindow::MainWindow(CTolvaneDoc& doc, QtServices& services)
    : doc_(doc), services_(services), recent_(services) {
    setWindowIcon(ApplicationIcon());
    view_ = new BoardView(doc_, this);
    setCentralWidget(view_);
    levelList_ = new LevelListDock(doc_, this);
    addDockWidget(Qt::LeftDockWidgetArea, levelList_);
    connect(levelList_, &LevelListDock::LevelChosen, this, [this](int index) {
        doc_.OpenCollectionLevel(index);
        Refresh();
        view_->setFocus();  // the arrow keys play the level again, not the list
    });
    setAcceptDrops(true);
    BuildMenus();
    BuildToolbar();
    connect(view_, &BoardView::PointerMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    // The idle text whenever no prompt is shown.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty()) statusBar()->showMessage(QString::fromUtf8(Pick("Ready", "就绪")));
    });
    statusBar()->showMessage(QString::fromUtf8(Pick("Ready", "就绪")));
    resize(720, 560);
    view_->setFocus();
    connect(&playTimer_, &QTimer::timeout, this, &MainWindow::PlayTick);
    // The skin chosen last time.
    const int skin = services_.OpenSettings()->value(QStringLiteral("View/Skin"), 0).toInt();
    ApplySkin(skin == static_cast<int>(Skin::MODERN) ? Skin::MODERN : Skin::CLASSIC);
    Refresh();
}

QAction* MainWindow::NewCommandAction(int id) {
    // The caption keeps its tab: the menu shows the text after it as the shortcut, while
    // the keys themselves come from the accelerator table (keyPressEvent).
    auto* action = new QAction(CommandLabel(id), this);
    action->setStatusTip(QString::fromStdString(CommandPrompt(id)));
    const QString tooltip = QString::fromStdString(CommandTooltip(id));
    action->setToolTip(tooltip.isEmpty() ? PlainLabel(CommandLabel(id)) : tooltip);
    const CommandInfo* command = FindCommand(id);
    if ((command != nullptr && command->checked != nullptr) || id == ID_VIEW_TOOLBAR ||
        id == ID_VIEW_STATUS_BAR || id == ID_PLAY_PAUSE || id == ID_SKIN_CLASSIC ||
        id == ID_SKIN_MODERN)
        action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    actions_[id] = action;
    return action;
}

void MainWindow::BuildMenus() {
    auto* tools = new QActionGroup(this);  // radio marks of the edit tools
    tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto* skins = new QActionGroup(this);
    for (const PopupLayout& popup : MenuLayout()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(Pick(popup.english, popup.chinese)));
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::Refresh);
        for (int id : popup.items) {
            if (id == MENU_SEPARATOR) {
                menu->addSeparator();
            } else if (id == ID_VIEW_SKIN) {
                QMenu* skinMenu = menu->addMenu(CommandLabel(id));
                for (int choice : {ID_SKIN_CLASSIC, ID_SKIN_MODERN})
                    skinMenu->addAction(skins->addAction(NewCommandAction(choice)));
            } else if (id == ID_METHOD1 && !g_bMethod1Enabled) {
                continue;  // Method1 stays out of the menu while its feature flag is off
            } else if (id == ID_FILE_MRU_FILE1) {
                menu->addAction(NewCommandAction(id));
                for (int i = 0; i < RecentFiles::SIZE; ++i) {
                    auto* entry = menu->addAction(QString());
                    entry->setStatusTip(QString::fromStdString(CommandPrompt(id)));
                    connect(entry, &QAction::triggered, this,
                            [this, entry] { OpenDocumentFile(entry->data().toString()); });
                    recentActions_ << entry;
                }
            } else {
                QAction* action = NewCommandAction(id);
                if (action->isCheckable() && id != ID_VIEW_TOOLBAR && id != ID_VIEW_STATUS_BAR &&
                    id != ID_PLAY_MODE && id != ID_REVERSE_PLAY && id != ID_PLAY_PAUSE &&
                    id != ID_SKIN_CLASSIC && id != ID_SKIN_MODERN)
                    tools->addAction(action);
                menu->addAction(action);
            }
        }
    }
}

// Each button is the menu's own action, so both share enabling and mark. An id in the toolbar
// table must therefore also be in a menu that was built, since Action returns null for an unknown
// id and the result is used at once.
void MainWindow::BuildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setIconSize(QSize(16, 16));
    for (int id : ToolbarLayout()) {
        if (id == MENU_SEPARATOR) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* action = Action(id);
        action->setIcon(ToolbarIcon(id));
        toolbar_->addAction(action);
    }
    // The menus show captions only; the icons belong to the toolbar.
    for (auto& [id, action] : actions_) action->setIconVisibleInMenu(false);
}

QAction* MainWindow::Action(int id) const {
    auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

bool MainWindow::IsCommandEnabled(int id) const {
    if (FindCommand(id) != nullptr) return doc_.IsEnabled(id);
    switch (id) {
        case ID_VIEW_ZOOM_IN:
            return g_nCellSize < CELL_SIZE_MAX;
        case ID_VIEW_ZOOM_OUT:
            return g_nCellSize > CELL_SIZE_MIN;
        case ID_PLAY_PAUSE:
            return IsPlaying() || CanPlay();
        case ID_PLAY_FASTER:
            return speedIndex_ + 1 < static_cast<int>(std::size(PLAY_SPEEDS));
        case ID_PLAY_SLOWER:
            return speedIndex_ > 0;
        case ID_VIEW_ZOOM_FIT:
        case ID_HELP_SHORTCUTS:
        case ID_SKIN_CLASSIC:
        case ID_SKIN_MODERN:
        case ID_APP_EXIT:
        case ID_VIEW_TOOLBAR:
        case ID_VIEW_STATUS_BAR:
            return true;
        default:
            return false;  // the recent-file placeholder and the unhandled keys
    }
}

void MainWindow::RunCommand(int id) {
    if (!IsCommandEnabled(id)) {
        RefreshCommandStates();
        return;
    }
    if (FindCommand(id) != nullptr) {
        const std::string pathBefore = doc_.GetPathName();
        const int openedBefore = doc_.OpenedFileCount();
        doc_.Execute(id);
        if (closeAfterRun_) {
            closeAfterRun_ = false;
            close();
            return;
        }
        // A file opened, or a document saved under a new name, joins the recent-file
        // list.
        const std::string& path = doc_.GetPathName();
        if (doc_.OpenedFileCount() != openedBefore)
            recent_.Add(
                QFileInfo(QString::fromStdString(doc_.LastOpenedPath())).absoluteFilePath());
        else if (!path.empty() && path != pathBefore)
            recent_.Add(QString::fromStdString(path));
    } else {
        switch (id) {
            case ID_APP_EXIT:
                close();
                break;
            case ID_VIEW_TOOLBAR:
                toolbar_->setVisible(!toolbar_->isVisible());
                break;
            case ID_VIEW_STATUS_BAR:
                statusBar()->setVisible(!statusBar()->isVisible());
                break;
            case ID_VIEW_ZOOM_IN:
                ++g_nCellSize;
                services_.RedrawAllViews();
                break;
            case ID_VIEW_ZOOM_OUT:
                --g_nCellSize;
                services_.RedrawAllViews();
                break;
            case ID_VIEW_ZOOM_FIT:
                view_->ZoomAbout(view_->FittingCellSize(), QPoint(0, 0));
                break;
            case ID_PLAY_PAUSE:
                TogglePlay();
                break;
            case ID_PLAY_FASTER:
                ChangeSpeed(1);
                break;
            case ID_PLAY_SLOWER:
                ChangeSpeed(-1);
                break;
            case ID_SKIN_CLASSIC:
            case ID_SKIN_MODERN: {
                const Skin skin = id == ID_SKIN_MODERN ? Skin::MODERN : Skin::CLASSIC;
                ApplySkin(skin);
                services_.OpenSettings()->setValue(QStringLiteral("View/Skin"),
                                                   static_cast<int>(skin));
                break;
            }
            case ID_HELP_SHORTCUTS: {
                ShortcutsDialog dialog(this);
                dialog.exec();
                break;
            }
            default:
                break;
        }
    }
    Refresh();
}

bool MainWindow::OpenDocumentFile(const QString& path) {
    return OpenNativePath(QFile::encodeName(path).toStdString());
}

bool MainWindow::OpenNativePath(const std::string& path) {
    if (!doc_.SaveModified()) return false;
    const bool opened = doc_.OpenAnyFile(path);
    const QString shown = QFile::decodeName(QByteArray::fromStdString(path));
    if (opened)
        recent_.Add(QFileInfo(shown).absoluteFilePath());
    else
        recent_.Remove(shown);
    Refresh();
    return opened;
}

void MainWindow::Refresh() {
    RefreshCommandStates();
    RefreshRecentFiles();
    // "[*]" is where Qt shows the mark of unsaved changes.
    setWindowTitle(QString::fromStdString(doc_.GetTitle()) + QStringLiteral("[*] - Haulmark"));
    setWindowModified(doc_.IsModified());
    view_->DocumentChanged();
    levelList_->DocumentChanged();
    // A level opened (or resized): a large one may need fitting to the window.
    const QString level = QStringLiteral("%1x%2 %3 %4 %5")
                              .arg(BoardWidth)
                              .arg(BoardHeight)
                              .arg(QString::fromStdString(doc_.GetTitle()))
                              .arg(doc_.OpenedFileCount())
                              .arg(doc_.collection.current);
    if (level != shownLevel_) {
        shownLevel_ = level;
        view_->LevelOpened();
    }
}

void MainWindow::ApplySkin(Skin skin) {
    view_->SetSkin(skin);
    levelList_->SetSkin(skin);
    view_->LevelOpened();
}

void MainWindow::RefreshCommandStates() {
    for (auto& [id, action] : actions_) {
        action->setEnabled(IsCommandEnabled(id));
        if (id == ID_VIEW_TOOLBAR)
            action->setChecked(!toolbar_->isHidden());
        else if (id == ID_VIEW_STATUS_BAR)
            action->setChecked(!statusBar()->isHidden());
        else if (id == ID_PLAY_PAUSE)
            action->setChecked(IsPlaying());
        else if (id == ID_SKIN_CLASSIC || id == ID_SKIN_MODERN)
            action->setChecked((view_->CurrentSkin() == Skin::MODERN) == (id == ID_SKIN_MODERN));
        else if (action->isCheckable())
            action->setChecked(doc_.IsChecked(id));
    }
}

void MainWindow::RefreshRecentFiles() {
    const QStringList entries = recent_.Entries();
    // The placeholder stands in only while there are no entries; the entries left over are hidden
    // below.
    Action(ID_FILE_MRU_FILE1)->setVisible(entries.isEmpty());
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* entry = recentActions_[i];
        entry->setVisible(i < entries.size());
        if (i >= entries.size()) continue;
        QString shown = entries[i];
        // Ampersands in a path are doubled so that the menu shows them and does not take them as
        // mnemonics.
        shown.replace('&', QStringLiteral("&&"));
        // The position is the mnemonic: the first entry reads "&1 " and its path. The path is
        // inserted last, so a "%1" inside it is left alone.
        entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        // The data keeps the path without doubled ampersands, as this is what gets opened.
        entry->setData(entries[i]);
    }
}

int MainWindow::PlaySpeed() const {
    return PLAY_SPEEDS[speedIndex_];
}

bool MainWindow::CanPlay() const {
    return !doc_.editMode && doc_.answer.GetSize() > 1;
}

void MainWindow::TogglePlay() {
    if (IsPlaying()) {
        playTimer_.stop();
        return;
    }
    // Played to the end already: play it again from the start.
    if (!doc_.IsEnabled(ID_NEXT_MOVE) && !doc_.IsEnabled(ID_NEXT)) doc_.Execute(ID_FIRST);
    playTimer_.start(1000 / PlaySpeed());
}

void MainWindow::PlayTick() {
    // One move, or one state for an answer that plays state by state; the animation
    // stops at the end and whenever the document leaves playback, and waits while a long
    // run (an optimization) has the window disabled.
    if (!isEnabled()) return;
    const int id = doc_.Moves().Empty() ? ID_NEXT : ID_NEXT_MOVE;
    if (!doc_.IsEnabled(id)) {
        playTimer_.stop();
        Refresh();
        return;
    }
    RunCommand(id);
    if (!doc_.IsEnabled(id)) {
        playTimer_.stop();
        Refresh();
    }
}

void MainWindow::ChangeSpeed(int by) {
    speedIndex_ = std::clamp(speedIndex_ + by, 0, static_cast<int>(std::size(PLAY_SPEEDS)) - 1);
    if (IsPlaying()) playTimer_.setInterval(1000 / PlaySpeed());
    statusBar()->showMessage(
        QString::fromUtf8(Pick("Playback speed: %1 moves per second", "播放速度: 每秒%1个移动"))
            .arg(PlaySpeed()));
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // While the document is playing in edit mode, arrow keys are steps and are taken before the
    // accelerator table is looked at. At other times they go on to the table like other keys.
    if (const char letter = ArrowLetter(*event); letter != 0 && doc_.playing && doc_.editMode) {
        event->accept();
        doc_.PlayStep(letter);
        Refresh();
        return;
    }
    const int id = AcceleratorCommand(*event);
    if (id == 0) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // A key in the table is used up even when its command is disabled or handled by nobody.
    event->accept();
    RunCommand(id);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            // One local file among the dragged items is enough; without one the event is left
            // alone.
            event->acceptProposedAction();
            return;
        }
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (OpenDroppedFile(*event->mimeData())) event->acceptProposedAction();
}

bool MainWindow::OpenDroppedFile(const QMimeData& data) {
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        // The URL's escapes hold the file name's own bytes, UTF-8 or not.
        if (url.host().isEmpty())
            OpenNativePath(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                               .toStdString());
        else
            OpenDocumentFile(url.toLocalFile());
        return true;  // one document at a time: the first file dropped
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A solve on its worker thread is stopped first; the window closes once it has
    // returned (RunCommand then calls close again).
    if (doc_.SolveRunning()) {
        doc_.RequestStop();
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    if (doc_.SaveModified())
        event->accept();
    else
        event->ignore();
}

}  // namespace hm
