#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace kv {

struct AppContext;

// What OK changes outside the preferences: the main window's bars, and the bracket's custom
// pointer when its file changed. The background and the recolouring follow in the caller.
struct PrefsHooks {
    std::function<void()> applyBars;
    std::function<void()> setBracketCursor;
};

// View > Preferences: the per-user preferences on four tabs. Every tab but Confirmation is checked
// before it is left and before OK; nothing reaches the preferences before OK.
class Prefs : public QDialog {
    Q_OBJECT
public:
    Prefs(AppContext& ctx, PrefsHooks hooks, QWidget* parent = nullptr);

    // The tab shown: "D" Display, "C" Confirmation, "T" Tools, "X" Connection.
    QString PrefsTab = "D";
    // True after OK stored a custom pointer file other than the one before.
    bool PointerFileChanged = false;
    // The custom pointer file chosen while the dialog is open.
    QString PointerFile;
    // The pointer number the test area shows (1, 2, 3, 5, 10 or 99).
    int TestPointer = 1;

    void LoadPrefs();
    void SavePrefs();
    // Each shows its first failure, focuses the box and returns false.
    bool ValidatePrefs();
    bool ValidateTools();
    bool ValidateInternetPrefs();

    QTabBar* PrefStrip;
    QStackedWidget* Frames;
    // Display
    QCheckBox* Tool_Bar;
    QComboBox* ToolBar_Style;
    QComboBox* CB_Pick_Style;
    QCheckBox* Status_Bar;
    QCheckBox* C_StandingsStatus;
    QCheckBox* C_CarryForwardWrong;
    QCheckBox* Display_Favorite;
    QLineEdit* Favorite_Team;
    QRadioButton* RB_GridDefault;
    QRadioButton* RB_GridColor;
    QRadioButton* RB_GridImage;
    QPushButton* BUT_GridColor;
    QLineEdit* TXT_BackgroundImage;
    QPushButton* BUT_BrowseForImage;
    QComboBox* CB_Pointer;
    QPushButton* BUT_IconBrowse;
    QLabel* MouseIconPix;
    QLabel* MouseTest;
    // Confirmation
    QCheckBox* C_DeletePlayerConfirmation;
    QCheckBox* C_OrgFolder;
    QCheckBox* C_DeleteSiteConfirmation;
    QCheckBox* C_NetworkEntry;
    QCheckBox* C_OrgEntry;
    QCheckBox* C_WarnTurnOnAutosave;
    QCheckBox* C_WarnNetworkerProcessTwice;
    QCheckBox* C_WarnRemoteProcessTwice;
    QCheckBox* C_WarnWebProcessTwice;
    QCheckBox* C_WarnConvert;
    QCheckBox* C_NoBrowser;
    QCheckBox* C_NoTextEditor;
    QCheckBox* C_MailWarning;
    QCheckBox* C_WarnAttach;
    QCheckBox* C_ImportStatsWarning;
    QCheckBox* C_WarnNotFromPairingsTemplate;
    QCheckBox* C_WarnBracketFit;
    // Tools
    QRadioButton* RB_DefaultBrowser;
    QRadioButton* RB_CustomBrowser;
    QLineEdit* TXT_Browser;
    QPushButton* BUT_WebBrowse;
    QCheckBox* C_DisplayPrintit;
    QComboBox* CB_ReportDefault;
    QCheckBox* C_DisplayPrinter;
    QComboBox* CB_WebDisplay;
    QRadioButton* RB_DefaultTextEditor;
    QRadioButton* RB_CustomTextEditor;
    QLineEdit* TXT_TextEditor;
    QPushButton* BUT_TextEditorBrowse;
    QCheckBox* Autosave;
    QLineEdit* AutoSavePlayers;
    QComboBox* MailType;
    QComboBox* CB_AttachType;
    // Connection
    QComboBox* CB_AccessType;
    QLineEdit* TXT_Proxy;
    QLineEdit* TXT_ProxyUserName;
    QLineEdit* TXT_ProxyPassword;
    QLineEdit* TXT_Timeout;
    // The download server's address ("Download Server Address"), as the link of a players' mail
    // and the bracket downloads use it.
    QLineEdit* TXT_DownloadServer;

    QPushButton* BUT_Ok;

    // The swatch's colour.
    QColor GridColor() const { return gridColour_; }

private:
    QWidget* BuildDisplay();
    QWidget* BuildConfirmation();
    QWidget* BuildTools();
    QWidget* BuildConnection();
    void TabChanged(int index);
    bool ValidateTab(const QString& tab);
    void Ok();
    void PointerClicked();
    void AutosaveClicked();
    void ChooseColour();
    void BrowseProgram(QLineEdit* box, const QString& title);
    void BrowseImage();
    void BrowsePointer();
    void SetSwatch(const QColor& colour);
    void LoadPointerPicture(const QString& path);
    bool Refuse(const QString& message, QLineEdit* box);
    // A stored path is shown whole or not at all (the box says why, naming the setting); one the
    // box could not show is stored again as it was, unless the user put another path in its place.
    void LoadPath(QLineEdit* box, const QString& setting, const QString& stored);
    QString PathToStore(QLineEdit* box, const QString& stored) const;

    AppContext& ctx_;
    PrefsHooks hooks_;
    bool loading_ = false;
    bool reverting_ = false;
    int shown_ = 0;
    QColor gridColour_;
    QPixmap customPicture_;
    QList<QLineEdit*> unshownPaths_;
};

}  // namespace kv
