/*
 * Tests ExportChoices, the model behind the Export Properties window, and the Export window that
 * drives it. Each test sets the export preferences in ctx.settings, builds an ExportChoices from
 * an ExportOffer and, in most tests, calls Load first. It then moves fields between the offer list
 * (SelectFrom) and the Include list, fills the delimiter and qualifier texts and calls Ok. Ok
 * either stores the choices in ctx.settings and sets run.ExportCancelled to "N", or shows a
 * message through the FakeUserInterface and leaves it "Y". The last test checks the same rules
 * through the widgets, found by their object names.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "output/ExportChoices.h"
#include "output/ui/Export.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// ui is declared before ctx because members are built in declaration order and ctx is built with
// ui; run aliases ctx.report, where ExportCancelled is read.
class ExportChoicesTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ReportRun& run = ctx.report;

    // Three captions with no games; objectName is the text the window shows in LAB_ExportObject.
    ExportOffer Offer() {
        ExportOffer offer;
        offer.fields = {"A", "B", "C"};
        offer.objectName = "Player Listing Report";
        return offer;
    }
};

// Ok's checks: each refusal shows its message, names the box that gets the focus and leaves the
// export cancelled; a disabled box falls back silently.
TEST_F(ExportChoicesTest, OkChecks) {
    // Each case starts from the preferences "|" and "#", so a refused Ok can be seen to leave them
    // alone. Types X and F store "," and "\"" whatever the boxes hold. For D, "{tab}" becomes a
    // tab, "{none}" an empty qualifier, and " ; " is trimmed to ";", while "  " trims to nothing
    // and is refused.
    const struct {
        const char* type;
        QString delimiter;
        QString qualifier;
        bool addFields;
        QString message;  // "" when Ok stores
        QString focus;
        QString storedDelimiter;
        QString storedQualifier;
    } cases[] = {
        {"D", ",", "\"", false, "You have not selected any fields to be exported.", "", "", ""},
        {"D", "", "\"", true, "You have not selected a field delimeter.", "TXT_DelimChar", "", ""},
        {"D", "  ", "\"", true, "You have not selected a field delimeter.", "TXT_DelimChar", "", ""},
        {"D", ";;", "\"", true, "Length of field delimiter must be 1 character.", "TXT_DelimChar", "", ""},
        {"D", ",", "''", true, "Length of text separator must be 1 character.", "TXT_TextSep", "", ""},
        {"X", "", "\"", true, "", "", ",", "\""},
        {"F", ";;", "''", true, "", "", ",", "\""},
        {"D", "{tab}", "{none}", true, "", "", "\t", ""},
        {"D", "{space}", "'", true, "", "", " ", "'"},
        {"D", " ; ", "", true, "", "", ";", ""},
    };
    for (const auto& c : cases) {
        ctx.settings.ExportType = c.type;
        ctx.settings.ExportDelimiter = "|";
        ctx.settings.ExportTextSeparator = "#";
        ExportChoices choices(ctx, run, Offer());
        choices.Load();
        choices.delimiterText = c.delimiter;
        choices.qualifierText = c.qualifier;
        // Without All the Include list stays empty, which is the first refusal checked.
        if (c.addFields) choices.All();
        const bool stored = choices.Ok();
        const std::string label = std::string(c.type) + " [" + c.delimiter.toStdString() + "] [" +
                                  c.qualifier.toStdString() + "]";
        if (c.message.isEmpty()) {
            EXPECT_TRUE(stored) << label;
            EXPECT_EQ(run.ExportCancelled, "N") << label;
            EXPECT_EQ(ctx.settings.ExportType, c.type) << label;
            EXPECT_EQ(ctx.settings.ExportDelimiter, c.storedDelimiter) << label;
            EXPECT_EQ(ctx.settings.ExportTextSeparator, c.storedQualifier) << label;
            EXPECT_EQ(choices.fields, (QStringList{"A", "B", "C"})) << label;
        } else {
            EXPECT_FALSE(stored) << label;
            EXPECT_EQ(ui.LastBox().text, c.message) << label;
            EXPECT_EQ(choices.FocusControl(), c.focus) << label;
            EXPECT_EQ(run.ExportCancelled, "Y") << label;
            // A refused Ok changes no preference.
            EXPECT_EQ(ctx.settings.ExportDelimiter, "|") << label;
            EXPECT_EQ(ctx.settings.ExportTextSeparator, "#") << label;
        }
    }
    // Five of the ten cases are refusals and each shows one box; successful cases and Load show
    // none.
    EXPECT_EQ(ui.Boxes().size(), 5);
}

// Load turns stored values into box text: a tab shows as "{tab}", a space as "{space}" and an
// empty qualifier as "{none}". The unknown type "Q" falls back to Excel, with its tab and no
// qualifier.
TEST_F(ExportChoicesTest, LoadShowsTheStoredChoices) {
    const struct {
        QString type, delimiter, qualifier;
        QString shownType, shownDelimiter, shownQualifier;
    } cases[] = {
        {"D", "\t", "", "D", "{tab}", "{none}"},
        {"D", " ", "'", "D", "{space}", "'"},
        {"F", ";", "\"", "F", ";", "\""},
        {"Q", ";", "\"", "E", "{tab}", "{none}"},
    };
    for (const auto& c : cases) {
        ctx.settings.ExportType = c.type;
        ctx.settings.ExportDelimiter = c.delimiter;
        ctx.settings.ExportTextSeparator = c.qualifier;
        ExportChoices choices(ctx, run, Offer());
        choices.Load();
        EXPECT_EQ(choices.Type(), c.shownType) << c.type.toStdString();
        EXPECT_EQ(choices.delimiterText, c.shownDelimiter) << c.type.toStdString();
        EXPECT_EQ(choices.qualifierText, c.shownQualifier) << c.type.toStdString();
        // Right after Load the export counts as cancelled until an Ok succeeds.
        EXPECT_EQ(run.ExportCancelled, "Y");
    }
}

// Excel puts a tab and no qualifier in the boxes, and they stay there when another type is
// chosen afterwards: Ok then stores the tab and the empty qualifier whatever the type.
TEST_F(ExportChoicesTest, ExcelsTabAndNoQualifierStayWhenAnotherTypeIsChosen) {
    // Choosing "E" overwrites the boxes, and switching to any type afterwards does not bring back
    // ";" and "'". Ok then stores the tab and the empty qualifier under the chosen type.
    for (const char* type : {"E", "D", "F", "X"}) {
        ctx.settings.ExportType = "D";
        ctx.settings.ExportDelimiter = ";";
        ctx.settings.ExportTextSeparator = "'";
        ExportChoices choices(ctx, run, Offer());
        choices.Load();
        EXPECT_EQ(choices.delimiterText, ";") << type;
        choices.ChooseType("E");
        choices.ChooseType(type);
        EXPECT_EQ(choices.delimiterText, "{tab}") << type;
        EXPECT_EQ(choices.qualifierText, "{none}") << type;
        choices.All();
        ASSERT_TRUE(choices.Ok()) << type;
        EXPECT_EQ(ctx.settings.ExportType, type);
        EXPECT_EQ(ctx.settings.ExportDelimiter, "\t") << type;
        EXPECT_EQ(ctx.settings.ExportTextSeparator, "") << type;
    }
}

// Fields export in the order they were added, whatever their order in the offer; the buttons
// follow the lists.
TEST_F(ExportChoicesTest, FieldsKeepTheOrderOfAdding) {
    ExportChoices choices(ctx, run, Offer());
    choices.Load();
    // Add starts off because no offer row is selected, and All starts on because the offer has
    // fields.
    EXPECT_FALSE(choices.addEnabled);
    EXPECT_TRUE(choices.allEnabled);
    choices.Add();  // nothing selected: nothing moves
    EXPECT_TRUE(choices.Include().isEmpty());
    // Rows are indexes into the current offer list: after C at row 2 leaves, the selection moves
    // to row 0, as selectedFrom shows.
    choices.SelectFromClicked({2});  // C
    EXPECT_TRUE(choices.addEnabled);
    choices.Add();
    EXPECT_EQ(choices.selectedFrom, QList<int>{0});
    EXPECT_TRUE(choices.noneEnabled);
    choices.SelectFromClicked({0});  // A
    choices.Add();
    choices.SelectFromClicked({0});  // B
    choices.Add();
    EXPECT_TRUE(choices.SelectFrom().isEmpty());
    EXPECT_FALSE(choices.addEnabled);
    EXPECT_FALSE(choices.allEnabled);
    EXPECT_EQ(choices.Include(), (QStringList{"C", "A", "B"}));
    // Remove takes the chosen rows back to the end of the offer list.
    choices.IncludeClicked({1});
    choices.Remove();
    EXPECT_EQ(choices.Include(), (QStringList{"C", "B"}));
    EXPECT_EQ(choices.SelectFrom(), QStringList{"A"});
    EXPECT_TRUE(choices.allEnabled);
    choices.SelectFromClicked({0});
    choices.Add();
    ASSERT_TRUE(choices.Ok());
    // Ok copies the Include list in its shown order, so A, added last, comes last.
    EXPECT_EQ(choices.fields, (QStringList{"C", "B", "A"}));
    // None moves everything back and switches Remove and None off.
    choices.None();
    EXPECT_EQ(choices.SelectFrom(), (QStringList{"C", "B", "A"}));
    EXPECT_FALSE(choices.removeEnabled);
    EXPECT_FALSE(choices.noneEnabled);
}

// Two fields of equal captions stay apart: each keeps its game wherever Add, Remove, All and None
// move it.
TEST_F(ExportChoicesTest, EqualCaptionsKeepTheirGames) {
    // games pairs each caption with its game, so the two "X vs Y" rows differ only there. Row 1 is
    // game 2; All then appends games 1 and 0 in offer order, giving {2, 1, 0}.
    ExportOffer offer;
    offer.fields = {"X vs Y", "X vs Y", "Z"};
    offer.games = {1, 2, 0};
    ExportChoices choices(ctx, run, offer);
    choices.Load();
    choices.SelectFromClicked({1});
    choices.Add();
    choices.All();
    ASSERT_TRUE(choices.Ok());
    EXPECT_EQ(choices.fieldGames, (QList<int>{2, 1, 0}));
    // Removing row 0 sends game 2 back to the offer list; adding it again puts it after games 1
    // and 0, giving {1, 0, 2}. None followed by All keeps that order.
    choices.IncludeClicked({0});
    choices.Remove();
    choices.SelectFromClicked({0});
    choices.Add();
    ASSERT_TRUE(choices.Ok());
    EXPECT_EQ(choices.fields, (QStringList{"X vs Y", "Z", "X vs Y"}));
    EXPECT_EQ(choices.fieldGames, (QList<int>{1, 0, 2}));
    choices.None();
    choices.All();
    ASSERT_TRUE(choices.Ok());
    EXPECT_EQ(choices.fieldGames, (QList<int>{1, 0, 2}));
}

// An offer with a message and no fields shows only that message on Load. ObjectName falls back to
// "Export Object", and Ok is refused for having no fields.
TEST_F(ExportChoicesTest, UnknownStandingsTypeShowsItsMessageAndOffersNothing) {
    ExportOffer offer;
    offer.message = "Invalid type of standings found trying to load fields.";
    ExportChoices choices(ctx, run, offer);
    choices.Load();
    EXPECT_EQ(ui.BoxTexts(), QStringList{offer.message});
    EXPECT_TRUE(choices.SelectFrom().isEmpty());
    EXPECT_EQ(choices.ObjectName(), "Export Object");
    EXPECT_FALSE(choices.Ok());
    EXPECT_EQ(ui.LastBox().text, "You have not selected any fields to be exported.");
}

// The window: the type buttons switch the boxes, a refused Ok keeps the window open with the
// focus in the box, and the close box cancels.
TEST_F(ExportChoicesTest, WindowDrivesTheChoices) {
    ctx.settings.ExportType = "D";
    ExportChoices choices(ctx, run, Offer());
    Export window(ctx, choices);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Export Properties");
    EXPECT_EQ(window.findChild<QLabel*>("LAB_ExportObject")->text(), "Player Listing Report");
    auto* delimiter = window.findChild<QComboBox*>("TXT_DelimChar");
    auto* qualifier = window.findChild<QComboBox*>("TXT_TextSep");
    EXPECT_TRUE(delimiter->isEnabled());
    // Excel disables the delimiter box and fills it with "{tab}"; Delimited enables it again
    // without restoring the old text.
    window.findChild<QRadioButton*>("CB_Excel")->click();
    EXPECT_FALSE(delimiter->isEnabled());
    EXPECT_EQ(delimiter->currentText(), "{tab}");
    EXPECT_EQ(qualifier->currentText(), "{none}");
    window.findChild<QRadioButton*>("CB_Delimited")->click();
    EXPECT_TRUE(delimiter->isEnabled());
    EXPECT_EQ(delimiter->currentText(), "{tab}");
    EXPECT_EQ(qualifier->currentText(), "{none}");

    auto* from = window.findChild<QListWidget*>("SelectFrom");
    auto* add = window.findChild<QPushButton*>("BUT_Add");
    EXPECT_FALSE(add->isEnabled());
    // Selecting a row in the list enables Add with no click, since the button follows the
    // selection.
    from->item(1)->setSelected(true);
    EXPECT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(window.findChild<QListWidget*>("Include")->count(), 1);
    EXPECT_EQ(window.findChild<QListWidget*>("Include")->item(0)->text(), "B");

    // Clearing the editable combo's text makes Ok refuse; the window stays open with the focus on
    // the box.
    delimiter->setEditText("");
    QTest::mouseClick(window.findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
    EXPECT_EQ(ui.LastBox().text, "You have not selected a field delimeter.");
    EXPECT_TRUE(window.isVisible());
    // An editable combo may pass the focus to its line edit, so either widget counts.
    EXPECT_TRUE(window.focusWidget() == delimiter || window.focusWidget() == delimiter->lineEdit());
    // Closing the window without a successful Ok leaves the export cancelled and nothing stored.
    window.close();
    EXPECT_EQ(run.ExportCancelled, "Y");
    EXPECT_FALSE(choices.Stored());
}

}  // namespace
}  // namespace kv
