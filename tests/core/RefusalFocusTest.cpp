// A refused character costs the user nothing of what was typed: after the message the box holds
// its text as before with the caret where it was, and the next key goes on from there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStyledItemDelegate>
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
        lines->SetMaxLength(50);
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

void PutText(QWidget* box, const QString& text) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) l->setText(text);
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->setPlainText(text);
}

// Every way a box refuses text with a message (the boxes here take at most 50 characters).
const struct {
    const char* way;
    std::function<void(QWidget*)> refuse;
} kRefusals[] = {
    {"a character typed", [](QWidget* b) { test::TypeKeys(b, kCyrillic); }},
    {"a character pasted", [](QWidget* b) { test::PasteInto(b, "Nov " + kCyrillic); }},
    {"a paste too long", [](QWidget* b) { test::PasteInto(b, QString(60, 'x')); }},
    {"a text put in by the program", [](QWidget* b) { PutText(b, "Duke " + kCyrillic); }},
};

// A name edited in place in a list, whose editor the list ends when the editor loses the focus.
class RestrictedEditing : public QStyledItemDelegate {
public:
    RestrictedEditing(Interface& iface, QObject* parent) : QStyledItemDelegate(parent), iface_(iface) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(editor)) RestrictToField(box, 50, iface_);
        return editor;
    }

private:
    Interface& iface_;
};

// The refusal's message does not end an edit in place: the editor is still there when the message
// closes, with the text and caret as they were, and the edit goes on until the user ends it.
TEST_F(RefusalFocus, AnEditInPlaceGoesOnAfterTheMessage) {
    auto* list = new QListWidget;
    window.layout()->addWidget(list);
    list->setItemDelegate(new RestrictedEditing(ctx.iface, list));
    for (const auto& c : kRefusals) {
        SCOPED_TRACE(c.way);
        list->clear();
        auto* item = new QListWidgetItem("Doe, Pat", list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        list->setCurrentItem(item);
        list->editItem(item);
        test::LetEventsRun();
        QPointer<QLineEdit> editor = list->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->end(false);
        test::TypeKeys(editor, " X");
        const qsizetype shown = ui.Boxes().size();
        c.refuse(editor);
        EXPECT_EQ(ui.Boxes().size(), shown + 1);
        test::LetEventsRun();
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(StateOf(editor), (BoxState{"Doe, Pat X", 10, false}));
        test::TypeKeys(editor, "Y");
        QTest::keyClick(editor, Qt::Key_Return);
        test::LetEventsRun();
        EXPECT_EQ(item->text(), "Doe, Pat XY");
    }
}

// A window that acts when the user leaves a box (as the pairings' team boxes do) is not told of
// the refusal's message: the user has not left the box.
TEST_F(RefusalFocus, TheMessageIsNoMoveOutOfTheBox) {
    struct LeaveCounter : QObject {
        int leaves = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusOut) ++leaves;
            return false;
        }
    };
    int finished = 0;
    QObject::connect(line, &QLineEdit::editingFinished, &window, [&finished] { ++finished; });
    for (QWidget* box : std::initializer_list<QWidget*>{line, lines}) {
        for (const auto& w : kRefusals) {
            SCOPED_TRACE(std::string(box->metaObject()->className()) + ", " + w.way);
            PutText(box, "");
            LeaveCounter counter;
            box->installEventFilter(&counter);
            finished = 0;
            box->setFocus(Qt::TabFocusReason);
            test::LetEventsRun();
            test::TypeKeys(box, "Duke");
            const qsizetype shown = ui.Boxes().size();
            w.refuse(box);
            EXPECT_EQ(ui.Boxes().size(), shown + 1);
            test::LetEventsRun();
            EXPECT_EQ(counter.leaves, 0);
            EXPECT_EQ(finished, 0);
            // Leaving it is told.
            (box == line ? static_cast<QWidget*>(lines) : line)->setFocus(Qt::TabFocusReason);
            test::LetEventsRun();
            EXPECT_EQ(counter.leaves, 1);
            EXPECT_EQ(finished, box == line ? 1 : 0);
            box->removeEventFilter(&counter);
        }
    }
}

}  // namespace
}  // namespace kv
