/*
 * Tests the report options rules on ReportOptionsEditor without any widgets. Most tests open an
 * editor through the default tab factories, then set fields on tab objects reached by TabAs or on
 * the shared Styles. They then call Ok, Cancel, Defaults, ValidateCurrentTab or a chooser button
 * and check ctx.pool and the message boxes the FakeUserInterface records. Choosers and boxes are
 * answered by queueing replies on the fake before the call that shows them. RecordingTab objects
 * built by injected factories record the order in which tabs load and save, and can throw from
 * Validate to test error reporting.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <new>
#include <stdexcept>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "reportoptions/BodyTab.h"
#include "reportoptions/GeneralTab.h"
#include "reportoptions/ReportOptionsEditor.h"
#include "reportoptions/WebTab.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// SetUp gives each test a new pool; the opening is shared by every editor a test makes, so what an
// editor writes back into it, such as reportIndex on Cancel, is what the tests read.
class ReportOptionsRules : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ReportOptionsOpening opening;

    void SetUp() override { NewPool(ctx); }

    // Load then FinishLoading is the order the editor needs before its tabs are read or Ok is
    // called; the start tab comes from the shared opening.
    std::unique_ptr<ReportOptionsEditor> Open() {
        auto editor = std::make_unique<ReportOptionsEditor>(ctx, opening);
        editor->Load();
        editor->FinishLoading();
        return editor;
    }
    // Looks up a list entry's colour in the context's paper colour table, so tests can check the
    // custom colour that defaults put beside an entry.
    qint32 Paper(int entry) const { return ctx.colorTables.PaperColorTable[static_cast<std::size_t>(entry)]; }
};

// Validators, one row per typed value: the message (empty when accepted) and, when accepted, the
// value Ok stores.
TEST_F(ReportOptionsRules, NumberBoxesAcceptZeroToHundredAndRoundHalvesToEven) {
    struct Case {
        char tab;
        QString text;
        QString message;
        int stored;
    };
    // " 2.5 " is trimmed and stored as 2 while "3.5" becomes 4, so halves round to the even
    // neighbour. "100.4" is refused although it would round to 100, so the range check runs on the
    // typed number. Exponent and hex forms count as not numeric.
    const Case cases[] = {
        {'G', "0", "", 0},
        {'G', "100", "", 100},
        {'G', " 2.5 ", "", 2},
        {'G', "3.5", "", 4},
        {'G', "-1", "Line size must be between 0 and 100.", 0},
        {'G', "101", "Line size must be between 0 and 100.", 0},
        {'G', "100.4", "Line size must be between 0 and 100.", 0},
        {'G', "two", "Line size must be numeric.", 0},
        {'G', "1e2", "Line size must be numeric.", 0},
        {'G', "", "Line size must be numeric.", 0},
        {'W', "0", "", 0},
        {'W', "100", "", 100},
        {'W', "99.5", "", 100},
        {'W', "-1", "Header table border size must be between 0 and 100.", 0},
        {'W', "101", "Header table border size must be between 0 and 100.", 0},
        {'W', "thick", "Header table border size must be numeric.", 0},
        {'W', "0x10", "Header table border size must be numeric.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A fresh editor per row so every row starts from the loaded record and no refusal from an
        // earlier row is left over.
        auto editor = Open();
        // Ok checks only the shown tab, so the row's tab is made current before its box is set.
        editor->CurrentTab = QString(QChar::fromLatin1(c.tab));
        if (c.tab == 'G') editor->TabAs<GeneralTab>('G')->lineSize = c.text;
        else editor->TabAs<WebTab>('W')->borderSize = c.text;
        const bool closed = editor->Ok();
        EXPECT_EQ(closed, c.message.isEmpty());
        // A refused Ok shows the message, marks the tab invalid and names the box that should take
        // the focus.
        if (!closed) {
            EXPECT_EQ(ui.LastBox().text, c.message);
            EXPECT_EQ(editor->TabInvalid, "Y");
            EXPECT_EQ(editor->LastRefusal()->control, c.tab == 'G' ? "TXT_LineSize" : "TXT_HeaderTableBorderSize");
            continue;
        }
        // Accepted rows store the rounded whole number in the record field behind the box.
        EXPECT_EQ(c.tab == 'G' ? ctx.pool.Report.LineSize : ctx.pool.Report.TableBorder, c.stored);
    }
}

TEST_F(ReportOptionsRules, WebChecksGoInOrderAndTheFolderLosesItsTrailingSeparators) {
    struct Case {
        QString padding, spacing, extension, folder;
        QString message;
        QString control;
        QString keptFolder;
    };
    // The Web checks run padding, spacing, extension, then folder, and the first failure wins: the
    // first row fails everything but reports only padding. The extension is trimmed and must be a
    // period and one to four letters or digits (".h5" and ".html" pass, ".*" and "./x" do not).
    // The folder is trimmed and loses trailing separators, but a lone "/" stays, and "//" becomes
    // "/".
    const Case cases[] = {
        {"x", "x", "", "", "Cell padding must be numeric.", "TXT_CellPadding", ""},
        {"101", "0", ".htm", "/r", "Cell padding must be between 0 and 100.", "TXT_CellPadding", ""},
        {"0", "-1", ".htm", "/r", "Cell spacing must be between 0 and 100.", "TXT_CellSpacing", ""},
        {"0", "0", "   ", "/r", "A default extension is required.", "TXT_HTMLExtension", ""},
        {"0", "0", "htm", "/r", "The first position of the default extension should be a period.",
         "TXT_HTMLExtension", ""},
        {"0", "0", ".*", "/r", "The default extension should be a period followed by one to four letters or digits.",
         "TXT_HTMLExtension", ""},
        {"0", "0", "./x", "/r", "The default extension should be a period followed by one to four letters or digits.",
         "TXT_HTMLExtension", ""},
        {"0", "0", ".html", "  ", "Folder name is required.", "TXT_ReportDir", ""},
        {"0", "0", " .htm", " /pool/reports// ", "", "", "/pool/reports"},
        {"0", "0", ".h5", "/", "", "", "/"},
        {"0", "0", ".html", "//", "", "", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.extension + "|" + c.folder).toStdString());
        auto editor = Open();
        editor->CurrentTab = "W";
        auto* web = editor->TabAs<WebTab>('W');
        web->cellPadding = c.padding;
        web->cellSpacing = c.spacing;
        web->extension = c.extension;
        web->reportFolder = c.folder;
        // ValidateCurrentTab shows the refusal's message itself and, on success, writes the tidied
        // folder back into the tab.
        const auto refusal = editor->ValidateCurrentTab();
        if (!c.message.isEmpty()) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(*refusal, (Refusal{c.message, c.control}));
            EXPECT_EQ(ui.LastBox().text, c.message);
            continue;
        }
        EXPECT_FALSE(refusal);
        EXPECT_EQ(web->reportFolder, c.keptFolder);
        ASSERT_TRUE(editor->Ok());
        // Ok stores the folder in the setup record and the extension in the report record, both as
        // trimmed text.
        EXPECT_EQ(ctx.pool.Setup.ReportFolder.Trimmed(), c.keptFolder);
        EXPECT_EQ(ctx.pool.Report.HtmlExtension.Trimmed(), c.extension.trimmed());
    }
}

TEST_F(ReportOptionsRules, OkWithoutEditsKeepsThePoolUnchangedAndCancelStoresNothing) {
    const ReportRecord before = ctx.pool.Report;
    // The report folder lives in the setup record, outside ReportRecord, so its bytes are compared
    // separately.
    const QByteArray folder = ctx.pool.Setup.ReportFolder.Bytes();
    {
        auto editor = Open();
        ASSERT_TRUE(editor->Ok());
        EXPECT_EQ(editor->OptionsChanged, "N");
        EXPECT_FALSE(ctx.pool.PoolChanged);
        EXPECT_EQ(ctx.pool.Report.ToBytes(), before.ToBytes());
    }
    // On every tab, Cancel throws away list edits, a typed folder and the tab's defaults alike,
    // leaving the record's bytes and the PoolChanged flag untouched and reportIndex at 99.
    for (const char tab : {'G', 'H', 'D', 'B', 'F', 'W'}) {
        auto editor = Open();
        editor->CurrentTab = QString(QChar::fromLatin1(tab));
        editor->Styles().colorLists[ColorTitle] = 3;
        editor->TabAs<WebTab>('W')->reportFolder = "/elsewhere";
        editor->Defaults();
        editor->Cancel();
        EXPECT_EQ(opening.reportIndex, 99);
        EXPECT_EQ(ctx.pool.Report.ToBytes(), before.ToBytes()) << tab;
        EXPECT_EQ(ctx.pool.Setup.ReportFolder.Bytes(), folder);
        EXPECT_FALSE(ctx.pool.PoolChanged);
    }
}

// OptionsChanged is worked out at Ok by comparing the lists with the record, not by counting
// edits: the footer list set to 3 and back to the pool's 9 counts as no change.
TEST_F(ReportOptionsRules, ListsCountAsChangesOnlyWhenTheyDifferFromTheRecordAtOk) {
    struct Case {
        const char* what;
        std::function<void(ReportOptionsEditor&)> edit;
        bool changed;
    };
    const Case cases[] = {
        {"colour list changed and back",
         [](ReportOptionsEditor& e) {
             e.Styles().colorLists[ColorFooter] = 3;
             e.Styles().colorLists[ColorFooter] = 9;
         },
         false},
        {"colour list changed", [](ReportOptionsEditor& e) { e.Styles().colorLists[ColorLine] = 12; }, true},
        {"heading alignment", [](ReportOptionsEditor& e) { e.Styles().headingAlign = 0; }, true},
        {"bracket style", [](ReportOptionsEditor& e) { e.TabAs<GeneralTab>('G')->webBracket ^= 1; }, true},
        {"hyperlink style", [](ReportOptionsEditor& e) { e.TabAs<WebTab>('W')->linkStyle = 4; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.pool.PoolChanged = false;
        auto editor = Open();
        c.edit(*editor);
        ASSERT_TRUE(editor->Ok());
        EXPECT_EQ(editor->OptionsChanged == "Y", c.changed);
        EXPECT_EQ(ctx.pool.PoolChanged, c.changed);
    }
}

TEST_F(ReportOptionsRules, DefaultsChangeOnlyTheShownTabAndFontsAloneStillReachThePool) {
    // Fonts and custom colours that differ from the defaults, nothing else.
    ReportRecord& r = ctx.pool.Report;
    // Only fonts and a custom colour differ from the defaults, so defaulting tab D changes nothing
    // that OptionsChanged tracks.
    r.ReportStyle.TieBreakerRules.Size = 14;
    r.ReportStyle.Title.Font.Set("Courier");
    r.CustomColors[ColorComments] = 0x123456;
    const ReportRecord before = r;

    auto editor = Open();
    editor->CurrentTab = "D";
    const auto previews = editor->Defaults();
    // Defaults returns the previews to redraw, here the three that tab D shows, in this order.
    EXPECT_EQ(previews, (std::vector<PreviewId>{PreviewId::TieBreak, PreviewId::Scoring, PreviewId::Comments}));
    EXPECT_EQ(editor->OptionsChanged, "N");
    ASSERT_TRUE(editor->Ok());
    // OptionsChanged stayed "N", yet Ok marks the pool changed because the record it writes
    // differs from the stored one.
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(r.ReportStyle.TieBreakerRules.Size, 8);
    EXPECT_EQ(r.CustomColors[ColorComments], Paper(1));
    // General was not defaulted.
    EXPECT_EQ(r.ReportStyle.Title.Font.Trimmed(), "Courier");
    ReportRecord expected = before;
    expected.ReportStyle.TieBreakerRules.Size = 8;
    expected.CustomColors[ColorComments] = Paper(1);
    // Comparing whole records proves that the tie-breaker size and the comments colour are the
    // only fields Defaults moved.
    EXPECT_EQ(r.ToBytes(), expected.ToBytes());
}

TEST_F(ReportOptionsRules, DefaultsOfEachTab) {
    ReportRecord& r = ctx.pool.Report;
    r.ReportStyle.ColumnHeadingAlignment = 0;
    r.ReportColors = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    r.LineSize = 7;
    r.LineOn.Set("N");
    r.FooterMode.Set("N");
    r.FooterText.Set("Our pool");
    r.TableBorder = 5;
    r.HtmlExtension.Set(".htm");
    r.CustomHeaderFile.Set("/h.html");
    r.ReportBackgroundImage.Set("http://example.invalid/bg.png");
    ctx.pool.Setup.ReportFolder.Set("/pool/reports");
    // General's defaults take the bracket styles and the region-name choice from the pool's
    // template, so non-default template values show through in the record.
    ctx.pool.Template.PaperBracketStyle = "D";
    ctx.pool.Template.WebBracketStyle = "D";
    ctx.pool.Template.IncludeRegionNames = "N";
    auto editor = Open();
    // Defaults run tab by tab on one editor, each acting only on CurrentTab; Ok then stores them
    // all together.
    for (const char tab : {'G', 'B', 'F', 'W'}) {
        editor->CurrentTab = QString(QChar::fromLatin1(tab));
        editor->Defaults();
    }
    EXPECT_EQ(editor->OptionsChanged, "Y");  // the boxes' texts changed
    ASSERT_TRUE(editor->Ok());
    EXPECT_EQ(r.PaperBracketStyle.Trimmed(), "D");
    EXPECT_EQ(r.WebBracketStyle.Trimmed(), "D");
    EXPECT_EQ(r.IncludeRegionNames.Trimmed(), "N");
    EXPECT_EQ(r.LineSize, 2);
    EXPECT_EQ(r.LineOn.Trimmed(), "Y");
    EXPECT_EQ(r.ReportColors[ColorTitle], 9);
    EXPECT_EQ(ToWorkingFont(r.ReportStyle.Title), (WorkingFont{"Arial", true, true, 18}));
    EXPECT_EQ(ToWorkingFont(r.ReportStyle.SubTitle), (WorkingFont{"Arial", true, false, 12}));
    // Body: white headings on navy, centred; black rows on silver and white.
    EXPECT_EQ(r.ReportStyle.ColumnHeadingAlignment, 2);
    // Body defaults set six colour lists, and each custom colour beside them becomes the
    // paper-table colour of the entry chosen.
    const std::array<int16_t, 6> body{9, 15, 1, 13, 1, 15};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(r.ReportColors[static_cast<std::size_t>(k)], body[static_cast<std::size_t>(k)]);
        EXPECT_EQ(r.CustomColors[static_cast<std::size_t>(k)], Paper(body[static_cast<std::size_t>(k)]));
    }
    // Pick colours belong to the Reports tab and stay.
    EXPECT_EQ(r.ReportColors[ColorCorrectPick], 1);
    EXPECT_EQ(r.ReportColors[ColorWrongPick], 1);
    EXPECT_EQ(r.FooterMode.Trimmed(), "D");
    EXPECT_TRUE(r.FooterText.IsBlank());
    EXPECT_EQ(r.ReportStyle.Footer.Color, 9);
    EXPECT_EQ(ToWorkingFont(r.ReportStyle.Footer), (WorkingFont{"Arial", false, true, 10}));
    EXPECT_EQ(r.TableBorder, 1);
    EXPECT_EQ(r.HtmlExtension.Trimmed(), ".html");
    EXPECT_TRUE(r.CustomHeaderFile.IsBlank());
    EXPECT_EQ(r.ReportStyle.BodyBackgroundColor, kColorDefault);
    // The page background list goes back to its Default entry, while its custom colour is set to
    // the paper colour for kColorWhite.
    EXPECT_EQ(r.CustomColors[ColorPageBackground], Paper(kColorWhite));
    EXPECT_EQ(r.HyperlinkStyle, 1);
    // The folder and the background image are left as they are.
    EXPECT_EQ(ctx.pool.Setup.ReportFolder.Trimmed(), "/pool/reports");
    EXPECT_EQ(r.ReportBackgroundImage.Trimmed(), "http://example.invalid/bg.png");
}

// Out-of-range list values load as the list's default entry and Ok stores that entry, which counts
// as a change to the pool.
TEST_F(ReportOptionsRules, DamagedListValuesShowTheDefaultEntryAndOkStoresIt) {
    ReportRecord& r = ctx.pool.Report;
    r.ReportColors[ColorHeadingBack] = 21;
    r.ReportStyle.Footer.Color = -3;
    r.ReportStyle.ColumnHeadingAlignment = 7;
    r.HyperlinkLocation = 6;
    r.HyperlinkStyle = -1;
    r.PaperBracketStyle.Set("X");
    auto editor = Open();
    EXPECT_EQ(editor->Styles().colorLists[ColorHeadingBack], 9);
    EXPECT_EQ(editor->Styles().colorLists[ColorFooter], 9);
    EXPECT_EQ(editor->Styles().headingAlign, 2);
    // An unknown paper bracket style shows as list index 1 and is stored back as "D".
    EXPECT_EQ(editor->TabAs<GeneralTab>('G')->paperBracket, 1);
    ASSERT_TRUE(editor->Ok());
    EXPECT_EQ(r.ReportColors[ColorHeadingBack], 9);
    EXPECT_EQ(r.ReportStyle.Footer.Color, 9);
    EXPECT_EQ(r.ReportStyle.ColumnHeadingAlignment, 2);
    EXPECT_EQ(r.HyperlinkLocation, 0);
    EXPECT_EQ(r.HyperlinkStyle, 1);
    EXPECT_EQ(r.PaperBracketStyle.Trimmed(), "D");
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

TEST_F(ReportOptionsRules, AnOddBracketStyleIsStoredAsDualWithoutCountingAsAnEdit) {
    ctx.pool.Report.WebBracketStyle.Set("Q");
    auto editor = Open();
    // SaveOptionTabs writes only into the editor's working report: the unknown style "Q" becomes
    // "D" there without setting OptionsChanged.
    editor->SaveOptionTabs();
    EXPECT_EQ(editor->OptionsChanged, "N");
    EXPECT_EQ(editor->WorkingReport().WebBracketStyle.Trimmed(), "D");
}

TEST_F(ReportOptionsRules, RandomRecordsLoadAndSaveOnlyIndexesInsideTheirLists) {
    // A fixed seed keeps the 500 random records the same on every run, so a failing round can be
    // repeated.
    QRandomGenerator random(2604);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes(ReportRecord::kSize, Qt::Uninitialized);
        for (char& b : bytes) b = static_cast<char>(random.bounded(256));
        ASSERT_TRUE(ctx.pool.Report.Read(bytes));
        auto editor = Open();
        // A random line size could fail General's own check and stop Ok, so the box is given a
        // valid value first.
        editor->TabAs<GeneralTab>('G')->lineSize = "2";  // the shown tab's own check must pass
        ASSERT_TRUE(editor->Ok()) << round;
        ReportRecord& r = ctx.pool.Report;
        // Every colour setting must store an index from 0 to kColorCustom, whatever the random
        // bytes held.
        for (int k = 0; k < kColorSettingCount; ++k) {
            const auto setting = static_cast<ColorSetting>(k);
            const int index = ColorIndexField(r, setting);
            EXPECT_TRUE(index >= 0 && index <= kColorCustom) << round << " setting " << k << " " << index;
        }
        EXPECT_TRUE(r.ReportStyle.ColumnHeadingAlignment >= 0 && r.ReportStyle.ColumnHeadingAlignment <= 2);
        EXPECT_TRUE(r.HyperlinkLocation >= 0 && r.HyperlinkLocation <= 5);
        EXPECT_TRUE(r.HyperlinkStyle >= 0 && r.HyperlinkStyle <= 4);
        EXPECT_TRUE(r.PaperBracketStyle.Is("S") || r.PaperBracketStyle.Is("D"));
        EXPECT_TRUE(r.FooterMode.Is("D") || r.FooterMode.Is("C") || r.FooterMode.Is("N"));
        // The Reports and Paper/PDF tabs store only what their controls can hold.
        EXPECT_TRUE(r.PlayerFilter.Is("A") || r.PlayerFilter.Is("4") || r.PlayerFilter.Is("5"));
        EXPECT_TRUE(r.PlayerFilterInfo4 >= 0 && r.PlayerFilterInfo4 <= 1);
        EXPECT_TRUE(r.PlayerFilterInfo5 >= 0 && r.PlayerFilterInfo5 <= 1);
        EXPECT_TRUE(r.SummarySortCode >= 0 && r.SummarySortCode <= 14) << r.SummarySortCode;
        for (int n : {2, 3, 9, 13}) EXPECT_TRUE(r.PlayerRows[n].Is("C") || r.PlayerRows[n].Is("P"));
        for (int n : {2, 3, 4, 5, 12, 13}) EXPECT_TRUE(r.PageBreak[n].Is("Y") || r.PageBreak[n].Is("N"));
        const QString package = r.ReportPackageFlags.Text();
        // The first 16 package flags must be Y or N and the 9 characters after them blank.
        for (int k = 0; k < 16; ++k) EXPECT_TRUE(package[k] == 'Y' || package[k] == 'N') << package.toStdString();
        EXPECT_EQ(package.mid(16), QString(9, ' '));
        for (const auto* flag : {&r.UsePhysicalPage, &r.ShowGuides, &r.CustomBracket})
            EXPECT_TRUE(flag->Is("Y") || flag->Is("N"));
    }
}

TEST_F(ReportOptionsRules, FontButtonTakesTheChosenFontInWholePointsWithinOneTo127) {
    struct Case {
        double chosen;
        int stored;
    };
    // Chosen sizes round half to even and are clamped to 1..127: 10.5 gives 10, 11.5 gives 12, 0.4
    // gives 1 and 300 gives 127. The padded name is trimmed.
    const Case cases[] = {{10.5, 10}, {11.5, 12}, {12.0, 12}, {0.4, 1}, {300.0, 127}};
    for (const Case& c : cases) {
        auto editor = Open();
        ui.QueueFont({" Courier New ", c.chosen, false, true});
        EXPECT_EQ(editor->FontButton(FontHeading), PreviewId::Heading);
        EXPECT_EQ(editor->Styles().fonts[FontHeading], (WorkingFont{"Courier New", false, true, c.stored})) << c.chosen;
        EXPECT_EQ(editor->OptionsChanged, "Y");
    }
    // The chooser starts from the working font.
    EXPECT_EQ(ui.fontsOffered.first(), (FontChoice{"Arial", 8, false, false}));
}

TEST_F(ReportOptionsRules, ChoosersThatEndWithoutAChoiceChangeNothing) {
    auto editor = Open();
    const WorkingStyles before = editor->Styles();
    // A cancelled font chooser and a colour dialog answered MsgCancel both return false and show
    // no box.
    ui.QueueChooserCancel();
    EXPECT_FALSE(editor->FontButton(FontTitle));
    ui.QueueAnswer(MsgCancel);
    EXPECT_FALSE(editor->CustomColorButton(ColorTitle));
    EXPECT_TRUE(ui.Boxes().isEmpty());
    ui.QueueChooserFailure(32765, "Dialog failed");
    EXPECT_FALSE(editor->FontButton(FontFooter));
    // A chooser failure shows its code and text in one box and leaves the mouse pointer at its
    // default.
    EXPECT_EQ(ui.LastBox().text, "An error has been encountered with the font/color dialog.\n\nError: 32765/Dialog failed");
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    EXPECT_EQ(editor->OptionsChanged, "N");
    EXPECT_EQ(editor->Styles().fonts, before.fonts);
    EXPECT_EQ(editor->Styles().customColors, before.customColors);
    EXPECT_EQ(editor->Styles().colorLists, before.colorLists);
}

TEST_F(ReportOptionsRules, TheSameFontChosenAgainAndACustomColourMarkTheOptionsChanged) {
    auto editor = Open();
    const WorkingFont title = editor->Styles().fonts[FontTitle];
    // Choosing the font already held still counts as an edit, so Ok marks the pool changed.
    ui.QueueFont({title.name, static_cast<double>(title.size), title.bold, title.italic});
    EXPECT_EQ(editor->FontButton(FontTitle), PreviewId::Title);
    EXPECT_EQ(editor->Styles().fonts[FontTitle], title);
    EXPECT_EQ(editor->OptionsChanged, "Y");
    ASSERT_TRUE(editor->Ok());
    EXPECT_TRUE(ctx.pool.PoolChanged);

    ctx.pool.PoolChanged = false;
    editor = Open();
    ui.colorAnswer = QColor(0x99, 0x66, 0x33);
    ui.QueueAnswer(MsgOk);
    EXPECT_EQ(editor->CustomColorButton(ColorLine), PreviewId::None);
    // The colour dialog opens on the colour held in the record's custom entry for the line.
    EXPECT_EQ(ui.colorDialogsOpenedOn.last(), ColorFromValue(ctx.pool.Report.CustomColors[ColorLine]));
    ASSERT_TRUE(editor->Ok());
    EXPECT_EQ(ctx.pool.Report.LineColor, kColorCustom);
    // A custom colour selects the Custom list entry. QColor(0x99, 0x66, 0x33) is stored as
    // 0x00336699, with red in the low byte, green next and blue above it.
    EXPECT_EQ(ctx.pool.Report.CustomColors[ColorLine], 0x00336699);
}

TEST_F(ReportOptionsRules, BackgroundImageAloneMarksNothingButReachesThePool) {
    auto editor = Open();
    editor->TabAs<WebTab>('W')->backgroundImage = "bg.gif";
    ASSERT_TRUE(editor->Ok());
    // The background image is not one of the values OptionsChanged tracks, yet Ok still stores it
    // and marks the pool changed.
    EXPECT_EQ(editor->OptionsChanged, "N");
    EXPECT_TRUE(ctx.pool.PoolChanged);
    EXPECT_EQ(ctx.pool.Report.ReportBackgroundImage.Trimmed(), "bg.gif");
}

// A background image that is no plain web address or path is the organiser's to keep: Ok asks
// about it once when it was typed (No leaves the organiser on its box, Yes keeps it), and not
// again once it is kept or stored. A plain one is taken without a word.
TEST_F(ReportOptionsRules, BackgroundImageThatIsNoPlainAddressIsAskedAboutOnce) {
    const struct {
        QString image;
        QString problem;     // empty: plain
        QString shown = {};  // the image as the question quotes it, when not as it is
    } cases[] = {
        {"images/court bg.jpg", "it holds a blank"},
        {"http://example.com:8080/bg.gif", ""},
        {"bg.gif?v=2", ""},
        {"images/court%20bg.jpg", ""},
        {"https://example.com/a/b_c-d~e.png#top", ""},
        {"file:///C:/pool/bg.jpg", "it names a file on this computer, which a page on a web server cannot show"},
        {"C:\\pool\\bg.jpg", "it names a file on this computer, which a page on a web server cannot show"},
        {"images\\bg.jpg", "it holds a backslash"},
        {"javascript:alert(1)", "it starts with \"javascript:\" rather than http:// or https://"},
        {QString::fromUtf8("caf\u00e9.jpg"), QString::fromUtf8("it holds the character '\u00e9'")},
        // What cannot be seen is named, in the reason and in the image quoted.
        {"images/\tbg.jpg", "it holds a tab", "images/[tab]bg.jpg"},
        {"images/bg.jpg\nhttp://x", "it holds a line break", "images/bg.jpg[line break]http://x"},
        {QString::fromUtf8("bg\u00ad.jpg"), "it holds an invisible character (U+00AD)", "bg[U+00AD].jpg"},
        {"bg\x07.jpg", "it holds a control character (U+0007)", "bg[U+0007].jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image.toStdString());
        // A new pool per row, because a kept image from the row before would be stored in the
        // record and would not be asked about again.
        NewPool(ctx);
        auto editor = Open();
        editor->CurrentTab = "W";
        editor->TabAs<WebTab>('W')->backgroundImage = c.image;
        if (c.problem.isEmpty()) {
            ASSERT_TRUE(editor->Ok());
            EXPECT_EQ(ctx.pool.Report.ReportBackgroundImage.Trimmed(), c.image);
            continue;
        }
        const QString question = "The background image \"" + (c.shown.isEmpty() ? c.image : c.shown) +
                                 "\" is not a plain web address or path: " + c.problem +
                                 ", so players' browsers may not show it.\n\nA plain one is a path such as "
                                 "images/back.jpg, or an address that starts with http:// or https://, written in "
                                 "letters, digits and the characters of web addresses (a blank as %20).  The pages use "
                                 "the text as it stands, and the players' entries are stored either way.\n\nKeep it "
                                 "anyway?";
        ui.QueueAnswer(MsgNo);
        // Answering No refuses Ok, keeps the focus on TXT_BackImage and stores nothing.
        EXPECT_FALSE(editor->Ok());
        EXPECT_EQ(ui.BoxTexts().last(), question);
        EXPECT_EQ(ui.LastBox().buttons, BoxButtons::YesNo);
        EXPECT_EQ(editor->LastRefusal()->control, "TXT_BackImage");
        EXPECT_TRUE(ctx.pool.Report.ReportBackgroundImage.IsBlank());
        // Kept on leaving the tab: Ok and a later opening ask no more.
        ui.QueueAnswer(MsgYes);
        // Answering Yes on leaving the tab keeps the image, so the tab change is not refused.
        EXPECT_FALSE(editor->TabChangeRefusal('G'));
        EXPECT_EQ(ui.BoxTexts().last(), question);
        const qsizetype boxes = ui.Boxes().size();
        ASSERT_TRUE(editor->Ok());
        EXPECT_EQ(ctx.pool.Report.ReportBackgroundImage.Trimmed(), c.image);
        // A second editor loads the stored image and its Ok asks nothing, as the unchanged box
        // count shows.
        auto again = Open();
        again->CurrentTab = "W";
        ASSERT_TRUE(again->Ok());
        EXPECT_EQ(ui.Boxes().size(), boxes);
    }
}

TEST_F(ReportOptionsRules, FolderAndHtmlFileChoosers) {
    auto editor = Open();
    auto* web = editor->TabAs<WebTab>('W');
    const QString folder = web->reportFolder;
    // An empty path stands for a cancelled chooser and leaves the box as it was.
    ui.QueuePath("");
    EXPECT_FALSE(web->ChooseFolder(ctx.iface, nullptr));
    EXPECT_EQ(web->reportFolder, folder);
    EXPECT_EQ(ui.lastChooserTitle, "Select the folder where you would like the reports to be saved:");
    ui.QueuePath("/");
    EXPECT_TRUE(web->ChooseFolder(ctx.iface, nullptr));
    EXPECT_EQ(web->reportFolder, "/");
    // Trailing separators are removed from a chosen folder, as they are when Ok checks a typed
    // one.
    ui.QueuePath("/srv/pool/");
    EXPECT_TRUE(web->ChooseFolder(ctx.iface, nullptr));
    EXPECT_EQ(web->reportFolder, "/srv/pool");
    // A path the pool file cannot hold is not put into the box.
    ui.QueuePath("/srv/\u0416urnal");
    EXPECT_FALSE(web->ChooseFolder(ctx.iface, nullptr));
    EXPECT_TRUE(ui.LastBox().text.endsWith("/srv/\u0416urnal"));
    ui.QueuePath("/srv/" + QString(260, 'a'));
    EXPECT_FALSE(web->ChooseFolder(ctx.iface, nullptr));
    const qsizetype boxes = ui.Boxes().size();
    EXPECT_EQ(web->reportFolder, "/srv/pool");

    ui.QueuePath("/srv/head.htm");
    EXPECT_TRUE(web->ChooseHtmlFile(ctx.iface, nullptr, true));
    EXPECT_EQ(ui.lastChooserTitle, "Browse for HTML file...");
    EXPECT_EQ(ui.lastFilters, (QList<FileFilter>{{"HTML Files", "*.html;*.htm"}, {"All Files (*.*)", "*.*"}}));
    ui.QueuePath("");
    // ChooseHtmlFile fills the header box when its flag is true and the footer box when it is
    // false; a cancelled choice shows no box.
    EXPECT_FALSE(web->ChooseHtmlFile(ctx.iface, nullptr, false));
    EXPECT_EQ(web->headerFile, "/srv/head.htm");
    EXPECT_TRUE(web->footerFile.isEmpty());
    EXPECT_EQ(ui.Boxes().size(), boxes);
}

// Tabs that only record when their routines run.
struct Recorder {
    QStringList calls;
    // The letter of the tab whose Validate throws std::bad_alloc; empty for none.
    QString throwIn;
};

// Replaces a real tab in an editor so the order of its Load and Save calls can be checked, with no
// controls, defaults or previews.
class RecordingTab : public OptionTab {
public:
    RecordingTab(TabContext& ctx, char letter, Recorder& rec) : OptionTab(ctx), letter_(letter), rec_(rec) {}
    void Load() override { rec_.calls << QString("load %1").arg(letter_); }
    bool Save() override {
        rec_.calls << QString("save %1").arg(letter_);
        return false;
    }
    std::optional<Refusal> Validate() override {
        if (rec_.throwIn == QString(QChar::fromLatin1(letter_))) throw std::bad_alloc();
        return std::nullopt;
    }
    void Defaults() override {}
    void Controls(ControlVisitor&) override {}
    QString ValidationFailureText() const override { return "An error has been encountered trying to validate."; }
    std::vector<PreviewId> Previews() const override { return {}; }

private:
    char letter_;
    Recorder& rec_;
};

// Makes one factory per letter, each capturing rec by reference, so rec must outlive every editor
// built from them.
std::map<char, TabFactory> RecordingFactories(Recorder& rec, const QString& letters) {
    std::map<char, TabFactory> factories;
    for (const QChar l : letters) {
        const char letter = l.toLatin1();
        factories[letter] = [&rec, letter](TabContext& c) { return std::make_unique<RecordingTab>(c, letter, rec); };
    }
    return factories;
}

TEST_F(ReportOptionsRules, TabsTakeTheirPlacesInTheStripAndLoadAndSaveInTheFixedOrder) {
    Recorder rec;
    opening.startTab = "R";
    // The factories are handed over in a scrambled order, which the strip and the load/save order
    // ignore.
    ReportOptionsEditor editor(ctx, opening, RecordingFactories(rec, "DPRWGHBF"));
    QString strip;
    for (const TabEntry& s : editor.ShownTabs()) strip += QChar::fromLatin1(s.letter);
    // The strip order GRHDBFWP differs from the fixed load/save order GHBFWPRD checked below.
    EXPECT_EQ(strip, "GRHDBFWP");
    editor.Load();
    editor.FinishLoading();
    // FinishLoading shows the opening's start tab R and sets the help context expected for it.
    EXPECT_EQ(editor.CurrentTab, "R");
    EXPECT_EQ(ctx.iface.HelpContextID, 47);
    ASSERT_TRUE(editor.Ok());
    const QStringList order{"G", "H", "B", "F", "W", "P", "R", "D"};
    QStringList expected;
    for (const QString& l : order) expected << "load " + l;
    for (const QString& l : order) expected << "save " + l;
    // All tabs load before Ok, and Ok saves all of them in the same fixed order.
    EXPECT_EQ(rec.calls, expected);
}

TEST_F(ReportOptionsRules, TheStartTabROpensReportsAndWithoutThatTabGeneral) {
    opening.startTab = "R";
    opening.reportIndex = 4;
    auto editor = Open();
    EXPECT_EQ(editor->ShownTabs().size(), 8u);
    EXPECT_EQ(editor->CurrentTab, "R");
    EXPECT_EQ(ctx.iface.HelpContextID, 47);

    auto factories = DefaultTabFactories();
    // Without an R tab, the same start tab falls back to General after Load, with General's help
    // context.
    factories.erase('R');
    ReportOptionsEditor without(ctx, opening, factories);
    without.Load();
    EXPECT_EQ(without.ShownTabs().size(), 7u);
    EXPECT_EQ(without.CurrentTab, "G");
    EXPECT_EQ(ctx.iface.HelpContextID, 7);
}

TEST_F(ReportOptionsRules, AFailingCheckIsReportedWithItsNumberAndRefusesTheChange) {
    Recorder rec;
    rec.throwIn = "G";
    ReportOptionsEditor editor(ctx, opening, RecordingFactories(rec, "GH"));
    editor.Load();
    editor.FinishLoading();
    // A Validate that throws refuses the tab change and marks the tab invalid. The box joins the
    // tab's ValidationFailureText with the error number and text.
    EXPECT_TRUE(editor.TabChangeRefusal('H'));
    EXPECT_EQ(editor.TabInvalid, "Y");
    EXPECT_EQ(ui.LastBox().text,
              "An error has been encountered trying to validate.\n\nError number: 7 - Out of memory");
    // Ok meets the same throw and is refused, leaving OkPressed false.
    EXPECT_FALSE(editor.Ok());
    (void)ui.Boxes();
    EXPECT_FALSE(editor.OkPressed);
}

TEST_F(ReportOptionsRules, OpeningFailuresGiveTheOpenersTexts) {
    // GuardReportOptionsOpen returns true when the callable returns normally and false when it
    // throws. std::bad_alloc gives the low-resources text with CRLF breaks; other exceptions give
    // their what() text in the general message.
    EXPECT_TRUE(GuardReportOptionsOpen(ctx.iface, [] {}));
    EXPECT_FALSE(GuardReportOptionsOpen(ctx.iface, [] { throw std::bad_alloc(); }));
    EXPECT_EQ(ui.LastBox().text,
              "Your computer is currently too low on system resources to open the Report Options window.\r\n\r\n"
              "Please close any applications, documents, or other files that you have open and try again.");
    EXPECT_FALSE(GuardReportOptionsOpen(ctx.iface, [] { throw std::runtime_error("list index"); }));
    EXPECT_EQ(ui.LastBox().text, "An error occurred trying to load the Report Options window.\n\nError: 5/list index");
}

}  // namespace
}  // namespace kv
