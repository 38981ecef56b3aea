#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "board/DuplicatePlayers.h"
#include "core/HelpTopics.h"
#include "board/RemotePicksLoad.h"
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

// The character set a web-picks file is read in: the whole file alike, never field by field.
enum class WebCharset { CodePage, Utf8 };

// What a web-picks file's bytes say of their character set. A file says it by a UTF-8 byte order
// mark, or by the charset sign line of its header (the entry page's sign field, "=" and the letter
// e-acute: the byte E9 in the code page, C3 A9 in UTF-8), which the entry scripts write. A file
// that says nothing is read in the code page when its bytes are no UTF-8 (a file of plain ASCII
// reads alike both ways), and in UTF-8 when they are UTF-8 and hold a byte the code page leaves
// undefined; otherwise both readings are text and differ, and only the organiser can tell which
// was written: the finding then holds the first value that reads differently, both ways.
struct WebCharsetFinding {
    std::optional<WebCharset> charset;  // nothing: the organiser must be asked
    bool byteOrderMark = false;         // the file starts with one (its lines are read after it)
    QString key;                        // the key of the differing value ("PLAYERID"); "" when none
    QString asCodePage;                 // that value read in the code page
    QString asUtf8;                     // and read as UTF-8
};
WebCharsetFinding FindWebCharset(QByteArrayView bytes);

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
    bool Analyze(const Progress& progress = {});
    // The analysis pass and the key checks over bytes already read (the session's state is that of
    // a fresh window).
    bool AnalyzeBytes(QByteArrayView bytes, const Progress& progress = {});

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
    // The character set the file is read in: as it says, else as the organiser answered for this
    // analysis, else asked. Nothing when the organiser cancelled.
    std::optional<WebCharset> ReadingOf(const WebCharsetFinding& found);
    std::optional<QByteArray> ReadInput();
    WebLineAction AnalyzeWebLine(QByteArrayView line, int lineNumber);
    void CheckHeaderKeys();
    // A line's value after its key and the "=" (the rest of the line when the key has none).
    static QByteArrayView ValueOf(QByteArrayView line, qsizetype keyLength);

    AppContext& ctx_;
    QString importMode_;
    QString path_;
    QHash<QString, bool> seen_;           // the header keys the analysis met
    std::optional<WebCharset> answered_;  // the organiser's answer for the file analysed
    bool charsetCancelled_ = false;       // the analysis ended at Cancel on the question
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
