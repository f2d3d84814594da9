#include "shell/CommandLabels.h"

#include "document/Commands.h"
#include "shell/MenuLayout.h"

namespace hm {

QString CommandLabel(int id) {
    if (const CommandInfo* command = FindCommand(id))
        return QString::fromUtf8(CommandCaption(*command).c_str());
    if (const char* caption = WindowCommandCaption(id)) return QString::fromUtf8(caption);
    return {};
}

QString PlainLabel(const QString& menuCaption) {
    QString caption = menuCaption.section('\t', 0, 0);
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove('&');
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

}  // namespace hm
