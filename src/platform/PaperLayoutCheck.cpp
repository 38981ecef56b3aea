/*
 * Finds print faults on a laid-out PaperDocument by measuring where the ink of each text run
 * falls. CheckPaperLayout runs one PageChecker over every page in turn. For each page, the checker
 * turns Text and TextBox operations into runs measured with font metrics from the reference
 * device, tests each run against the margins and its box as it is added, and looks at what a box's
 * layout cut off or broke. It then compares all the runs of the page for overlap. Faults are
 * appended to the caller's vector page by page; font metrics are cached across pages, runs are
 * not.
 */
#include "platform/PaperLayoutCheck.h"

#include <QFontMetricsF>
#include <algorithm>
#include <optional>

#include "platform/PaperDocument.h"
#include "platform/PaperFonts.h"

namespace kv {

namespace {

// Positions are kept in whole twips: a twip of contact is rounding, not a fault.
constexpr double kTouch = 1.0;

// One measured run: its inked rectangle in twips and its trimmed text, kept until the page's
// overlap pass.
struct TextRun {
    QRectF ink;
    QString text;
};

class PageChecker {
public:
    PageChecker(const PaperDocument& doc, std::vector<PaperLayoutFault>& faults) : doc_(doc), faults_(faults) {}

    // Resets the per-page state first, so runs from the previous page are never compared with this
    // one. The printable rectangle is the page inside its four margins.
    void Check(int pageIndex) {
        const PaperPage& page = doc_.Pages()[static_cast<std::size_t>(pageIndex)];
        page_ = pageIndex;
        runs_.clear();
        printable_ = QRectF(QPointF(page.marginLeft, page.marginTop),
                            QPointF(page.Width() - page.marginRight, page.Height() - page.marginBottom));
        for (const PaperOp& op : page.ops) {
            if (op.kind == PaperOp::Text)
                TextOp(op);
            else if (op.kind == PaperOp::TextBox)
                BoxOp(op);
        }
        Overlaps();
    }

private:
    // Builds a font's metrics on first use and keeps them in a slot indexed by font number,
    // growing the vector to fit.
    const QFontMetricsF& Metrics(int font) {
        if (metrics_.size() <= static_cast<std::size_t>(font)) metrics_.resize(static_cast<std::size_t>(font) + 1);
        std::optional<QFontMetricsF>& m = metrics_[static_cast<std::size_t>(font)];
        if (!m) {
            const PaperFontEntry& e = doc_.Font(font);
            m.emplace(PaperMetrics(PaperFont(doc_.String(e.name), e.size, e.bold, e.italic, e.strike)));
        }
        return *m;
    }

    // The inked part of a line drawn from x with its top at y: from its first to its last
    // non-blank character; nothing for a blank line.
    std::optional<QRectF> Ink(const QString& line, int font, double x, double top) {
        qsizetype first = 0;
        while (first < line.size() && line.at(first).isSpace()) ++first;
        if (first == line.size()) return std::nullopt;
        qsizetype end = line.size();
        while (end > first && line.at(end - 1).isSpace()) --end;
        const QFontMetricsF& m = Metrics(font);
        // For "  12 ", the run starts after the advance of the two leading spaces and ends after
        // the advance of "  12", so trailing blanks add no width.
        const double left = x + (first > 0 ? m.horizontalAdvance(line.left(first)) : 0.0);
        const double right = x + m.horizontalAdvance(line.left(end));
        return QRectF(QPointF(left, top), QPointF(right, top + m.height()));
    }

    // Every run is kept for the overlap pass, whether or not it crosses the margins.
    void Add(const QRectF& ink, const QString& text) {
        runs_.push_back({ink, text});
        if (ink.left() < printable_.left() - kTouch || ink.right() > printable_.right() + kTouch ||
            ink.top() < printable_.top() - kTouch || ink.bottom() > printable_.bottom() + kTouch)
            faults_.push_back({page_, PaperLayoutFault::OutsidePage, text, {}, ink});
    }

    void TextOp(const PaperOp& op) {
        const QString text = doc_.String(op.text);
        // A Text operation's x1, y1 is the top-left of its single line; an all-blank text yields
        // no run.
        if (const auto ink = Ink(text, doc_.Style(op.style).font, op.x1, op.y1)) Add(*ink, text.trimmed());
    }

    // What a cut or a line break took from the text's numbers and brackets.
    void Cuts(const PaperOp& op, const QString& text, const std::vector<PaperTextLine>& lines) {
        // Here x2 and y2 are read as the box's width and height.
        const QRectF box(op.x1, op.y1, op.x2, op.y2);
        if ((op.flags & BoxWordWrap) != 0) {
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                const PaperTextLine& a = lines[i];
                const PaperTextLine& b = lines[i + 1];
                // A break falls inside a number only when the next line starts exactly at this
                // line's end and both sides are digits. Lines "123" and "45" of "12345" give
                // SplitNumber with the text "12345"; a break that skipped a space leaves a gap and
                // is not flagged.
                const int end = a.start + a.length;
                if (a.length > 0 && b.length > 0 && end == b.start && text.at(end - 1).isDigit() &&
                    text.at(b.start).isDigit())
                    faults_.push_back(
                        {page_, PaperLayoutFault::SplitNumber, text.mid(a.start, a.length + b.length), {}, box});
            }
            return;
        }
        // Unwrapped, each line of the layout is one line of the text, perhaps cut short.
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(paragraphs.size()); ++i) {
            QString whole = paragraphs[static_cast<qsizetype>(i)];
            // A CR before the LF is dropped so that it is not taken for cut-off text.
            if (whole.endsWith(QLatin1Char('\r'))) whole.chop(1);
            const QString kept = whole.left(lines[i].length);
            const QString lost = whole.mid(lines[i].length);
            if (lost.trimmed().isEmpty()) continue;
            // Each unwrapped layout line keeps the first length characters of its paragraph. With
            // "Smith (12 pts)" kept to 8, "Smith (1" loses "2 pts)", which holds a digit, so the
            // result is CutNumber. With "Smith (Club)" kept to 8, "Smith (C" loses no digit but
            // leaves a bracket open, so the result is CutBracket.
            if (std::any_of(lost.cbegin(), lost.cend(), [](QChar c) { return c.isDigit(); }))
                faults_.push_back({page_, PaperLayoutFault::CutNumber, whole.trimmed(), kept.trimmed(), box});
            else if (kept.count(QLatin1Char('(')) > kept.count(QLatin1Char(')')))
                faults_.push_back({page_, PaperLayoutFault::CutBracket, whole.trimmed(), kept.trimmed(), box});
        }
    }

    void BoxOp(const PaperOp& op) {
        const PaperStyle& style = doc_.Style(op.style);
        const std::vector<PaperTextLine>& lines = doc_.Layout(op.layout);
        const QString text = doc_.String(op.text);
        Cuts(op, text, lines);
        // A filled cell's padding narrows the box on the left and right only; the top and bottom
        // stay at the cell's edges.
        const double inset = (op.flags & BoxCellFill) != 0 ? kPaperCellInset : 0;
        const QRectF box(QPointF(op.x1 + inset, op.y1), QPointF(op.x1 + op.x2 - inset, op.y1 + op.y2));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const PaperTextLine& line = lines[i];
            if (line.length <= 0) continue;
            const QString part = text.mid(line.start, line.length);
            // The renderer places its lines through the same TextBoxLineAt, so each line is
            // checked where it prints.
            const QPointF at = doc_.TextBoxLineAt(op, i);
            const auto ink = Ink(part, style.font, at.x(), at.y());
            if (!ink) continue;
            Add(*ink, part.trimmed());
            // Each line is tested twice: against the margins inside Add, and against its own box
            // here.
            if (ink->left() < box.left() - kTouch || ink->right() > box.right() + kTouch ||
                ink->top() < box.top() - kTouch || ink->bottom() > box.bottom() + kTouch)
                faults_.push_back({page_, PaperLayoutFault::OutsideBox, part.trimmed(), {}, *ink});
        }
    }

    // Runs are sorted by top so that, for each run, the inner loop can stop at the first later run
    // that starts below its bottom less the touch allowance; every run after that one starts lower
    // still.
    void Overlaps() {
        std::sort(runs_.begin(), runs_.end(),
                  [](const TextRun& a, const TextRun& b) { return a.ink.top() < b.ink.top(); });
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            const QRectF& a = runs_[i].ink;
            for (std::size_t j = i + 1; j < runs_.size() && runs_[j].ink.top() < a.bottom() - kTouch; ++j) {
                const QRectF& b = runs_[j].ink;
                const double across = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
                const double down = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
                // Both the horizontal and the vertical overlap must exceed one twip, so a run
                // whose top is 0.5 twip above another's bottom only touches it. Each pair is
                // reported once, at the upper run's rectangle.
                if (across > kTouch && down > kTouch)
                    faults_.push_back({page_, PaperLayoutFault::Overlap, runs_[i].text, runs_[j].text, a});
            }
        }
    }

    const PaperDocument& doc_;
    std::vector<PaperLayoutFault>& faults_;
    std::vector<std::optional<QFontMetricsF>> metrics_;
    std::vector<TextRun> runs_;
    QRectF printable_;
    int page_ = 0;
};

}  // namespace

QString PaperLayoutFault::Describe() const {
    // Coordinates are printed as whole twips.
    const QString at = QStringLiteral(" at (%1, %2)-(%3, %4)")
                           .arg(where.left(), 0, 'f', 0)
                           .arg(where.top(), 0, 'f', 0)
                           .arg(where.right(), 0, 'f', 0)
                           .arg(where.bottom(), 0, 'f', 0);
    // Pages are shown 1-based.
    const QString p = QStringLiteral("page %1: \"").arg(page + 1) + text + QStringLiteral("\"");
    switch (kind) {
        case Overlap:
            return p + QStringLiteral(" overlaps \"") + other + QStringLiteral("\"") + at;
        case OutsideBox:
            return p + QStringLiteral(" leaves its box") + at;
        case CutNumber:
            return p + QStringLiteral(" is cut to \"") + other + QStringLiteral("\", losing a number");
        case CutBracket:
            return p + QStringLiteral(" is cut to \"") + other + QStringLiteral("\", inside its brackets");
        case SplitNumber:
            return p + QStringLiteral(" breaks a number over two lines");
        // OutsidePage, and any value not listed here, falls through to the margin message after
        // the switch.
        case OutsidePage:
            break;
    }
    return p + QStringLiteral(" crosses the margins") + at;
}

std::vector<PaperLayoutFault> CheckPaperLayout(const PaperDocument& document) {
    std::vector<PaperLayoutFault> faults;
    // One checker serves all pages, so each font's metrics are built once per call.
    PageChecker checker(document, faults);
    for (int page = 0; page < document.PageCount(); ++page) checker.Check(page);
    return faults;
}

}  // namespace kv
