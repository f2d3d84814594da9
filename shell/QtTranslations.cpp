/*
 * Loads Qt's own Chinese catalogue and installs it in the application, returning false when the
 * interface is not Chinese or the catalogue cannot be loaded.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "framework/Language.h"

namespace hm {

bool InstallQtTranslations(QObject* owner) {
    if (!IsChinese()) return false;
    auto* translator = new QTranslator(owner);
    // Debian's qt6-translations-l10n puts them in Qt's translations folder.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that loaded nothing is deleted now instead of lingering until its owner
        // goes.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace hm
