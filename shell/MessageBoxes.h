#pragma once
// Message boxes with button captions in the language of the language flag.

#include <QString>

#include "framework/Services.h"

class QWidget;

namespace hm {

void ShowOkBox(QWidget* parent, const QString& text);
bool ShowYesNoBox(QWidget* parent, const QString& text);  // true for Yes
SaveChoice ShowSaveChangesBox(QWidget* parent, const QString& documentTitle);

}  // namespace hm
