/*
 * Drives the real Pairings dialog through its child widgets, found by object name. The fixture
 * records message boxes, beeps and sounds, and counts calls to the window's redraw hook. Tests
 * type and click as a user would, then check widget state, the fixture's pool record and its Image
 * bytes. Comparing Image before and after shows whether leaving the window stored anything. Each
 * test opens a fresh window over a fresh fixture, so no state carries from one case to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "SetupFixture.h"
#include "core/Templates.h"
#include "setup/ui/Pairings.h"

namespace kv {
namespace {

// Per-row controls are named "name(row)", for example Indexed("Round1_Team", 3) gives
// "Round1_Team(3)".
QString Indexed(const char* name, int row) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row);
}

// The Pairings window over a fixture's pool, opened without blocking.
struct PairingsWindow : test::SetupFixture {
    // Owning the window here keeps it alive for the whole test and destroys it before the
    // fixture's pool.
    std::unique_ptr<Pairings> window;
    // Counts calls to the second PairingsBoardHooks callback; the first callback is left empty.
    int redraws = 0;

    // open() shows the dialog without blocking, so the test keeps running. The wait for activation
    // lets focus changes and key clicks reach the window; its result is ignored.
    Pairings& Open() {
        window = std::make_unique<Pairings>(ctx, PairingsBoardHooks{{}, [this] { ++redraws; }});
        window->open();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        return *window;
    }
    // findChild gives nullptr when no child has that name, so a wrong row or name fails as a null
    // dereference in the test.
    QLineEdit* Box(const char* name, int row) { return window->findChild<QLineEdit*>(Indexed(name, row)); }
    QLineEdit* Team(int row) { return Box("Round1_Team", row); }
    QLineEdit* Short(int row) { return Box("TXT_ShortName", row); }
    QLineEdit* Seed(int row) { return Box("Round1_Seed", row); }
    QCheckBox* Bye(int row) { return window->findChild<QCheckBox*>(Indexed("ByeBox", row)); }
    template <class T>
    T* Find(const char* name) {
        return window->findChild<T*>(name);
    }
    // Clicking a region's radio button switches the page, which is where page-leave checks such as
    // duplicate short names run.
    void Region(int k) { Find<QRadioButton>(QString("But_Region%1").arg(k).toLatin1().constData())->click(); }
    // Selecting all first makes the keystrokes replace the box's text. Sending real key events
    // runs the window's own key filtering, beeps and focus moves.
    void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void ClickOk() { Find<QPushButton>("BUT_Ok")->click(); }
};

// The default fixture pool is a 64-slot template with the play-in game, so BYE boxes stay hidden.
// The region name's "&" appears doubled because Qt button text treats a single "&" as a shortcut
// marker. CurrentTeamRow stays -1 until a team box takes the focus.
TEST(PairingsWindowTest, OpensOnRegionOneWithTheTemplatesControls) {
    PairingsWindow f;
    f.pool().Setup.RegionNames[0].Set("East & West");
    Pairings& w = f.Open();
    EXPECT_EQ(w.windowTitle(), "Tournament Pairings");
    EXPECT_EQ(w.CurrentPage(), 1);
    EXPECT_EQ(w.CurrentTeamRow(), -1);
    EXPECT_FALSE(f.ctx.PairingsEdited);
    EXPECT_EQ(f.Find<QRadioButton>("But_Region1")->text(), "East && West");
    EXPECT_TRUE(f.Find<QRadioButton>("But_Region1")->isChecked());
    // 65 teams on 64 slots: the play-in game, no BYE boxes.
    EXPECT_FALSE(f.Bye(0)->isVisibleTo(&w));
    EXPECT_EQ(f.Find<QLabel>("LabelFor6465andByes")->text(), "64/65");
    EXPECT_TRUE(f.Find<QCheckBox>("Use65Teams")->isVisibleTo(&w));
    EXPECT_FALSE(f.Find<QPushButton>("BUT_Download")->isVisibleTo(&w)) << "no download is wired";
    EXPECT_TRUE(f.Find<QCheckBox>("SelectTeamsFromList")->isVisibleTo(&w));
    EXPECT_TRUE(f.Find<QCheckBox>("SelectTeamsFromList")->isChecked());
    EXPECT_EQ(f.Seed(1)->text(), "16");
    EXPECT_TRUE(f.Find<QListWidget>("TeamList")->isHidden());
    EXPECT_EQ(f.ui.MousePointer(), PointerDefault);
}

// TemplateID 1000 with CustomTemplate builds a template of the given size. Only the 32-slot pool
// with 20 teams has fewer teams than slots, so only it shows BYE boxes. The BYE boxes appear only
// on rows that are shown.
TEST(PairingsWindowTest, RowsAndByesFollowTheBracket) {
    struct Case {
        int poolSize, tourneySize;
        std::vector<int> rows;
        bool byes;
    };
    const Case cases[] = {
        {32, 20, {0, 2, 4, 6, 8, 10, 12, 14}, true},
        {8, 8, {0, 8}, false},
        {2, 2, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poolSize);
        PairingsWindow f;
        f.pool().Setup.TemplateID = 1000;
        f.pool().Setup.PoolSize = static_cast<int16_t>(c.poolSize);
        f.pool().Setup.TourneySize = static_cast<int16_t>(c.tourneySize);
        f.pool().Template = CustomTemplate(static_cast<qint16>(c.poolSize));
        Pairings& w = f.Open();
        std::vector<int> shown;
        for (int r = 0; r < 16; ++r) {
            if (f.Team(r)->isVisibleTo(&w)) shown.push_back(r);
            EXPECT_EQ(f.Bye(r)->isVisibleTo(&w), c.byes && f.Team(r)->isVisibleTo(&w)) << r;
        }
        EXPECT_EQ(shown, c.rows);
        EXPECT_FALSE(f.Find<QCheckBox>("Use65Teams")->isVisibleTo(&w));
        EXPECT_FALSE(f.Find<QCheckBox>("SelectTeamsFromList")->isVisibleTo(&w)) << "the custom template has no list";
        EXPECT_EQ(f.Find<QRadioButton>("But_Region2")->isVisibleTo(&w), c.poolSize != 2);
        EXPECT_EQ(f.Find<QRadioButton>("But_Region3")->isVisibleTo(&w), true);
    }
}

// With 31 teams on 32 slots the BYE boxes show. A stored "BYE" name starts ticked with its team
// box disabled. Unticking empties and enables the box and marks the pairings as edited, and
// ticking writes "BYE" and disables the box again.
TEST(PairingsWindowTest, ByeBoxesWriteAndClearTheTeam) {
    PairingsWindow f;
    f.pool().Setup.TemplateID = 1000;
    f.pool().Setup.PoolSize = 32;
    f.pool().Setup.TourneySize = 31;
    f.pool().Template = CustomTemplate(32);
    f.pool().Pairings.TeamNames[2].Set("BYE");
    Pairings& w = f.Open();
    EXPECT_TRUE(f.Bye(2)->isChecked());
    EXPECT_FALSE(f.Team(2)->isEnabled());
    f.Bye(2)->click();
    EXPECT_EQ(f.Team(2)->text(), "");
    EXPECT_TRUE(f.Team(2)->isEnabled());
    EXPECT_TRUE(f.ctx.PairingsEdited);
    f.Bye(4)->click();
    EXPECT_EQ(f.Team(4)->text(), "BYE");
    EXPECT_FALSE(f.Team(4)->isEnabled());
    (void)w;
}

// With UseTeamRecords set to "N", a full short name moves the focus straight to the next used
// row's seed box, row 8 in an 8-slot bracket. Row 8 is the last used row, so the focus stays.
TEST(PairingsWindowTest, FocusAdvancesByTheBracketsRows) {
    PairingsWindow f;
    f.pool().Setup.TemplateID = 1000;
    f.pool().Setup.PoolSize = 8;
    f.pool().Setup.TourneySize = 8;
    f.pool().Setup.UseTeamRecords.Set("N");
    f.pool().Template = CustomTemplate(8);
    Pairings& w = f.Open();
    f.Type(f.Seed(0), "12");
    EXPECT_EQ(QApplication::focusWidget(), f.Team(0));
    f.Type(f.Short(0), "ABC");
    EXPECT_EQ(QApplication::focusWidget(), f.Seed(8));
    f.Type(f.Short(8), "XYZ");
    EXPECT_EQ(QApplication::focusWidget(), f.Short(8)) << "from the last row the focus stays";
    (void)w;
}

// A click into a box selects its text, as Tab into it does: the click does not put the caret in
// place of the selection.
TEST(PairingsWindowTest, AClickIntoABoxSelectsItsText) {
    PairingsWindow f;
    f.pool().Setup.SelectTeamsFromList.Set("N");
    f.Open();
    f.Type(f.Seed(2), "7");
    f.Type(f.Team(2), "Rivertown");
    f.Type(f.Short(2), "RIV");
    f.Seed(0)->setFocus();
    for (QLineEdit* box : {f.Team(2), f.Seed(2), f.Short(2)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        EXPECT_FALSE(box->text().isEmpty());
    }
}

// The "x" never reaches the seed box, and each refused key gives one beep.
TEST(PairingsWindowTest, DigitBoxesRefuseOtherKeysWithABeep) {
    PairingsWindow f;
    f.Open();
    f.Type(f.Seed(0), "1x");
    EXPECT_EQ(f.Seed(0)->text(), "1");
    EXPECT_EQ(f.ui.beeps, 1);
}

// The ampersand is kept in the name; only advice is shown. The second name with "&" adds no box,
// so the advice is shown once per run.
TEST(PairingsWindowTest, AmpersandAdviceOncePerRun) {
    PairingsWindow f;
    f.Open();
    f.Type(f.Team(3), "A&M");
    EXPECT_EQ(f.Team(3)->text(), "A&M");
    ASSERT_EQ(f.ui.BoxTexts().size(), 1);
    EXPECT_TRUE(f.ui.BoxTexts()[0].startsWith("Korvalt Pro does not recommend using ampersands(&) in team names"));
    f.Type(f.Team(4), "B&B");
    EXPECT_EQ(f.ui.Boxes().size(), 1);
}

// Focusing a team box shows the list and sets the current row. Typing past every entry selects the
// last one, and "b" selects the first entry not below "B", ignoring case. Down moves one entry on,
// and Return copies that entry into the team box, moves the focus to the short name box and hides
// the list.
TEST(PairingsWindowTest, TeamListSelectsAndTakesEntries) {
    PairingsWindow f;
    Pairings& w = f.Open();
    auto* list = f.Find<QListWidget>("TeamList");
    f.Team(0)->setFocus();
    EXPECT_EQ(w.CurrentTeamRow(), 0);
    EXPECT_TRUE(list->isVisible());
    QTest::keyClicks(f.Team(0), "zzzz");
    EXPECT_EQ(list->currentRow(), list->count() - 1) << "past every entry: the last";
    f.Team(0)->selectAll();
    QTest::keyClicks(f.Team(0), "b");
    const int first = list->currentRow();
    EXPECT_TRUE(list->item(first)->text().toUpper() >= "B");
    EXPECT_TRUE(first == 0 || list->item(first - 1)->text().toUpper() < "B");
    QTest::keyClick(f.Team(0), Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), first + 1);
    QTest::keyClick(f.Team(0), Qt::Key_Return);
    EXPECT_EQ(f.Team(0)->text(), list->item(first + 1)->text());
    EXPECT_EQ(QApplication::focusWidget(), f.Short(0));
    EXPECT_FALSE(list->isVisible());
}

// The check runs when the team box loses the focus and matches case exactly, so "rivertown" gives
// nothing. Focusing the box and leaving it again without a change announces nothing more.
TEST(PairingsWindowTest, FavoriteTeamAnnouncedWhenTheBoxLosesTheFocus) {
    PairingsWindow f;
    f.ctx.settings.FavoriteTeam = "Rivertown";
    f.ctx.settings.FavoriteTeamMessages = "Y";
    f.pool().Setup.SelectTeamsFromList.Set("N");
    f.Open();
    f.Type(f.Team(5), "rivertown");
    f.Short(5)->setFocus();
    EXPECT_TRUE(f.ui.Boxes().isEmpty());
    f.Type(f.Team(5), "Rivertown");
    f.Short(5)->setFocus();
    ASSERT_EQ(f.ui.BoxTexts(), QStringList{"Rivertown made the tournament!!"});
    EXPECT_EQ(f.ui.LastBox().title, "Hooray!!");
    EXPECT_EQ(f.ui.playedSounds.size(), 1);
    f.Team(5)->setFocus();
    f.Short(5)->setFocus();
    EXPECT_EQ(f.ui.Boxes().size(), 1) << "only after a change";
}

TEST(PairingsWindowTest, PlayInGameOnItsRegionsPage) {
    PairingsWindow f;
    f.pool().Pairings.TeamNames[49].Set("Stored Fifty");
    Pairings& w = f.Open();
    auto* use65 = f.Find<QCheckBox>("Use65Teams");
    f.Region(3);
    use65->click();
    EXPECT_TRUE(f.ctx.PairingsEdited);
    f.Type(f.Team(16), "Alpha");
    f.Type(f.Team(17), "Bravo State");
    EXPECT_EQ(f.Team(1)->text(), "Alph/Brav");
    EXPECT_EQ(f.Short(1)->text(), "16?");
    EXPECT_EQ(f.Box("Round1_Wins", 1)->text(), "??");
    EXPECT_FALSE(f.Team(1)->isEnabled());
    f.Type(f.Short(16), "ALP");
    f.Type(f.Short(17), "BRA");
    EXPECT_EQ(f.Team(1)->text(), "ALP/BRA");
    f.Find<QComboBox>("Game6465Results")->setCurrentIndex(2);
    EXPECT_EQ(f.Team(1)->text(), "Bravo State");
    EXPECT_EQ(f.Short(1)->text(), "BRA");

    f.Region(2);
    // On other regions the box stays ticked but cannot be changed, so only the owning region can
    // drop the game.
    EXPECT_FALSE(use65->isEnabled()) << "the play-in game belongs to region 3";
    EXPECT_TRUE(use65->isChecked());
    f.Region(3);
    EXPECT_EQ(f.Team(1)->text(), "Bravo State");
    f.ClickOk();
    EXPECT_FALSE(w.isVisible());
    const PairingsRecord& p = f.pool().Pairings;
    EXPECT_TRUE(f.pool().Setup.PlayInRegion.Is("3"));
    EXPECT_EQ(p.PlayInWinner, 65);
    EXPECT_EQ(p.TeamNames[33].Trimmed(), "Bravo State");
    EXPECT_EQ(p.PlayInTeams[0].Name.Trimmed(), "Alpha");
    EXPECT_EQ(f.pool().Setup.TourneySize, 65);
    EXPECT_EQ(f.redraws, 1);
}

// Region 4 row 1 is slot 49. While the play-in game holds that row it shows "64/65 Winner".
// Unticking brings back the slot's stored name and short name, enables the row and disables the
// play-in rows. OK then stores region "0" and a tourney size of 64.
TEST(PairingsWindowTest, UntickingThePlayInGameBringsBackTheSlotsTexts) {
    PairingsWindow f;
    f.pool().Setup.PlayInRegion.Set("4");
    f.pool().Pairings.TeamNames[49].Set("Slot Fifty");
    f.pool().Pairings.TeamAbbreviations[49].Set("FIF");
    f.Open();
    f.Region(4);
    auto* use65 = f.Find<QCheckBox>("Use65Teams");
    EXPECT_TRUE(use65->isEnabled());
    EXPECT_EQ(f.Team(1)->text(), "64/65 Winner");
    use65->click();
    EXPECT_EQ(f.Team(1)->text(), "Slot Fifty");
    EXPECT_EQ(f.Short(1)->text(), "FIF");
    EXPECT_TRUE(f.Team(1)->isEnabled());
    EXPECT_FALSE(f.Team(16)->isEnabled());
    f.ClickOk();
    EXPECT_TRUE(f.pool().Setup.PlayInRegion.Is("0"));
    EXPECT_EQ(f.pool().Setup.TourneySize, 64);
}

// No warning shows while typing. Leaving region 1 checks its short names against the stored slot
// 20 in region 2 and gives the same four warnings as the rules test.
TEST(PairingsWindowTest, DuplicateShortNamesWarnWhenThePageIsLeft) {
    PairingsWindow f;
    f.pool().Pairings.TeamAbbreviations[20].Set("ABC");
    f.Open();
    f.Type(f.Short(0), "ABC");
    f.Type(f.Short(3), "abc");
    f.Region(2);
    const QString warn = "A team with the same short name as %1 was found.\n\nYou should probably change this short "
                         "name to avoid confusion.";
    EXPECT_EQ(f.ui.BoxTexts(), (QStringList{warn.arg("ABC"), warn.arg("abc"), warn.arg("ABC"), warn.arg("abc")}));
}

TEST(PairingsWindowTest, OkWithoutChangesLeavesThePoolUnmarked) {
    PairingsWindow f;
    // With 64 set here, no field differs on OK, so PoolChanged stays false.
    f.pool().Setup.TourneySize = 64;  // in step with the missing play-in game
    f.pool().PoolChanged = false;
    f.Open();
    f.ClickOk();
    EXPECT_FALSE(f.pool().PoolChanged);
    // The redraw hook still runs once after OK, even with nothing changed.
    EXPECT_EQ(f.redraws, 1);
}

// Edits on two pages are both thrown away after one question answered Yes. Cancel clears
// PairingsEdited, leaves the pool's Image bytes as they were, leaves PoolChanged false and never
// calls the redraw hook.
TEST(PairingsWindowTest, CancelAfterEditsOnTwoPagesStoresNothing) {
    PairingsWindow f;
    f.pool().PoolChanged = false;
    const QByteArray before = f.Image();
    Pairings& w = f.Open();
    f.Type(f.Team(0), "First");
    f.Region(2);
    f.Type(f.Team(0), "Second");
    EXPECT_TRUE(f.ctx.PairingsEdited);
    f.ui.QueueAnswer(MsgYes);  // discard them
    f.Find<QPushButton>("But_Cancel")->click();
    EXPECT_EQ(f.ui.Boxes().size(), 1) << "asked first";
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(f.ctx.PairingsEdited);
    EXPECT_EQ(f.Image(), before);
    EXPECT_FALSE(f.pool().PoolChanged);
    EXPECT_EQ(f.redraws, 0);
}

// Unlike Cancel, closing through the close box and answering Yes leaves PairingsEdited set, though
// nothing is stored.
TEST(PairingsWindowTest, CloseBoxKeepsTheEditsFlag) {
    PairingsWindow f;
    const QByteArray before = f.Image();
    Pairings& w = f.Open();
    f.Type(f.Team(0), "First");
    f.ui.QueueAnswer(MsgYes);
    w.close();
    EXPECT_EQ(f.ui.Boxes().size(), 1) << "asked first";
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(f.ctx.PairingsEdited);
    EXPECT_EQ(f.Image(), before);
}

// Esc while the team list is open closes only the list: the window and everything typed stay,
// and Enter then keeps the typed name. With the list closed, Esc is Cancel.
TEST(PairingsWindowTest, EscClosesTheTeamListBeforeTheWindow) {
    // Both cases end with the focus in team box 1, whether Esc was pressed in the box or in the
    // list.
    for (bool focusInList : {false, true}) {
        SCOPED_TRACE(focusInList ? "focus in the list" : "focus in the team box");
        PairingsWindow f;
        Pairings& w = f.Open();
        auto* list = f.Find<QListWidget>("TeamList");
        f.Type(f.Team(0), "Ironwood");
        f.Type(f.Short(0), "IRW");
        f.Type(f.Team(1), "Zed Tech");
        ASSERT_TRUE(list->isVisible());
        if (focusInList) list->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f.Team(1));
        EXPECT_TRUE(f.ui.Boxes().isEmpty());
        // Return with the list closed keeps the typed "Zed Tech" instead of taking a list entry.
        QTest::keyClick(f.Team(1), Qt::Key_Return);
        EXPECT_EQ(f.Team(1)->text(), "Zed Tech");
        EXPECT_FALSE(list->isVisible());

        // The second Esc asks; No keeps the window and the typing.
        f.ui.QueueAnswer(MsgNo);
        QTest::keyClick(f.Team(1), Qt::Key_Escape);
        ASSERT_EQ(f.ui.Boxes().size(), 1);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(f.Team(0)->text(), "Ironwood");
        EXPECT_TRUE(f.ctx.PairingsEdited);
        f.ClickOk();
        EXPECT_EQ(f.pool().Pairings.TeamNames[0].Text().trimmed(), "Ironwood");
        EXPECT_EQ(f.pool().Pairings.TeamAbbreviations[0].Text(), "IRW");
        EXPECT_EQ(f.pool().Pairings.TeamNames[1].Text().trimmed(), "Zed Tech");
    }
}

// Cancel, Esc and the close box ask before typed changes go; without changes they close at once.
TEST(PairingsWindowTest, LeavingWithTypedChangesAsksFirst) {
    enum class Way { CancelButton, EscKey, CloseBox };
    struct Case {
        Way way;
        bool typed;
        // Answer 0 also means none is queued, so a question showing up in those cases is caught by
        // the empty Boxes check.
        int answer;  // 0: no question expected
        bool closes;
    };
    const Case cases[] = {
        {Way::CancelButton, true, MsgNo, false}, {Way::CancelButton, true, MsgYes, true},
        {Way::EscKey, true, MsgNo, false},       {Way::EscKey, true, MsgYes, true},
        {Way::CloseBox, true, MsgNo, false},     {Way::CloseBox, true, MsgYes, true},
        {Way::CancelButton, false, 0, true},     {Way::EscKey, false, 0, true},
        {Way::CloseBox, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.way) << " typed " << c.typed << " answer " << c.answer);
        PairingsWindow f;
        f.pool().Setup.SelectTeamsFromList.Set("N");
        const QByteArray before = f.Image();
        Pairings& w = f.Open();
        if (c.typed) f.Type(f.Team(3), "Rivertown");
        if (c.answer != 0) f.ui.QueueAnswer(c.answer);
        switch (c.way) {
            case Way::CancelButton:
                f.Find<QPushButton>("But_Cancel")->click();
                break;
            case Way::EscKey:
                // With typing, the key goes to the focused team box; without, it goes to the
                // window itself.
                QTest::keyClick(c.typed ? static_cast<QWidget*>(f.Team(3)) : &w, Qt::Key_Escape);
                break;
            case Way::CloseBox:
                w.close();
                break;
        }
        if (c.answer != 0) {
            ASSERT_EQ(f.ui.Boxes().size(), 1);
            EXPECT_TRUE(
                f.ui.LastBox().text.startsWith("The changes you have made to the pairings have not been stored."));
            EXPECT_EQ(f.ui.LastBox().title, "Tournament Pairings");
        } else {
            EXPECT_TRUE(f.ui.Boxes().isEmpty());
        }
        EXPECT_EQ(w.isVisible(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(f.Team(3)->text(), "Rivertown");
        }
        EXPECT_EQ(f.Image(), before);
    }
}

// NameAllSlots fills every slot so that only the recorded result triggers a message. One game
// result recorded before the window opens gives one warning on opening and makes ByesMayChange
// false.
TEST(PairingsWindowTest, RecordedResultsWarnAndFreezeTheByes) {
    PairingsWindow f;
    f.NameAllSlots();
    f.pool().Pairings.GameResults[0] = 1;
    f.Open();
    ASSERT_EQ(f.ui.BoxTexts().size(), 1);
    EXPECT_TRUE(f.ui.BoxTexts()[0].startsWith("You are about to edit the pairings information although you already"));
    EXPECT_FALSE(f.window->ByesMayChange());
}

}  // namespace
}  // namespace kv
