/*
 * Drives the real frmReportOptions dialog, shown offscreen through ReportOptionsWindowFixture,
 * with mouse clicks, key presses and typing. Tests check widget state, the message boxes recorded
 * by FakeUserInterface and the pool record after Ok or Cancel. The whileBoxShown hook on the fake
 * lets a test look at the strip while a refusal's box is up. One test builds hundreds of windows
 * on random records and prints how long they took. Another test swaps in a tab whose Load throws,
 * to check what OpenReportOptions reports when it cannot open.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <new>

#include "FakeUserInterface.h"
#include "ReportOptionsFixtures.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "reportoptions/ui/frmReportOptions.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Gives the fixture a suite name for these tests.
class ReportOptionsWindow : public test::ReportOptionsWindowFixture {};

TEST_F(ReportOptionsWindow, EveryControlIsBoundAndTheStripShowsTheEightTabsInPlace) {
    ctx.pool.Template.TemplateID = 100;  // a quadrant template
    Open();
    EXPECT_EQ(window->windowTitle(), "Report Options");
    // UnboundControls lists any control the window did not tie to the editor; the list is joined
    // into the failure message.
    EXPECT_TRUE(window->UnboundControls().isEmpty()) << window->UnboundControls().join(", ").toStdString();
    QStringList captions;
    for (int i = 0; i < Strip()->count(); ++i) captions << Strip()->tabText(i);
    EXPECT_EQ(captions,
              (QStringList{"General", "Reports", "Header 1", "Header 2", "Body", "Footer", "Web", "Paper/PDF"}));
    for (const char* frame : {"ReportFrame(0)", "ReportFrame(1)", "ReportFrame(2)", "ReportFrame(3)", "ReportFrame(4)",
                              "ReportFrame(5)", "ReportFrame(6)", "ReportFrame(7)"})
        EXPECT_NE(window->findChild<QWidget*>(frame), nullptr) << frame;
    EXPECT_EQ(ShownFrame(), "ReportFrame(0)");
    EXPECT_EQ(Find<QCheckBox>("CB_IncludeRegions")->text(), "Include quadrants");
    // Every colour setting has its own list of 21 entries, with Burgundy at index 3 and Custom
    // last at 20.
    for (int k = 0; k < kColorSettingCount; ++k) {
        const ColorSettingInfo& info = ColorInfo(static_cast<ColorSetting>(k));
        QComboBox* list = Find<QComboBox>(info.list);
        ASSERT_EQ(list->count(), 21) << info.list;
        EXPECT_EQ(list->itemText(3), "Burgundy");
        EXPECT_EQ(list->itemText(20), "Custom");
    }
    EXPECT_EQ(Find<QComboBox>("HyperlinkLocation")->itemText(5), "Bottom Right");
    EXPECT_EQ(Find<QComboBox>("HyperlinkStyle")->itemText(2), "Hyperlink-No PP");
    EXPECT_EQ(Find<QComboBox>("HeadingAlign")->currentText(), "Center");
    EXPECT_EQ(Find<QLineEdit>("TXT_LineSize")->text(), "2");
    // The OK button on the shown frame is the default button, so Return in a box presses it.
    EXPECT_TRUE(Find<QPushButton>("BUT_Ok(0)")->isDefault());
    EXPECT_EQ(ctx.iface.HelpContextID, 7);
}

TEST_F(ReportOptionsWindow, ARefusedValueKeepsTheFrameShownUntilItIsCorrected) {
    Open();
    // The refusal's message shows over the tab it is about: the strip has not moved on.
    QStringList stripWhileRefused;
    // Runs while each box is shown, recording which strip tab is current at that moment.
    ui.whileBoxShown = [&] { stripWhileRefused << Strip()->tabText(Strip()->currentIndex()); };
    Type("TXT_LineSize", "abc");
    // Neither a click on a near tab nor a click on a far one gets past the refusal: the frame, the
    // strip index and CurrentTab stay on General, and the bad text is selected.
    for (const char* tab : {"Web", "Header 2"}) {
        stripWhileRefused.clear();
        ClickTab(tab);
        EXPECT_EQ(stripWhileRefused, QStringList{"General"}) << tab;
        EXPECT_EQ(ui.LastBox().text, "Line size must be numeric.");
        EXPECT_EQ(ShownFrame(), "ReportFrame(0)");
        EXPECT_EQ(Strip()->currentIndex(), 0);
        EXPECT_EQ(window->Editor().CurrentTab, "G");
        EXPECT_EQ(Find<QLineEdit>("TXT_LineSize")->selectedText(), "abc");
    }
    // Keys on the strip go through the same check.
    Strip()->setFocus();
    stripWhileRefused.clear();
    // An arrow key moving the strip is checked the same way as a click.
    QTest::keyClick(Strip(), Qt::Key_Right);
    EXPECT_EQ(stripWhileRefused, QStringList{"General"});
    EXPECT_EQ(ui.LastBox().text, "Line size must be numeric.");
    EXPECT_EQ(ShownFrame(), "ReportFrame(0)");
    // Ok meets the same refusal and the window stays open.
    Press("BUT_Ok");
    EXPECT_EQ(ui.LastBox().text, "Line size must be numeric.");
    EXPECT_TRUE(window->isVisible());

    Type("TXT_LineSize", "150");
    ClickTab("Web");
    EXPECT_EQ(ui.LastBox().text, "Line size must be between 0 and 100.");
    EXPECT_EQ(ShownFrame(), "ReportFrame(0)");

    Type("TXT_LineSize", "5");
    const qsizetype boxes = ui.Boxes().size();
    ClickTab("Web");
    EXPECT_EQ(ui.Boxes().size(), boxes);
    // Once the value is valid the change goes through with no box: Web's frame, help context and
    // default OK button take over from General's.
    EXPECT_EQ(ShownFrame(), "ReportFrame(6)");
    EXPECT_EQ(window->Editor().CurrentTab, "W");
    EXPECT_EQ(ctx.iface.HelpContextID, 19);
    EXPECT_TRUE(Find<QPushButton>("BUT_Ok(6)")->isDefault());
    EXPECT_FALSE(Find<QPushButton>("BUT_Ok(0)")->isDefault());
    EXPECT_EQ(ctx.pool.Report.LineSize, 2);  // nothing stored before Ok
}

TEST_F(ReportOptionsWindow, OkMarksThePoolChangedOnlyForAnEditOrAChangedRecord) {
    struct Case {
        const char* what;
        std::function<void(ReportRecord&)> stored;  // what the pool holds before opening
        std::function<void(ReportOptionsWindow&)> edit;
        bool ok;
        bool changed;
    };
    const auto nothing = [](ReportRecord&) {};
    const Case cases[] = {
        {"no edit", nothing, [](ReportOptionsWindow&) {}, true, false},
        {"line size typed back to its value", nothing,
         [](ReportOptionsWindow& t) {
             t.Type("TXT_LineSize", "3");
             t.Type("TXT_LineSize", "2");
         },
         true, true},
        {"colour list changed and back", nothing,
         [](ReportOptionsWindow& t) {
             t.Find<QComboBox>("TitleForeColor")->setCurrentIndex(3);
             t.Find<QComboBox>("TitleForeColor")->setCurrentIndex(9);
         },
         true, false},
        {"Defaults changing only a font", [](ReportRecord& r) { r.ReportStyle.Title.Font.Set("Courier"); },
         [](ReportOptionsWindow& t) { t.Press("BUT_Reset"); }, true, true},
        {"background image typed alone", nothing, [](ReportOptionsWindow& t) { t.Type("TXT_BackImage", "bg.png"); },
         true, true},
        {"footer switched to none", nothing,
         [](ReportOptionsWindow& t) { t.Find<QRadioButton>("FooterNone")->click(); }, true, true},
        {"Cancel after edits", nothing,
         [](ReportOptionsWindow& t) {
             t.Type("TXT_LineSize", "9");
             t.Find<QComboBox>("LineColor")->setCurrentIndex(5);
         },
         false, false},
        {"Defaults then Cancel", [](ReportRecord& r) { r.ReportStyle.Title.Font.Set("Courier"); },
         [](ReportOptionsWindow& t) { t.Press("BUT_Reset"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewPool(ctx);
        c.stored(ctx.pool.Report);
        const QByteArray before = ctx.pool.Report.ToBytes();
        const QByteArray folder = ctx.pool.Setup.ReportFolder.Bytes();
        // Reset before each row so Ok is seen leaving reportIndex at 0 while Cancel sets it to 99.
        opening.reportIndex = 0;
        Open();
        c.edit(*this);
        // Both buttons close the window; only Ok can mark the pool changed.
        Press(c.ok ? "BUT_Ok" : "BUT_Cancel");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(ctx.pool.PoolChanged, c.changed);
        if (!c.changed) {
            EXPECT_EQ(ctx.pool.Report.ToBytes(), before);
            EXPECT_EQ(ctx.pool.Setup.ReportFolder.Bytes(), folder);
        }
        EXPECT_EQ(opening.reportIndex, c.ok ? 0 : 99);
    }
}

TEST_F(ReportOptionsWindow, DefaultsOnOneTabLeavesTheOthers) {
    ReportRecord& r = ctx.pool.Report;
    r.LineSize = 9;
    r.ReportStyle.Footer.Size = 20;
    r.TableBorder = 4;
    Open();
    ClickTab("Footer");
    Press("BUT_Reset");
    // Defaults on Footer leave the other tabs' boxes as loaded, while the footer font sample goes
    // back to size 10.
    EXPECT_EQ(window->Editor().OptionsChanged, "N");  // the Footer boxes already held their defaults
    EXPECT_EQ(Find<QLineEdit>("TXT_LineSize")->text(), "9");
    EXPECT_EQ(Find<QLineEdit>("TXT_HeaderTableBorderSize")->text(), "4");
    EXPECT_EQ(Find<QLabel>("LAB_FooterFontPaper")->font().pointSize(), 10);
    Press("BUT_Ok");
    EXPECT_EQ(r.LineSize, 9);
    EXPECT_EQ(r.TableBorder, 4);
    EXPECT_EQ(r.ReportStyle.Footer.Size, 10);
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

TEST_F(ReportOptionsWindow, EnterIsOkAndEscapeIsCancel) {
    Open();
    Type("TXT_LineSize", "7");
    // Escape closes as Cancel, so the typed 7 is not stored.
    QTest::keyClick(Find<QLineEdit>("TXT_LineSize"), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ctx.pool.Report.LineSize, 2);
    EXPECT_EQ(opening.reportIndex, 99);

    Open();
    Type("TXT_LineSize", "7");
    // Return presses the default OK button, storing the typed 7.
    QTest::keyClick(Find<QLineEdit>("TXT_LineSize"), Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ctx.pool.Report.LineSize, 7);
    EXPECT_TRUE(window->Editor().OkPressed);
}

TEST_F(ReportOptionsWindow, SamplesFollowTheListsFontsAndPageBackground) {
    Open();
    Find<QComboBox>("TitleForeColor")->setCurrentIndex(3);  // Burgundy
    // The list entry's colour shows in the text of both the web and the paper sample.
    EXPECT_EQ(Fore("LAB_TitleFontWeb"), QColor(128, 64, 64));
    EXPECT_EQ(Fore("LAB_TitleFontPaper"), QColor(128, 64, 64));

    // "Default" heading background: the page colour on the web sample, white on paper, also after
    // a later change of the page colour on the Web tab.
    ClickTab("Body");
    // With the heading background at Default, the web sample shows the page colour and the paper
    // sample stays white.
    Find<QComboBox>("HeadingBackColor")->setCurrentIndex(kColorDefault);
    EXPECT_EQ(Back("LAB_HeadingFontWeb"), QColor(Qt::white));
    ClickTab("Web");
    Find<QComboBox>("BodyBackgroundColor")->setCurrentIndex(2);  // Blue
    // Changing the page colour on the Web tab redraws samples set to Default on other tabs, but
    // not the silver data row.
    EXPECT_EQ(Back("LAB_HeadingFontWeb"), QColor(0, 0, 255));
    EXPECT_EQ(Back("LAB_HeadingFontPaper"), QColor(Qt::white));
    EXPECT_EQ(Back("LAB_TitleFontWeb"), QColor(0, 0, 255));
    EXPECT_EQ(Back("LAB_DataOddFontWeb"), QColor(192, 192, 192));  // silver stays

    // Fonts: Cancel shows nothing and changes nothing; a choice redraws both samples.
    ClickTab("Header 2");
    const QFont before = Find<QLabel>("LAB_ScoringFontWeb")->font();
    ui.QueueChooserCancel();
    Find<QPushButton>("BUT_ScoringFont")->click();
    EXPECT_EQ(Find<QLabel>("LAB_ScoringFontWeb")->font(), before);
    // A cancelled font chooser leaves both the sample and OptionsChanged unchanged.
    EXPECT_EQ(window->Editor().OptionsChanged, "N");
    ui.QueueFont({"Courier", 14, true, false});
    Find<QPushButton>("BUT_ScoringFont")->click();
    for (const char* label : {"LAB_ScoringFontWeb", "LAB_ScoringFontPaper"}) {
        EXPECT_EQ(Find<QLabel>(label)->font().family(), "Courier");
        EXPECT_EQ(Find<QLabel>(label)->font().pointSize(), 14);
        EXPECT_TRUE(Find<QLabel>(label)->font().bold());
    }
    // A custom colour selects "Custom" and shows it.
    ui.colorAnswer = QColor(0x30, 0x20, 0x10);
    ui.QueueAnswer(MsgOk);
    Find<QToolButton>("BUT_CommentsForeColorCustom")->click();
    // Choosing a custom colour moves the list to Custom and colours the sample with it, without
    // any box.
    EXPECT_EQ(Find<QComboBox>("CommentsForeColor")->currentIndex(), kColorCustom);
    EXPECT_EQ(Fore("LAB_CommentsFontPaper"), QColor(0x30, 0x20, 0x10));
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(ReportOptionsWindow, WebButtonsFillTheirBoxesAndTheSpinnersStep) {
    Open();
    ClickTab("Web");
    ui.QueuePath("/srv/reports/");
    Find<QPushButton>("CB_ReportDir")->click();
    // The chosen folder loses its trailing slash and counts as an edit.
    EXPECT_EQ(Find<QLineEdit>("TXT_ReportDir")->text(), "/srv/reports");
    EXPECT_EQ(window->Editor().OptionsChanged, "Y");
    ui.QueuePath("");
    Find<QPushButton>("BUT_FooterHTMLFile")->click();
    // A cancelled file chooser leaves the footer box empty.
    EXPECT_TRUE(Find<QLineEdit>("TXT_FooterHTMLFile")->text().isEmpty());
    ui.QueuePath("/srv/top.html");
    Find<QPushButton>("BUT_HeaderHTMLFile")->click();
    EXPECT_EQ(Find<QLineEdit>("TXT_HeaderHTMLFile")->text(), "/srv/top.html");

    Type("TXT_HeaderTableBorderSize", "99");
    // The up button stops at 100: from 99, three clicks give 100.
    for (int i = 0; i < 3; ++i) Find<QToolButton>("UpDownBorderSizeUp")->click();
    EXPECT_EQ(Find<QLineEdit>("TXT_HeaderTableBorderSize")->text(), "100");
    Type("TXT_CellPadding", "wide");
    // The down button on text that is not a number sets the box to 0.
    Find<QToolButton>("UpDownCellPaddingDown")->click();
    EXPECT_EQ(Find<QLineEdit>("TXT_CellPadding")->text(), "0");
    Press("BUT_Ok");
    EXPECT_EQ(ctx.pool.Setup.ReportFolder.Trimmed(), "/srv/reports");
    EXPECT_EQ(ctx.pool.Report.CustomHeaderFile.Trimmed(), "/srv/top.html");
    EXPECT_EQ(ctx.pool.Report.TableBorder, 100);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(ReportOptionsWindow, AFolderTidiedByTheCheckShowsInItsBox) {
    Open();
    ClickTab("Web");
    Type("TXT_ReportDir", "/srv/pool//");
    // Leaving the tab runs its check, which writes the tidied folder back, so it shows on return.
    ClickTab("General");
    ClickTab("Web");
    EXPECT_EQ(Find<QLineEdit>("TXT_ReportDir")->text(), "/srv/pool");
    Type("TXT_ReportDir", " ");
    // A blank folder is refused at Ok and the window stays open.
    Press("BUT_Ok");
    EXPECT_EQ(ui.LastBox().text, "Folder name is required.");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ReportOptionsWindow, ALongerStoredValueIsShownWhole) {
    ctx.pool.Report.TableBorder = 12345;  // more than the box lets anyone type
    Open();
    EXPECT_EQ(Find<QLineEdit>("TXT_HeaderTableBorderSize")->text(), "12345");
    ClickTab("Web");
    Press("BUT_Ok");
    // Ok checks the shown Web tab, refuses the stored 12345 and selects it for correction.
    EXPECT_EQ(ui.LastBox().text, "Header table border size must be between 0 and 100.");
    EXPECT_EQ(Find<QLineEdit>("TXT_HeaderTableBorderSize")->selectedText(), "12345");
}

TEST_F(ReportOptionsWindow, RandomRecordsOpenAndOkWithInRangeIndexes) {
    QRandomGenerator random(26);
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(ReportRecord::kSize, Qt::Uninitialized);
        for (char& b : bytes) b = static_cast<char>(random.bounded(256));
        ASSERT_TRUE(ctx.pool.Report.Read(bytes));
        ReportOptionsOpening o;
        // Each round builds its own window on the stack with a fresh opening; it is never shown
        // and is destroyed at the end of the round.
        frmReportOptions w(ctx, o);
        ASSERT_TRUE(w.UnboundControls().isEmpty());
        // A valid line size lets General's check pass, so Ok can store the loaded lists.
        w.findChild<QLineEdit*>("TXT_LineSize")->setText("1");
        w.findChild<QPushButton*>("BUT_Ok(0)")->click();
        ASSERT_TRUE(w.Editor().OkPressed) << round;
        const ReportRecord& r = ctx.pool.Report;
        for (int k = 0; k < kColorSettingCount; ++k) {
            const auto setting = static_cast<ColorSetting>(k);
            const int index = ColorIndexField(ctx.pool.Report, setting);
            ASSERT_TRUE(index >= 0 && index <= kColorCustom) << round << " " << k;
        }
        ASSERT_TRUE(r.ReportStyle.ColumnHeadingAlignment >= 0 && r.ReportStyle.ColumnHeadingAlignment <= 2);
        ASSERT_TRUE(r.HyperlinkLocation >= 0 && r.HyperlinkLocation <= 5);
        ASSERT_TRUE(r.HyperlinkStyle >= 0 && r.HyperlinkStyle <= 4);
    }
    std::printf("300 windows on random records: %lld ms\n", static_cast<long long>(clock.elapsed()));
}

// Stands in for a tab whose Load throws std::bad_alloc, to test the opener's handling.
class FailingTab : public OptionTab {
public:
    using OptionTab::OptionTab;
    void Load() override { throw std::bad_alloc(); }
    bool Save() override { return false; }
    std::optional<Refusal> Validate() override { return std::nullopt; }
    void Defaults() override {}
    void Controls(ControlVisitor&) override {}
    QString ValidationFailureText() const override { return {}; }
    std::vector<PreviewId> Previews() const override { return {}; }
};

TEST_F(ReportOptionsWindow, AnAllocationFailureWhileLoadingGivesTheLowResourcesText) {
    auto factories = DefaultTabFactories();
    factories['W'] = [](TabContext& c) { return std::make_unique<FailingTab>(c); };
    int shown = 0;
    // OpenReportOptions fails before it calls the function given to show the dialog, so shown
    // stays 0.
    EXPECT_FALSE(OpenReportOptions(ctx, opening, [&](QDialog*) { return ++shown; }, nullptr, factories));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(ui.LastBox().text.startsWith(
        "Your computer is currently too low on system resources to open the Report Options window."));
}

}  // namespace
}  // namespace kv
