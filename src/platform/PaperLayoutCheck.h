#pragma once

#include <QRectF>
#include <QString>
#include <vector>

namespace kv {

class PaperDocument;

// One fault of a laid-out page, found on the document's display list.
struct PaperLayoutFault {
    enum Kind {
        Overlap,      // a text run drawn over another one
        OutsideBox,   // a text box's line reaching out of its box (inside its cell padding)
        OutsidePage,  // a text run crossing the margins into the unprintable edge
        CutNumber,    // a text cut to its room so that a digit (points, a score, a record) is lost
        CutBracket,   // a text cut inside a bracketed part, whose closing bracket is lost
        SplitNumber,  // a wrapped text broken inside a number, its digits on two lines
    };
    int page = 0;  // 0-based
    Kind kind = Overlap;
    QString text;   // the run at fault
    QString other;  // an overlap's other run
    QRectF where;   // the run's inked extent, twips
    QString Describe() const;
};

// Checks every page of a document (ended, or still being drawn) as it will print: each text run
// (a printed text, or one line of a text box) is taken from its first to its last non-blank
// character, one line of its font high, where the renderer puts it. A run may not overlap
// another run, may not leave its text box (a filled cell's padding included) and may not cross
// the page's margins. Positions are whole twips, so a twip of touching is allowed. A text cut to its
// room (FitTextBox, PrintTextWithin) may lose letters but no digit, and may not end inside a
// bracketed part; a wrapped text may not break a number over two lines.
std::vector<PaperLayoutFault> CheckPaperLayout(const PaperDocument& document);

}  // namespace kv
