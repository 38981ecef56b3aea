#include <gtest/gtest.h>

#include <functional>

#include "platform/PaperDocument.h"
#include "platform/PaperLayoutCheck.h"

namespace kv {
namespace {

// A document of one Letter page (margins of an inch), 10-point Arial, drawn by `draw`.
void Draw(PaperDocument& doc, const std::function<void(PaperDocument&)>& draw) {
    doc.StartDoc();
    doc.SetFontName("Arial");
    doc.SetFontSize(10);
    draw(doc);
    doc.EndDoc();
}

void At(PaperDocument& doc, double x, double y, const QString& text) {
    doc.CurrentX = x;
    doc.CurrentY = y;
    doc.PrintText(text);
}

QStringList Found(const PaperDocument& doc) {
    QStringList out;
    static const char* const kKinds[] = {"overlap", "box", "page"};
    for (const PaperLayoutFault& f : CheckPaperLayout(doc))
        out << QString("%1 %2 %3 %4").arg(f.page).arg(kKinds[f.kind], f.text, f.other).trimmed();
    return out;
}

TEST(PaperLayoutCheckTest, FindsTextOverTextOutOfItsBoxAndPastTheMargins) {
    const struct {
        const char* name;
        std::function<void(PaperDocument&)> draw;
        QStringList faults;
    } cases[] = {
        {"side by side, touching",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Left");
             At(d, d.CurrentX, 2000, "Right");
         },
         {}},
        {"one over the other",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Creighton (1, 9)");
             At(d, 2600, 2000, "(8) Louisville");
         },
         {"0 overlap Creighton (1, 9) (8) Louisville"}},
        {"one line lower, just touching",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Upper");
             At(d, 2000, 2000 + d.TextHeight("X"), "Lower");
         },
         {}},
        {"half a line lower",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Upper");
             At(d, 2000, 2000 + d.TextHeight("X") / 2, "Lower");
         },
         {"0 overlap Upper Lower"}},
        {"trailing and leading blanks are not ink",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Word          ");
             At(d, 2000 + d.TextWidth("Word "), 2000, "   Next");
             At(d, 4000, 2000, "    ");
         },
         {}},
        {"a box's line over a printed text",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Printed");
             d.TextBox("Boxed", 2100, 2000, 2000, 0, false, false, false);
         },
         {"0 overlap Printed Boxed"}},
        {"a line wider than its box",
         [](PaperDocument& d) { d.TextBox("Championship", 2000, 2000, 500, 0, false, false, false); },
         {"0 box Championship"}},
        {"inside a filled cell but in its padding",
         [](PaperDocument& d) {
             d.TextBox("Second Round", 2000, 2000, d.TextWidth("Second Round") + 20, 0, false, false, true);
         },
         {"0 box Second Round"}},
        {"centred and wider than its box",
         [](PaperDocument& d) {
             d.SetTextAlign(AlignCenterMiddle);
             d.TextBox("Sweet Sixteen", 2000, 2000, 400, 0, false, false, false);
         },
         {"0 box Sweet Sixteen"}},
        {"two lines in a box one line high: the second falls out",
         [](PaperDocument& d) { d.TextBox("First\nSecond", 2000, 2000, 2000, d.TextHeight("X"), false, false, false); },
         {"0 box Second"}},
        {"wrapped lines stay in their box",
         [](PaperDocument& d) {
             d.TextBox("A heading long enough to wrap twice over", 2000, 2000, 1200, 0, true, false, true);
         },
         {}},
        {"past the right margin",
         [](PaperDocument& d) { At(d, 12240 - 1440 - 300, 2000, "____________________"); },
         {"0 page ____________________"}},
        {"above the top margin and left of the left one",
         [](PaperDocument& d) {
             At(d, 1440, 1000, "Top");
             At(d, 1000, 3000, "Left");
         },
         {"0 page Top", "0 page Left"}},
        {"on the second page",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Alone");
             d.NewPage();
             At(d, 2000, 2000, "Here");
             At(d, 2100, 2000, "There");
         },
         {"1 overlap Here There"}},
    };
    for (const auto& c : cases) {
        PaperDocument doc;
        Draw(doc, c.draw);
        EXPECT_EQ(Found(doc), c.faults) << c.name;
    }
}

TEST(PaperLayoutCheckTest, AFaultTellsWhereItIs) {
    PaperDocument doc;
    Draw(doc, [](PaperDocument& d) {
        At(d, 2000, 2000, "Creighton");
        d.NewPage();
        At(d, 2000, 2000, "Creighton");
        At(d, 2200, 2000, "Louisville");
    });
    const std::vector<PaperLayoutFault> faults = CheckPaperLayout(doc);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].where.left(), 2000);
    EXPECT_EQ(faults[0].where.top(), 2000);
    EXPECT_TRUE(faults[0].Describe().startsWith("page 2: \"Creighton\" overlaps \"Louisville\" at (2000, 2000)-("))
        << faults[0].Describe().toStdString();
}

// The one text box of the document's only page.
const PaperOp& OnlyBox(const PaperDocument& doc) {
    const auto& ops = doc.Pages().at(0).ops;
    EXPECT_EQ(ops.size(), 1u);
    return ops.back();
}

QString Shown(const PaperDocument& doc, const PaperOp& op) {
    QStringList lines;
    for (const PaperTextLine& l : doc.Layout(op.layout)) lines << doc.String(op.text).mid(l.start, l.length);
    return lines.join('\n');
}

TEST(PaperFitTest, ATextThatFitsIsDrawnAsAnyTextBox) {
    for (bool cell : {false, true}) {
        PaperDocument plain, fitted;
        Draw(plain, [&](PaperDocument& d) { d.TextBox("Second Round", 2000, 2000, 1500, 0, false, false, cell); });
        Draw(fitted, [&](PaperDocument& d) { d.FitTextBox("Second Round", 2000, 2000, 1500, 0, cell); });
        EXPECT_EQ(OnlyBox(fitted), OnlyBox(plain));
        EXPECT_EQ(fitted.Style(OnlyBox(fitted).style), plain.Style(OnlyBox(plain).style));
        EXPECT_EQ(fitted.Layout(OnlyBox(fitted).layout), plain.Layout(OnlyBox(plain).layout));
    }
}

TEST(PaperFitTest, ATooWideTextShrinksThenIsCutInsideItsBox) {
    PaperDocument probe;
    probe.StartDoc();
    probe.SetFontName("Arial");
    probe.SetFontSize(10);
    const double full = probe.TextWidth("Championship");
    const double height = probe.TextHeight("X");
    const struct {
        const char* name;
        double width;
        bool cell;
        double size;    // the size drawn; 0: below 10 points and at least the smallest
        QString shown;  // "cut": the start of the text, "none": nothing
    } cases[] = {
        {"a little too wide", full * 0.9, false, 0, ""},
        {"a filled cell's padding counts", full + 10, true, 0, ""},
        {"far too wide: the smallest size, cut after a whole character", full * 0.2, false, kPaperSmallestFontSize,
         "cut"},
        {"no room at all", 0, true, kPaperSmallestFontSize, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaperDocument doc;
        Draw(doc, [&](PaperDocument& d) {
            d.FitTextBox("Championship", 2000, 2000, c.width, 0, c.cell);
            EXPECT_EQ(d.FontSize(), 10) << "the current font stays";
            EXPECT_EQ(d.TextBoxHeight(), height);
        });
        const PaperOp& op = OnlyBox(doc);
        const double size = doc.Font(doc.Style(op.style).font).size;
        if (c.size == 0) {
            EXPECT_LT(size, 10);
            EXPECT_GE(size, kPaperSmallestFontSize);
            EXPECT_EQ(Shown(doc, op), "Championship");
        } else {
            EXPECT_EQ(size, c.size);
            const QString shown = Shown(doc, op);
            if (c.shown == "none") {
                EXPECT_EQ(shown, "");
            } else {
                // As much of the text as fits, and not a character more.
                ASSERT_FALSE(shown.isEmpty());
                EXPECT_TRUE(QString("Championship").startsWith(shown));
                probe.SetFontSize(c.size);
                EXPECT_LE(probe.TextWidth(shown), c.width);
                EXPECT_GT(probe.TextWidth(QString("Championship").left(shown.size() + 1)), c.width);
                probe.SetFontSize(10);
            }
        }
        EXPECT_EQ(op.y2, qRound(height)) << "the box keeps the text's room at its own size";
        EXPECT_EQ(Found(doc), QStringList());
    }
    // Half a point larger than the size chosen would not have fitted.
    PaperDocument doc;
    Draw(doc, [&](PaperDocument& d) { d.FitTextBox("Championship", 2000, 2000, full * 0.7, 0, false); });
    const double chosen = doc.Font(doc.Style(OnlyBox(doc).style).font).size;
    probe.SetFontSize(chosen + 0.5);
    EXPECT_GT(probe.TextWidth("Championship"), full * 0.7);
    EXPECT_EQ(chosen * 2, std::floor(chosen * 2));
}

TEST(PaperFitTest, EveryLineOfATextFitsAndACutLineLosesItsTrailingBlanks) {
    PaperDocument doc;
    Draw(doc, [](PaperDocument& d) { d.FitTextBox("Sweet\nSixteen and more words", 2000, 2000, 700, 0, false); });
    const PaperOp& op = OnlyBox(doc);
    const QStringList lines = Shown(doc, op).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Sweet");
    EXPECT_TRUE(QString("Sixteen and more words").startsWith(lines[1]));
    EXPECT_FALSE(lines[1].endsWith(' '));
    EXPECT_EQ(Found(doc), QStringList());
}

TEST(PaperFitTest, PrintTextWithinKeepsATextInItsColumn) {
    PaperDocument doc;
    double afterFit = 0;
    double afterPlain = 0;
    Draw(doc, [&](PaperDocument& d) {
        d.CurrentX = 2000;
        d.CurrentY = 2000;
        d.PrintTextWithin("Creighton", 2000);
        afterPlain = d.CurrentX;
        d.CurrentX = 2000;
        d.CurrentY = 3000;
        d.PrintTextWithin("UNC Wilmington (1, 9)", 600);
        afterFit = d.CurrentX;
        d.CurrentX = 2600;
        d.PrintText("(8) Louisville");
    });
    const auto& ops = doc.Pages()[0].ops;
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, PaperOp::Text);
    EXPECT_EQ(doc.String(ops[0].text), "Creighton");
    PaperDocument probe;
    probe.StartDoc();
    EXPECT_DOUBLE_EQ(
        afterPlain, 2000 + [&] {
            probe.SetFontSize(10);
            return probe.TextWidth("Creighton");
        }());
    EXPECT_EQ(ops[1].kind, PaperOp::TextBox);
    EXPECT_EQ(ops[1].x1, 2000);
    EXPECT_EQ(ops[1].y1, 3000);
    EXPECT_EQ(ops[1].x2, 600);
    EXPECT_EQ(afterFit, 2600);
    EXPECT_EQ(Found(doc), QStringList()) << "the fitted text stops where the next one starts";
}

}  // namespace
}  // namespace kv
