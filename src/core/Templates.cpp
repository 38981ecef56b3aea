/*
 * Looks up tournament templates in TEMPLATE.DAT. The file is read whole under a size cap, decoded
 * from CP1252 and split into lines. The first line must carry the version "2002". Each later
 * template line has its leading identifier parsed, and a line whose identifier matches is split on
 * ";" and stored field by field into a TemplateRecord. Every failure becomes a TemplateLookup
 * status, with an error number and description where one applies. ReadTemplateFrom ties the pieces
 * together: it returns the found record, or shows TemplateFallbackMessage and builds the custom
 * template instead.
 */
#include "core/Templates.h"

#include <QFile>
#include <QFileInfo>

#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "platform/DataFolders.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// The number and text of a failure, as a template file's error.
TemplateLineError LineErrorOf(const FileErrorCode& code) {
    return {code.number, code.description};
}

// A template file is a few kilobytes; anything this large is not one.
constexpr qint64 kMaxTemplateFileBytes = 16 * 1024 * 1024;

using ParseError = TemplateLineError;

// Whole numbers with an optional sign, blanks around them allowed; anything else does not
// convert, and values beyond 16 bits overflow.
bool ToInt16(const QString& text, qint16& value, ParseError& error) {
    // Examples: " -12 " gives -12. "", "+" and "1.5" are type mismatches. "40000" overflows.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    if (i == t.size()) {
        error = {kErrTypeMismatch, "Type mismatch"};
        return false;
    }
    for (int k = i; k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9') {
            error = {kErrTypeMismatch, "Type mismatch"};
            return false;
        }
    }
    bool ok = false;
    // With more than 12 digits, toLongLong is never called and the result is Overflow. Shorter
    // strings of digits always fit a qlonglong, so only the 16-bit range check is left to fail.
    const qlonglong v = t.size() - i > 12 ? 1LL << 40 : t.toLongLong(&ok);
    if (t.size() - i > 12 || !ok || v < -32768 || v > 32767) {
        error = {kErrOverflow, "Overflow"};
        return false;
    }
    value = static_cast<qint16>(v);
    return true;
}

// Fields 1, 3, 4, 9 to 72 and 99 are integers; every other field is stored as trimmed text.
bool IsNumberField(int field) {
    return field == 1 || field == 3 || field == 4 || (field >= 9 && field <= 72) || field == 99;
}

// Stores field k (1-based) of a template line into the record.
bool StoreField(TemplateRecord& r, int k, const QString& raw, ParseError& error) {
    if (IsNumberField(k)) {
        qint16 v = 0;
        // A blank number field is a type mismatch, not zero.
        if (!ToInt16(raw, v, error)) return false;
        if (k == 1)
            r.TemplateID = v;
        else if (k == 3)
            r.TemplateTourneySize = v;
        else if (k == 4)
            r.TemplatePoolSize = v;
        else if (k == 99)
            r.DefaultTieBreaker = v;
        else
            r.TemplateSeeds[k - 9] = v;
        return true;
    }
    const QString t = raw.trimmed();
    switch (k) {
        case 2:
            r.TemplateName = t;
            break;
        case 5:
            r.TemplateDescription = t;
            break;
        case 6:
            r.PairingsDownload = t;
            break;
        case 7:
            r.ResultsDownload = t;
            break;
        case 8:
            r.DownloadName = t;
            break;
        case 73:
            r.TeamListFile = t;
            break;
        case 74:
            r.TemplatePlayIn = t;
            break;
        case 75:
            r.FirstDownloadYear = t;
            break;
        case 87:
            r.IncludeRegionNames = t;
            break;
        case 88:
            r.HistoryFile = t;
            break;
        case 89:
            r.EntryPageWhole = t;
            break;
        case 90:
            r.EntryPageRound = t;
            break;
        case 91:
            r.TemplateEntryStyle = t;
            break;
        case 92:
            r.AutoReSeed = t;
            break;
        case 93:
            r.IncludeTies = t;
            break;
        case 94:
            r.PaperBracketStyle = t;
            break;
        case 95:
            r.WebBracketStyle = t;
            break;
        case 96:
            r.TeamSelection = t;
            break;
        case 97:
            r.ScoreWord = t;
            break;
        case 98:
            r.TeamRecords = t;
            break;
        default:
            // Field 76 goes to region name [0] and field 86 to round name [6], the champion
            // caption.
            if (k >= 76 && k <= 79)
                r.TemplateRegionNames[k - 76] = t;
            else if (k >= 80 && k <= 86)
                r.TemplateRoundNames[k - 80] = t;
            // Fields past 99 are read and ignored.
            break;
    }
    return true;
}

TemplateFileResult Failure(const TemplateLineError& e) {
    TemplateFileResult r;
    r.status = TemplateLookup::ReadFailure;
    r.errorNumber = e.number;
    r.errorDescription = e.description;
    return r;
}


}  // namespace

QString TemplateFilePath() {
    return ShippedDataDir() + QString::fromLatin1(kTemplateFileName);
}

QStringList TemplateFileLines(QByteArrayView fileText) {
    // Lines end in CR LF; a lone CR or LF ends a line too, so files edited elsewhere still read.
    QStringList lines;
    const QString text = FromCp1252(fileText);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.append(text.mid(start, i - start));
            // A CR directly followed by LF ends only one line: "a\r\nb" gives "a" and "b", while
            // "a\n\nb" gives "a", "" and "b". A trailing line end adds no empty line, because
            // start then equals the size.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

TemplateVersionCheck CheckTemplateVersion(const QString& versionLine, TemplateLineError* error) {
    const qsizetype dot = versionLine.indexOf('.');
    if (dot < 0) {
        if (error) *error = {kErrInvalidArgument, "Invalid procedure call or argument"};
        return TemplateVersionCheck::Unreadable;
    }
    // "2002.1" matches, "2003.0" is Other, and "2002" with no dot is Unreadable.
    return versionLine.left(dot) == "2002" ? TemplateVersionCheck::Matches : TemplateVersionCheck::Other;
}

TemplateLineKind ClassifyTemplateLine(const QString& line) {
    // Only a quote in the very first column marks a comment. "  'x" is neither blank nor a comment
    // and is treated as a template line.
    if (line.startsWith('\'')) return TemplateLineKind::Comment;
    if (RightTrimmed(line).isEmpty()) return TemplateLineKind::Blank;
    if (line.startsWith('#')) return TemplateLineKind::Folder;
    return TemplateLineKind::Template;
}

bool ReadTemplateLine(const QString& line, TemplateRecord& record, TemplateLineError& error,
                      const std::function<bool(int)>& wanted) {
    qsizetype pos = 0;
    // Only text followed by ";" counts as a field, so "<EOL>" must itself end in ";". For example,
    // "5;Name;<EOL>;" stores fields 1 and 2 and returns true. Anything after the "<EOL>" field is
    // never looked at.
    for (int k = 1;; ++k) {
        const qsizetype next = line.indexOf(';', pos);
        if (next < 0) {
            error = {kErrInvalidArgument, "Invalid procedure call or argument"};
            return false;
        }
        const QString field = line.mid(pos, next - pos);
        pos = next + 1;
        if (field.trimmed() == "<EOL>") return true;
        // A skipped field is not converted, so a bad number in it raises no error.
        if (wanted && !wanted(k)) continue;
        if (!StoreField(record, k, field, error)) return false;
    }
}

TemplateFileResult FindTemplate(QByteArrayView fileText, qint16 templateID) {
    const QStringList lines = TemplateFileLines(fileText);
    // Text with no lines counts as reading past the end of the file.
    if (lines.isEmpty()) return Failure(LineErrorOf(FileErrorCodeOf(FileFailure::PastEnd)));

    TemplateLineError lineError;
    switch (CheckTemplateVersion(lines[0], &lineError)) {
        case TemplateVersionCheck::Matches:
            break;
        case TemplateVersionCheck::Other: {
            TemplateFileResult r;
            r.status = TemplateLookup::WrongVersion;
            return r;
        }
        case TemplateVersionCheck::Unreadable:
            return Failure(lineError);
    }

    TemplateFileResult result;
    result.status = TemplateLookup::NotFound;
    ParseError error{};
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (ClassifyTemplateLine(line) != TemplateLineKind::Template) continue;
        // The identifier of every template line is parsed, not only the matching one, so a
        // malformed identifier anywhere fails the whole look-up.
        const qsizetype first = line.indexOf(';');
        if (first < 0) return Failure({kErrInvalidArgument, "Invalid procedure call or argument"});
        qint16 id = 0;
        if (!ToInt16(line.left(first), id, error)) return Failure(error);
        if (id != templateID) continue;

        // A later line with the same identifier is read over the earlier one.
        if (!ReadTemplateLine(line, result.record, lineError)) return Failure(lineError);
        result.status = TemplateLookup::Found;
    }
    return result;
}

TemplateFileBytes ReadTemplateFileBytes(const QString& path) {
    TemplateFileBytes out;
    FileRead read = ReadRegularFile(path, kMaxTemplateFileBytes);
    // The status starts as ReadFailure, so any read status not handled by a case stays a failure.
    out.status = TemplateLookup::ReadFailure;
    switch (read.status) {
        case FileRead::Status::Ok:
            out.status = TemplateLookup::Found;
            out.bytes = std::move(read.bytes);
            break;
        case FileRead::Status::Missing:
            out.status = TemplateLookup::FileMissing;
            break;
        case FileRead::Status::TooLarge:
            out.error = LineErrorOf(FileErrorCodeOf(FileFailure::OutOfMemory));
            break;
        default:  // a folder, FIFO or device, or a failed open or read
            out.error = LineErrorOf(FileErrorCodeOf(read));
            break;
    }
    return out;
}

TemplateFileResult FindTemplateInFile(const QString& path, qint16 templateID) {
    const TemplateFileBytes file = ReadTemplateFileBytes(path);
    // FileMissing is passed through on its own because it gets its own message, unlike other read
    // failures.
    if (file.status == TemplateLookup::FileMissing) {
        TemplateFileResult r;
        r.status = TemplateLookup::FileMissing;
        return r;
    }
    if (file.status != TemplateLookup::Found) return Failure(file.error);
    return FindTemplate(file.bytes, templateID);
}

TemplateRecord CustomTemplate(qint16 poolSize) {
    TemplateRecord r;
    r.TemplateID = kCustomTemplateID;
    r.TemplateName = "Custom Tournament";
    r.TemplateDescription = "Used to run your own custom pool based on whatever size tournament you are running.";
    r.TemplateTourneySize = poolSize;
    r.TemplatePoolSize = poolSize;
    r.PairingsDownload = "N";
    r.ResultsDownload = "N";
    r.TemplatePlayIn = "N";
    // The pool plays the last log2(poolSize) of the six rounds.
    int rounds = 0;
    // Counts halvings down to 1, capped at 6. For 16: 16, 8, 4, 2 gives 4 rounds, named "Round 1"
    // to "Round 4" in slots [2] to [5]. A size of 12 gives 3 rounds (12, 6, 3). A size of 0 or 1
    // gives none.
    for (int size = poolSize; size > 1 && rounds < 6; size /= 2) ++rounds;
    for (int i = 0; i < rounds; ++i) r.TemplateRoundNames[6 - rounds + i] = "Round " + QString::number(i + 1);
    r.TemplateRoundNames[6] = "Champion";
    r.IncludeRegionNames = "Y";
    r.TemplateEntryStyle = "N";
    r.AutoReSeed = "N";
    r.IncludeTies = "Y";
    r.PaperBracketStyle = "S";
    r.WebBracketStyle = "S";
    r.TeamSelection = "P";
    r.ScoreWord = "Result";
    r.TeamRecords = "Y";
    r.DefaultTieBreaker = 1;
    return r;
}

QString TemplateFallbackMessage(const TemplateFileResult& result) {
    const QString crlf = QStringLiteral("\r\n");
    const QString file = QString::fromLatin1(kTemplateFileName);
    switch (result.status) {
        case TemplateLookup::Found:
            return {};
        case TemplateLookup::FileMissing:
            return "The templates definition file (" + file +
                   ") was not found so the Custom template will be used instead." + crlf + crlf +
                   "Please re-install Korvalt Pro.";
        case TemplateLookup::WrongVersion:
            return "The template definition file version information does not match the version number of the program "
                   "so "
                   "the Custom Template will be used instead.  Either the file has become corrupted or it is not "
                   "intended "
                   "for use by this version of the program." +
                   crlf + crlf + "Please re-install the program and try again.";
        case TemplateLookup::NotFound:
            return QStringLiteral("The template definition could not be found so a Custom template will be used.");
        case TemplateLookup::ReadFailure:
            return "The template definition file (" + file +
                   ") could not be read or you do not have appropriate permissions to access this file." +
                   ErrorTail(result.errorNumber, result.errorDescription);
    }
    // Reached only when the status holds a value outside the listed enumerators.
    return {};
}

TemplateRecord ReadTemplateFrom(Interface& iface, const QString& path, qint16& templateID, qint16& poolSize,
                                qint16& tourneySize) {
    // The custom identifier goes straight to the fallback without touching the file or showing a
    // message.
    if (templateID != kCustomTemplateID) {
        const TemplateFileResult found = FindTemplateInFile(path, templateID);
        if (found.status == TemplateLookup::Found) return found.record;
        iface.ShowMessage(TemplateFallbackMessage(found));
    }
    templateID = kCustomTemplateID;
    // A nonzero poolSize is kept as it is, and tourneySize is then left unchanged.
    if (poolSize == 0) {
        poolSize = 64;
        tourneySize = 64;
    }
    return CustomTemplate(poolSize);
}

}  // namespace kv
