#include "web/WebPicksLoad.h"

#include <QFile>
#include <algorithm>

#include "board/Board.h"
#include "board/PlayerCommands.h"
#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "core/BracketState.h"
#include "core/Cp1252.h"
#include "core/EntryPage.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "platform/DataFolders.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// File text as a message shows it: a control character (a stray CR in a file of LF lines, a tab)
// written out, so that a line that differs from the expected one only by it does not look equal.
QString Visible(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != 0x7F) {
            out += c;
        } else if (u == '\r') {
            out += QLatin1String("\\r");
        } else if (u == '\n') {
            out += QLatin1String("\\n");
        } else if (u == '\t') {
            out += QLatin1String("\\t");
        } else {
            out += QLatin1String("\\x") + QString::number(u, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

// A header line as its message shows it: without the blanks around it; other white space is part
// of it and shows.
QString ShownLine(const QString& line) {
    QString text = line;
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return Visible(text.mid(first, last - first));
}

bool IsYesNo(const QString& value) { return value == "Y" || value == "N"; }

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// The lines of a file are read from this: the file without the byte order mark that some editors
// put first.
QByteArrayView ReadableText(QByteArrayView bytes, const WebCharsetFinding& found) {
    return found.byteOrderMark ? bytes.sliced(kByteOrderMark.size()) : bytes;
}

// Bytes of a line as the text they read in a character set (the letters of UTF-8 composed).
QString TextOf(QByteArrayView bytes, WebCharset charset) {
    return charset == WebCharset::Utf8 ? FromUtf8Composed(bytes) : FromCp1252(bytes);
}

// A line as the code page's bytes: a UTF-8 file's line converted, a character the code page lacks
// as a character reference, which the record decoder refuses with the line named.
QByteArray CodePageLine(QByteArrayView line, WebCharset charset) {
    return charset == WebCharset::Utf8 ? ToCp1252WithReferences(FromUtf8Composed(line)) : line.toByteArray();
}

// Where the line that holds the byte at `at` ends: a CR or an LF ends a line.
qsizetype LineEnd(QByteArrayView bytes, qsizetype at) {
    while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
    return at;
}

// What the charset sign line of a file's header says; nothing when the header has none, or one
// whose letter neither character set makes (an editor that turned it into something else).
std::optional<WebCharset> SignedCharset(QByteArrayView bytes) {
    const QByteArray sign = QByteArray(kEntryCharsetSignField) + '=';
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = LineEnd(bytes, at);
        const QByteArrayView line = bytes.sliced(at, end - at);
        at = end + 1;
        // The sign stands in the header, before the entries.
        if (line.startsWith("SECTION=DATA") || line.startsWith("PLAYERID=")) break;
        if (!line.startsWith(sign)) continue;
        const QByteArrayView letter = line.sliced(sign.size()).trimmed();
        if (letter == "\xE9") return WebCharset::CodePage;
        if (letter == "\xC3\xA9") return WebCharset::Utf8;
    }
    return std::nullopt;
}

// The bytes the code page leaves undefined: no text of the code page holds them.
bool HoldsUndefinedCodePageByte(QByteArrayView bytes) {
    for (const char c : bytes)
        if (IsUndefinedCp1252Byte(static_cast<unsigned char>(c))) return true;
    return false;
}

// A value as the question shows it, both ways: cut to some forty characters around its first byte
// above ASCII, what cannot be seen in it written out.
WebOpenLine::Field ShownBothWays(const QString& label, QByteArrayView value) {
    qsizetype at = 0;
    while (at < value.size() && static_cast<unsigned char>(value[at]) < 0x80) ++at;
    // Bytes before the first high one are ASCII, so cuts there split no UTF-8 sequence; the cut
    // after it is moved past continuation bytes.
    const qsizetype from = std::max<qsizetype>(0, at - 16);
    qsizetype to = std::min(value.size(), at + 32);
    while (to < value.size() && (static_cast<unsigned char>(value[to]) & 0xC0) == 0x80) ++to;
    const QByteArrayView shown = value.sliced(from, to - from);
    const QString before = from > 0 ? QStringLiteral("\u2026") : QString();
    const QString after = to < value.size() ? QStringLiteral("\u2026") : QString();
    return {label, before + Visible(FromCp1252(shown)) + after, before + Visible(FromUtf8Composed(shown)) + after};
}

bool HoldsHighByte(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// The stored fields of a record line that read differently both ways (its name and fields 1 to 3:
// nothing else of an entry is stored), each named by its label on the entry page, and whether the
// pool keeps them all in their UTF-8 reading. Nothing for a line that is no record.
std::pair<QList<WebOpenLine::Field>, bool> StoredFieldsBothWays(QByteArrayView line,
                                                                const QHash<QString, QString>& labels) {
    QList<WebOpenLine::Field> fields;
    bool utf8Kept = true;
    if (!line.startsWith("PLAYERID=")) return {fields, utf8Kept};
    const std::array<QByteArrayView, 4> values = WebRecordTextFields(line);
    for (std::size_t n = 0; n < values.size(); ++n) {
        if (!HoldsHighByte(values[n])) continue;
        const QString key = QString::fromLatin1(kWebRecordTextKeys[n]);
        fields << ShownBothWays(labels.value(key, key), values[n]);
        // The record's decoding refuses a field that holds a character the code page lacks.
        utf8Kept = utf8Kept && !HoldsCharacterReference(CodePageLine(values[n], WebCharset::Utf8));
    }
    return {fields, utf8Kept};
}

// The required keys in the order their absence is reported, with the label shown on No.
struct RequiredKey {
    QString key;
    QString text;
    QString label;
    QString labelText;
};

QList<RequiredKey> AskedKeys() {
    QList<RequiredKey> keys = {{"SECTION=DATA", "No SECTION=DATA entry was found.", {}, {}},
                               {"TITLE", "No TITLE entry was found.", "LAB_DataSource", "** NONE **"}};
    for (int n = 1; n <= 4; ++n) {
        const QString d = QString::number(n);
        keys.append({"QUADRANT" + d, "No REGION" + d + " entry was found.", "LAB_Region" + d, "** NONE **"});
    }
    keys.append({"INCLUDETIES", "No INCLUDETIES entry was found.", "LAB_IncTies", "NONE"});
    for (const char* kind : {"INC", "REQ"}) {
        for (int n = 1; n <= 5; ++n) {
            const QString d = QString::number(n);
            const QString key = "PLAYERINFO" + d + kind;
            keys.append({key, "No " + key + " entry was found.",
                         (QString(kind) == "INC" ? "LAB_Inc" : "LAB_Req") + d, "NONE"});
        }
    }
    return keys;
}

}  // namespace

WebLineSays WhatLineSays(QByteArrayView line) {
    if (!HoldsHighByte(line)) return WebLineSays::Nothing;
    if (!IsUtf8File(line)) return WebLineSays::CodePage;
    if (HoldsUndefinedCodePageByte(line)) return WebLineSays::Utf8;
    return FitsCp1252(FromUtf8Composed(line)) ? WebLineSays::EitherKept : WebLineSays::EitherNotKept;
}

WebCharsetFinding FindWebCharset(QByteArrayView bytes) {
    WebCharsetFinding found;
    found.byteOrderMark = bytes.startsWith(kByteOrderMark);
    const QByteArrayView text = ReadableText(bytes, found);
    if (const std::optional<WebCharset> sign = SignedCharset(text)) {
        found.charset = sign;
        found.markContradicted = found.byteOrderMark && *sign == WebCharset::CodePage;
        return found;
    }
    if (found.byteOrderMark) {
        found.charset = WebCharset::Utf8;
        return found;
    }
    // Line by line, numbered as the reading passes number them: a file whose first line is not
    // recognised there is read again with LF ends.
    // The entry page's label of each stored field.
    QHash<QString, QString> labels;
    WebLineEnds ends = WebLineEnds::CrLf;
    ReadWebLines(text, ends, [&](QByteArrayView line, int number, qint64) {
        if (number == 1) {
            if (ends == WebLineEnds::CrLf && line != "SECTION=HEADER" && line.toByteArray().toUpper() != "<HTML>")
                return WebLineAction::ReadAsLf;
            found = WebCharsetFinding{};
        }
        for (int n = 0; n <= 5; ++n) {
            const QByteArray key = n == 0 ? QByteArray("PLAYERID") : "PLAYERINFO" + QByteArray::number(n);
            if (!line.startsWith(key + "LAB=")) continue;
            const QByteArrayView value = line.sliced(key.size() + 4);
            const QString label = TextOf(value, ReadingOfLine(found, nullptr, line, number)).trimmed();
            if (!label.isEmpty()) labels.insert(QString::fromLatin1(key), label);
        }
        // Only a line's own bytes decide whether it is asked about: a line of the code page says
        // nothing of the others. A line whose UTF-8 reading holds letters the pool lacks is asked
        // about too: its bytes may well be the code page's ("CAFÉ’S"). Only what the pool stores
        // asks for a reading: an entry whose name and fields 1 to 3 read alike both ways (its
        // comment is never stored), a header value and the rest of a receipt page are read as a
        // line no one was asked about.
        const WebLineSays says = WhatLineSays(line);
        if (says != WebLineSays::EitherKept && says != WebLineSays::EitherNotKept) return WebLineAction::Next;
        auto [fields, utf8Kept] = StoredFieldsBothWays(line, labels);
        if (fields.isEmpty()) return WebLineAction::Next;
        WebOpenLine open{number, std::move(fields), utf8Kept};
        open.fingerprint = qHash(line);
        found.open.append(std::move(open));
        return WebLineAction::Next;
    });
    return found;
}

bool WebReadings::Covers(const WebOpenLine& line) const {
    const auto it = byLine.find(line.lineNumber);
    return it != byLine.end() && it->first == line.fingerprint;
}

WebCharset ReadingOfLine(const WebCharsetFinding& found, const WebReadings* chosen, QByteArrayView line,
                         int lineNumber) {
    const WebLineSays says = WhatLineSays(line);
    // Bytes that are no UTF-8 are the code page's, whatever else says otherwise.
    if (says == WebLineSays::CodePage || says == WebLineSays::Nothing) return WebCharset::CodePage;
    if (found.charset) return *found.charset;
    if (says == WebLineSays::Utf8 || !chosen) return WebCharset::Utf8;
    const auto it = chosen->byLine.find(lineNumber);
    return it != chosen->byLine.end() && it->first == qHash(line) ? it->second : WebCharset::Utf8;
}

QString WebInTitle(const QString& mode) {
    if (mode == "W") return QStringLiteral("Load Web Picks");
    if (mode == "T") return QStringLiteral("Import Text File");
    return QStringLiteral("Import Web Picks");
}

help::Topic WebInHelpContext(const QString& mode) { return mode == "T" ? help::ImportTextFile : help::LoadWebPicks; }

WebPicksSession::WebPicksSession(AppContext& ctx, QString importMode, QString importFilePath)
    : ctx_(ctx), importMode_(std::move(importMode)), path_(std::move(importFilePath)) {
    ClearHeaderLabels();
}

void WebPicksSession::ClearHeaderLabels() {
    total = 0;
    bad = 0;
    good = 0;
    labels.clear();
    for (const char* name : {"LAB_DataSource", "LAB_Version", "LAB_PoolSize", "LAB_IncTies", "LAB_ReqTies"})
        SetLabel(name, {});
    for (int n = 1; n <= 5; ++n) {
        const QString d = QString::number(n);
        if (n <= 4) {
            SetLabel("LAB_Region" + d, {});
            SetLabel("LAB_YourRegion" + d, {});
        }
        SetLabel("LAB_PlayerInfo" + d, {});
        SetLabel("LAB_Inc" + d, {});
        SetLabel("LAB_Req" + d, {});
    }
    badPlayers.clear();
    alreadyProcessed = false;
    seen_.clear();
    answered_.reset();
    idLabel_.clear();
    includeTies = false;
    lineEnds = WebLineEnds::CrLf;
    fileKind = WebFileKind::Data;
}

bool WebPicksSession::Ask(const QString& text) {
    return ctx_.iface.Ask(text, BoxButtons::YesNo, BoxIcon::Question, Title(), MsgNo) == MsgYes;
}

bool WebPicksSession::Answer(const WebCharsetFinding& found) {
    if (!found.NeedsAnswer()) return true;
    WebCharsetFinding unanswered = found;
    unanswered.open.clear();
    for (const WebOpenLine& line : found.open)
        if (!answered_ || !answered_->Covers(line)) unanswered.open.append(line);
    if (unanswered.open.isEmpty()) return true;
    const std::optional<WebReadings> more = AskReadings(unanswered);
    if (!more) return false;
    if (!answered_) answered_ = WebReadings{};
    for (auto it = more->byLine.cbegin(); it != more->byLine.cend(); ++it)
        answered_->byLine.insert(it.key(), it.value());
    return true;
}

std::optional<WebReadings> WebPicksSession::AskReadings(const WebCharsetFinding& found) {
    ReadingsQuestion question;
    question.title = Title();
    question.text =
        "This file does not say in which character set its text was written, and the entries below read "
        "differently in the two.  Choose how each is read." +
        LF + LF +
        "An entry read with letters this pool cannot store is not loaded: it is listed with the errors and kept in "
        "the errors file.  Cancel loads nothing.";
    question.names = {QStringLiteral("Western European (Windows-1252)"), QStringLiteral("Unicode (UTF-8)")};
    question.notKeepable = QStringLiteral("holds letters this pool cannot store");
    for (const WebOpenLine& line : found.open) {
        QStringList labels, asCodePage, asUtf8;
        for (const WebOpenLine::Field& field : line.fields) {
            if (!field.label.isEmpty()) labels << field.label;
            asCodePage << field.asCodePage;
            asUtf8 << field.asUtf8;
        }
        const QString separator = QStringLiteral("  |  ");
        question.entries.append({"Line " + QString::number(line.lineNumber) +
                                     (labels.isEmpty() ? QString() : ", " + labels.join(QStringLiteral(", "))),
                                 {asCodePage.join(separator), asUtf8.join(separator)},
                                 {true, line.utf8Kept}});
    }
    const int pointer = ctx_.iface.MousePointer();
    ctx_.iface.SetMousePointer(PointerDefault);
    const std::optional<QList<int>> chosen = ctx_.ui.ChooseReadings(question);
    ctx_.iface.SetMousePointer(pointer);
    if (!chosen || chosen->size() != found.open.size()) return std::nullopt;
    WebReadings readings;
    for (qsizetype i = 0; i < found.open.size(); ++i) {
        const WebOpenLine& line = found.open[i];
        readings.byLine.insert(line.lineNumber,
                               {line.fingerprint, (*chosen)[i] == 0 ? WebCharset::CodePage : WebCharset::Utf8});
    }
    return readings;
}

std::optional<QByteArray> WebPicksSession::ReadInput() {
    const FileRead read = ReadRegularFile(path_, kWebPicksMaxBytes);
    if (read.Ok()) return read.bytes;
    // A file larger than any pick data has a bad length.
    const QString tail =
        read.status == FileRead::Status::TooLarge ? FileErrorTail(FileFailure::BadLength) : FileErrorTail(read);
    ctx_.iface.ShowError("Error trying to open " + path_ + "." + tail);
    fileError = true;
    return std::nullopt;
}

QByteArrayView WebPicksSession::ValueOf(QByteArrayView line, qsizetype keyLength) {
    QByteArrayView rest = line.sliced(keyLength);
    if (rest.startsWith('=')) rest = rest.sliced(1);
    return rest;
}

bool WebPicksSession::Analyze(const Progress& progress) {
    ctx_.iface.SetMousePointer(PointerHourglass);
    ctx_.iface.SetStatusText(1, "Analyzing file...");
    const auto done = [this](bool ok) {
        ctx_.iface.SetStatusReady();
        ctx_.iface.SetMousePointer(PointerDefault);
        return ok;
    };
    cancelled_ = false;
    const std::optional<QByteArray> bytes = ReadInput();
    // Asked before anything of the window changes: Cancel leaves it as it was.
    const WebCharsetFinding found = bytes ? FindWebCharset(*bytes) : WebCharsetFinding{};
    // Each analysis asks again; the answer of the one before holds until this one has its own.
    std::optional<WebReadings> answer;
    if (bytes && found.NeedsAnswer()) {
        answer = AskReadings(found);
        if (!answer) {
            cancelled_ = true;
            return done(false);
        }
    }
    ClearHeaderLabels();
    answered_ = answer;
    for (int n = 1; n <= 4; ++n)
        SetLabel("LAB_YourRegion" + QString::number(n),
                 "Yours: " + ctx_.pool.Setup.RegionNames[static_cast<std::size_t>(n - 1)].Trimmed());
    fileError = !bytes;
    if (bytes) AnalyzeBytes(*bytes, found, progress);
    if (fileError) SetLabel("LAB_DataSource", "** ERROR FOUND IN INPUT FILE **", true);
    return done(!fileError);
}

bool WebPicksSession::AnalyzeBytes(QByteArrayView bytes, const WebCharsetFinding& found, const Progress& progress) {
    const qint64 size = bytes.size();
    // Asked here only when the caller has not asked already.
    if (!Answer(found)) {
        fileError = true;
        return false;
    }
    if (found.markContradicted)
        ctx_.iface.ShowMessage(
            "This file starts with the mark of a Unicode (UTF-8) file, but its header's character set line (" +
            QString::fromLatin1(kEntryCharsetSignField) +
            ") says Western European (Windows-1252).  It is read as Western European (Windows-1252), as that line "
            "says.");
    ReadWebLines(ReadableText(bytes, found), lineEnds, [&](QByteArrayView line, int n, qint64 chars) {
        const WebLineAction action =
            AnalyzeWebLine(line, ReadingOfLine(found, answered_ ? &*answered_ : nullptr, line, n), n);
        if (progress && action == WebLineAction::Next) progress(chars + line.size(), size);
        return action;
    });
    if (progress && !fileError) progress(size, size);
    if (!fileError) CheckHeaderKeys();
    return !fileError;
}

WebLineAction WebPicksSession::AnalyzeWebLine(QByteArrayView line, WebCharset charset, int lineNumber) {
    const auto& setup = ctx_.pool.Setup;
    const auto stop = [this] {
        fileError = true;
        return WebLineAction::Stop;
    };
    if (lineNumber == 1) {
        if (line == "SECTION=HEADER") {
            fileKind = WebFileKind::Data;
        } else if (line.size() == 6 && line.toByteArray().toUpper() == "<HTML>") {
            fileKind = WebFileKind::Html;
        } else if (lineEnds == WebLineEnds::CrLf) {
            ctx_.iface.ShowMessage("A valid section header was not found." + LF + LF + ctx_.iface.ProgramName() +
                                   " will now try a secondary process to identify the file.");
            return WebLineAction::ReadAsLf;
        } else {
            ctx_.iface.ShowMessage(
                "A valid section header was not found.  Expecting first line to be SECTION=HEADER or <HTML> but found "
                "otherwise." +
                LF + LF + "Please review this file and make sure it is a valid entry file.");
            lineEnds = WebLineEnds::Unknown;
            return stop();
        }
    }
    if (fileKind == WebFileKind::Html && lineNumber == 2 && line.toByteArray().toUpper() != "<!-- WEB PICK DATA") {
        ctx_.iface.ShowMessage("A valid section header was not found or the file is corrupted." + LF + LF +
                               "Expecting <!-- WEB PICK DATA but found otherwise.");
        return stop();
    }

    // What the window shows of a line is its text as read, never the references of letters the code
    // page lacks.
    const auto text = [charset](QByteArrayView bytes) { return TextOf(bytes, charset); };
    const QString shownLine = ShownLine(text(line));
    const auto valueOf = [&](const char* key) { return text(ValueOf(line, qsizetype(qstrlen(key)))); };
    const auto continueAnyway = [&](const QString& text) { return Ask(text + LF + LF + "Continue anyway?"); };
    const auto instead = [&](const QString& expecting) {
        return LF + LF + "Expecting: " + expecting + " instead found:" + LF + LF + shownLine;
    };
    const auto red = [](const QString& value) { return "** " + value + " **"; };

    if (IsProcessedMarker(line, fileKind) && ctx_.settings.WebPickAlreadyProcessedWarn == "Y") {
        // One question however many markers earlier imports left.
        if (!alreadyProcessed) {
            alreadyProcessed = true;
            if (!Ask("This file has already been processed." + LF + LF + "Do you want to process it again?"))
                return stop();
        }
    }
    if (line.startsWith("SECTION=DATA")) seen_["SECTION=DATA"] = true;
    if (line.startsWith("VERSION")) {
        seen_["VERSION"] = true;
        const QString value = valueOf("VERSION");
        if (value != kWebPickVersion &&
            !continueAnyway("An invalid version number was found." + instead(QString("VERSION=") + kWebPickVersion))) {
            SetLabel("LAB_Version", red(value), true);
            return stop();
        }
        SetLabel("LAB_Version", NormalizeVersion(value));
    }
    if (line.startsWith("POOLTYPE")) {
        seen_["POOLTYPE"] = true;
        const QString expected = QString::number(setup.TemplateID);
        if (valueOf("POOLTYPE") != expected) {
            ctx_.iface.ShowMessage("An invalid pool type was found." + instead("POOLTYPE=" + expected) + LF + LF +
                                   "The pool types must match in order to load the file into your pool.");
            return stop();
        }
    }
    if (line.startsWith("POOLSIZE")) {
        seen_["POOLSIZE"] = true;
        const QString expected = QString::number(setup.PoolSize);
        const QString value = valueOf("POOLSIZE");
        if (value != expected) {
            ctx_.iface.ShowMessage("An inconsistent pool size was found." + instead("POOLSIZE=" + expected) + LF + LF +
                                   "The pool sizes must match in order to load the file into your pool.");
            SetLabel("LAB_PoolSize", red(value), true);
            return stop();
        }
    }
    if (line.startsWith("TEAMSIZE")) {
        seen_["TEAMSIZE"] = true;
        const QString expected = QString::number(setup.TourneySize);
        const QString value = valueOf("TEAMSIZE");
        if (value != expected && !continueAnyway("An inconsistent pool size was found." + instead("TEAMSIZE=" + expected) +
                                                 LF + LF + "Loading picks where the sizes do not match will cause errors.")) {
            SetLabel("LAB_PoolSize", red(value), true);
            return stop();
        }
        SetLabel("LAB_PoolSize", value);
    }
    if (line.startsWith("TITLE")) {
        seen_["TITLE"] = true;
        SetLabel("LAB_DataSource", valueOf("TITLE"));
    }
    for (int n = 1; n <= 4; ++n) {
        const QByteArray key = "QUADRANT" + QByteArray::number(n);
        if (!line.startsWith(key)) continue;
        seen_[QString::fromLatin1(key)] = true;
        const QString d = QString::number(n);
        const QString value = text(ValueOf(line, key.size()));
        SetLabel("LAB_Region" + d, value);
        const FixedText<15>& region = setup.RegionNames[static_cast<std::size_t>(n - 1)];
        if (value.trimmed().toUpper() != region.Trimmed().toUpper()) {
            const QString W = RegionWord(setup.TemplateID);
            const QString w = W.toLower();
            if (!continueAnyway("The QUADRANT" + d + " setting in the file does not match the " + w +
                                " specified in the pool your are trying to load into." + LF + LF + "Load " + W + ": " +
                                Visible(value) + LF + "Your " + W + ": " + region.Text() + LF + LF +
                                "Loading picks where the " + w + "s do not align will cause errors.")) {
                SetLabel("LAB_Region" + d, value, true);
                labels["LAB_YourRegion" + d].red = true;
                return stop();
            }
        }
    }
    if (line.startsWith("INCLUDETIES")) {
        seen_["INCLUDETIES"] = true;
        const QString value = valueOf("INCLUDETIES");
        if (!IsYesNo(value) &&
            !continueAnyway("An invalid Include Ties value was found." +
                            instead("INCLUDETIES=Y or INCLUDETIES=N"))) {
            SetLabel("LAB_IncTies", red(value), true);
            return stop();
        }
        includeTies = value == "Y";
        SetLabel("LAB_IncTies", value);
        SetLabel("LAB_ReqTies", value);
    }
    for (int n = 1; n <= 5; ++n) {
        const QString d = QString::number(n);
        const QByteArray field = "PLAYERINFO" + QByteArray::number(n);
        if (line.startsWith(field + "LAB")) {
            seen_[field + "LAB"] = true;
            SetLabel("LAB_PlayerInfo" + d, text(ValueOf(line, field.size() + 3)));
        }
        for (const bool required : {false, true}) {
            const QByteArray key = field + (required ? "REQ" : "INC");
            if (!line.startsWith(key)) continue;
            seen_[QString::fromLatin1(key)] = true;
            const QString value = text(ValueOf(line, key.size()));
            const QString label = (required ? "LAB_Req" : "LAB_Inc") + d;
            // The second field's require question has always been worded with a small r.
            const QString what = required ? (n == 2 ? "An invalid require Player Info" : "An invalid Require Player Info")
                                          : "An invalid Include Player Info";
            const QString k = QString::fromLatin1(key);
            if (!IsYesNo(value) &&
                !continueAnyway(what + d + " value was found." + instead(k + "=Y or " + k + "=N"))) {
                SetLabel(label, red(value), true);
                return stop();
            }
            SetLabel(label, value);
        }
    }
    // Not required, and not shown: it names the entries' first field in the lists.
    if (line.startsWith("PLAYERIDLAB")) idLabel_ = text(ValueOf(line, 11)).trimmed();
    if (line.startsWith("PLAYERID=")) ++total;
    return WebLineAction::Next;
}

void WebPicksSession::CheckHeaderKeys() {
    const auto& setup = ctx_.pool.Setup;
    const auto fail = [this](const QString& label, const QString& text) {
        if (!label.isEmpty()) SetLabel(label, text, true);
        fileError = true;
    };
    if (!seen_.value("VERSION") &&
        !Ask("No version number was found." + LF + LF + "Expecting: VERSION=" + kWebPickVersion + LF + LF +
             "Continue anyway?"))
        return fail("LAB_Version", "** NONE **");
    if (!seen_.value("POOLTYPE")) {
        ctx_.iface.ShowMessage("No pool type was found." + LF + LF + "Expecting: POOLTYPE=" +
                               QString::number(setup.TemplateID) + LF + LF +
                               "The pool type is required in order to load the file into your pool.");
        return fail({}, {});
    }
    if (!seen_.value("POOLSIZE")) {
        ctx_.iface.ShowMessage("No pool size was found." + LF + LF + "Expecting: POOLSIZE=" +
                               QString::number(setup.PoolSize) + LF + LF +
                               "The pool size is required in order to load the file into your pool.");
        return fail("LAB_PoolSize", "** NONE **");
    }
    if (!seen_.value("TEAMSIZE") &&
        !Ask("No pool size was found." + LF + LF + "Expecting: TEAMSIZE=" + QString::number(setup.TourneySize) + LF +
             LF + "Loading picks may cause errors." + LF + LF + "Continue anyway?"))
        return fail("LAB_PoolSize", "** NONE **");
    for (const RequiredKey& k : AskedKeys()) {
        if (seen_.value(k.key)) continue;
        if (!Ask(k.text + LF + LF + "Continue anyway?")) return fail(k.label, k.labelText);
    }
}

bool WebPicksSession::Import(const ImportHooks& hooks) {
    Pool& pool = ctx_.pool;
    if (RefuseWhenPlayersLocked(ctx_, "import")) return false;
    ctx_.iface.SetMousePointer(PointerHourglass);
    ctx_.iface.SetStatusText(1, "Importing picks...");
    good = 0;
    bad = 0;
    badPlayers.clear();
    fileError = false;
    const auto finish = [this](bool ok) {
        ctx_.iface.SetStatusReady();
        ctx_.iface.SetMousePointer(PointerDefault);
        return ok;
    };
    const std::optional<QByteArray> bytes = ReadInput();
    if (!bytes) return finish(false);

    // The pass works on the pool's players; it is undone whole when it cannot finish.
    const PlayerTable playersBefore = pool.Players;
    const bool changedBefore = pool.PoolChanged;
    const auto undo = [&] {
        pool.Players = playersBefore;
        pool.PoolChanged = changedBefore;
        fileError = true;
        good = 0;
        bad = 0;
        return finish(false);
    };
    PlayerIdIndex index;
    index.LoadSortedPlayers(pool.Players);
    const QByteArray eol = lineEnds == WebLineEnds::Lf ? "\n" : "\r\n";
    QByteArray errors;
    QList<QPair<QString, int>> added;
    bool full = false;
    // The entries this pass met: the file may have grown (or shrunk) since it was analysed.
    int entries = 0;
    WebRecordOptions options{includeTies, pool.Setup.LoadEntryComments.IsY()};
    options.labels[0] = idLabel_;
    for (int n = 1; n <= 3; ++n)
        options.labels[static_cast<std::size_t>(n)] =
            labels.value("LAB_PlayerInfo" + QString::number(n)).text.trimmed();
    DuplicateDecision decision;
    const SettleDuplicate settleDuplicate = [&](PlayerRecord& record) {
        pool.Players.LoadedPlayer.PlayerID = record.PlayerID;
        decision = CheckDuplicatePlayer(ctx_, index, "WebLoad", hooks.dialog);
        record.PlayerID = pool.Players.LoadedPlayer.PlayerID;
        return !decision.SkipLoadedPlayer;
    };
    const qint64 size = bytes->size();
    WebLineEnds ends = lineEnds;
    // Decided again, as in the analysis (whose answer holds), line by line. Lines that are no entry,
    // and failed entries, go to the errors file as they stand in the input, after the input's byte
    // order mark.
    const WebCharsetFinding found = FindWebCharset(*bytes);
    if (!Answer(found)) return finish(false);
    if (found.byteOrderMark) errors += kByteOrderMark;
    ReadWebLines(ReadableText(*bytes, found), ends, [&](QByteArrayView line, int lineNumber, qint64 chars) {
        if (hooks.progress) hooks.progress(chars, size);
        if (IsProcessedMarker(line, fileKind)) return WebLineAction::Next;
        const auto failed = [&](const QString& message) {
            ++bad;
            badPlayers << message;
            errors += line;
            errors += eol;
            return WebLineAction::Next;
        };
        if (!line.startsWith("PLAYERID=")) {
            errors += line;
            errors += eol;
            return WebLineAction::Next;
        }
        ++entries;
        WebRecordOptions lineOptions = options;
        const WebCharset charset = ReadingOfLine(found, answered_ ? &*answered_ : nullptr, line, lineNumber);
        lineOptions.readAsUtf8 = charset == WebCharset::Utf8;
        const WebRecord entry =
            DecodeWebRecord(pool, CodePageLine(line, charset), lineNumber, lineOptions, settleDuplicate);
        if (entry.status == WebRecord::Status::Failed) return failed(entry.message);
        pool.Players.LoadedPlayer = entry.record;
        if (entry.status == WebRecord::Status::Warned) badPlayers << entry.message;
        if (options.showComments && !entry.comment.trimmed().isEmpty())
            ctx_.iface.ShowMessage(RightTrimmed(pool.Players.LoadedPlayer.PlayerID.Text()) +
                                   " had the following comment:" + CRLF + CRLF +
                                   FromCharacterReferences(entry.comment));
        const int countBefore = pool.Players.PlayerCount;
        const int row = StoreDecidedPlayer(pool, index, decision);
        if (row == 0) {
            full = true;
            return WebLineAction::Stop;
        }
        if (pool.Players.PlayerCount > countBefore) added.append({pool.Players.PlayerID[row].Trimmed(), row});
        ++good;
        return WebLineAction::Next;
    });
    if (full) {
        ctx_.iface.ShowError("Error trying to process pick data from " + path_ + "." +
                             ErrorTail(kErrOverflow, "Overflow: more players than a pool can hold"));
        return undo();
    }
    if (bad > 0) {
        SafeFileWriter writer(ErrorsFilePath());
        if (!writer.Open() || !writer.Write(errors) || !writer.Commit()) {
            ctx_.iface.ShowError("Error trying to process " + path_ + "." + FileErrorTail(writer));
            return undo();
        }
    } else if (QFile::exists(ErrorsFilePath())) {
        RemoveFile(ErrorsFilePath());
    }
    total = entries;
    if (hooks.progress) hooks.progress(size, size);

    const LoadedPlayerTree& tree = hooks.tree;
    if (tree.beginLoading) tree.beginLoading();
    if (tree.addPlayerNode)
        for (const auto& [id, row] : added) tree.addPlayerNode(id, row);
    if (tree.endLoading) tree.endLoading();
    else ShowPlayerCount(ctx_);

    if (!alreadyProcessed) MarkFileProcessed();
    finish(true);

    if (ctx_.settings.ImportStatsWarning == "Y") {
        QString text = "Import statistics..." + LF + LF + "Imported:  " + QString::number(good) + "      " +
                       "Errors:      " + QString::number(bad) + "      " + "Not Processed:      " +
                       QString::number(total - good - bad);
        if (bad > 0)
            text += LF + LF + "The records that were errors were written to the following file: " + LF + LF +
                    ErrorsFilePath() + LF + LF + "If you want to fix and reprocess these records do so using this file.";
        if (importMode_ == "E")
            text += LF + LF +
                    "To import another player's picks, copy their pick information to the clipboard now and "
                    "select Analyze Header";
        statisticsText = text;
        if (hooks.setWarningText) hooks.setWarningText(text);
        ctx_.iface.ShowWarning("IMPORTSTATS");
    }
    return true;
}

bool WebPicksSession::MarkFileProcessed() {
    const QByteArray eol = lineEnds == WebLineEnds::Lf ? "\n" : "\r\n";
    const FileRead read = ReadRegularFile(path_, kWebPicksMaxBytes);
    QString tail;
    if (read.Ok()) {
        QByteArray bytes = read.bytes;
        // A last line without its line end keeps it: the marker must stand on a line of its own.
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) bytes += eol;
        bytes += ProcessedMarker(fileKind) + eol;
        SafeFileWriter writer(path_);
        if (writer.Open() && writer.Write(bytes) && writer.Commit()) return true;
        tail = FileErrorTail(writer);
    } else {
        tail = FileErrorTail(read);
    }
    ctx_.iface.ShowError("Error trying to append processed flag to  " + path_ + "." + tail);
    return false;
}

void WarnPairingsIncomplete(AppContext& ctx) {
    if (GetTeamEntryStatus(ctx.pool) == "ALL") return;
    ctx.iface.ShowMessage(
        "Not all of the pairings have been entered yet.  You should go back and enter these first before loading any "
        "players." +
        LF + LF + "If you load players that have picks associated with them you will get unexpected results.");
}

QString EmailPicksPath() { return UserDataDir() + QStringLiteral("email.dat"); }

std::optional<QString> PasteEmailPicks(AppContext& ctx, const std::optional<QString>& clipboardText) {
    const QString advice = LF + LF +
                           "Before you can load remote picks from an e-mail you must first copy the text in the e-mail "
                           "message to the clipboard.  The e-mail message should contain instructions on how "
                           "to do this.";
    if (!clipboardText || clipboardText->isEmpty()) {
        ctx.iface.ShowMessage("The clipboard does not contain valid pick data." + advice);
        return std::nullopt;
    }
    if (!clipboardText->trimmed().contains(QStringLiteral("SECTION=HEADER"))) {
        ctx.iface.ShowMessage("The clipboard does not contain valid pick data.  Did not find SECTION=HEADER line." +
                              advice);
        return std::nullopt;
    }
    const QString text = UnwrapEmailPicks(*clipboardText, ctx.pool.Setup.PoolSize);
    const QString path = EmailPicksPath();
    SafeFileWriter writer(path);
    // Written in UTF-8 with the byte order mark that says so, which the import reads as a whole and
    // turns into the code page, refusing by field and line a character the code page lacks rather
    // than loading a "?".
    if (!writer.Open() || !writer.Write(kByteOrderMark + (text + CRLF).toUtf8()) || !writer.Commit()) {
        ctx.iface.ShowError("Error trying to paste pick data from clipboard." + FileErrorTail(writer));
        return std::nullopt;
    }
    return path;
}

}  // namespace kv
