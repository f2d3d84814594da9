#pragma once
// The About box: the application's icon, its name and version, and who made it.

#include <QIcon>

#include "shell/CheckedDialog.h"

namespace hm {

// The application icon, drawn: a yellow box on a goal.
QIcon ApplicationIcon();

class AboutDialog : public CheckedDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
};

}  // namespace hm
