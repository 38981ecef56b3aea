#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>

namespace kv {

struct Pool;

// Everything the generated entry scripts fix into their text when they are written. The scripts
// decide nothing else from the pool: the header lines of the data file, the required fields and
// the pool's opening picks are fixed here, not taken from the post.
struct EntryScriptValues {
    QString perlLine;    // the first line of the Perl script ("#!/usr/bin/perl")
    QString dataFile;    // the data path followed directly by the data file name
    QString validNumber; // the five-digit number every generated entry page posts as VALID
    QString sendTo;      // the wizard's Send-To text
    // The hosted service's switch word (a setting); a Send-To equal to it asks for the hosted ASP
    // page. Empty: never.
    QString hostedSwitchWord;
    int poolSize = 64;
    // BracketRowSpans of the pool size: region column, rounds 2 to 4, centre, champion.
    std::array<QString, 6> rowSpans;
    // [g - 1]: the pool's result of game g (a winner code), read for the games before the pool's
    // first game, which the record does not carry.
    std::array<int, 63> results{};
    // The data file's header block, from "TITLE=" to "PLAYERINFO5REQ=" (no section lines).
    QString poolType, teamSize;
    std::array<QString, 4> regions;
    bool includeTies = false;
    bool allowComments = false;
    QString playerIdLabel;
    std::array<QString, 5> infoLabels;
    std::array<bool, 5> infoIncluded{};
    std::array<bool, 5> infoRequired{};
};

// Whether the ASP writer writes the hosted service's own entry page.
bool IsHostedEntryScript(const EntryScriptValues& values);

// The header block of the data file and of the receipt's comment block, each line without its
// end: "SECTION=HEADER", "TITLE=...", ..., the charset sign line, "SECTION=DATA". `title` is the
// TITLE line's value.
QStringList EntryHeaderLines(const EntryScriptValues& values, const QString& title);

// BracketRowSpans for a pool size, as literal numbers ("" where the pool plays no such round).
std::array<QString, 6> EntryRowSpans(int poolSize);

// The pool's part of the values: pool size, row spans, results, header fields and labels. The
// wizard's choices (includes, requirements, comments, texts) are the caller's.
EntryScriptValues EntryScriptValuesOf(const Pool& pool);

// One literal of each script language for any text: a Perl single-quoted string and a VBScript
// string (control characters through Chr()). Generation-time texts go through these only.
QString PerlQuote(const QString& text);
QString VbsQuote(const QString& text);

// The generation-time texts the wizard lets into a script: a path or interpreter line of letters,
// digits, blanks and . _ - / \ : ~ only; a file name of letters, digits and . _ - only.
bool IsSafePathText(const QString& text);
bool IsSafeFileName(const QString& text);

// The script texts; the writers save them in Windows-1252 through a temporary file, the ASP page
// with CR LF line ends, the Perl script with LF ones and executable.
QString PerlEntryScriptText(const EntryScriptValues& values);
QString AspEntryScriptText(const EntryScriptValues& values);

// The check number a published entry page or entry script carries: the page's VALID field, the
// number fixed into the Perl or ASP script. Empty when the text carries none (the notice page of
// incomplete pairings, a file of something else).
QString CarriedCheckNumber(QByteArrayView text);

// The check number the entries of a web folder are checked by: the one the entry page at pagePath
// carries (the page the players have), else the one of the entry script at scriptPath. Empty when
// neither is there or carries one. Only regular files are read, and only their first megabyte.
struct PublishedCheckNumber {
    QString number;
    bool fromPage = false;  // carried by the page (else by the script)
};
PublishedCheckNumber FindPublishedCheckNumber(const QString& pagePath, const QString& scriptPath);

// Write the script to `path` whole or not at all; false (with the failure's tail, LF LF "Error: "
// n "/" text, in errorTail) when the file could not be written or the values were refused.
bool WritePerlEntryScript(const QString& path, const EntryScriptValues& values, QString* errorTail = nullptr);
bool WriteAspEntryScript(const QString& path, const EntryScriptValues& values, QString* errorTail = nullptr);

}  // namespace kv
