/*
 * Keeps the recent-file list in the settings store with no copy in memory: Add and Remove read it
 * through Entries, change it and write it back through Store.
 */
#include "shell/RecentFiles.h"

#include <QSettings>

#include "shell/QtServices.h"

namespace hm {

namespace {
const QString GROUP = QStringLiteral("Recent File List");
QString Key(int index) {
    return GROUP + QStringLiteral("/File%1").arg(index + 1);
}
}  // namespace

QStringList RecentFiles::Entries() const {
    auto settings = services_.OpenSettings();
    QStringList entries;
    for (int i = 0; i < SIZE; ++i) {
        const QString path = settings->value(Key(i)).toString();
        // Empty slots are skipped, so gaps close at the next Store.
        if (!path.isEmpty()) entries << path;
    }
    return entries;
}

void RecentFiles::Add(const QString& path) {
    QStringList entries = Entries();
    // Removing the path first keeps it from appearing twice.
    entries.removeAll(path);
    entries.prepend(path);
    Store(entries);
}

void RecentFiles::Remove(const QString& path) {
    QStringList entries = Entries();
    entries.removeAll(path);
    Store(entries);
}

void RecentFiles::Store(const QStringList& entries) {
    auto settings = services_.OpenSettings();
    // A fifth entry is dropped here, and slots past a shorter list are removed so that old paths
    // do not return.
    for (int i = 0; i < SIZE; ++i) {
        if (i < entries.size())
            settings->setValue(Key(i), entries[i]);
        else
            settings->remove(Key(i));
    }
}

}  // namespace hm
