#include "reportoptions/ui/ReportOptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "reportoptions/StyleElements.h"
#include "reportoptions/ui/UpDownButtons.h"

namespace kv {

namespace {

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

QComboBox* List(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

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

QPushButton* FontButton(FontElement element, QWidget* parent) {
    auto* button = new QPushButton("Choose Font...", parent);
    button->setObjectName(FontInfo(element).button);
    return button;
}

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

QWidget* NewPage() {
    auto* page = new QWidget;
    new QVBoxLayout(page);
    return page;
}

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
    auto* regions = new QCheckBox(bracket);
    regions->setObjectName("CB_IncludeRegions");
    bh->addWidget(regions);
    bh->addStretch();
    v->addWidget(bracket);
    v->addStretch();
    return page;
}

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
    auto* align = new QHBoxLayout;
    align->addWidget(List("HeadingAlign", heading));
    align->addStretch();
    hg->addLayout(align, 2, 1);
    hg->addWidget(FontButton(FontHeading, heading), 0, 2);
    hg->addWidget(Samples({"LAB_HeadingFontWeb"}, {"LAB_HeadingFontPaper"}, heading), 3, 0, 1, 3);
    v->addWidget(heading);

    auto* data = new QGroupBox("Data Format", page);
    auto* dg = new QGridLayout(data);
    dg->addWidget(RowColors("Odd Rows/Default", ColorDataOddFore, ColorDataOddBack, data), 0, 0);
    dg->addWidget(RowColors("Even Rows", ColorDataEvenFore, ColorDataEvenBack, data), 0, 1);
    dg->addWidget(FontButton(FontData, data), 0, 2, Qt::AlignTop);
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
    h->addWidget(Box(box, 0, frame));
    if (button) {
        auto* browse = new QPushButton("...", frame);
        browse->setObjectName(button);
        browse->setFixedWidth(32);
        h->addWidget(browse);
    }
    return frame;
}

QWidget* WebPage() {
    QWidget* page = NewPage();
    QVBoxLayout* v = PageLayout(page);
    auto* formatting = new QGroupBox("Page Formatting", page);
    auto* fg = new QGridLayout(formatting);
    int row = 0;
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
    lg->addWidget(FontButton(FontHyperlink, links), 1, 3);
    v->addWidget(links);
    v->addStretch();
    return page;
}

}  // namespace

QWidget* BuildOptionPage(char letter) {
    switch (letter) {
        case 'G': return GeneralPage();
        case 'H':
        case 'D': return HeaderPage(letter);
        case 'B': return BodyPage();
        case 'F': return FooterPage();
        case 'W': return WebPage();
        default: return nullptr;  // the Reports ('R') and Paper/PDF ('P') pages join here
    }
}

}  // namespace kv
