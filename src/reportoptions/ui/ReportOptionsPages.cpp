/*
 * Builds the widget pages of the report options dialog, chosen by a letter in BuildOptionPage.
 * Every page comes from NewPage with a vertical layout, which the builders fill with group boxes,
 * grids and rows of labelled controls. The functions here only create, lay out and name widgets;
 * no values or list entries are set. The object names given here must match the ones the tabs use,
 * such as those in WebTab::Controls for the Web page. Colour and font controls take their names
 * from ColorInfo and FontInfo, so each setting is named in one place.
 */
#include "reportoptions/ui/ReportOptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include "core/ui/TextBoxes.h"
#include "reportoptions/FieldGrids.h"
#include "reportoptions/ReportsTab.h"
#include "reportoptions/StyleElements.h"
#include "reportoptions/ui/UpDownButtons.h"

namespace kv {

namespace {

// Draws a 16 by 16 icon of four 8 by 8 squares placed at x = (i % 2) * 8 and y = (i / 2) * 8: i =
// 0 is top left, 1 top right, 2 bottom left and 3 bottom right. A black outline runs over the edge
// pixels.
QIcon CustomColorIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor quarters[] = {QColor(220, 40, 40), QColor(40, 170, 40), QColor(40, 80, 220), QColor(240, 200, 30)};
    for (int i = 0; i < 4; ++i) p.fillRect(QRect((i % 2) * 8, (i / 2) * 8, 8, 8), quarters[i]);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// An empty combo box; only its object name is set here.
QComboBox* List(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

// A widthChars above 0 fixes the width at the width of widthChars + 2 zeros in the box's font,
// plus 8 pixels. With a zero 7 pixels wide, 4 gives 7 * 6 + 8 = 50. A widthChars of 0 leaves the
// width to the layout.
QLineEdit* Box(const char* name, int widthChars, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (widthChars > 0) box->setFixedWidth(box->fontMetrics().horizontalAdvance('0') * (widthChars + 2) + 8);
    return box;
}

// A colour list with its custom-colour button.
QWidget* ColorRow(ColorSetting setting, QWidget* parent) {
    const ColorSettingInfo& info = ColorInfo(setting);
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(List(info.list, row));
    auto* custom = new QToolButton(row);
    custom->setObjectName(info.customButton);
    custom->setIcon(CustomColorIcon());
    custom->setToolTip("Custom Color...");
    h->addWidget(custom);
    h->addStretch();
    return row;
}

// The object name is FontInfo's button name for the element.
QPushButton* FontButton(FontElement element, QWidget* parent) {
    auto* button = new QPushButton("Choose Font...", parent);
    button->setObjectName(FontInfo(element).button);
    return button;
}

// Fills its own background so that a Window colour set in its palette shows behind the text; it
// starts as black on white.
QLabel* Sample(const char* name, QWidget* parent) {
    auto* label = new QLabel("AaBbYyZz", parent);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setMinimumSize(150, 36);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

// The frames "Web Preview" and "Paper Preview", each with its samples one under the other.
QWidget* Samples(std::initializer_list<const char*> web, std::initializer_list<const char*> paper, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto& [caption, names] : {std::pair{"Web Preview", web}, std::pair{"Paper Preview", paper}}) {
        auto* frame = new QGroupBox(caption, row);
        auto* v = new QVBoxLayout(frame);
        for (const char* name : names) v->addWidget(Sample(name, frame));
        h->addWidget(frame);
    }
    return row;
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// A frame for one text element: its text colour, its font and its two samples.
QGroupBox* ElementFrame(const QString& title, ColorSetting color, FontElement font, const char* web,
                        const char* paper, QWidget* parent) {
    auto* frame = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(Caption("Text Color:", frame), 0, 0);
    grid->addWidget(ColorRow(color, frame), 0, 1);
    grid->addWidget(FontButton(font, frame), 0, 2);
    grid->addWidget(Samples({web}, {paper}, frame), 1, 0, 1, 3);
    return frame;
}

// Created without a parent, so the caller owns the page; the layout installs itself on the page
// through its constructor.
QWidget* NewPage() {
    auto* page = new QWidget;
    new QVBoxLayout(page);
    return page;
}

// The cast holds only for pages from NewPage, whose layout is a QVBoxLayout.
QVBoxLayout* PageLayout(QWidget* page) { return static_cast<QVBoxLayout*>(page->layout()); }

QWidget* GeneralPage() {
    QWidget* page = NewPage();
    QVBoxLayout* v = PageLayout(page);
    v->addWidget(ElementFrame("Title Format", ColorTitle, FontTitle, "LAB_TitleFontWeb", "LAB_TitleFontPaper", page));
    v->addWidget(ElementFrame("Sub-Title Format", ColorSubTitle, FontSubTitle, "LAB_SubTitleFontWeb",
                              "LAB_SubTitleFontPaper", page));

    auto* line = new QGroupBox("Horizontal Line", page);
    auto* lh = new QHBoxLayout(line);
    auto* lineOn = new QCheckBox("Include on reports?", line);
    lineOn->setObjectName("CB_LineOnOff");
    lh->addWidget(lineOn);
    lh->addWidget(Caption("Size:", line));
    QLineEdit* size = Box("TXT_LineSize", 3, line);
    lh->addWidget(size);
    // The arrows step the size box within 0 to 100.
    lh->addWidget(new UpDownButtons(size, 0, 100, "UpDownLineSize", line));
    lh->addWidget(Caption("Color:", line));
    lh->addWidget(ColorRow(ColorLine, line));
    lh->addStretch();
    v->addWidget(line);

    auto* bracket = new QGroupBox("Bracket Style", page);
    auto* bh = new QHBoxLayout(bracket);
    bh->addWidget(Caption("Paper:", bracket));
    bh->addWidget(List("lstPaperBracket", bracket));
    bh->addWidget(Caption("Web:", bracket));
    bh->addWidget(List("lstWebBracket", bracket));
    // This check box is created without caption text.
    auto* regions = new QCheckBox(bracket);
    regions->setObjectName("CB_IncludeRegions");
    bh->addWidget(regions);
    bh->addStretch();
    v->addWidget(bracket);
    v->addStretch();
    return page;
}

// 'H' gets the as-of, player heading and player data frames. Any other letter, which from
// BuildOptionPage is 'D', gets tie breakers, scoring and comments.
QWidget* HeaderPage(char letter) {
    QWidget* page = NewPage();
    QVBoxLayout* v = PageLayout(page);
    if (letter == 'H') {
        v->addWidget(ElementFrame("As Of / Scenario Format", ColorAsOfTitle, FontAsOfTitle, "LAB_AsOfTitleFontWeb",
                                  "LAB_AsOfTitleFontPaper", page));
        v->addWidget(ElementFrame("Player Info Heading", ColorPlayerHeading, FontPlayerHeading,
                                  "LAB_PlayerHeadingFontWeb", "LAB_PlayerHeadingFontPaper", page));
        v->addWidget(ElementFrame("Player Info Data", ColorPlayerData, FontPlayerData, "LAB_PlayerDataFontWeb",
                                  "LAB_PlayerDataFontPaper", page));
    } else {
        v->addWidget(ElementFrame("Tie Breakers Format", ColorTieBreak, FontTieBreak, "LAB_TieBreakFontWeb",
                                  "LAB_TieBreakFontPaper", page));
        v->addWidget(ElementFrame("Scoring Format", ColorScoring, FontScoring, "LAB_ScoringFontWeb",
                                  "LAB_ScoringFontPaper", page));
        v->addWidget(ElementFrame("Comments Format", ColorComments, FontComments, "LAB_CommentsFontWeb",
                                  "LAB_CommentsFontPaper", page));
    }
    v->addStretch();
    return page;
}

// Text and back colour of one kind of data row.
QGroupBox* RowColors(const QString& title, ColorSetting fore, ColorSetting back, QWidget* parent) {
    auto* frame = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(Caption("Text Color:", frame), 0, 0);
    grid->addWidget(ColorRow(fore, frame), 0, 1);
    grid->addWidget(Caption("Back Color:", frame), 1, 0);
    grid->addWidget(ColorRow(back, frame), 1, 1);
    return frame;
}

// Heading grid: colours in rows 0 and 1, the alignment list in row 2, the font button in column 2
// of row 0, and the samples across row 3.
QWidget* BodyPage() {
    QWidget* page = NewPage();
    QVBoxLayout* v = PageLayout(page);
    auto* heading = new QGroupBox("Heading Format", page);
    auto* hg = new QGridLayout(heading);
    hg->addWidget(Caption("Text Color:", heading), 0, 0);
    hg->addWidget(ColorRow(ColorHeadingFore, heading), 0, 1);
    hg->addWidget(Caption("Back Color:", heading), 1, 0);
    hg->addWidget(ColorRow(ColorHeadingBack, heading), 1, 1);
    hg->addWidget(Caption("Alignment:", heading), 2, 0);
    // The nested layout with a stretch keeps the alignment list at its natural width instead of
    // filling column 1.
    auto* align = new QHBoxLayout;
    align->addWidget(List("HeadingAlign", heading));
    align->addStretch();
    hg->addLayout(align, 2, 1);
    hg->addWidget(FontButton(FontHeading, heading), 0, 2);
    hg->addWidget(Samples({"LAB_HeadingFontWeb"}, {"LAB_HeadingFontPaper"}, heading), 3, 0, 1, 3);
    v->addWidget(heading);

    auto* data = new QGroupBox("Data Format", page);
    auto* dg = new QGridLayout(data);
    // Odd and even rows sit side by side, with one font button for both on their right, held to
    // the top.
    dg->addWidget(RowColors("Odd Rows/Default", ColorDataOddFore, ColorDataOddBack, data), 0, 0);
    dg->addWidget(RowColors("Even Rows", ColorDataEvenFore, ColorDataEvenBack, data), 0, 1);
    dg->addWidget(FontButton(FontData, data), 0, 2, Qt::AlignTop);
    // Two samples per frame, odd above even.
    dg->addWidget(Samples({"LAB_DataOddFontWeb", "LAB_DataEvenFontWeb"}, {"LAB_DataOddFontPaper", "LAB_DataEvenFontPaper"},
                          data),
                  1, 0, 1, 3);
    v->addWidget(data);
    v->addStretch();
    return page;
}

QWidget* FooterPage() {
    QWidget* page = NewPage();
    QVBoxLayout* v = PageLayout(page);
    auto* style = new QGroupBox("Footer Style", page);
    auto* sg = new QGridLayout(style);
    int column = 0;
    // The three radio buttons share the group box as parent, so checking one clears the others.
    // They take columns 0 to 2, and the custom footer box spans all three below them.
    for (const auto& [name, caption] : {std::pair{"FooterDefault", "Default"}, std::pair{"FooterCustom", "Custom"},
                                        std::pair{"FooterNone", "None"}}) {
        auto* option = new QRadioButton(caption, style);
        option->setObjectName(name);
        sg->addWidget(option, 0, column++);
    }
    sg->addWidget(Box("TXT_CustomFooter", 0, style), 1, 0, 1, 3);
    v->addWidget(style);
    v->addWidget(ElementFrame("Footer Format", ColorFooter, FontFooter, "LAB_FooterFontWeb", "LAB_FooterFontPaper", page));
    v->addStretch();
    return page;
}

// A box with a "..." button beside it.
QGroupBox* PathFrame(const QString& title, const char* box, const char* button, QWidget* parent) {
    auto* frame = new QGroupBox(title, parent);
    auto* h = new QHBoxLayout(frame);
    QLineEdit* path = Box(box, 0, frame);
    h->addWidget(path);
    if (button) {
        // A box with its chooser holds a folder's or a file's path.
        MarkPathBox(path);
        auto* browse = new QPushButton("...", frame);
        browse->setObjectName(button);
        browse->setFixedWidth(32);
        h->addWidget(browse);
    }
    return frame;
}

// The object names here are the ones WebTab::Controls binds, and the arrows' 0 to 100 range
// matches the limits WebTab::Validate checks.
QWidget* WebPage() {
    QWidget* page = NewPage();
    QVBoxLayout* v = PageLayout(page);
    auto* formatting = new QGroupBox("Page Formatting", page);
    auto* fg = new QGridLayout(formatting);
    int row = 0;
    // Each tuple gives a row's caption, its box name and its arrows' name. row keeps counting down
    // the grid, so the extension, background and condense rows follow on below.
    for (const auto& [caption, name, spinner] :
         {std::tuple{"Border Size:", "TXT_HeaderTableBorderSize", "UpDownBorderSize"},
          std::tuple{"Cell Padding:", "TXT_CellPadding", "UpDownCellPadding"},
          std::tuple{"Cell Spacing:", "TXT_CellSpacing", "UpDownCellSpacing"}}) {
        fg->addWidget(Caption(caption, formatting), row, 0);
        QLineEdit* box = Box(name, 4, formatting);
        auto* h = new QHBoxLayout;
        h->addWidget(box);
        h->addWidget(new UpDownButtons(box, 0, 100, spinner, formatting));
        h->addStretch();
        fg->addLayout(h, row++, 1);
    }
    fg->addWidget(Caption("Default Extension:", formatting), row, 0);
    fg->addWidget(Box("TXT_HTMLExtension", 5, formatting), row++, 1);
    fg->addWidget(Caption("Body Background:", formatting), row, 0);
    fg->addWidget(ColorRow(ColorPageBackground, formatting), row++, 1);
    auto* condense = new QCheckBox("Condense Teams Into 1 Row (Bracket Style Reports Only)", formatting);
    condense->setObjectName("PickSheet1Row");
    fg->addWidget(condense, row, 0, 1, 2);
    v->addWidget(formatting);

    // The background image frame has no chooser button.
    v->addWidget(PathFrame("Destination Folder", "TXT_ReportDir", "CB_ReportDir", page));
    v->addWidget(PathFrame("Background Image URL", "TXT_BackImage", nullptr, page));
    v->addWidget(PathFrame("Custom HTML Header", "TXT_HeaderHTMLFile", "BUT_HeaderHTMLFile", page));
    v->addWidget(PathFrame("Custom HTML Footer", "TXT_FooterHTMLFile", "BUT_FooterHTMLFile", page));

    auto* links = new QGroupBox("Hyperlink Options", page);
    auto* lg = new QGridLayout(links);
    lg->addWidget(Caption("Hyperlink Location:", links), 0, 0);
    lg->addWidget(List("HyperlinkLocation", links), 0, 1);
    lg->addWidget(Caption("Style:", links), 0, 2);
    lg->addWidget(List("HyperlinkStyle", links), 0, 3);
    lg->addWidget(Caption("Text Color:", links), 1, 0);
    lg->addWidget(ColorRow(ColorHyperlink, links), 1, 1);
    // The hyperlink font button sits under the Style list, in column 3.
    lg->addWidget(FontButton(FontHyperlink, links), 1, 3);
    v->addWidget(links);
    v->addStretch();
    return page;
}

// A label with an object name; the callers here pass empty text.
QLabel* Named(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A count box with its up and down arrows (1 to 9999).
QWidget* CountRow(int n, const char* kind, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // qPrintable's pointer lasts until the end of this statement. That is long enough, because Box
    // copies the name into the box's object name.
    QLineEdit* box = Box(qPrintable(QString("TXT_Report%1%2Count").arg(n).arg(kind)), 4, row);
    h->addWidget(box);
    h->addWidget(new UpDownButtons(box, 1, 9999, QString("Report%1%2CountUpDown").arg(n).arg(kind), row));
    return row;
}

// The box is named from the report number, such as "TXT_Report9PageUsage", and a "%" label follows
// it.
QWidget* PageUsageRow(int n, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Caption("Page Usage:", row));
    h->addWidget(Box(qPrintable(QString("TXT_Report%1PageUsage").arg(n)), 3, row));
    h->addWidget(Caption("%", row));
    h->addStretch();
    return row;
}

// The check box is named "Report<n>Break", and the count row uses the kind "Break".
QWidget* BreakRow(int n, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* check = new QCheckBox("Page Break Every", row);
    check->setObjectName(QString("Report%1Break").arg(n));
    h->addWidget(check);
    h->addWidget(CountRow(n, "Break", row));
    h->addWidget(Caption("Players", row));
    h->addStretch();
    return row;
}

// "Show All Players" or "Show Only The First" N places; the pair in a frame of its own.
QWidget* PlacesRow(int n, const QString& places, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* all = new QRadioButton("Show All Players", row);
    all->setObjectName(QString("Report%1AllPlayers").arg(n));
    auto* first = new QRadioButton("Show Only The First", row);
    first->setObjectName(QString("Report%1AllPlaces").arg(n));
    h->addWidget(all);
    h->addWidget(first);
    h->addWidget(CountRow(n, "Place", row));
    h->addWidget(Caption(places, row));
    h->addStretch();
    return row;
}

// Builds the frame for report number n: the title box, then each section only for the reports
// listed for it. Report 5, for example, gets page usage, a page break row, the print filter and a
// field grid, while report 1 gets the instructions and a grid.
QWidget* ReportFrame(int n, QWidget* parent) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(QString("Report%1Frame").arg(n));
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(Caption("Report Title:", frame));
    title->addWidget(Box(qPrintable(QString("TXT_Report%1Title").arg(n)), 25, frame));
    title->addStretch();
    v->addLayout(title);
    if (n == 1) {
        auto* instructions = new QGroupBox("Instructions", frame);
        auto* g = new QGridLayout(instructions);
        g->addWidget(Caption("Line 1:", instructions), 0, 0);
        g->addWidget(Box("Instructions1", 0, instructions), 0, 1, 1, 2);
        g->addWidget(Caption("Line 2:", instructions), 1, 0);
        g->addWidget(Box("Instructions2", 0, instructions), 1, 1, 1, 2);
        g->addWidget(Caption("Text Color:", instructions), 2, 0);
        g->addWidget(ColorRow(ColorInstructions, instructions), 2, 1);
        g->addWidget(FontButton(FontInstructions, instructions), 2, 2);
        v->addWidget(instructions);
    }
    // Reports that get a page usage row; kReportPackage is listed by name.
    static const int kUsage[] = {2, 3, 4, 5, 8, 9, 10, 11, 13, 14, 15, 16, kReportPackage};
    if (std::find(std::begin(kUsage), std::end(kUsage), n) != std::end(kUsage)) v->addWidget(PageUsageRow(n, frame));
    if (n == 2 || n == 3 || n == 4 || n == 5 || n == 12 || n == 13) v->addWidget(BreakRow(n, frame));
    if (n == 2 || n == 3) v->addWidget(PlacesRow(n, "Places", frame));
    if (n == 9) v->addWidget(PlacesRow(n, "Places per Scenario", frame));
    if (n == 13) v->addWidget(PlacesRow(n, "Potential Places", frame));
    if (n == 5) {
        auto* filter = new QWidget(frame);
        auto* g = new QGridLayout(filter);
        g->setContentsMargins(0, 0, 0, 0);
        auto* all = new QRadioButton("Print All", filter);
        all->setObjectName("PrintAll");
        g->addWidget(all, 0, 0);
        // Fields 4 and 5 become rows 1 and 2 (field - 3) under "Print All", each radio button
        // beside its list. All three radio buttons share the filter widget, so only one can be on.
        for (int field : {4, 5}) {
            auto* option = new QRadioButton(filter);
            option->setObjectName(QString("PrintWhereInfo%1").arg(field));
            g->addWidget(option, field - 3, 0);
            g->addWidget(List(field == 4 ? "YesNoInfo4" : "YesNoInfo5", filter), field - 3, 1);
        }
        v->addWidget(filter);
    }
    if (n == 6) {
        auto* picks = new QWidget(frame);
        auto* g = new QGridLayout(picks);
        g->setContentsMargins(0, 0, 0, 0);
        int row = 0;
        // One colour row per pick result, then the strikethrough check box across both columns.
        for (const auto& [caption, setting] : {std::pair{"Correct Pick:", ColorCorrectPick},
                                               std::pair{"Wrong Pick:", ColorWrongPick},
                                               std::pair{"Not Played:", ColorNotPlayed}}) {
            g->addWidget(Caption(caption, picks), row, 0);
            g->addWidget(ColorRow(setting, picks), row++, 1);
        }
        auto* strike = new QCheckBox("Strikethrough", picks);
        strike->setObjectName("CB_StrikeOut");
        g->addWidget(strike, row, 0, 1, 2);
        v->addWidget(picks);
    }
    if (n == 11) {
        auto* sort = new QHBoxLayout;
        sort->addWidget(Caption("Sort by:", frame));
        sort->addWidget(List("SummarySort", frame));
        sort->addStretch();
        v->addLayout(sort);
    }
    if (n == kReportPackage) {
        v->addWidget(Caption("Package Includes:", frame));
        auto* package = new QListWidget(frame);
        package->setObjectName("PackageList");
        v->addWidget(package);
    }
    // Only reports up to 13 get a field grid, named with a 0-based index: report 1's grid is
    // "ReportFields(0)".
    if (n <= 13) {
        auto* grid = new QTableView(frame);
        grid->setObjectName(QString("ReportFields(%1)").arg(n - 1));
        grid->verticalHeader()->hide();
        grid->setMinimumHeight(160);
        v->addWidget(grid);
    }
    v->addStretch();
    return frame;
}

// One frame per list position, in the order ReportNumberAt gives, all stacked in the same layout
// under the report list.
QWidget* ReportsPage() {
    QWidget* page = NewPage();
    QVBoxLayout* v = PageLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(Caption("Report Info:", page));
    top->addWidget(List("ReportList", page));
    top->addStretch();
    v->addLayout(top);
    // The frames share one place; only the chosen report's shows.
    for (int p = 0; p < kReportListCount; ++p) v->addWidget(ReportFrame(ReportNumberAt(p), page));
    return page;
}

QWidget* PaperTabPage() {
    QWidget* page = NewPage();
    QVBoxLayout* v = PageLayout(page);
    auto* printer = new QGroupBox("Printer Options", page);
    auto* pg = new QGridLayout(printer);
    int row = 0;
    // The printer boxes fill rows 0 to 3 of columns 0 and 1.
    for (const auto& [caption, name] : {std::pair{"Title Area Top:", "TXT_HeadingTop"},
                                        std::pair{"Title Area Left:", "TXT_HeadingLeft"},
                                        std::pair{"Body Area Top:", "TXT_BodyTop"},
                                        std::pair{"Body Area Left:", "TXT_BodyLeft"}}) {
        pg->addWidget(Caption(caption, printer), row, 0);
        pg->addWidget(Box(name, 4, printer), row++, 1);
    }
    int checkRow = 0;
    // The check boxes count their own rows in column 2 from 0, and the orientation button goes
    // below them in row 3.
    for (const auto& [caption, name] : {std::pair{"Use Physical Page", "CB_PhysicalPage"},
                                        std::pair{"Show Guides on Preview", "CB_ShowGuides"},
                                        std::pair{"Use Custom Bracket Settings", "CB_CustomBracket"}}) {
        auto* check = new QCheckBox(caption, printer);
        check->setObjectName(name);
        pg->addWidget(check, checkRow++, 2);
    }
    auto* orientation = new QPushButton("Page Orientation...", printer);
    orientation->setObjectName("BUT_Orientation");
    pg->addWidget(orientation, checkRow, 2);
    v->addWidget(printer);

    auto* custom = new QGroupBox("Custom Bracket Report Settings", page);
    auto* h = new QHBoxLayout(custom);
    auto* widths = new QGridLayout;
    widths->addWidget(Caption("Width Of Round:", custom), 0, 0);
    widths->addWidget(Caption("Single", custom), 0, 1);
    widths->addWidget(Caption("Dual", custom), 0, 2);
    static const char* const kLabels[] = {"R1_Width", "R2_Width", "R3_Width", "R4_Width",
                                          "R5_Width", "R6_Width", "Champion_Width"};
    // Rows 1 to 7. r = 0 to 5 are rounds 1 to 6, each with a single and a dual box, such as
    // "TXT_Round1WidthS" and "TXT_Round1WidthD"; r = 6 is the champion, with a single box only.
    // Each row's label takes its name from kLabels and starts with no text.
    for (int r = 0; r < 7; ++r) {
        widths->addWidget(Named(kLabels[r], {}, custom), r + 1, 0);
        const QString single = r < 6 ? QString("TXT_Round%1WidthS").arg(r + 1) : QString("TXT_ChampionWidthS");
        widths->addWidget(Box(qPrintable(single), 4, custom), r + 1, 1);
        if (r < 6) widths->addWidget(Box(qPrintable(QString("TXT_Round%1WidthD").arg(r + 1)), 4, custom), r + 1, 2);
    }
    h->addLayout(widths);
    auto* settings = new QGridLayout;
    settings->addWidget(Caption("Single", custom), 0, 1);
    settings->addWidget(Caption("Dual", custom), 0, 2);
    row = 1;
    // Rows start at 1, under the Single and Dual headings. An empty caption, here the region
    // spacing row, gets the named label "LAB_AssignmentSpacing" instead of fixed text. Each stem
    // gives an S and a D box, such as "TXT_GameHeightS".
    for (const auto& [label, stem] : {std::pair{"Game Height:", "GameHeight"}, std::pair{"Game Spacing:", "GameSpacing"},
                                      std::pair{"", "RegionSpacing"}, std::pair{"Player Info Left:", "PlayerInfoPos"}}) {
        settings->addWidget(*label ? Caption(label, custom) : Named("LAB_AssignmentSpacing", {}, custom), row, 0);
        settings->addWidget(Box(qPrintable(QString("TXT_%1S").arg(stem)), 4, custom), row, 1);
        settings->addWidget(Box(qPrintable(QString("TXT_%1D").arg(stem)), 4, custom), row++, 2);
    }
    h->addLayout(settings);
    v->addWidget(custom);
    v->addStretch();
    return page;
}

}  // namespace

// Unknown letters give nullptr. Every page is returned without a parent, for the caller to place
// and own.
QWidget* BuildOptionPage(char letter) {
    switch (letter) {
        case 'G': return GeneralPage();
        case 'H':
        case 'D': return HeaderPage(letter);
        case 'B': return BodyPage();
        case 'F': return FooterPage();
        case 'W': return WebPage();
        case 'R': return ReportsPage();
        case 'P': return PaperTabPage();
        default: return nullptr;
    }
}

}  // namespace kv
