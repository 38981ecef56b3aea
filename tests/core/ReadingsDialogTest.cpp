// The window of the readings question: nothing is read one way until the user chooses, entry by
// entry or all at once, and Cancel chooses nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/ui/QtUserInterface.h"

namespace kv {
namespace {

ReadingsQuestion Question() {
    return {"Load Web Picks",
            "These read two ways.",
            {"Western European (Windows-1252)", "Unicode (UTF-8)"},
            "holds letters this pool cannot store",
            {{"Line 29, Name",
              {QString::fromUtf8("CAF\u00c9\u2019S POOL"), QString::fromUtf8("CAF\u0252S POOL")},
              {true, false}},
             {"Line 30, Name", {QString::fromUtf8("Zo\u00c3\u00ab"), QString::fromUtf8("Zo\u00eb")}},
             {"Line 31, Comment", {QString::fromUtf8("Paid \u00c2\u00a35"), QString::fromUtf8("Paid \u00a35")}}}};
}

// What the user does in the window once it is up; what the window showed meanwhile.
struct Seen {
    QString title;
    QString text;
    QStringList headers;
    QStringList rows;  // each row's cells, joined by " | "
    bool okAtFirst = true;
    QList<bool> okAfterEach;  // after each click, whether OK could be pressed
};

std::optional<QList<int>> Answer(const std::function<void(QDialog&, QTableView&, Seen&)>& act, Seen& seen) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QTableView*>("entries");
        ASSERT_NE(view, nullptr);
        seen.title = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty()) seen.text = label->text();
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->columnCount(); ++c) seen.headers << model->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
            seen.rows << cells.join(" | ");
        }
        seen.okAtFirst = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        act(*dialog, *view, seen);
    });
    QtUserInterface ui;
    return ui.ChooseReadings(Question());
}

QPushButton* Ok(QDialog& dialog) {
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

void ClickCell(QTableView& view, int row, int column) {
    const QRect cell = view.visualRect(view.model()->index(row, column));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
}

TEST(ReadingsDialog, EachEntryIsReadAsChosen) {
    Seen seen;
    const std::optional<QList<int>> chosen = Answer(
        [](QDialog& dialog, QTableView& view, Seen& s) {
            // Clicked anywhere on a reading; a second click on the one chosen leaves it chosen.
            for (const auto& [row, column] : {std::pair{0, 1}, {1, 2}, {1, 2}, {2, 1}}) {
                ClickCell(view, row, column);
                s.okAfterEach << Ok(dialog)->isEnabled();
            }
            Ok(dialog)->click();
        },
        seen);
    EXPECT_EQ(chosen, (QList<int>{0, 1, 0}));
    EXPECT_EQ(seen.title, "Load Web Picks");
    EXPECT_EQ(seen.text, "These read two ways.");
    EXPECT_EQ(seen.headers, (QStringList{"Entry", "Western European (Windows-1252)", "Unicode (UTF-8)"}));
    EXPECT_EQ(seen.rows, (QStringList{QString::fromUtf8("Line 29, Name | CAF\u00c9\u2019S POOL | CAF\u0252S POOL  "
                                                        "(holds letters this pool cannot store)"),
                                      QString::fromUtf8("Line 30, Name | Zo\u00c3\u00ab | Zo\u00eb"),
                                      QString::fromUtf8("Line 31, Comment | Paid \u00c2\u00a35 | Paid \u00a35")}));
    // Nothing is read one way until every entry has its reading.
    EXPECT_FALSE(seen.okAtFirst);
    EXPECT_EQ(seen.okAfterEach, (QList<bool>{false, false, false, true}));
}

TEST(ReadingsDialog, AllOneWayAtOnceThenOneOtherwise) {
    const struct {
        const char* all;
        QList<int> chosen;
    } cases[] = {{"allFirst", {0, 1, 0}}, {"allSecond", {1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all);
        Seen seen;
        const std::optional<QList<int>> chosen = Answer(
            [&c](QDialog& dialog, QTableView& view, Seen& s) {
                dialog.findChild<QPushButton*>(c.all)->click();
                s.okAfterEach << Ok(dialog)->isEnabled();
                // Then the second entry as UTF-8.
                ClickCell(view, 1, 2);
                Ok(dialog)->click();
            },
            seen);
        EXPECT_EQ(seen.okAfterEach, QList<bool>{true});
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST(ReadingsDialog, CancelAndEscapeChooseNothing) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        Seen seen;
        const std::optional<QList<int>> chosen = Answer(
            [escape](QDialog& dialog, QTableView&, Seen&) {
                dialog.findChild<QPushButton*>("allSecond")->click();
                if (escape)
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                else
                    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            },
            seen);
        EXPECT_EQ(chosen, std::nullopt);
    }
}

// A reading the pool cannot keep is drawn with the whole of the note that says so, however long
// the reading: the reading is cut to the room beside the note, and the question above the entries
// shows whole too.
TEST(ReadingsDialog, TheNoteIsNeverCutOff) {
    // What the view draws in each cell of the readings.
    class DrawnTexts : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override {
            if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
                element == CE_ItemViewItem && item && item->index.column() > 0)
                drawn[{item->index.row(), item->index.column()}] = {
                    item->text, subElementRect(SE_ItemViewItemText, item, widget).width()};
            QProxyStyle::drawControl(element, option, painter, widget);
        }
        // Each cell's text, and the width it has for it.
        mutable QMap<QPair<int, int>, QPair<QString, int>> drawn;
    };
    const QString longReading =
        QString::fromUtf8("CAF\u0252S POOL  |  ANDR\u0260SMITH at the office  |  ") + QString(120, QLatin1Char('x'));
    ReadingsQuestion question = Question();
    question.entries[0].shown[1] = longReading;
    const QString note = "  (holds letters this pool cannot store)";
    bool labelWhole = false;
    QMap<QPair<int, int>, QPair<QString, int>> drawn;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QTableView*>("entries");
        ASSERT_NE(view, nullptr);
        auto* text = dialog->findChild<QLabel*>();
        labelWhole = text->height() >= text->heightForWidth(text->width());
        auto* style = new DrawnTexts;
        style->setParent(view);
        view->setStyle(style);
        view->viewport()->grab();
        drawn = style->drawn;
        dialog->reject();
    });
    QtUserInterface ui;
    EXPECT_EQ(ui.ChooseReadings(question), std::nullopt);
    EXPECT_TRUE(labelWhole);
    const QPair<int, int> unkept{0, 2}, kept{1, 2};
    ASSERT_TRUE(drawn.contains(unkept));
    const auto [cut, room] = drawn[unkept];
    EXPECT_TRUE(cut.endsWith(note)) << cut.toStdString();
    // The reading's beginning, cut.
    const qsizetype ellipsis = cut.indexOf(QChar(0x2026));
    ASSERT_GT(ellipsis, 0) << cut.toStdString();
    EXPECT_TRUE(longReading.startsWith(cut.left(ellipsis))) << cut.toStdString();
    EXPECT_LE(QFontMetrics(QApplication::font()).horizontalAdvance(cut), room) << cut.toStdString();
    // A reading the pool keeps is drawn as it is.
    EXPECT_EQ(drawn[kept].first, QString::fromUtf8("Zo\u00eb"));
}

}  // namespace
}  // namespace kv
