/*
 * Turns a pool's setup into the values that the generated Perl and ASP entry scripts fix into
 * their text, checks those values, and writes the script files. It also finds the check number
 * that an already published page or script carries. EntryScriptValuesOf gathers the pool's part,
 * and the caller adds the wizard's choices. WritePerlEntryScript or WriteAspEntryScript then
 * refuses an unfit interpreter line, data path or check number before any file is touched, builds
 * the text and hands it to WriteScript. PerlQuote and VbsQuote turn any text into a literal of
 * either language.
 */
#include "web/EntryScripts.h"

#include <QRegularExpression>

#include "core/BracketLookups.h"
#include "core/Cp1252.h"
#include "core/EntryPage.h"
#include "core/FileErrors.h"
#include "core/Pool.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// Only the C0 range below 0x20 and DEL count; characters 0x80 to 0x9F are kept as they are.
bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// A text fixed into a script comes from a pool file: a control character there would break the
// header's lines, so it becomes a blank.
QString Clean(const QString& text) {
    // Trimming comes first, so a tab or line break at either end is dropped, while a control
    // character inside the text becomes a blank that stays.
    QString out = text.trimmed();
    for (QChar& c : out)
        if (IsControl(c)) c = QLatin1Char(' ');
    return out;
}

// The ASP page is Windows text (CR LF). The Perl script keeps LF line ends and is executable: a
// server runs it by its first line, so a CR there would become part of the interpreter's name
// once the file is uploaded as it stands (uploads are binary), and a script generated straight
// into a folder the server serves must be executable to run at all.
bool WriteScript(const QString& path, const QString& text, bool perl, QString* errorTail) {
    QString lines = text;
    // Line ends are converted before encoding, so the code-page check and any error text see the
    // characters that will be written.
    if (!perl) lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // When a character has no Windows-1252 byte, no file is opened, so a script already at path
    // stays as it was.
    const std::optional<QByteArray> bytes = ToCp1252(lines);
    if (!bytes) {
        if (errorTail) *errorTail = "\n\n" + OutsideCp1252Text(lines);
        return false;
    }
    SafeFileWriter writer(path);
    // Owner read, write and execute; group and others read and execute (rwxr-xr-x), set before
    // Open.
    if (perl)
        writer.SetPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::ExeOther);
    // The && chain stops at the first step that fails, and FileErrorTail reports that failure from
    // the writer's state.
    if (writer.Open() && writer.Write(*bytes) && writer.Commit()) return true;
    if (errorTail) *errorTail = FileErrorTail(writer);
    return false;
}

// Always returns false, so each check can return its result directly; errorTail may be null.
bool Refuse(QString* errorTail, const QString& why) {
    if (errorTail) *errorTail = ErrorTail(kErrInvalidArgument, why);
    return false;
}

// Exactly five characters, each an ASCII digit. isDigit alone also accepts digits of other
// scripts, which the code-point test turns away. Examples: "01234" passes, while "1234" fails on
// its size.
bool ValidNumberOk(const QString& valid) {
    if (valid.size() != 5) return false;
    for (QChar c : valid)
        if (!c.isDigit() || c.unicode() > 0x7F) return false;
    return true;
}

}  // namespace

// Both sides are trimmed and compared case-sensitively. Example: word "HOSTED" and Send-To "
// HOSTED " give true, while Send-To "hosted" gives false.
bool IsHostedEntryScript(const EntryScriptValues& values) {
    const QString word = values.hostedSwitchWord.trimmed();
    return !word.isEmpty() && values.sendTo.trimmed() == word;
}

// Builds the literal run by run. Inside a run, a quote or backslash gets a backslash before it,
// and each control character closes the run and adds chr(n), all joined by Perl's dot. Example:
// a'b followed by LF gives 'a\'b' . chr(10) . ''. An empty text gives ''.
QString PerlQuote(const QString& text) {
    QStringList parts;
    QString run;
    for (QChar c : text) {
        if (IsControl(c)) {
            parts << QLatin1Char('\'') + run + QLatin1Char('\'') << QStringLiteral("chr(%1)").arg(c.unicode());
            run.clear();
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('\'')) run += QLatin1Char('\\');
        run += c;
    }
    parts << QLatin1Char('\'') + run + QLatin1Char('\'');
    return parts.join(QStringLiteral(" . "));
}

// A double quote is doubled inside the run, and each control character becomes Chr(n), joined by
// VBScript's &. Example: say "hi" followed by a tab gives "say ""hi""" & Chr(9) & "".
QString VbsQuote(const QString& text) {
    QStringList parts;
    QString run;
    for (QChar c : text) {
        if (IsControl(c)) {
            parts << QLatin1Char('"') + run + QLatin1Char('"') << QStringLiteral("Chr(%1)").arg(c.unicode());
            run.clear();
            continue;
        }
        if (c == QLatin1Char('"')) run += QLatin1Char('"');
        run += c;
    }
    parts << QLatin1Char('"') + run + QLatin1Char('"');
    return parts.join(QStringLiteral(" & "));
}

// An empty text passes, as the loop has nothing to reject. Only ASCII letters and digits plus the
// listed marks are let through.
bool IsSafePathText(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                        QStringLiteral(" ._-/\\:~").contains(c);
        if (!ok) return false;
    }
    return true;
}

bool IsSafeFileName(const QString& text) {
    // Only the whole texts "." and ".." are refused by name, so "..." passes. No slash or
    // backslash is allowed, so the name cannot hold a folder part.
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String("..")) return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                        u == '.' || u == '_' || u == '-';
        if (!ok) return false;
    }
    return true;
}

// Sizes 64 and 32 share their spans, and any size other than 64, 32, 16, 8 or 4 takes the last
// set. Example: 16 gives a region column spanning 4 rows and a champion cell spanning 16.
std::array<QString, 6> EntryRowSpans(int poolSize) {
    switch (poolSize) {
        case 64:
        case 32:
            return {"8", "2", "4", "8", "16", "32"};
        case 16:
            return {"4", "1", "2", "4", "8", "16"};
        case 8:
            return {"2", "", "1", "2", "4", "8"};
        case 4:
            return {"1", "", "", "1", "2", "4"};
        default:
            return {"1", "", "", "", "1", "2"};
    }
}

QStringList EntryHeaderLines(const EntryScriptValues& v, const QString& title) {
    const auto yn = [](bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); };
    // Values are joined to their keys as they stand, without quoting.
    QStringList lines{QStringLiteral("SECTION=HEADER"), QStringLiteral("TITLE=") + title,
                      QStringLiteral("VERSION=2002"), QStringLiteral("POOLSIZE=") + QString::number(v.poolSize),
                      QStringLiteral("POOLTYPE=") + v.poolType, QStringLiteral("TEAMSIZE=") + v.teamSize};
    // Regions 0 to 3 become QUADRANT1 to QUADRANT4 in order.
    for (std::size_t r = 0; r < 4; ++r) lines << QStringLiteral("QUADRANT%1=").arg(r + 1) + v.regions[r];
    lines << QStringLiteral("INCLUDETIES=") + yn(v.includeTies) << QStringLiteral("PLAYERIDLAB=") + v.playerIdLabel;
    // Each of the five player fields gives three lines, a label and Y/N include and require flags,
    // in that order.
    for (std::size_t n = 0; n < 5; ++n) {
        lines << QStringLiteral("PLAYERINFO%1LAB=").arg(n + 1) + v.infoLabels[n]
              << QStringLiteral("PLAYERINFO%1INC=").arg(n + 1) + yn(v.infoIncluded[n])
              << QStringLiteral("PLAYERINFO%1REQ=").arg(n + 1) + yn(v.infoRequired[n]);
    }
    // The sign of the file's character set: the letter is one byte in the code page, so a file of
    // the code page is never read as UTF-8 by chance, and an editor that saves it as UTF-8 turns
    // the letter into UTF-8 with the rest.
    lines << QLatin1String(kEntryCharsetSignField) + QLatin1Char('=') + QChar(kEntryCharsetSign)
          << QStringLiteral("SECTION=DATA");
    return lines;
}

EntryScriptValues EntryScriptValuesOf(const Pool& pool) {
    const SetupRecord& s = pool.Setup;
    EntryScriptValues v;
    v.poolSize = s.PoolSize;
    v.rowSpans = EntryRowSpans(s.PoolSize);
    // Copies the 63 entries of results one by one from GameResults at the same index.
    for (std::size_t g = 0; g < v.results.size(); ++g) v.results[g] = pool.Pairings.GameResults[g];
    v.poolType = QString::number(s.TemplateID);
    v.teamSize = QString::number(s.TourneySize);
    for (std::size_t r = 0; r < 4; ++r) v.regions[r] = Clean(s.RegionNames[r].Text());
    bool finalTotal = false;
    // True once any tie-breaker equals 1. Ties are included only when picks also run to round 6.
    for (int16_t t : s.TieBreakers) finalTotal = finalTotal || t == 1;
    v.includeTies = LastPickRound(s) == 6 && finalTotal;
    v.allowComments = s.AllowComments.Is("Y");
    v.playerIdLabel = Clean(s.PlayerIDCaption.Text());
    for (std::size_t n = 0; n < 5; ++n) {
        v.infoLabels[n] = Clean(s.PlayerInfoCaptions[n].Text());
        v.infoIncluded[n] = s.IncludePlayerInfo[n].Is("Y");
        // A field required in the setup but not included comes out not required.
        v.infoRequired[n] = v.infoIncluded[n] && s.RequirePlayerInfo[n].Is("Y");
    }
    return v;
}

QString CarriedCheckNumber(QByteArrayView text) {
    // The page's hidden field and the scripts' constants, as the writers write them.
    static const QRegularExpression carried(
        QStringLiteral("(?:name=VALID value=\"|my \\$VALID = '|Const VALIDNUMBER = \")([0-9]{5})[\"']"));
    // Latin-1 maps every byte to one character, so any file's bytes can be searched.
    const QRegularExpressionMatch m = carried.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1) : QString();
}

PublishedCheckNumber FindPublishedCheckNumber(const QString& pagePath, const QString& scriptPath) {
    // With Excess::Cut, a longer file is read only up to this size rather than refused.
    constexpr qint64 kLooked = 1024 * 1024;
    // The page is read first. An empty path, an unreadable file or a text without a number passes
    // on to the script.
    for (const QString& path : {pagePath, scriptPath}) {
        if (path.isEmpty()) continue;
        const FileRead read = ReadRegularFile(path, kLooked, Excess::Cut);
        const QString number = read.Ok() ? CarriedCheckNumber(read.bytes) : QString();
        if (!number.isEmpty()) return {number, path == pagePath};
    }
    return {};
}

bool WritePerlEntryScript(const QString& path, const EntryScriptValues& values, QString* errorTail) {
    // Checks run in order, and the first one that fails gives the refusal text.
    if (!values.perlLine.startsWith(QLatin1String("#!")) || !IsSafePathText(values.perlLine.mid(2)))
        return Refuse(errorTail, QStringLiteral("The Perl line may hold only a path after #!."));
    if (!IsSafePathText(values.dataFile))
        return Refuse(errorTail, QStringLiteral("The data file name is not a plain path."));
    if (!ValidNumberOk(values.validNumber))
        return Refuse(errorTail, QStringLiteral("The entry page number is not five digits."));
    return WriteScript(path, PerlEntryScriptText(values), true, errorTail);
}

bool WriteAspEntryScript(const QString& path, const EntryScriptValues& values, QString* errorTail) {
    // The ASP page has no interpreter line, so only the data path and the number are checked.
    if (!IsSafePathText(values.dataFile))
        return Refuse(errorTail, QStringLiteral("The data file name is not a plain path."));
    if (!ValidNumberOk(values.validNumber))
        return Refuse(errorTail, QStringLiteral("The entry page number is not five digits."));
    return WriteScript(path, AspEntryScriptText(values), false, errorTail);
}

}  // namespace kv
