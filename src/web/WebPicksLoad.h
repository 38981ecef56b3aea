#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "board/DuplicatePlayers.h"
#include "board/RemotePicksLoad.h"
#include "core/HelpTopics.h"
#include "web/WebPicks.h"

namespace kv {

struct AppContext;

// What a header label of the loading window shows.
struct WebHeaderLabel {
    QString text;
    bool red = false;
    bool operator==(const WebHeaderLabel&) const = default;
};

// The window's caption and help topic for an import mode ("W" a file, "T" a text file, "E" an
// e-mail).
QString WebInTitle(const QString& importMode);
help::Topic WebInHelpContext(const QString& importMode);

// The character set a line of a web-picks file is read in.
enum class WebCharset { CodePage, Utf8 };

// What a line's own bytes say of its character set: nothing (plain ASCII reads alike both ways);
// the code page (the bytes are no UTF-8); UTF-8 (the bytes hold one the code page leaves
// undefined); or either, both readings being text that differs. Of such a line, whether its UTF-8
// reading (its letters composed, as "e" and a combining diaeresis make "ë") holds only letters the
// pool keeps, or a letter it lacks: "CAFÉ’S" of the code page is the bytes C9 92, UTF-8 of "ɒ".
enum class WebLineSays { Nothing, CodePage, Utf8, EitherKept, EitherNotKept };
WebLineSays WhatLineSays(QByteArrayView line);

// An entry whose stored fields read differently both ways, as the organiser's question shows it:
// each such field, named by its label on the entry page (the header's PLAYERIDLAB and
// PLAYERINFOnLAB, else its key); each value both ways, cut to some forty characters around its
// first such letter; and whether the pool keeps the letters of their UTF-8 reading (those of the
// code page's it always keeps).
struct WebOpenLine {
    struct Field {
        QString label;
        QString asCodePage;
        QString asUtf8;
        bool operator==(const Field&) const = default;
    };
    int lineNumber = 0;  // as the reading passes number it
    QList<Field> fields;
    bool utf8Kept = true;
    // Tells the line from another that a later reading of the file finds at its number (a data
    // file the entry scripts went on appending to); not shown.
    std::size_t fingerprint = 0;
    bool operator==(const WebOpenLine& o) const {
        return lineNumber == o.lineNumber && fields == o.fields && utf8Kept == o.utf8Kept;
    }
};

// What a web-picks file's bytes say of their character set. A file says it by the charset sign
// line of its header (the entry page's sign field, "=" and the letter e-acute: the byte E9 in the
// code page, C3 A9 in UTF-8), which the entry scripts write, or else by a UTF-8 byte order mark;
// when both are there and differ, the sign wins. A file that says nothing is read line by line as
// each line's own bytes say, never as another line's: every entry whose stored fields (its name
// and fields 1 to 3) read both ways is left to the organiser, who sees each of them both ways and
// chooses its reading. Nothing else is stored, so nothing else is asked about: a comment, a header
// value or the rest of a receipt page that reads both ways is read as a line no one chose for.
struct WebCharsetFinding {
    std::optional<WebCharset> charset;  // the whole file's, as it says
    bool byteOrderMark = false;         // the file starts with one (its lines are read after it)
    bool markContradicted = false;      // a UTF-8 byte order mark on a file whose sign says the code page
    QList<WebOpenLine> open;            // without a sign or mark: the entries to ask about
    bool NeedsAnswer() const { return !charset && !open.isEmpty(); }
};
WebCharsetFinding FindWebCharset(QByteArrayView bytes);

// The readings the organiser chose for the lines of a file that read both ways, by line number,
// each with the fingerprint of the line it was chosen for.
struct WebReadings {
    QHash<int, std::pair<std::size_t, WebCharset>> byLine;
    // Whether the line has a reading chosen for it as it stands.
    bool Covers(const WebOpenLine& line) const;
};

// The character set one line of a file is read in, given what the file says and the readings the
// organiser chose (asked when the finding needed them). Bytes that are no UTF-8 are always the
// code page's; without a sign or mark, bytes that are UTF-8 only are UTF-8, and a line that reads
// both ways is read as chosen for it (as UTF-8 when nothing was chosen). A reading whose letters
// the pool lacks leaves them to the record's decoding, which refuses the entry.
WebCharset ReadingOfLine(const WebCharsetFinding& found, const WebReadings* chosen, QByteArrayView line,
                         int lineNumber);

// The longest web-picks file read (larger ones are refused as the file system would refuse them).
inline constexpr qint64 kWebPicksMaxBytes = 64LL * 1024 * 1024;

// One opening of the loading window: the analysis of a web-picks file against the open pool and
// its import. Questions, refusals and messages go through the interface helpers.
class WebPicksSession {
public:
    WebPicksSession(AppContext& ctx, QString importMode, QString importFilePath);

    const QString& ImportMode() const { return importMode_; }
    const QString& ImportFilePath() const { return path_; }
    void SetImportFilePath(const QString& path) { path_ = path; }
    QString Title() const { return WebInTitle(importMode_); }
    // ImportFilePath + ".errors".
    QString ErrorsFilePath() const { return path_ + ".errors"; }

    // Characters handled so far out of the whole file.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // Analyze Header: reads the whole file, shows and checks each header value (asking or
    // refusing where it differs from the pool), counts the entries, then reports required keys
    // that were not seen. True when the import may start.
    // Cancel on the readings question reads nothing and leaves the window as it was.
    bool Analyze(const Progress& progress = {});
    bool Cancelled() const { return cancelled_; }
    // The analysis pass and the key checks over bytes already read, whose character set was found
    // before (the organiser is asked here where the file needs an answer and none was given; the
    // session's state is that of a fresh window).
    bool AnalyzeBytes(QByteArrayView bytes, const WebCharsetFinding& found, const Progress& progress = {});

    // Start Import: reads the file again and loads every record. Failed records are listed and
    // copied, with every other line that is not a record or marker, into the errors file (kept
    // only when a record failed). The file is marked processed afterwards unless the analysis met
    // a marker. A pass that cannot finish (the file cannot be read, the table is full, the errors
    // file cannot be written) leaves the pool's players, the input and the errors file as they
    // were. Shows the statistics when the preference asks for them. True when the pass finished.
    struct ImportHooks {
        DuplicateDialog dialog;
        LoadedPlayerTree tree;
        Progress progress;
        // Hands the statistics to the warning window before it is shown.
        std::function<void(const QString& text)> setWarningText;
    };
    bool Import(const ImportHooks& hooks);

    // The processed marker at the end of the input, on its own line; false after the message.
    bool MarkFileProcessed();

    // What the window shows.
    QHash<QString, WebHeaderLabel> labels;  // by control name: "LAB_Version", "LAB_Region1", ...
    // The entries the analysis counted, and after an import those its pass met (the file may have
    // grown since it was analysed).
    int total = 0;
    int good = 0;
    int bad = 0;
    QStringList badPlayers;
    QString statisticsText;  // the last import's statistics
    bool fileError = false;
    bool alreadyProcessed = false;
    bool includeTies = false;
    WebFileKind fileKind = WebFileKind::Data;
    WebLineEnds lineEnds = WebLineEnds::CrLf;

private:
    void ClearHeaderLabels();
    void SetLabel(const QString& name, const QString& text, bool red = false) { labels[name] = {text, red}; }
    bool Ask(const QString& text);
    // The organiser's readings of the lines of a file that read both ways, asked when the file
    // needs them for lines that have none chosen as they stand (a file that grew or changed since
    // it was analysed): the readings chosen before stand, and only those lines are asked about.
    // False when the organiser cancelled.
    bool Answer(const WebCharsetFinding& found);
    // The question over every line of the file that reads both ways; nothing when the organiser
    // cancelled.
    std::optional<WebReadings> AskReadings(const WebCharsetFinding& found);
    std::optional<QByteArray> ReadInput();
    // One line of the analysis, read in the character set given (its keys are the same bytes in
    // either).
    WebLineAction AnalyzeWebLine(QByteArrayView line, WebCharset charset, int lineNumber);
    void CheckHeaderKeys();
    // A line's value after its key and the "=" (the rest of the line when the key has none).
    static QByteArrayView ValueOf(QByteArrayView line, qsizetype keyLength);

    AppContext& ctx_;
    QString importMode_;
    QString path_;
    QHash<QString, bool> seen_;           // the header keys the analysis met
    bool cancelled_ = false;              // the last analysis ended at Cancel on the question
    std::optional<WebReadings> answered_;  // the organiser's readings for the file analysed
    QString idLabel_;                     // the header's PLAYERIDLAB
};

// The pairings warning of the web-picks commands: shown when not every team is entered.
void WarnPairingsIncomplete(AppContext& ctx);

// email.dat in the per-user data folder: the last e-mailed entry rebuilt.
QString EmailPicksPath();

// Analyze Header in mode "E": the clipboard's text (nothing when it holds no text) rebuilt and
// written to email.dat. Returns email.dat's path, or nothing after the message (no text, no
// "SECTION=HEADER", or the file could not be written).
std::optional<QString> PasteEmailPicks(AppContext& ctx, const std::optional<QString>& clipboardText);

}  // namespace kv
