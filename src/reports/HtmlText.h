#pragma once

#include <QString>

namespace kv {

// Text from the pool (player IDs and information, team and tournament names) goes into published
// pages as text, never as markup: players type it in remote and web entries.
QString HtmlText(const QString& text);
// A free text as page text: escaped like HtmlText, each line break (CR LF, or a lone LF or CR as
// files from other systems have) becomes "<br>"; a text that is empty or blanks only is "&nbsp;".
QString TextToHtml(const QString& text);
// A value inside a double-quoted attribute.
QString HtmlAttribute(const QString& value);
// The href value of a mail link: "mailto:" and the address percent-encoded (so it cannot end the
// attribute or add headers), then attribute-escaped.
QString MailtoHref(const QString& address);
// "<a href=\"mailto:...\">text</a>" around the escaped address.
QString MailtoLink(const QString& address);

}  // namespace kv
