// Every text box of every window of the window table in docs/architecture.md: a box whose text
// the pool keeps, or a file written in the pool's code page, refuses a letter that code page
// lacks, pasted or typed, with the message that names it. The window table lists every window of
// the sources (DocsTest checks that), so a new box in any window is walked here.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "DocsPrograms.h"
#include "WindowTable.h"
#include "board/ui/BoardPane.h"
#include "board/ui/PlayerView.h"
#include "board/ui/frmDuplicate.h"
#include "core/Cp1252.h"
#include "core/ReportRun.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/TextBoxes.h"
#include "output/ExportChoices.h"
#include "output/ui/Export.h"
#include "remote/ui/InfoWindows.h"
#include "remote/ui/KVNET.h"
#include "remote/ui/RemoteProgram.h"
#include "scoring/ui/GameInfo.h"
#include "shell/ui/PoolOrg.h"
#include "shell/ui/Program.h"
#include "shell/ui/Warning.h"
#include "shell/ui/frmMain.h"
#include "upgrade/ui/frmResults.h"
#include "upgrade/ui/frmWizard.h"
#include "web/Internet.h"
#include "web/ui/Browser.h"
#include "web/ui/frmInet.h"
#include "web/ui/frmMyFenmark.h"

namespace kv::test {
namespace {

// Boxes whose text neither the pool nor a file in its code page keeps, by object name, and why.
const QMap<QString, QString>& BoxesOutsideThePool() {
    static const QMap<QString, QString> boxes = {
        {"TieBreaker", "the championship game's points, a number"},
        {"TotalPoints", "the championship game's points, a number"},
        {"txt_StandardPointAdjust", "a number of points"},
        {"txt_SeedPointAdjust", "a number of points"},
        {"txt_UnderdogPointAdjust", "a number of points"},
        {"TXT_WebSiteUsage", "a number of pages"},
        {"txtChunkSize", "a number of bytes"},
        {"SearchFor", "finds a player in the list"},
        {"TXT_SaveFile", "the file the players' program saves the picks to"},
        {"txtInput", "the old pool file the upgrade reads"},
        {"txtOutput", "the pool file the upgrade writes"},
        {"TXT_Proxy", "a preference, kept in the settings file"},
        {"TXT_ProxyPassword", "a preference, kept in the settings file"},
        {"TXT_Timeout", "a preference, kept in the settings file"},
        {"TXT_DownloadServer", "a preference, kept in the settings file"},
    };
    return boxes;
}

// The multi-line boxes whose text the pool keeps or a file holds, by object name, and the most
// characters each takes as the text is stored (a line break counts two, CR LF).
const QMap<QString, int>& MultiLineLimits() {
    static const QMap<QString, int> limits = {
        {"txtText", 1000},                                   // Tournament Rules, Prizes and News
        {"MsgText", 5000},                                   // the administrator message
        {"TXT_CommentsBefore", 200},                         // Deploy via Web's comments on the entry page
        {"TXT_CommentsAfter", 200},  {"TXT_Comments", 199},  // Report Selection's comments
    };
    return limits;
}

// The multi-line boxes that take a few lines only, and how many.
const QMap<QString, int>& MultiLineLines() {
    static const QMap<QString, int> lines = {
        {"TXT_CommentsBefore", 3},
        {"TXT_CommentsAfter", 3},  // the entry page shows three lines of each
        {"TXT_Comments", 3},       // the report's header prints three
    };
    return lines;
}

// One-line boxes with a cap that once cut a paste in silence, and the cap each has.
const QMap<QString, int>& CappedBoxes() {
    static const QMap<QString, int> caps = {
        {"TotalPoints", 3},              // the players' program's tie-breaker guess
        {"txt_StandardPointAdjust", 5},  // New Player's Standard Points
        {"SearchFor", 50},               // Player Picks' search
        {"txtInput", kPathBoxChars},     // the upgrade wizard's paths: the longest the system opens
        {"txtOutput", kPathBoxChars},
        {"Round1_Seed(0)", 2},    // a Pairings number box
        {"txtHostName", 100},     // an FTP field
        {"TXT_WebSiteUsage", 3},  // Build Web Site's
    };
    return caps;
}

const QString kLetter = QString::fromUtf8("\u0416");

QString TextOf(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) return lines->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->toPlainText();
    return {};
}

void SetTextOf(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(text);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) lines->setPlainText(text);
    if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->setPlainText(text);
}

void SelectAll(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) lines->selectAll();
    if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->selectAll();
}

// A box that takes digits only refuses every letter alike, without a word about the code page.
bool TakesDigitsOnly(QWidget* box) {
    auto* line = qobject_cast<QLineEdit*>(box);
    if (!line || !line->validator()) return false;
    QString letter = "a";
    int pos = 0;
    return line->validator()->validate(letter, pos) == QValidator::Invalid;
}

bool ReadOnly(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->isReadOnly();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) return lines->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->isReadOnly();
    return true;
}

void PasteLetter(QWidget* box) {
    if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        rich->insertPlainText(kLetter);
        return;
    }
    if (box->isEnabled()) {
        PasteInto(box, kLetter);
        return;
    }
    // A box the user cannot reach yet takes text as a paste puts it in, once it is enabled.
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->insert(kLetter);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) lines->insertPlainText(kLetter);
}

class BoxWalk {
public:
    explicit BoxWalk(CancellingUserInterface& ui) : ui_(ui) {}
    QSet<QString> walked;
    QSet<QString> limited;      // the multi-line boxes whose limit was tried
    QMap<QString, int> capped;  // the one-line boxes with a cap whose room was tried, and the cap

    void operator()(QWidget* window) {
        walked.insert(window->objectName());
        QList<QWidget*> boxes;
        for (QLineEdit* b : window->findChildren<QLineEdit*>()) boxes << b;
        for (QPlainTextEdit* b : window->findChildren<QPlainTextEdit*>()) boxes << b;
        for (QTextEdit* b : window->findChildren<QTextEdit*>()) boxes << b;
        for (QWidget* box : boxes) {
            // A spin box's own line holds its number.
            if (ReadOnly(box) || qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;
            const std::string where = (window->objectName() + " " + box->objectName()).toStdString();
            // Every box the user can paste into, whatever it holds, refuses a tab, a line break or
            // another control character aloud, and takes nothing from an empty clipboard.
            if (box->isEnabled()) ExpectControlsRefused(box, where);
            auto* line = qobject_cast<QLineEdit*>(box);
            if (line && line->isEnabled() && line->maxLength() < QLineEdit().maxLength()) ExpectRoomKept(line, where);
            if (BoxesOutsideThePool().contains(box->objectName())) continue;
            ExpectRefused(
                box, [box] { PasteLetter(box); }, "pasted into " + where);
            // Only a box that can take the focus takes keys.
            if (box->isEnabled())
                ExpectRefused(
                    box, [box] { TypeKeys(box, kLetter); }, "typed into " + where);
            if (!qobject_cast<QLineEdit*>(box)) ExpectLimit(box, where);
            // (An item view's editor closes when its window loses the focus.)
            if (box->isEnabled() && box->isVisible() &&
                !qobject_cast<QAbstractItemView*>(box->parentWidget()->parentWidget()))
                ExpectCaretKept(box, where);
        }
    }

private:
    // A multi-line box takes no more than its field stores: a paste one character too long, as
    // stored, is refused whole with the message that says how much the box takes, and the box
    // keeps its text and caret; a key typed into the full box is refused without a word.
    void ExpectLimit(QWidget* box, const std::string& where) {
        auto* lines = qobject_cast<Cp1252TextEdit*>(box);
        if (!lines) {
            ADD_FAILURE() << where << ": a multi-line box the pool keeps that is no Cp1252TextEdit";
            return;
        }
        const int limit = MultiLineLimits().value(box->objectName(), -1);
        EXPECT_NE(limit, -1) << where << ": a multi-line box missing from the table of limits";
        EXPECT_EQ(lines->MaxLength(), limit) << where;
        if (limit < 0) return;
        limited.insert(box->objectName());
        const QString held = lines->toPlainText();
        const qsizetype shown = ui_.boxTexts.size();
        lines->setPlainText("ab");
        PutCaret(lines, 1);
        // As many characters as the box takes, one of them a line break, which is stored as two.
        PasteInto(lines, QString(limit - 3, 'x') + "\n");
        EXPECT_EQ(StateOf(lines), (BoxState{"ab", 1, false})) << where;
        EXPECT_EQ(ui_.boxTexts.mid(shown), QStringList{TooLongRefusalMessage(limit, true)}) << where;
        PasteInto(lines, QString(limit - 4, 'x') + "\n");
        EXPECT_EQ(StateOf(lines).text, "a" + QString(limit - 4, 'x') + "\nb") << where;
        TypeKeys(lines, "y");
        EXPECT_EQ(StateOf(lines).text, "a" + QString(limit - 4, 'x') + "\nb") << where;
        EXPECT_EQ(ui_.boxTexts.size(), shown + 1) << where;
        // A box of a few lines refuses a paste of more whole, as it refuses a longer one.
        const int most = MultiLineLines().value(box->objectName(), -1);
        EXPECT_EQ(lines->MaxLines(), most) << where;
        if (most > 0) {
            lines->setPlainText("ab");
            PutCaret(lines, 1);
            PasteInto(lines, QString("x\n").repeated(most));
            EXPECT_EQ(StateOf(lines), (BoxState{"ab", 1, false})) << where;
            EXPECT_EQ(ui_.boxTexts.mid(shown + 1), QStringList{TooManyLinesRefusalMessage(most)}) << where;
        }
        lines->setPlainText(held);
    }

    // A one-line box with a cap refuses a paste that would make its text longer than the cap whole,
    // aloud, with the message that names the cap, and keeps its text; a paste that fits in place
    // of the selection comes in whole.
    void ExpectRoomKept(QLineEdit* box, const std::string& where) {
        const int most = box->maxLength();
        capped.insert(box->objectName(), most);
        const QString held = box->text();
        const qsizetype shown = ui_.boxTexts.size();
        // Digits, which every box takes.
        box->setText("1");
        box->setCursorPosition(1);
        PasteInto(box, QString(most, '2'));
        EXPECT_EQ(box->text(), "1") << where;
        EXPECT_EQ(ui_.boxTexts.mid(shown), QStringList{TooLongRefusalMessage(most)}) << where;
        box->selectAll();
        PasteInto(box, QString(most, '2'));
        EXPECT_EQ(box->text(), QString(most, '2')) << where;
        EXPECT_EQ(ui_.boxTexts.size(), shown + 1) << where;
        box->setText(held);
    }

    // A box that has the focus refuses a letter with its message, which takes the focus; when the
    // focus comes back the box holds what it held, the caret where it was and nothing selected.
    void ExpectCaretKept(QWidget* box, const std::string& where) {
        QWidget* window = box->window();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) {
            ADD_FAILURE() << where << ": its window could not be made the active one";
            return;
        }
        box->setFocus(Qt::TabFocusReason);
        LetEventsRun();
        if (!box->hasFocus()) return;  // a box that gives the focus on (a spin box's line)
        // A selection shows only in a box that holds text.
        const QString held = TextOf(box);
        if (held.isEmpty()) SetTextOf(box, TakesDigitsOnly(box) ? "1" : "Ab");
        PutCaret(box, static_cast<int>(TextOf(box).size() / 2));
        const BoxState before = StateOf(box);
        const bool focusTaken = ui_.boxesTakeTheFocus;
        ui_.boxesTakeTheFocus = true;
        TypeKeys(box, kLetter);
        ui_.boxesTakeTheFocus = focusTaken;
        LetEventsRun();
        EXPECT_TRUE(box->hasFocus()) << where;
        EXPECT_EQ(StateOf(box), before) << where;
        if (held.isEmpty()) SetTextOf(box, held);
    }

    void ExpectControlsRefused(QWidget* box, const std::string& where) {
        const bool multiLine = !qobject_cast<QLineEdit*>(box);
        const QString pasted = multiLine ? QStringLiteral(
                                               "A\tB\x01"
                                               "C\nD")
                                         : QStringLiteral(
                                               "A\tB\x01"
                                               "C\r\nD");
        const QString before = TextOf(box);
        const qsizetype shown = ui_.boxTexts.size();
        PasteInto(box, pasted);
        EXPECT_EQ(TextOf(box), before) << where;
        auto* line = qobject_cast<QLineEdit*>(box);
        const QString refusal = line && line->echoMode() != QLineEdit::Normal
                                    ? PasswordRefusalMessage(true)
                                    : ControlRefusalMessage(pasted, multiLine);
        EXPECT_EQ(ui_.boxTexts.mid(shown), QStringList{refusal}) << where;
        QApplication::clipboard()->setMimeData(nullptr);
        PressPaste(box);
        EXPECT_EQ(TextOf(box), before) << where;
        EXPECT_EQ(ui_.boxTexts.size(), shown + 1) << where;
    }

    void ExpectRefused(QWidget* box, const std::function<void()>& enter, const std::string& where) {
        const QString before = TextOf(box);
        const qsizetype shown = ui_.boxTexts.size();
        SelectAll(box);
        enter();
        EXPECT_EQ(TextOf(box), before) << where;
        if (TakesDigitsOnly(box)) return;
        const QStringList boxes = ui_.boxTexts.mid(shown);
        // A password box repeats nothing of what was typed and speaks of no pool.
        auto* line = qobject_cast<QLineEdit*>(box);
        if (line && line->echoMode() != QLineEdit::Normal)
            EXPECT_EQ(boxes, QStringList{PasswordRefusalMessage()}) << where;
        else
            EXPECT_TRUE(boxes.size() == 1 && boxes[0].contains("'" + kLetter + "' cannot be stored in this pool"))
                << where << ": " << boxes.join(" | ").toStdString();
    }

    CancellingUserInterface& ui_;
};

// A window the program opens only from inside another, or on an event no menu gives: made here.
struct DirectWindow {
    const char* name;
    std::function<std::unique_ptr<QWidget>(AppContext&, const QString& folder)> make;
};

}  // namespace

TEST(TextBoxesTest, EveryBoxThePoolKeepsRefusesALetterItsCodePageLacks) {
    BoxWalk* walk = nullptr;
    const auto walkShown = [&walk](QDialog* d) { (*walk)(d); };
    QSet<QString> walked;
    QSet<QString> limited;
    QMap<QString, int> capped;
    for (const WindowRow& row : WindowTable()) {
        if (!Openable(row)) continue;
        SCOPED_TRACE((row.className + " from " + row.openedBy).toStdString());
        if (row.openedBy == "kvfileup at its start") {
            TempFolder folder;
            CancellingUserInterface ui;
            upgrade::frmWizard::Options options;
            options.startFolder = options.documentsFolder = options.programFolder = folder.Path("");
            upgrade::frmWizard wizard(ui, options);
            // The boxes of every step, as each is when its step shows.
            for (QFrame* step : wizard.findChildren<QFrame*>())
                if (step->objectName().startsWith("fraStep(")) step->setEnabled(true);
            BoxWalk w(ui);
            w(&wizard);
            walked += w.walked;
            limited += w.limited;
            capped.insert(w.capped);
        } else if (row.openedBy.startsWith("kvremote")) {
            PlayersProgram players;
            BoxWalk w(players.ui);
            walk = &w;
            players.onShown = walkShown;
            if (row.openedBy == "kvremote at its start") {
                w(players.program->MainWindow());
            } else {
                QAction* item = FindItem(players.Menus(), MenuPath(row.openedBy.mid(10)));
                ASSERT_TRUE(item);
                item->trigger();
            }
            walked += w.walked;
            limited += w.limited;
            capped.insert(w.capped);
        } else {
            PoolManager manager;
            BoxWalk w(manager.ui);
            walk = &w;
            manager.onShown = walkShown;
            if (row.openedBy == "kvpool at its start") {
                // The player's name edited in place on the tree is one of the main window's boxes.
                PlayerView* tree = manager.program->MainWindow()->findChild<BoardPane*>()->Tree();
                ASSERT_TRUE(tree->BeginRename());
                w(manager.program->MainWindow());
            } else {
                QAction* item = FindItem(manager.Menus(), MenuPath(row.openedBy));
                ASSERT_TRUE(item);
                item->trigger();
            }
            walked += w.walked;
            limited += w.limited;
            capped.insert(w.capped);
        }
        walk = nullptr;
    }

    {
        PoolManager manager;
        AppContext& ctx = manager.program->Context();
        InternetStatus status;
        Internet net(ctx);
        ReportRun run;
        ExportChoices choices(ctx, run, ExportOffer{});
        PoolOrg organizer(ctx, manager.folder.Path(""));
        const DirectWindow windows[] = {
            {"frmDuplicate",
             [](AppContext& c, const QString&) { return std::make_unique<frmDuplicate>(c, true, "Ann Baker", 0); }},
            {"frmMyFenmark",
             [&net](AppContext& c, const QString&) {
                 return std::make_unique<frmMyFenmark>(c, net, "http://127.0.0.1:9");
             }},
            {"Browser", [](AppContext& c, const QString& f) { return std::make_unique<Browser>(c, f); }},
            {"frmInet",
             [&status](AppContext&, const QString&) {
                 return std::make_unique<frmInet>(InternetWindowParams{}, status, [] {});
             }},
            {"frmInetError",
             [](AppContext&, const QString&) { return std::make_unique<frmInetError>("The server said no."); }},
            {"Folder", [&organizer](AppContext& c, const QString&) { return std::make_unique<Folder>(c, organizer); }},
            {"Warning", [](AppContext& c, const QString&) { return std::make_unique<Warning>(c, WarningFacts{}); }},
            {"Message", [](AppContext& c, const QString& f) { return std::make_unique<Message>(c, f, "Hello"); }},
            {"Export", [&choices](AppContext& c, const QString&) { return std::make_unique<Export>(c, choices); }},
            {"GameInfo", [](AppContext& c, const QString&) { return std::make_unique<GameInfo>(c, 1, 1); }},
            {"frmResults", [](AppContext&, const QString&) { return std::make_unique<upgrade::frmResults>(); }},
        };
        for (const DirectWindow& d : windows) {
            SCOPED_TRACE(d.name);
            std::unique_ptr<QWidget> window = d.make(ctx, manager.folder.Path(""));
            // Shown, as the program shows it, so that its boxes take the focus.
            window->show();
            BoxWalk w(manager.ui);
            w(window.get());
            walked += w.walked;
            limited += w.limited;
            capped.insert(w.capped);
        }
    }
    {
        PlayersProgram players;
        remote::Message message(players.program->Context(), players.program->State());
        BoxWalk w(players.ui);
        w(&message);
        walked += w.walked;
        limited += w.limited;
        capped.insert(w.capped);
    }

    // Every multi-line box of the table of limits was tried.
    for (const QString& box : MultiLineLimits().keys()) EXPECT_TRUE(limited.contains(box)) << box.toStdString();
    // And the one-line boxes named, each with its cap.
    for (auto it = CappedBoxes().begin(); it != CappedBoxes().end(); ++it)
        EXPECT_EQ(capped.value(it.key(), -1), it.value()) << it.key().toStdString();

    // A window of the table that was not walked makes no text box: its source has none.
    const QRegularExpression makesABox(
        "new (QLineEdit|QPlainTextEdit|QTextEdit|Cp1252TextEdit)\\b|setEditable\\(true\\)|QLineEdit\\(");
    for (const WindowRow& row : WindowTable()) {
        if (walked.contains(row.className)) continue;
        QFile source(QStringLiteral(KV_SOURCE_DIR) + "/" + row.file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << row.file.toStdString();
        EXPECT_FALSE(makesABox.match(QString::fromUtf8(source.readAll())).hasMatch())
            << row.className.toStdString() << " of " << row.file.toStdString()
            << " makes a text box but no test walks it here";
    }
}

}  // namespace kv::test
