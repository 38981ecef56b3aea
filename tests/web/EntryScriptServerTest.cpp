#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "EntryScriptTestSupport.h"
#include "FakeUserInterface.h"
#include "LighttpdServer.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "bracketreports/PickSheetReport.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/EntryPage.h"
#include "core/PoolFile.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"
#include "web/WebPicksLoad.h"

namespace kv::test {
namespace {

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// lighttpd with mod_cgi on 127.0.0.1, serving folder/www, with Perl scripts run as CGI programs.
// The data file of the scripts lives in folder/private, outside the document root.
class EntryScriptServerTest : public ::testing::Test {
protected:
    TempFolder folder;
    LighttpdServer server;
    int port = -1;

    bool StartServer() {
        if (!server.Start(folder.Path()) || !QDir().mkpath(folder.Path("www/cgi-bin"))) return false;
        port = server.Port();
        return true;
    }
    // The server started with the values' Perl script as www/cgi-bin/entry.pl, its data file in
    // the private folder.
    bool ServeScript(EntryScriptValues& v) {
        v.dataFile = folder.Path("private/picks.kvw");
        return StartServer() && WritePerlEntryScript(folder.Path("www/cgi-bin/entry.pl"), v);
    }

    // Status and page of a post through the server, sent as HTTP/1.0 over a plain socket.
    std::pair<int, QByteArray> Post(const QString& path, const QByteArray& body,
                                    const QByteArray& type = "application/x-www-form-urlencoded") const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = LighttpdServer::Loopback(port);
        QByteArray reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const QByteArray request = "POST " + path.toLatin1() + " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: " +
                                       type + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                                       body;
            qsizetype sent = 0;
            while (sent < request.size()) {
                const ssize_t n = ::send(fd, request.constData() + sent, static_cast<size_t>(request.size() - sent), 0);
                if (n <= 0) break;
                sent += n;
            }
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, n);
        }
        ::close(fd);
        const qsizetype end = reply.indexOf("\r\n\r\n");
        return {reply.mid(9, 3).toInt(), end < 0 ? QByteArray() : reply.mid(end + 4)};
    }
};

TEST_F(EntryScriptServerTest, PerlScriptRunsUnderLighttpdAndKeepsItsDataOutsideTheWebFolder) {
    EntryScriptValues v = TestValues(16);
    ASSERT_TRUE(ServeScript(v)) << server.ErrorLog().toStdString();
    std::mt19937 rng(23);
    QList<QByteArray> records;
    for (const char* id : {"Doe, Pat", "Roe, Sam"}) {
        EntryPost p = ValidPost(v, RandomBracket(v, rng), "D");
        p.Set("PLAYERID", id);
        records << ExpectedRecord(v, p);
        const auto [status, page] = Post("/cgi-bin/entry.pl", p.Body());
        EXPECT_EQ(status, 200);
        EXPECT_TRUE(page.startsWith("<HTML>\r\n<!-- WEB PICK DATA\r\nSECTION=HEADER\r\n")) << page.left(200).toStdString();
        EXPECT_TRUE(page.contains(records.last()));
    }
    const QByteArray data = ReadFile(v.dataFile);
    const QByteArray header = ToCp1252(EntryHeaderLines(v, "KORVALT PRO WEB WIZARD").join("\r\n") + "\r\n").value();
    ASSERT_TRUE(data.startsWith(header));
    const QList<QByteArray> lines = data.mid(header.size()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(records[0]));
    EXPECT_TRUE(lines[1].startsWith(records[1]));
    EXPECT_TRUE(lines[2].isEmpty());
    // The server's refusals reach the player as pages and leave the file alone.
    EntryPost p = ValidPost(v, RandomBracket(v, rng));
    const auto [status, page] = Post("/cgi-bin/entry.pl", p.Body(), "multipart/form-data; boundary=x");
    EXPECT_TRUE(page.contains("<H1>This is an invalid content-type</H1>")) << status;
    p.Set("PLAYERINFO2", "x\r\nSECTION=HEADER");
    EXPECT_TRUE(
        Post("/cgi-bin/entry.pl", p.Body()).second.contains("Phone holds a line break, which cannot be accepted."));
    EXPECT_EQ(ReadFile(v.dataFile), data);
}

// A post made by hand: the player fields the page does not have are stored as the page would
// post them, and an empty cell padding is left out of the receipt's bracket table.
TEST_F(EntryScriptServerTest, PerlScriptStoresOnlyThePlayerFieldsOfItsPage) {
    ASSERT_TRUE(StartServer()) << server.ErrorLog().toStdString();
    EntryScriptValues v = TestValues(8);
    v.infoIncluded = {true, true, false, false, true};
    v.dataFile = folder.Path("private/picks.kvw");
    ASSERT_TRUE(WritePerlEntryScript(folder.Path("www/cgi-bin/entry.pl"), v));
    std::mt19937 rng(7);
    EntryPost p = ValidPost(v, RandomBracket(v, rng));
    p.Set("PLAYERINFO3", "Forged");
    p.Set("PLAYERINFO4", "Y");
    p.Set("PLAYERINFO5", "Y");
    p.Set("CELLPADDING", "");
    const auto [status, page] = Post("/cgi-bin/entry.pl", p.Body());
    ASSERT_EQ(status, 200);
    const QByteArray fields =
        "PLAYERINFO1=pat@example.com,PLAYERINFO2=555-0101,PLAYERINFO3=,PLAYERINFO4=D,"
        "PLAYERINFO5=Y,G1=";
    EXPECT_TRUE(ReadFile(v.dataFile).contains(fields)) << ReadFile(v.dataFile).toStdString();
    EXPECT_TRUE(page.contains(fields));
    EXPECT_FALSE(page.contains("Forged"));
    EXPECT_FALSE(page.contains("cellpadding=\"\""));
    EXPECT_TRUE(page.contains("<TABLE border=\"1\" cellspacing=\"0\" width=\"100%\">"));
}

// The organiser's page background image, as the page posts it: never a refused entry. The receipt
// carries it as an attribute value, escaped, or leaves it out where it could do harm.
TEST_F(EntryScriptServerTest, TheBackgroundImageNeverCostsAnEntry) {
    EntryScriptValues v = TestValues(8);
    ASSERT_TRUE(ServeScript(v)) << server.ErrorLog().toStdString();
    const struct {
        QByteArray image;
        QByteArray bodyTag;  // on the receipt
    } cases[] = {
        {"images/court bg.jpg", "<BODY bgcolor=\"#FFFFFF\" background=\"images/court bg.jpg\">"},
        {"http://example.com:8080/bg.gif", "<BODY bgcolor=\"#FFFFFF\" background=\"http://example.com:8080/bg.gif\">"},
        {"bg.gif?v=2", "<BODY bgcolor=\"#FFFFFF\" background=\"bg.gif?v=2\">"},
        {"file:///C:/pool/bg.jpg", "<BODY bgcolor=\"#FFFFFF\" background=\"file:///C:/pool/bg.jpg\">"},
        {"x.gif\" onload=\"alert(1)", "<BODY bgcolor=\"#FFFFFF\" background=\"x.gif&quot; onload=&quot;alert(1)\">"},
        {"caf\xe9 \x80.jpg", "<BODY bgcolor=\"#FFFFFF\" background=\"caf&#233; &#8364;.jpg\">"},
        {"javascript:alert(1)", "<BODY bgcolor=\"#FFFFFF\">"},
        {"bg\t.gif", "<BODY bgcolor=\"#FFFFFF\">"},
    };
    std::mt19937 rng(29);
    QList<QByteArray> records;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image.toStdString());
        EntryPost p = ValidPost(v, RandomBracket(v, rng));
        p.Set("PLAYERID", "Player " + QByteArray::number(records.size() + 1));
        p.Set("BACKGROUNDIMAGE", c.image);
        const auto [status, page] = Post("/cgi-bin/entry.pl", p.Body());
        EXPECT_EQ(status, 200);
        EXPECT_TRUE(page.contains("\r\n" + c.bodyTag + "\r\n")) << page.toStdString();
        records << ExpectedRecord(v, p);
    }
    const QByteArray data = ReadFile(v.dataFile);
    EXPECT_EQ(data.count("PLAYERID="), records.size());
    for (const QByteArray& r : records) EXPECT_TRUE(data.contains("\r\n" + r)) << r.toStdString();
}

// How the page's form came: as a page of this version sends it (its sign in the page's code
// page), as a page generated before does (no sign), or from a client that sends UTF-8 (the sign
// and every value in UTF-8).
enum class FormSent { PageCodePage, NoSign, Utf8 };

QByteArray PostBody(EntryPost p, FormSent sent) {
    if (sent == FormSent::Utf8)
        for (auto& f : p.fields) f.second = FromCp1252(f.second).toUtf8();
    if (sent != FormSent::NoSign)
        p.Set(kEntryCharsetSignField, sent == FormSent::Utf8 ? QByteArray("\xc3\xa9") : QByteArray("\xe9"));
    return p.Body();
}

// Names whose letters in the code page happen to form UTF-8 are stored as typed, whichever way
// the form came, and the receipt shows them as references; what the pool cannot keep is refused
// and leaves the data file alone.
TEST_F(EntryScriptServerTest, TextIsReadByThePagesSignNeverGuessedFromItsBytes) {
    EntryScriptValues v = TestValues(8);
    ASSERT_TRUE(ServeScript(v)) << server.ErrorLog().toStdString();
    std::mt19937 rng(37);
    const EntryBracket bracket = RandomBracket(v, rng);
    const struct {
        QByteArray name;   // in the code page
        QByteArray shown;  // on the receipt
    } names[] = {
        {"CAF\xc9\x92S POOL", "CAF&#201;&#8217;S POOL"},
        {"ANDR\xc9\xa0SMITH", "ANDR&#201;&#160;SMITH"},
        {"caf\xe9\xa1\xbf ok", "caf&#233;&#161;&#191; ok"},
    };
    const FormSent ways[] = {FormSent::PageCodePage, FormSent::NoSign, FormSent::Utf8};
    for (const auto& n : names) {
        EntryPost p = ValidPost(v, bracket);
        p.Set("PLAYERID", n.name);
        p.Set("PLAYERINFO2", n.name);
        p.Set("PLAYERCOMMENT", n.name);
        for (std::size_t w = 0; w < std::size(ways); ++w) {
            SCOPED_TRACE(n.name.toStdString() + ", sent the " + std::to_string(w + 1) + ". way");
            const auto [status, page] = Post("/cgi-bin/entry.pl", PostBody(p, ways[w]));
            EXPECT_EQ(status, 200);
            EXPECT_TRUE(page.contains(ExpectedRecord(v, p))) << page.toStdString();
            EXPECT_TRUE(page.contains("nowrap>" + n.shown + "</TD>")) << page.toStdString();
            // The same bytes each time.
            EXPECT_EQ(ReadFile(v.dataFile).count(ExpectedRecord(v, p)), static_cast<qsizetype>(w + 1));
        }
    }
    ASSERT_EQ(ReadFile(v.dataFile).count("PLAYERID="), static_cast<qsizetype>(std::size(names) * std::size(ways)));

    EntryPost comment = ValidPost(v, bracket);
    // A comment of the page's limit in letters that UTF-8 writes in two bytes each is whole.
    comment.Set("PLAYERCOMMENT", QByteArray(kEntryCommentLimit, '\xe9'));
    const auto [status, page] = Post("/cgi-bin/entry.pl", PostBody(comment, FormSent::Utf8));
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(
        ReadFile(v.dataFile).contains(",PLAYERCOMMENT=" + QByteArray(kEntryCommentLimit, '\xe9') + ",TIMESTAMP="))
        << page.toStdString();
    const QByteArray before = ReadFile(v.dataFile);

    const auto cannotStore = [](const QByteArray& what) {
        return "<H4>" + what + " holds characters this pool cannot store.</H4>";
    };
    const QByteArray cyrillic = QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432").toUtf8();
    const struct {
        const char* what;
        QByteArray field, value;
        FormSent sent;
        QByteArray refusal;
    } refused[] = {
        {"references", "PLAYERID", "&#1048;&#1074;&#1072;", FormSent::PageCodePage, cannotStore("Name")},
        {"hexadecimal reference", "PLAYERINFO1", "x&#x418;", FormSent::NoSign, cannotStore("E-Mail")},
        {"reference in UTF-8", "PLAYERCOMMENT", "Hi &#128512;", FormSent::Utf8, cannotStore("The comment")},
        {"comment over the limit", "PLAYERCOMMENT", QByteArray(kEntryCommentLimit + 1, 'c'), FormSent::PageCodePage,
         "<H4>The comment is too long.</H4>"},
        {"comment over the limit in UTF-8", "PLAYERCOMMENT", QByteArray(kEntryCommentLimit + 1, '\xe9'), FormSent::Utf8,
         "<H4>The comment is too long.</H4>"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EntryPost p = ValidPost(v, bracket);
        p.Set(r.field, r.value);
        const auto [code, answer] = Post("/cgi-bin/entry.pl", PostBody(p, r.sent));
        EXPECT_TRUE(answer.contains(r.refusal)) << code << answer.toStdString();
    }
    // Posts in UTF-8 whose text the pool cannot keep, or that is no UTF-8 at all, and a sign of
    // no character set the page sends.
    const EntryPost p = ValidPost(v, bracket);
    const QByteArray utf8 = PostBody(p, FormSent::Utf8);
    const std::pair<QByteArray, QByteArray> bad[] = {
        {QByteArray(utf8).replace("PLAYERID=Pat+Doe", "PLAYERID=" + cyrillic.toPercentEncoding()), "Name"},
        {QByteArray(utf8).replace("PLAYERID=Pat+Doe", "PLAYERID=Caf%E9"), "Name"},
        {PostBody(p, FormSent::NoSign) + "&" + kEntryCharsetSignField + "=%26%23233%3B", "The entry"},
    };
    for (const auto& [body, what] : bad) {
        ASSERT_NE(body, utf8);
        const auto [code, answer] = Post("/cgi-bin/entry.pl", body);
        EXPECT_TRUE(answer.contains(cannotStore(what))) << code << answer.toStdString();
    }
    EXPECT_EQ(ReadFile(v.dataFile), before);
}

// A letter written as its letter and a combining mark, as some programs and file names keep it:
// a browser posts the mark from the page's form as a character reference ("Zoe&#776;"), a client
// that sends UTF-8 as its bytes. The script stores the letter it makes when the pool's code page
// has it, as the pool manager's text boxes take it, and refuses a mark that makes none there,
// naming the field.
TEST_F(EntryScriptServerTest, ALetterWrittenWithACombiningMarkIsStoredAsTheLetterItMakes) {
    EntryScriptValues v = TestValues(8);  // Name, E-Mail, Phone, Office on the page
    ASSERT_TRUE(ServeScript(v)) << server.ErrorLog().toStdString();
    std::mt19937 rng(43);
    const EntryBracket bracket = RandomBracket(v, rng);
    const auto cannotStore = [](const QByteArray& what) {
        return "\r\n<H4>" + what + " holds characters this pool cannot store.</H4>\r\n";
    };
    const struct {
        const char* what;
        QByteArray field, posted;
        FormSent sent;      // Utf8: the value as its UTF-8 bytes
        QByteArray stored;  // in the code page; empty: refused
        QByteArray refusal = {};
    } cases[] = {
        {"a reference from the page's form", "PLAYERID", "Zoe&#776;", FormSent::PageCodePage, "Zo\xeb"},
        {"the mark's UTF-8 bytes", "PLAYERID", "Zoe\xcc\x88 Smith", FormSent::Utf8, "Zo\xeb Smith"},
        {"an acute on a capital", "PLAYERINFO1", "A&#769;lvarez", FormSent::PageCodePage, "\xc1lvarez"},
        {"a hexadecimal reference, no sign", "PLAYERINFO2", "No&#X0303;o", FormSent::NoSign, "N\xf5o"},
        {"a caron, in the comment", "PLAYERCOMMENT", "S&#780;kola &#8491;", FormSent::PageCodePage, "\x8akola \xc5"},
        {"a mark of a letter the code page lacks",
         "PLAYERID",
         "z&#775;",
         FormSent::PageCodePage,
         {},
         cannotStore("Name")},
        {"the same in UTF-8", "PLAYERINFO3", "Zo\xc5\xbc z\xcc\x87", FormSent::Utf8, {}, cannotStore("Office")},
        {"a mark on no letter", "PLAYERINFO1", "&#776;x", FormSent::PageCodePage, {}, cannotStore("E-Mail")},
    };
    QList<QByteArray> records;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EntryPost p = ValidPost(v, bracket);
        p.Set("PLAYERID", "Player " + QByteArray::number(records.size() + 1));
        p.Set(c.field, c.posted);
        // A client that sends UTF-8 sends the page's sign that way too (every other value is ASCII).
        if (c.sent == FormSent::Utf8) p.Set(kEntryCharsetSignField, "\xc3\xa9");
        const QByteArray body = c.sent == FormSent::Utf8 ? p.Body() : PostBody(p, c.sent);
        const QByteArray before = ReadFile(v.dataFile);
        const auto [status, page] = Post("/cgi-bin/entry.pl", body);
        EXPECT_EQ(status, 200);
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(page.contains(c.refusal)) << page.toStdString();
            EXPECT_EQ(ReadFile(v.dataFile), before);
            continue;
        }
        p.Set(c.field, c.stored);
        records << ExpectedRecord(v, p);
        EXPECT_TRUE(page.contains(records.last())) << page.left(2000).toStdString();
        EXPECT_TRUE(ReadFile(v.dataFile).contains("\r\n" + records.last())) << ReadFile(v.dataFile).toStdString();
    }
    EXPECT_EQ(ReadFile(v.dataFile).count("PLAYERID="), records.size());
}

// The script composes as the pool manager's text boxes do: every letter with a combining mark and
// every other character that a text box takes for a letter of the code page, posted in a comment as
// the page's form sends it (the marks as references) and as a client that sends UTF-8 does, is
// stored as the letter the box makes of it.
TEST_F(EntryScriptServerTest, TheScriptComposesEveryLetterAsTheTextBoxesDo) {
    EntryScriptValues v = TestValues(8);
    ASSERT_TRUE(ServeScript(v)) << server.ErrorLog().toStdString();
    std::mt19937 rng(47);
    const EntryBracket bracket = RandomBracket(v, rng);
    QStringList written;
    const auto takeIfComposed = [&](const QString& sequence) {
        if (!FitsCp1252(sequence) && FitsCp1252(Composed(sequence))) written << sequence;
    };
    for (char16_t letter = 'A'; letter <= 'z'; ++letter) {
        if (!QChar(letter).isLetter()) continue;
        for (char16_t mark = 0x300; mark < 0x370; ++mark) takeIfComposed(QString(QChar(letter)) + QChar(mark));
    }
    for (uint c = 0x80; c <= 0xFFFF; ++c)
        if (!QChar::isSurrogate(c)) takeIfComposed(QString(QChar(static_cast<char16_t>(c))));
    ASSERT_GE(written.size(), 60);
    const QString text = written.join(' ');
    const std::optional<QByteArray> inBox = ToCp1252(Composed(text));
    ASSERT_TRUE(inBox);
    ASSERT_LE(inBox->size(), kEntryCommentLimit);
    for (const FormSent sent : {FormSent::PageCodePage, FormSent::Utf8}) {
        SCOPED_TRACE(sent == FormSent::Utf8 ? "UTF-8" : "the page's code page");
        EntryPost p = ValidPost(v, bracket);
        p.Set("PLAYERCOMMENT", sent == FormSent::Utf8 ? text.toUtf8() : ToCp1252WithReferences(text));
        if (sent == FormSent::Utf8) p.Set(kEntryCharsetSignField, "\xc3\xa9");
        const auto [status, page] = Post("/cgi-bin/entry.pl", sent == FormSent::Utf8 ? p.Body() : PostBody(p, sent));
        EXPECT_EQ(status, 200);
        p.Set("PLAYERCOMMENT", *inBox);
        EXPECT_TRUE(ReadFile(v.dataFile).contains(ExpectedRecord(v, p))) << page.toStdString();
    }
}

// Each refusal of what a player typed names the field by its label on the page; a value the player
// does not see there (the page's own fields, or one a hand-made post adds) is the entry's. When
// several fields are at fault, the first on the page is named, the player's before the page's own.
TEST_F(EntryScriptServerTest, EachRefusalNamesItsFieldByItsLabelOnThePage) {
    EntryScriptValues v = TestValues(8);  // Name, E-Mail, Phone, Office on the page; fields 4 and 5 not
    ASSERT_TRUE(ServeScript(v)) << server.ErrorLog().toStdString();
    std::mt19937 rng(41);
    const EntryBracket bracket = RandomBracket(v, rng);
    const auto cannotStore = [](const QByteArray& what) {
        return "<H4>" + what + " holds characters this pool cannot store.</H4>";
    };
    // What in a value cannot be accepted is named: a character, a record key, the end of the
    // receipt's comment block.
    const auto notAccepted = [](const QByteArray& what, const QByteArray& part) {
        return "<H4>" + what + " holds " + part + ", which cannot be accepted.</H4>";
    };
    const QByteArray privet = QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442").toUtf8();
    const QByteArray privetReferences = "&#1055;&#1088;&#1080;&#1074;&#1077;&#1090;";
    struct Case {
        std::string what;
        QList<QPair<QByteArray, QByteArray>> fields;  // set on a valid post
        FormSent sent;
        QByteArray refusal;
    };
    std::vector<Case> cases = {
        {"comment in UTF-8", {{"PLAYERCOMMENT", privet}}, FormSent::Utf8, cannotStore("The comment")},
        {"comment as references",
         {{"PLAYERCOMMENT", privetReferences}},
         FormSent::PageCodePage,
         cannotStore("The comment")},
        {"name in UTF-8", {{"PLAYERID", privet}}, FormSent::Utf8, cannotStore("Name")},
        {"e-mail as references", {{"PLAYERINFO1", "x&#x418;"}}, FormSent::NoSign, cannotStore("E-Mail")},
        {"office as references", {{"PLAYERINFO3", "&#8364;5"}}, FormSent::PageCodePage, cannotStore("Office")},
        {"a sign of no character set", {{kEntryCharsetSignField, "e"}}, FormSent::NoSign, cannotStore("The entry")},
        {"phone with a line break",
         {{"PLAYERINFO2", "555\r\nSECTION=HEADER"}},
         FormSent::PageCodePage,
         notAccepted("Phone", "a line break")},
        {"tie breaker with a tab",
         {{"TIEBREAKER", "14\t1"}},
         FormSent::PageCodePage,
         notAccepted("Tie Breaker", "a tab")},
        {"name holding a record key",
         {{"PLAYERID", "Pat,TIMESTAMP=x"}},
         FormSent::PageCodePage,
         notAccepted("Name", "&quot;TIMESTAMP=&quot;")},
        {"comment ending the data block",
         {{"PLAYERCOMMENT", "Good luck -->"}},
         FormSent::PageCodePage,
         notAccepted("The comment", "&quot;--&gt;&quot;")},
        {"comment holding a pick's key",
         {{"PLAYERCOMMENT", "see G12=5"}},
         FormSent::PageCodePage,
         notAccepted("The comment", "&quot;G12=&quot;")},
        {"field 4, not on the page",
         {{"PLAYERINFO4", "Y\n"}},
         FormSent::PageCodePage,
         notAccepted("The entry's field PLAYERINFO4", "a line break")},
        {"the page's title",
         {{"TITLE", "Entry\n"}},
         FormSent::PageCodePage,
         notAccepted("The entry's field TITLE", "a line break")},
        {"name and comment", {{"PLAYERCOMMENT", privet}, {"PLAYERID", privet}}, FormSent::Utf8, cannotStore("Name")},
        {"title and comment",
         {{"TITLE", "Entry\x01"}, {"PLAYERCOMMENT", "Hi\x01"}},
         FormSent::PageCodePage,
         notAccepted("The comment", "a control character (U+0001)")},
    };
    // Every byte the code page leaves undefined, NUL and a line break in the comment.
    for (const char* cut : {"\x81", "\x8d", "\x8f", "\x90", "\x9d"})
        cases.push_back(
            {"comment with " + QByteArray(cut).toHex().toStdString(),
             {{"PLAYERCOMMENT", "Paid" + QByteArray(cut) + "5"}},
             FormSent::PageCodePage,
             notAccepted("The comment", "a control character (U+00" + QByteArray(cut).toHex().toUpper() + ")")});
    cases.push_back({"comment with a line break",
                     {{"PLAYERCOMMENT", "Paid\r\n5"}},
                     FormSent::PageCodePage,
                     notAccepted("The comment", "a line break")});
    cases.push_back({"comment with NUL",
                     {{"PLAYERCOMMENT", QByteArray("Paid\0"
                                                   "5",
                                                   6)}},
                     FormSent::PageCodePage,
                     notAccepted("The comment", "a control character (U+0000)")});
    // A page published before the check number changed: it is out of date.
    cases.push_back({"an out-of-date page",
                     {{"VALID", "12345"}},
                     FormSent::PageCodePage,
                     "<H4>The entry page you used is out of date.</H4>\r\nPlease reload the entry page, then make "
                     "your picks and send them again."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryPost p = ValidPost(v, bracket);
        for (const auto& [field, value] : c.fields) p.Set(field, value);
        // Text in UTF-8 is given as such (Cyrillic has no code page bytes to convert).
        if (c.sent == FormSent::Utf8) p.Set(kEntryCharsetSignField, "\xc3\xa9");
        const QByteArray body = c.sent == FormSent::Utf8 ? p.Body() : PostBody(p, c.sent);
        const auto [status, page] = Post("/cgi-bin/entry.pl", body);
        EXPECT_TRUE(page.contains("\r\n" + c.refusal + "\r\n")) << status << page.toStdString();
    }
    EXPECT_FALSE(QFile::exists(v.dataFile));
}

// The organiser's side end to end: the pool's entry page and Perl script generated as the Deploy
// via Web wizard has them written (Advanced, Perl) into the server's document root, the page's
// form sent as a browser sends it, and what the script stored loaded by the web picks loader.
class EntryPageRoundTripTest : public EntryScriptServerTest {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    EntryScriptValues values;

    void SetUp() override {
        NewPool(ctx);
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.ReportDefault = "0";
        ctx.settings.WebDisplay = "0";
        SetupRecord& s = ctx.pool.Setup;
        const Pool fixture = MakeFixturePool(16);
        ctx.pool.Pairings = fixture.Pairings;
        s.PoolSize = s.SetupPoolSize = s.TourneySize = 16;
        const char* regions[] = {"East", "West", "South", "Midwest"};
        for (std::size_t r = 0; r < 4; ++r) s.RegionNames[r].Set(regions[r]);
        SetFlag(s.EntryStyle, "N");
        s.TourneyName.Set("Spring Classic");
        s.TieBreakers = {1, 0, 0};
        s.PlayerIDCaption.Set("Name");
        const char* captions[] = {"E-Mail", "Phone", "Office", "Paid", "Lunch"};
        for (std::size_t i = 0; i < 5; ++i) s.PlayerInfoCaptions[i].Set(captions[i]);

        engine.entryService.CheckNumber = "40417";
        engine.PairingsIncomplete = false;
        engine.RegisterWriter("TE", WritePickSheetReport);
        EntryPageOptions& o = engine.entryPage;
        o.WebFolder = folder.Path("www");
        o.WebMethod = "A";
        o.ScriptPath = "/";
        o.ScriptFile = "entry.pl";
        o.SendTo = "pool@example.test";
        o.IncludeInfo = {1, 1, 0, 0, 0};
        o.RequireInfo = {1, 0, 0, 0, 0};
        o.AllowComments = 1;
        o.TeamSelection = "D";

        values = EntryScriptValuesOf(ctx.pool);
        values.perlLine = "#!/usr/bin/perl";
        values.dataFile = folder.Path("private/") + "picks.kvw";
        values.validNumber = engine.entryService.CheckNumber;
        values.sendTo = o.SendTo;
        values.allowComments = true;
        values.infoIncluded = {true, true, false, false, false};
        values.infoRequired = {true, false, false, false, false};
    }

    // The page's action and the body a browser posts from it, with `set` typed in.
    std::pair<QString, QByteArray> FilledForm(const QString& page, const QStringList& set) {
        QStringList args = {QStringLiteral(KV_WEB_TEST_DIR "/page_form.py"), page};
        for (const QString& s : set) args << "--set" << s;
        QProcess p;
        p.start("python3", args);
        p.waitForFinished(test::kPatienceMs);
        const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        if (lines.size() < 2) return {};
        return {QString::fromLatin1(lines[0]), lines[1]};
    }

    // A player in chromium on the generated 16-team entry page (the browser driver's case): what
    // the player types and the comment given when the page asks for one.
    QJsonObject BrowserPlayer(const QString& name, const QJsonObject& typed, const QString& comment) {
        return QJsonObject{{"name", name},
                           {"url", QString("http://127.0.0.1:%1/%2").arg(port).arg(engine.Run().CurrentPageFile)},
                           {"pointAndClick", false},
                           {"poolSize", 16},
                           {"firstGame", 49},
                           {"lastGame", 63},
                           {"pending", false},
                           {"typed", typed},
                           {"commentText", comment}};
    }

    // The players of the plan in chromium, each case's outcome; none after the failure when the
    // browser could not run them.
    QJsonArray RunPlayers(const QJsonArray& plan) {
        QString failure;
        const std::optional<QJsonArray> ran = RunBrowserCases(KV_ENTRY_BROWSER_SCRIPT, plan, folder, &failure);
        EXPECT_TRUE(ran) << failure.toStdString();
        return ran.value_or(QJsonArray{});
    }

    // The file loaded by the web picks loader into a copy of the pool without players: the
    // players it stored. The players' comments arrive with their entries.
    PlayerTable Loaded(const QString& path,
                       const QStringList& comments = {"Doe, Pat had the following comment:\r\n\r\nGo <team> & co"}) {
        FakeUserInterface loaderUi;
        AppContext loader{loaderUi};
        loader.pool = ctx.pool;
        loader.settings.ImportStatsWarning = "N";
        WebPicksSession session(loader, "W", path);
        EXPECT_TRUE(session.Analyze()) << loaderUi.BoxTexts().join(" | ").toStdString();
        WebPicksSession::ImportHooks hooks;
        hooks.tree.addPlayerNode = [](const QString&, int) {};
        EXPECT_TRUE(session.Import(hooks));
        EXPECT_EQ(session.bad, 0) << session.badPlayers.join(" | ").toStdString();
        EXPECT_EQ(loaderUi.BoxTexts(), comments);
        return loader.pool.Players;
    }
};

// The stored winner code of game g for a picked team (slot index): the team's place in its region
// up to the regional finals, then which side of the semifinal or final it came from.
int CodeOfPick(int g, int slotIndex) {
    if (g <= 60) return slotIndex % 16;
    if (g == 61) return slotIndex / 16 == 1 ? 1 : 0;
    if (g == 62) return slotIndex / 16 == 3 ? 1 : 0;
    return slotIndex >= 32 ? 1 : 0;
}

TEST_F(EntryPageRoundTripTest, BrowserPostThroughLighttpdLoadsAsEntered) {
    ASSERT_TRUE(StartServer()) << server.ErrorLog().toStdString();
    ASSERT_TRUE(GenerateEntryPage(engine));
    const QString page = folder.Path("www/") + engine.Run().CurrentPageFile;
    ASSERT_TRUE(QFile::exists(page)) << page.toStdString();
    ASSERT_TRUE(WritePerlEntryScript(folder.Path("www/entry.pl"), values));
    // The page and the script, as published, tell the number they carry.
    EXPECT_EQ(CarriedCheckNumber(ReadFile(page)), "40417");
    EXPECT_EQ(CarriedCheckNumber(ReadFile(folder.Path("www/entry.pl"))), "40417");

    std::mt19937 rng(31);
    const EntryBracket bracket = RandomBracket(values, rng);
    QStringList typed = {"PLAYERID=Doe, Pat", "PLAYERINFO1=pat@example.test", "PLAYERINFO2=555 <b>0101</b>",
                         "TIEBREAKER=141", "PLAYERCOMMENT=Go <team> & co"};
    for (int g = 49; g <= 63; ++g) {
        ASSERT_GE(bracket.pick[g], 0);
        ASSERT_LT(bracket.pick[g], 64) << g;
        typed << QStringLiteral("PICK%1=%2").arg(g).arg(bracket.pick[g]);
    }
    const auto [action, body] = FilledForm(page, typed);
    EXPECT_EQ(action, "/entry.pl");
    const auto [status, receipt] = Post(action, body);
    ASSERT_EQ(status, 200);
    ASSERT_TRUE(receipt.startsWith("<HTML>\r\n<!-- WEB PICK DATA\r\nSECTION=HEADER\r\n")) << receipt.left(300).toStdString();
    // The record rides in the receipt's data comment as typed; the page shows the player escaped.
    const QByteArray shown = receipt.mid(receipt.indexOf("-->"));
    EXPECT_TRUE(shown.contains("nowrap>555 &lt;b&gt;0101&lt;/b&gt;</TD>"));
    EXPECT_FALSE(shown.contains("<b>"));
    ASSERT_FALSE(ReadFile(values.dataFile).isEmpty());
    EXPECT_FALSE(QFile::exists(folder.Path("www/picks.kvw")));

    // The data file and the player's saved receipt each load the one player as typed.
    const QString savedReceipt = folder.Path("receipt.html");
    ASSERT_TRUE(WriteAll(savedReceipt, receipt));
    for (const QString& path : {values.dataFile, savedReceipt}) {
        SCOPED_TRACE(path.toStdString());
        const PlayerTable players = Loaded(path);
        ASSERT_EQ(players.PlayerCount, 1);
        EXPECT_EQ(players.PlayerID[1].Trimmed(), "Doe, Pat");
        EXPECT_EQ(players.PlayerInfo1[1].Trimmed(), "pat@example.test");
        EXPECT_EQ(players.PlayerInfo2[1].Trimmed(), "555 <b>0101</b>");
        EXPECT_EQ(players.Picks[1][63], 141);
        for (int g = 49; g <= 63; ++g)
            EXPECT_EQ(players.Picks[1][static_cast<std::size_t>(g - 1)], CodeOfPick(g, bracket.pick[g])) << "game " << g;
        // The games before the pool's first round come from the pool's results.
        for (int g = 1; g < 49; ++g)
            EXPECT_EQ(players.Picks[1][static_cast<std::size_t>(g - 1)], ctx.pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)]);
    }

    // A final pick of a team that reached no semifinal is refused, and the file is left alone.
    const QByteArray data = ReadFile(values.dataFile);
    int outsider = bracket.pick[49];
    for (int g = 50; outsider == bracket.pick[61] || outsider == bracket.pick[62]; ++g) outsider = bracket.pick[g];
    typed.last() = QStringLiteral("PICK63=%1").arg(outsider);
    const auto [badAction, badBody] = FilledForm(page, typed);
    const auto [badStatus, refusal] = Post(badAction, badBody);
    EXPECT_TRUE(refusal.contains("Invalid Game 15 pick found.")) << badStatus << refusal.left(400).toStdString();
    EXPECT_EQ(ReadFile(values.dataFile), data);
}

// The region names down the bracket's region columns of a page: each column's letters in order,
// their character references read (a line with no letter is a blank).
QStringList RegionColumns(const QByteArray& page) {
    static const QRegularExpression column(
        QStringLiteral("align=\"[Cc]enter\" rowspan=\"[0-9]+\" nowrap>(.*?)</[Tt][Dd]>"),
        QRegularExpression::DotMatchesEverythingOption);
    QStringList columns;
    for (QRegularExpressionMatchIterator it = column.globalMatch(QString::fromLatin1(page)); it.hasNext();) {
        QString letters;
        for (const QString& line : it.next().captured(1).split(QRegularExpression("<[Bb][Rr]>")))
            letters += FromCharacterReferences(line.trimmed()).isEmpty() ? QStringLiteral(" ")
                                                                         : FromCharacterReferences(line.trimmed());
        columns << letters.trimmed();
    }
    return columns;
}

// A region's name on the receipt is in capitals letter for letter as the entry page shows it:
// "côte" reads "CÔTE" on both, and so does every other lowercase letter of the code page.
TEST_F(EntryPageRoundTripTest, TheReceiptShowsTheRegionsAsThePageDoes) {
    ASSERT_TRUE(StartServer()) << server.ErrorLog().toStdString();
    const char* regions[] = {"c\u00f4te", "\u00e0\u00e9\u00ee\u00f5\u00fc\u00fe\u00ff",
                             "\u0161\u0153\u017e\u0192\u00b5", "Nord-Est"};
    for (std::size_t r = 0; r < 4; ++r) ctx.pool.Setup.RegionNames[r].Set(QString::fromUtf8(regions[r]));
    ctx.pool.Report.IncludeRegionNames.Set("Y");
    values = EntryScriptValuesOf(ctx.pool);
    values.perlLine = "#!/usr/bin/perl";
    values.dataFile = folder.Path("private/") + "picks.kvw";
    values.validNumber = engine.entryService.CheckNumber;
    values.sendTo = engine.entryPage.SendTo;
    values.allowComments = true;
    values.infoIncluded = {true, true, false, false, false};
    values.infoRequired = {true, false, false, false, false};
    ASSERT_TRUE(GenerateEntryPage(engine));
    const QString page = folder.Path("www/") + engine.Run().CurrentPageFile;
    ASSERT_TRUE(WritePerlEntryScript(folder.Path("www/entry.pl"), values));
    std::mt19937 rng(7);
    const EntryBracket bracket = RandomBracket(values, rng);
    QStringList typed = {"PLAYERID=Doe, Pat", "PLAYERINFO1=pat@example.test", "TIEBREAKER=141"};
    for (int g = 49; g <= 63; ++g) typed << QStringLiteral("PICK%1=%2").arg(g).arg(bracket.pick[g]);
    const auto [action, body] = FilledForm(page, typed);
    const auto [status, receipt] = Post(action, body);
    ASSERT_EQ(status, 200) << receipt.toStdString();
    const QStringList shown = RegionColumns(ReadFile(page));
    ASSERT_EQ(shown.size(), 4) << ReadFile(page).toStdString();
    EXPECT_EQ(shown[0], QString::fromUtf8("C\u00d4TE"));
    EXPECT_EQ(RegionColumns(receipt), shown) << receipt.toStdString();
}

// Players in chromium on the pool's entry page, posting to the pool's Perl script: a name in
// letters the pool's code page lacks is refused with a page that says so and nothing is stored; a
// name in letters it has is stored and loads exactly.
TEST_F(EntryPageRoundTripTest, ChromiumPostsInThePagesCharacterSetAndTheScriptRefusesWhatItCannotStore) {
    ASSERT_TRUE(StartServer()) << server.ErrorLog().toStdString();
    ASSERT_TRUE(GenerateEntryPage(engine));
    ASSERT_TRUE(WritePerlEntryScript(folder.Path("www/entry.pl"), values));
    const QString cyrillic = QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432,\u041f\u0451\u0442\u0440");
    const QString latin = QString::fromUtf8("\u00d1\u00fa\u00f1ez,In\u00e9s");
    QJsonArray plan;
    const QString longComment(kEntryCommentLimit + 1, 'c');
    for (const auto& [name, id] :
         {std::pair{"cyrillic", cyrillic}, std::pair{"latin", latin}, std::pair{"long comment", QString("Doe, Pat")}}) {
        const bool tooLong = QString(name) == "long comment";
        QJsonObject player = BrowserPlayer(
            name, QJsonObject{{"PLAYERID", id}, {"PLAYERINFO1", "pat@example.test"}, {"TIEBREAKER", "141"}},
            tooLong ? longComment : QString::fromUtf8("Caf\u00e9 \u20ac5"));
        player["refusedAtSubmit"] = tooLong;
        plan.append(player);
    }
    QString failure;
    const std::optional<QJsonArray> ran = RunBrowserCases(KV_ENTRY_BROWSER_SCRIPT, plan, folder, &failure);
    ASSERT_TRUE(ran) << failure.toStdString();
    const QJsonArray& cases = *ran;
    ASSERT_EQ(cases.size(), 3);
    for (int i : {0, 1}) EXPECT_TRUE(cases[i].toObject()["submitted"].toObject()["navigated"].toBool()) << i;
    // The page refuses a comment longer than its limit before it posts.
    const QJsonObject tooLong = cases[2].toObject()["submitted"].toObject();
    EXPECT_EQ(tooLong["alerts"].toArray(), QJsonArray{" Your message may be at most 255 characters long."});
    EXPECT_FALSE(tooLong["navigated"].toBool());

    const QString refused = cases[0].toObject()["answer"].toString();
    EXPECT_TRUE(refused.contains("Name holds characters this pool cannot store.")) << refused.toStdString();
    EXPECT_TRUE(refused.contains("Western European character set (Windows-1252)"));
    EXPECT_TRUE(cases[1].toObject()["answer"].toString().contains(latin)) << "the receipt names the player";

    // Only the Latin name's entry was stored, and it loads as typed, comment and all.
    const QByteArray data = ReadFile(values.dataFile);
    EXPECT_EQ(data.count("PLAYERID="), 1);
    EXPECT_FALSE(data.contains("&#"));
    const PlayerTable players =
        Loaded(values.dataFile, {latin + QString::fromUtf8(" had the following comment:\r\n\r\nCaf\u00e9 \u20ac5")});
    ASSERT_EQ(players.PlayerCount, 1);
    EXPECT_EQ(players.PlayerID[1].Trimmed(), latin);
}

// Players in chromium who paste a name whose accent is written as a letter and a combining mark:
// the page shows the letter, chromium posts the mark as a character reference from the page's
// form (or as UTF-8 from a client that sends the form so), and the script stores the letter; a mark
// that makes no letter of the pool's code page is refused, naming the field.
TEST_F(EntryPageRoundTripTest, ChromiumPostsADecomposedNameAndTheScriptStoresTheLetterItShows) {
    ASSERT_TRUE(StartServer()) << server.ErrorLog().toStdString();
    ASSERT_TRUE(GenerateEntryPage(engine));
    ASSERT_TRUE(WritePerlEntryScript(folder.Path("www/entry.pl"), values));
    const struct {
        const char* name;
        QString id;
        const char* sends;  // the character set the client sends the form in; "": the form's own
    } players[] = {
        {"the page's character set", QString::fromUtf8("Zoe\u0308 Smith"), ""},
        {"UTF-8 client", QString::fromUtf8("A\u0301lvarez, Ine\u0301s"), "UTF-8"},
        {"a mark of no letter of the code page", QString::fromUtf8("Z\u0307ofia"), ""},
    };
    QJsonArray plan;
    for (const auto& p : players) {
        QJsonObject player = BrowserPlayer(
            p.name, QJsonObject{{"PLAYERID", p.id}, {"PLAYERINFO1", "pat@example.test"}, {"TIEBREAKER", "141"}}, "");
        player["sendsCharset"] = p.sends;
        plan.append(player);
    }
    const QJsonArray ran = RunPlayers(plan);
    ASSERT_EQ(ran.size(), 3);
    for (qsizetype i = 0; i < ran.size(); ++i)
        EXPECT_TRUE(ran.at(i).toObject()["submitted"].toObject()["navigated"].toBool()) << i;
    const QString zoe = QString::fromUtf8("Zo\u00eb Smith"), alvarez = QString::fromUtf8("\u00c1lvarez, In\u00e9s");
    EXPECT_TRUE(ran.at(0).toObject()["answer"].toString().contains(zoe)) << "the receipt names the player";
    EXPECT_TRUE(ran.at(1).toObject()["answer"].toString().contains(alvarez));
    EXPECT_TRUE(ran.at(2).toObject()["answer"].toString().contains("Name holds characters this pool cannot store."));

    const QByteArray data = ReadFile(values.dataFile);
    EXPECT_EQ(data.count("PLAYERID="), 2);
    EXPECT_TRUE(data.contains("PLAYERID=Zo\xeb Smith,PLAYERINFO1=pat@example.test,")) << data.toStdString();
    EXPECT_TRUE(data.contains("PLAYERID=\xc1lvarez, In\xe9s,PLAYERINFO1=pat@example.test,")) << data.toStdString();
    const PlayerTable loaded = Loaded(values.dataFile, {});
    ASSERT_EQ(loaded.PlayerCount, 2);
    EXPECT_EQ(loaded.PlayerID[1].Trimmed(), zoe);
    EXPECT_EQ(loaded.PlayerID[2].Trimmed(), alvarez);
}

// Players in chromium on the entry page as served by a server that calls every page UTF-8 (as
// Debian's lighttpd does): the page shows the pool's accented names right; what a client that
// sends the form in UTF-8 types is stored in the pool's code page exactly as what a client that
// keeps to the form's character set types; a name the pool cannot keep is still refused.
TEST_F(EntryPageRoundTripTest, ChromiumOnAPageServedAsUtf8StoresWhatEitherClientTyped) {
    server.htmlType = "text/html; charset=utf-8";
    ASSERT_TRUE(StartServer()) << server.ErrorLog().toStdString();
    const QString tourney = QString::fromUtf8("Coupe d'\u00c9t\u00e9");
    ctx.pool.Setup.TourneyName.Set(tourney);
    ASSERT_TRUE(GenerateEntryPage(engine));
    ASSERT_TRUE(WritePerlEntryScript(folder.Path("www/entry.pl"), values));
    const QString cafe = QString::fromUtf8("CAF\u00c9\u2019S POOL");
    const QString andre = QString::fromUtf8("ANDR\u00c9\u00a0SMITH");
    const QString ok = QString::fromUtf8("caf\u00e9\u00a1\u00bf ok");
    const QString cyrillic = QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432");
    const struct {
        const char* name;
        QString id, phone, comment;
        const char* sends;  // the character set the client sends the form in; "": the form's own
    } players[] = {
        {"UTF-8 client", cafe, andre, ok, "UTF-8"},
        {"page's character set", andre, cafe, ok, ""},
        {"UTF-8 client, Cyrillic", cyrillic, "555", "", "UTF-8"},
    };
    QJsonArray plan;
    for (const auto& p : players) {
        QJsonObject player = BrowserPlayer(p.name,
                                           QJsonObject{{"PLAYERID", p.id},
                                                       {"PLAYERINFO1", "pat@example.test"},
                                                       {"PLAYERINFO2", p.phone},
                                                       {"TIEBREAKER", "141"}},
                                           p.comment);
        player["sendsCharset"] = p.sends;
        plan.append(player);
    }
    const QJsonArray ran = RunPlayers(plan);
    ASSERT_EQ(ran.size(), 3);
    for (qsizetype i = 0; i < ran.size(); ++i) {
        const QJsonObject r = ran.at(i).toObject();
        SCOPED_TRACE(r["name"].toString().toStdString());
        EXPECT_TRUE(r["errors"].toArray().isEmpty()) << QJsonDocument(r["errors"].toArray()).toJson().toStdString();
        // The page as the browser read it: its text right although the server said UTF-8.
        EXPECT_EQ(r["loaded"].toObject()["TOURNEYNAME"].toString(), tourney);
        EXPECT_TRUE(r["submitted"].toObject()["navigated"].toBool());
    }
    EXPECT_TRUE(ran.at(0).toObject()["answer"].toString().contains(cafe)) << "the receipt names the player";
    EXPECT_TRUE(ran.at(1).toObject()["answer"].toString().contains(andre));
    EXPECT_TRUE(ran.at(2).toObject()["answer"].toString().contains("Name holds characters this pool cannot store."));

    const QByteArray data = ReadFile(values.dataFile);
    EXPECT_EQ(data.count("PLAYERID="), 2);
    EXPECT_TRUE(
        data.contains("PLAYERID=CAF\xc9\x92S POOL,PLAYERINFO1=pat@example.test,PLAYERINFO2=ANDR\xc9\xa0SMITH,"));
    EXPECT_TRUE(
        data.contains("PLAYERID=ANDR\xc9\xa0SMITH,PLAYERINFO1=pat@example.test,PLAYERINFO2=CAF\xc9\x92S POOL,"));
    EXPECT_EQ(data.count(",PLAYERCOMMENT=caf\xe9\xa1\xbf ok,TIMESTAMP="), 2);

    // Both load as typed.
    const PlayerTable loaded = Loaded(values.dataFile, {cafe + " had the following comment:\r\n\r\n" + ok,
                                                        andre + " had the following comment:\r\n\r\n" + ok});
    ASSERT_EQ(loaded.PlayerCount, 2);
    EXPECT_EQ(loaded.PlayerID[1].Trimmed(), cafe);
    EXPECT_EQ(loaded.PlayerInfo2[1].Trimmed(), andre);
    EXPECT_EQ(loaded.PlayerID[2].Trimmed(), andre);
    EXPECT_EQ(loaded.PlayerInfo2[2].Trimmed(), cafe);
}

}  // namespace
}  // namespace kv::test
