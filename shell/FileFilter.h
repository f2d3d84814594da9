#pragma once
// File chooser filters: the framework's "description|patterns|...||" form turned into
// Qt name filters.

#include <QStringList>
#include <string>

#include "framework/Services.h"

class QFileDialog;

namespace hm {

// "xsb Files (*.xsb)|*.xsb|All Files (*.*)|*.*||" gives {"xsb Files (*.xsb)",
// "All Files (*)"}: each description keeps its words and gets its own patterns in
// parentheses (separated by blanks), and "*.*" becomes "*" so that names without a dot
// are listed too.
QStringList QtNameFilters(const std::string& filter);

// The extension of a Qt name filter's first pattern: "Box Solve Files (*.Slv)" gives
// "Slv", "All Files (*)" gives none.
QString FilterExtension(const QString& nameFilter);

// Sets up a file chooser for a request. A request without a default extension takes the
// chosen filter's: a name typed without an extension gets it (a023 is saved as a023.Slv
// and found again by the answer chooser), a name typed with one is kept as it stands.
void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);

}  // namespace hm
