#pragma once

#include <QByteArray>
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

// The lines of one page as its file holds them: ASCII only, so that the page reads alike whatever
// character set a server (or a proxy) announces for it, the HTTP header being stronger than the
// page's own meta tag. A character outside ASCII becomes a numeric character reference in markup
// and text, and, where references are not read, a \uXXXX escape inside a script block and a
// \XXXXXX escape inside a style block. Give a page's lines in order, each through one object: a
// script or style block may span lines (an organiser's header file holds any markup).
class AsciiPageText {
public:
    // The line's bytes, without a line end.
    QByteArray Line(const QString& text);

private:
    enum class Mode { Markup, Comment, ScriptTag, StyleTag, Script, Style };
    Mode mode_ = Mode::Markup;
};

}  // namespace kv
