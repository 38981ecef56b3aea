#include "web/WebPicks.h"

#include <QStringList>

#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "core/Interface.h"
#include "core/LoadedPlayerCheck.h"
#include "core/Pool.h"

namespace kv {

namespace {

constexpr int kNumberCap = 99999;

}  // namespace

void ReadWebLines(QByteArrayView bytes, WebLineEnds& ends,
                  const std::function<WebLineAction(QByteArrayView line, int lineNumber, qint64 charsRead)>& handler) {
    const qsizetype size = bytes.size();
    if (ends == WebLineEnds::CrLf) {
        qsizetype pos = 0;
        int lineNumber = 0;
        qint64 chars = 0;
        bool switchToLf = false;
        while (pos < size) {
            qsizetype end = pos;
            while (end < size && bytes[end] != '\r') ++end;
            const QByteArrayView line = bytes.sliced(pos, end - pos);
            pos = end;
            if (pos < size) {  // the CR, and the LF after it
                ++pos;
                if (pos < size && bytes[pos] == '\n') ++pos;
            }
            if (line.isEmpty()) continue;
            if (chars == 0 && lineNumber == 0 && line.size() >= 15 && line[14] == '\n') {
                switchToLf = true;
                break;
            }
            const WebLineAction action = handler(line, ++lineNumber, chars);
            if (action == WebLineAction::ReadAsLf) {
                switchToLf = true;
                break;
            }
            if (action == WebLineAction::Stop) return;
            chars += line.size();
        }
        if (!switchToLf) return;
        ends = WebLineEnds::Lf;
    }
    if (ends != WebLineEnds::Lf) return;
    qsizetype pos = 0;
    int lineNumber = 0;
    qint64 chars = 0;
    while (pos < size) {
        qsizetype end = bytes.sliced(pos).indexOf('\n');
        end = end < 0 ? size : pos + end;
        const QByteArrayView line = bytes.sliced(pos, end - pos);
        pos = end + 1;
        if (handler(line, ++lineNumber, chars) != WebLineAction::Next || ends == WebLineEnds::Unknown) return;
        chars += line.size();
    }
}

std::optional<int> WebPickNumber(QByteArrayView text) {
    if (text.isEmpty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = std::min(kNumberCap, value * 10 + (c - '0'));
    }
    return value;
}

QByteArray ProcessedMarker(WebFileKind kind) {
    return kind == WebFileKind::Data ? QByteArray("PROCESSED=Y") : QByteArray("<!-- PROCESSED=Y -->");
}

bool IsProcessedMarker(QByteArrayView line, WebFileKind kind) { return line.startsWith(ProcessedMarker(kind)); }

int WebPickKeyNumber(int poolSize, int game) { return game - (64 - poolSize); }

namespace {

// A record line read from key to key: a field's value runs from its key's "=" to the separator
// just before the next key, which is looked for from the key before it on.
class RecordKeys {
public:
    explicit RecordKeys(QByteArrayView line) : line_(line) {}

    // Finds the next key from the key position on; false when the line has none further.
    bool Find(QByteArrayView key) {
        const qsizetype found = line_.sliced(keyPos_).indexOf(key);
        if (found < 0) return false;
        nextPos_ = keyPos_ + found;
        return true;
    }
    // The value of the field whose key (with its "=") stands at the key position, up to the key
    // found last; the key position moves on to that key.
    QByteArrayView Take(QByteArrayView key) {
        const qsizetype start = keyPos_ + key.size();
        const qsizetype end = nextPos_ - 1;
        keyPos_ = nextPos_;
        if (start >= end || start > line_.size()) return {};
        return line_.sliced(start, end - start);
    }

private:
    QByteArrayView line_;
    qsizetype keyPos_ = 0;
    qsizetype nextPos_ = 0;
};

// Decoding one record line: the key position moves from key to key as each value is taken.
class RecordDecoder {
public:
    RecordDecoder(const Pool& pool, QByteArrayView line, int lineNumber, const WebRecordOptions& options,
                  const SettleDuplicate& settleDuplicate)
        : pool_(pool), lineNumber_(lineNumber), options_(options), settleDuplicate_(settleDuplicate), keys_(line) {}

    WebRecord Decode();

private:
    bool Failed() const { return out_.status == WebRecord::Status::Failed; }
    // A text field as a refusal names it: by its label on the entry page, else by its key.
    QString FieldName(std::size_t field) const {
        const QString label = options_.labels[field].trimmed();
        return label.isEmpty() ? QString::fromLatin1(kWebRecordTextKeys[field]) : label;
    }
    WebRecord FailOutsideCodePage(std::size_t field, QByteArrayView text) {
        const QString label = FieldName(field);
        const QString line = QString::number(lineNumber_);
        if (options_.readAsUtf8)
            Fail("Not loaded from Line# " + line + ": " + label + " reads \"" +
                 FromCharacterReferences(FromCp1252(text)) +
                 "\" in Unicode (UTF-8) and holds letters this pool cannot store.");
        else
            Fail("Text this pool cannot store found at Line# " + line + " in " + label +
                 ": the pool keeps Western European (Windows-1252) text only.");
        return out_;
    }
    // A text field as stored holding a byte no text of the pool holds (a control character, or one
    // the code page leaves undefined) fails the record with its line and field named: the loaded-
    // player check below would only call the record invalid.
    template <std::size_t N>
    bool FailedUnprintable(std::size_t field, const FixedText<N>& stored) {
        for (std::size_t i = 0; i < N; ++i) {
            const auto b = static_cast<unsigned char>(stored.Data()[i]);
            QString what;
            if (IsUndefinedCp1252Byte(b))
                what = "the byte " + QString::number(b, 16).toUpper() + " (hexadecimal)" +
                       ", which stands for no letter in Western European (Windows-1252)";
            else if (b < 0x20 || b == 0x7F)
                what = NamedCharacter(b);
            else
                continue;
            Fail("Not loaded from Line# " + QString::number(lineNumber_) + ": " + FieldName(field) + " holds " + what +
                 ".  Correct it in the errors file and load that file again.");
            return true;
        }
        return false;
    }
    void Fail(const QString& message) {
        out_.status = WebRecord::Status::Failed;
        out_.message = message;
    }
    // Finds key from the key position on; on failure the record fails.
    bool FindRecordKey(QByteArrayView key) {
        if (keys_.Find(key)) return true;
        Fail("Invalid data found at Line# " + QString::number(lineNumber_) + " - " + QString::fromLatin1(key) +
             " not found.");
        return false;
    }
    QByteArrayView Field(QByteArrayView key) { return keys_.Take(key); }
    static FixedText<1> YesNoDefault(QByteArrayView value, int16_t poolDefault) {
        FixedText<1> flag;
        const char c = value.isEmpty() ? ' ' : value[0];
        flag.SetFlag(c == 'Y' || (c == 'D' && poolDefault == 1));
        return flag;
    }
    bool ParsePicks();
    bool ParsePick(int game);
    void ParseTieBreaker();
    void ParseTimestampAndComment();

    const Pool& pool_;
    int lineNumber_;
    WebRecordOptions options_;
    const SettleDuplicate& settleDuplicate_;
    WebRecord out_;
    RecordKeys keys_;
    int poolSize_ = 64;
    // The values given for the two semifinals (none for 64).
    std::optional<int> semifinal_[2];
};

WebRecord RecordDecoder::Decode() {
    PlayerRecord& r = out_.record;
    poolSize_ = IsValidPoolSize(pool_.Setup.PoolSize) ? pool_.Setup.PoolSize : 64;
    if (!FindRecordKey("PLAYERINFO1")) return out_;
    // The text fields keep their first 50 characters.
    QByteArrayView texts[4];
    texts[0] = Field("PLAYERID=");
    // The ID is settled before anything else is read: a duplicate that is skipped is reported as
    // skipped whatever the rest of its record holds, and the question comes first.
    if (HoldsCharacterReference(texts[0])) return FailOutsideCodePage(0, texts[0]);
    r.PlayerID.SetBytes(texts[0]);
    if (r.PlayerID.IsBlank()) {
        Fail(QStringLiteral("Invalid Player ID found."));
        return out_;
    }
    if (FailedUnprintable(0, r.PlayerID)) return out_;
    if (settleDuplicate_ && !settleDuplicate_(r)) {
        Fail("ERROR - ENTRY FOR " + r.PlayerID.Trimmed() + " - SKIPPED");
        return out_;
    }
    if (!FindRecordKey("PLAYERINFO2")) return out_;
    texts[1] = Field("PLAYERINFO1=");
    if (!FindRecordKey("PLAYERINFO3")) return out_;
    texts[2] = Field("PLAYERINFO2=");
    if (!FindRecordKey("PLAYERINFO4")) return out_;
    texts[3] = Field("PLAYERINFO3=");
    // Text from outside the pool's code page is refused rather than stored as the references a
    // browser sends for it from a page of that code page (a file read as UTF-8 holds them for the
    // characters the code page lacks too). The ID was looked at above, and may have been renamed.
    for (std::size_t k = 1; k < std::size(texts); ++k)
        if (HoldsCharacterReference(texts[k])) return FailOutsideCodePage(k, texts[k]);
    r.PlayerInfo1.SetBytes(texts[1]);
    r.PlayerInfo2.SetBytes(texts[2]);
    r.PlayerInfo3.SetBytes(texts[3]);
    if (FailedUnprintable(1, r.PlayerInfo1) || FailedUnprintable(2, r.PlayerInfo2) ||
        FailedUnprintable(3, r.PlayerInfo3))
        return out_;
    if (!FindRecordKey("PLAYERINFO5")) return out_;
    r.PlayerInfo4 = YesNoDefault(Field("PLAYERINFO4="), pool_.Setup.PlayerInfo4Default);
    if (!FindRecordKey("G1")) return out_;
    r.PlayerInfo5 = YesNoDefault(Field("PLAYERINFO5="), pool_.Setup.PlayerInfo5Default);
    r.RouteMail.SetFlag(true);
    if (!ParsePicks()) return out_;
    ParseTieBreaker();
    if (!Failed() && options_.showComments) ParseTimestampAndComment();
    if (Failed()) return out_;

    // Whatever the rules above let through must still be a record the pool can hold.
    const LoadedPlayerCheck check = CheckLoadedPlayer(pool_, r);
    switch (check.fault) {
        case LoadedPlayerFault::None:
            break;
        case LoadedPlayerFault::BadPick:
            Fail("Invalid Game " + QString::number(WebPickKeyNumber(poolSize_, check.game)) + " pick found.");
            break;
        case LoadedPlayerFault::BlankPlayerID:
            Fail(QStringLiteral("Invalid Player ID found."));
            break;
        default:
            Fail(QStringLiteral("Invalid player information found."));
            break;
    }
    return out_;
}

bool RecordDecoder::ParsePicks() {
    auto& picks = out_.record.Picks;
    const int firstGame = PoolFirstGame(poolSize_);
    for (int g = 1; g <= kGameCount; ++g) {
        const auto i = static_cast<std::size_t>(g - 1);
        picks[i] = g < firstGame ? pool_.Pairings.GameResults[i] : static_cast<int16_t>(UndecidedCode(g));
    }
    if (poolSize_ == 2) {
        semifinal_[0] = 0;
        semifinal_[1] = 32;
    }
    for (int g = firstGame; g <= kGameCount; ++g)
        if (!ParsePick(g)) return false;
    return true;
}

bool RecordDecoder::ParsePick(int g) {
    auto& picks = out_.record.Picks;
    const int k = WebPickKeyNumber(poolSize_, g);
    const QByteArray nextKey = g == kFinalGame ? QByteArray("TIEBREAKER=") : "G" + QByteArray::number(k + 1) + "=";
    if (!FindRecordKey(nextKey)) return false;
    const std::optional<int> value = WebPickNumber(Field("G" + QByteArray::number(k) + "="));
    const auto invalid = [&] {
        Fail("Invalid Game " + QString::number(k) + " pick found.");
        return false;
    };
    if (!value) return invalid();
    const int v = *value;
    if (g == kSemifinal1 || g == kSemifinal2) semifinal_[g - kSemifinal1].reset();
    if (v == kNoTeamIndex) return true;  // left undecided
    const auto pickOf = [&](int game) { return static_cast<int>(picks[static_cast<std::size_t>(game - 1)]); };
    int code = -1;
    if (g <= 32) {
        const int r = (g - 1) / 8;
        if (v == 2 * g - 2 || v == 2 * g - 1) code = v - 16 * r;
    } else if (g <= kLastRegionalGame) {
        const int r = RegionOfGame(g) - 1;
        if (v == 16 * r + pickOf(FeedingGame(g, 1)) || v == 16 * r + pickOf(FeedingGame(g, 2))) code = v - 16 * r;
    } else if (g == kSemifinal1 || g == kSemifinal2) {
        const int base = g == kSemifinal1 ? 0 : 32;
        if (v == base + 16 + pickOf(FeedingGame(g, 2)))
            code = 1;
        else if (v == base + pickOf(FeedingGame(g, 1)))
            code = 0;
        if (code >= 0) semifinal_[g - kSemifinal1] = v;
    } else {
        if (semifinal_[1] && v == *semifinal_[1])
            code = 1;
        else if (semifinal_[0] && v == *semifinal_[0])
            code = 0;
    }
    if (code < 0) return invalid();
    picks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(code);
    return true;
}

void RecordDecoder::ParseTieBreaker() {
    if (!FindRecordKey("PLAYERCOMMENT=")) return;
    const QByteArrayView text = Field("TIEBREAKER=");
    const std::optional<int> value = WebPickNumber(text);
    int guess = 0;
    if (!value || text == "000" || *value > 999) {
        if (options_.includeTies) {
            out_.status = WebRecord::Status::Warned;
            out_.message = "WARNING - INVALID TIE BREAKER FOR " + out_.record.PlayerID.Trimmed() +
                           " - TIE BREAKER SET TO ZERO";
        }
    } else {
        guess = *value;
    }
    out_.record.Picks[kTieBreakerEntry - 1] = static_cast<int16_t>(guess);
}

void RecordDecoder::ParseTimestampAndComment() {
    if (!FindRecordKey("TIMESTAMP=")) return;
    out_.comment = FromCp1252(Field("PLAYERCOMMENT="));
}

}  // namespace

WebRecord DecodeWebRecord(const Pool& pool, QByteArrayView line, int lineNumber, const WebRecordOptions& options,
                          const SettleDuplicate& settleDuplicate) {
    return RecordDecoder(pool, line, lineNumber, options, settleDuplicate).Decode();
}

std::array<QByteArrayView, 4> WebRecordTextFields(QByteArrayView line) {
    // Each field ends where the key after it starts; the last one's is PLAYERINFO4.
    std::array<QByteArrayView, 4> fields;
    RecordKeys keys(line);
    for (std::size_t n = 0; n < fields.size(); ++n) {
        const QByteArrayView next = n + 1 < fields.size() ? kWebRecordTextKeys[n + 1] : "PLAYERINFO4";
        if (!keys.Find(next)) break;
        fields[n] = keys.Take(QByteArray(kWebRecordTextKeys[n]) + '=');
    }
    return fields;
}

QString UnwrapEmailPicks(const QString& text, int poolSize) {
    const QString trimmed = text.trimmed();
    const qsizetype start = trimmed.indexOf(QStringLiteral("SECTION=HEADER"));
    if (start < 0) return {};
    QStringList keys = {"TITLE=",      "VERSION=",    "QUADRANT1=", "QUADRANT2=",
                        "QUADRANT3=",  "QUADRANT4=",  "INCLUDETIES=", "PLAYERIDLAB="};
    for (int n = 1; n <= 5; ++n) {
        const QString f = "PLAYERINFO" + QString::number(n);
        keys << f + "LAB=" << f + "INC=" << f + "REQ=";
    }
    keys << "POOLSIZE=" << "POOLTYPE=" << "TEAMSIZE=" << "SECTION=" << "PLAYERID=";
    for (int n = 1; n <= 5; ++n) keys << "PLAYERINFO" + QString::number(n) + "=";
    const int size = IsValidPoolSize(poolSize) ? poolSize : 64;
    for (int k = 1; k <= size - 1; ++k) keys << "G" + QString::number(k) + "=";
    keys << "TIEBREAKER=" << "PLAYERCOMMENT=" << "TIMESTAMP=" << "---";

    QString output;
    QString piece;
    QString separator = QStringLiteral("\r\n");
    qsizetype expected = 0;
    for (qsizetype i = start; i < trimmed.size() && expected < keys.size(); ++i) {
        const QChar c = trimmed[i];
        if (c == '\r' || c == '\n') continue;
        piece += c;
        const QString& key = keys[expected];
        if (!piece.endsWith(key)) continue;
        output += RightTrimmed(piece.left(piece.size() - key.size())) + separator;
        piece = key;
        if (key == "PLAYERID=") separator = QStringLiteral(",");
        ++expected;
    }
    return output;
}

}  // namespace kv
