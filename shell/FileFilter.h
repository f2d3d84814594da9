#pragma once
// File chooser filters: the framework's "description|patterns|...||" form turned into
// Qt name filters.

#include <QStringList>
#include <string>

namespace hm {

// "xsb Files (*.xsb)|*.xsb|All Files (*.*)|*.*||" gives {"xsb Files (*.xsb)",
// "All Files (*)"}: each description keeps its words and gets its own patterns in
// parentheses (separated by blanks), and "*.*" becomes "*" so that names without a dot
// are listed too.
QStringList QtNameFilters(const std::string& filter);

}  // namespace hm
