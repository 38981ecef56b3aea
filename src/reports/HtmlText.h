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
// page's own meta tag. A character outside ASCII is written in the form the browser reads where it
// stands, which is told as a browser's HTML tokenizer tells it (an organiser's header file holds
// any markup, and its "<style>" inside an attribute value or a comment starts no style):
// - in a script block (escaped parts "<!-- ... -->" included), a \uXXXX escape of each UTF-16
//   unit, since character references are not read there;
// - in a style block, a \XXXXXX escape;
// - everywhere else a numeric character reference: text, attribute values (quoted or not), titles
//   and text areas, which read references; comments, which show nothing; and the other raw-text
//   elements (xmp, iframe, noembed, noframes, noscript), which read no references either: a
//   browser with scripts on shows the content of <xmp> alone, where no ASCII spelling of the
//   character exists (the reference shows as written), and a browser that shows the others'
//   content reads it as markup, where the reference is the character.
// Give a page's lines in order, each through one object: a tag, comment or block may span lines.
class AsciiPageText {
public:
    // The line's bytes, without a line end.
    QByteArray Line(const QString& text);

private:
    enum class State {
        Data,
        RcData,   // title, textarea: text that reads references, up to its end tag
        RawText,  // style, xmp, iframe, noembed, noframes, noscript: up to its end tag
        ScriptData,
        ScriptEscaped,  // after "<!--" in a script
        ScriptEscapedDash,
        ScriptEscapedDashDash,
        ScriptDoubleEscaped,  // after "<!--" and "<script" in a script: its "</script>" ends nothing
        ScriptDoubleEscapedDash,
        ScriptDoubleEscapedDashDash,
        TagOpen,
        EndTagOpen,
        TagName,
        BeforeAttributeName,
        AttributeName,
        AfterAttributeName,
        BeforeAttributeValue,
        AttributeValueDoubleQuoted,
        AttributeValueSingleQuoted,
        AttributeValueUnquoted,
        AfterAttributeValueQuoted,
        SelfClosingStartTag,
        BogusComment,
        CommentStart,
        CommentStartDash,
        Comment,
        CommentEndDash,
        CommentEnd,
        CommentEndBang,
    };
    // Takes the character at i of line (its line end included) in the present state and answers
    // where the next one starts: i itself when another state takes the character again.
    qsizetype Step(const QString& line, qsizetype i);
    qsizetype ScriptLessThan(const QString& line, qsizetype i);
    void EndOfTag();

    State state_ = State::Data;
    QString tagName_;  // of the tag being read, in lower case
    bool endTag_ = false;
    QString blockEnd_;  // the element whose end tag ends the text block (RcData, RawText, script)
};

}  // namespace kv
