#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus) in the user's language:
// with the Chinese interface, Qt's Simplified Chinese translations are installed.

class QObject;

namespace hm {

// Installs Qt's Simplified Chinese translations when the language flag selects
// Chinese; the translator belongs to `owner`. False when none were installed.
bool InstallQtTranslations(QObject* owner);

}  // namespace hm
