#pragma once
// The recent-file list of the File menu: up to four documents, the most recent first,
// kept in the settings store (group "Recent File List", values File1 to File4).

#include <QStringList>

namespace hm {

class QtServices;

class RecentFiles {
public:
    static constexpr int SIZE = 4;
    explicit RecentFiles(QtServices& services) : services_(services) {}

    QStringList Entries() const;
    void Add(const QString& path);     // moves it to the front
    void Remove(const QString& path);  // a file that could not be opened

private:
    void Store(const QStringList& entries);
    QtServices& services_;
};

}  // namespace hm
