#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace kv {

struct AppContext;

// The wizard's choices as its controls hold them when Finish is pressed: what the entry page
// writer and the script writers are given.
struct WebChoices {
    QString webFolder;
    std::array<bool, 5> includeInfo{};
    std::array<bool, 5> requireInfo{};
    bool allowComments = false;
    QString commentsBefore, commentsAfter;  // lines joined by CR LF
    QString sendTo;
    int poolId = 0;
    QString receiptMode;  // "F" or "M"
    bool playerCopy = false;
    QString method;  // "S", "B" or "A"
    QString scriptType;  // "P" or "A"
    QString perlBase, scriptFile, dataFile, scriptPath, dataPath;
    QString teamSelection;  // "D" or "P"
    // The check number the page posts as VALID and the script compares: the preferences' number,
    // or the one already published in the web folder when the organiser keeps it. Set at Finish.
    QString checkNumber;
};

// What the wizard reaches outside this module; the program installs them.
struct WebHooks {
    // Set by ShowDeployWeb: not every team of the pairings is entered.
    bool pairingsIncomplete = false;
    std::function<void()> warnPairingsNotFromTemplate;
    // The hosted entry page address of the pool's template for its entry style; empty: the
    // Simple method is not offered.
    std::function<QString()> simpleEntryAddress;
    // The hosted entry address for the Simple method (send-to, pool id, player copy, one file).
    std::function<QString(const QString&, const QString&, bool, bool)> buildEntryUrl;
    // The hosted service's site name, as the Load Web Picks menu names it.
    QString serviceSiteName;
    // The preferences' check number for the generated entry pages (drawn and stored when there is
    // none yet); the hosted service's switch word.
    std::function<QString()> validNumber;
    std::function<QString()> hostedSwitchWord;
    // Writes the entry page into choices.webFolder; its file name, or empty after its own message.
    std::function<QString(const WebChoices&)> writeEntryPage;
    // Offers the upload of one file (output choice 99 the page, 100 a script); true when it went.
    std::function<bool(const QString& fileSpec, int outputChoice, const QString& title)> offerFtpUpload;
};

// "Deploy via Web": the wizard that publishes the pool's pick entry by one of three methods,
// checks each step, stores the pool's web deployment settings and generates the components.
class Web : public QDialog {
    Q_OBJECT
public:
    Web(AppContext& ctx, WebHooks hooks, QWidget* parent = nullptr);

    // Step labels, the arrow beside the current one and the current step's name.
    std::array<QLabel*, 10> Rung{};
    QLabel* Stepper;
    QLabel* Heading;
    QStackedWidget* Panels;
    std::array<QWidget*, 10> F_Pub{};
    // 0: method
    QRadioButton* RB_WebSimple;
    QRadioButton* RB_WebBasic;
    QRadioButton* RB_WebAdvanced;
    QLabel* LAB_SimpleNote;
    QLabel* LAB_BasicNote1;
    QLabel* LAB_BasicNote2;
    // 1: overview
    QLabel* LAB_Info1;
    QLabel* LAB_Info2;
    QLabel* LAB_Info3;
    QLabel* LAB_SendTo;
    QLineEdit* TXT_SendTo;
    QLabel* LAB_PoolID;
    QLineEdit* TXT_PoolID;
    QLabel* LAB_Optional;
    QRadioButton* RB_ReceiptModeFile;
    QRadioButton* RB_ReceiptModeMail;
    QCheckBox* CB_PlayerCopy;
    QPushButton* BUT_Details;
    // 2: player information
    QLabel* PlayerIDLAB;
    std::array<QLabel*, 5> PlayerInfo{};
    std::array<QCheckBox*, 5> Include{};
    std::array<QCheckBox*, 5> Required{};
    QCheckBox* AllowComments;
    // 3: comments
    QPlainTextEdit* TXT_CommentsBefore;
    QPlainTextEdit* TXT_CommentsAfter;
    QPushButton* BUT_BeforeSample;
    QPushButton* BUT_AfterSample;
    // 4: web script
    QRadioButton* RB_ScriptASP;
    QRadioButton* RB_ScriptPerl;
    QLineEdit* TXT_PerlBase;
    QLineEdit* TXT_ScriptFile;
    // 5: data file
    QLineEdit* TXT_DataFile;
    // 6: path locations
    QLineEdit* TXT_ScriptPath;
    QLineEdit* TXT_DataPath;
    QLabel* LAB_ActualScript;
    QLabel* LAB_ActualData;
    // 7: entry sheet style
    QRadioButton* RB_DropDown;
    QRadioButton* RB_PointClick;
    // 8: summary
    QTreeWidget* LB_Summary;
    // 9: generate
    QLabel* LAB_Reminder;
    QLabel* LAB_SimpleReminder;
    QPlainTextEdit* TXT_SimpleURL;
    QPushButton* BUT_ViewPage;
    QPushButton* BUT_Copy;
    QGroupBox* Frame_Folder;
    QLineEdit* TXT_WebFolderDir;
    QPushButton* CB_WebFolderDir;
    QCheckBox* CB_SaveSettings;
    QCheckBox* CB_IncludeOnPackage;

    QPushButton* BUT_Help;
    QPushButton* BUT_Cancel;
    QPushButton* BUT_Back;
    QPushButton* BUT_Next;

    int CurrentStep() const { return step_; }
    QString Method() const;  // "S", "B" or "A"
    WebChoices Choices() const;

    void LoadData();
    void SaveSettings();
    void SetOverviewText();
    void SetSummary();
    void SetGenerate();
    bool validatewebfolderdir();
    bool validatewebcomponents();
    bool validatedataoutput();
    void GenerateComponents();
    void Next();
    void Back();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPanels();
    void ResetStepLabels();
    void MethodChosen();
    void ShowStepPanel();
    void SetStepHelp();
    int LastStep() const;
    int PanelOfStep(int step) const;
    bool CheckStep();
    bool CheckOverview();
    bool CheckPaths();
    bool Refuse(const QString& text, QWidget* focus);
    void IncludeClicked(int n);
    void ScriptTypeChosen();
    void FillActualLabels();
    void BrowseWebFolder();
    void CopyAddress();
    void ViewPage();
    void MoveStepper();
    // The last page's reminder of a method ("S", "B" or "A"), and the height it takes on the page.
    QString ReminderText(const QString& method) const;
    int ReminderHeight(const QString& text) const;
    // The Summary list's column: as wide as its longest line, and at least as wide as the list.
    void FitSummaryColumn();
    // The check number the components get: the preferences' one, or, when the entry page (else the
    // script) already in the web folder carries another and the organiser keeps it, that one.
    QString CheckNumberToWrite(const WebChoices& choices);

    AppContext& ctx_;
    WebHooks hooks_;
    QGridLayout* rungs_;
    int step_ = 0;
    bool stepError_ = false;
    bool dataPathWarned_ = false;
    // The reminder's least height (3585 twips), and the room kept for it once the wizard is shown.
    static constexpr int kReminderLeast = 239;
    int reminderRoom_ = 0;
    // The width of the Summary list's longest line.
    int summaryWidth_ = 0;
};

// The Summary list's lines for the wizard's choices (Basic or Advanced).
QStringList WebSummaryLines(const WebChoices& choices, const QString& playerIdCaption,
                            const std::array<QString, 5>& infoCaptions);

}  // namespace kv
