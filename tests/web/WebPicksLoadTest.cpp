#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "FakeUserInterface.h"
#include "WebPicksFixture.h"
#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/EntryPage.h"
#include "platform/DataFolders.h"
#include "web/WebPicksLoad.h"

namespace kv {
namespace {

using test::WebEntry;
using test::WebRecordLine;

const QString kSecondary =
    "A valid section header was not found.\n\nKorvalt Pro will now try a secondary process to identify the file.";
const QString kReview =
    "A valid section header was not found.  Expecting first line to be SECTION=HEADER or <HTML> but found "
    "otherwise.\n\nPlease review this file and make sure it is a valid entry file.";
const QString kProcessedQuestion = "This file has already been processed.\n\nDo you want to process it again?";

QByteArray Entry(const QByteArray& id, int tie = 141) {
    WebEntry e;
    e.id = id;
    e.tieBreaker = QByteArray::number(tie);
    return WebRecordLine(64, e);
}
QByteArray BadEntry(const QByteArray& id) {
    WebEntry e;
    e.id = id;
    e.picks = {5};  // game 1 holds slot indexes 0 and 1 only
    return WebRecordLine(64, e);
}

// A 64-team pool of two players and a folder for the files.
class WebPicksLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
        ctx.settings.ImportStatsWarning = "N";
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.Path(name);
        EXPECT_TRUE(test::WriteAll(path, bytes));
        return path;
    }
    WebPicksSession Session(const QString& path, const QString& mode = "W") { return {ctx, mode, path}; }
    bool Import(WebPicksSession& s, const DuplicateDialog& dialog = {}) {
        WebPicksSession::ImportHooks hooks;
        hooks.tree.addPlayerNode = [this](const QString& id, int row) { nodes << QString("%1@%2").arg(id).arg(row); };
        hooks.dialog = dialog;
        return s.Import(hooks);
    }
    // The new players' IDs as stored, after the two the pool starts with.
    QList<QByteArray> StoredIds() const {
        QList<QByteArray> stored;
        for (int row = 3; row <= ctx.pool.Players.PlayerCount; ++row)
            stored << ctx.pool.Players.PlayerID[row].TrimmedBytes().toByteArray();
        return stored;
    }
    // What an import with its statistics on left: the new players stored byte for byte, the
    // entries listed with their messages, and the counts as the window and the statistics show them.
    void ExpectImported(const WebPicksSession& s, const QList<QByteArray>& stored, const QStringList& messages,
                        qsizetype listed) const {
        EXPECT_EQ(StoredIds(), stored);
        EXPECT_EQ(s.badPlayers, messages);
        EXPECT_EQ(s.good, stored.size());
        EXPECT_EQ(s.bad, listed);
        EXPECT_TRUE(s.statisticsText.contains(
            QString("Imported:  %1      Errors:      %2      Not Processed:      0").arg(stored.size()).arg(listed)))
            << s.statisticsText.toStdString();
    }
    QStringList Ids() const {
        QStringList ids;
        for (int row = 1; row <= ctx.pool.Players.PlayerCount; ++row) ids << ctx.pool.Players.PlayerID[row].Trimmed();
        return ids;
    }

    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    QStringList nodes;
};

TEST_F(WebPicksLoadTest, AnalysisShowsTheHeaderAndCountsEntries) {
    const QString path = Write("entries.kvw", test::WebDataFile(ctx.pool, {Entry("Cy"), Entry("Di")}));
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_EQ(s.total, 2);
    EXPECT_EQ(s.fileKind, WebFileKind::Data);
    EXPECT_TRUE(s.includeTies);
    const QList<QPair<QString, QString>> shown = {
        {"LAB_DataSource", "Office Pool Entries"}, {"LAB_Version", "2002"},       {"LAB_PoolSize", "64"},
        {"LAB_Region1", "East"},                   {"LAB_YourRegion4", "Yours: Midwest"},
        {"LAB_PlayerInfo3", "Field 3"},            {"LAB_Inc5", "Y"},              {"LAB_Req2", "N"},
        {"LAB_IncTies", "Y"},                      {"LAB_ReqTies", "Y"}};
    for (const auto& [label, text] : shown)
        EXPECT_EQ(s.labels.value(label), (WebHeaderLabel{text, false})) << label.toStdString();
    EXPECT_EQ(ui.statusTexts, (QList<QPair<int, QString>>{{1, " Analyzing file..."}, {1, " Ready"}}));
}

// The three line ends, a file ending in empty lines, and the receipt page in both line ends.
TEST_F(WebPicksLoadTest, LineEndsAndLayouts) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList boxes;
        WebLineEnds ends;
        WebFileKind kind;
        int total;
    };
    const QByteArray crlf = test::WebDataFile(ctx.pool, {Entry("Cy"), Entry("Di")});
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    const QByteArray receipt = test::WebReceipt(ctx.pool, Entry("Cy"));
    QByteArray receiptLf = receipt;
    receiptLf.replace("\r\n", "\n");
    const QList<Case> cases = {
        {"CR LF", crlf, {}, WebLineEnds::CrLf, WebFileKind::Data, 2},
        {"LF alone", lf, {}, WebLineEnds::Lf, WebFileKind::Data, 2},
        {"CR alone", cr, {}, WebLineEnds::CrLf, WebFileKind::Data, 2},
        {"empty lines at the end", crlf + "\r\n\r\n\r\n", {}, WebLineEnds::CrLf, WebFileKind::Data, 2},
        {"receipt", receipt, {}, WebLineEnds::CrLf, WebFileKind::Html, 1},
        {"receipt with LF alone", receiptLf, {kSecondary}, WebLineEnds::Lf, WebFileKind::Html, 1},
    };
    for (const Case& c : cases) {
        const qsizetype seen = ui.Boxes().size();
        WebPicksSession s = Session(Write("in.kvw", c.bytes));
        EXPECT_TRUE(s.Analyze()) << c.what;
        EXPECT_EQ(ui.BoxTexts().mid(seen), c.boxes) << c.what;
        EXPECT_EQ(s.total, c.total) << c.what;
        EXPECT_EQ(s.lineEnds, c.ends) << c.what;
        EXPECT_EQ(s.fileKind, c.kind) << c.what;
    }
}

TEST_F(WebPicksLoadTest, FilesThatAreNoEntryFile) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList boxes;
    };
    QByteArray blank = test::WebDataFile(ctx.pool, {Entry("Cy")});
    blank.replace("SECTION=HEADER\r\n", "SECTION=HEADER \r\n");
    QByteArray noComment = test::WebReceipt(ctx.pool, Entry("Cy"));
    noComment.replace("<!-- WEB PICK DATA", "<!-- WEB PICK DATA!");
    const QList<Case> cases = {
        {"a trailing blank on the first line", blank, {kSecondary, kReview}},
        {"no header at all", "Dear organiser,\r\nhere are my picks\r\n", {kSecondary, kReview}},
        {"a receipt whose second line is not the comment", noComment,
         {"A valid section header was not found or the file is corrupted.\n\nExpecting <!-- WEB PICK DATA but found "
          "otherwise."}},
    };
    for (const Case& c : cases) {
        const qsizetype seen = ui.Boxes().size();
        WebPicksSession s = Session(Write("in.kvw", c.bytes));
        EXPECT_FALSE(s.Analyze()) << c.what;
        EXPECT_EQ(ui.BoxTexts().mid(seen), c.boxes) << c.what;
        EXPECT_EQ(s.labels.value("LAB_DataSource"), (WebHeaderLabel{"** ERROR FOUND IN INPUT FILE **", true})) << c.what;
    }
    // An empty file identifies nothing: the missing keys are asked about, and No ends it.
    const qsizetype seen = ui.Boxes().size();
    ui.QueueAnswer(MsgNo);
    WebPicksSession empty = Session(Write("in.kvw", ""));
    EXPECT_FALSE(empty.Analyze());
    EXPECT_EQ(ui.BoxTexts().mid(seen),
              QStringList{"No version number was found.\n\nExpecting: VERSION=2002\n\nContinue anyway?"});
    ui.ExpectQueuesEmpty();
}

// Header values that differ from the pool: the pool's type and size refuse; the rest ask, and No
// marks the value in red.
TEST_F(WebPicksLoadTest, HeaderValueTable) {
    struct Case {
        QByteArray key;
        QByteArray line;
        QString box;
        bool asks;
        QString label;
        QString labelText;
        QByteArray eol = "\r\n";
    };
    const QList<Case> cases = {
        {"POOLTYPE", "POOLTYPE=8",
         "An invalid pool type was found.\n\nExpecting: POOLTYPE=7 instead found:\n\nPOOLTYPE=8\n\nThe pool types must "
         "match in order to load the file into your pool.",
         false, {}, {}},
        {"POOLSIZE", "POOLSIZE=32",
         "An inconsistent pool size was found.\n\nExpecting: POOLSIZE=64 instead found:\n\nPOOLSIZE=32\n\nThe pool "
         "sizes must match in order to load the file into your pool.",
         false, "LAB_PoolSize", "** 32 **"},
        {"TEAMSIZE", "TEAMSIZE=65",
         "An inconsistent pool size was found.\n\nExpecting: TEAMSIZE=64 instead found:\n\nTEAMSIZE=65\n\nLoading picks "
         "where the sizes do not match will cause errors.\n\nContinue anyway?",
         true, "LAB_PoolSize", "** 65 **"},
        {"VERSION", "VERSION=7",
         "An invalid version number was found.\n\nExpecting: VERSION=2002 instead found:\n\nVERSION=7\n\nContinue "
         "anyway?",
         true, "LAB_Version", "** 7 **"},
        {"QUADRANT2", "QUADRANT2=North ",
         "The QUADRANT2 setting in the file does not match the region specified in the pool your are trying to load "
         "into.\n\nLoad Region: North \nYour Region: " +
             QString("West").leftJustified(15) +
             "\n\nLoading picks where the regions do not align will cause errors.\n\nContinue anyway?",
         true, "LAB_Region2", "North "},
        {"INCLUDETIES", "INCLUDETIES=yes",
         "An invalid Include Ties value was found.\n\nExpecting: INCLUDETIES=Y or INCLUDETIES=N instead found:\n\n"
         "INCLUDETIES=yes\n\nContinue anyway?",
         true, "LAB_IncTies", "** yes **"},
        {"PLAYERINFO3INC", "PLAYERINFO3INC=",
         "An invalid Include Player Info3 value was found.\n\nExpecting: PLAYERINFO3INC=Y or PLAYERINFO3INC=N instead "
         "found:\n\nPLAYERINFO3INC=\n\nContinue anyway?",
         true, "LAB_Inc3", "**  **"},
        {"PLAYERINFO2REQ", "PLAYERINFO2REQ=X",
         "An invalid require Player Info2 value was found.\n\nExpecting: PLAYERINFO2REQ=Y or PLAYERINFO2REQ=N instead "
         "found:\n\nPLAYERINFO2REQ=X\n\nContinue anyway?",
         true, "LAB_Req2", "** X **"},
        // A line of a file of LF lines that differs only by a control character shows it.
        {"VERSION", "VERSION=2002\r",
         "An invalid version number was found.\n\nExpecting: VERSION=2002 instead found:\n\nVERSION=2002\\r\n\n"
         "Continue anyway?",
         true, "LAB_Version", "** 2002\r **", "\n"},
        {"INCLUDETIES", "INCLUDETIES=Y\t",
         "An invalid Include Ties value was found.\n\nExpecting: INCLUDETIES=Y or INCLUDETIES=N instead found:\n\n"
         "INCLUDETIES=Y\\t\n\nContinue anyway?",
         true, "LAB_IncTies", "** Y\t **", "\n"},
        {"QUADRANT2", "QUADRANT2=Wes\x1b",
         "The QUADRANT2 setting in the file does not match the region specified in the pool your are trying to load "
         "into.\n\nLoad Region: Wes\\x1B\nYour Region: " +
             QString("West").leftJustified(15) +
             "\n\nLoading picks where the regions do not align will cause errors.\n\nContinue anyway?",
         true, "LAB_Region2", "Wes\x1b", "\n"},
    };
    for (const Case& c : cases) {
        const QByteArray file =
            test::WebDataFile(ctx.pool, {Entry("Cy")}, c.eol, test::WebHeaderLines(ctx.pool, {}, {{c.key, c.line}}));
        const QString path = Write("in.kvw", file);
        for (const int answer : c.asks ? QList<int>{MsgNo, MsgYes} : QList<int>{0}) {
            if (answer) ui.QueueAnswer(answer);
            const qsizetype seen = ui.Boxes().size();
            WebPicksSession s = Session(path);
            const bool ok = s.Analyze();
            EXPECT_EQ(ui.BoxTexts().mid(seen), QStringList{c.box}) << c.key.constData();
            EXPECT_EQ(ok, answer == MsgYes) << c.key.constData();
            if (!ok && !c.label.isEmpty()) {
                EXPECT_EQ(s.labels.value(c.label), (WebHeaderLabel{c.labelText, true})) << c.key.constData();
            }
            if (answer) {
                EXPECT_EQ(ui.LastBox().title, "Load Web Picks");
            }
        }
    }
    ui.ExpectQueuesEmpty();
}

// Each header key left out: the pool's type and size refuse, the others ask.
TEST_F(WebPicksLoadTest, MissingHeaderKeyTable) {
    struct Case {
        QString key;
        QString box;
        QString label;
        QString labelText;
    };
    QList<Case> cases = {
        {"VERSION", "No version number was found.\n\nExpecting: VERSION=2002\n\nContinue anyway?", "LAB_Version",
         "** NONE **"},
        {"POOLTYPE",
         "No pool type was found.\n\nExpecting: POOLTYPE=7\n\nThe pool type is required in order to load the file into "
         "your pool.",
         {}, {}},
        {"POOLSIZE",
         "No pool size was found.\n\nExpecting: POOLSIZE=64\n\nThe pool size is required in order to load the file "
         "into your pool.",
         "LAB_PoolSize", "** NONE **"},
        {"TEAMSIZE", "No pool size was found.\n\nExpecting: TEAMSIZE=64\n\nLoading picks may cause errors.\n\nContinue anyway?",
         "LAB_PoolSize", "** NONE **"},
        {"SECTION=DATA", "No SECTION=DATA entry was found.\n\nContinue anyway?", {}, {}},
        {"TITLE", "No TITLE entry was found.\n\nContinue anyway?", "LAB_DataSource", "** ERROR FOUND IN INPUT FILE **"},
        {"QUADRANT3", "No REGION3 entry was found.\n\nContinue anyway?", "LAB_Region3", "** NONE **"},
        {"INCLUDETIES", "No INCLUDETIES entry was found.\n\nContinue anyway?", "LAB_IncTies", "NONE"},
        {"PLAYERINFO4INC", "No PLAYERINFO4INC entry was found.\n\nContinue anyway?", "LAB_Inc4", "NONE"},
        {"PLAYERINFO1REQ", "No PLAYERINFO1REQ entry was found.\n\nContinue anyway?", "LAB_Req1", "NONE"},
    };
    for (const Case& c : cases) {
        QByteArray file;
        if (c.key == "SECTION=DATA") {
            file = test::WebDataFile(ctx.pool, {});
            file.replace("SECTION=DATA\r\n", "");
        } else {
            file = test::WebDataFile(ctx.pool, {Entry("Cy")}, "\r\n", test::WebHeaderLines(ctx.pool, {c.key}));
        }
        const QString path = Write("in.kvw", file);
        const bool refusal = c.key == "POOLTYPE" || c.key == "POOLSIZE";
        for (const int answer : refusal ? QList<int>{0} : QList<int>{MsgNo, MsgYes}) {
            if (answer) ui.QueueAnswer(answer);
            const qsizetype seen = ui.Boxes().size();
            WebPicksSession s = Session(path);
            EXPECT_EQ(s.Analyze(), answer == MsgYes) << c.key.toStdString();
            EXPECT_EQ(ui.BoxTexts().mid(seen), QStringList{c.box}) << c.key.toStdString();
            if (answer != MsgYes && !c.label.isEmpty()) {
                EXPECT_EQ(s.labels.value(c.label), (WebHeaderLabel{c.labelText, true})) << c.key.toStdString();
            }
        }
    }
    // The labels of the fields are never required.
    WebPicksSession s = Session(Write("in.kvw", test::WebDataFile(ctx.pool, {Entry("Cy")}, "\r\n",
                                                                  test::WebHeaderLines(ctx.pool, {"PLAYERIDLAB", "PLAYERINFO2LAB"}))));
    EXPECT_TRUE(s.Analyze());
    ui.ExpectQueuesEmpty();
}

TEST_F(WebPicksLoadTest, ImportStoresGoodEntriesAndWritesTheErrorsFile) {
    ctx.settings.ImportStatsWarning = "Y";
    const QByteArray input = test::WebDataFile(ctx.pool, {Entry("Cy", 120), BadEntry("Di"), Entry("bob", 99), Entry("Eve")});
    const QString path = Write("entries.kvw", input);
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(Ids(), (QStringList{"Ann", "bob", "Cy", "Eve"}));  // an update takes the entry's ID as typed
    EXPECT_EQ(ctx.pool.Players.Picks[3][63], 120);
    EXPECT_EQ(ctx.pool.Players.Picks[2][63], 99);  // Bob updated
    EXPECT_EQ(nodes, (QStringList{"Cy@3", "Eve@4"}));
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(s.good, 3);
    EXPECT_EQ(s.bad, 1);
    EXPECT_EQ(s.badPlayers, QStringList{"Invalid Game 1 pick found."});
    // The errors file: the input without its good records.
    EXPECT_EQ(test::ReadAll(path + ".errors"), test::WebDataFile(ctx.pool, {BadEntry("Di")}));
    EXPECT_EQ(test::ReadAll(path), input + "PROCESSED=Y\r\n");
    EXPECT_EQ(ui.warningsShown, QStringList{"IMPORTSTATS"});
    EXPECT_EQ(s.statisticsText,
              "Import statistics...\n\nImported:  3      Errors:      1      Not Processed:      0\n\nThe records that "
              "were errors were written to the following file: \n\n" +
                  path + ".errors\n\nIf you want to fix and reprocess these records do so using this file.");

    // The corrected errors file loads, and leaves no errors file of its own.
    QByteArray corrected = test::ReadAll(path + ".errors");
    corrected.replace(BadEntry("Di"), Entry("Di"));
    const QString fixedPath = Write("fixed.kvw", corrected);
    WebPicksSession again = Session(fixedPath);
    ASSERT_TRUE(again.Analyze());
    ASSERT_TRUE(Import(again));
    EXPECT_EQ(Ids().last(), "Di");
    EXPECT_FALSE(QFile::exists(fixedPath + ".errors"));
}

TEST_F(WebPicksLoadTest, ProcessedMarkerWithThePreferenceOnAndOff) {
    const QString path = Write("entries.kvw", test::WebDataFile(ctx.pool, {Entry("Cy")}) + "PROCESSED=Y\r\n" + Entry("Di") + "\r\n");
    WebPicksSession s = Session(path);
    ui.QueueAnswer(MsgNo);
    EXPECT_FALSE(s.Analyze());
    EXPECT_EQ(ui.BoxTexts(), QStringList{kProcessedQuestion});
    EXPECT_EQ(s.labels.value("LAB_DataSource").red, true);

    ui.QueueAnswer(MsgYes);
    ASSERT_TRUE(s.Analyze());
    EXPECT_EQ(ui.BoxTexts(), QStringList(2, kProcessedQuestion));  // the first analysis asked, and this one
    EXPECT_TRUE(s.alreadyProcessed);
    EXPECT_EQ(s.total, 2);  // records after a marker count too
    const QByteArray before = test::ReadAll(path);
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(test::ReadAll(path), before);  // no second marker
    EXPECT_EQ(s.good, 2);

    ctx.settings.WebPickAlreadyProcessedWarn = "N";
    WebPicksSession off = Session(path);
    ASSERT_TRUE(off.Analyze());
    EXPECT_FALSE(off.alreadyProcessed);
    ASSERT_TRUE(Import(off));
    EXPECT_EQ(test::ReadAll(path), before + "PROCESSED=Y\r\n");
    ui.ExpectQueuesEmpty();
}

TEST_F(WebPicksLoadTest, SkippedWarnedAndCommentedEntries) {
    ctx.pool.Setup.DuplicatePlayerAction = 1;  // skip an ID on file
    ctx.pool.Setup.LoadEntryComments.Set("Y");
    WebEntry warned;
    warned.id = "Cy";
    warned.tieBreaker = "abc";
    warned.comment = "See you there";
    QByteArray noStamp = Entry("Di");
    noStamp.replace(",TIMESTAMP=3/15/02 10:12:33 PM", "");
    const QString path = Write("entries.kvw", test::WebDataFile(ctx.pool, {Entry("ann"), WebRecordLine(64, warned), noStamp}));
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(ui.BoxTexts(), QStringList{"Cy had the following comment:\r\n\r\nSee you there"});
    EXPECT_EQ(s.badPlayers, (QStringList{"ERROR - ENTRY FOR ann - SKIPPED",
                                         "WARNING - INVALID TIE BREAKER FOR Cy - TIE BREAKER SET TO ZERO",
                                         "Invalid data found at Line# 31 - TIMESTAMP= not found."}));
    EXPECT_EQ(s.good, 1);
    EXPECT_EQ(s.bad, 2);
    EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(test::ReadAll(path + ".errors"), test::WebDataFile(ctx.pool, {Entry("ann"), noStamp}));
}

// The duplicate of an ID on file is settled as soon as the ID is read: a skipped one is reported
// as skipped whatever the rest of its record holds, and the question comes before the record's
// own faults are found.
TEST_F(WebPicksLoadTest, ADuplicateIsSettledBeforeTheRestOfItsRecord) {
    QByteArray noInfo3 = Entry("ann");
    noInfo3.replace(",PLAYERINFO3=", ",");
    const struct {
        const char* what;
        QByteArray line;
        int action;                    // DuplicatePlayerAction
        DuplicateAnswer::Kind answer;  // when asked
        QString message;
    } cases[] = {
        {"skipped by the setting, bad pick", BadEntry("ann"), AlwaysSkip, DuplicateAnswer::Closed,
         "ERROR - ENTRY FOR ann - SKIPPED"},
        {"skipped by the setting, key missing", noInfo3, AlwaysSkip, DuplicateAnswer::Closed,
         "ERROR - ENTRY FOR ann - SKIPPED"},
        {"asked, skipped, bad pick", BadEntry("ann"), AlwaysWarn, DuplicateAnswer::Skip,
         "ERROR - ENTRY FOR ann - SKIPPED"},
        {"asked, updated, bad pick", BadEntry("ann"), AlwaysWarn, DuplicateAnswer::AddUpdate,
         "Invalid Game 1 pick found."},
        {"asked, updated, key missing", noInfo3, AlwaysWarn, DuplicateAnswer::AddUpdate,
         "Invalid data found at Line# 29 - PLAYERINFO3 not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.pool.Setup.DuplicatePlayerAction = static_cast<int16_t>(c.action);
        const QByteArray input = test::WebDataFile(ctx.pool, {c.line});
        const QString path = Write("entries.kvw", input);
        WebPicksSession s = Session(path);
        ASSERT_TRUE(s.Analyze());
        QStringList asked;
        const qsizetype seen = ui.Boxes().size();
        if (c.answer == DuplicateAnswer::Skip) ui.QueueAnswer(MsgYes);  // "Are you sure you want to skip ann?"
        ASSERT_TRUE(Import(s, [&](bool found, const QString& id, int) {
            asked << QString("%1 %2").arg(found ? "found" : "new", id);
            DuplicateAnswer a;
            a.kind = c.answer;
            return a;
        }));
        EXPECT_EQ(asked, c.action == AlwaysWarn ? QStringList{"found ann"} : QStringList());
        EXPECT_EQ(ui.BoxTexts().mid(seen), c.answer == DuplicateAnswer::Skip
                                               ? QStringList{"Are you sure you want to skip ann?"}
                                               : QStringList());
        EXPECT_EQ(s.badPlayers, QStringList{c.message});
        EXPECT_EQ(s.bad, 1);
        EXPECT_EQ(s.good, 0);
        EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob"}));
        EXPECT_EQ(test::ReadAll(path + ".errors"), input);
        ui.ExpectQueuesEmpty();
    }
}

TEST_F(WebPicksLoadTest, AnIdTypedForADuplicateIsTheOneStored) {
    ctx.pool.Setup.DuplicatePlayerAction = AlwaysWarn;
    const QString path = Write("entries.kvw", test::WebDataFile(ctx.pool, {Entry("ann", 7)}));
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    ASSERT_TRUE(Import(s, [](bool, const QString&, int) {
        DuplicateAnswer a;
        a.kind = DuplicateAnswer::TryAgain;
        a.newPlayerId = "Ann (2)";
        return a;
    }));
    EXPECT_EQ(s.good, 1);
    EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob", "Ann (2)"}));
    EXPECT_EQ(ctx.pool.Players.Picks[3][kTieBreakerEntry - 1], 7);
}

TEST_F(WebPicksLoadTest, NoErrorsFileWhenAllAreGood) {
    const QString path = Write("entries.kvw", test::WebDataFile(ctx.pool, {Entry("Cy")}));
    Write("entries.kvw.errors", "old errors\r\n");
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    ASSERT_TRUE(Import(s));
    EXPECT_FALSE(QFile::exists(path + ".errors"));
}

// A pass that cannot finish leaves the players, the input and the old errors file as they were.
TEST_F(WebPicksLoadTest, AFailedPassChangesNothing) {
    ctx.settings.ImportStatsWarning = "Y";
    const QByteArray input = test::WebDataFile(ctx.pool, {Entry("Cy"), BadEntry("Di"), Entry("bob", 7)});
    const QString path = Write("entries.kvw", input);
    ASSERT_TRUE(QDir().mkpath(path + ".errors"));  // the errors file cannot be written
    const PlayerTable before = ctx.pool.Players;
    ctx.pool.PoolChanged = false;
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    EXPECT_FALSE(Import(s));
    EXPECT_TRUE(ui.LastBox().text.startsWith("Error trying to process " + path + ".\n\nError: "));
    EXPECT_TRUE(ctx.pool.Players == before);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_TRUE(nodes.isEmpty());
    EXPECT_EQ(test::ReadAll(path), input);
    EXPECT_TRUE(ui.warningsShown.isEmpty());

    // A file gone since the analysis.
    QDir(path + ".errors").removeRecursively();
    QFile::remove(path);
    EXPECT_FALSE(Import(s));
    EXPECT_EQ(ui.LastBox().text, "Error trying to open " + path + ".\n\nError: 53/File not found");
    EXPECT_TRUE(ctx.pool.Players == before);
}

TEST_F(WebPicksLoadTest, LockedPlayersRefuseTheImport) {
    ctx.pool.Setup.LockPlayers.Set("Y");
    const QString path = Write("entries.kvw", test::WebDataFile(ctx.pool, {Entry("Cy")}));
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    EXPECT_FALSE(Import(s));
    EXPECT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob"}));
    EXPECT_EQ(test::ReadAll(path), test::WebDataFile(ctx.pool, {Entry("Cy")}));
}

TEST_F(WebPicksLoadTest, ASavedReceiptLoadsAndIsMarkedAsAPage) {
    QByteArray receipt = test::WebReceipt(ctx.pool, Entry("Cy"));
    receipt.replace("\r\n", "\n");
    const QString path = Write("receipt.html", receipt);
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    EXPECT_EQ(ui.BoxTexts(), QStringList{kSecondary});
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(Ids().last(), "Cy");
    EXPECT_EQ(test::ReadAll(path), receipt + "<!-- PROCESSED=Y -->\n");
}

TEST_F(WebPicksLoadTest, AMarkerGoesOnALineOfItsOwn) {
    QByteArray input = test::WebDataFile(ctx.pool, {Entry("Cy")});
    input.chop(2);
    const QString path = Write("entries.kvw", input);
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(test::ReadAll(path), input + "\r\nPROCESSED=Y\r\n");
}

TEST_F(WebPicksLoadTest, PastedEmailsAreRebuiltIntoEmailDatAndLoad) {
    EXPECT_FALSE(PasteEmailPicks(ctx, std::nullopt));
    EXPECT_FALSE(PasteEmailPicks(ctx, QString("Hello there")));
    const QString advice =
        "\n\nBefore you can load remote picks from an e-mail you must first copy the text in the e-mail message to the "
        "clipboard.  The e-mail message should contain instructions on how to do this.";
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"The clipboard does not contain valid pick data." + advice,
                                          "The clipboard does not contain valid pick data.  Did not find "
                                          "SECTION=HEADER line." + advice}));
    WebEntry e;
    e.id = "Cy";
    const QString mail = "Hi,\n\n" + test::WebEmailText(ctx.pool, e).replace(" G", "\r\nG") + "\nBye";
    const std::optional<QString> path = PasteEmailPicks(ctx, mail);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, UserDataDir() + "email.dat");
    // In UTF-8, with the byte order mark that says so: the import asks nothing.
    EXPECT_EQ(test::ReadAll(*path), "\xef\xbb\xbf" + test::WebEmailDat(ctx.pool, e).toLatin1() + "\r\n");
    WebPicksSession s = Session(*path, "E");
    EXPECT_EQ(s.Title(), "Import Web Picks");
    ASSERT_TRUE(s.Analyze());
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(Ids().last(), "Cy");
    EXPECT_TRUE(test::ReadAll(*path).endsWith(",\r\nPROCESSED=Y\r\n"));

    // The e-mail's text is kept as it came: a name in letters the pool's code page lacks is refused
    // by the import, not loaded as "?"; one in letters it has loads exactly, whatever UTF-8 its
    // letters would make in the code page.
    const int players = ctx.pool.Players.PlayerCount;
    const QString cyrillic = QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432,\u041f\u0451\u0442\u0440");
    ASSERT_TRUE(PasteEmailPicks(ctx, QString(mail).replace("PLAYERID=Cy", "PLAYERID=" + cyrillic)));
    EXPECT_TRUE(test::ReadAll(*path).contains("PLAYERID=" + cyrillic.toUtf8() + ","));
    WebPicksSession again = Session(*path, "E");
    ASSERT_TRUE(again.Analyze());
    ASSERT_TRUE(Import(again));
    EXPECT_EQ(again.bad, 1);
    EXPECT_EQ(again.badPlayers, QStringList{"Not loaded from Line# 29: Name reads \"" + cyrillic +
                                            "\" in Unicode (UTF-8) and holds letters this pool cannot store."});
    EXPECT_EQ(ctx.pool.Players.PlayerCount, players);
    const QString cafe = QString::fromUtf8("CAF\u00c9\u2019S POOL");
    ASSERT_TRUE(PasteEmailPicks(ctx, QString(mail).replace("PLAYERID=Cy", "PLAYERID=" + cafe)));
    WebPicksSession latin = Session(*path, "E");
    ASSERT_TRUE(latin.Analyze());
    ASSERT_TRUE(Import(latin));
    EXPECT_EQ(latin.bad, 0) << latin.badPlayers.join(" | ").toStdString();
    EXPECT_EQ(ctx.pool.Players.PlayerID[ctx.pool.Players.PlayerCount].TrimmedBytes(), "CAF\xc9\x92S POOL");
}

// A data file saved in UTF-8 (with or without the mark some editors put first, with or without the
// sign) stores the same bytes as the entry scripts' file in the code page, whose header carries the
// page's e-acute. A file without the sign brings every entry that reads both ways into the question,
// whichever reading the pool can store: the organiser's readings store a code page file's names as
// they stood. In a UTF-8 file only an entry with a character the pool cannot keep is refused, with
// its line and its field's label, and it goes to the errors file as it stood.
TEST_F(WebPicksLoadTest, AFileIsReadAsItsLinesSay) {
    const QStringList names = {QString::fromUtf8("CAF\u00c9\u2019S POOL"), QString::fromUtf8("ANDR\u00c9\u00a0SMITH"),
                               QString::fromUtf8("caf\u00e9\u00a1\u00bf ok"),
                               QString::fromUtf8("N\u00fa\u00f1ez, In\u00e9s"), QString::fromUtf8("Zo\u00eb \u20ac5")};
    QList<QByteArray> inCodePage, inUtf8;
    for (const QString& n : names) {
        inCodePage << Entry(ToCp1252(n).value());
        inUtf8 << Entry(n.toUtf8());
    }
    const auto signedHeader = [&](const QByteArray& letter) {
        return test::WebHeaderLines(ctx.pool) << QByteArray(kEntryCharsetSignField) + "=" + letter;
    };
    // The first three names of the code page are bytes UTF-8 reads too (as letters the pool lacks);
    // every name in UTF-8 reads as the code page's letters as well.
    const QList<int> allCodePage(3, 0), allUtf8(5, 1);
    const struct {
        const char* file;
        QByteArray bytes;
        QStringList stored;
        std::optional<QList<int>> readings;  // none: nothing is asked
    } cases[] = {
        {"codepage.kvw", test::WebDataFile(ctx.pool, inCodePage), names, allCodePage},
        {"utf8.kvw", test::WebDataFile(ctx.pool, inUtf8), names, allUtf8},
        {"utf8-mark.kvw", "\xef\xbb\xbf" + test::WebDataFile(ctx.pool, inUtf8), names, {}},
        {"utf8-signed.kvw", test::WebDataFile(ctx.pool, inUtf8, "\r\n", signedHeader("\xc3\xa9")), names, {}},
        {"script.kvw", test::WebDataFile(ctx.pool, {inCodePage[0]}, "\r\n", signedHeader("\xe9")), {names[0]}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
        const qsizetype asked = ui.readingQuestions.size();
        if (c.readings) ui.QueueReadings(c.readings);
        WebPicksSession s = Session(Write(c.file, c.bytes));
        ASSERT_TRUE(s.Analyze()) << ui.BoxTexts().join(" | ").toStdString();
        EXPECT_EQ(ui.BoxTexts(), QStringList());
        ASSERT_EQ(ui.readingQuestions.size() - asked, c.readings ? 1 : 0);
        if (c.readings) {
            EXPECT_EQ(ui.readingQuestions.last().entries.size(), c.readings->size());
        }
        EXPECT_EQ(s.labels["LAB_Region1"].text, "East");
        ASSERT_TRUE(Import(s));
        EXPECT_EQ(s.bad, 0) << s.badPlayers.join(" | ").toStdString();
        ASSERT_EQ(ctx.pool.Players.PlayerCount, 2 + c.stored.size());
        for (qsizetype i = 0; i < c.stored.size(); ++i)
            EXPECT_EQ(ctx.pool.Players.PlayerID[static_cast<int>(i) + 3].TrimmedBytes(), ToCp1252(c.stored[i])) << i;
    }

    test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
    const QByteArray cyrillic = Entry(QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432").toUtf8());
    const QString path = Write("mixed.kvw", test::WebDataFile(ctx.pool, {inUtf8[0], cyrillic, inUtf8[1]}));
    WebPicksSession s = Session(path);
    ui.QueueReadings(QList<int>{1, 1, 1});
    ASSERT_TRUE(s.Analyze());
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob", names[0], names[1]}));
    EXPECT_EQ(s.badPlayers, QStringList{QString::fromUtf8("Not loaded from Line# 30: Name reads "
                                                          "\"\u0418\u0432\u0430\u043d\u043e\u0432\" in Unicode "
                                                          "(UTF-8) and holds letters this pool cannot store.")});
    EXPECT_EQ(test::ReadAll(path + ".errors"), test::WebDataFile(ctx.pool, {cyrillic}));
}

// The readings question of Load Web Picks, for the entries listed in it.
ReadingsQuestion ReadingsAsked(const QList<ReadingsQuestion::Entry>& entries) {
    return {"Load Web Picks",
            "This file does not say in which character set its text was written, and the entries below read "
            "differently in the two.  Choose how each is read.\n\nAn entry read with letters this pool cannot store "
            "is not loaded: it is listed with the errors and kept in the errors file.  Cancel loads nothing.",
            {"Western European (Windows-1252)", "Unicode (UTF-8)"},
            "holds letters this pool cannot store",
            entries};
}

// A file that does not say its character set, whose bytes are UTF-8 and text of the code page
// alike, is read as the organiser answers: the question shows each entry whose stored fields read
// differently both ways, with its field's label, and Cancel loads nothing and leaves the file as it
// was. A comment is never stored: an entry whose only such bytes are in its comment is not asked
// about, and is loaded, its comment shown as it reads in UTF-8.
TEST_F(WebPicksLoadTest, AnUnsignedFileThatReadsTwoWaysIsReadAsTheOrganiserSays) {
    // Both are the code page's bytes that happen to form UTF-8 of letters the pool keeps: C3 AB and
    // C2 A3.
    const QByteArray zoe = "Zo\xc3\xab Smith";
    WebEntry paid;
    paid.id = "Cy";
    paid.comment =
        "Paid \xc2\xa3"
        "5";
    const ReadingsQuestion zoeAsked = ReadingsAsked(
        {{"Line 29, Name", {QString::fromUtf8("Zo\u00c3\u00ab Smith"), QString::fromUtf8("Zo\u00eb Smith")}}});
    const std::optional<QList<int>> asCodePage = QList<int>{0}, asUtf8 = QList<int>{1}, cancelled;
    const struct {
        const char* name;
        QByteArray record;
        std::optional<ReadingsQuestion> asked;  // none: no question
        std::optional<QList<int>> readings;
        QStringList ids;      // the players afterwards
        QByteArray storedId;  // the last player's ID as stored
        QString comment;      // the comment shown ("": none)
    } cases[] = {
        {"Zoe as Windows-1252", Entry(zoe), zoeAsked, asCodePage, {"Ann", "Bob", FromCp1252(zoe)}, zoe, {}},
        {"Zoe as UTF-8", Entry(zoe), zoeAsked, asUtf8, {"Ann", "Bob", QString::fromUtf8(zoe)}, "Zo\xeb Smith", {}},
        {"Zoe cancelled", Entry(zoe), zoeAsked, cancelled, {"Ann", "Bob"}, "Bob", {}},
        {"Paid, in the comment only",
         WebRecordLine(64, paid),
         {},
         asUtf8,
         {"Ann", "Bob", "Cy"},
         "Cy",
         QString::fromUtf8("Paid \u00a35")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
        ctx.pool.Setup.LoadEntryComments.Set("Y");
        ctx.pool.PoolChanged = false;
        const QByteArray input = test::WebDataFile(ctx.pool, {c.record});
        const QString path = Write("entries.kvw", input);
        const qsizetype before = ui.Boxes().size();
        const qsizetype asked = ui.readingQuestions.size();
        if (c.asked) ui.QueueReadings(c.readings);
        WebPicksSession s = Session(path);
        const bool analysed = s.Analyze();
        ASSERT_EQ(ui.readingQuestions.size(), asked + (c.asked ? 1 : 0));
        if (c.asked) {
            EXPECT_EQ(ui.readingQuestions.last(), *c.asked);
        }
        if (!c.readings) {
            EXPECT_FALSE(analysed);
            EXPECT_EQ(ui.Boxes().size(), before);
            EXPECT_EQ(s.labels["LAB_DataSource"].text, "");  // nothing was read: no error to show
        } else {
            ASSERT_TRUE(analysed) << ui.BoxTexts().join(" | ").toStdString();
            EXPECT_EQ(s.total, 1);
            // The readings hold for the import: it asks nothing more.
            ASSERT_TRUE(Import(s));
            EXPECT_EQ(ui.readingQuestions.size(), asked + (c.asked ? 1 : 0));
            const QStringList shown = ui.BoxTexts().mid(before);
            EXPECT_EQ(shown, c.comment.isEmpty() ? QStringList()
                                                 : QStringList{"Cy had the following comment:\r\n\r\n" + c.comment});
            EXPECT_EQ(s.badPlayers, QStringList());
        }
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(ctx.pool.Players.PlayerID[ctx.pool.Players.PlayerCount].TrimmedBytes(), c.storedId);
        if (!c.readings) {
            EXPECT_FALSE(ctx.pool.PoolChanged);
            EXPECT_EQ(test::ReadAll(path), input);
        }
    }
}

// A file without the sign whose only bytes that read both ways are in its title and in entries'
// comments: nothing of them is stored, so nothing is asked; the title shows as it reads (in UTF-8,
// as a line no one was asked about), never as the references of letters the pool lacks, and every
// entry is loaded, its comment shown as it reads.
TEST_F(WebPicksLoadTest, ATitleAndCommentsAreNeverAskedAbout) {
    ctx.pool.Setup.LoadEntryComments.Set("Y");
    ctx.settings.ImportStatsWarning = "Y";
    WebEntry paid, cafe;
    paid.id = "Cy";
    paid.comment =
        "Paid \xc2\xa3"
        "5";
    cafe.id = "Dee";
    cafe.comment = "CAF\xc9\x92S POOL";  // the code page's bytes, UTF-8 of a letter the pool lacks
    const QList<QByteArray> header = test::WebHeaderLines(ctx.pool, {}, {{"TITLE", "TITLE=CAF\xc9\x92S POOL"}});
    const QString path =
        Write("comments.kvw",
              test::WebDataFile(ctx.pool, {WebRecordLine(64, paid), WebRecordLine(64, cafe)}, "\r\n", header));
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze()) << ui.BoxTexts().join(" | ").toStdString();
    EXPECT_TRUE(ui.readingQuestions.isEmpty());
    EXPECT_EQ(s.labels["LAB_DataSource"].text, QString::fromUtf8("CAF\u0252S POOL"));
    EXPECT_EQ(s.total, 2);
    ASSERT_TRUE(Import(s));
    EXPECT_TRUE(ui.readingQuestions.isEmpty());
    ExpectImported(s, {"Cy", "Dee"}, {}, 0);
    EXPECT_EQ(ui.BoxTexts(), (QStringList{QString::fromUtf8("Cy had the following comment:\r\n\r\nPaid \u00a35"),
                                          QString::fromUtf8("Dee had the following comment:\r\n\r\nCAF\u0252S POOL")}));
}

// Files that say their character set are read so, the sign before the mark; a file that does not
// is read as each line says: every entry whose stored fields read both ways is left to the
// organiser whatever the other lines are, the pool keeping its UTF-8 reading's letters or not, and
// only such entries: a header value, a comment and the rest of a receipt page are never stored, and
// never asked about. The question shows each entry's stored fields that differ, with their labels,
// and the value around its first such letter.
TEST(WebPicksCharset, WhatAFileSaysOfItsCharacterSet) {
    Pool pool;
    test::SetUpWebPool(pool, 64, {"Ann"});
    const auto file = [&](const QList<QByteArray>& ids, const QList<QByteArray>& extraHeader = {}) {
        QList<QByteArray> entries;
        for (const QByteArray& id : ids) entries << Entry(id);
        return test::WebDataFile(pool, entries, "\r\n", test::WebHeaderLines(pool) + extraHeader);
    };
    const QByteArray sign = QByteArray(kEntryCharsetSignField) + "=";
    const auto codePage = std::optional<WebCharset>(WebCharset::CodePage);
    const auto utf8 = std::optional<WebCharset>(WebCharset::Utf8);
    const QByteArray cafe = "CAF\xc9\x92S POOL";  // the code page's, and UTF-8 of a letter the pool lacks
    const QByteArray zoe = "Zo\xc3\xab Smith";    // UTF-8 of letters the pool keeps
    const QByteArray nunez =
        "N\xfa\xf1"
        "ez";                                   // the code page's only
    const QByteArray alvaro = "\xc3\x81lvaro";  // UTF-8 only: 81 is no letter of the code page
    const WebOpenLine::Field cafeField{"Name", QString::fromUtf8("CAF\u00c9\u2019S POOL"),
                                       QString::fromUtf8("CAF\u0252S POOL")};
    const WebOpenLine::Field zoeField{"Name", QString::fromUtf8("Zo\u00c3\u00ab Smith"),
                                      QString::fromUtf8("Zo\u00eb Smith")};
    WebEntry longComment;
    longComment.comment =
        "Thanks for running the pool again this year, see you at the office party Paid \xc2\xa3"
        "5 "
        "in cash to Pat";
    WebEntry namedComment = longComment;
    namedComment.id = "Caf\xc3\xa9";
    const QByteArray receipt = test::WebReceipt(pool, Entry("Pat")).replace("Thank you", "Merci \xc2\xbb\tbien");
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<WebCharset> charset;  // the whole file's
        bool asks;
        QList<WebOpenLine> open;
    } cases[] = {
        {"plain ASCII", file({"Pat Doe"}), {}, false, {}},
        {"no UTF-8", file({nunez}), {}, false, {}},
        {"code page sign", file({zoe}, {sign + "\xe9"}), codePage, false, {}},
        {"UTF-8 sign", file({zoe}, {sign + "\xc3\xa9"}), utf8, false, {}},
        {"sign with a trailing blank", file({zoe}, {sign + "\xe9 "}), codePage, false, {}},
        {"byte order mark", "\xef\xbb\xbf" + file({zoe}), utf8, false, {}},
        {"a mark and the code page's sign", "\xef\xbb\xbf" + file({zoe}, {sign + "\xe9"}), codePage, false, {}},
        {"UTF-8 the code page cannot be", file({alvaro}), {}, false, {}},
        {"UTF-8 of letters the pool lacks", file({cafe}), {}, true, {{29, {cafeField}, false}}},
        // The other lines decide nothing for a line that reads both ways, whether the pool keeps the
        // letters of its UTF-8 reading or not.
        {"the code page's line and UTF-8 the pool cannot keep",
         file({nunez, cafe}),
         {},
         true,
         {{30, {cafeField}, false}}},
        {"UTF-8 the code page cannot be and a name", file({alvaro, zoe}), {}, true, {{30, {zoeField}}}},
        {"the code page's line and a name", file({nunez, zoe}), {}, true, {{30, {zoeField}}}},
        {"UTF-8 the pool cannot keep and a name",
         file({cafe, zoe}),
         {},
         true,
         {{29, {cafeField}, false}, {30, {zoeField}}}},
        {"a sign the file does not carry", file({zoe}, {sign + "?"}), {}, true, {{30, {zoeField}}}},
        // Not the header's: a line of no entry, which nothing stores.
        {"a sign among the entries", file({cafe}) + sign + "\xc3\xa9\r\n", {}, true, {{29, {cafeField}, false}}},
        {"header value",
         test::WebDataFile(pool, {Entry("Pat")}, "\r\n",
                           test::WebHeaderLines(pool, {}, {{"TITLE", "TITLE=Caf\xc3\xa9 entries"}})),
         {},
         false,
         {}},
        {"comment", test::WebDataFile(pool, {WebRecordLine(64, longComment)}), {}, false, {}},
        {"a name, and a comment",
         test::WebDataFile(pool, {WebRecordLine(64, namedComment)}),
         {},
         true,
         {{29, {{"Name", QString::fromUtf8("Caf\u00c3\u00a9"), QString::fromUtf8("Caf\u00e9")}}}}},
        {"receipt page", receipt, {}, false, {}},
        {"lines ended by CR alone", file({zoe}).replace("\r\n", "\r"), {}, true, {{29, {zoeField}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WebCharsetFinding found = FindWebCharset(c.bytes);
        EXPECT_EQ(found.charset, c.charset);
        EXPECT_EQ(found.NeedsAnswer(), c.asks);
        EXPECT_EQ(found.open, c.open);
    }
}

// A file without the character-set sign, to which older entry scripts appended whatever each
// browser sent: every entry that reads both ways is in the one question with its two readings,
// whether or not the pool can store its UTF-8 reading ("CAFÉ’S POOL" of the code page is C9 92,
// UTF-8 of "ɒ"; "ANDRÉ SMITH" with a no-break space is C9 A0, UTF-8 of "ɠ"). Each entry is read as
// chosen for it, each its own way or all one way: one whose reading the pool can store is stored
// byte for byte, one whose reading it cannot is listed, counted and kept in the errors file as it
// stood.
TEST_F(WebPicksLoadTest, EachEntryThatReadsBothWaysIsReadAsChosenForIt) {
    const QByteArray cafeId = "CAF\xc9\x92S POOL", walesaId = "Wa\xc5\x82\xc4\x99sa, Lech", zoeId = "Zo\xc3\xab",
                     andreId = "ANDR\xc9\xa0SMITH";
    const QByteArray cafe = Entry(cafeId), walesa = Entry(walesaId), zoe = Entry(zoeId), andre = Entry(andreId);
    const auto asked = [](int line, const char* asCodePage, const char* asUtf8, bool utf8Kept) {
        return ReadingsQuestion::Entry{"Line " + QString::number(line) + ", Name",
                                       {QString::fromUtf8(asCodePage), QString::fromUtf8(asUtf8)},
                                       {true, utf8Kept}};
    };
    const ReadingsQuestion::Entry cafeAsked = asked(29, "CAF\u00c9\u2019S POOL", "CAF\u0252S POOL", false);
    const ReadingsQuestion::Entry walesaAsked =
        asked(30, "Wa\u00c5\u201a\u00c4\u2122sa, Lech", "Wa\u0142\u0119sa, Lech", false);
    const ReadingsQuestion::Entry zoeAsked = asked(30, "Zo\u00c3\u00ab", "Zo\u00eb", true);
    const ReadingsQuestion::Entry andreAsked = asked(29, "ANDR\u00c9\u00a0SMITH", "ANDR\u0260SMITH", false);
    const auto listed = [](int line, const char* reads) {
        return QString::fromUtf8(
                   "Not loaded from Line# %1: Name reads \"%2\" in Unicode (UTF-8) and holds letters "
                   "this pool cannot store.")
            .arg(line)
            .arg(QString::fromUtf8(reads));
    };
    const struct {
        const char* name;
        QList<QByteArray> records;
        QList<ReadingsQuestion::Entry> asked;
        QList<int> readings;       // 0 Windows-1252, 1 UTF-8, entry by entry
        QList<QByteArray> stored;  // the new players' IDs as stored, in order
        QList<QByteArray> listed;  // the records kept in the errors file, in order
        QStringList messages;      // as the list of errors shows them
    } cases[] = {
        {"CAFE alone as Windows-1252", {cafe}, {cafeAsked}, {0}, {cafeId}, {}, {}},
        {"CAFE alone as UTF-8", {cafe}, {cafeAsked}, {1}, {}, {cafe}, {listed(29, "CAF\u0252S POOL")}},
        {"with Walesa, each as written",
         {cafe, walesa},
         {cafeAsked, walesaAsked},
         {0, 1},
         {cafeId},
         {walesa},
         {listed(30, "Wa\u0142\u0119sa, Lech")}},
        {"with Walesa, all Windows-1252", {cafe, walesa}, {cafeAsked, walesaAsked}, {0, 0}, {cafeId, walesaId}, {}, {}},
        {"with Walesa, all UTF-8",
         {cafe, walesa},
         {cafeAsked, walesaAsked},
         {1, 1},
         {},
         {cafe, walesa},
         {listed(29, "CAF\u0252S POOL"), listed(30, "Wa\u0142\u0119sa, Lech")}},
        {"with Zoe, each as written", {cafe, zoe}, {cafeAsked, zoeAsked}, {0, 1}, {cafeId, "Zo\xeb"}, {}, {}},
        {"with Zoe, all Windows-1252", {cafe, zoe}, {cafeAsked, zoeAsked}, {0, 0}, {cafeId, zoeId}, {}, {}},
        {"with Zoe, all UTF-8",
         {cafe, zoe},
         {cafeAsked, zoeAsked},
         {1, 1},
         {"Zo\xeb"},
         {cafe},
         {listed(29, "CAF\u0252S POOL")}},
        {"a no-break space as Windows-1252", {andre}, {andreAsked}, {0}, {andreId}, {}, {}},
        {"a no-break space as UTF-8", {andre}, {andreAsked}, {1}, {}, {andre}, {listed(29, "ANDR\u0260SMITH")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
        ctx.settings.ImportStatsWarning = "Y";
        const QString path = Write("mixed.kvw", test::WebDataFile(ctx.pool, c.records));
        QFile::remove(path + ".errors");
        WebPicksSession s = Session(path);
        ui.readingQuestions.clear();
        ui.QueueReadings(c.readings);
        ASSERT_TRUE(s.Analyze()) << ui.BoxTexts().join(" | ").toStdString();
        EXPECT_EQ(ui.readingQuestions, QList<ReadingsQuestion>{ReadingsAsked(c.asked)});
        EXPECT_EQ(s.total, c.records.size());
        ASSERT_TRUE(Import(s));
        EXPECT_EQ(ui.readingQuestions.size(), 1);  // the import reads as chosen, asking nothing more
        ExpectImported(s, c.stored, c.messages, c.listed.size());
        if (c.listed.isEmpty())
            EXPECT_FALSE(QFile::exists(path + ".errors"));
        else
            EXPECT_EQ(test::ReadAll(path + ".errors"), test::WebDataFile(ctx.pool, c.listed));
        EXPECT_EQ(ui.BoxTexts(), QStringList());
    }

    // Cancel after an analysis that went through: the window shows what it showed, the pool and
    // the file are as they were, and the import still reads the file as first chosen.
    test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
    ctx.settings.ImportStatsWarning = "N";
    const QByteArray input = test::WebDataFile(ctx.pool, {cafe, zoe});
    const QString path = Write("mixed.kvw", input);
    WebPicksSession s = Session(path);
    ui.QueueReadings(QList<int>{0, 1});
    ASSERT_TRUE(s.Analyze());
    const QHash<QString, WebHeaderLabel> shown = s.labels;
    ctx.pool.Setup.RegionNames[0].Set("North");
    ctx.pool.PoolChanged = false;
    ui.QueueReadings(std::nullopt);
    EXPECT_FALSE(s.Analyze());
    EXPECT_TRUE(s.Cancelled());
    EXPECT_EQ(s.labels, shown);
    EXPECT_EQ(s.total, 2);
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_EQ(test::ReadAll(path), input);
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob", FromCp1252(cafeId), QString::fromUtf8(zoeId)}));

    // Entries appended to the file after its analysis (the entry scripts go on writing to it) are
    // not read in silence: the import asks about them, and only them.
    test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
    const QString growing = Write("growing.kvw", test::WebDataFile(ctx.pool, {cafe}));
    WebPicksSession g = Session(growing);
    ui.readingQuestions.clear();
    ui.QueueReadings(QList<int>{0});
    ASSERT_TRUE(g.Analyze());
    Write("growing.kvw", test::WebDataFile(ctx.pool, {cafe, zoe}));
    ui.QueueReadings(QList<int>{1});
    ASSERT_TRUE(Import(g));
    ASSERT_EQ(ui.readingQuestions.size(), 2);
    EXPECT_EQ(ui.readingQuestions[1], ReadingsAsked({zoeAsked}));
    EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob", FromCp1252(cafeId), QString::fromUtf8(zoeId)}));
}

// A file that grew by one entry after twenty were answered: the import asks once, of the new entry
// alone, the twenty are read as chosen, and the statistics and the total count what the import met.
TEST_F(WebPicksLoadTest, AFileThatGrewAfterItsAnalysisAsksOnlyOfWhatIsNewAndCountsWhatWasRead) {
    ctx.settings.ImportStatsWarning = "Y";
    QList<QByteArray> records;
    QList<int> readings;
    QList<QByteArray> stored;
    for (int n = 1; n <= 20; ++n) {
        // The code page's bytes C3 AB, or UTF-8 of "ë": chosen each way in turn.
        const QByteArray id = "Zo\xc3\xab " + QByteArray::number(n);
        records << Entry(id);
        readings << n % 2;
        stored << (n % 2 == 0 ? id : "Zo\xeb " + QByteArray::number(n));
    }
    const QString path = Write("growing.kvw", test::WebDataFile(ctx.pool, records));
    WebPicksSession s = Session(path);
    ui.QueueReadings(readings);
    ASSERT_TRUE(s.Analyze());
    ASSERT_EQ(ui.readingQuestions.size(), 1);
    EXPECT_EQ(ui.readingQuestions[0].entries.size(), 20);
    EXPECT_EQ(s.total, 20);

    const QByteArray cafe = "CAF\xc9\x92S POOL";
    records << Entry(cafe);
    Write("growing.kvw", test::WebDataFile(ctx.pool, records));
    ui.QueueReadings(QList<int>{0});
    ASSERT_TRUE(Import(s));
    ASSERT_EQ(ui.readingQuestions.size(), 2);
    EXPECT_EQ(ui.readingQuestions[1].entries,
              (QList<ReadingsQuestion::Entry>{
                  {"Line 49, Name",
                   {QString::fromUtf8("CAF\u00c9\u2019S POOL"), QString::fromUtf8("CAF\u0252S POOL")},
                   {true, false}}}));
    EXPECT_EQ(s.total, 21);
    ExpectImported(s, stored << cafe, {}, 0);
}

// UTF-8 entries whose letters the pool lacks ("Wałęsa, Lech", "Иван Петров") in a file that does
// not say its character set, beside a Windows-1252 entry or a Windows-1252 region in the header:
// each is in the question, and read as UTF-8 it is listed, counted and written to the errors file
// as it stood, whatever the other lines are. The lines of the code page alone are not asked about.
TEST_F(WebPicksLoadTest, UnstorableUtf8EntriesAreListedWhateverTheFileHoldsBesideThem) {
    const QByteArray nunez = Entry(
        "N\xfa\xf1"
        "ez, In\xe9s");  // the code page's only
    const QByteArray walesa = Entry("Wa\xc5\x82\xc4\x99sa, Lech");
    const QByteArray ivan =
        Entry(QString::fromUtf8("\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432").toUtf8());
    const QByteArray zoe = Entry("Zo\xc3\xab Smith");
    const QByteArray pat = Entry("Pat Doe");
    const QString walesaListed = QString::fromUtf8(
        "Not loaded from Line# %1: Name reads \"Wa\u0142\u0119sa, Lech\" in Unicode (UTF-8) and holds letters this "
        "pool cannot store.");
    const QString ivanListed = QString::fromUtf8(
        "Not loaded from Line# %1: Name reads \"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432\" in "
        "Unicode (UTF-8) and holds letters this pool cannot store.");
    const QList<QByteArray> regionHeader =
        test::WebHeaderLines(ctx.pool, {}, {{"QUADRANT1", "QUADRANT1=c\xf4te"}});  // as the entry script writes it
    const QList<QByteArray> utf8Header = test::WebHeaderLines(ctx.pool)
                                         << QByteArray(kEntryCharsetSignField) + "=\xc3\xa9";
    const struct {
        const char* name;
        QList<QByteArray> header;  // none: the usual one
        QList<QByteArray> records;
        QList<int> askedLines;               // the lines in the question (none: no question)
        std::optional<QList<int>> readings;  // none: Cancel
        QList<QByteArray> stored;            // the new players' IDs as stored, in order
        QList<QByteArray> listed;            // the records listed with the errors, in order
        QStringList messages;
    } cases[] = {
        {"a Windows-1252 entry",
         {},
         {nunez, walesa, ivan},
         {30, 31},
         QList<int>{1, 1},
         {"N\xfa\xf1"
          "ez, In\xe9s"},
         {walesa, ivan},
         {walesaListed.arg(30), ivanListed.arg(31)}},
        {"a Windows-1252 region",
         regionHeader,
         {walesa, ivan, pat},
         {29, 30},
         QList<int>{1, 1},
         {"Pat Doe"},
         {walesa, ivan},
         {walesaListed.arg(29), ivanListed.arg(30)}},
        {"Zoe as Windows-1252",
         {},
         {nunez, walesa, ivan, zoe},
         {30, 31, 32},
         QList<int>{1, 1, 0},
         {"N\xfa\xf1"
          "ez, In\xe9s",
          "Zo\xc3\xab Smith"},
         {walesa, ivan},
         {walesaListed.arg(30), ivanListed.arg(31)}},
        {"all as UTF-8",
         {},
         {nunez, walesa, ivan, zoe},
         {30, 31, 32},
         QList<int>{1, 1, 1},
         {"N\xfa\xf1"
          "ez, In\xe9s",
          "Zo\xeb Smith"},
         {walesa, ivan},
         {walesaListed.arg(30), ivanListed.arg(31)}},
        {"Cancel", {}, {nunez, walesa, ivan, zoe}, {30, 31, 32}, std::nullopt, {}, {}, {}},
        {"a Windows-1252 region, Zoe as Windows-1252",
         regionHeader,
         {walesa, zoe, ivan},
         {29, 30, 31},
         QList<int>{1, 0, 1},
         {"Zo\xc3\xab Smith"},
         {walesa, ivan},
         {walesaListed.arg(29), ivanListed.arg(31)}},
        {"the UTF-8 sign",
         utf8Header,
         {nunez, walesa, ivan, zoe},
         {},
         QList<int>{},
         {"N\xfa\xf1"
          "ez, In\xe9s",
          "Zo\xeb Smith"},
         {walesa, ivan},
         {walesaListed.arg(31), ivanListed.arg(32)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
        const QList<QByteArray> header = c.header.isEmpty() ? test::WebHeaderLines(ctx.pool) : c.header;
        if (header == regionHeader) ctx.pool.Setup.RegionNames[0].Set(QString::fromUtf8("C\u00f4te"));
        ctx.pool.PoolChanged = false;
        ctx.settings.ImportStatsWarning = "Y";
        const QByteArray input = test::WebDataFile(ctx.pool, c.records, "\r\n", header);
        const QString path = Write("mixed.kvw", input);
        QFile::remove(path + ".errors");
        ui.readingQuestions.clear();
        if (!c.askedLines.isEmpty()) ui.QueueReadings(c.readings);
        WebPicksSession s = Session(path);
        const bool analysed = s.Analyze();
        EXPECT_EQ(ui.BoxTexts(), QStringList());
        QList<int> askedLines;
        for (const ReadingsQuestion& q : ui.readingQuestions)
            for (const ReadingsQuestion::Entry& e : q.entries) askedLines << e.where.mid(5).section(',', 0, 0).toInt();
        EXPECT_EQ(askedLines, c.askedLines);
        if (!c.readings) {
            EXPECT_FALSE(analysed);
            EXPECT_EQ(Ids(), (QStringList{"Ann", "Bob"}));
            EXPECT_FALSE(ctx.pool.PoolChanged);
            EXPECT_EQ(test::ReadAll(path), input);
            EXPECT_FALSE(QFile::exists(path + ".errors"));
            continue;
        }
        ASSERT_TRUE(analysed) << ui.BoxTexts().join(" | ").toStdString();
        ASSERT_TRUE(Import(s));
        // Every entry is stored as chosen or listed and counted; none in a reading that garbles it.
        ExpectImported(s, c.stored, c.messages, c.listed.size());
        EXPECT_EQ(test::ReadAll(path + ".errors"), test::WebDataFile(ctx.pool, c.listed, "\r\n", header));
    }
}

// A file whose byte order mark says UTF-8 while its header's sign line says the code page is read
// as the sign says, and the organiser is told.
TEST_F(WebPicksLoadTest, AMarkThatContradictsTheSignIsSaidAndTheSignWins) {
    const QByteArray cafe = "CAF\xc9\x92S POOL";
    const QList<QByteArray> header = test::WebHeaderLines(ctx.pool) << QByteArray(kEntryCharsetSignField) + "=\xe9";
    const QString path =
        Write("marked.kvw", "\xef\xbb\xbf" + test::WebDataFile(ctx.pool, {Entry(cafe)}, "\r\n", header));
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    EXPECT_EQ(ui.BoxTexts(),
              QStringList{"This file starts with the mark of a Unicode (UTF-8) file, but its header's character set "
                          "line (CHARSETSIGN) says Western European (Windows-1252).  It is read as Western European "
                          "(Windows-1252), as that line says."});
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(s.bad, 0) << s.badPlayers.join(" | ").toStdString();
    EXPECT_EQ(ctx.pool.Players.PlayerID[3].TrimmedBytes(), cafe);
}

// A byte the code page leaves undefined, in a file signed as the code page's or in a line only the
// code page reads, is listed with the line and the field that hold it and what to do; an accent
// given as a letter of its own after its letter ("Zoe" and a combining diaeresis, as some systems
// write "Zoë") is the letter the pool stores, in a file signed UTF-8 and in the question's reading.
TEST_F(WebPicksLoadTest, AnEntryIsJudgedByTheLettersItHolds) {
    const QList<QByteArray> codePageHeader = test::WebHeaderLines(ctx.pool)
                                             << QByteArray(kEntryCharsetSignField) + "=\xe9";
    const QList<QByteArray> utf8Header = test::WebHeaderLines(ctx.pool)
                                         << QByteArray(kEntryCharsetSignField) + "=\xc3\xa9";
    WebEntry field2;
    field2.id = "Cy";
    const QByteArray badField2 = WebRecordLine(64, field2).replace("PLAYERINFO2=,", "PLAYERINFO2=Paid\x9d,");
    const QByteArray badId = Entry(
        "Bad\x81"
        "Byte");
    const QByteArray decomposed = Entry("Zoe\xcc\x88 Smith");
    const QString undefinedByte =
        "Not loaded from Line# %1: %2 holds the byte %3 (hexadecimal), which stands for no letter in Western "
        "European (Windows-1252).  Correct it in the errors file and load that file again.";
    const struct {
        const char* name;
        QList<QByteArray> header;
        QList<QByteArray> records;
        std::optional<QList<int>> readings;  // none: no question
        QList<QByteArray> stored;
        QStringList messages;
    } cases[] = {
        {"signed as the code page",
         codePageHeader,
         {badId, badField2, Entry("Pat")},
         {},
         {"Pat"},
         {undefinedByte.arg(30).arg("Name", "81"), undefinedByte.arg(31).arg("Field 2", "9D")}},
        {"without the sign", {}, {badId}, {}, {}, {undefinedByte.arg(29).arg("Name", "81")}},
        {"decomposed, signed UTF-8", utf8Header, {decomposed}, {}, {"Zo\xeb Smith"}, {}},
        {"decomposed, chosen as UTF-8", {}, {decomposed}, QList<int>{1}, {"Zo\xeb Smith"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SetUpWebPool(ctx.pool, 64, {"Ann", "Bob"});
        const QList<QByteArray> header = c.header.isEmpty() ? test::WebHeaderLines(ctx.pool) : c.header;
        const QString path = Write("judged.kvw", test::WebDataFile(ctx.pool, c.records, "\r\n", header));
        ui.readingQuestions.clear();
        if (c.readings) ui.QueueReadings(c.readings);
        WebPicksSession s = Session(path);
        ASSERT_TRUE(s.Analyze()) << ui.BoxTexts().join(" | ").toStdString();
        ASSERT_EQ(ui.readingQuestions.size(), c.readings ? 1 : 0);
        const QList<ReadingsQuestion::Entry> decomposedAsked = {
            {"Line 29, Name", {QString::fromUtf8("Zoe\u00cc\u02c6 Smith"), QString::fromUtf8("Zo\u00eb Smith")}}};
        if (c.readings) {
            EXPECT_EQ(ui.readingQuestions[0].entries, decomposedAsked);
        }
        ASSERT_TRUE(Import(s));
        EXPECT_EQ(StoredIds(), c.stored);
        EXPECT_EQ(s.badPlayers, c.messages);
    }
}

// A comment with letters outside the code page is shown with its letters, not as the references
// a browser sent for them.
TEST_F(WebPicksLoadTest, ACommentShowsItsLetters) {
    ctx.pool.Setup.LoadEntryComments.Set("Y");
    WebEntry e;
    e.id = "Cy";
    e.comment = "&#1055;&#1088;&#1080;&#x432;&#1077;&#1090; &amp; 5";
    const QString path = Write("comment.kvw", test::WebDataFile(ctx.pool, {WebRecordLine(64, e)}));
    WebPicksSession s = Session(path);
    ASSERT_TRUE(s.Analyze());
    ASSERT_TRUE(Import(s));
    EXPECT_EQ(ui.BoxTexts(), QStringList{QString::fromUtf8("Cy had the following comment:\r\n\r\n"
                                                           "\u041f\u0440\u0438\u0432\u0435\u0442 &amp; 5")});
}

}  // namespace
}  // namespace kv
