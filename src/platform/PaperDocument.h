#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QHash>
#include <QPageSize>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/PrintSystem.h"
#include "platform/SafeFile.h"

class QPainter;
class QPrinter;

namespace kv {

// A paper document: the pages a report draws, kept as operations in twips (1/1440 inch) so that
// the preview, the printer, a PDF file and a saved report document all show the same pages.
//
// How a report writer uses it: StartDoc; set the drawing state (font, colours, pen, fill,
// alignment, cursor); draw with PrintText, TextBox, DrawLine and DrawRectangle; measure with
// TextWidth, TextHeight and a measure-only TextBox; NewPage between pages; EndDoc (or KillDoc
// when the run failed). Every failing call leaves ErrorNumber and ErrorText set and calls
// onError. The ended document stays until the next StartDoc or Load: RenderPage draws a page on
// any QPainter whose unit is the twip, Print sends it to a printer, WritePdf to a PDF file, Save
// and Load keep it as a report document (.kvd).
//
// Text is laid out once, against one fixed 1440-dpi device, and the line breaks are kept with the
// page: every device draws the same lines.

// The printer's page as the page setup leaves it: paper, orientation and margins in twips.
struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::Letter;
    int orientation = 0;  // 0 portrait, 1 landscape
    int marginLeft = 1440;
    int marginTop = 1440;
    int marginRight = 1440;
    int marginBottom = 1440;
    bool operator==(const PageSetup&) const = default;
};

// Width and height of the setup's paper in twips, portrait.
QSize PaperSizeTwips(QPageSize::PageSizeId paper);

// The margins that leave a report too little room on a page: the left and right ones must leave
// at least half of the page's width, the top and bottom ones half of its height. Sizes in one
// unit; first and second are the left and right margins, or the top and bottom ones.
struct MarginsShortfall {
    bool across = true;  // the left and right margins; else the top and bottom ones
    double first = 0;
    double second = 0;
    double size = 0;  // the page's width, or its height
    double Room() const { return size - first - second; }
};
// How much less than half of the page a room may be and still count as half, in twips: the page
// setup keeps each margin in whole points, so a margin typed at the limit is kept up to half a
// point over it.
inline constexpr double kMarginSlackTwips = 20;
// The margins that leave too little room on the paper turned `orientation` (each margin stays on
// its side of the page however the paper is turned), nothing when they leave enough. Margins are
// kept in whole points, so a room less than half of the page by at most `slack` still counts as
// half. Sizes in one unit, the paper's portrait.
std::optional<MarginsShortfall> MarginsShortOfRoom(const QSizeF& portraitPaper, double left, double right, double top,
                                                   double bottom, int orientation, double slack);
// "the left and right margins, <first> and <second>, leave only <room> of the paper's width, <size>;
// a report needs at least half of it." (or "take up the whole width"), each size written by
// `shown`; `there` adds " there" after the paper's side, for a page turned from the one the user
// set up.
QString MarginsShortfallText(const MarginsShortfall& s, bool there, const std::function<QString(double)>& shown);

// Text alignment inside a text box (each vertically centred in the box).
enum PaperAlign : int { AlignLeftMiddle = 6, AlignCenterMiddle = 7, AlignRightMiddle = 8 };
enum PaperFill : int { FillSolid = 0, FillNone = 1 };
enum PaperPen : int { PenSolid = 0, PenDash = 1, PenDot = 2, PenDashDot = 3, PenDashDotDot = 4, PenNone = 5 };

// The document's error numbers (0 = no error).
enum PaperError : int {
    PaperNoError = 0,
    PaperNoDocument = 1,      // a drawing or output call without a document to work on
    PaperFileFailed = 3,      // a file could not be written or read
    PaperPrinterFailed = 4,   // the printer could not be started
    PaperPrintCancelled = 5,  // the print job was cancelled on the way: not a failure to report
    PaperNotADocument = 6,    // a file of another kind
    PaperDamaged = 7,         // a report document cut short or with values out of range
    PaperNewerVersion = 8,    // a report document of a later version of the program
};

// A filled cell keeps its text this far (twips) from its left and right edges.
inline constexpr double kPaperCellInset = 45;

// The smallest size (points) the paper layer shrinks a text to, to fit it into its place.
inline constexpr int kPaperSmallestFontSize = 4;

// Whether a line break before text[at] would split a number: digits on both sides, or a point or
// comma between digits (1,250 or 12.5).
bool BreakSplitsNumber(const QString& text, qsizetype at);

// Flags of a text box.
enum PaperBoxFlag : uint8_t { BoxWordWrap = 1, BoxCellFill = 2 };

// One font of the document; name is an index into its strings.
struct PaperFontEntry {
    int name = 0;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool operator==(const PaperFontEntry&) const = default;
};

// The drawing state an operation was recorded with. Colours are RGB values with red in the
// lowest byte.
struct PaperStyle {
    int font = 0;
    qint32 textColor = 0;
    qint32 fillColor = 0xFFFFFF;
    qint32 penColor = 0;
    int fillStyle = FillNone;
    int penStyle = PenSolid;
    int penWidth = 1;
    int align = AlignLeftMiddle;
    bool operator==(const PaperStyle&) const = default;
};

// One line of laid-out text: a range of the operation's text and its width in twips.
struct PaperTextLine {
    int start = 0;
    int length = 0;
    double width = 0;
    bool operator==(const PaperTextLine&) const = default;
};

struct PaperOp {
    enum Kind : uint8_t { Text = 1, TextBox = 2, Line = 3, Rectangle = 4 };
    Kind kind = Text;
    uint8_t flags = 0;  // PaperBoxFlag of a text box
    int style = 0;
    int text = -1;    // index into the strings; -1 for lines and rectangles
    int layout = -1;  // index into the text layouts; text boxes only
    // Text: left, top, width, height. Text box: left, top, width, height. Line and rectangle:
    // the two corners.
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const PaperOp&) const = default;
};

struct PaperPage {
    int paperWidth = 12240;  // portrait paper size in twips
    int paperHeight = 15840;
    int orientation = 0;
    int marginLeft = 1440, marginTop = 1440, marginRight = 1440, marginBottom = 1440;
    std::vector<PaperOp> ops;

    int Width() const { return orientation == 1 ? paperHeight : paperWidth; }
    int Height() const { return orientation == 1 ? paperWidth : paperHeight; }
    bool operator==(const PaperPage&) const = default;
};

class PaperDocument {
public:
    PaperDocument();
    ~PaperDocument();
    PaperDocument(const PaperDocument&) = delete;
    PaperDocument& operator=(const PaperDocument&) = delete;

    // --- page setup and document properties
    PageSetup& Setup() { return setup_; }
    const PageSetup& Setup() const { return setup_; }
    int Orientation() const { return setup_.orientation; }
    void SetOrientation(int orientation) { setup_.orientation = orientation == 1 ? 1 : 0; }
    // Coordinates start at the paper's corner (true) or at the corner of what the printer can
    // print (false); only a printer with unprintable edges tells them apart.
    bool PhysicalPage = false;
    // The preview draws the margins as guides.
    bool ShowGuides = false;
    QString DocName;

    // --- drawing state
    void SetFontName(const QString& name);
    QString FontName() const { return fontName_; }
    void SetFontSize(double points);
    double FontSize() const { return fontSize_; }
    void SetFontBold(bool on);
    bool FontBold() const { return bold_; }
    void SetFontItalic(bool on);
    bool FontItalic() const { return italic_; }
    void SetFontStrikethru(bool on);
    bool FontStrikethru() const { return strike_; }
    void SetTextColor(qint32 color) { style_.textColor = color; }
    qint32 TextColor() const { return style_.textColor; }
    void SetFillColor(qint32 color) { style_.fillColor = color; }
    qint32 FillColor() const { return style_.fillColor; }
    void SetFillStyle(int style) { style_.fillStyle = style == FillSolid ? FillSolid : FillNone; }
    int FillStyle() const { return style_.fillStyle; }
    void SetPenStyle(int style) { style_.penStyle = style >= PenSolid && style <= PenNone ? style : PenSolid; }
    int PenStyle() const { return style_.penStyle; }
    void SetPenWidth(int twips) { style_.penWidth = twips < 0 ? 0 : twips; }
    int PenWidth() const { return style_.penWidth; }
    void SetPenColor(qint32 color) { style_.penColor = color; }
    qint32 PenColor() const { return style_.penColor; }
    void SetTextAlign(int align);
    int TextAlign() const { return style_.align; }
    double CurrentX = 0;
    double CurrentY = 0;

    // --- the page being drawn (the page setup when no document is open), in twips
    int PageWidth() const;
    int PageHeight() const;
    int MarginLeft() const;
    int MarginTop() const;
    int MarginRight() const;
    int MarginBottom() const;
    // Where horizontal rules end: the right margin.
    double LineRight() const { return PageWidth() - MarginRight(); }

    // --- the document
    // A document that keeps no pages lays every page out and measures as a kept one would, but
    // stores nothing drawn: it holds only the page being drawn, without its operations, and no
    // page once ended. An export run lays its pages out on one, since nobody sees them.
    void SetKeepPages(bool keep) { keepPages_ = keep; }
    bool KeepsPages() const { return keepPages_; }
    // The pages laid out since StartDoc, kept or not.
    int LaidOutPages() const { return laidOut_; }
    void StartDoc();
    void NewPage();
    void EndDoc();
    void KillDoc();
    bool IsDrawing() const { return state_ == State::Drawing; }
    bool HasDocument() const { return state_ == State::Ended; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Whether the document's first page is laid out on the paper and orientation given.
    bool LaidOutOn(QPageSize::PageSizeId paper, int orientation) const;

    // --- drawing and measuring (in the current font)
    // Prints one line of text with its top at the cursor; the cursor moves right by its width.
    void PrintText(const QString& text);
    // Width of the widest line and height of all lines of the text (lines end at line feeds).
    double TextWidth(const QString& text);
    double TextHeight(const QString& text);
    // A text box: height 0 makes the box as high as its text. Word wrap breaks lines at blanks
    // (and inside a word too long for the box, but never inside a number: a box whose room is
    // narrower than a number of its text draws the text in a smaller size of the font, in half
    // points down to kPaperSmallestFontSize); measure only lays the box out without drawing it;
    // cell fill paints the box with the fill colour when the fill style is solid and keeps the text
    // a little off the box's edges. TextBoxHeight then gives the box's height.
    void TextBox(const QString& text, double left, double top, double width, double height, bool wordWrap,
                 bool measureOnly, bool cellFill);
    double TextBoxHeight() const { return lastBoxHeight_; }
    // A text box that keeps its text inside (lines end at line feeds, no word wrap): when a line is
    // wider than the box (less a filled cell's padding), the text is drawn in a smaller size of the
    // font, in half points down to `smallest` (kPaperSmallestFontSize unless given), and what
    // still does not fit is cut off after the last whole character that does. Height 0 keeps the
    // room of the text at the current size. A text that fits is drawn as TextBox draws it; the
    // current font is left as it was.
    void FitTextBox(const QString& text, double left, double top, double width, double height, bool cellFill,
                    double smallest = kPaperSmallestFontSize);
    // PrintText kept within `width` twips of the cursor, shrunk and cut as FitTextBox does (then
    // drawn as a box one line high, the cursor moved on by `width`).
    void PrintTextWithin(const QString& text, double width);
    // PrintTextWithin for a text of three parts of which only the middle one (a team's name) may be
    // shortened: the parts before and after it (a seed, the points, score or record the text
    // exists to show) stay whole. When the whole text does not fit even at the smallest size,
    // characters come off the end of the middle part until it does.
    void PrintTextWithin(const QString& before, const QString& middle, const QString& after, double width);
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRectangle(double x1, double y1, double x2, double y2);

    // --- errors
    int ErrorNumber() const { return errorNumber_; }
    QString ErrorText() const { return errorText_; }
    // For PaperFileFailed, what the file step met, so that a message tells it as every file failure
    // is told: the read that failed, or the failed write's error (ErrorText is the system's text).
    const std::optional<FileRead>& FailedRead() const { return failedRead_; }
    QFileDevice::FileError FileError() const { return fileError_; }
    // Called whenever a call fails, after ErrorNumber and ErrorText are set.
    std::function<void()> onError;

    // --- the preview's page, 1-based; kept within the document
    int PreviewPage() const { return previewPage_; }
    void SetPreviewPage(int page);
    int PreviewPageStep() const { return 1; }

    // --- output of the ended document
    // Draws page index (0-based) on a painter whose unit is the twip, origin at the paper corner.
    void RenderPage(QPainter& painter, int pageIndex) const;
    enum class PrintOutcome { Printed, Cancelled, Failed };
    struct PrintRequest {
        // The print dialog over the printer prepared for the document (the default printer, the
        // first page's paper and orientation); false cancels, which prints nothing and is not a
        // failure. Without it the document goes to the default printer at once.
        std::function<bool(QPrinter&)> dialog;
        // Lays the document out again on the paper and orientation chosen in the dialog, when they
        // differ from its first page's; its pages then print. False: nothing is printed (the
        // callee told why).
        std::function<bool(QPageSize::PageSizeId paper, int orientation)> relayout;
        // Asked before the pages go to a printer that lacks the paper they are laid out on (the
        // print system would print them centred on its own paper): the printer and the names of
        // the two papers; true prints anyway, false prints nothing (not a failure). Without it
        // they print.
        std::function<bool(const QString& printer, const QString& paper, const QString& printerPaper)> paperMissing;
    };
    struct PrintResult {
        PrintOutcome outcome = PrintOutcome::Failed;
        // The printer the job went to, or the file a print to file was written to.
        QString destination;
        bool toFile = false;
        // Why it was not printed: the printer could not be started, or the print system did not
        // take the job or failed it (its own words).
        QString reason;
        // Printed to a printer that holds its jobs for now: why it does not print them.
        QString held;
        // The job as the print system took it (PrintJobs follows it to its end), with the
        // subscription to the ends of jobs asked for before it was made; id 0 for a print to a
        // file.
        PrintSystem::Job job;
    };
    // Prints the document, or the pages the dialog chose (a range the print system selects
    // itself, as CUPS does for the dialog's Pages field, comes in whole). Each page keeps its own
    // paper and orientation. Printed means the print system took the job: what becomes of it
    // later is learned by following the job. A printer or print system that does not take
    // the job is no error of the document: onError stays quiet and the result says why, for the
    // caller to report.
    PrintResult Print(const PrintRequest& request);
    // Writes every page into a PDF file (fonts embedded, text searchable, the name as title);
    // the file is replaced only when the whole PDF was written.
    bool WritePdf(const QString& path);
    // The report document file: written whole or not at all; a file that is not one, is damaged or
    // comes from a later version is refused and the shown document stays.
    bool Save(const QString& path);
    bool Load(const QString& path);
    QByteArray ToBytes() const;
    bool FromBytes(QByteArrayView bytes);

    // --- what was drawn
    const std::vector<PaperPage>& Pages() const { return pages_; }
    QString String(int index) const;
    const PaperStyle& Style(int index) const { return styles_.at(static_cast<std::size_t>(index)); }
    const PaperFontEntry& Font(int index) const { return fonts_.at(static_cast<std::size_t>(index)); }
    const std::vector<PaperTextLine>& Layout(int index) const { return layouts_.at(static_cast<std::size_t>(index)); }
    // The texts of a page's text operations in drawing order.
    QStringList PageTexts(int pageIndex) const;
    // Where line `line` of a text box operation is drawn: the left end of its text and the top of
    // its line (the lines centred down the box, or from its top when they are higher than it).
    QPointF TextBoxLineAt(const PaperOp& op, std::size_t line) const;

    // Layouts are kept per font, text and width; turned off only to measure what that saves.
    void SetLayoutCaching(bool on) { caching_ = on; }
    // A PDF of at least twice this many pages is drawn in parts at once (at most one a core, each
    // of this many pages at least); tests make it small to join parts of a short document.
    void SetPdfPartPages(int pages) { pdfPartPages_ = std::max(1, pages); }

private:
    enum class State { Empty, Drawing, Ended };
    struct ResolvedFont {
        QFont font;
        double ascent = 0;
        double height = 0;
        bool ready = false;
    };
    struct LayoutKey {
        int font;
        int text;
        int width;
        bool wrap;
        bool cut = false;  // lines cut to the width (FitTextBox)
        bool operator==(const LayoutKey&) const = default;
    };
    friend size_t qHash(const LayoutKey& k, size_t seed) {
        return qHashMulti(seed, k.font, k.text, k.width, k.wrap, k.cut);
    }

    void ClearContent();
    bool Fail(int number, const QString& text);
    void ClearError();
    bool RequireDrawing();
    void AddPage();
    int Intern(const QString& text);
    int CurrentFont();
    int CurrentStyle();
    const ResolvedFont& Resolved(int font) const;
    void RenderPageWith(QPainter& painter, int pageIndex, const std::vector<QFont>* fonts) const;
    QByteArray PdfOfPages(int first, int end, bool ownFonts) const;  // empty when it could not be drawn
    // The pages given (0-based), each drawn from the origin given for it (twips; the paper's corner
    // where none is given).
    QByteArray PdfOf(const std::vector<int>& pages, const std::vector<QPointF>& origins, bool ownFonts) const;
    int PdfPartCount() const;
    double MeasureWidth(int font, const QString& text);
    std::vector<PaperTextLine> BreakLines(int font, const QString& text, double width, bool wrap);
    int LayoutFor(int font, int textIndex, const QString& text, double width, bool wrap);
    int CutLayoutFor(int font, int textIndex, const QString& text, double width);
    // The size (points) at which the widest number of a text fits `room`: the current size when it
    // already does, else smaller in half points, not below kPaperSmallestFontSize.
    double SizeForNumbers(const QString& text, double room);
    void Record(PaperOp op);
    void RecordBox(uint8_t flags, int textIndex, int layout, double left, double top, double width, double height);
    void RecordShape(PaperOp::Kind kind, double x1, double y1, double x2, double y2);

    PageSetup setup_;
    State state_ = State::Empty;
    std::vector<PaperPage> pages_;
    QStringList strings_;
    QHash<QString, int> stringIndex_;
    std::vector<PaperFontEntry> fonts_;
    mutable std::vector<ResolvedFont> resolved_;
    std::vector<PaperStyle> styles_;
    std::vector<std::vector<PaperTextLine>> layouts_;
    QHash<LayoutKey, int> layoutIndex_;
    QHash<QPair<int, QString>, double> widthCache_;

    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    bool strike_ = false;
    int fontIndex_ = -1;  // -1: the font changed since it was last looked up
    PaperStyle style_;
    int styleIndex_ = -1;
    PaperStyle lastStyle_;
    double lastBoxHeight_ = 0;
    int errorNumber_ = 0;
    QString errorText_;
    std::optional<FileRead> failedRead_;
    QFileDevice::FileError fileError_ = QFileDevice::NoError;
    int previewPage_ = 1;
    bool caching_ = true;
    int pdfPartPages_ = 100;
    bool keepPages_ = true;
    int laidOut_ = 0;
};

}  // namespace kv
