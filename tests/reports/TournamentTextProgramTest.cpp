#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QUrl>

#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/Cp1252.h"
#include "output/ui/frmText.h"
#include "shell/ui/Program.h"

namespace kv {
namespace {

// Reports > Tournament Rules, Prizes and News through the running program: the menu item,
// Report Selection, Web, and the page the browser is handed.
class TournamentTextProgramTest : public test::ToolProgramFixture {
protected:
    void SetUp() override {
        Start();
        Ctx().pool.Setup.ReportFolder.Set(folder.Path("web"));
        Ctx().settings.DisplayReportSelection = "Y";
        Ctx().settings.WebDisplay = "0";
        drive["PrintIt"] = [](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
            return d->result();
        };
    }
    QString Opened(const QString& page) const {
        return QUrl::fromLocalFile(folder.Path("web/" + page)).toString(QUrl::FullyEncoded);
    }
};

TEST_F(TournamentTextProgramTest, EachItemThroughReportSelectionToTheBrowser) {
    TournamentTextsFields& t = Ctx().pool.Setup.TournamentTexts;
    t.RulesText.Set("No late <entries>.\r\nTies split.");
    t.PrizesSource.Set("F");
    QFile file(folder.Path("prizes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("First: $50 & a cup\nSecond: $20\n");
    file.close();
    t.PrizesFile.Set(file.fileName());
    t.NewsText.Set("Round one is over.");
    const struct {
        const char* item;
        const char* page;
        const char* text;
    } cases[] = {
        {"MNU_Print_Tournament_Rules", "tournamentrules.html", ">No late &lt;entries&gt;.<br>Ties split.<br></td>"},
        {"MNU_Print_Tournament_Prizes", "tournamentprizes.html", ">First: $50 &amp; a cup<br>Second: $20<br><br></td>"},
        {"MNU_Print_Tournament_News", "tournamentnews.html", ">Round one is over.<br></td>"},
    };
    for (const auto& c : cases) {
        ui.openedTargets.clear();
        shown.clear();
        Trigger(c.item);
        EXPECT_EQ(shown.count("PrintIt"), 1) << c.item;
        EXPECT_EQ(ui.openedTargets, QStringList{Opened(c.page)}) << c.item << ui.BoxTexts().join("|").toStdString();
        const QString html = FromCp1252(test::ReadAll(folder.Path(QString("web/") + c.page)));
        EXPECT_TRUE(html.contains(c.text)) << c.item;
        EXPECT_TRUE(html.endsWith("</html>\r\n")) << c.item;
    }
}

// A text file that was deleted: the reader's message with the path, then the advice, and no run.
TEST_F(TournamentTextProgramTest, MissingFileGivesBothMessagesAndNoPage) {
    TournamentTextsFields& t = Ctx().pool.Setup.TournamentTexts;
    t.NewsSource.Set("F");
    t.NewsFile.Set(folder.Path("gone.txt"));
    ui.openedTargets.clear();
    shown.clear();
    const qsizetype before = ui.BoxTexts().size();
    Trigger("MNU_Print_Tournament_News");
    const QStringList boxes = ui.BoxTexts().mid(before);
    ASSERT_EQ(boxes.size(), 2) << boxes.join("|").toStdString();
    EXPECT_EQ(boxes[0], "Your Tournament News file could not be found.\n\n" + folder.Path("gone.txt") +
                            "\n\nThe report will not be displayed.");
    EXPECT_EQ(boxes[1],
              "You have not defined any Tournament News yet so this report cannot be printed.\r\n\r\nYou can set your "
              "news by selecting the News option under the Tournament menu.");
    EXPECT_FALSE(shown.contains("PrintIt"));
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.Path("web/tournamentnews.html")));
}

// Tournament > Rules..., Prizes... and News...: the window of each kind on a new pool.
TEST_F(TournamentTextProgramTest, EachKindOpensItsWindowInTextMode) {
    const struct {
        const char* item;
        const char* caption;
        const char* typed;
    } cases[] = {{"MNU_Tournament_Rules", "Tournament Rules", "Rules Text (1000 characters max)"},
                 {"MNU_Tournament_Prizes", "Tournament Prizes", "Prizes Text (1000 characters max)"},
                 {"MNU_Tournament_News", "Tournament News", "News Text (1000 characters max)"}};
    for (const auto& c : cases) {
        drive["frmText"] = [&c](QDialog* d) {
            auto* w = static_cast<frmText*>(d);
            EXPECT_EQ(w->windowTitle(), c.caption);
            EXPECT_EQ(w->RB_Use_Text->text(), c.typed);
            EXPECT_TRUE(w->RB_Use_Text->isChecked());
            EXPECT_TRUE(w->txtText->isEnabled());
            EXPECT_EQ(w->txtText->toPlainText(), "");
            EXPECT_FALSE(w->txtTextFile->isEnabled());
            EXPECT_FALSE(w->BUT_FindFile->isEnabled());
            EXPECT_FALSE(w->BUT_EditFile->isEnabled());
            // Ok without edits: nothing stored changed.
            w->BUT_Ok->click();
            return d->result();
        };
        shown.clear();
        Trigger(c.item);
        EXPECT_EQ(shown, QStringList{"frmText"}) << c.item;
        EXPECT_FALSE(Ctx().pool.PoolChanged) << c.item;
    }
}

// Switching keeps both entries; Ok in file mode needs a name; a missing file is stored, and the
// report later refuses it with both messages.
TEST_F(TournamentTextProgramTest, BothSourcesAreKeptAndStored) {
    const QString missing = folder.Path("rules.txt");
    drive["frmText"] = [&](QDialog* d) {
        auto* w = static_cast<frmText*>(d);
        w->txtText->setPlainText("Line one\nLine <two>");
        w->RB_Use_File->click();
        EXPECT_TRUE(w->txtTextFile->isEnabled());
        EXPECT_FALSE(w->txtText->isEnabled());
        EXPECT_FALSE(w->BUT_EditFile->isEnabled());
        w->BUT_Ok->click();
        EXPECT_EQ(ui.BoxTexts().value(ui.BoxTexts().size() - 1), "You must enter a file name.");
        EXPECT_TRUE(w->isVisible());
        // The browse dialog cancelled changes nothing; chosen, it fills the name.
        ui.QueuePath("");
        w->BUT_FindFile->click();
        EXPECT_EQ(w->txtTextFile->text(), "");
        ui.QueuePath(missing);
        w->BUT_FindFile->click();
        EXPECT_EQ(w->txtTextFile->text(), missing);
        EXPECT_TRUE(w->BUT_EditFile->isEnabled());
        EXPECT_TRUE(w->lblResolvedPath->text().contains(missing)) << w->lblResolvedPath->text().toStdString();
        w->RB_Use_Text->click();
        w->RB_Use_File->click();
        EXPECT_EQ(w->txtText->toPlainText(), "Line one\nLine <two>");
        w->BUT_Ok->click();
        return d->result();
    };
    Trigger("MNU_Tournament_Rules");
    const TournamentTextsFields& t = Ctx().pool.Setup.TournamentTexts;
    EXPECT_EQ(t.RulesText.Trimmed(), "Line one\r\nLine <two>");
    EXPECT_EQ(t.RulesSource.Text(), "F");
    EXPECT_EQ(t.RulesFile.Trimmed(), missing);
    EXPECT_TRUE(Ctx().pool.PoolChanged);

    const qsizetype before = ui.BoxTexts().size();
    Trigger("MNU_Print_Tournament_Rules");
    const QStringList boxes = ui.BoxTexts().mid(before);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].contains(missing));
    EXPECT_TRUE(boxes[1].startsWith("You have not defined any Tournament Rules yet"));
}

// The text is stored as it stands in the box: a no-break space stays one, also when the window
// shows it again and is closed with Ok.
TEST_F(TournamentTextProgramTest, ANoBreakSpaceIsKept) {
    const QString paid = QString::fromUtf8("Paid\u00a05 by Friday\nNo\u00a0refunds");
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "shown again" : "pasted");
        drive["frmText"] = [&](QDialog* d) {
            auto* w = static_cast<frmText*>(d);
            if (!again) {
                w->txtText->clear();
                test::PasteInto(w->txtText, paid);
            }
            w->BUT_Ok->click();
            return d->result();
        };
        Trigger("MNU_Tournament_News");
        EXPECT_EQ(Ctx().pool.Setup.TournamentTexts.NewsText.TrimmedBytes(),
                  "Paid\xa0"
                  "5 by Friday\r\nNo\xa0refunds");
    }
}

// The typed text takes no more than the pool stores: 1000 characters, a line end counting two.
TEST_F(TournamentTextProgramTest, TypedTextStopsAtTheStoredLength) {
    drive["frmText"] = [](QDialog* d) {
        auto* w = static_cast<frmText*>(d);
        w->txtText->setPlainText(QString(999, 'a'));
        QTest::keyClicks(w->txtText, "bc");
        EXPECT_EQ(w->txtText->toPlainText().size(), 1000);
        w->txtText->setPlainText(QString(998, 'a') + "\nzz");
        EXPECT_EQ(w->txtText->toPlainText(), QString(998, 'a') + "\n");
        w->txtText->setPlainText(QString(998, 'a') + "\n");
        w->BUT_Ok->click();
        return d->result();
    };
    Trigger("MNU_Tournament_Prizes");
    EXPECT_EQ(Ctx().pool.Setup.TournamentTexts.PrizesText.Trimmed(), QString(998, 'a'));
}

// Each kind's text and file name go into the pool as the box shows them: a letter the pool cannot
// store is refused as it is typed, pasted or chosen, with a message that names it, and nothing
// else of the typing is lost.
TEST_F(TournamentTextProgramTest, TextsRefuseLettersThePoolCannotStore) {
    const QString typed = QString::fromUtf8("\u041d\u043e\u0432\u043e\u0441\u0442\u0438 Zo\u00eb");
    const QString chosen = QString::fromUtf8("/home/\u043f\u0451\u0442\u0440/news.txt");
    const QString fits = folder.Path("zo\u00eb.txt");
    const struct {
        const char* item;
        FixedText<1000> TournamentTextsFields::*text;
        FixedText<250> TournamentTextsFields::*file;
    } cases[] = {{"MNU_Tournament_News", &TournamentTextsFields::NewsText, &TournamentTextsFields::NewsFile},
                 {"MNU_Tournament_Rules", &TournamentTextsFields::RulesText, &TournamentTextsFields::RulesFile},
                 {"MNU_Tournament_Prizes", &TournamentTextsFields::PrizesText, &TournamentTextsFields::PrizesFile}};
    for (const auto& c : cases) {
        QStringList boxes;
        drive["frmText"] = [&](QDialog* d) {
            auto* w = static_cast<frmText*>(d);
            const qsizetype before = ui.BoxTexts().size();
            test::TypeKeys(w->txtText, typed);
            EXPECT_EQ(w->txtText->toPlainText(), QString::fromUtf8(" Zo\u00eb"));
            test::PasteInto(w->txtText, typed);
            EXPECT_EQ(w->txtText->toPlainText(), QString::fromUtf8(" Zo\u00eb"));
            w->RB_Use_File->click();
            ui.QueuePath(chosen);
            w->BUT_FindFile->click();
            EXPECT_EQ(w->txtTextFile->text(), "");
            ui.QueuePath(fits);
            w->BUT_FindFile->click();
            EXPECT_EQ(w->txtTextFile->text(), fits);
            boxes = ui.BoxTexts().mid(before);
            w->RB_Use_Text->click();
            w->BUT_Ok->click();
            return d->result();
        };
        Trigger(c.item);
        // One message a Cyrillic letter typed, one for the paste, one for the file chosen.
        ASSERT_EQ(boxes.size(), 9) << c.item;
        EXPECT_TRUE(boxes[0].startsWith(QString::fromUtf8("The character '\u041d' cannot be stored in this pool")));
        EXPECT_TRUE(boxes[7].startsWith("The text \"" + typed + "\" was not entered")) << boxes[7].toStdString();
        EXPECT_TRUE(boxes[8].startsWith("The text \"" + chosen + "\" was not entered")) << boxes[8].toStdString();
        const TournamentTextsFields& t = Ctx().pool.Setup.TournamentTexts;
        EXPECT_EQ((t.*c.text).Trimmed(), QString::fromUtf8("Zo\u00eb")) << c.item;
        EXPECT_EQ((t.*c.file).Trimmed(), fits) << c.item;
    }
}

// Tab in the text of each kind goes on to the next control and Shift+Tab back, as in every other
// box; neither puts a tab character into the text.
TEST_F(TournamentTextProgramTest, TabInTheTextMovesTheFocus) {
    for (const char* item : {"MNU_Tournament_Rules", "MNU_Tournament_Prizes", "MNU_Tournament_News"}) {
        QString text;
        QStringList focus;  // after Tab, after Shift+Tab
        drive["frmText"] = [&](QDialog* d) {
            auto* w = static_cast<frmText*>(d);
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            w->txtText->setPlainText("ab");
            const test::TabKeys keys = test::PressTabKeys(w->txtText);
            text = keys.text;
            for (QWidget* to : {keys.next, keys.previous}) focus << (to ? to->objectName() : QString());
            w->BUT_Cancel->click();
            return d->result();
        };
        Trigger(item);
        EXPECT_EQ(text, "ab") << item;
        // In text mode the file box is off: Tab goes on to Ok, Shift+Tab back to the chosen option.
        EXPECT_EQ(focus, (QStringList{"BUT_Ok", "RB_Use_Text"})) << item;
    }
}

// A click into either box selects its whole text, so what is typed next replaces it.
TEST_F(TournamentTextProgramTest, EachBoxSelectsItsTextWhenClicked) {
    TournamentTextsFields& t = Ctx().pool.Setup.TournamentTexts;
    t.RulesText.Set("No late entries.\r\nTies split.");
    t.RulesFile.Set("/tmp/rules.txt");
    const struct {
        const char* source;
        QString shown;  // the box's text, all of it selected after the click
    } cases[] = {{"T", "No late entries.\nTies split."}, {"F", "/tmp/rules.txt"}};
    for (const auto& c : cases) {
        t.RulesSource.Set(c.source);
        QString selected;
        drive["frmText"] = [&](QDialog* d) {
            auto* w = static_cast<frmText*>(d);
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            // The other box has the focus first, so that the click brings it in.
            QWidget* box = c.source == QString("T") ? w->txtText->viewport() : static_cast<QWidget*>(w->txtTextFile);
            w->BUT_Help->setFocus();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
            QCoreApplication::processEvents();
            if (c.source == QString("T")) {
                const QTextCursor cursor = w->txtText->textCursor();
                EXPECT_EQ(cursor.selectionStart(), 0);
                selected = w->txtText->toPlainText().left(cursor.selectionEnd());
            } else {
                EXPECT_EQ(w->txtTextFile->selectionStart(), 0);
                selected = w->txtTextFile->selectedText();
            }
            w->BUT_Cancel->click();
            return d->result();
        };
        Trigger("MNU_Tournament_Rules");
        EXPECT_EQ(selected, c.shown) << c.source;
    }
}

}  // namespace
}  // namespace kv
