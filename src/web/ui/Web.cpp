/*
 * Runs the Deploy via Web wizard. It has one stacked page per panel index, and the Simple, Basic
 * and Advanced methods each walk their own list of steps over those pages, with PanelOfStep
 * mapping a step to its page. The constructor builds the pages, loads every box from the pool's
 * Setup in LoadData and shows step 0. Next checks the current step through CheckStep before moving
 * on, fills the overview, summary and last page as they are reached, and on Finish generates the
 * entry page (and for Advanced the script), then saves the settings. Choices gathers the boxes
 * into one WebChoices, which WebSummaryLines, GenerateComponents and SaveSettings all read.
 */
#include "web/ui/Web.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/AppContext.h"
#include "core/BackgroundImage.h"
#include "core/LineEnds.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/PathBox.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"
#include "platform/SafeFile.h"
#include "web/Deployment.h"
#include "web/EntryScripts.h"

namespace kv {

namespace {

// Step captions per method; a step's index is its rung, and the Simple, Basic and Advanced lists
// have 3, 7 and 10 entries, so their last steps are 2, 6 and 9.
const char* const kSimpleSteps[] = {"Introduction", "Overview", "Generate URL"};
const char* const kBasicSteps[] = {"Introduction",        "Overview",          "Player Information",
                                   "Additional Comments", "Entry Sheet Style", "Confirm Settings",
                                   "Generate Components"};
const char* const kAdvancedSteps[] = {"Introduction",      "Overview",         "Player Information",
                                      "Additional Comments", "Web Script",     "Data File",
                                      "Path Locations",    "Entry Sheet Style", "Confirm Settings",
                                      "Generate Components"};

// Every text box of the wizard goes into the pool and into the page or script it writes.
template <typename Edit = QLineEdit>
Edit* Box(QWidget* parent, const QString& name, int maxLength, Interface& iface) {
    // RestrictToField limits the box to maxLength characters, the size the pool keeps for that
    // field.
    auto* box = new Edit(parent);
    box->setObjectName(name);
    RestrictToField(box, maxLength, iface);
    return box;
}

// Sets the control name and hands the widget back, so construction and naming fit in one
// expression.
template <typename T>
T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The lines of a comment as the summary lists them: up to three, split at the first two breaks.
QStringList CommentLines(const QString& comment) {
    // Breaks are unified to "\n" first. For "a\nb\nc\nd" the loop folds the fourth line into the
    // third, giving "a", "b" and "c\nd".
    QStringList lines = QString(comment).replace(CRLF, QStringLiteral("\n")).split(QLatin1Char('\n'));
    while (lines.size() > 3) lines[2] += QStringLiteral("\n") + lines.takeAt(3);
    return lines;
}

}  // namespace

// Builds the Confirm Settings lines from the choices and the pool's captions; a line starting with
// two blanks stands under the heading before it.
QStringList WebSummaryLines(const WebChoices& c, const QString& playerIdCaption,
                            const std::array<QString, 5>& infoCaptions) {
    // The player ID is always listed as included and required, because its row on the Player
    // Information page is fixed that way.
    QStringList lines{QStringLiteral("Web Deploy Type"),
                      c.method == QLatin1String("B") ? QStringLiteral("  Basic") : QStringLiteral("  Advanced"),
                      QString(), QStringLiteral("Player Information"),
                      QStringLiteral("  ") + playerIdCaption.trimmed() + QStringLiteral(" (Included/Required)")};
    for (std::size_t n = 0; n < 5; ++n) {
        // Required counts only with Include; a field required but not included reads as not
        // included.
        const QString state = c.includeInfo[n] && c.requireInfo[n] ? QStringLiteral(" (Included/Required)")
                              : c.includeInfo[n]                   ? QStringLiteral(" (Included/Not Required)")
                                                                   : QStringLiteral(" (Not Included)");
        lines << QStringLiteral("  ") + infoCaptions[n].trimmed() + state;
    }
    lines << (c.allowComments ? QStringLiteral("  Comments Allowed") : QStringLiteral("  Comments Not Allowed"))
          << QString() << QStringLiteral("Additional Comments");
    // An empty or blank comment gives "None given."; otherwise each non-blank line is listed,
    // indented and trimmed.
    const auto comment = [&lines](const QString& heading, const QString& text) {
        lines << heading;
        if (text.trimmed().isEmpty()) {
            lines << QStringLiteral("  None given.");
            return;
        }
        for (const QString& line : CommentLines(text.trimmed()))
            if (!line.trimmed().isEmpty()) lines << QStringLiteral("  ") + line.trimmed();
    };
    comment(QStringLiteral(" Before Entering Picks"), c.commentsBefore);
    comment(QStringLiteral(" After Entering Picks"), c.commentsAfter);
    // Script and data file lines appear only for the Advanced method; the Perl path is listed only
    // when Perl is chosen.
    if (c.method == QLatin1String("A")) {
        lines << QString() << QStringLiteral("Web Script");
        if (c.scriptType == QLatin1String("P"))
            lines << QStringLiteral("  Perl Script") << QStringLiteral("  ") + c.perlBase.trimmed();
        else
            lines << QStringLiteral("  ASP Script");
        // Path and file name are joined as they stand, so a path without a trailing separator runs
        // straight into the name.
        lines << QStringLiteral("  ") + c.scriptPath.trimmed() + c.scriptFile.trimmed() << QString()
              << QStringLiteral("Data File") << QStringLiteral("  ") + c.dataPath.trimmed() + c.dataFile.trimmed();
    }
    return lines;
}

Web::Web(AppContext& ctx, WebHooks hooks, QWidget* parent) : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("Web"));
    setWindowTitle(QStringLiteral("Deploy via Web"));
    resize(533, 422);  // 8000 x 6330 twips

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* left = new QWidget(this);
    // Rungs sit in column 1, one per row; column 0 of the row for step_ holds the Stepper arrow.
    rungs_ = new QGridLayout(left);
    Stepper = Named(new QLabel(QStringLiteral("\u25B6"), left), QStringLiteral("Stepper"));
    for (std::size_t i = 0; i < Rung.size(); ++i) {
        Rung[i] = Named(new QLabel(left), QStringLiteral("Rung%1").arg(i));
        rungs_->addWidget(Rung[i], static_cast<int>(i), 1);
    }
    // The stretch row below the last rung keeps the rungs packed at the top.
    rungs_->setRowStretch(static_cast<int>(Rung.size()), 1);
    top->addWidget(left);
    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    Heading = Named(new QLabel(this), QStringLiteral("Heading"));
    QFont headingFont = Heading->font();
    headingFont.setBold(true);
    Heading->setFont(headingFont);
    right->addWidget(Heading);
    Panels = new QStackedWidget(this);
    right->addWidget(Panels, 1);
    BuildPanels();

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    BUT_Help = Named(new QPushButton(QStringLiteral("&Help"), this), QStringLiteral("BUT_Help"));
    BUT_Cancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("BUT_Cancel"));
    BUT_Back = Named(new QPushButton(QStringLiteral("< Back"), this), QStringLiteral("BUT_Back"));
    BUT_Next = Named(new QPushButton(QStringLiteral("Next >"), this), QStringLiteral("BUT_Next"));
    buttons->addWidget(BUT_Help);
    buttons->addStretch(1);
    for (QPushButton* b : {BUT_Cancel, BUT_Back, BUT_Next}) buttons->addWidget(b);
    // No button becomes the default, so Enter in a text box does not press Next or Cancel.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    connect(BUT_Help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp(QStringLiteral("Context")); });
    connect(BUT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_Back, &QPushButton::clicked, this, &Web::Back);
    connect(BUT_Next, &QPushButton::clicked, this, &Web::Next);

    // Opening.
    ResetStepLabels();
    LoadData();
    BUT_Back->setEnabled(false);
    step_ = 0;
    ShowStepPanel();
    Heading->setText(Rung[0]->text());
    SetStepHelp();
    const SetupRecord& s = ctx_.pool.Setup;
    const QString address = hooks_.simpleEntryAddress ? hooks_.simpleEntryAddress().trimmed() : QString();
    // Simple is offered only when the hook gives an address, and the pool's EntryStyle is not "Y"
    // or its RoundsAtATime is 0 or less.
    const bool simpleOffered = !address.isEmpty() && (!s.EntryStyle.Is("Y") || s.RoundsAtATime <= 0);
    if (simpleOffered) {
        LAB_SimpleNote->setText(QStringLiteral("* Requires only an e-mail address."));
        RB_WebSimple->setEnabled(true);
    } else {
        LAB_SimpleNote->setText(QStringLiteral("* Not available for this type of tournament."));
        RB_WebSimple->setEnabled(false);
        // A pool saved with Simple that can no longer use it falls back to Basic, and the rungs
        // are relabelled to match.
        if (RB_WebSimple->isChecked()) {
            RB_WebBasic->setChecked(true);
            MethodChosen();
        }
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Web::BuildPanels() {
    // One page per panel index, 0 to 9, in the order the stack holds them; each method uses a
    // subset of them.
    for (std::size_t i = 0; i < F_Pub.size(); ++i) {
        F_Pub[i] = Named(new QWidget, QStringLiteral("F_Pub%1").arg(i));
        Panels->addWidget(F_Pub[i]);
    }
    // 0: method.
    {
        auto* l = new QVBoxLayout(F_Pub[0]);
        auto* intro = new QLabel(QStringLiteral("This wizard publishes pick entry for your pool on the web.  Choose how "
                                                "your players will enter their picks:"));
        intro->setWordWrap(true);
        l->addWidget(intro);
        RB_WebSimple = Named(new QRadioButton(QStringLiteral("Simple")), QStringLiteral("RB_WebSimple"));
        LAB_SimpleNote = Named(new QLabel, QStringLiteral("LAB_SimpleNote"));
        RB_WebBasic = Named(new QRadioButton(QStringLiteral("Basic")), QStringLiteral("RB_WebBasic"));
        LAB_BasicNote1 = Named(new QLabel(QStringLiteral("* Requires a place on a web site for the entry page.")),
                               QStringLiteral("LAB_BasicNote1"));
        LAB_BasicNote2 = Named(new QLabel(QStringLiteral("* The entries are collected by the hosted entry service.")),
                               QStringLiteral("LAB_BasicNote2"));
        RB_WebAdvanced = Named(new QRadioButton(QStringLiteral("Advanced")), QStringLiteral("RB_WebAdvanced"));
        auto* advancedNote = new QLabel(
            QStringLiteral("* Requires your own web server that runs Perl 5 or ASP scripts."));
        for (QWidget* w : std::initializer_list<QWidget*>{RB_WebSimple, LAB_SimpleNote, RB_WebBasic, LAB_BasicNote1,
                                                          LAB_BasicNote2, RB_WebAdvanced, advancedNote})
            l->addWidget(w);
        l->addStretch(1);
        // Each method button relabels the rungs at once, since the method decides the step list.
        for (QRadioButton* b : {RB_WebSimple, RB_WebBasic, RB_WebAdvanced})
            connect(b, &QRadioButton::clicked, this, &Web::MethodChosen);
    }
    // 1: overview.
    {
        auto* l = new QGridLayout(F_Pub[1]);
        LAB_Info1 = Named(new QLabel, QStringLiteral("LAB_Info1"));
        LAB_Info2 = Named(new QLabel, QStringLiteral("LAB_Info2"));
        LAB_Info3 = Named(new QLabel, QStringLiteral("LAB_Info3"));
        for (QLabel* info : {LAB_Info1, LAB_Info2, LAB_Info3}) info->setWordWrap(true);
        l->addWidget(LAB_Info1, 0, 0, 1, 3);
        l->addWidget(LAB_Info2, 1, 0, 1, 3);
        l->addWidget(LAB_Info3, 2, 0, 1, 3);
        LAB_SendTo = new QLabel(QStringLiteral("Send Picks To:"));
        // The send-to box allows 50 characters and the Pool ID box 4, so a Pool ID never exceeds
        // 9999.
        TXT_SendTo = Box(F_Pub[1], QStringLiteral("TXT_SendTo"), 50, ctx_.iface);
        LAB_PoolID = new QLabel(QStringLiteral("Pool ID:"));
        TXT_PoolID = Box(F_Pub[1], QStringLiteral("TXT_PoolID"), 4, ctx_.iface);
        LAB_Optional = Named(new QLabel(QStringLiteral("(optional)")), QStringLiteral("LAB_Optional"));
        l->addWidget(LAB_SendTo, 3, 0);
        l->addWidget(TXT_SendTo, 3, 1, 1, 2);
        l->addWidget(LAB_PoolID, 4, 0);
        l->addWidget(TXT_PoolID, 4, 1);
        l->addWidget(LAB_Optional, 4, 2);
        auto* modes = new QWidget;
        auto* ml = new QVBoxLayout(modes);
        RB_ReceiptModeFile =
            Named(new QRadioButton(QStringLiteral("All Entries In One File")), QStringLiteral("RB_ReceiptModeFile"));
        RB_ReceiptModeMail =
            Named(new QRadioButton(QStringLiteral("Each Entry By E-Mail")), QStringLiteral("RB_ReceiptModeMail"));
        ml->addWidget(RB_ReceiptModeFile);
        ml->addWidget(RB_ReceiptModeMail);
        l->addWidget(modes, 5, 0, 1, 3);
        CB_PlayerCopy =
            Named(new QCheckBox(QStringLiteral("E-Mail Copy Of Picks To Player")), QStringLiteral("CB_PlayerCopy"));
        l->addWidget(CB_PlayerCopy, 6, 0, 1, 3);
        BUT_Details = Named(new QPushButton(QStringLiteral("More Details...")), QStringLiteral("BUT_Details"));
        l->addWidget(BUT_Details, 7, 2);
        l->setRowStretch(8, 1);
        connect(BUT_Details, &QPushButton::clicked, this, [this] {
            // The help topic is switched to the chosen method's topic for this one call and then
            // put back, so the page's own help topic stays in place.
            const help::Topic topic = ctx_.iface.HelpContextID;
            const QString m = Method();
            ctx_.iface.HelpContextID = m == QLatin1String("B")   ? help::WebBasicMethod
                                       : m == QLatin1String("A") ? help::WebAdvancedMethod
                                                                 : help::WebSimpleMethod;
            ctx_.iface.ShowHelp(QStringLiteral("Sensative"));
            ctx_.iface.HelpContextID = topic;
        });
    }
    // 2: player information.
    {
        auto* l = new QGridLayout(F_Pub[2]);
        PlayerIDLAB = Named(new QLabel, QStringLiteral("PlayerIDLAB"));
        l->addWidget(PlayerIDLAB, 0, 0);
        // The player ID row shows both boxes ticked and disabled, since that field is always
        // included and required.
        for (int c = 1; c <= 2; ++c) {
            auto* fixed = new QCheckBox(c == 1 ? QStringLiteral("Include?") : QStringLiteral("Required?"));
            fixed->setChecked(true);
            fixed->setEnabled(false);
            l->addWidget(fixed, 0, c);
        }
        for (int n = 0; n < 5; ++n) {
            const auto i = static_cast<std::size_t>(n);
            PlayerInfo[i] = Named(new QLabel, QStringLiteral("PlayerInfo%1").arg(n + 1));
            Include[i] = Named(new QCheckBox(QStringLiteral("Include?")), QStringLiteral("Include%1").arg(n + 1));
            Required[i] = Named(new QCheckBox(QStringLiteral("Required?")), QStringLiteral("Required%1").arg(n + 1));
            l->addWidget(PlayerInfo[i], n + 1, 0);
            l->addWidget(Include[i], n + 1, 1);
            l->addWidget(Required[i], n + 1, 2);
            // Each Include box is tied to its own index n, copied into the lambda.
            connect(Include[i], &QCheckBox::clicked, this, [this, n] { IncludeClicked(n); });
        }
        AllowComments = Named(new QCheckBox(QStringLiteral("Allow Players To Attach Comments To Their Entry")),
                              QStringLiteral("AllowComments"));
        l->addWidget(AllowComments, 6, 0, 1, 3);
        l->setRowStretch(7, 1);
    }
    // 3: comments.
    {
        auto* l = new QGridLayout(F_Pub[3]);
        // At most 200 characters each, as the pool stores them (a line break counts two).
        const auto comments = [this](const QString& name) {
            auto* box = Named(new Cp1252TextEdit(ctx_.iface), name);
            // Uses the pool field's Width as the limit, so the box never holds more than the pool
            // can keep.
            box->SetMaxLength(static_cast<int>(decltype(SetupRecord::EntryCommentsBefore)::Width));
            // The page shows three lines of each.
            box->SetMaxLines(3);
            return box;
        };
        TXT_CommentsBefore = comments(QStringLiteral("TXT_CommentsBefore"));
        TXT_CommentsAfter = comments(QStringLiteral("TXT_CommentsAfter"));
        BUT_BeforeSample = Named(new QPushButton(QStringLiteral("Sample")), QStringLiteral("BUT_BeforeSample"));
        BUT_AfterSample = Named(new QPushButton(QStringLiteral("Sample")), QStringLiteral("BUT_AfterSample"));
        l->addWidget(new QLabel(QStringLiteral("Before Entering Picks:")), 0, 0);
        l->addWidget(BUT_BeforeSample, 0, 1);
        l->addWidget(TXT_CommentsBefore, 1, 0, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("After Entering Picks:")), 2, 0);
        l->addWidget(BUT_AfterSample, 2, 1);
        l->addWidget(TXT_CommentsAfter, 3, 0, 1, 2);
        // Text boxes select all their text on focus, so typing replaces it.
        for (QPlainTextEdit* box : {TXT_CommentsBefore, TXT_CommentsAfter}) SelectTextOnFocus(box);
        connect(BUT_BeforeSample, &QPushButton::clicked, this, [this] {
            // Sample texts replace the box's whole contents.
            TXT_CommentsBefore->setPlainText(
                QStringLiteral("Please fill out the pick sheet by making your selections below.\n\nWhen finished, "
                               "press the SUBMIT PICKS button at the bottom of this page."));
        });
        connect(BUT_AfterSample, &QPushButton::clicked, this, [this] {
            TXT_CommentsAfter->setPlainText(QStringLiteral(
                "Your entry has been processed.\n\nDon't forget to save or print the page as a record of your picks."));
        });
    }
    // 4: web script.
    {
        auto* l = new QGridLayout(F_Pub[4]);
        RB_ScriptASP = Named(new QRadioButton(QStringLiteral("Active Server Page (ASP/VB Script)")),
                             QStringLiteral("RB_ScriptASP"));
        RB_ScriptPerl = Named(new QRadioButton(QStringLiteral("Perl 5")), QStringLiteral("RB_ScriptPerl"));
        // The Perl bin path box gets 50 characters; the script file name gets 25.
        TXT_PerlBase = Box(F_Pub[4], QStringLiteral("TXT_PerlBase"), 50, ctx_.iface);
        TXT_ScriptFile = Box(F_Pub[4], QStringLiteral("TXT_ScriptFile"), 25, ctx_.iface);
        l->addWidget(RB_ScriptASP, 0, 0, 1, 2);
        l->addWidget(RB_ScriptPerl, 1, 0, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("Bin path:")), 2, 0);
        l->addWidget(TXT_PerlBase, 2, 1);
        l->addWidget(new QLabel(QStringLiteral("(eg. #!/usr/local/bin/perl)")), 3, 1);
        l->addWidget(new QLabel(QStringLiteral("Script file name:")), 4, 0);
        l->addWidget(TXT_ScriptFile, 4, 1);
        l->setRowStretch(5, 1);
        connect(RB_ScriptASP, &QRadioButton::clicked, this, &Web::ScriptTypeChosen);
        connect(RB_ScriptPerl, &QRadioButton::clicked, this, &Web::ScriptTypeChosen);
    }
    // 5: data file.
    {
        auto* l = new QGridLayout(F_Pub[5]);
        // The data file name box gets 25 characters, like the script file name.
        TXT_DataFile = Box(F_Pub[5], QStringLiteral("TXT_DataFile"), 25, ctx_.iface);
        l->addWidget(new QLabel(QStringLiteral("Data file name:")), 0, 0);
        l->addWidget(TXT_DataFile, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("(eg. picks.kvw)")), 1, 1);
        l->setRowStretch(2, 1);
    }
    // 6: path locations.
    {
        auto* l = new QGridLayout(F_Pub[6]);
        // Paths get 100 characters each.
        TXT_ScriptPath = Box(F_Pub[6], QStringLiteral("TXT_ScriptPath"), 100, ctx_.iface);
        TXT_DataPath = Box(F_Pub[6], QStringLiteral("TXT_DataPath"), 100, ctx_.iface);
        LAB_ActualScript = Named(new QLabel, QStringLiteral("LAB_ActualScript"));
        LAB_ActualData = Named(new QLabel, QStringLiteral("LAB_ActualData"));
        l->addWidget(new QLabel(QStringLiteral("Script path:")), 0, 0);
        l->addWidget(TXT_ScriptPath, 0, 1);
        l->addWidget(LAB_ActualScript, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("Data path:")), 2, 0);
        l->addWidget(TXT_DataPath, 2, 1);
        l->addWidget(LAB_ActualData, 3, 1);
        l->setRowStretch(4, 1);
        // Either path edit refreshes the "Actual:" lines that join path and file name.
        connect(TXT_ScriptPath, &QLineEdit::textChanged, this, &Web::FillActualLabels);
        connect(TXT_DataPath, &QLineEdit::textChanged, this, &Web::FillActualLabels);
    }
    // 7: entry sheet style.
    {
        auto* l = new QVBoxLayout(F_Pub[7]);
        RB_DropDown = Named(new QRadioButton(QStringLiteral("Drop-Down Team Selections")), QStringLiteral("RB_DropDown"));
        RB_PointClick =
            Named(new QRadioButton(QStringLiteral("Point-Click Team Selections")), QStringLiteral("RB_PointClick"));
        l->addWidget(RB_DropDown);
        l->addWidget(RB_PointClick);
        l->addStretch(1);
    }
    // 8: summary.
    {
        auto* l = new QVBoxLayout(F_Pub[8]);
        LB_Summary = Named(new QTreeWidget, QStringLiteral("LB_Summary"));
        LB_Summary->setRootIsDecorated(false);
        // The column takes the box's width, or its longest line's where that is wider: a
        // horizontal bar then ends with that line, never in blank space beyond it.
        LB_Summary->header()->setStretchLastSection(false);
        // The scroll range changes when the list's width does, so the column is refitted on each
        // resize.
        connect(LB_Summary->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FitSummaryColumn(); });
        l->addWidget(LB_Summary);
    }
    // 9: generate.
    {
        auto* l = new QGridLayout(F_Pub[9]);
        LAB_Reminder = Named(new QLabel, QStringLiteral("LAB_Reminder"));
        LAB_Reminder->setWordWrap(true);
        LAB_Reminder->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A first height floor, which showEvent raises to reminderRoom_ before the wizard is
        // shown.
        LAB_Reminder->setMinimumHeight(kReminderLeast);
        LAB_SimpleReminder = Named(new QLabel, QStringLiteral("LAB_SimpleReminder"));
        LAB_SimpleReminder->setWordWrap(true);
        LAB_SimpleReminder->setStyleSheet(QStringLiteral("color: red"));
        TXT_SimpleURL = Named(new QPlainTextEdit, QStringLiteral("TXT_SimpleURL"));
        TXT_SimpleURL->setReadOnly(true);
        BUT_ViewPage = Named(new QPushButton(QStringLiteral("View Page...")), QStringLiteral("BUT_ViewPage"));
        BUT_Copy = Named(new QPushButton(QStringLiteral("Copy")), QStringLiteral("BUT_Copy"));
        Frame_Folder = Named(new QGroupBox(QStringLiteral("Destination Folder")), QStringLiteral("Frame_Folder"));
        auto* fl = new QHBoxLayout(Frame_Folder);
        // The whole folder shows, its middle elided when it must be, without widening the wizard.
        TXT_WebFolderDir = Box<PathBox>(Frame_Folder, QStringLiteral("TXT_WebFolderDir"), 255, ctx_.iface);
        CB_WebFolderDir = Named(new QPushButton(QStringLiteral("...")), QStringLiteral("CB_WebFolderDir"));
        fl->addWidget(TXT_WebFolderDir, 1);
        fl->addWidget(CB_WebFolderDir);
        CB_SaveSettings = Named(new QCheckBox(QStringLiteral("Save settings?")), QStringLiteral("CB_SaveSettings"));
        CB_IncludeOnPackage = Named(new QCheckBox(QStringLiteral("Include Entry Page in Web Report Package")),
                                    QStringLiteral("CB_IncludeOnPackage"));
        l->addWidget(LAB_Reminder, 0, 0, 1, 2);
        l->addWidget(TXT_SimpleURL, 1, 0, 1, 2);
        l->addWidget(BUT_ViewPage, 2, 0);
        l->addWidget(BUT_Copy, 2, 1);
        l->addWidget(LAB_SimpleReminder, 3, 0, 1, 2);
        l->addWidget(Frame_Folder, 4, 0, 1, 2);
        l->addWidget(CB_SaveSettings, 5, 0, 1, 2);
        l->addWidget(CB_IncludeOnPackage, 6, 0, 1, 2);
        l->setRowStretch(7, 1);
        // The Simple method's parts are shown when that method reaches this page; until then the
        // page is as high as the other methods make it.
        for (QWidget* w : std::initializer_list<QWidget*>{TXT_SimpleURL, BUT_Copy, BUT_ViewPage, LAB_SimpleReminder})
            w->setVisible(false);
        connect(CB_WebFolderDir, &QPushButton::clicked, this, &Web::BrowseWebFolder);
        connect(BUT_Copy, &QPushButton::clicked, this, &Web::CopyAddress);
        connect(BUT_ViewPage, &QPushButton::clicked, this, &Web::ViewPage);
    }
    // Every text box selects its text when it takes the focus.
    for (QLineEdit* box : findChildren<QLineEdit*>()) SelectTextOnFocus(box);
}

// Advanced is the answer whenever neither Simple nor Basic is checked.
QString Web::Method() const {
    if (RB_WebSimple->isChecked()) return QStringLiteral("S");
    if (RB_WebBasic->isChecked()) return QStringLiteral("B");
    return QStringLiteral("A");
}

// The index of the method's last step, one less than its step count.
int Web::LastStep() const {
    const QString m = Method();
    return m == QLatin1String("S") ? 2 : m == QLatin1String("B") ? 6 : 9;
}

// Simple step 2 shows panel 9, the generate page. Basic steps from 4 on skip the three
// Advanced-only panels, so step 4 shows panel 7 and step 6 shows panel 9. Advanced steps map to
// the panel of the same number.
int Web::PanelOfStep(int step) const {
    const QString m = Method();
    if (step == 2 && m == QLatin1String("S")) return 9;
    if (m == QLatin1String("B") && step >= 4) return step + 3;
    return step;
}

void Web::ResetStepLabels() {
    for (QLabel* label : Rung) label->clear();
    MoveStepper();
}

void Web::MoveStepper() {
    // The arrow is removed and added again at row step_, since a grid cell cannot be moved in
    // place.
    rungs_->removeWidget(Stepper);
    rungs_->addWidget(Stepper, step_, 0);
}

void Web::MethodChosen() {
    const QString m = Method();
    std::vector<const char*> steps;
    if (m == QLatin1String("S")) steps.assign(std::begin(kSimpleSteps), std::end(kSimpleSteps));
    else if (m == QLatin1String("B")) steps.assign(std::begin(kBasicSteps), std::end(kBasicSteps));
    else steps.assign(std::begin(kAdvancedSteps), std::end(kAdvancedSteps));
    // Rungs beyond the method's step list are emptied, so a shorter method leaves no stale
    // captions.
    for (std::size_t i = 0; i < Rung.size(); ++i) Rung[i]->setText(i < steps.size() ? QString::fromLatin1(steps[i]) : QString());
}

void Web::ShowStepPanel() { Panels->setCurrentWidget(F_Pub[static_cast<std::size_t>(PanelOfStep(step_))]); }

void Web::SetStepHelp() {
    const QString m = Method();
    using namespace help;
    // Each table matches its method's step list, so table[step_] is the help topic of the step on
    // screen.
    static constexpr Topic basic[] = {WebIntroduction, WebOverview, WebPlayerInformation, WebComments,
                                      WebEntryStyle,   WebConfirm,  WebGenerate};
    static constexpr Topic advanced[] = {WebIntroduction, WebOverview, WebPlayerInformation, WebComments, WebScript,
                                         WebDataFile,     WebPaths,    WebEntryStyle,        WebConfirm,  WebGenerate};
    static constexpr Topic simple[] = {WebIntroduction, WebOverview, WebGenerate};
    const Topic* table = m == QLatin1String("S") ? simple : m == QLatin1String("B") ? basic : advanced;
    SetWindowHelpTopic(this, ctx_.iface, table[step_]);
}

void Web::LoadData() {
    const SetupRecord& s = ctx_.pool.Setup;
    PlayerIDLAB->setText(QStringLiteral("ID: ") + s.PlayerIDCaption.Trimmed() + QStringLiteral(" (required)"));
    for (std::size_t n = 0; n < 5; ++n) {
        PlayerInfo[n]->setText(QStringLiteral("Info%1: ").arg(n + 1) + s.PlayerInfoCaptions[n].Trimmed());
        // Each IncludeClicked call below shows or hides the Required box and unticks it.
        Include[n]->setChecked(s.IncludePlayerInfo[n].Is("Y"));
        IncludeClicked(static_cast<int>(n));
    }
    AllowComments->setChecked(s.AllowComments.Is("Y"));
    // Set after the IncludeClicked calls, since those untick every Required box.
    for (std::size_t n = 0; n < 5; ++n) Required[n]->setChecked(s.RequirePlayerInfo[n].Is("Y"));
    TXT_CommentsBefore->setPlainText(QString(s.EntryCommentsBefore.Trimmed()).replace(CRLF, QStringLiteral("\n")));
    TXT_CommentsAfter->setPlainText(QString(s.EntryCommentsAfter.Trimmed()).replace(CRLF, QStringLiteral("\n")));
    // With no send-to address saved, the pool's contact address is proposed.
    TXT_SendTo->setText(s.SendToEmail.Trimmed().isEmpty() ? s.ContactEmail.Trimmed() : s.SendToEmail.Trimmed());
    // A Pool ID of 0 leaves the box empty, which stands for no ID.
    TXT_PoolID->setText(s.PoolID == 0 ? QString() : QString::number(s.PoolID));
    (s.ReceiptMode.Is("F") ? RB_ReceiptModeFile : RB_ReceiptModeMail)->setChecked(true);
    CB_PlayerCopy->setChecked(s.PlayerCopy.Is("Y"));
    (s.ScriptType.Is("P") ? RB_ScriptPerl : RB_ScriptASP)->setChecked(true);
    // Enables or disables the Perl path box to match the script type just set.
    ScriptTypeChosen();
    const QString method = s.WebDeployMethod.Trimmed();
    (method == QLatin1String("B") ? RB_WebBasic : method == QLatin1String("S") ? RB_WebSimple : RB_WebAdvanced)
        ->setChecked(true);
    MethodChosen();
    TXT_ScriptFile->setText(s.ScriptFile.Trimmed());
    TXT_DataFile->setText(s.DataFile.Trimmed());
    TXT_PerlBase->setText(s.PerlBase.Trimmed());
    TXT_ScriptPath->setText(s.ScriptPath.Trimmed());
    TXT_DataPath->setText(s.DataPath.Trimmed());
    // The stored web folder, or the pool's default, goes into the path box.
    PutPathInBox(TXT_WebFolderDir, ShownWebFolder(s), true);
    (s.TeamSelection.Is("P") ? RB_PointClick : RB_DropDown)->setChecked(true);
    CB_SaveSettings->setChecked(s.SaveWebSettings.Is("Y"));
    CB_IncludeOnPackage->setChecked(s.EntryPageInPackage.Is("Y"));
}

void Web::IncludeClicked(int n) {
    const auto i = static_cast<std::size_t>(n);
    // Required shows only beside a ticked Include, and every click unticks it, so it must be
    // chosen again after each change.
    Required[i]->setVisible(Include[i]->isChecked());
    Required[i]->setChecked(false);
}

void Web::ScriptTypeChosen() {
    const bool perl = RB_ScriptPerl->isChecked();
    TXT_PerlBase->setEnabled(perl);
    // The background role greys the box when Perl is not chosen.
    TXT_PerlBase->setBackgroundRole(perl ? QPalette::Base : QPalette::Button);
}

void Web::FillActualLabels() {
    // Path and name are joined as typed; "cgi-bin/" and "entry.pl" show "Actual:
    // cgi-bin/entry.pl".
    LAB_ActualScript->setText(QStringLiteral("Actual: ") + TXT_ScriptPath->text().trimmed() +
                              TXT_ScriptFile->text().trimmed());
    LAB_ActualData->setText(QStringLiteral("Actual: ") + TXT_DataPath->text().trimmed() + TXT_DataFile->text().trimmed());
}

// Shows the text, selects the text of a line edit or otherwise moves focus to the widget, and
// flags the step as failed. It returns false so checks can end with return Refuse(...).
bool Web::Refuse(const QString& text, QWidget* focus) {
    ctx_.iface.ShowMessage(text);
    if (auto* box = qobject_cast<QLineEdit*>(focus)) SelectAllText(box);
    else if (focus) focus->setFocus();
    stepError_ = true;
    return false;
}

bool Web::CheckOverview() {
    const QString sendTo = TXT_SendTo->text().trimmed();
    const QString invalid = QStringLiteral("E-mail address for picks to be sent to is invalid.") + CRLF + CRLF;
    // An empty address stops the step before any format check.
    if (sendTo.isEmpty()) return Refuse(QStringLiteral("E-mail address for picks to be sent to is required."), TXT_SendTo);
    // The switch word stands in the address's place (the page and script writers give it its
    // meaning); any other text must be an address.
    const QString switchWord = hooks_.hostedSwitchWord ? hooks_.hostedSwitchWord().trimmed() : QString();
    // Only text that differs from the hook's switch word is checked as an address; with no switch
    // word, every text is.
    if (switchWord.isEmpty() || sendTo != switchWord) {
        const qsizetype at = sendTo.indexOf(QLatin1Char('@'));
        if (at < 0 || sendTo.indexOf(QLatin1Char('.'), at) < 0)
            return Refuse(invalid + QStringLiteral("It should be in the format of 'yourname@yourdomain.com'."),
                          TXT_SendTo);
        for (QChar c : QStringLiteral("/\\:*\"<>|"))
            if (sendTo.contains(c))
                return Refuse(
                    invalid + QStringLiteral("An invalid character of '") + c + QStringLiteral("' was found."),
                    TXT_SendTo);
    }
    QString poolId = TXT_PoolID->text();
    while (poolId.endsWith(QLatin1Char(' '))) poolId.chop(1);
    if (!poolId.isEmpty()) {
        bool numeric = false;
        // Parsed as a double, so "2.5" counts as numeric and passes as at least 1, while "0.5" is
        // refused as below 1.
        const double value = poolId.trimmed().toDouble(&numeric);
        if (!numeric) return Refuse(QStringLiteral("The PoolID must be a numeric."), TXT_PoolID);
        if (value < 1) return Refuse(QStringLiteral("The PoolID must be greater than 0."), TXT_PoolID);
    }
    // Only the Basic method with Player Copy ticked is refused when the pool's RouteUsing is 4.
    if (Method() == QLatin1String("B") && CB_PlayerCopy->isChecked() && ctx_.pool.Setup.RouteUsing == 4)
        return Refuse(
            QStringLiteral("You have not defined a player information field that corresponds to an e-mail address.") +
                CRLF + CRLF +
                QStringLiteral("If you want your players to receive a copy of their picks you must also collect their "
                               "e-mail address.  You define a player information field as an e-mail address by "
                               "making it the Route Using field from the Player information on the Tournament "
                               "Options.") +
                CRLF + CRLF +
                QStringLiteral("Either go back and select a Route Using field or unselect the option to e-mail the "
                               "players a copy of their picks."),
            CB_PlayerCopy);
    if (RB_ReceiptModeMail->isChecked()) {
        const int answer = ctx_.iface.Ask(
            QStringLiteral("We highly recommend that you use the 'All Entries In One File' receipt mode instead of the "
                           "'Each Entry By Email' mode.") +
                CRLF + CRLF + QStringLiteral("The advantages to the file mode are:") + CRLF + CRLF +
                QStringLiteral("** You can load all the entries at one time instead of one by one") + CRLF +
                QStringLiteral("** You don't have to worry about possibly losing emails from your players in case of "
                               "delivery problems") +
                CRLF + CRLF + QStringLiteral("For more information, you can select the More Details button.") + CRLF +
                CRLF + QStringLiteral("Continue Anyway?"),
            BoxButtons::YesNo, BoxIcon::Question, QStringLiteral("Receipt Mode"), MsgNo);
        // Declining keeps the wizard on this step without a further message; stepError_ stops
        // Next.
        if (answer != MsgYes) {
            stepError_ = true;
            return false;
        }
    }
    return true;
}

bool Web::validatewebcomponents() {
    // The Perl path is checked only when Perl is chosen; the script file name is checked for both
    // script types.
    const QString perl = TXT_PerlBase->text().trimmed();
    if (RB_ScriptPerl->isChecked()) {
        if (perl.isEmpty()) return Refuse(QStringLiteral("The Perl bin path is required."), TXT_PerlBase);
        // The line is written into the script as it stands: only a path is let in.
        if (!perl.startsWith(QLatin1String("#!")) || !IsSafePathText(perl.mid(2)) || perl.size() < 3)
            return Refuse(QStringLiteral("The Perl bin path must start with #! followed by the path of Perl, for "
                                         "example #!/usr/bin/perl, and may hold only letters, digits, blanks and the "
                                         "characters . _ - / \\ : ~"),
                          TXT_PerlBase);
    }
    const QString file = TXT_ScriptFile->text().trimmed();
    if (file.isEmpty()) return Refuse(QStringLiteral("The script file name is required."), TXT_ScriptFile);
    // The name is refused unless IsSafeFileName accepts it, since it becomes a file name in the
    // web folder.
    if (!IsSafeFileName(file))
        return Refuse(QStringLiteral("The script file name may hold only letters, digits and the characters . _ -"),
                      TXT_ScriptFile);
    return true;
}

bool Web::validatedataoutput() {
    const QString file = TXT_DataFile->text().trimmed();
    if (file.isEmpty()) return Refuse(QStringLiteral("The data file name is required."), TXT_DataFile);
    if (!IsSafeFileName(file))
        return Refuse(QStringLiteral("The data file name may hold only letters, digits and the characters . _ -"),
                      TXT_DataFile);
    // The warning shows once per wizard run and does not stop the step.
    if (TXT_DataPath->text().trimmed().isEmpty() && !dataPathWarned_) {
        dataPathWarned_ = true;
        ctx_.iface.ShowMessage(
            QStringLiteral("No data path is set yet: the data file would be written beside the script, in the web "
                           "folder, where anyone could download it with every player's entry and contact details.") +
            CRLF + CRLF +
            QStringLiteral("On the next step, enter a data path on the server outside the web folder that the script "
                           "may write to."));
    }
    return true;
}

bool Web::CheckPaths() {
    // Each path must pass IsSafePathText; the first box that fails takes the focus.
    for (QLineEdit* box : {TXT_ScriptPath, TXT_DataPath})
        if (!IsSafePathText(box->text().trimmed()))
            return Refuse(QStringLiteral("A path may hold only letters, digits, blanks and the characters . _ - / \\ : ~"),
                          box);
    return true;
}

bool Web::CheckStep() {
    const QString m = Method();
    // The overview's send-to and Pool ID checks run for Simple and Basic only; Advanced hides
    // those boxes.
    if (step_ == 1 && m != QLatin1String("A")) return CheckOverview();
    if (step_ == 2 && m == QLatin1String("B") && CB_PlayerCopy->isChecked()) {
        const int route = ctx_.pool.Setup.RouteUsing;
        // RouteUsing values 1 to 3 map to Include boxes 0 to 2; with route 2, Include[1] must be
        // ticked.
        if (route >= 1 && route <= 3 && !Include[static_cast<std::size_t>(route - 1)]->isChecked())
            return Refuse(QStringLiteral("You have selected to have your players receive a copy of their picks, "
                                         "however, you are not including the e-mail address field on the entry page."),
                          Include[static_cast<std::size_t>(route - 1)]);
    }
    // Advanced steps 4, 5 and 6 are the script, data file and path pages.
    if (m == QLatin1String("A")) {
        if (step_ == 4) return validatewebcomponents();
        if (step_ == 5) return validatedataoutput();
        if (step_ == 6) return CheckPaths();
    }
    return true;
}

void Web::Next() {
    // Cleared first so that a refusal during CheckStep is seen even from a check that returns
    // true.
    stepError_ = false;
    if (!CheckStep() || stepError_) return;
    if (step_ == LastStep()) {
        // Simple writes no files: its settings are saved and the wizard closes.
        if (Method() == QLatin1String("S")) {
            SaveSettings();
            accept();
            return;
        }
        // The folder is checked only at Finish, where it is used.
        if (!validatewebfolderdir()) return;
        // The page background image goes into the entry page and the receipts as it stands: the
        // organiser hears when it is no plain address or path, and may keep it.
        const QString note = BackgroundImageNote(ctx_.pool.Report.ReportBackgroundImage.Trimmed());
        if (!note.isEmpty())
            ctx_.iface.ShowMessage(note + QStringLiteral("\n\nIt can be changed on the Web tab of Report Options."));
        GenerateComponents();
        SaveSettings();
        accept();
        return;
    }
    // Leaving the first step with Simple chosen calls warnPairingsNotFromTemplate.
    if (step_ == 0 && Method() == QLatin1String("S") && hooks_.warnPairingsNotFromTemplate)
        hooks_.warnPairingsNotFromTemplate();
    // The finished step's rung is struck out; Back clears the strike again.
    QFont struck = Rung[static_cast<std::size_t>(step_)]->font();
    struck.setStrikeOut(true);
    Rung[static_cast<std::size_t>(step_)]->setFont(struck);
    ++step_;
    Heading->setText(Rung[static_cast<std::size_t>(step_)]->text());
    MoveStepper();
    const QString m = Method();
    // The overview page's visible boxes and texts depend on the method, so they are set each time
    // it is reached.
    if (step_ == 1) SetOverviewText();
    if (step_ == LastStep()) {
        // The last page is filled before it is shown, and Next becomes Finish.
        SetGenerate();
        BUT_Next->setText(QStringLiteral("Finish"));
    }
    // Basic step 5 and Advanced step 8 are both Confirm Settings, so the summary is rebuilt from
    // the boxes as they stand.
    if ((m == QLatin1String("B") && step_ == 5) || (m == QLatin1String("A") && step_ == 8)) SetSummary();
    if (step_ == 3) {
        TXT_CommentsBefore->setFocus();
        TXT_CommentsBefore->selectAll();
    }
    // Advanced step 6 is Path Locations; the labels are refreshed because the file names may have
    // changed on the steps before.
    if (m == QLatin1String("A") && step_ == 6) FillActualLabels();
    ShowStepPanel();
    // On the last page Finish takes the focus, which the page left hidden would otherwise hand to
    // the folder box: the box shows the whole folder while it is not being edited.
    if (step_ == LastStep()) BUT_Next->setFocus();
    SetStepHelp();
    BUT_Back->setEnabled(true);
}

void Web::Back() {
    // Nothing happens on step 0, where Back is disabled anyway.
    if (step_ == 0) return;
    --step_;
    Heading->setText(Rung[static_cast<std::size_t>(step_)]->text());
    ShowStepPanel();
    SetStepHelp();
    if (step_ == 3) {
        TXT_CommentsBefore->setFocus();
        TXT_CommentsBefore->selectAll();
    }
    // Any step reached by Back is before the last, so Next gets its caption back.
    BUT_Next->setText(QStringLiteral("Next >"));
    QFont plain = Rung[static_cast<std::size_t>(step_)]->font();
    plain.setStrikeOut(false);
    // Clears the strike-out on the step returned to, which Next put there.
    Rung[static_cast<std::size_t>(step_)]->setFont(plain);
    MoveStepper();
    BUT_Back->setEnabled(step_ > 0);
}

void Web::SetOverviewText() {
    const QString m = Method();
    const QString intro = QStringLiteral("The Deploy via Web tool provides you with the necessary web components to "
                                         "implement your own web-based entry system.");
    // Simple and Basic collect entries through the hosted service, so only they show the send-to,
    // Pool ID and receipt boxes.
    const bool hosted = m != QLatin1String("A");
    for (QWidget* w : std::initializer_list<QWidget*>{LAB_SendTo, TXT_SendTo, LAB_PoolID, TXT_PoolID, LAB_Optional,
                                                      RB_ReceiptModeFile, RB_ReceiptModeMail, CB_PlayerCopy})
        w->setVisible(hosted);
    // The third text, on the script component, is shown only for Advanced.
    LAB_Info3->setVisible(!hosted);
    if (m == QLatin1String("B")) {
        LAB_Info1->setText(intro);
        LAB_Info2->setText(QStringLiteral(
            "A web page entry sheet will be generated by the program automatically using all of the pool options you "
            "have chosen.  You will post this page to your web site and direct your players to the appropriate URL "
            "where you place the page.  Your players will make their picks and the entries can then be collected by "
            "using the Remote... Load Web Picks menu."));
    } else if (m == QLatin1String("S")) {
        LAB_Info1->setText(intro);
        LAB_Info2->setText(QStringLiteral("With the Simple method, your players will use a common entry page on the ") +
                           ctx_.iface.ProgramName() +
                           QStringLiteral(" web site to make their selections.  This page will collect the player's "
                                          "name, e-mail address, PoolID (optional) and picks.  ") +
                           QStringLiteral("The entries can then be collected by using the Remote... Load Web Picks menu."));
    } else {
        // The intro's final '.' is dropped before ".  There are 2 components:" is added.
        LAB_Info1->setText(intro.chopped(1) + QStringLiteral(".  There are 2 components:"));
        LAB_Info2->setText(QStringLiteral(
            "Web Page Entry Sheet - This HTML page is generated by the program automatically using all of the pool "
            "options you have chosen.  You will post this page to your web site and direct your players to the "
            "appropriate URL where you place the page.  However, this page alone is not enough.  It must also "
            "interact with a web script to process the player picks and write them to a file."));
        LAB_Info3->setText(QStringLiteral(
            "Web Script - This file is also generated by the program automatically and is called by the HTML page "
            "referenced above.  This script will process the player picks and write them to a file that you will "
            "later download and import directly into your pool file.  The web script can either be created as an "
            "Active Server Page (ASP) or a Perl 5 script depending on what works best for your web server "
            "environment.  This script must be placed in a location on your web server that allows files to be "
            "executed and it also must be able to write data to a file on the web server."));
    }
}

WebChoices Web::Choices() const {
    WebChoices c;
    c.webFolder = TXT_WebFolderDir->text().trimmed();
    for (std::size_t n = 0; n < 5; ++n) {
        c.includeInfo[n] = Include[n]->isChecked();
        // Required counts only with Include, so a hidden Required never takes effect.
        c.requireInfo[n] = Include[n]->isChecked() && Required[n]->isChecked();
    }
    c.allowComments = AllowComments->isChecked();
    // Breaks are stored as CRLF, the form the pool keeps them in; LoadData turns them back into
    // "\n".
    c.commentsBefore = BoxText(TXT_CommentsBefore).trimmed().replace(QLatin1Char('\n'), CRLF);
    c.commentsAfter = BoxText(TXT_CommentsAfter).trimmed().replace(QLatin1Char('\n'), CRLF);
    c.sendTo = TXT_SendTo->text().trimmed();
    QString poolId = TXT_PoolID->text().trimmed();
    // The box has passed CheckOverview, so it is empty or a number of at least 1; "2.7" becomes 2.
    c.poolId = poolId.isEmpty() ? 0 : static_cast<int>(poolId.toDouble());
    c.receiptMode = RB_ReceiptModeFile->isChecked() ? QStringLiteral("F") : QStringLiteral("M");
    c.playerCopy = CB_PlayerCopy->isChecked();
    c.method = Method();
    // Any script type but Perl is stored as "A".
    c.scriptType = RB_ScriptPerl->isChecked() ? QStringLiteral("P") : QStringLiteral("A");
    c.perlBase = TXT_PerlBase->text().trimmed();
    c.scriptFile = TXT_ScriptFile->text().trimmed();
    c.dataFile = TXT_DataFile->text().trimmed();
    c.scriptPath = TXT_ScriptPath->text().trimmed();
    c.dataPath = TXT_DataPath->text().trimmed();
    c.teamSelection = RB_PointClick->isChecked() ? QStringLiteral("P") : QStringLiteral("D");
    return c;
}

void Web::SetSummary() {
    LB_Summary->clear();
    LB_Summary->setHeaderLabels({QStringLiteral("Summary")});
    const SetupRecord& s = ctx_.pool.Setup;
    std::array<QString, 5> captions;
    for (std::size_t n = 0; n < 5; ++n) captions[n] = s.PlayerInfoCaptions[n].Trimmed();
    for (const QString& line : WebSummaryLines(Choices(), s.PlayerIDCaption.Trimmed(), captions))
        LB_Summary->addTopLevelItem(new QTreeWidgetItem(QStringList{line}));
    // The column first fits its longest line; that width is kept for FitSummaryColumn.
    LB_Summary->resizeColumnToContents(0);
    summaryWidth_ = LB_Summary->columnWidth(0);
    FitSummaryColumn();
}

void Web::FitSummaryColumn() {
    // Called again when the list's width changes (its scroll range does): the bar follows.
    const int wanted = std::max(summaryWidth_, LB_Summary->viewport()->width());
    if (LB_Summary->columnWidth(0) != wanted) LB_Summary->setColumnWidth(0, wanted);
}

QString Web::ReminderText(const QString& method) const {
    // The collect sentence depends on the receipt mode chosen on the overview page.
    const bool oneFile = RB_ReceiptModeFile->isChecked();
    const QString collect =
        oneFile ? QStringLiteral("To collect your entries, use the Load Web Picks (From ") + hooks_.serviceSiteName +
                      QStringLiteral(") feature to import them all directly into your pool at once.")
                : QStringLiteral("When your players send you their pick sheet email, use the Load Web Picks (From an "
                                 "E-mail) feature to import them directly into your pool.");
    QString text;
    // The Simple text ends with the collect sentence; the URL itself is shown in its own box.
    if (method == QLatin1String("S")) {
        text = QStringLiteral("Now all you have to do is tell your players to go to the following URL to make their "
                              "picks.  (You should copy and paste it to make sure it is provided correctly!)") +
               CRLF + CRLF + collect;
        return text.trimmed();
    }
    // The page's file name is "tournamententry" plus the pool's HTML extension.
    const QString extension = ctx_.pool.Report.HtmlExtension.Trimmed();
    const QString lf2 = QStringLiteral("\n\n");
    text = QStringLiteral("After the components are created, don't forget to do the following:") + lf2 +
           QStringLiteral("  1) Place the tournamententry") + extension +
           QStringLiteral(" file on your web server and inform your players of the page location.");
    if (method == QLatin1String("A")) {
        // With no script or data path, the text points to the HTML page's location instead of a
        // folder.
        const QString path = TXT_ScriptPath->text().trimmed();
        const QString dataPath = TXT_DataPath->text().trimmed();
        text += lf2 + QStringLiteral("  2) Place the ") + TXT_ScriptFile->text().trimmed() + QStringLiteral(" ") +
                (RB_ScriptASP->isChecked() ? QStringLiteral("ASP") : QStringLiteral("Perl")) +
                (path.isEmpty()
                     ? QStringLiteral(" script file in the same location as the HTML page above.")
                     : QStringLiteral(" script file in the ") + path + QStringLiteral(" folder on your web server.")) +
                lf2 + QStringLiteral("  Make sure this file has execute permissions on the server.") + lf2 +
                QStringLiteral("  3) When you are ready to import the player picks, retrieve the ") +
                TXT_DataFile->text().trimmed() +
                (dataPath.isEmpty()
                     ? QStringLiteral(" file from the web server at the same location as the HTML page above.  ")
                     : QStringLiteral(" file from the web server in the ") + dataPath + QStringLiteral(" folder.  ")) +
                QStringLiteral(
                    "Then use the Load Web Picks (From A File) feature to import them directly into "
                    "your pool.");
    } else {
        // Basic has one step after placing the page: collecting the entries.
        text += lf2 + QStringLiteral("  2) ") + collect;
    }
    text += lf2 + QStringLiteral(
                      "IMPORTANT: Don't forget to disable your entry page when the tournament starts so "
                      "that players cannot enter picks after the games have begun.");
    return text.trimmed();
}

int Web::ReminderHeight(const QString& text) const {
    const QMargins page = F_Pub[9]->layout()->contentsMargins();
    // The page's usable width is the stack's width less the page layout's margins.
    const int width = Panels->width() - page.left() - page.right();
    // A rectangle of the page's width and a large height lets the text wrap at the width alone, so
    // the height returned is that of all its lines.
    const QRect lines =
        LAB_Reminder->fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap, text);
    return lines.height() + 2 * LAB_Reminder->margin();
}

void Web::showEvent(QShowEvent* event) {
    // Runs on the first show only; reminderRoom_ stays nonzero afterwards.
    if (reminderRoom_ == 0) {
        // The last page of the Basic and Advanced methods is as high from the first page on as the
        // Advanced reminder needs with the names as they stand, and a line or two to spare for the
        // names typed on the way: reaching it does not grow the wizard, and the reminder shows whole.
        layout()->activate();
        reminderRoom_ = std::max(kReminderLeast, ReminderHeight(ReminderText(QStringLiteral("A"))) +
                                                     2 * LAB_Reminder->fontMetrics().lineSpacing());
        LAB_Reminder->setMinimumHeight(reminderRoom_);
        // Laid out again now, before the wizard first shows: the pages' layouts up to the window's.
        for (QWidget* w = LAB_Reminder->parentWidget(); w && w != this; w = w->parentWidget()) {
            if (w->layout()) w->layout()->invalidate();
            w->updateGeometry();
        }
        layout()->activate();
    }
    QDialog::showEvent(event);
}

void Web::SetGenerate() {
    const QString m = Method();
    const bool simple = m == QLatin1String("S");
    const bool oneFile = RB_ReceiptModeFile->isChecked();
    // The folder box is hidden for Simple, which writes no files; Simple's URL box, buttons and
    // warning show only then.
    Frame_Folder->setVisible(!simple);
    for (QWidget* w : std::initializer_list<QWidget*>{TXT_SimpleURL, BUT_Copy, BUT_ViewPage, LAB_SimpleReminder})
        w->setVisible(simple);
    const QString text = ReminderText(m);
    if (simple) {
        // Simple uses a fixed minimum height in place of the room kept for the longer texts.
        LAB_Reminder->setMinimumHeight(95);  // 1425 twips
        // A TemplateID of 100 or more says "Quadrant"; lower values say "Region".
        const QString regionWord = ctx_.pool.Setup.TemplateID >= 100 ? QStringLiteral("Quadrant") : QStringLiteral("Region");
        LAB_SimpleReminder->setText(
            QStringLiteral("Before loading any player picks, be sure to download the pairings from the web (including "
                           "the ") +
            regionWord +
            QStringLiteral(" matchups) to make sure your pool setup matches the pool setup used by the Simple entry "
                           "page.") +
            CRLF + CRLF + QStringLiteral("Otherwise, the player picks will not import correctly."));
        // With no buildEntryUrl hook the URL box is left empty.
        TXT_SimpleURL->setPlainText(hooks_.buildEntryUrl ? hooks_.buildEntryUrl(TXT_SendTo->text().trimmed(),
                                                                               TXT_PoolID->text().trimmed(),
                                                                               CB_PlayerCopy->isChecked(), oneFile)
                                                         : QString());
    } else {
        // Names longer than the room kept for them make the page, and with it the wizard, higher.
        LAB_Reminder->setMinimumHeight(std::max({kReminderLeast, reminderRoom_, ReminderHeight(text)}));
    }
    LAB_Reminder->setText(text);
}

bool Web::validatewebfolderdir() {
    QString folder = TXT_WebFolderDir->text().trimmed();
    // Trailing separators are dropped but a single character is kept, so "C:/web//" becomes
    // "C:/web" and "/" stays "/".
    if (folder.isEmpty()) return Refuse(QStringLiteral("Folder name is required."), TXT_WebFolderDir);
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))) folder.chop(1);
    // The box is given the cleaned text, which Choices later reads as the web folder.
    TXT_WebFolderDir->setText(folder);
    // The folder proposed for a pool without one of its own is made when it is not there yet.
    if (!QFileInfo(folder).isDir() && QDir::cleanPath(folder) == QDir::cleanPath(DefaultWebFolder(ctx_.pool.Setup)))
        MakeDefaultWebFolder(ctx_.pool.Setup);
    if (!QFileInfo(folder).isDir()) return Refuse(QStringLiteral("Not a valid folder name."), TXT_WebFolderDir);
    return true;
}

QString Web::CheckNumberToWrite(const WebChoices& choices) {
    // The number the hook gives now, empty when there is no hook.
    const QString current = hooks_.validNumber ? hooks_.validNumber() : QString();
    // The page the players have and the script must carry one number; only the Advanced method
    // writes a script that compares it.
    if (choices.method != QLatin1String("A")) return current;
    // The page and script already in the web folder are searched for the number they carry.
    const QString folder = choices.webFolder + QLatin1Char('/');
    const PublishedCheckNumber published =
        FindPublishedCheckNumber(folder + QStringLiteral("tournamententry") + ctx_.pool.Report.HtmlExtension.Trimmed(),
                                 folder + choices.scriptFile);
    // With no published number, or the same one, nothing is asked.
    if (published.number.isEmpty() || published.number == current) return current;
    const QString n = published.number;
    const QString lf2 = QStringLiteral("\n\n");
    const int answer = ctx_.iface.Ask(
        (published.fromPage ? QStringLiteral("The entry page in the web folder carries the check number ")
                            : QStringLiteral("The entry script in the web folder carries the check number ")) +
            n + QStringLiteral(", but the entry page and script made now would carry ") + current +
            QStringLiteral(".  The script refuses every entry from a page of another number.") + lf2 +
            QStringLiteral("Keep the published number ") + n + QStringLiteral("?") + lf2 +
            QStringLiteral("Yes: the new entry page and script carry ") + n +
            QStringLiteral(", and the page your players already have goes on working.") + lf2 +
            QStringLiteral("No: they carry ") + current +
            QStringLiteral(".  Then publish both files again, the entry page and the script, so that your players "
                           "use the new page."),
        BoxButtons::YesNo, BoxIcon::Question, windowTitle(), MsgYes);
    // Yes is the default and keeps the published number; only No writes the current one.
    return answer == MsgNo ? current : n;
}

void Web::GenerateComponents() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    WebChoices choices = Choices();
    // The check number is settled before anything is written, so the page and script carry the
    // same one.
    choices.checkNumber = CheckNumberToWrite(choices);
    const QString failed = QStringLiteral("An error occurred trying to generate the web components.");
    if (hooks_.pairingsIncomplete)
        ctx_.iface.ShowMessage(QStringLiteral("Not all of the pairings have been entered yet so a generic entry page "
                                              "will be created notifying players that the entry sheet is not yet "
                                              "ready."));
    // An empty result means no page was written; the failure message appears only when the hook
    // itself is missing.
    const QString page = hooks_.writeEntryPage ? hooks_.writeEntryPage(choices) : QString();
    if (page.isEmpty()) {
        ctx_.iface.SetMousePointer(PointerDefault);
        if (!hooks_.writeEntryPage) ctx_.iface.ShowMessage(failed);
        return;
    }
    const QString folder = choices.webFolder;
    // The page's upload is offered first; the script's is offered only when that upload took
    // place.
    bool uploaded = hooks_.offerFtpUpload &&
                    hooks_.offerFtpUpload(folder + QLatin1Char('/') + page, 99, QStringLiteral("Tournament Entry"));
    if (choices.method == QLatin1String("A")) {
        const QString script = folder + QLatin1Char('/') + choices.scriptFile;
        // Any old script is removed before the new one is written.
        RemoveFile(script);
        EntryScriptValues v = EntryScriptValuesOf(ctx_.pool);
        v.perlLine = choices.perlBase;
        // Path and data file name are joined as typed, as in the "Actual:" label.
        v.dataFile = choices.dataPath + choices.dataFile;
        v.sendTo = choices.sendTo;
        v.validNumber = choices.checkNumber;
        v.hostedSwitchWord = hooks_.hostedSwitchWord ? hooks_.hostedSwitchWord() : QString();
        v.allowComments = choices.allowComments;
        v.infoIncluded = choices.includeInfo;
        v.infoRequired = choices.requireInfo;
        QString error;
        const bool written = choices.scriptType == QLatin1String("P") ? WritePerlEntryScript(script, v, &error)
                                                                        : WriteAspEntryScript(script, v, &error);
        // A failed write shows the general message followed by the writer's own error text.
        if (!written) {
            ctx_.iface.SetMousePointer(PointerDefault);
            ctx_.iface.ShowMessage(failed + error);
            return;
        }
        if (uploaded) uploaded = hooks_.offerFtpUpload(script, 100, QStringLiteral("Pick Sheet Script"));
    }
    // The status bar says where the page (and the script) went.
    ctx_.iface.SetStatusWritten(QStringLiteral("Web components"), folder);
    const FtpSettingsFields& ftp = ctx_.pool.Setup.FtpSettings;
    // The page opens in the browser only after an upload with FtpSettings' Launch set to "Y";
    // otherwise the folder is opened.
    if (!uploaded || !ftp.Launch.Is("Y"))
        ctx_.iface.OpenDocument(folder, 1, QStringLiteral("EXPLORE"));
    else
        ctx_.iface.OpenInBrowser(ftp.RelatedUrl.Trimmed() + QLatin1Char('/') + page);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Web::SaveSettings() {
    SetupRecord& s = ctx_.pool.Setup;
    // With saving off, only the flag is stored; the pool is marked changed only when the flag was
    // "Y" before.
    if (!CB_SaveSettings->isChecked()) {
        if (s.SaveWebSettings.Is("Y")) ctx_.pool.PoolChanged = true;
        s.SaveWebSettings.Set(QStringLiteral("N"));
        return;
    }
    const WebChoices c = Choices();
    const auto yn = [](bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); };
    s.SaveWebSettings.Set(QStringLiteral("Y"));
    // Saving on always marks the pool changed, even when nothing differs.
    ctx_.pool.PoolChanged = true;
    for (std::size_t n = 0; n < 5; ++n) {
        s.IncludePlayerInfo[n].Set(yn(Include[n]->isChecked()));
        // Required is stored from its box as it stands; Choices is what masks it with Include for
        // the page.
        s.RequirePlayerInfo[n].Set(yn(Required[n]->isChecked()));
    }
    s.AllowComments.Set(yn(c.allowComments));
    s.EntryCommentsBefore.Set(c.commentsBefore);
    s.EntryCommentsAfter.Set(c.commentsAfter);
    s.SendToEmail.Set(c.sendTo);
    s.ScriptFile.Set(c.scriptFile);
    s.DataFile.Set(c.dataFile);
    s.PerlBase.Set(c.perlBase);
    s.ScriptPath.Set(c.scriptPath);
    s.DataPath.Set(c.dataPath);
    s.WebFolder.Set(c.webFolder);
    // Fits int16_t, because the box holds at most 4 digits.
    s.PoolID = static_cast<int16_t>(c.poolId);
    s.ReceiptMode.Set(c.receiptMode);
    s.PlayerCopy.Set(yn(c.playerCopy));
    s.ScriptType.Set(c.scriptType);
    s.WebDeployMethod.Set(c.method);
    s.TeamSelection.Set(c.teamSelection);
    s.EntryPageInPackage.Set(yn(CB_IncludeOnPackage->isChecked()));
}

void Web::BrowseWebFolder() {
    QString folder = ctx_.iface.BrowseForFolder(
        this, QStringLiteral("Choose the folder where your web components will be created:"));
    // An empty answer, from a cancelled browse, leaves the box as it was.
    if (folder.isEmpty()) return;
    // One trailing separator is dropped, keeping a lone "/".
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))) folder.chop(1);
    PutPathInBox(TXT_WebFolderDir, folder.trimmed(), true);
}

void Web::CopyAddress() {
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard is cleared before the URL is set.
    clipboard->clear();
    clipboard->setText(BoxText(TXT_SimpleURL).trimmed());
    ctx_.iface.ShowMessage(QStringLiteral(
        "The URL has been copied to your clipboard so you can now paste it into an email message."));
}

void Web::ViewPage() {
    // The Simple URL is opened as the box shows it, trimmed.
    ctx_.iface.OpenInBrowser(BoxText(TXT_SimpleURL).trimmed());
}

}  // namespace kv
