#pragma once
// The main window: menus and toolbar built from the document's command table (captions
// in the current language, enabling and radio marks from the document's rules), the
// keyboard shortcuts, the board view, the status bar with command prompts, the
// recent-file list, the window title from the document's title (with the usual mark of
// unsaved changes), the level list of a collection, the arrow keys of play mode, and
// files dropped onto the window. It also plays answers back as an animation, move by
// move at a chosen speed.

#include <QMainWindow>
#include <QMimeData>
#include <QTimer>
#include <map>

#include "shell/RecentFiles.h"
#include "shell/Skin.h"

namespace hm {

class BoardView;
class CTolvaneDoc;
class LevelListDock;
class QtServices;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(CTolvaneDoc& doc, QtServices& services);

    // Runs a command by id as its menu item, button or shortcut would: nothing happens
    // when the command is disabled or handled by nobody.
    void RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    // The action of a command id (menu item and toolbar button share it), or null.
    QAction* Action(int id) const;
    BoardView* View() const { return view_; }
    LevelListDock* LevelList() const { return levelList_; }

    // Re-reads everything the document decides: enabling, radio marks, title, view.
    void Refresh();
    // Opens a file named on the command line, picked from the recent list or dropped
    // onto the window: a document, an answer file or level text, told apart by content.
    // A failure is reported by the document and leaves it as it was.
    bool OpenDocumentFile(const QString& path);
    // The same for a path as the system spells it (the command line's bytes): a file
    // name that is not UTF-8 has no QString that names it.
    bool OpenNativePath(const std::string& path);
    // Opens the first local file of what was dropped onto the window; false when it
    // names none.
    bool OpenDroppedFile(const QMimeData& data);

    // The animation of the answer: whether it runs, and its speed in moves per second
    // (one of PLAY_SPEEDS; answers that play state by state take one state per tick).
    bool IsPlaying() const { return playTimer_.isActive(); }
    int PlaySpeed() const;
    static constexpr int PLAY_SPEEDS[] = {1, 2, 4, 8, 15, 30, 60, 120};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* NewCommandAction(int id);
    void BuildMenus();
    void BuildToolbar();
    void RefreshCommandStates();
    void RefreshRecentFiles();
    bool CanPlay() const;
    void TogglePlay();
    void PlayTick();
    void ChangeSpeed(int by);
    void ApplySkin(Skin skin);

    CTolvaneDoc& doc_;
    QtServices& services_;
    RecentFiles recent_;
    BoardView* view_;
    LevelListDock* levelList_;
    QToolBar* toolbar_ = nullptr;
    std::map<int, QAction*> actions_;
    bool closeAfterRun_ = false;  // a close came while a solve was running
    QList<QAction*> recentActions_;
    QTimer playTimer_;
    int speedIndex_ = 3;  // into PLAY_SPEEDS
    QString shownLevel_;  // what identifies the level last shown, to notice a new one
};

}  // namespace hm
