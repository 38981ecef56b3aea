// A refused character costs the user nothing of what was typed: after the message the box holds
// its text as before with the caret where it was, and the next key goes on from there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/SelectOnFocus.h"

namespace kv {
namespace {

using test::BoxState;
using test::StateOf;

const QString kCyrillic = QString::fromUtf8("\u0416");

class RefusalFocus : public ::testing::Test {
protected:
    RefusalFocus() : ctx(ui) {
        ui.boxesTakeTheFocus = true;
        auto* layout = new QVBoxLayout(&window);
        line = new QLineEdit;
        RestrictToField(line, 50, ctx.iface);
        SelectTextOnFocus(line);
        lines = new Cp1252TextEdit(ctx.iface);
        SelectTextOnFocus(lines);
        layout->addWidget(line);
        layout->addWidget(lines);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    test::FakeUserInterface ui;
    AppContext ctx;
    QWidget window;
    QLineEdit* line;
    Cp1252TextEdit* lines;
};

TEST_F(RefusalFocus, TheNextKeyAfterTheMessageGoesOnWhereTheCaretWas) {
    const struct {
        const char* way;
        QWidget* box;
        std::function<void(QWidget*)> refuse;
    } cases[] = {
        {"typed into a one-line box", line, [](QWidget* b) { test::TypeKeys(b, kCyrillic); }},
        {"pasted into a one-line box", line, [](QWidget* b) { test::PasteInto(b, "Nov " + kCyrillic); }},
        {"typed into a multi-line box", lines, [](QWidget* b) { test::TypeKeys(b, kCyrillic); }},
        {"pasted into a multi-line box", lines, [](QWidget* b) { test::PasteInto(b, "Nov " + kCyrillic); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        c.box->setFocus(Qt::TabFocusReason);
        test::LetEventsRun();
        test::TypeKeys(c.box, "First line of news. ");
        const qsizetype shown = ui.Boxes().size();
        c.refuse(c.box);
        EXPECT_EQ(ui.Boxes().size(), shown + 1) << ui.BoxTexts().mid(shown).join(" | ").toStdString();
        test::LetEventsRun();
        EXPECT_TRUE(c.box->hasFocus());
        EXPECT_EQ(StateOf(c.box), (BoxState{"First line of news. ", 20, false}));
        test::TypeKeys(c.box, "more");
        EXPECT_EQ(StateOf(c.box).text, "First line of news. more");

        // The caret inside the text stays there too.
        test::PutCaret(c.box, 6);
        c.refuse(c.box);
        EXPECT_EQ(ui.Boxes().size(), shown + 2);
        test::LetEventsRun();
        EXPECT_EQ(StateOf(c.box), (BoxState{"First line of news. more", 6, false}));
        test::TypeKeys(c.box, "new ");
        EXPECT_EQ(StateOf(c.box).text, "First new line of news. more");

        // Entering the box still selects its text.
        (c.box == line ? static_cast<QWidget*>(lines) : line)->setFocus(Qt::TabFocusReason);
        c.box->setFocus(Qt::TabFocusReason);
        test::LetEventsRun();
        EXPECT_TRUE(StateOf(c.box).selected);
        if (auto* l = qobject_cast<QLineEdit*>(c.box)) l->clear();
        if (auto* p = qobject_cast<QPlainTextEdit*>(c.box)) p->clear();
    }
}

// A paste from the box's own menu, whose focus comes back to the box as a message's does, leaves
// the caret after the pasted text.
TEST_F(RefusalFocus, AMenuThatTookTheFocusLeavesTheCaretAlone) {
    for (QWidget* box : std::initializer_list<QWidget*>{line, lines}) {
        box->setFocus(Qt::TabFocusReason);
        test::LetEventsRun();
        test::TypeKeys(box, "Paid ");
        QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(box, &out);
        test::PasteInto(box, "5");
        QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
        QApplication::sendEvent(box, &in);
        test::LetEventsRun();
        EXPECT_EQ(StateOf(box), (BoxState{"Paid 5", 6, false})) << box->metaObject()->className();
    }
}

}  // namespace
}  // namespace kv
