/*
 * Records a report drawn through a stateful API. Setters change the current font and alignment,
 * and StartDoc, NewPage, EndDoc and KillDoc move the document between the Empty, Drawing and Ended
 * states. Each drawing call becomes a PaperOp on the last page. An op refers by index to interned
 * strings, fonts, styles and line layouts, which grow for the document's life until ClearContent.
 * With keepPages_ off nothing is recorded: drawing only moves CurrentX, and only the current page
 * is kept, for its size and margins. Widths come from lazily resolved fonts, and widths and
 * layouts are cached when caching_ is set.
 */
#include "platform/PaperDocument.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/PaperFonts.h"

namespace kv {

// True when a break before index at would split a number: between two digits, before a "." or ","
// that has a digit on each side, or just after one. In "1,500" both at = 1 and at = 2 split; no
// break is possible at either end of the text.
bool BreakSplitsNumber(const QString& text, qsizetype at) {
    if (at <= 0 || at >= text.size()) return false;
    const auto digit = [&](qsizetype i) { return i >= 0 && i < text.size() && text.at(i).isDigit(); };
    const auto joiner = [&](qsizetype i) { return text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char(','); };
    if (digit(at - 1) && digit(at)) return true;
    if (digit(at - 1) && joiner(at) && digit(at + 1)) return true;
    return joiner(at - 1) && digit(at - 2) && digit(at);
}

namespace {

// Positions are kept in whole twips, halves to the even neighbour.
qint32 Twips(double v) {
    // Non-finite values give 0, and results are clamped to about ±2^31 so the cast cannot
    // overflow. nearbyint rounds halves to even under the default rounding mode: 2.5 gives 2 and
    // 3.5 gives 4.
    if (!std::isfinite(v)) return 0;
    const double r = std::nearbyint(v);
    if (r > 2147483000.0) return 2147483000;
    if (r < -2147483000.0) return -2147483000;
    return static_cast<qint32>(r);
}

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The text's lines: line feeds break them, carriage returns are dropped.
QStringList Paragraphs(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t.split(QLatin1Char('\n'));
}

}  // namespace

QSize PaperSizeTwips(QPageSize::PageSizeId paper) {
    // Points times 20, rounded: US Letter, 612 by 792 points, gives 12240 by 15840 twips.
    const QSizeF points = QPageSize(paper).size(QPageSize::Point);
    return QSize(static_cast<int>(std::lround(points.width() * 20)),
                 static_cast<int>(std::lround(points.height() * 20)));
}

std::optional<MarginsShortfall> MarginsShortOfRoom(const QSizeF& portraitPaper, double left, double right, double top,
                                                   double bottom, int orientation, double slack) {
    // Orientation 1 is landscape, so the paper's width and height trade places.
    const QSizeF paper = orientation == 1 ? portraitPaper.transposed() : portraitPaper;
    const MarginsShortfall sides[] = {{true, left, right, paper.width()}, {false, top, bottom, paper.height()}};
    for (const MarginsShortfall& side : sides)
        if (side.Room() < side.size / 2 - slack) return side;
    return std::nullopt;
}

QString MarginsShortfallText(const MarginsShortfall& s, bool there, const std::function<QString(double)>& shown) {
    const QString across = s.across ? QStringLiteral("width") : QStringLiteral("height");
    const QString where = there ? QStringLiteral(" there") : QString();
    QString text = (s.across ? QStringLiteral("the left and right margins, ") : QStringLiteral("the top and bottom margins, ")) +
                   shown(s.first) + " and " + shown(s.second) + ", ";
    // Margins that leave no room at all are described as taking up the whole size. "there" adds "
    // there" after the size's name, and shown formats every number.
    if (s.Room() <= 0)
        text += "take up the whole " + across + " of the paper" + where + ", " + shown(s.size);
    else
        text += "leave only " + shown(s.Room()) + " of the paper's " + across + where + ", " + shown(s.size);
    return text + "; a report needs at least half of it.";
}

PaperDocument::PaperDocument() = default;
PaperDocument::~PaperDocument() = default;

// --- drawing state

void PaperDocument::SetFontName(const QString& name) {
    // Returning early when nothing changes keeps the cached fontIndex_. Every real change sets it
    // to -1, so that the next CurrentFont finds or adds the matching entry.
    if (name == fontName_) return;
    fontName_ = name;
    fontIndex_ = -1;
}

void PaperDocument::SetFontSize(double points) {
    // Clamped to 1 to 1000 points; a non-finite or non-positive size becomes 1.
    if (!std::isfinite(points) || points <= 0) points = 1;
    if (points > 1000) points = 1000;
    if (points == fontSize_) return;
    fontSize_ = points;
    fontIndex_ = -1;
}

void PaperDocument::SetFontBold(bool on) {
    if (on == bold_) return;
    bold_ = on;
    fontIndex_ = -1;
}

void PaperDocument::SetFontItalic(bool on) {
    if (on == italic_) return;
    italic_ = on;
    fontIndex_ = -1;
}

void PaperDocument::SetFontStrikethru(bool on) {
    if (on == strike_) return;
    strike_ = on;
    fontIndex_ = -1;
}

void PaperDocument::SetTextAlign(int align) {
    // Any other value is ignored, and the previous alignment stays.
    if (align == AlignLeftMiddle || align == AlignCenterMiddle || align == AlignRightMiddle) style_.align = align;
}

// --- page metrics

int PaperDocument::PageWidth() const {
    // While drawing, the size and margins come from the last page, which copied the setup when it
    // was added, so later setup changes affect only pages added afterwards. Otherwise they come
    // from setup_ itself.
    if (state_ == State::Drawing && !pages_.empty()) return pages_.back().Width();
    const QSize s = PaperSizeTwips(setup_.paper);
    return setup_.orientation == 1 ? s.height() : s.width();
}

int PaperDocument::PageHeight() const {
    if (state_ == State::Drawing && !pages_.empty()) return pages_.back().Height();
    const QSize s = PaperSizeTwips(setup_.paper);
    return setup_.orientation == 1 ? s.width() : s.height();
}

int PaperDocument::MarginLeft() const {
    return state_ == State::Drawing && !pages_.empty() ? pages_.back().marginLeft : setup_.marginLeft;
}
int PaperDocument::MarginTop() const {
    return state_ == State::Drawing && !pages_.empty() ? pages_.back().marginTop : setup_.marginTop;
}
int PaperDocument::MarginRight() const {
    return state_ == State::Drawing && !pages_.empty() ? pages_.back().marginRight : setup_.marginRight;
}
int PaperDocument::MarginBottom() const {
    return state_ == State::Drawing && !pages_.empty() ? pages_.back().marginBottom : setup_.marginBottom;
}

// --- errors

bool PaperDocument::Fail(int number, const QString& text) {
    // Returns false so that callers can write return Fail(...). onError runs on each failure, if
    // it is set.
    errorNumber_ = number;
    errorText_ = text;
    if (onError) onError();
    return false;
}

void PaperDocument::ClearError() {
    errorNumber_ = 0;
    errorText_.clear();
    failedRead_.reset();
    fileError_ = QFileDevice::NoError;
}

bool PaperDocument::RequireDrawing() {
    // Clears the previous error first, so after any drawing call the error describes that call
    // alone.
    ClearError();
    if (state_ != State::Drawing) return Fail(PaperNoDocument, QStringLiteral("No document is being drawn."));
    return true;
}

// --- the document

void PaperDocument::ClearContent() {
    // Every op refers into these tables, so they are dropped together. The cached indexes go back
    // to -1, so they are never used against empty tables.
    pages_.clear();
    laidOut_ = 0;
    strings_.clear();
    stringIndex_.clear();
    fonts_.clear();
    resolved_.clear();
    styles_.clear();
    layouts_.clear();
    layoutIndex_.clear();
    widthCache_.clear();
    fontIndex_ = -1;
    styleIndex_ = -1;
    previewPage_ = 1;
}

void PaperDocument::AddPage() {
    // The page copies the paper and margins of the setup as they stand now.
    PaperPage page;
    const QSize s = PaperSizeTwips(setup_.paper);
    page.paperWidth = s.width();
    page.paperHeight = s.height();
    page.orientation = setup_.orientation;
    page.marginLeft = setup_.marginLeft;
    page.marginTop = setup_.marginTop;
    page.marginRight = setup_.marginRight;
    page.marginBottom = setup_.marginBottom;
    // A page-less document keeps only the page being drawn, for its size and margins.
    if (!keepPages_) pages_.clear();
    pages_.push_back(std::move(page));
    // laidOut_ counts every page added, including those a page-less document does not keep.
    ++laidOut_;
    // The position starts at the top-left margin corner, read from the page just added.
    CurrentX = MarginLeft();
    CurrentY = MarginTop();
}

void PaperDocument::StartDoc() {
    ClearError();
    ClearContent();
    // The state must be Drawing before AddPage, so that MarginLeft and MarginTop read the new page
    // rather than the setup.
    state_ = State::Drawing;
    AddPage();
}

void PaperDocument::NewPage() {
    if (!RequireDrawing()) return;
    AddPage();
}

void PaperDocument::EndDoc() {
    if (!RequireDrawing()) return;
    state_ = State::Ended;
    previewPage_ = 1;
    // A page-less document drops even its last page, so the page metrics fall back to the setup.
    if (!keepPages_) pages_.clear();
}

void PaperDocument::KillDoc() {
    ClearError();
    ClearContent();
    state_ = State::Empty;
}

void PaperDocument::SetPreviewPage(int page) {
    // Clamped to the pages present, and never below 1: with 3 pages, 7 gives 3 and 0 gives 1.
    previewPage_ = std::clamp(page, 1, std::max(1, PageCount()));
}

// --- tables

int PaperDocument::Intern(const QString& text) {
    // Equal texts share one index, and indexes stay valid until ClearContent.
    const auto it = stringIndex_.constFind(text);
    if (it != stringIndex_.cend()) return it.value();
    const int index = static_cast<int>(strings_.size());
    strings_.append(text);
    stringIndex_.insert(text, index);
    return index;
}

QString PaperDocument::String(int index) const {
    // An index out of range gives an empty string.
    return index >= 0 && index < strings_.size() ? strings_.at(index) : QString();
}

int PaperDocument::CurrentFont() {
    // The cached index is reused until a setter changes the font. Otherwise the table is searched
    // linearly for an equal entry, and the font's name is interned on the way.
    if (fontIndex_ >= 0) return fontIndex_;
    const PaperFontEntry entry{Intern(fontName_), fontSize_, bold_, italic_, strike_};
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i] == entry) return fontIndex_ = static_cast<int>(i);
    }
    fonts_.push_back(entry);
    // resolved_ grows together with fonts_, so that each font has its own resolution slot.
    resolved_.emplace_back();
    return fontIndex_ = static_cast<int>(fonts_.size() - 1);
}

int PaperDocument::CurrentStyle() {
    PaperStyle s = style_;
    s.font = CurrentFont();
    // Returns the same style as last time without a search. Otherwise the search runs from the
    // newest style back, and a style not found is appended.
    if (styleIndex_ >= 0 && s == lastStyle_) return styleIndex_;
    lastStyle_ = s;
    for (std::size_t i = styles_.size(); i-- > 0;) {
        if (styles_[i] == s) return styleIndex_ = static_cast<int>(i);
    }
    styles_.push_back(s);
    return styleIndex_ = static_cast<int>(styles_.size() - 1);
}

const PaperDocument::ResolvedFont& PaperDocument::Resolved(int font) const {
    // Resolution is lazy, even from const code. The returned reference lives in a vector, so hold
    // it only until another font is added.
    if (resolved_.size() < fonts_.size()) resolved_.resize(fonts_.size());
    ResolvedFont& r = resolved_[static_cast<std::size_t>(font)];
    if (!r.ready) {
        const PaperFontEntry& entry = fonts_[static_cast<std::size_t>(font)];
        r.font = PaperFont(String(entry.name), entry.size, entry.bold, entry.italic, entry.strike);
        const QFontMetricsF m = PaperMetrics(r.font);
        r.ascent = m.ascent();
        r.height = m.height();
        r.ready = true;
    }
    return r;
}

double PaperDocument::MeasureWidth(int font, const QString& text) {
    // An empty text measures 0 without resolving the font. With caching_, widths are kept per font
    // and text.
    if (text.isEmpty()) return 0;
    if (caching_) {
        const auto key = qMakePair(font, text);
        const auto it = widthCache_.constFind(key);
        if (it != widthCache_.cend()) return it.value();
        const double w = PaperMetrics(Resolved(font).font).horizontalAdvance(text);
        widthCache_.insert(key, w);
        return w;
    }
    return PaperMetrics(Resolved(font).font).horizontalAdvance(text);
}

// Greedy breaking: as many words as fit on a line; a word wider than the box is cut where it
// stops fitting (one character at least, so every line moves on).
std::vector<PaperTextLine> PaperDocument::BreakLines(int font, const QString& text, double width, bool wrap) {
    std::vector<PaperTextLine> lines;
    int offset = 0;
    // Each paragraph, split at "\n", gives its own lines. offset is the paragraph's start in the
    // whole text (+1 for the line feed), so a line's start indexes the whole text.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& raw : paragraphs) {
        const int paraStart = offset;
        offset += static_cast<int>(raw.size()) + 1;
        int end = static_cast<int>(raw.size());
        // A trailing "\r" is left out of the paragraph's end, but offset still counts it.
        if (end > 0 && raw.at(end - 1) == QLatin1Char('\r')) --end;
        auto lineOf = [&](int from, int to) {
            PaperTextLine l;
            l.start = paraStart + from;
            l.length = to - from;
            l.width = MeasureWidth(font, raw.mid(from, to - from));
            return l;
        };
        // Without wrapping, or for an empty paragraph, the paragraph is a single line.
        if (!wrap || end == 0) {
            lines.push_back(lineOf(0, end));
            continue;
        }
        int pos = 0;
        while (pos < end) {
            // Leading blanks of a wrapped line are dropped.
            if (pos > 0) {
                while (pos < end && raw.at(pos) == QLatin1Char(' ')) ++pos;
                if (pos >= end) break;
            }
            int fit = pos;  // end of the longest run of whole words that fits
            int scan = pos;
            while (scan < end) {
                int wordEnd = scan;
                while (wordEnd < end && raw.at(wordEnd) == QLatin1Char(' ')) ++wordEnd;
                while (wordEnd < end && raw.at(wordEnd) != QLatin1Char(' ')) ++wordEnd;
                // The whole run from pos is measured each time, rather than summing word widths,
                // so the width includes the spacing between the characters.
                if (MeasureWidth(font, raw.mid(pos, wordEnd - pos)) <= width) {
                    fit = wordEnd;
                    scan = wordEnd;
                } else {
                    break;
                }
            }
            if (fit == pos) {
                // Not even the first word fits: cut it where it stops fitting, though not inside a
                // number: before it, or after it when the number begins the line.
                int cut = pos + 1;
                while (cut < end && raw.at(cut) != QLatin1Char(' ') &&
                       MeasureWidth(font, raw.mid(pos, cut + 1 - pos)) <= width)
                    ++cut;
                int back = cut;
                while (back > pos + 1 && back < end && BreakSplitsNumber(raw, back)) --back;
                if (back < end && BreakSplitsNumber(raw, back))
                    while (cut < end && BreakSplitsNumber(raw, cut)) ++cut;
                else
                    cut = back;
                fit = cut;
            }
            int lineEnd = fit;
            while (lineEnd > pos && raw.at(lineEnd - 1) == QLatin1Char(' ')) --lineEnd;
            lines.push_back(lineOf(pos, lineEnd));
            pos = fit;
        }
        // If the paragraph added no line, an empty one at its start is added, so every paragraph
        // gives at least one line.
        if (lines.empty() || lines.back().start < paraStart) lines.push_back(lineOf(0, 0));
    }
    return lines;
}

int PaperDocument::LayoutFor(int font, int textIndex, const QString& text, double width, bool wrap) {
    // Wrapped layouts are keyed by the width rounded down, and unwrapped ones by -1, as width does
    // not affect them. Without caching_, every call appends a new layout.
    const LayoutKey key{font, textIndex, wrap ? static_cast<int>(std::floor(width)) : -1, wrap};
    if (caching_) {
        const auto it = layoutIndex_.constFind(key);
        if (it != layoutIndex_.cend()) return it.value();
    }
    layouts_.push_back(BreakLines(font, text, width, wrap));
    const int index = static_cast<int>(layouts_.size() - 1);
    if (caching_) layoutIndex_.insert(key, index);
    return index;
}

int PaperDocument::CutLayoutFor(int font, int textIndex, const QString& text, double width) {
    // The fifth field keeps cut layouts apart from LayoutFor's unwrapped layouts of the same text
    // and font.
    const LayoutKey key{font, textIndex, static_cast<int>(std::floor(width)), false, true};
    if (caching_) {
        const auto it = layoutIndex_.constFind(key);
        if (it != layoutIndex_.cend()) return it.value();
    }
    // The lines are unwrapped, and each line wider than width is cut to the longest prefix that
    // fits, found by binary search on the number of characters. fits always fits and over never
    // does, which assumes the width grows with the length.
    std::vector<PaperTextLine> lines = BreakLines(font, text, width, false);
    for (PaperTextLine& line : lines) {
        if (line.width <= width) continue;
        // The longest run of whole characters that fits, without the blanks it would end with.
        int fits = 0;
        int over = line.length;
        while (over - fits > 1) {
            const int mid = (fits + over) / 2;
            if (MeasureWidth(font, text.mid(line.start, mid)) <= width)
                fits = mid;
            else
                over = mid;
        }
        while (fits > 0 && text.at(line.start + fits - 1) == QLatin1Char(' ')) --fits;
        line.length = fits;
        line.width = MeasureWidth(font, text.mid(line.start, fits));
    }
    layouts_.push_back(std::move(lines));
    const int index = static_cast<int>(layouts_.size() - 1);
    if (caching_) layoutIndex_.insert(key, index);
    return index;
}

void PaperDocument::Record(PaperOp op) {
    // Precondition: a page exists, as it does while drawing. A page-less document records nothing.
    if (keepPages_) pages_.back().ops.push_back(op);
}

// --- drawing and measuring

void PaperDocument::PrintText(const QString& text) {
    if (!RequireDrawing()) return;
    const int font = CurrentFont();
    // "\r" is dropped and "\n" becomes a blank, so the op holds a single line.
    QString line = text;
    line.remove(QLatin1Char('\r'));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const double width = MeasureWidth(font, line);
    // A page-less document records nothing: the text only moves the position on.
    if (keepPages_) {
        PaperOp op;
        op.kind = PaperOp::Text;
        op.style = CurrentStyle();
        op.text = Intern(line);
        op.x1 = Twips(CurrentX);
        op.y1 = Twips(CurrentY);
        // x2 and y2 hold the text's width and line height, not the coordinates of a corner.
        op.x2 = Twips(width);
        op.y2 = Twips(Resolved(font).height);
        Record(op);
    }
    // The position moves right by the width even when nothing is recorded; CurrentY is unchanged.
    CurrentX += width;
}

// The width of the widest line; "\r" plays no part.
double PaperDocument::TextWidth(const QString& text) {
    const int font = CurrentFont();
    // Most texts are one line: measured as they are, without splitting them.
    if (!HasLineBreak(text)) return MeasureWidth(font, text);
    double widest = 0;
    for (const QString& line : Paragraphs(text)) widest = std::max(widest, MeasureWidth(font, line));
    return widest;
}

double PaperDocument::TextHeight(const QString& text) {
    // One font height per line, so "a\nb" is two lines high, and a trailing "\n" adds an empty
    // line.
    const double lines = HasLineBreak(text) ? static_cast<double>(Paragraphs(text).size()) : 1.0;
    return Resolved(CurrentFont()).height * lines;
}

void PaperDocument::TextBox(const QString& text, double left, double top, double width, double height, bool wordWrap,
                            bool measureOnly, bool cellFill) {
    if (!RequireDrawing()) return;
    const double inset = cellFill ? kPaperCellInset : 0;
    // The room excludes the inset on both sides, and is never below zero.
    const double room = std::max(0.0, width - 2 * inset);
    const double size = fontSize_;
    // A number is never broken over two lines: a box narrower than one takes a smaller size.
    if (wordWrap) SetFontSize(SizeForNumbers(text, room));
    const int font = CurrentFont();
    const int textIndex = Intern(text);
    // Even with measureOnly, the layout is made and stored in layouts_; only the op is skipped.
    const int layout = LayoutFor(font, textIndex, text, room, wordWrap);
    const double lineHeight = Resolved(font).height;
    const double textHeight = lineHeight * static_cast<double>(layouts_[static_cast<std::size_t>(layout)].size());
    // A height of 0 or less means the height of the text's lines.
    lastBoxHeight_ = height > 0 ? height : textHeight;
    if (!measureOnly)
        RecordBox(static_cast<uint8_t>((wordWrap ? BoxWordWrap : 0) | (cellFill ? BoxCellFill : 0)), textIndex, layout,
                  left, top, width, lastBoxHeight_);
    // Restores a size lowered by SizeForNumbers; the change also sets fontIndex_ back to -1.
    if (fontSize_ != size) SetFontSize(size);
}

double PaperDocument::SizeForNumbers(const QString& text, double room) {
    // The widest run of the text that may not be broken.
    double widest = 0;
    QString widestRun;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = from + 1;
        while (to < text.size() && BreakSplitsNumber(text, to)) ++to;
        if (to - from > 1) {
            const QString run = text.mid(from, to - from);
            const double w = TextWidth(run);
            if (w > widest) {
                widest = w;
                widestRun = run;
            }
        }
        from = to;
    }
    const double size = fontSize_;
    // The size stays when the widest run fits, or when the size is already at the smallest.
    if (widest <= room || size <= kPaperSmallestFontSize) return size;
    // The size is scaled by room over width and rounded down to half a point: size 10, room 50,
    // widest 80 gives floor(12.5) / 2 = 6. It then drops by 0.5 while the run is still too wide.
    double fitted = std::max<double>(kPaperSmallestFontSize, std::floor(size * room / widest * 2) / 2);
    const double original = fontSize_;
    SetFontSize(fitted);
    while (TextWidth(widestRun) > room && fitted - 0.5 >= kPaperSmallestFontSize) {
        fitted -= 0.5;
        SetFontSize(fitted);
    }
    // The caller applies the size; here it is only tried and then put back.
    SetFontSize(original);
    return fitted;
}

void PaperDocument::RecordBox(uint8_t flags, int textIndex, int layout, double left, double top, double width,
                              double height) {
    if (!keepPages_) return;
    PaperOp op;
    op.kind = PaperOp::TextBox;
    op.flags = flags;
    op.style = CurrentStyle();
    op.text = textIndex;
    op.layout = layout;
    op.x1 = Twips(left);
    op.y1 = Twips(top);
    // As in PrintText, x2 and y2 are the box's width and height.
    op.x2 = Twips(width);
    op.y2 = Twips(height);
    Record(op);
}

void PaperDocument::FitTextBox(const QString& text, double left, double top, double width, double height, bool cellFill,
                               double smallestSize) {
    if (!RequireDrawing()) return;
    const double room = std::max(0.0, width - 2 * (cellFill ? kPaperCellInset : 0));
    const double wide = TextWidth(text);
    // Text that fits at the current size becomes an ordinary unwrapped TextBox.
    if (wide <= room) {
        TextBox(text, left, top, width, height, false, false, cellFill);
        return;
    }
    const double size = fontSize_;
    // The height is taken at the original size, before any shrinking.
    const double boxHeight = height > 0 ? height : TextHeight(text);
    // The text can only shrink: if smallestSize is above the current size, the current size is the
    // floor.
    const double smallest = std::min(size, smallestSize);
    // Text widths follow the size closely: the first guess mostly fits, else a step or two less.
    double fitted = std::max(smallest, std::floor(size * room / wide * 2) / 2);
    SetFontSize(fitted);
    while (TextWidth(text) > room && fitted - 0.5 >= smallest) {
        fitted -= 0.5;
        SetFontSize(fitted);
    }
    const int font = CurrentFont();
    const int textIndex = Intern(text);
    // Lines still too wide at the smallest size are cut at a character, through CutLayoutFor.
    const int layout = CutLayoutFor(font, textIndex, text, room);
    lastBoxHeight_ = boxHeight;
    RecordBox(cellFill ? BoxCellFill : 0, textIndex, layout, left, top, width, boxHeight);
    SetFontSize(size);
}

void PaperDocument::PrintTextWithin(const QString& before, const QString& middle, const QString& after, double width) {
    if (!RequireDrawing()) return;
    const auto oneLine = [](QString t) {
        t.remove(QLatin1Char('\r'));
        return t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    const QString head = oneLine(before);
    QString name = oneLine(middle);
    const QString tail = oneLine(after);
    width = std::max(0.0, width);
    const double size = fontSize_;
    // The check uses the smaller of the current size and kPaperSmallestFontSize.
    SetFontSize(std::min<double>(size, kPaperSmallestFontSize));
    if (TextWidth(head + name + tail) > width) {
        // Even the smallest size is too wide: the name gives up its last characters.
        qsizetype fits = 0;
        // The binary search finds the longest prefix of the middle that fits together with the
        // head and the tail; blanks at the cut are dropped.
        qsizetype over = name.size();
        while (over - fits > 1) {
            const qsizetype mid = (fits + over) / 2;
            if (TextWidth(head + name.left(mid) + tail) <= width)
                fits = mid;
            else
                over = mid;
        }
        while (fits > 0 && name.at(fits - 1) == QLatin1Char(' ')) --fits;
        name.truncate(fits);
    }
    SetFontSize(size);
    // Without its name the caption keeps one blank between its seed and the rest.
    PrintTextWithin(
        name.isEmpty() ? (head.trimmed() + QLatin1Char(' ') + tail.trimmed()).trimmed() : head + name + tail, width);
}

void PaperDocument::PrintTextWithin(const QString& text, double width) {
    if (!RequireDrawing()) return;
    QString line = text;
    line.remove(QLatin1Char('\r'));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Text that fits at the current size is printed as it is and advances by its own width.
    if (MeasureWidth(CurrentFont(), line) <= width) {
        PrintText(line);
        return;
    }
    width = std::max(0.0, width);
    // Otherwise the text is fitted into a box one line high ("X") at the current position, and the
    // position then advances by the whole width.
    FitTextBox(line, CurrentX, CurrentY, width, TextHeight(QStringLiteral("X")), false);
    CurrentX += width;
}

void PaperDocument::RecordShape(PaperOp::Kind kind, double x1, double y1, double x2, double y2) {
    // Shapes are recorded only while drawing and only when pages are kept; x2 and y2 here are the
    // second point, as given.
    if (!RequireDrawing() || !keepPages_) return;
    PaperOp op;
    op.kind = kind;
    op.style = CurrentStyle();
    op.x1 = Twips(x1);
    op.y1 = Twips(y1);
    op.x2 = Twips(x2);
    op.y2 = Twips(y2);
    Record(op);
}

void PaperDocument::DrawLine(double x1, double y1, double x2, double y2) {
    RecordShape(PaperOp::Line, x1, y1, x2, y2);
}

void PaperDocument::DrawRectangle(double x1, double y1, double x2, double y2) {
    RecordShape(PaperOp::Rectangle, x1, y1, x2, y2);
}

QPointF PaperDocument::TextBoxLineAt(const PaperOp& op, std::size_t line) const {
    const PaperStyle& style = styles_[static_cast<std::size_t>(op.style)];
    const std::vector<PaperTextLine>& lines = layouts_[static_cast<std::size_t>(op.layout)];
    const double lineHeight = Resolved(style.font).height;
    const double total = lineHeight * static_cast<double>(lines.size());
    // The block of lines is centred in the box's height when it fits, and otherwise starts at the
    // top. For a height of 600 with two lines of 240, the top is y1 + 60, and the second line is
    // at y1 + 300.
    const double top = op.y1 + (total <= op.y2 ? (op.y2 - total) / 2 : 0);
    const double inset = (op.flags & BoxCellFill) != 0 ? kPaperCellInset : 0;
    const double width = lines[line].width;
    // Left alignment uses the inset and right alignment takes it off the far side. Centring uses
    // the whole box width, which gives the same result, since the inset is the same on both sides.
    double x = op.x1 + inset;
    if (style.align == AlignCenterMiddle)
        x = op.x1 + (op.x2 - width) / 2;
    else if (style.align == AlignRightMiddle)
        x = op.x1 + op.x2 - inset - width;
    return {x, top + static_cast<double>(line) * lineHeight};
}

QStringList PaperDocument::PageTexts(int pageIndex) const {
    QStringList out;
    // pageIndex counts from 0; an index out of range gives an empty list. A TextBox op gives its
    // whole text, not its lines.
    if (pageIndex < 0 || pageIndex >= PageCount()) return out;
    for (const PaperOp& op : pages_[static_cast<std::size_t>(pageIndex)].ops) {
        if (op.kind == PaperOp::Text || op.kind == PaperOp::TextBox) out << String(op.text);
    }
    return out;
}

}  // namespace kv
