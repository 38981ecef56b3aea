/*
 * Builds the Preferences dialog: a tab strip sits over a stack of four pages, and each page is
 * built by its own Build method. LoadPrefs fills every control from ctx_.settings once, during
 * construction, and SavePrefs writes the controls back only when OK passes. Moving to another tab
 * first validates the page being left, picked by its letter in ValidateTab; a refusal puts the
 * strip back on that page. OK validates only the page on display, then saves, accepts and calls
 * the optional hooks. A stored path longer than its box is not shown, and it is kept as stored
 * until the box's text changes.
 */
#include "shell/ui/Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "board/BoardPainter.h"
#include "board/ui/PickEntryController.h"
#include "core/AppContext.h"
#include "core/NumericText.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/NamedButton.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"
#include "shell/Preferences.h"
#include "web/Internet.h"

namespace kv {

namespace {

// One entry per tab: the caption on the strip, the letter kept in PrefsTab and passed to
// ValidateTab, and the help topic set when the tab is shown.
struct TabInfo {
    const char* caption;
    const char* letter;
    help::Topic help;
};
// The order here must match the order in which the constructor adds the pages to Frames, because
// TabChanged uses one index for the strip, the stack and this table. Connection's letter is "X",
// and that is the letter ValidateTab checks for the internet page.
constexpr TabInfo kTabs[] = {{"Display", "D", help::PrefsDisplay},
                             {"Confirmation", "C", help::PrefsConfirmation},
                             {"Tools", "T", help::PrefsTools},
                             {"Connection", "X", help::PrefsConnection}};

// The pointer list's positions and the preference's numbers.
constexpr int kPointerNumbers[] = {1, 2, 3, 5, 10, 99};

// Gives each control the object name of its member, so it can be looked up by name.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

// Items keep the order given. LoadPosition and StorePosition store the item's position, so
// inserting or reordering items changes what every stored number means.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

// A positive width caps the box at that many characters and passes refuseProgramText = false. A
// width of 0, as for TXT_Proxy, leaves the length open and only calls GiveBoxVoice.
QLineEdit* MakeBox(QWidget* parent, const char* name, int width, Interface& iface) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Preferences are kept in the settings file, which holds any character: a file or program
    // chosen there is shown as it is.
    if (width > 0)
        RestrictToField(box, width, iface, {.refuseProgramText = false});
    else
        GiveBoxVoice(box, iface);
    SelectTextOnFocus(box);
    return box;
}

// Checked unless the preference is "N" / only when it is "Y"; both store "Y" or "N".
void LoadUnlessN(QCheckBox* c, const QString& value) { c->setChecked(value != "N"); }
// The two loaders differ only for values other than "Y" and "N". For an empty value, LoadUnlessN
// checks the box and LoadWhenY leaves it unchecked.
void LoadWhenY(QCheckBox* c, const QString& value) { c->setChecked(value == "Y"); }
// Saving always writes "Y" or "N", so any other stored value is replaced after the first OK.
QString Stored(const QCheckBox* c) { return c->isChecked() ? "Y" : "N"; }

// A list position from a stored number; a value outside the list selects nothing.
void LoadPosition(QComboBox* c, const QString& value) {
    bool ok = false;
    // The text is trimmed, so " 1 " reads as 1. Text that is not a number fails to parse and
    // selects nothing.
    const int n = value.trimmed().toInt(&ok);
    // Index -1 leaves the list blank. For example, "2" in a two-item list is out of range and
    // gives -1.
    c->setCurrentIndex(ok && n >= 0 && n < c->count() ? n : -1);
}
void StorePosition(const QComboBox* c, QString& value) {
    // When nothing is selected, the stored value is left as it was, so an out-of-range number
    // survives an OK.
    if (c->currentIndex() >= 0) value = QString::number(c->currentIndex());
}

// Red goes in the low byte, green in the next and blue in the third, and alpha is dropped. For
// example, red 255, green 128 and blue 0 give 255 + 32768 = 33023.
QString WindowsColourNumber(const QColor& c) {
    return QString::number(static_cast<quint32>(c.red()) | static_cast<quint32>(c.green()) << 8 |
                           static_cast<quint32>(c.blue()) << 16);
}

}  // namespace

// Pages are added in kTabs order and named PrefFrame0 to PrefFrame3 to match the strip's indexes.
Prefs::Prefs(AppContext& ctx, PrefsHooks hooks, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName("Prefs");
    setWindowTitle("Preferences");

    PrefStrip = new QTabBar(this);
    PrefStrip->setObjectName("PrefStrip");
    for (const TabInfo& t : kTabs) PrefStrip->addTab(t.caption);
    Frames = new QStackedWidget(this);
    Frames->addWidget(BuildDisplay());
    Frames->addWidget(BuildConfirmation());
    Frames->addWidget(BuildTools());
    Frames->addWidget(BuildConnection());
    for (int i = 0; i < Frames->count(); ++i) Frames->widget(i)->setObjectName(QString("PrefFrame%1").arg(i));

    BUT_Ok = NamedPushButton(this, "BUT_Ok", "&Ok");
    // As the default button, OK is triggered by Enter.
    BUT_Ok->setDefault(true);
    auto* cancel = NamedPushButton(this, "BUT_Cancel", "&Cancel");
    auto* help = NamedPushButton(this, "BUT_Help", "&Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BUT_Ok, cancel, help}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PrefStrip);
    layout->addWidget(Frames, 1);
    layout->addLayout(buttons);

    connect(PrefStrip, &QTabBar::currentChanged, this, &Prefs::TabChanged);
    connect(BUT_Ok, &QPushButton::clicked, this, &Prefs::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The Help button always asks for the same topic, whatever tab is shown. The topic for each
    // tab goes separately to HelpContextID and SetWindowHelpTopic.
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Sensative"); });

    // loading_ makes TabChanged ignore any currentChanged raised while the controls are filled and
    // the first tab is chosen, so nothing is validated before the dialog is shown.
    loading_ = true;
    LoadPrefs();
    PrefsTab = "D";
    PrefStrip->setCurrentIndex(0);
    Frames->setCurrentIndex(0);
    // shown_ is the index of the page on display; TabChanged validates this page before leaving
    // it.
    shown_ = 0;
    ctx_.iface.HelpContextID = kTabs[0].help;
    SetWindowHelpTopic(this, ctx_.iface, kTabs[0].help);
    loading_ = false;
    // Restores the normal pointer once construction is done.
    ctx_.iface.SetMousePointer(PointerDefault);
}

// The general checks and lists sit on the left. The background group and the pointer group are
// stacked on the right.
QWidget* Prefs::BuildDisplay() {
    auto* page = new QWidget;
    auto* general = new QGroupBox("Preferences", page);
    Tool_Bar = MakeCheck(general, "Tool_Bar", "Tool &Bar");
    ToolBar_Style = MakeList(general, "ToolBar_Style", {"Raised", "Flat"});
    CB_Pick_Style = MakeList(general, "CB_Pick_Style", {"Point/Click", "Drag/Drop"});
    Status_Bar = MakeCheck(general, "Status_Bar", "St&atus Bar");
    C_StandingsStatus = MakeCheck(general, "C_StandingsStatus", "Standings Calcu&lation Status");
    C_CarryForwardWrong = MakeCheck(general, "C_CarryForwardWrong", "Carry Forward &Wrong Picks");
    Display_Favorite = MakeCheck(general, "Display_Favorite", "Favorite Team &Messages");
    // A favourite team name is capped at 20 characters.
    Favorite_Team = MakeBox(general, "Favorite_Team", 20, ctx_.iface);
    auto* generalForm = new QFormLayout(general);
    generalForm->addRow(Tool_Bar);
    generalForm->addRow("Tool Bar &Style:", ToolBar_Style);
    generalForm->addRow("Pick Style:", CB_Pick_Style);
    generalForm->addRow(Status_Bar);
    generalForm->addRow(C_StandingsStatus);
    generalForm->addRow(C_CarryForwardWrong);
    generalForm->addRow(Display_Favorite);
    generalForm->addRow("Fa&vorite Team:", Favorite_Team);

    auto* background = new QGroupBox("Bracket Background", page);
    RB_GridDefault = MakeRadio(background, "RB_GridDefault", "Default Graphic");
    RB_GridColor = MakeRadio(background, "RB_GridColor", "Custom Color");
    RB_GridImage = MakeRadio(background, "RB_GridImage", "Custom Image");
    // The colour button has no caption; SetSwatch paints it with the chosen colour through a style
    // sheet.
    BUT_GridColor = NamedPushButton(background, "BUT_GridColor", QString());
    BUT_GridColor->setFixedWidth(40);
    BUT_GridColor->setToolTip("Choose the background colour");
    // The box is capped at kPathBoxChars characters, and LoadPath compares stored paths with this
    // same limit.
    TXT_BackgroundImage = MakeBox(background, "TXT_BackgroundImage", kPathBoxChars, ctx_.iface);
    MarkPathBox(TXT_BackgroundImage);
    BUT_BrowseForImage = NamedPushButton(background, "BUT_BrowseForImage", "...");
    BUT_BrowseForImage->setToolTip("Browse for the background image");
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(RB_GridColor);
    colourRow->addWidget(BUT_GridColor);
    colourRow->addStretch();
    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(TXT_BackgroundImage, 1);
    imageRow->addWidget(BUT_BrowseForImage);
    auto* backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->addWidget(RB_GridDefault);
    backgroundLayout->addLayout(colourRow);
    backgroundLayout->addWidget(RB_GridImage);
    backgroundLayout->addLayout(imageRow);

    auto* pointer = new QGroupBox("Pointer", page);
    // Positions 0 to 5 correspond to kPointerNumbers, so "Custom" at position 5 is pointer number
    // 99.
    CB_Pointer = MakeList(pointer, "CB_Pointer", {"Arrow", "Cross", "I-Beam", "Size", "Up Arrow", "Custom"});
    BUT_IconBrowse = NamedPushButton(pointer, "BUT_IconBrowse", "B&rowse...");
    MouseIconPix = new QLabel(pointer);
    MouseIconPix->setObjectName("MouseIconPix");
    // A picture shown here is scaled by LoadPointerPicture to fit these 36 by 36 pixels, keeping
    // its aspect ratio.
    MouseIconPix->setFixedSize(36, 36);
    MouseIconPix->setFrameShape(QFrame::Box);
    MouseTest = new QLabel("Move mouse over here to test the pointer", pointer);
    MouseTest->setObjectName("MouseTest");
    MouseTest->setFrameShape(QFrame::Panel);
    MouseTest->setAlignment(Qt::AlignCenter);
    MouseTest->setMinimumHeight(40);
    auto* pointerLabel = new QLabel("&Pointer Style:", pointer);
    pointerLabel->setBuddy(CB_Pointer);
    auto* pictureLabel = new QLabel("Custom Po&inter:", pointer);
    pictureLabel->setBuddy(BUT_IconBrowse);
    auto* pointerGrid = new QGridLayout(pointer);
    pointerGrid->addWidget(pointerLabel, 0, 0);
    pointerGrid->addWidget(CB_Pointer, 0, 1);
    pointerGrid->addWidget(BUT_IconBrowse, 0, 2);
    pointerGrid->addWidget(pictureLabel, 1, 0);
    pointerGrid->addWidget(MouseIconPix, 1, 1);
    pointerGrid->addWidget(MouseTest, 2, 0, 1, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(background);
    right->addWidget(pointer);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(general);
    layout->addLayout(right);

    // activated is raised only when the user picks an item, not by setCurrentIndex. For that
    // reason LoadPrefs calls PointerClicked itself.
    connect(CB_Pointer, &QComboBox::activated, this, &Prefs::PointerClicked);
    connect(BUT_IconBrowse, &QPushButton::clicked, this, &Prefs::BrowsePointer);
    connect(BUT_GridColor, &QPushButton::clicked, this, &Prefs::ChooseColour);
    connect(BUT_BrowseForImage, &QPushButton::clicked, this, &Prefs::BrowseImage);
    return page;
}

// Deletion confirmations are in the left group and warnings in the right group.
QWidget* Prefs::BuildConfirmation() {
    auto* page = new QWidget;
    auto* deletes = new QGroupBox("Delete Confirmation", page);
    auto* deleteLayout = new QVBoxLayout(deletes);
    C_DeletePlayerConfirmation = MakeCheck(deletes, "C_DeletePlayerConfirmation", "Players");
    C_OrgFolder = MakeCheck(deletes, "C_OrgFolder", "Organizer Folders");
    C_DeleteSiteConfirmation = MakeCheck(deletes, "C_DeleteSiteConfirmation", "Custom Web Sites");
    C_NetworkEntry = MakeCheck(deletes, "C_NetworkEntry", "Network Entries");
    C_OrgEntry = MakeCheck(deletes, "C_OrgEntry", "Organizer Entries");
    for (QCheckBox* c : {C_DeletePlayerConfirmation, C_OrgFolder, C_DeleteSiteConfirmation, C_NetworkEntry, C_OrgEntry})
        deleteLayout->addWidget(c);
    deleteLayout->addStretch();

    auto* warnings = new QGroupBox("Warning Confirmation", page);
    auto* warnLayout = new QVBoxLayout(warnings);
    C_WarnTurnOnAutosave = MakeCheck(warnings, "C_WarnTurnOnAutosave", "Warn For AutoSave After First Player");
    C_WarnNetworkerProcessTwice =
        MakeCheck(warnings, "C_WarnNetworkerProcessTwice", "Warn If Network Pick Already Processed");
    C_WarnRemoteProcessTwice = MakeCheck(warnings, "C_WarnRemoteProcessTwice", "Warn If Remote Pick Already Processed");
    C_WarnWebProcessTwice = MakeCheck(warnings, "C_WarnWebProcessTwice", "Warn If Web Pick Already Processed");
    C_WarnConvert = MakeCheck(warnings, "C_WarnConvert", "Warn On Version Conversion");
    C_NoBrowser = MakeCheck(warnings, "C_NoBrowser", "Warn If No Browser Assigned");
    C_NoTextEditor = MakeCheck(warnings, "C_NoTextEditor", "Warn If No Text Editor Assigned");
    C_MailWarning = MakeCheck(warnings, "C_MailWarning", "Warn If No Mail Type Has Been Selected");
    C_WarnAttach = MakeCheck(warnings, "C_WarnAttach", "Warn The MailTo: Files That Need Attaching");
    C_ImportStatsWarning = MakeCheck(warnings, "C_ImportStatsWarning", "Display Web Import Statistics");
    C_WarnNotFromPairingsTemplate =
        MakeCheck(warnings, "C_WarnNotFromPairingsTemplate", "Warn If Not Using Pairings From Template");
    C_WarnBracketFit = MakeCheck(warnings, "C_WarnBracketFit", "Warn If Bracket Won't Fit On One Page");
    for (QCheckBox* c : {C_WarnTurnOnAutosave, C_WarnNetworkerProcessTwice, C_WarnRemoteProcessTwice,
                         C_WarnWebProcessTwice, C_WarnConvert, C_NoBrowser, C_NoTextEditor, C_MailWarning,
                         C_WarnAttach, C_ImportStatsWarning, C_WarnNotFromPairingsTemplate, C_WarnBracketFit})
        warnLayout->addWidget(c);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(deletes);
    layout->addWidget(warnings);
    return page;
}

QWidget* Prefs::BuildTools() {
    auto* page = new QWidget;
    auto* reports = new QGroupBox("Reports", page);
    RB_DefaultBrowser = MakeRadio(reports, "RB_DefaultBrowser", "Use Def&ault HTML Browser");
    RB_CustomBrowser = MakeRadio(reports, "RB_CustomBrowser", "Use C&ustom HTML Browser");
    TXT_Browser = MakeBox(reports, "TXT_Browser", kPathBoxChars, ctx_.iface);
    MarkPathBox(TXT_Browser);
    BUT_WebBrowse = NamedPushButton(reports, "BUT_WebBrowse", "Browse...");
    C_DisplayPrintit = MakeCheck(reports, "C_DisplayPrintit", "Display &Report Selection");
    // The stored default report is the position in this list, from 0 for Web to 5 for PDF.
    CB_ReportDefault =
        MakeList(reports, "CB_ReportDefault", {"Web", "Export", "Mail", "Print", "Preview", "PDF"});
    C_DisplayPrinter = MakeCheck(reports, "C_DisplayPrinter", "Display Printer Setup");
    // The second choice opens the report's folder in the desktop's file manager.
    CB_WebDisplay = MakeList(reports, "CB_WebDisplay", {"Browser", "File Manager"});
    auto* browserRow = new QHBoxLayout;
    browserRow->addWidget(new QLabel("Custom:", reports));
    browserRow->addWidget(TXT_Browser, 1);
    browserRow->addWidget(BUT_WebBrowse);
    auto* reportForm = new QFormLayout(reports);
    reportForm->addRow(RB_DefaultBrowser);
    reportForm->addRow(RB_CustomBrowser);
    reportForm->addRow(browserRow);
    reportForm->addRow(C_DisplayPrintit);
    reportForm->addRow("D&efault:", CB_ReportDefault);
    reportForm->addRow(C_DisplayPrinter);
    reportForm->addRow("Web Display:", CB_WebDisplay);

    auto* editor = new QGroupBox("Text Editor", page);
    RB_DefaultTextEditor = MakeRadio(editor, "RB_DefaultTextEditor", "Use Default Te&xt Editor");
    RB_CustomTextEditor = MakeRadio(editor, "RB_CustomTextEditor", "Use Custom Text Ed&itor");
    TXT_TextEditor = MakeBox(editor, "TXT_TextEditor", kPathBoxChars, ctx_.iface);
    MarkPathBox(TXT_TextEditor);
    BUT_TextEditorBrowse = NamedPushButton(editor, "BUT_TextEditorBrowse", "Browse...");
    auto* editorRow = new QHBoxLayout;
    editorRow->addWidget(new QLabel("Custom:", editor));
    editorRow->addWidget(TXT_TextEditor, 1);
    editorRow->addWidget(BUT_TextEditorBrowse);
    auto* editorLayout = new QVBoxLayout(editor);
    editorLayout->addWidget(RB_DefaultTextEditor);
    editorLayout->addWidget(RB_CustomTextEditor);
    editorLayout->addLayout(editorRow);

    auto* autosave = new QGroupBox("Autosave", page);
    Autosave = MakeCheck(autosave, "Autosave", "Enable Auto&save");
    // Two characters allow at most 99 players between autosaves.
    AutoSavePlayers = MakeBox(autosave, "AutoSavePlayers", 2, ctx_.iface);
    auto* autosaveRow = new QHBoxLayout;
    auto* every = new QLabel("After ever&y", autosave);
    every->setBuddy(AutoSavePlayers);
    autosaveRow->addWidget(every);
    autosaveRow->addWidget(AutoSavePlayers);
    autosaveRow->addWidget(new QLabel("players", autosave));
    autosaveRow->addStretch();
    auto* autosaveLayout = new QVBoxLayout(autosave);
    autosaveLayout->addWidget(Autosave);
    autosaveLayout->addLayout(autosaveRow);

    auto* mail = new QGroupBox("Mail", page);
    // The third kind is the desktop's own mail program; no product is named.
    MailType = MakeList(mail, "MailType", {"None (MAPI is recommended)", "MailTo:", "MAPI (desktop mail program)"});
    CB_AttachType = MakeList(mail, "CB_AttachType", {"HTML", "PDF"});
    auto* mailForm = new QFormLayout(mail);
    mailForm->addRow("Type:", MailType);
    mailForm->addRow("Attach Type:", CB_AttachType);

    auto* right = new QVBoxLayout;
    right->addWidget(editor);
    right->addWidget(autosave);
    right->addWidget(mail);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(reports);
    layout->addLayout(right);

    // Both Browse buttons share BrowseProgram and differ only in the box they fill and the title
    // of the chooser.
    connect(BUT_WebBrowse, &QPushButton::clicked, this, [this] { BrowseProgram(TXT_Browser, "Select Web Browser..."); });
    connect(BUT_TextEditorBrowse, &QPushButton::clicked, this,
            [this] { BrowseProgram(TXT_TextEditor, "Select Text Editor..."); });
    // clicked is raised only by the user, so loading the check does not run AutosaveClicked.
    // LoadPrefs sets the box's enabled state itself.
    connect(Autosave, &QCheckBox::clicked, this, &Prefs::AutosaveClicked);
    return page;
}

QWidget* Prefs::BuildConnection() {
    auto* page = new QWidget;
    auto* internet = new QGroupBox("Internet Settings", page);
    CB_AccessType = MakeList(internet, "CB_AccessType", {"Default", "Direct", "Named Proxy"});
    // The proxy box has no length cap, unlike the user name and password boxes, which hold up to
    // 50 characters.
    TXT_Proxy = MakeBox(internet, "TXT_Proxy", 0, ctx_.iface);
    TXT_ProxyUserName = MakeBox(internet, "TXT_ProxyUserName", 50, ctx_.iface);
    // Password echo mode only hides the characters on screen; SavePrefs stores the text as typed.
    TXT_ProxyPassword = MakeBox(internet, "TXT_ProxyPassword", 50, ctx_.iface);
    TXT_ProxyPassword->setEchoMode(QLineEdit::Password);
    // Three characters fit the largest time-out, 999, that ValidateInternetPrefs accepts.
    TXT_Timeout = MakeBox(internet, "TXT_Timeout", 3, ctx_.iface);
    TXT_DownloadServer = MakeBox(internet, "TXT_DownloadServer", 255, ctx_.iface);
    // The up-down arrows step the number in the box within 1 to 999.
    auto* upDown = new QWidget(internet);
    upDown->setObjectName("UD_TimeOut");
    auto* arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Creates an up arrow (+1) and a down arrow (-1). Auto-repeat keeps raising clicked while an
    // arrow is held down.
    for (int step : {1, -1}) {
        auto* arrow = new QToolButton(upDown);
        arrow->setObjectName(step > 0 ? "UD_TimeOut_Up" : "UD_TimeOut_Down");
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrows->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, step] {
            // Text that is not a number reads as 0, so either arrow then gives 1 after clamping.
            // At "999", the up arrow stays at 999.
            const int value = std::clamp(TXT_Timeout->text().trimmed().toInt() + step, 1, 999);
            TXT_Timeout->setText(QString::number(value));
        });
    }
    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(TXT_Timeout);
    timeoutRow->addWidget(upDown);
    timeoutRow->addWidget(new QLabel("seconds", internet));
    timeoutRow->addStretch();
    auto* form = new QFormLayout(internet);
    form->addRow("Access Type:", CB_AccessType);
    form->addRow("Proxy:", TXT_Proxy);
    form->addRow("User Name:", TXT_ProxyUserName);
    form->addRow("Password:", TXT_ProxyPassword);
    form->addRow("Time Out:", timeoutRow);
    form->addRow("Download Server:", TXT_DownloadServer);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(internet);
    layout->addStretch();
    return page;
}

// Only FavoriteTeam is trimmed on the right alone, which keeps its leading spaces. The other text
// values are trimmed on both sides.
void Prefs::LoadPrefs() {
    const ProgramSettings& s = ctx_.settings;
    LoadUnlessN(Tool_Bar, s.ToolBar);
    LoadPosition(ToolBar_Style, s.ToolBarStyle);
    LoadPosition(CB_Pick_Style, s.PickStyle);
    LoadUnlessN(Status_Bar, s.StatusBar);
    LoadUnlessN(C_StandingsStatus, s.StandingsCalculationStatus);
    LoadUnlessN(C_CarryForwardWrong, s.CarryForwardWrongPicks);
    LoadUnlessN(Display_Favorite, s.FavoriteTeamMessages);
    Favorite_Team->setText(RightTrimmed(s.FavoriteTeam));

    RB_GridColor->setChecked(s.BackgroundStyle == "C");
    RB_GridImage->setChecked(s.BackgroundStyle == "I");
    // Any style other than "C" or "I", including an empty one, selects the default graphic.
    RB_GridDefault->setChecked(s.BackgroundStyle != "C" && s.BackgroundStyle != "I");
    // SetSwatch also sets gridColour_, and SavePrefs writes that value back.
    SetSwatch(ColourFromWindowsNumber(s.BackgroundColor));
    // A path that does not fit the box is kept out of it; see LoadPath.
    LoadPath(TXT_BackgroundImage, "Background Image", s.BackgroundImage.trimmed());

    // Matches the trimmed stored number against kPointerNumbers: "5" gives position 3, and a
    // number not in the table, such as "4", gives -1.
    const int pointerPosition = [&] {
        for (int i = 0; i < 6; ++i)
            if (s.Pointer.trimmed() == QString::number(kPointerNumbers[i])) return i;
        return -1;
    }();
    CB_Pointer->setCurrentIndex(pointerPosition);
    // This must run before LoadPointerPicture, because it sets TestPointer, which that method
    // checks before putting a custom picture on the test area.
    PointerClicked();
    // PointerFile keeps the stored text untrimmed, so SavePrefs sees no change unless a pointer
    // file is browsed for.
    PointerFile = s.MouseIcon;
    LoadPointerPicture(s.MouseIcon.trimmed());

    LoadUnlessN(C_DeletePlayerConfirmation, s.DeletePlayerConfirmation);
    LoadUnlessN(C_OrgFolder, s.DeleteOrganizerFolderConfirmation);
    LoadUnlessN(C_DeleteSiteConfirmation, s.DeleteSiteConfirmation);
    LoadUnlessN(C_NetworkEntry, s.DeleteNetworkEntryConfirmation);
    LoadUnlessN(C_OrgEntry, s.DeleteOrganizerEntryConfirmation);
    LoadWhenY(C_WarnTurnOnAutosave, s.AutoSaveWarn);
    LoadWhenY(C_WarnNetworkerProcessTwice, s.NetworkerPickAlreadyProcessedWarn);
    LoadWhenY(C_WarnRemoteProcessTwice, s.RemotePickAlreadyProcessedWarn);
    LoadWhenY(C_WarnWebProcessTwice, s.WebPickAlreadyProcessedWarn);
    LoadWhenY(C_NoBrowser, s.NoBrowserWarning);
    LoadWhenY(C_NoTextEditor, s.NoTextEditorWarning);
    LoadWhenY(C_MailWarning, s.MailWarning);
    LoadWhenY(C_WarnAttach, s.AttachWarning);
    LoadWhenY(C_ImportStatsWarning, s.ImportStatsWarning);
    LoadWhenY(C_WarnNotFromPairingsTemplate, s.PairingsNotFromTemplate);
    LoadWhenY(C_WarnBracketFit, s.BracketDoesNotFit);

    // Any browser type other than "D" selects the custom browser; the same holds for the text
    // editor below.
    RB_DefaultBrowser->setChecked(s.BrowserType == "D");
    RB_CustomBrowser->setChecked(s.BrowserType != "D");
    LoadPath(TXT_Browser, "Custom Browser", s.CustomBrowser.trimmed());
    LoadWhenY(C_DisplayPrintit, s.DisplayReportSelection);
    LoadPosition(CB_ReportDefault, s.ReportDefault);
    LoadWhenY(C_DisplayPrinter, s.DisplayPrinterSetup);
    LoadPosition(CB_WebDisplay, s.WebDisplay);
    RB_DefaultTextEditor->setChecked(s.TextEditorType == "D");
    RB_CustomTextEditor->setChecked(s.TextEditorType != "D");
    LoadPath(TXT_TextEditor, "Custom Text Editor", s.CustomTextEditor.trimmed());
    LoadUnlessN(Autosave, s.Autosave);
    AutoSavePlayers->setText(s.AutosavePlayers.trimmed());
    // The player count can be edited only while autosave is checked.
    AutoSavePlayers->setEnabled(Autosave->isChecked());
    LoadPosition(MailType, s.MailType);
    LoadPosition(CB_AttachType, s.AttachType);

    LoadPosition(CB_AccessType, s.AccessType);
    TXT_Proxy->setText(s.Proxy.trimmed());
    TXT_ProxyUserName->setText(s.ProxyUserName.trimmed());
    TXT_ProxyPassword->setText(s.ProxyPassword.trimmed());
    TXT_Timeout->setText(s.Timeout.trimmed());
    TXT_DownloadServer->setText(s.DownloadServerAddress.trimmed());
}

// Writes only into ctx_.settings; nothing in this method puts the settings to a file.
void Prefs::SavePrefs() {
    ProgramSettings& s = ctx_.settings;
    s.ToolBar = Stored(Tool_Bar);
    StorePosition(ToolBar_Style, s.ToolBarStyle);
    StorePosition(CB_Pick_Style, s.PickStyle);
    s.StatusBar = Stored(Status_Bar);
    s.StandingsCalculationStatus = Stored(C_StandingsStatus);
    s.CarryForwardWrongPicks = Stored(C_CarryForwardWrong);
    s.FavoriteTeamMessages = Stored(Display_Favorite);
    // The favourite team is stored as typed, without trimming.
    s.FavoriteTeam = Favorite_Team->text();

    // Neither "C" nor "I" gives "D", which replaces any other value that was loaded.
    s.BackgroundStyle = RB_GridColor->isChecked() ? "C" : RB_GridImage->isChecked() ? "I" : "D";
    s.BackgroundColor = WindowsColourNumber(gridColour_);
    s.BackgroundImage = PathToStore(TXT_BackgroundImage, s.BackgroundImage);

    // With no pointer selected, the stored number is left unchanged.
    if (CB_Pointer->currentIndex() >= 0) s.Pointer = QString::number(kPointerNumbers[CB_Pointer->currentIndex()]);
    // The comparison ignores case and surrounding spaces, so "A.CUR " against "a.cur" is no
    // change. Ok reads this flag after saving.
    PointerFileChanged = s.MouseIcon.trimmed().compare(PointerFile.trimmed(), Qt::CaseInsensitive) != 0;
    s.MouseIcon = PointerFile;

    s.DeletePlayerConfirmation = Stored(C_DeletePlayerConfirmation);
    s.DeleteOrganizerFolderConfirmation = Stored(C_OrgFolder);
    s.DeleteSiteConfirmation = Stored(C_DeleteSiteConfirmation);
    s.DeleteNetworkEntryConfirmation = Stored(C_NetworkEntry);
    s.DeleteOrganizerEntryConfirmation = Stored(C_OrgEntry);
    s.AutoSaveWarn = Stored(C_WarnTurnOnAutosave);
    s.NetworkerPickAlreadyProcessedWarn = Stored(C_WarnNetworkerProcessTwice);
    s.RemotePickAlreadyProcessedWarn = Stored(C_WarnRemoteProcessTwice);
    s.WebPickAlreadyProcessedWarn = Stored(C_WarnWebProcessTwice);
    s.NoBrowserWarning = Stored(C_NoBrowser);
    s.NoTextEditorWarning = Stored(C_NoTextEditor);
    s.MailWarning = Stored(C_MailWarning);
    s.AttachWarning = Stored(C_WarnAttach);
    s.ImportStatsWarning = Stored(C_ImportStatsWarning);
    s.PairingsNotFromTemplate = Stored(C_WarnNotFromPairingsTemplate);
    s.BracketDoesNotFit = Stored(C_WarnBracketFit);

    s.BrowserType = RB_DefaultBrowser->isChecked() ? "D" : "C";
    s.CustomBrowser = PathToStore(TXT_Browser, s.CustomBrowser);
    s.DisplayReportSelection = Stored(C_DisplayPrintit);
    StorePosition(CB_ReportDefault, s.ReportDefault);
    s.DisplayPrinterSetup = Stored(C_DisplayPrinter);
    StorePosition(CB_WebDisplay, s.WebDisplay);
    s.TextEditorType = RB_DefaultTextEditor->isChecked() ? "D" : "C";
    s.CustomTextEditor = PathToStore(TXT_TextEditor, s.CustomTextEditor);
    s.Autosave = Stored(Autosave);
    // The player count is trimmed, but the proxy fields and the time-out below are stored as
    // typed. Only the server address is trimmed.
    s.AutosavePlayers = AutoSavePlayers->text().trimmed();
    StorePosition(MailType, s.MailType);
    StorePosition(CB_AttachType, s.AttachType);

    StorePosition(CB_AccessType, s.AccessType);
    s.Proxy = TXT_Proxy->text();
    s.ProxyUserName = TXT_ProxyUserName->text();
    s.ProxyPassword = TXT_ProxyPassword->text();
    s.Timeout = TXT_Timeout->text();
    s.DownloadServerAddress = TXT_DownloadServer->text().trimmed();

    // The hook is optional, and it runs after every field has been written.
    if (hooks_.applyBars) hooks_.applyBars();
}

// Callers have set the hourglass, so the pointer is restored before the message is shown. The box
// gets focus with its text selected. The result is always false, so validators can return it
// directly.
bool Prefs::Refuse(const QString& message, QLineEdit* box) {
    ctx_.iface.SetMousePointer(PointerDefault);
    ctx_.iface.ShowMessage(message);
    box->setFocus();
    box->selectAll();
    return false;
}

// A path that fits the box is shown. One that does not fit leaves the box empty with a message
// from SayForBox, and the box is listed in unshownPaths_.
void Prefs::LoadPath(QLineEdit* box, const QString& setting, const QString& stored) {
    if (stored.size() <= box->maxLength()) {
        box->setText(stored);
        return;
    }
    SayForBox(box, StoredPathTooLongMessage(setting, stored, box->maxLength()));
    unshownPaths_.append(box);
    // Any change of the box's text takes the box off the list, so from then on the box's own text
    // is saved. LoadPrefs runs once, so each box gets this connection at most once.
    connect(box, &QLineEdit::textChanged, this, [this, box] { unshownPaths_.removeAll(box); });
}

// A box still on the list gives back the stored path unchanged; any other box gives its current
// text.
QString Prefs::PathToStore(QLineEdit* box, const QString& stored) const {
    return unshownPaths_.contains(box) ? stored : box->text();
}

// An empty image path passes. A given one must name an existing file, but the file is not checked
// to be an image here.
bool Prefs::ValidatePrefs() {
    const QString image = TXT_BackgroundImage->text().trimmed();
    if (!image.isEmpty() && !QFileInfo(image).isFile())
        return Refuse("Background image file not found.", TXT_BackgroundImage);
    return true;
}

// The count is parsed as a number, so "1.5" passes and "0.5" is refused as less than 1. The box's
// text is stored, not the parsed value.
bool Prefs::ValidateTools() {
    double players = 0;
    if (!ParseNumericText(AutoSavePlayers->text(), &players))
        return Refuse("Number of players must be numeric.", AutoSavePlayers);
    if (players < 1) return Refuse("Number of players must be greater than 0.", AutoSavePlayers);
    return true;
}

bool Prefs::ValidateInternetPrefs() {
    // Position 2 is "Named Proxy", the only access type that needs a proxy address.
    if (CB_AccessType->currentIndex() == 2 && TXT_Proxy->text().trimmed().isEmpty())
        return Refuse("A proxy must be entered if the Access Type selected is Proxy.", TXT_Proxy);
    double timeout = 0;
    if (!ParseNumericText(TXT_Timeout->text(), &timeout)) return Refuse("Timeout property must be numeric.", TXT_Timeout);
    // The upper limit is checked before the lower one. For example, "1000" gets the "less than
    // 1000" message and "0" gets the "greater than 0" message.
    if (timeout > 999) return Refuse("Timeout property must be less than 1000.", TXT_Timeout);
    // Any time-out from 1 second passes, so a refused 0 must say "greater than 0".
    if (timeout < 1) return Refuse("Timeout property must be greater than 0.", TXT_Timeout);
    // No address is no download server; one given must be one the transfers will use.
    QString problem;
    if (!TXT_DownloadServer->text().trimmed().isEmpty() && !ServerBaseAddress(TXT_DownloadServer->text(), &problem))
        return Refuse(problem, TXT_DownloadServer);
    return true;
}

// The Confirmation page, "C", holds only checks and always passes, as does any unknown letter.
bool Prefs::ValidateTab(const QString& tab) {
    if (tab == "D") return ValidatePrefs();
    if (tab == "T") return ValidateTools();
    if (tab == "X") return ValidateInternetPrefs();
    return true;
}

// Index -1 comes from a strip with no tabs, and index == shown_ is the page already on display.
// reverting_ ignores the currentChanged raised when a refusal puts the strip back.
void Prefs::TabChanged(int index) {
    if (loading_ || reverting_ || index == shown_ || index < 0) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    // The page being left is validated, not the one chosen. Frames still shows the old page,
    // because it moves only after validation passes.
    if (!ValidateTab(kTabs[shown_].letter)) {
        reverting_ = true;
        PrefStrip->setCurrentIndex(shown_);
        reverting_ = false;
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    // The stack, shown_, PrefsTab and both help settings move together only on success.
    Frames->setCurrentIndex(index);
    shown_ = index;
    PrefsTab = kTabs[index].letter;
    ctx_.iface.HelpContextID = kTabs[index].help;
    SetWindowHelpTopic(this, ctx_.iface, kTabs[index].help);
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Only the page on display is validated here, because every page left earlier passed on the way
// out. A page never opened is saved without being validated.
void Prefs::Ok() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    if (!ValidateTab(PrefsTab)) {
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    SavePrefs();
    accept();
    // The cursor hook runs after accept, and only when SavePrefs found a different pointer file.
    if (PointerFileChanged && hooks_.setBracketCursor) hooks_.setBracketCursor();
    ctx_.iface.SetMousePointer(PointerDefault);
}

// With no selection, TestPointer falls back to 1, the first entry in the table. Browse is enabled
// only for the custom pointer, 99. Without a loaded picture, 99 goes to PointerShape like any
// other number.
void Prefs::PointerClicked() {
    const int position = CB_Pointer->currentIndex();
    TestPointer = position >= 0 ? kPointerNumbers[position] : 1;
    BUT_IconBrowse->setEnabled(TestPointer == 99);
    if (TestPointer == 99 && !customPicture_.isNull()) MouseTest->setCursor(QCursor(customPicture_));
    else MouseTest->setCursor(PointerShape(QString::number(TestPointer)));
}

// Nothing changes for an empty path, a missing file or a file that does not load as a picture.
void Prefs::LoadPointerPicture(const QString& path) {
    // A picture that cannot be read leaves the one shown.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    const QPixmap picture(path);
    if (picture.isNull()) return;
    customPicture_ = picture;
    MouseIconPix->setPixmap(picture.scaled(MouseIconPix->size(), Qt::KeepAspectRatio));
    // The test area shows the new picture at once only while the custom pointer is selected.
    if (TestPointer == 99) MouseTest->setCursor(QCursor(customPicture_));
}

// Checking the box enables the count. Unchecking it puts "0" in place of text that is not a number
// before disabling the box.
void Prefs::AutosaveClicked() {
    if (Autosave->isChecked()) {
        AutoSavePlayers->setEnabled(true);
        return;
    }
    if (!IsNumericText(AutoSavePlayers->text())) AutoSavePlayers->setText("0");
    AutoSavePlayers->setEnabled(false);
}

// The button's background is set from the colour's name in #rrggbb form, and gridColour_ holds the
// colour for SavePrefs.
void Prefs::SetSwatch(const QColor& colour) {
    gridColour_ = colour;
    BUT_GridColor->setStyleSheet(QString("background-color: %1;").arg(colour.name()));
}

void Prefs::ChooseColour() {
    // The chooser starts from the stored colour, not from one picked a moment ago.
    QColor colour = ColourFromWindowsNumber(ctx_.settings.BackgroundColor);
    ctx_.iface.SetMousePointer(PointerDefault);
    // The swatch changes only when the chooser reports a choice; the setting itself changes only
    // on OK.
    if (ctx_.ui.ColorDialog(this, colour)) SetSwatch(colour);
}

// An empty answer, as from a cancelled chooser, leaves the box untouched.
void Prefs::BrowseProgram(QLineEdit* box, const QString& title) {
    const QString chosen = ctx_.iface.ShowOpenDialog(this, "All Files|*", title, QString()).trimmed();
    if (chosen.isEmpty()) return;
    // Only a program the desktop can start is useful here.
    const QFileInfo info(chosen);
    // A directory or a file without execute permission is refused with a message and is not put in
    // the box.
    if (!info.isFile() || !info.isExecutable()) {
        ctx_.iface.ShowMessage(chosen + " is not a program that can be run.");
        return;
    }
    PutPathInBox(box, chosen);
}

// The chooser starts in the folder from GetWindowsDir. The chosen file is checked only by
// ValidatePrefs, when the tab is left or OK is pressed.
void Prefs::BrowseImage() {
    const QString chosen =
        ctx_.iface.ShowOpenDialog(this, "All Files|*", "Browse for Image...", Interface::GetWindowsDir()).trimmed();
    if (!chosen.isEmpty()) PutPathInBox(TXT_BackgroundImage, chosen);
}

void Prefs::BrowsePointer() {
    const QString chosen =
        ctx_.iface.ShowOpenDialog(this, "Cursor Files|*.ico;*.cur;*.png;*.xpm;*.ICO;*.CUR;*.PNG;*.XPM|All Files|*",
                                  "Browse for Cursors...", Interface::GetWindowsDir());
    if (chosen.isEmpty()) return;
    // PointerFile takes the choice as returned, untrimmed, even when the picture then fails to
    // load and the old one stays on show.
    PointerFile = chosen;
    LoadPointerPicture(chosen.trimmed());
}

}  // namespace kv
