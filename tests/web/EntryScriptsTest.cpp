#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "EntryScriptTestSupport.h"
#include "Golden.h"
#include "WebPicksFixture.h"
#include "core/Pool.h"
#include "web/WebPicks.h"
#include "TestSupport.h"
#include "web/EntryScripts.h"

namespace kv::test {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Python's html.parser over several receipts at once (one interpreter start).
QJsonArray ParseReceipts(const QList<QByteArray>& pages) {
    TempFolder folder;
    QStringList args{QStringLiteral(KV_WEB_TEST_DIR "/receipt_parse.py")};
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QFile f(folder.Path(QString::number(i)));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(pages[i]);
        args << f.fileName();
    }
    QProcess p;
    p.start("python3", args);
    p.waitForFinished(test::kPatienceMs);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QJsonObject ParseReceipt(const QByteArray& page) { return ParseReceipts({page}).at(0).toObject(); }

// Only the tags the receipt is made of, no event attribute and no script address: a posted value
// that reached the page unescaped would show here.
::testing::AssertionResult NoLiveMarkup(const QJsonObject& receipt) {
    static const QStringList allowed{"html", "head", "title", "style", "body", "table", "tr", "td",
                                     "th",   "hr",   "br",    "p",     "span", "center"};
    for (const QJsonValue& t : receipt["tags"].toArray()) {
        const QJsonArray tag = t.toArray();
        if (!allowed.contains(tag[0].toString())) return ::testing::AssertionFailure() << "tag " << tag[0].toString().toStdString();
        for (const QJsonValue& a : tag[1].toArray()) {
            const QString name = a.toArray()[0].toString(), value = a.toArray()[1].toString();
            if (name.startsWith("on") || value.contains("javascript", Qt::CaseInsensitive) || value.contains('<'))
                return ::testing::AssertionFailure() << "attribute " << name.toStdString() << "=" << value.toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

QByteArray HeaderBlock(const EntryScriptValues& v) {
    return ToCp1252(EntryHeaderLines(v, "KORVALT PRO WEB WIZARD").join("\r\n") + "\r\n").value();
}

// Splits a data file into its lines and checks the layout: the header block once, then record
// lines only, each ending in a timestamp of Perl's local time text and each one the web-picks
// import takes as valid for a pool of the script's size and results.
::testing::AssertionResult DataFileHolds(const EntryScriptValues& v, const QByteArray& file,
                                         const QList<QByteArray>& records) {
    auto pool = std::make_unique<Pool>();
    SetUpWebPool(*pool, v.poolSize, {});
    for (int g = 1; g < 65 - v.poolSize; ++g)
        pool->Pairings.GameResults[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(v.results[static_cast<std::size_t>(g - 1)]);
    const QByteArray header = HeaderBlock(v);
    if (!file.startsWith(header)) return ::testing::AssertionFailure() << "no header block at the start";
    QList<QByteArray> lines = file.mid(header.size()).split('\n');
    if (lines.isEmpty() || !lines.takeLast().isEmpty()) return ::testing::AssertionFailure() << "last line not ended";
    if (lines.size() != records.size())
        return ::testing::AssertionFailure() << lines.size() << " record lines, expected " << records.size();
    static const QRegularExpression stamp("^\\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\\r$");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(records[i]))
            return ::testing::AssertionFailure() << "line " << i << ": " << lines[i].toStdString() << "\nexpected "
                                                 << records[i].toStdString();
        if (!stamp.match(QString::fromLatin1(lines[i].mid(records[i].size()))).hasMatch())
            return ::testing::AssertionFailure() << "timestamp of line " << i << ": " << lines[i].toStdString();
        const WebRecord decoded = DecodeWebRecord(*pool, QByteArray(lines[i]).chopped(1), static_cast<int>(i) + 1,
                                                  {v.includeTies, false});
        if (decoded.status != WebRecord::Status::Valid)
            return ::testing::AssertionFailure() << "line " << i << " refused by the import: "
                                                 << decoded.message.toStdString();
    }
    return ::testing::AssertionSuccess();
}

class EntryScriptTest : public ::testing::Test {
protected:
    TempFolder folder;
    QString script;
    QString data;

    void Write(const EntryScriptValues& base) {
        QDir().mkpath(folder.Path("cgi"));
        QDir().mkpath(folder.Path("private"));
        EntryScriptValues v = base;
        data = folder.Path("private/picks.kvw");
        v.dataFile = data;
        script = folder.Path("cgi/entry.pl");
        QString error;
        ASSERT_TRUE(WritePerlEntryScript(script, v, &error)) << error.toStdString();
    }
};

TEST_F(EntryScriptTest, PerlScriptCompilesForEveryPoolSizeAndChoice) {
    for (int size : kEntrySizes) {
        for (bool comments : {false, true}) {
            for (bool ties : {false, true}) {
                EntryScriptValues v = TestValues(size);
                v.allowComments = comments;
                v.includeTies = ties;
                Write(v);
                QProcess p;
                p.setProcessChannelMode(QProcess::MergedChannels);
                p.start("perl", {"-c", script});
                ASSERT_TRUE(p.waitForFinished(test::kPatienceMs));
                EXPECT_EQ(p.exitCode(), 0) << size << comments << ties << p.readAll().toStdString();
                EXPECT_TRUE(p.readAll().contains("syntax OK"));
            }
        }
    }
}

// Windows-1252 text with LF line ends: with a CR after "#!/usr/bin/perl" a server that runs the
// script by its first line would look for an interpreter named "perl\r" (every CGI run of these
// tests starts the script that way).
TEST_F(EntryScriptTest, ScriptIsCp1252TextThatRunsByItsFirstLine) {
    EntryScriptValues v = TestValues(8);
    v.infoLabels[0] = QStringLiteral("Caf\u00e9");
    // Executable for all who may read it, so that a server runs it where it was written, also
    // over an older script that was not.
    for (bool replacing : {false, true}) {
        if (replacing) {
            ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner));
        }
        Write(v);
        const auto exe = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        EXPECT_EQ(QFile::permissions(script) & exe, exe) << replacing;
    }
    const QByteArray bytes = ReadAll(script);
    EXPECT_TRUE(bytes.startsWith("#!/usr/bin/perl\n"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.contains("'Caf\xe9'"));
}

// For each pool size and both bracket styles: the first post creates the file with its header and
// the record, the second adds one record; each receipt carries the header block and its record in
// its comment, and the bracket the pool size asks for.
TEST_F(EntryScriptTest, PostsCreateThenAppendAndReturnTheReceipt) {
    struct Run {
        int size;
        const char* style;
        EntryBracket bracket;
        QByteArray page;
    };
    std::vector<Run> runs;
    for (int size : kEntrySizes) {
        for (const char* style : {"S", "D"}) {
            SCOPED_TRACE(size);
            SCOPED_TRACE(style);
            const EntryScriptValues v = TestValues(size);
            Write(v);
            QFile::remove(data);
            std::mt19937 rng(size);
            QList<QByteArray> records;
            for (int post = 0; post < 2; ++post) {
                const EntryBracket b = RandomBracket(v, rng);
                EntryPost p = ValidPost(v, b, style);
                p.Set("PLAYERID", post == 0 ? "Doe, Pat" : "Roe, Sam");
                const CgiReply reply = RunCgi(script, p.Body());
                ASSERT_EQ(reply.exitCode, 0) << reply.page.toStdString();
                EXPECT_EQ(reply.header, "Content-type: text/html; charset=windows-1252");
                records << ExpectedRecord(v, p);
                const QByteArray file = ReadAll(data);
                ASSERT_TRUE(DataFileHolds(v, file, records));
                // The receipt starts as a web-picks file does, with the header block even when the
                // file existed, and carries the file's record with its timestamp.
                ASSERT_TRUE(reply.page.startsWith("<HTML>\r\n<!-- WEB PICK DATA\r\n" + HeaderBlock(v) + records.last()));
                const QByteArray fileLast = file.split('\n').value(file.count('\n') - 1);
                EXPECT_TRUE(reply.page.contains(fileLast + "\nEND OF PICK DATA -->\r\n")) << "same timestamp";
                runs.push_back({size, style, b, reply.page});
            }
        }
    }
    QList<QByteArray> pages;
    for (const Run& r : runs) pages << r.page;
    const QJsonArray receipts = ParseReceipts(pages);
    ASSERT_EQ(receipts.size(), static_cast<qsizetype>(runs.size()));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        SCOPED_TRACE(run.size);
        SCOPED_TRACE(run.style);
        const QJsonObject receipt = receipts[static_cast<qsizetype>(i)].toObject();
        EXPECT_TRUE(NoLiveMarkup(receipt));
        EXPECT_EQ(receipt["title"].toString(), "Tournament Entry");
        EXPECT_EQ(receipt["comments"].toArray().size(), 1);
        const QJsonArray tables = receipt["tables"].toArray();
        ASSERT_EQ(tables.size(), 2);
        const QJsonArray rows = tables[1].toArray();
        const int positions = run.size >= 32 ? 16 : run.size / 2;
        ASSERT_EQ(rows.size(), 1 + (QByteArray(run.style) == "S" ? 2 : 1) * positions);
        QStringList texts;
        for (qsizetype r = 1; r < rows.size(); ++r)
            for (const QJsonValue& c : rows[r].toArray()) texts << c.toObject()["text"].toString();
        const QString all = texts.join('\n');
        // Every team of the opening column and every pick is shown.
        const int versusCount = run.size == 64 ? 32 : run.size;
        for (int n = 1; n <= versusCount; ++n)
            EXPECT_TRUE(all.contains(QRegularExpression(QString("Versus%1(?!\\d)").arg(n)))) << n;
        for (int g = 65 - run.size; g <= 63; ++g) EXPECT_TRUE(all.contains(TeamName(run.bracket.pick[g]))) << g;
        EXPECT_TRUE(all.contains("Tie Breaker: 141")) << all.toStdString();
        EXPECT_TRUE(all.contains("E|A|S|T|"));
    }
}

// The heading widths and region cells of the bracket table by pool size and style.
TEST_F(EntryScriptTest, ReceiptHeadingRowFollowsPoolSizeAndStyle) {
    struct Case {
        int size;
        const char* style;
        QList<int> widths;
    };
    const Case cases[] = {
        {64, "S", {2, 20, 13, 13, 13, 13, 13, 13}},
        {64, "D", {2, 12, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12, 2}},
        {32, "S", {2, 23, 15, 15, 15, 15, 15}},
        {32, "D", {2, 13, 10, 10, 10, 10, 10, 10, 10, 13, 2}},
        {16, "S", {2, 28, 18, 18, 18, 18}},
        {16, "D", {2, 18, 12, 12, 12, 12, 12, 18, 2}},
        {8, "S", {2, 31, 23, 23, 23}},
        {8, "D", {2, 24, 16, 16, 16, 24, 2}},
        {4, "S", {2, 40, 30, 30}},
        {4, "D", {2, 33, 30, 33, 2}},
        {2, "S", {2, 60, 40}},
        {2, "D", {2, 96, 2}},
    };
    QList<QByteArray> pages;
    for (const Case& c : cases) {
        const EntryScriptValues v = TestValues(c.size);
        Write(v);
        std::mt19937 rng(1);
        EntryPost p = ValidPost(v, RandomBracket(v, rng), c.style);
        for (bool regions : {true, false}) {
            p.Set("PRINTREGIONS", regions ? "Y" : "N");
            pages << RunCgi(script, p.Body()).page;
        }
    }
    const QJsonArray receipts = ParseReceipts(pages);
    qsizetype next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.style);
        for (bool regions : {true, false}) {
            const QJsonArray rows = receipts[next++].toObject()["tables"].toArray()[1].toArray();
            ASSERT_FALSE(rows.isEmpty());
            QList<int> widths;
            for (const QJsonValue& cell : rows[0].toArray())
                widths << cell.toObject()["attrs"].toObject()["width"].toString().chopped(1).toInt();
            QList<int> expected = c.widths;
            if (!regions) expected.removeAll(2);
            EXPECT_EQ(widths, expected);
            bool regionCell = false;
            for (qsizetype r = 1; r < rows.size(); ++r)
                for (const QJsonValue& cell : rows[r].toArray())
                    regionCell = regionCell || cell.toObject()["text"].toString().endsWith("T|");
            EXPECT_EQ(regionCell, regions);
        }
    }
}

QStringList RowTexts(const QJsonArray& rows, int row) {
    QStringList texts;
    for (const QJsonValue& c : rows[row].toArray()) texts << c.toObject()["text"].toString();
    return texts;
}

TEST_F(EntryScriptTest, SmallPoolReceiptsShowTheirShape) {
    // Four teams, double-sided: one row with VERSUS1, the centre cell and VERSUS3, a second with
    // VERSUS2 and VERSUS4, region cells at both ends.
    std::mt19937 rng(3);
    const EntryScriptValues v4 = TestValues(4), v2 = TestValues(2), v32 = TestValues(32);
    Write(v4);
    const EntryBracket b4 = RandomBracket(v4, rng);
    const QByteArray page4 = RunCgi(script, ValidPost(v4, b4, "D").Body()).page;
    Write(v2);
    const EntryBracket b2 = RandomBracket(v2, rng);
    const QByteArray page2 = RunCgi(script, ValidPost(v2, b2, "S").Body()).page;
    Write(v32);
    const QByteArray page32 = RunCgi(script, ValidPost(v32, RandomBracket(v32, rng), "D").Body()).page;
    const QJsonArray receipts = ParseReceipts({page4, page2, page32});
    ASSERT_EQ(receipts.size(), 3);

    // Four teams, double-sided: one row with VERSUS1, the centre cell and VERSUS3, a second with
    // VERSUS2 and VERSUS4, region cells at both ends.
    QJsonArray rows = receipts[0].toObject()["tables"].toArray()[1].toArray();
    ASSERT_EQ(rows.size(), 3);
    QStringList first = RowTexts(rows, 1);
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0], "E|A|S|T|");
    EXPECT_EQ(first[1], "Versus1");
    EXPECT_TRUE(first[2].startsWith(TeamName(b4.pick[61]) + "||" + TeamName(b4.pick[62])));
    EXPECT_EQ(first[3], "Versus3");
    EXPECT_EQ(first[4], "S|O|U|T|H|");
    EXPECT_EQ(RowTexts(rows, 2), (QStringList{"W|E|S|T|", "Versus2", "Versus4", "M|I|D|W|E|S|T|"}));

    // Two teams, single-sided: VERSUS1 and the champion cell over two rows, VERSUS2 below; the
    // champion lines centred when the tie breaker is asked.
    rows = receipts[1].toObject()["tables"].toArray()[1].toArray();
    ASSERT_EQ(rows.size(), 3);
    first = RowTexts(rows, 1);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[1], "Versus1");
    EXPECT_EQ(rows[1].toArray()[2].toObject()["attrs"].toObject()["rowspan"].toString(), "2");
    EXPECT_TRUE(page2.contains("<CENTER><P>" + TeamName(b2.pick[63]).toLatin1() + "</P>"));
    EXPECT_EQ(RowTexts(rows, 2), (QStringList{"S|O|U|T|H|", "Versus2"}));

    // Thirty-two teams, double-sided: sixteen rows, a team on each side of each.
    rows = receipts[2].toObject()["tables"].toArray()[1].toArray();
    ASSERT_EQ(rows.size(), 17);
    for (int p = 1; p <= 16; ++p) {
        const QStringList t = RowTexts(rows, p);
        EXPECT_TRUE(t.contains(QString("Versus%1").arg(p)) && t.contains(QString("Versus%1").arg(16 + p))) << p;
    }
}

TEST_F(EntryScriptTest, ReceiptHeaderTableEdgeCases) {
    EntryScriptValues v = TestValues(8);
    v.includeTies = false;
    v.infoIncluded = {true, false, true, false, false};
    v.infoRequired = {false, false, false, false, false};
    Write(v);
    std::mt19937 rng(5);
    EntryBracket b = RandomBracket(v, rng);
    b.pick[63] = 64;  // no champion picked
    EntryPost p = ValidPost(v, b, "S");
    p.Set("COMMENTS", "N");
    p.Set("PLAYERCOMMENT", "");
    p.Set("TIEBREAKER", "");
    const CgiReply reply = RunCgi(script, p.Body());
    ASSERT_EQ(reply.exitCode, 0) << reply.page.toStdString();
    EXPECT_TRUE(reply.page.contains(",G7=64,TIEBREAKER=,PLAYERCOMMENT=,TIMESTAMP="));
    const QJsonObject receipt = ParseReceipt(reply.page);
    const QJsonArray header = receipt["tables"].toArray()[0].toArray();
    ASSERT_EQ(header.size(), 9);
    // Field 2 is not included: an empty heading cell and an empty data cell.
    EXPECT_EQ(RowTexts(header, 2), (QStringList{"", "", "\u00a0", ""}));
    EXPECT_EQ(RowTexts(header, 1).mid(1), (QStringList{"E-Mail\u00a0", "pat@example.com"}));
    // No comments: the three scoring rows stay, without a comments cell.
    for (int r = 6; r <= 8; ++r) EXPECT_EQ(header[r].toArray().size(), 2) << r;
    // The champion cell of a pool without a tie breaker shows only the (empty) pick.
    const QJsonArray rows = receipt["tables"].toArray()[1].toArray();
    EXPECT_EQ(rows[1].toArray().last().toObject()["text"].toString(), "\u00a0");
}

TEST_F(EntryScriptTest, DuplicateNamesJoinAsPosted) {
    const EntryScriptValues v = TestValues(4);
    Write(v);
    std::mt19937 rng(9);
    const EntryBracket b = RandomBracket(v, rng);
    struct Case {
        QByteArray first, second, recorded;
    };
    const Case cases[] = {{"Ann", "Bob", "Ann, Bob"}, {"", "Bob", "Bob"}, {"0", "Bob", "Bob"}};
    QList<QByteArray> records;
    for (const Case& c : cases) {
        EntryPost p = ValidPost(v, b);
        p.Set("PLAYERID", c.first);
        p.fields.append({"PLAYERID", c.second});
        ASSERT_EQ(RunCgi(script, p.Body()).exitCode, 0);
        EntryPost expected = p;
        expected.fields.removeLast();
        expected.Set("PLAYERID", c.recorded);
        records << ExpectedRecord(v, expected);
    }
    EXPECT_TRUE(DataFileHolds(v, ReadAll(data), records));
}

// A mutation of a valid post and the heading of the page that must refuse it.
struct Hostile {
    const char* name;
    std::function<void(EntryPost&, QByteArray& body, QByteArray& type)> mutate;
    QByteArray refusal;
};

// The refusals of a field's value, which name the field as the test values' page labels it (a
// field the player does not see there by its name) and what in the value cannot be accepted; a
// value of the wrong form is refused whole.
const char* const kNotAccepted = " cannot be accepted.</H4>";
QByteArray PageLabel(const QByteArray& field) {
    static const QHash<QByteArray, QByteArray> labels = {
        {"PLAYERID", "Name"},      {"PLAYERINFO1", "E-Mail"},     {"PLAYERINFO2", "Phone"},
        {"PLAYERINFO3", "Office"}, {"TIEBREAKER", "Tie Breaker"}, {"PLAYERCOMMENT", "The comment"}};
    return labels.value(field, "The entry");
}
QByteArray ValueLabel(const QByteArray& field) {
    const QByteArray label = PageLabel(field);
    return label == "The entry" ? "The entry's field " + field : label;
}
QByteArray BadValue(const QByteArray& field, const QByteArray& part) {
    return "<H4>" + ValueLabel(field) + " holds " + part + ", which" + kNotAccepted;
}
QByteArray BadShape(const QByteArray& field) {
    return "<H4>" + ValueLabel(field) + " holds a value that" + kNotAccepted;
}
QByteArray OutsideCodePage(const QByteArray& field) {
    return "<H4>" + PageLabel(field) + " holds characters this pool cannot store.</H4>";
}

std::vector<Hostile> HostileTable() {
    std::vector<Hostile> t;
    const auto field = [](const char* n, QByteArray value) {
        return [n, value](EntryPost& p, QByteArray&, QByteArray&) { p.Set(n, value); };
    };
    t.push_back({"multipart", [](EntryPost&, QByteArray&, QByteArray& type) { type = "multipart/form-data; boundary=x"; },
                 "This is an invalid content-type"});
    t.push_back({"oversize", [](EntryPost& p, QByteArray&, QByteArray&) { p.Set("FOOTER", QByteArray(70000, 'x')); },
                 "The entry is too large to be accepted."});
    // Another check number is a page of the pool manager's that is out of date.
    t.push_back({"check number", field("VALID", "12345"),
                 "<H4>The entry page you used is out of date.</H4>\r\nPlease reload the entry page, then make your "
                 "picks and send them again."});
    t.push_back({"no check number", [](EntryPost& p, QByteArray&, QByteArray&) { p.fields.removeFirst(); }, "generated by Korvalt."});
    t.push_back({"check number of no page", field("VALID", "1234x"), "generated by Korvalt."});
    t.push_back({"version", field("VERSION", "2001"), "does not match the program version."});
    t.push_back({"pool size",
                 [](EntryPost& p, QByteArray&, QByteArray&) { p.Set("POOLSIZE", p.Get("POOLSIZE") == "32" ? "16" : "32"); },
                 "does not match the pool size of this script."});
    // A line break in every field, raw and encoded; the other control characters in two.
    for (const char* f : {"PLAYERID", "PLAYERINFO1", "PLAYERINFO2", "PLAYERINFO3", "PLAYERINFO4", "PLAYERINFO5",
                          "TIEBREAKER", "PLAYERCOMMENT", "TEAM5", "VERSUS1", "TITLE", "FOOTER", "TITLESTYLE"}) {
        t.push_back({f, [f](EntryPost& p, QByteArray&, QByteArray&) { p.Set(f, "\r\n" + p.Get(f) + "\r\n"); },
                     BadValue(f, "a line break")});
        t.push_back({f,
                     [f](EntryPost& p, QByteArray& body, QByteArray&) {
                         body = p.Body().replace("&" + QByteArray(f) + "=",
                                                 "&" + QByteArray(f) + "=x\r\nSECTION=HEADER\r\n");
                     },
                     BadValue(f, "a line break")});
    }
    const QPair<QByteArray, QByteArray> cuts[] = {{"\n", "a line break"},
                                                  {"\r", "a line break"},
                                                  {"\t", "a tab"},
                                                  {QByteArray(1, '\0'), "a control character (U+0000)"},
                                                  {"\x7f", "a control character (U+007F)"},
                                                  {"\x81", "a control character (U+0081)"},
                                                  {"\x9d", "a control character (U+009D)"}};
    for (const char* f : {"PLAYERID", "PLAYERCOMMENT"})
        for (const auto& [cut, named] : cuts)
            t.push_back({f, [f, cut](EntryPost& p, QByteArray&, QByteArray&) { p.Set(f, p.Get(f) + cut + "x"); },
                         BadValue(f, named)});
    // A record key inside a value: every key in the ID, one in each other text field; the refusal
    // quotes it.
    const QPair<const char*, QByteArray> keys[] = {{"a,TIMESTAMP=b", "TIMESTAMP="},
                                                   {"x PLAYERINFO2 y", "PLAYERINFO"},
                                                   {"G5=3", "G5="},
                                                   {"PLAYERIDx", "PLAYERID"},
                                                   {"x,TIEBREAKER=1", "TIEBREAKER="},
                                                   {"c,PLAYERCOMMENT=d", "PLAYERCOMMENT="},
                                                   {"end -->", "--&gt;"},
                                                   {"end --!>", "--!&gt;"}};
    for (const auto& [key, quoted] : keys)
        t.push_back({"PLAYERID", field("PLAYERID", key), BadValue("PLAYERID", "&quot;" + quoted + "&quot;")});
    t.push_back(
        {"PLAYERINFO1", field("PLAYERINFO1", "x,PLAYERINFO2=y"), BadValue("PLAYERINFO1", "&quot;PLAYERINFO&quot;")});
    t.push_back({"PLAYERINFO2", field("PLAYERINFO2", "G12=5"), BadValue("PLAYERINFO2", "&quot;G12=&quot;")});
    t.push_back({"PLAYERINFO3", field("PLAYERINFO3", "-->"), BadValue("PLAYERINFO3", "&quot;--&gt;&quot;")});
    t.push_back({"PLAYERCOMMENT", field("PLAYERCOMMENT", "ok,TIMESTAMP=forged"),
                 BadValue("PLAYERCOMMENT", "&quot;TIMESTAMP=&quot;")});
    t.push_back({"forged processed line", field("PLAYERCOMMENT", "\r\nPROCESSED=Y\r\n"),
                 BadValue("PLAYERCOMMENT", "a line break")});
    t.push_back(
        {"style breaking out", field("TITLESTYLE", "</style><script>alert(1)</script>"), BadShape("TITLESTYLE")});
    t.push_back(
        {"style expression", field("FOOTERSTYLE", ".footer {width: expression(alert(1))}"), BadShape("FOOTERSTYLE")});
    t.push_back({"colour attribute", field("BACKGROUNDCOLOR", "red\" onload=\"alert(1)"), BadShape("BACKGROUNDCOLOR")});
    t.push_back({"size attribute", field("BORDERSIZE", "1 onmouseover=x"), BadShape("BORDERSIZE")});
    t.push_back({"line colour", field("HORIZLINECOLOR", "#12345g"), BadShape("HORIZLINECOLOR")});
    // Text the pool's code page lacks, as a browser sends it from a form of that code page
    // (character references), or in UTF-8 from a client that ignored the form's character set
    // (which the page's sign says).
    t.push_back({"references",
                 field("PLAYERID", "&#1048;&#1074;&#1072;&#1085;&#1086;&#1074;,&#1055;&#1105;&#1090;&#1088;"),
                 OutsideCodePage("PLAYERID")});
    t.push_back({"hexadecimal reference", field("PLAYERINFO1", "x&#x418;"), OutsideCodePage("PLAYERINFO1")});
    t.push_back({"reference in field 3", field("PLAYERINFO3", "&#8364;5"), OutsideCodePage("PLAYERINFO3")});
    t.push_back({"reference in the comment", field("PLAYERCOMMENT", "Hi &#128512;"), OutsideCodePage("PLAYERCOMMENT")});
    const auto utf8 = [](const char* n, QByteArray value) {
        return [n, value](EntryPost& p, QByteArray&, QByteArray&) {
            p.Set(n, value);
            p.Set(kEntryCharsetSignField, "\xc3\xa9");
        };
    };
    t.push_back({"UTF-8 name",
                 utf8("PLAYERID", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2,\xd0\x9f\xd1\x91\xd1\x82\xd1\x80"),
                 OutsideCodePage("PLAYERID")});
    t.push_back({"no UTF-8", utf8("PLAYERID", "Caf\xe9"), OutsideCodePage("PLAYERID")});
    t.push_back({"unknown sign", field(kEntryCharsetSignField, "e"), OutsideCodePage("")});
    t.push_back({"long comment", field("PLAYERCOMMENT", QByteArray(kEntryCommentLimit + 1, 'c')),
                 "<H4>The comment is too long.</H4>"});
    t.push_back({"no player id", field("PLAYERID", ""), "Name is required."});
    t.push_back({"blank player id", field("PLAYERID", "   "), "Name is required."});
    t.push_back({"required info", field("PLAYERINFO1", ""), "E-Mail is required."});
    t.push_back({"no tie breaker", field("TIEBREAKER", ""), "Tie Breaker entry is required."});
    for (const char* tie : {"1000", "abc", "-5", "1.5", "000", " 7"})
        t.push_back({"tie breaker", field("TIEBREAKER", tie), "The tie breaker must be a whole number from 0 to 999."});
    for (const char* pick : {"abc", "-1", "65", "", "1.0", " 3", "0x1", "3, 4"})
        t.push_back({"pick", field("PICK63", pick), "Invalid Game"});
    // A first value of "0" would be replaced by the second rather than joined.
    t.push_back({"duplicate pick",
                 [](EntryPost& p, QByteArray&, QByteArray&) {
                     if (p.Get("PICK63") == "0") p.Set("PICK63", "64");
                     p.fields.append({"PICK63", p.Get("PICK63")});
                 },
                 "Invalid Game"});
    return t;
}

// A pick that no feeding game gives: every other team of the pool.
QByteArray WrongPick(const EntryBracket& b, int g) {
    const auto [a, c] = Feeders(g);
    for (int v = 0; v < 64; ++v)
        if (v != b.winner[a] && v != b.winner[c]) return QByteArray::number(v);
    return "0";
}

class HostilePostTest : public EntryScriptTest {
protected:
    // Runs the rows of the table that `take` selects against a 64-team script: each is refused
    // with its page and the data file is never created.
    void RunTable(const std::function<bool(const Hostile&)>& take) {
        const EntryScriptValues v = TestValues(64);
        Write(v);
        std::mt19937 rng(11);
        const EntryBracket b = RandomBracket(v, rng);
        for (const Hostile& h : HostileTable()) {
            if (!take(h)) continue;
            SCOPED_TRACE(h.name);
            EntryPost p = ValidPost(v, b);
            QByteArray body, type = "application/x-www-form-urlencoded";
            h.mutate(p, body, type);
            if (body.isEmpty()) body = p.Body();
            const CgiReply reply = RunCgi(script, body, type);
            EXPECT_EQ(reply.exitCode, 1);
            EXPECT_TRUE(reply.page.contains(h.refusal)) << reply.page.toStdString();
            EXPECT_TRUE(reply.page.endsWith("</HTML>\r\n"));
            EXPECT_FALSE(QFile::exists(data));
        }
    }
};

TEST_F(HostilePostTest, ValuesThatCouldForgeOrBreakARecordAreRefused) {
    RunTable([](const Hostile& h) { return h.refusal.endsWith(kNotAccepted); });
}

TEST_F(HostilePostTest, WrongRequestsMissingFieldsAndBadPicksAreRefused) {
    RunTable([](const Hostile& h) { return !h.refusal.endsWith(kNotAccepted); });
    // Inconsistent picks: a later game naming a team its feeding games do not give.
    const EntryScriptValues v = TestValues(64);
    std::mt19937 rng(11);
    const EntryBracket b = RandomBracket(v, rng);
    for (int g : {1, 33, 49, 57, 61, 62, 63}) {
        EntryPost p = ValidPost(v, b);
        p.Set("PICK" + QByteArray::number(g), g == 1 ? QByteArray("5") : WrongPick(b, g));
        const CgiReply reply = RunCgi(script, p.Body());
        EXPECT_TRUE(reply.page.contains("<H4>Invalid Game " + QByteArray::number(g) + " pick found.</H4>")) << g;
    }
    // A semifinal that names a side whose regional final is not picked: the value of the
    // undecided code matches no team.
    EntryPost p = ValidPost(v, b);
    for (const char* game : {"PICK57", "PICK58"}) p.Set(game, "64");
    p.Set("PICK61", "16");
    p.Set("PICK63", p.Get("PICK62"));
    EXPECT_TRUE(RunCgi(script, p.Body()).page.contains("<H4>Invalid Game 61 pick found.</H4>"));
    EXPECT_FALSE(QFile::exists(data));
}

// Posts one after the other: text of the pool's code page is stored as posted (a comment of the
// page's limit whole, an ampersand that starts no character reference as text); text from outside
// it and a longer comment are refused and leave the file as it was.
TEST_F(EntryScriptTest, TheDataFileTakesTextOfThePoolsCodePageOnly) {
    const EntryScriptValues v = TestValues(8);
    Write(v);
    std::mt19937 rng(5);
    const EntryBracket b = RandomBracket(v, rng);
    const struct {
        QByteArray id, info1, comment;
        bool stored;
        QByteArray sign = {};  // the page's charset sign, none when empty
    } cases[] = {
        {"\xd1\xfa\xf1"
         "ez,In\xe9s",
         "Caf\xe9 \x80 5", QByteArray(kEntryCommentLimit, 'c'), true},
        {"Smith & Sons", "R&D #1", "Tom &amp; Jerry &#; &#x;", true},
        {"&#1048;&#1074;&#1072;&#1085;&#1086;&#1074;", "", "", false},
        {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2", "", "", false, "\xc3\xa9"},
        {"Doe, Pat", "", QByteArray(kEntryCommentLimit + 1, 'c'), false},
    };
    QList<QByteArray> records;
    for (const auto& c : cases) {
        EntryPost p = ValidPost(v, b);
        if (!c.sign.isEmpty()) p.Set(kEntryCharsetSignField, c.sign);
        p.Set("PLAYERID", c.id);
        p.Set("PLAYERINFO1", c.info1.isEmpty() ? p.Get("PLAYERINFO1") : c.info1);
        p.Set("PLAYERCOMMENT", c.comment);
        const CgiReply reply = RunCgi(script, p.Body());
        EXPECT_EQ(reply.exitCode, c.stored ? 0 : 1) << c.id.toStdString() << reply.page.toStdString();
        if (c.stored) records << ExpectedRecord(v, p);
    }
    EXPECT_TRUE(DataFileHolds(v, ReadAll(data), records));
    EXPECT_TRUE(
        ReadAll(data).contains("PLAYERID=\xd1\xfa\xf1"
                               "ez,In\xe9s,PLAYERINFO1=Caf\xe9 \x80 5,"));
}

TEST_F(EntryScriptTest, MarkupInEveryFieldIsEscapedOnTheReceipt) {
    const EntryScriptValues v = TestValues(16);
    Write(v);
    std::mt19937 rng(13);
    EntryPost p = ValidPost(v, RandomBracket(v, rng), "D");
    const QByteArray markup = "<script>alert(1)</script><img src=x onerror=alert(2)>";
    for (auto& f : p.fields) {
        if (f.first.startsWith("PICK") || f.first.endsWith("STYLE") || f.first.endsWith("COLOR") ||
            f.first.endsWith("SIZE") || f.first.startsWith("CELL") || f.first == "BACKGROUNDIMAGE" ||
            f.first == "VALID" || f.first == "VERSION" || f.first == "POOLSIZE" || f.first == "TIEBREAKER" ||
            f.first == "BRACKETSTYLE" || f.first == "PRINTREGIONS" || f.first == "HORIZLINE" || f.first == "COMMENTS")
            continue;
        f.second = f.first == "PLAYERINFO4" || f.first == "PLAYERINFO5" ? "<" : markup;
    }
    const CgiReply reply = RunCgi(script, p.Body());
    ASSERT_EQ(reply.exitCode, 0) << reply.page.toStdString();
    const QJsonObject receipt = ParseReceipt(reply.page);
    EXPECT_TRUE(NoLiveMarkup(receipt));
    EXPECT_EQ(receipt["comments"].toArray().size(), 1);
    EXPECT_TRUE(reply.page.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    // The record keeps the text as posted, cut to the field's width.
    EXPECT_TRUE(ReadAll(data).contains("PLAYERID=" + markup.left(50) + ",PLAYERINFO1="));
}

// A first-round pair shows its two teams on two lines, as the entry page's pair does: the line
// break the page puts between them is the one markup kept, the names stay escaped.
TEST_F(EntryScriptTest, FirstRoundPairsKeepTheirLineBreakOnly) {
    const EntryScriptValues v = TestValues(64);
    Write(v);
    std::mt19937 rng(41);
    EntryPost p = ValidPost(v, RandomBracket(v, rng), "D");
    p.Set("VERSUS1", "(1) Team01<br> (16) <b>Team02</b>");
    const CgiReply reply = RunCgi(script, p.Body());
    ASSERT_EQ(reply.exitCode, 0) << reply.page.toStdString();
    EXPECT_TRUE(reply.page.contains(" nowrap>(1) Team01<br> (16) &lt;b&gt;Team02&lt;/b&gt;</TD>"));
    EXPECT_TRUE(NoLiveMarkup(ParseReceipt(reply.page)));
}

// The footer is HTML the page writes: its text, character entities and links to the organiser's
// address or the product's site show as on the page; any other markup in it stays text.
TEST_F(EntryScriptTest, FooterKeepsItsTextAndLinksOnly) {
    const EntryScriptValues v = TestValues(8);
    Write(v);
    std::mt19937 rng(43);
    const struct {
        QByteArray posted;
        QByteArray shown;
    } cases[] = {
        {R"f(Powered by <a href="mailto:pat@example.test">Pat &amp; Co &quot;&#233;&quot;</a> using <a href="https://kv.example.test/?a=1&amp;b=2">KV</a>)f",
         R"f(Powered by <a href="mailto:pat@example.test">Pat &amp; Co &quot;&#233;&quot;</a> using <a href="https://kv.example.test/?a=1&amp;b=2">KV</a>)f"},
        {"Entries close &lt;Thursday&gt;", "Entries close &lt;Thursday&gt;"},
        {R"f(<a href="javascript:alert(1)">x</a>)f", "&lt;a href=&quot;javascript:alert(1)&quot;&gt;x&lt;/a&gt;"},
        {R"f(<a href="mailto:x" onclick="alert(1)">x</a>)f",
         "&lt;a href=&quot;mailto:x&quot; onclick=&quot;alert(1)&quot;&gt;x&lt;/a&gt;"},
        {R"f(<a href="mailto:x&quot; onmouseover=&quot;alert(1)">x</a>)f",
         "&lt;a href=&quot;mailto:x&quot; onmouseover=&quot;alert(1)&quot;&gt;x&lt;/a&gt;"},
        {R"f(<a href="mailto:x"><script>alert(1)</script></a>)f",
         R"f(<a href="mailto:x">&lt;script&gt;alert(1)&lt;/script&gt;</a>)f"},
        {"<b>bold</b> &amp;amp;", "&lt;b&gt;bold&lt;/b&gt; &amp;amp;"},
    };
    for (const auto& c : cases) {
        EntryPost p = ValidPost(v, RandomBracket(v, rng));
        p.Set("FOOTER", c.posted);
        const CgiReply reply = RunCgi(script, p.Body());
        ASSERT_EQ(reply.exitCode, 0) << reply.page.toStdString();
        EXPECT_TRUE(reply.page.contains("<SPAN class=\"footer\">" + c.shown + "</SPAN>"))
            << c.posted.toStdString() << "\n" << reply.page.mid(reply.page.indexOf("class=\"footer\">")).toStdString();
    }
}

// Generated posts, valid ones and hostile ones mixed (sixty for each of four pool sizes): the
// data file ends with one header and exactly the accepted records, in order.
class GeneratedPostTest : public EntryScriptTest, public ::testing::WithParamInterface<int> {};

TEST_P(GeneratedPostTest, LeaveExactlyTheAcceptedRecords) {
    const std::vector<Hostile> hostile = HostileTable();
    const int size = GetParam();
    const EntryScriptValues v = TestValues(size);
    Write(v);
    QList<QByteArray> records;
    std::mt19937 rng(size * 7);
    for (int n = 0; n < 60; ++n) {
        const EntryBracket b = RandomBracket(v, rng, 12);
        EntryPost p = ValidPost(v, b, rng() % 2 ? "S" : "D");
        p.Set("PLAYERID", "Player " + QByteArray::number(n) + (rng() % 3 == 0 ? ", <b>Jr</b>" : ""));
        p.Set("PLAYERCOMMENT", QByteArray::number(rng()) + " & 100% \"sure\"");
        const bool valid = rng() % 3 == 0;
        const Hostile& h = hostile[rng() % hostile.size()];
        QByteArray body, type = "application/x-www-form-urlencoded";
        if (!valid) h.mutate(p, body, type);
        if (body.isEmpty()) body = p.Body();
        const CgiReply reply = RunCgi(script, body, type);
        ASSERT_EQ(reply.exitCode, valid ? 0 : 1) << n << " " << h.name << reply.page.toStdString();
        if (valid) records << ExpectedRecord(v, p);
        const qsizetype end = reply.page.indexOf("END OF PICK DATA -->");
        EXPECT_FALSE(reply.page.mid(end < 0 ? 0 : end).contains("<b>"));
    }
    EXPECT_TRUE(DataFileHolds(v, ReadAll(data), records));
}

INSTANTIATE_TEST_SUITE_P(PoolSizes, GeneratedPostTest, ::testing::Values(64, 32, 8, 2));

TEST_F(EntryScriptTest, ConcurrentPostsWriteOneHeaderAndWholeRecords) {
    const EntryScriptValues v = TestValues(64);
    Write(v);
    std::mt19937 rng(17);
    std::vector<QProcess*> running;
    QList<QByteArray> expected;
    for (int n = 0; n < 50; ++n) {
        EntryPost p = ValidPost(v, RandomBracket(v, rng));
        p.Set("PLAYERID", "Player " + QByteArray::number(n));
        expected << ExpectedRecord(v, p);
        const QByteArray body = p.Body();
        running.push_back(StartCgi(script, body, "application/x-www-form-urlencoded", QByteArray::number(body.size())));
    }
    for (QProcess* p : running) EXPECT_EQ(FinishCgi(p).exitCode, 0);
    const QByteArray file = ReadAll(data);
    ASSERT_TRUE(file.startsWith(HeaderBlock(v)));
    QList<QByteArray> lines = file.mid(HeaderBlock(v).size()).split('\n');
    lines.removeLast();
    ASSERT_EQ(lines.size(), 50);
    // Arrival order is the server's: match each record to its post.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    for (int n = 0; n < 50; ++n) EXPECT_TRUE(lines[n].startsWith(expected[n])) << n;
}

TEST_F(EntryScriptTest, UnwritableDataFileIsReportedNotConfirmed) {
    const EntryScriptValues v = TestValues(4);
    Write(v);
    QDir().mkpath(data);  // a folder in the data file's place cannot be appended to
    std::mt19937 rng(19);
    const CgiReply reply = RunCgi(script, ValidPost(v, RandomBracket(v, rng)).Body());
    EXPECT_EQ(reply.exitCode, 1);
    EXPECT_TRUE(reply.page.contains("<H4>Unable to open pool data file at this time.</H4>\r\nPlease go back and try again."));
    EXPECT_FALSE(reply.page.contains("WEB PICK DATA"));
}

// The generated scripts, byte for byte: Perl and ASP for a 64-team and a 4-team pool and the
// hosted ASP page.
TEST(EntryScriptGolden, ScriptsMatchTheirGoldenFiles) {
    TempFolder folder;
    struct Case {
        const char* name;
        int size;
        bool perl;
        bool hosted;
    };
    const Case cases[] = {{"entry64.pl", 64, true, false},
                          {"entry4.pl", 4, true, false},
                          {"entry64.asp", 64, false, false},
                          {"entry4.asp", 4, false, false},
                          {"entry64-hosted.asp", 64, false, true}};
    for (const Case& c : cases) {
        EntryScriptValues v = TestValues(c.size);
        v.hostedSwitchWord = "QUILP";
        if (c.hosted) v.sendTo = " QUILP ";
        const QString path = folder.Path(c.name);
        ASSERT_TRUE(c.perl ? WritePerlEntryScript(path, v) : WriteAspEntryScript(path, v));
        EXPECT_TRUE(MatchesGolden(c.name, ReadAll(path)));
    }
}

// Linux has no classic ASP host: the pages are checked by their structure. Every block opened is
// closed, the hosted page takes its data file from the service's include and writes it only in
// the one-file receipt mode, and the texts that differ from the Perl script are there.
TEST(EntryScriptAsp, PagesAreWellFormedAndHostedOnlyOnTheSwitchWord) {
    for (int size : kEntrySizes) {
        for (bool hosted : {false, true}) {
            SCOPED_TRACE(size);
            EntryScriptValues v = TestValues(size);
            v.hostedSwitchWord = hosted ? "QUILP" : "";
            v.sendTo = "QUILP";
            const QString text = AspEntryScriptText(v);
            int functions = 0, ifs = 0, loops = 0;
            for (const QString& raw : text.split('\n')) {
                const QString line = raw.trimmed();
                if (QRegularExpression("^(Function|Sub) ").match(line).hasMatch()) ++functions;
                if (QRegularExpression("^End (Function|Sub)$").match(line).hasMatch()) --functions;
                if (QRegularExpression("^(Else)?If .* Then$").match(line).hasMatch() && !line.startsWith("Else")) ++ifs;
                if (line == "End If") --ifs;
                if (line.startsWith("For ")) ++loops;
                if (line == "Next") --loops;
                ASSERT_GE(functions, 0) << raw.toStdString();
                ASSERT_GE(ifs, 0) << raw.toStdString();
                EXPECT_FALSE(line.endsWith(" _")) << "no continued lines";
            }
            EXPECT_EQ(functions, 0);
            EXPECT_EQ(ifs, 0);
            EXPECT_EQ(loops, 0);
            EXPECT_TRUE(text.startsWith("<%@ LANGUAGE = \"VBScript\" CODEPAGE = 1252 %>\n<%\n"));
            EXPECT_TRUE(text.contains("    Response.Charset = \"windows-1252\"\n"));
            EXPECT_TRUE(text.endsWith("ProcessPick\n%>\n"));
            EXPECT_TRUE(text.contains("\"TITLE=KORVALT WEB WIZARD\""));
            EXPECT_TRUE(text.contains("\"TITLE=KORVALT PRO WEB WIZARD\""));
            EXPECT_TRUE(text.contains("generated by Korvalt</H4>"));
            // Not run here (no ASP server): the text reads the post by the entry page's own sign
            // field, prints through its own encoder, which writes references beyond ASCII, and
            // never refuses the background image.
            EXPECT_TRUE(text.contains("Const SIGNFIELD = \"" + QString(kEntryCharsetSignField) + "\"\n"));
            EXPECT_TRUE(text.contains("    fault = OutsideCodePage()\n"));
            // Its refusals name the field by its label on the page.
            EXPECT_TRUE(
                text.contains("        Refuse \"<H4>\" & FieldName(fault) & \" holds characters this pool "
                              "cannot store.</H4>\""));
            // A refused value is named with what in it cannot be accepted.
            EXPECT_TRUE(
                text.contains("            Refuse \"<H4>\" & ValueField(fault) & \" holds \" & refusedPart & "
                              "\", which cannot be accepted.</H4>\""));
            EXPECT_TRUE(
                text.contains("            Refuse \"<H4>\" & ValueField(fault) & \" holds a value that cannot be "
                              "accepted.</H4>\""));
            EXPECT_FALSE(text.contains("The entry holds"));
            // A page of another check number is out of date.
            EXPECT_TRUE(text.contains("<H4>The entry page you used is out of date.</H4>"));
            EXPECT_FALSE(text.contains("Server.HTMLEncode"));
            EXPECT_TRUE(text.contains("            html = html & \"&#\" & w & \";\"\n"));
            EXPECT_TRUE(text.contains("bodytag & \" background=\"\"\" & H(BackgroundImage()) & \"\"\"\"\n"));
            EXPECT_FALSE(text.contains("f(\"BACKGROUNDIMAGE\")) Then Exit Function"));
            EXPECT_TRUE(text.contains("Application.Lock"));
            EXPECT_EQ(text.contains("<!--#include virtual=\"/cgi-bin/pickentry2002_common.asp\"-->"), hosted);
            EXPECT_EQ(text.contains("Const DATAFILE = \"picks.kvw\""), !hosted);
            EXPECT_EQ(text.contains("If ReceiptMode = \"F\" Then"), hosted);
            EXPECT_EQ(text.contains("Sent Picks To:"), hosted);
            EXPECT_EQ(text.contains("POOLFILE"), hosted);
        }
    }
}

// No ASP host runs here: the page's table of compositions is read back from its text, and must be
// the one the pool manager's text boxes compose by, entry for entry; every posted value is read
// through it, the player's fields with the references of their marks.
TEST(EntryScriptAsp, ThePageComposesByThePoolManagersTable) {
    const QString text = AspEntryScriptText(TestValues(16));
    // A VBScript array of literals joined of quoted letters and ChrW() of code points.
    const auto array = [&text](const QString& name) {
        const QRegularExpressionMatch m =
            QRegularExpression("^" + name + " = Array\\((.*)\\)$", QRegularExpression::MultilineOption).match(text);
        QStringList values;
        if (!m.hasMatch()) return values;
        for (const QString& element : m.captured(1).split(", ")) {
            QString value;
            for (const QString& part : element.split(" & ")) {
                const QRegularExpressionMatch code = QRegularExpression("^ChrW\\(([0-9]+)\\)$").match(part);
                if (code.hasMatch())
                    value += QChar(static_cast<char16_t>(code.captured(1).toUInt()));
                else if (part.size() >= 2 && part.startsWith('"') && part.endsWith('"'))
                    value += part.mid(1, part.size() - 2);
                else
                    ADD_FAILURE() << "not a literal: " << part.toStdString();
            }
            values << value;
        }
        return values;
    };
    const QStringList from = array("COMPOSEFROM");
    const QStringList to = array("COMPOSETO");
    QStringList sequences, letters;
    for (const Cp1252Composition& c : Cp1252Compositions()) {
        sequences << c.sequence;
        letters << QString(c.letter);
    }
    EXPECT_EQ(from, sequences);
    EXPECT_EQ(to, letters);
    EXPECT_TRUE(from.contains(QString::fromUtf8("e\u0308")));
    EXPECT_TRUE(text.contains("        text = ReadText(f(name), utf8, IsPlayerField(name))\n"));
    EXPECT_TRUE(text.contains("    If player Then text = MarksOf(text)\n    text = Compose(text)\n"));
}

// What a web folder's published files say of their check number: the page's, else the script's;
// only regular files are read.
TEST(EntryScriptCheckNumber, PublishedFilesTellTheirNumber) {
    TempFolder folder;
    EntryScriptValues v = TestValues(16);
    v.hostedSwitchWord = "QUILP";
    ASSERT_TRUE(WritePerlEntryScript(folder.Path("entry.pl"), v));
    ASSERT_TRUE(WriteAspEntryScript(folder.Path("entry.asp"), v));
    v.sendTo = "QUILP";
    ASSERT_TRUE(WriteAspEntryScript(folder.Path("hosted.asp"), v));
    for (const char* script : {"entry.pl", "entry.asp", "hosted.asp"})
        EXPECT_EQ(CarriedCheckNumber(ReadAll(folder.Path(script))), "48213") << script;
    ASSERT_TRUE(WriteAll(folder.Path("page.html"), "<form>\r\n   <input type=hidden name=VALID value=\"11111\">\r\n"));
    ASSERT_TRUE(WriteAll(folder.Path("pending.html"), "<form Name=PickEntry>\r\n"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("fifo.html")).constData(), 0600), 0);
    const struct {
        const char* page;
        const char* script;
        QString number;
        bool fromPage;
    } cases[] = {
        {"page.html", "entry.pl", "11111", true},      {"pending.html", "entry.pl", "48213", false},
        {"missing.html", "entry.asp", "48213", false}, {"fifo.html", "entry.pl", "48213", false},
        {"pending.html", "missing.pl", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const PublishedCheckNumber found = FindPublishedCheckNumber(folder.Path(c.page), folder.Path(c.script));
        EXPECT_EQ(found.number, c.number);
        EXPECT_EQ(found.fromPage, c.fromPage);
    }
}

TEST(EntryScriptQuoting, PerlLiteralsGiveBackTheirText) {
    const QString texts[] = {"plain", "it's", "back\\slash", "\\'", "$HOME @ARGV", "line\r\nbreak", "end\\",
                             QString("nul") + QChar(0) + "x", "Caf\u00e9"};
    TempFolder folder;
    for (const QString& t : texts) {
        // The literal goes into a script file as the writer writes it: Windows-1252.
        QFile program(folder.Path("quote.pl"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly | QIODevice::Truncate));
        program.write(ToCp1252("binmode STDOUT; print " + PerlQuote(t) + ";").value());
        program.close();
        QProcess p;
        p.start("perl", {program.fileName()});
        ASSERT_TRUE(p.waitForFinished(test::kPatienceMs));
        EXPECT_EQ(p.readAllStandardOutput(), ToCp1252(t)) << PerlQuote(t).toStdString();
    }
}

TEST(EntryScriptQuoting, VbScriptLiterals) {
    EXPECT_EQ(VbsQuote("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(VbsQuote("a\r\nb"), "\"a\" & Chr(13) & \"\" & Chr(10) & \"b\"");
    EXPECT_EQ(VbsQuote(""), "\"\"");
}

TEST(EntryScriptQuoting, GenerationTextsAreCheckedBeforeWriting) {
    TempFolder folder;
    struct Case {
        const char* perlLine;
        const char* dataFile;
        bool written, aspWritten;
    };
    const Case cases[] = {
        {"#!/usr/bin/perl", "/srv/data/picks.kvw", true, true},
        {"#!/usr/bin/perl -w", "C:\\Inetpub\\data files\\picks.kvw", true, true},
        {"/usr/bin/perl", "picks.kvw", false, true},
        {"#!/usr/bin/perl\r\nsystem('rm -rf /');", "picks.kvw", false, true},
        {"#!/usr/bin/perl", "picks.kvw'; system('x'); '", false, false},
        {"#!/usr/bin/perl", "picks.kvw\" & CreateObject(\"x\") & \"", false, false},
        {"#!/usr/bin/perl", "picks$(id).kvw", false, false},
    };
    for (const Case& c : cases) {
        EntryScriptValues v = TestValues(4);
        v.perlLine = c.perlLine;
        v.dataFile = c.dataFile;
        const QString path = folder.Path("entry.pl");
        QFile::remove(path);
        EXPECT_EQ(WritePerlEntryScript(path, v), c.written) << c.perlLine << " " << c.dataFile;
        EXPECT_EQ(QFile::exists(path), c.written);
        QFile::remove(folder.Path("entry.asp"));
        EXPECT_EQ(WriteAspEntryScript(folder.Path("entry.asp"), v), c.aspWritten);
    }
    EXPECT_TRUE(IsSafeFileName("entry_2.pl"));
    for (const char* bad : {"", "..", "a/b.pl", "a b.pl", "x;y", "a\\b"}) EXPECT_FALSE(IsSafeFileName(bad)) << bad;
}

}  // namespace
}  // namespace kv::test
