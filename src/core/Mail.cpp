#include "core/Mail.h"

#include <QUrl>

namespace kv {

bool IsPlainMailAddress(const QString& address) {
    const qsizetype at = address.indexOf('@');
    if (at <= 0 || at != address.lastIndexOf('@') || at == address.size() - 1) return false;
    for (QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control) return false;
        if (c == '?' || c == '&' || c == '#' || c == ',' || c == ';' || c == '<' || c == '>' || c == '"' ||
            c == '%')
            return false;
    }
    return true;
}

void SendPlayerMail(AppContext& ctx, const QString& rawAddress) {
    const QString address = rawAddress.trimmed();
    const QString type = ctx.settings.MailType.trimmed();
    if (type == "1" || type == "2") {
        if (!IsPlainMailAddress(address)) {
            ctx.iface.ShowMessage("The E-mail address " + address + " is not valid, so no message was sent.");
        } else if (type == "1") {
            ctx.iface.OpenDocument("mailto:" + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")), 1,
                                   "MAILTO");
        } else if (!ctx.ui.StartProgram("xdg-email", {address})) {
            ctx.iface.ShowError("Your mail program could not be started to send a message to " + address + ".");
        }
    } else if (ctx.settings.MailWarning == "Y") {
        ctx.iface.ShowWarning("NOMAIL");
    }
    ctx.iface.SetStatusReady();
}

}  // namespace kv
