/*
 * Tests the layout checker and the fitting calls of PaperDocument on small documents, one drawn
 * per case. Each case builds a fresh document through Draw, which opens it, sets a 10-point Arial
 * font, runs the case's drawing and closes it. Found then turns every fault CheckPaperLayout
 * reports into "page kind text [other]", so the expectations compare as string lists. The fit
 * tests read the recorded operations back through Pages, Style, Font and Layout, and Shown
 * rebuilds the text each laid-out line actually shows. A probe document measured at the same font
 * gives the widths the cases are built from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/PaperDocument.h"
#include "platform/PaperLayoutCheck.h"

namespace kv {
namespace {

// A document of one Letter page (margins of an inch), 10-point Arial, drawn by `draw`.
void Draw(PaperDocument& doc, const std::function<void(PaperDocument&)>& draw) {
    // StartDoc comes first, and the font is set after it so every case begins at 10 points; EndDoc
    // closes the document before any check reads it.
    doc.StartDoc();
    doc.SetFontName("Arial");
    doc.SetFontSize(10);
    draw(doc);
    doc.EndDoc();
}

// PrintText leaves CurrentX past the printed text, and the "touching" case reads it to start its
// second word where the first ends.
void At(PaperDocument& doc, double x, double y, const QString& text) {
    doc.CurrentX = x;
    doc.CurrentY = y;
    doc.PrintText(text);
}

QStringList Found(const PaperDocument& doc) {
    QStringList out;
    // Indexed by f.kind, so this order must match PaperLayoutFault's kinds. Only an overlap fills
    // the fourth field; trimmed drops the blank left otherwise, so "0 box Championship " becomes
    // "0 box Championship".
    static const char* const kKinds[] = {"overlap", "box", "page", "cut-number", "cut-bracket", "split-number"};
    for (const PaperLayoutFault& f : CheckPaperLayout(doc))
        out << QString("%1 %2 %3 %4")
                   .arg(f.page)
                   .arg(kKinds[f.kind], f.text, f.kind == PaperLayoutFault::Overlap ? f.other : QString())
                   .trimmed();
    return out;
}

// The only operation of the document's only page.
const PaperOp& OnlyBoxOf(const PaperDocument& doc) {
    // Only an EXPECT, so a wrong count is reported but the last operation is still returned.
    const auto& ops = doc.Pages().at(0).ops;
    EXPECT_EQ(ops.size(), 1u);
    return ops.back();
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
             // Starts where "Left" ended, so the two texts share an edge without overlapping ink.
             At(d, d.CurrentX, 2000, "Right");
         },
         {}},
        {"one over the other",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Creighton (1, 9)");
             // 600 units right of "Creighton (1, 9)", inside its width, so the fault names both
             // texts.
             At(d, 2600, 2000, "(8) Louisville");
         },
         {"0 overlap Creighton (1, 9) (8) Louisville"}},
        {"one line lower, just touching",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Upper");
             // One full line height down: the two boxes meet at an edge, which is not an overlap,
             // while half a line down is.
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
             // Blanks are not measured as ink: "Next" starts inside the first text's trailing
             // blanks, and a text of blanks alone gives no fault.
             At(d, 2000, 2000, "Word          ");
             At(d, 2000 + d.TextWidth("Word "), 2000, "   Next");
             At(d, 4000, 2000, "    ");
         },
         {}},
        {"a box's line over a printed text",
         [](PaperDocument& d) {
             At(d, 2000, 2000, "Printed");
             // The arguments are text, x, y, width and height, then the flags for wrapping, for
             // only measuring and for a filled cell with padding; x 2100 puts the box over
             // "Printed".
             d.TextBox("Boxed", 2100, 2000, 2000, 0, false, false, false);
         },
         {"0 overlap Printed Boxed"}},
        {"a line wider than its box",
         [](PaperDocument& d) { d.TextBox("Championship", 2000, 2000, 500, 0, false, false, false); },
         {"0 box Championship"}},
        {"inside a filled cell but in its padding",
         [](PaperDocument& d) {
             // Twenty units wider than the text, but a filled cell's padding takes room, so the
             // text runs into the padding and is flagged.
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
             // Each text is out on one side only and gives one fault; faults come in drawing
             // order.
             At(d, 1440, 1000, "Top");
             At(d, 1000, 3000, "Left");
         },
         {"0 page Top", "0 page Left"}},
        {"on the second page",
         [](PaperDocument& d) {
             // Faults count pages from zero, so a fault on the second page reads as page 1, and
             // "Alone" on the first page is untouched.
             At(d, 2000, 2000, "Alone");
             d.NewPage();
             At(d, 2000, 2000, "Here");
             At(d, 2100, 2000, "There");
         },
         {"1 overlap Here There"}},
    };
    for (const auto& c : cases) {
        // A fresh document per case, so no operation or fault carries over.
        PaperDocument doc;
        Draw(doc, c.draw);
        EXPECT_EQ(Found(doc), c.faults) << c.name;
    }
}

// A text cut to its room may lose letters, but no digit and no closing bracket.
TEST(PaperLayoutCheckTest, FindsCutsThatTakeNumbersOrBrackets) {
    const struct {
        const char* name;
        QString text;
        double width;
        QStringList faults;
    } cases[] = {
        {"a name cut", "Championship", 150, {}},
        {"points cut", "UNC Wilmington Hawks (1, 9, 0)", 900, {"0 cut-number UNC Wilmington Hawks (1, 9, 0)"}},
        {"only the closing bracket cut",
         "Ironwood University (1, 6, 0)",
         -1,
         {"0 cut-bracket Ironwood University (1, 6, 0)"}},
        {"a note cut inside its brackets",
         "(Total points in final game)",
         700,
         {"0 cut-bracket (Total points in final game)"}},
        {"a record's digits cut", "(1) Rivertown (25-4)", 560, {"0 cut-number (1) Rivertown (25-4)"}},
        {"a second line cut", "Seed\nBYE (16)", 160, {"0 cut-number BYE (16)"}},
        {"a text that fits", "Rivertown (25-4)", 3000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaperDocument doc;
        Draw(doc, [&](PaperDocument& d) {
            double width = c.width;
            // A negative width marks the case whose room is computed from the smallest font size.
            if (width < 0) {
                // Just too narrow at the smallest size for the closing bracket.
                d.SetFontSize(kPaperSmallestFontSize);
                // Half a bracket narrower than the whole text at the smallest size, so every
                // letter and digit fits and only ")" is cut.
                width = d.TextWidth(c.text) - d.TextWidth(")") / 2;
                // Back to 10, so FitTextBox starts from the same current size as in the other
                // cases.
                d.SetFontSize(10);
            }
            d.FitTextBox(c.text, 2000, 2000, width, 0, false);
        });
        EXPECT_EQ(Found(doc), c.faults);
    }
}

// A document whose wrapped text was broken inside a number (as a saved document of a program that
// broke numbers would be) is caught; one broken between words is not.
TEST(PaperLayoutCheckTest, FindsANumberBrokenOverTwoLines) {
    PaperDocument doc;
    double room = 0;
    Draw(doc, [&](PaperDocument& d) {
        // Room for "Score 20": wrapping breaks between words, giving "Score" and "2001", with the
        // second line starting at index 6.
        room = d.TextWidth("Score 20");
        d.TextBox("Score 2001", 2000, 2000, room, 0, true, false, false);
    });
    // The document as drawn has no fault; only the altered bytes below produce one.
    ASSERT_EQ(Found(doc), QStringList());
    const std::vector<PaperTextLine>& lines = doc.Layout(OnlyBoxOf(doc).layout);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[1].start, 6);
    // The same lines as "Score 20" and "01", in the document's file.
    const auto entry = [](quint32 start, quint32 length, double width) {
        QByteArray b;
        for (quint32 v : {start, length})
            for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        quint64 bits = 0;
        // memcpy takes the double's bits without breaking aliasing rules, so they can be written
        // out byte by byte.
        std::memcpy(&bits, &width, sizeof bits);
        for (int i = 0; i < 8; ++i) b.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
        return b;
    };
    const QByteArray was = entry(0, 5, lines[0].width) + entry(6, 4, lines[1].width);
    QByteArray bytes = doc.ToBytes();
    // Exactly one match ensures that replace changes only these two entries.
    ASSERT_EQ(bytes.count(was), 1);
    // The widths stay, but the lines become "Score 20" (0, 8) and "01" (8, 2), a break inside the
    // number.
    bytes.replace(was, entry(0, 8, lines[0].width) + entry(8, 2, lines[1].width));
    PaperDocument broken;
    // FromBytes must accept the edited bytes; otherwise the check below would run on an empty
    // document.
    ASSERT_TRUE(broken.FromBytes(bytes));
    EXPECT_EQ(Found(broken), QStringList{"0 split-number Score 2001"});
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
    // The corner of where is the first text's position, (2000, 2000).
    EXPECT_EQ(faults[0].where.left(), 2000);
    EXPECT_EQ(faults[0].where.top(), 2000);
    // Describe counts pages from one, so the fault with page index 1 reads "page 2".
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
    // Each line shows only its start and length within the operation's string, so a cut line shows
    // just the kept characters.
    for (const PaperTextLine& l : doc.Layout(op.layout)) lines << doc.String(op.text).mid(l.start, l.length);
    return lines.join('\n');
}

TEST(PaperFitTest, ATextThatFitsIsDrawnAsAnyTextBox) {
    // With and without a filled cell, a text that fits must give the very same operation, style
    // and layout as a plain TextBox.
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
    // The width and line height at 10 points, the size every case starts from.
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
            // FitTextBox may draw smaller, but it must leave the document's current size at 10.
            EXPECT_EQ(d.FontSize(), 10) << "the current font stays";
            // The measured height stays that of one line at 10 points, even when the text is drawn
            // smaller.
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
                // Measured at the size drawn: the shown prefix fits the width, and one more
                // character would not.
                probe.SetFontSize(c.size);
                EXPECT_LE(probe.TextWidth(shown), c.width);
                EXPECT_GT(probe.TextWidth(QString("Championship").left(shown.size() + 1)), c.width);
                probe.SetFontSize(10);
            }
        }
        // y2 holds the box's height, as x2 holds its width.
        EXPECT_EQ(op.y2, qRound(height)) << "the box keeps the text's room at its own size";
        EXPECT_EQ(Found(doc), QStringList());
    }
    // Half a point larger than the size chosen would not have fitted.
    PaperDocument doc;
    // 0.7 of the full width forces a size between the smallest size and 10.
    Draw(doc, [&](PaperDocument& d) { d.FitTextBox("Championship", 2000, 2000, full * 0.7, 0, false); });
    const double chosen = doc.Font(doc.Style(OnlyBox(doc).style).font).size;
    probe.SetFontSize(chosen + 0.5);
    // Half a point more would not fit, so the chosen size is the largest one on a half-point step.
    EXPECT_GT(probe.TextWidth("Championship"), full * 0.7);
    // Sizes step by half points: a chosen 7.5 doubles to 15, which equals its floor, whereas 7.3
    // would not.
    EXPECT_EQ(chosen * 2, std::floor(chosen * 2));
}

TEST(PaperFitTest, EveryLineOfATextFitsAndACutLineLosesItsTrailingBlanks) {
    PaperDocument doc;
    // At 700 units the first line fits and the second is cut, and the cut must not leave a blank
    // at its end.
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
        // The text fits, so it is printed as a plain Text operation and the cursor moves by the
        // text's own width, not by 2000.
        d.PrintTextWithin("Creighton", 2000);
        afterPlain = d.CurrentX;
        d.CurrentX = 2000;
        d.CurrentY = 3000;
        // The seed is empty, and "UNC Wilmington (1, 9)" does not fit in 600, so it becomes a
        // TextBox of width 600 and the cursor moves to the column's end, 2600.
        d.PrintTextWithin("", "UNC Wilmington", " (1, 9)", 600);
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
    // x2 holds the box's width, not its right edge.
    EXPECT_EQ(ops[1].x2, 600);
    EXPECT_EQ(afterFit, 2600);
    EXPECT_EQ(Found(doc), QStringList()) << "the fitted text stops where the next one starts";
}

// A wrapped box breaks lines between words, and inside a word too long for it, but never inside
// a number: a number wider than the box takes a smaller size of the font, and at the smallest size
// stays whole on its line.
TEST(PaperFitTest, AWrappedBoxNeverBreaksANumber) {
    PaperDocument probe;
    probe.StartDoc();
    probe.SetFontName("Arial");
    probe.SetFontSize(10);
    const struct {
        const char* name;
        QString text;
        double width;  // the box's room
        QStringList lines;
        bool smaller;  // drawn below 10 points
    } cases[] = {
        {"a number narrower than its box", "29", probe.TextWidth("29") + 5, {"29"}, false},
        {"a number wider than its box", "29", probe.TextWidth("29") * 0.8, {"29"}, true},
        {"a year after a word", "Year 2001", probe.TextWidth("Year 20"), {"Year", "2001"}, false},
        {"thousands and decimals", "1,250.5", probe.TextWidth("1,25"), {"1,250.5"}, true},
        {"a long name still breaks", "Massachusetts", probe.TextWidth("Massach"), {"Massach", "usetts"}, false},
        {"a score breaks at its dash", "(78-65)", probe.TextWidth("(78-"), {"(78-", "65)"}, false},
        {"no room even at the smallest size", "2001", 40, {"2001"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaperDocument doc;
        double measured = 0;
        Draw(doc, [&](PaperDocument& d) {
            // Measuring only (the seventh argument true) records no operation, so the box drawn
            // next is the page's only one and its height can be compared with the measure.
            d.TextBox(c.text, 2000, 2000, c.width, 0, true, true, false);
            measured = d.TextBoxHeight();
            d.TextBox(c.text, 2000, 2000, c.width, 0, true, false, false);
            EXPECT_EQ(d.FontSize(), 10) << "the current font stays";
        });
        const PaperOp& op = OnlyBox(doc);
        // "1,250.5" counts as one number and shrinks instead of breaking, "(78-65)" may break
        // after its dash, and "2001" in 40 units stays whole even at the smallest size.
        EXPECT_EQ(Shown(doc, op).split('\n'), c.lines);
        const double size = doc.Font(doc.Style(op.style).font).size;
        if (c.smaller) {
            EXPECT_LT(size, 10);
            EXPECT_GE(size, kPaperSmallestFontSize);
        } else {
            EXPECT_EQ(size, 10);
        }
        EXPECT_EQ(op.y2, qRound(measured)) << "measured as drawn";
        // Only split numbers are checked here, since in the last case the number stays wider than
        // its box.
        for (const PaperLayoutFault& f : CheckPaperLayout(doc))
            EXPECT_NE(f.kind, PaperLayoutFault::SplitNumber) << f.Describe().toStdString();
    }
}

// A caption's name is shortened before its points: the seed and the bracketed parts stay whole.
TEST(PaperFitTest, PrintTextWithinShortensTheNameAndKeepsThePoints) {
    PaperDocument probe;
    probe.StartDoc();
    probe.SetFontName("Arial");
    probe.SetFontSize(kPaperSmallestFontSize);
    const QString seed = "(12) ", name = "Ironwood University", points = " (1, 6, 0)";
    // The whole caption and the seed with the points alone, both at the smallest size, and the
    // whole caption at 10 points, set the widths of the cases.
    const double whole = probe.TextWidth(seed + name + points);
    const double kept = probe.TextWidth("(12) (1, 6, 0)");
    probe.SetFontSize(10);
    const double atTen = probe.TextWidth(seed + name + points);
    const struct {
        const char* name;
        double width;
        QString shown;  // "*": the name shortened, seed and points whole
    } cases[] = {
        {"fits at the size drawn", atTen + 10, seed + name + points},
        {"fits when shrunk", whole * 1.2, seed + name + points},
        {"too wide at the smallest size", whole * 0.8, "*"},
        {"room for the seed and points only", kept + 1, "(12) (1, 6, 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaperDocument doc;
        Draw(doc, [&](PaperDocument& d) {
            d.CurrentX = 2000;
            d.CurrentY = 2000;
            d.PrintTextWithin(seed, name, points, c.width);
            // The cursor moves by the column, but never past the text's width at 10 points: with a
            // width of atTen + 10 it moves by atTen.
            EXPECT_DOUBLE_EQ(d.CurrentX, 2000 + std::min(c.width, atTen)) << "the cursor moves on by the column";
        });
        const PaperOp& op = OnlyBox(doc);
        // A caption that fits is a plain Text and a fitted one is a TextBox; either way it is read
        // as the text shown.
        const QString shown = op.kind == PaperOp::Text ? doc.String(op.text) : Shown(doc, op);
        if (c.shown == "*") {
            EXPECT_TRUE(shown.startsWith(seed + "Ironwood")) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(" (1, 6, 0)")) << shown.toStdString();
            EXPECT_LT(shown.size(), (seed + name + points).size());
            // Shortening the name must not leave its blank beside the leading blank of the points.
            EXPECT_FALSE(shown.contains("  ")) << "no blank left where the name was cut";
        } else {
            EXPECT_EQ(shown, c.shown);
        }
        EXPECT_EQ(Found(doc), QStringList());
    }
}

}  // namespace
}  // namespace kv
