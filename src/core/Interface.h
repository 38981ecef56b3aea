#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/HelpTopics.h"
#include "core/ProgramSettings.h"
#include "core/UserInterface.h"

class QObject;

namespace kv {

inline constexpr const char* kProgramNamePro = "Korvalt Pro";
inline constexpr const char* kProgramNameRemote = "Korvalt Remote";
// The version line of the pool manager's About window, and of the remote program's (two blanks
// before the number).
inline constexpr const char* kVersionLabel = "Version 2002a";
inline constexpr const char* kRemoteVersionLabel = "Version  2002a";
// The maker's web site as the programs name it where they have no address for it.
inline constexpr const char* kProductSiteName = "the Korvalt Web Site";

// The procedures through which every window and module talks to the user and the desktop:
// message boxes, the pointer, status and progress text, the working window, warnings, file
// and folder choosers, opening documents, help and sounds.
class Interface {
public:
    Interface(UserInterface& ui, const ProgramSettings& settings, QString programName = kProgramNamePro);

    UserInterface& Ui() { return ui_; }
    const QString& ProgramName() const { return programName_; }
    // The title of the message boxes: the program name and " Message".
    QString MessageTitle() const { return programName_ + QStringLiteral(" Message"); }

    // State read by callers after a call.
    int MessageResult = 0;
    // The topic ShowHelp "Sensative" opens; only the constants of the topic table.
    help::Topic HelpContextID = help::None;
    QString WarningKey;
    int WorkingWindowOpen = 0;  // -1 while the working window is up
    int WorkingCancelled = 0;   // -1 after Cancel was pressed
    QString WorkingStartText;
    // A failure to open a page or a text file points to the preferences' custom programs; off in
    // a program without preferences.
    bool PreferencesHint = true;

    void ShowMessage(const QString& text);
    void ShowError(const QString& text);
    void ShowStartupError(const QString& text);

    // A question box titled with the program name; the answer is returned and kept in
    // MessageResult. The pointer rule of the message boxes applies.
    int Ask(const QString& text, BoxButtons buttons, BoxIcon icon = BoxIcon::Question, const QString& title = {},
            int defaultButton = 0);

    int MousePointer() const;
    void SetMousePointer(int pointer);

    void SetStatusText(int panel, const QString& text);
    void SetStatusReady();
    // Says on the status bar where output went: what (a report's title), " written to " and the
    // file or folder.
    void SetStatusWritten(const QString& what, const QString& path);
    void ShowProgressText(const QString& text);

    // Runs job inside the modal working window; does nothing when one is already up.
    void ShowWorking(const QString& text, const std::function<void()>& job);

    void ShowWarning(const QString& key);

    // A chooser's answer is a path the desktop decoded: one whose name cannot be used (it holds
    // U+FFFD, where decoding lost the bytes of a name that is not UTF-8 text) is refused aloud,
    // naming it, and the chooser is opened again. Cancelling gives "" (none).
    //
    // filter: description and pattern pairs separated by "|", as "Pool Files|*.kv".
    // initialFolder may be a folder or a file's path (its name is proposed). The chooser starts
    // there unless that lies in the shipped data folder or is empty; then in the folder of the
    // last file a chooser returned, else in the user's documents folder. A save chooser never
    // returns a path in the shipped data folder: it says so and asks again.
    QString ShowOpenDialog(QObject* owner, const QString& filter, const QString& title, const QString& initialFolder);
    // Several files at once (trimmed paths), started and remembered like the one-file chooser;
    // none when cancelled.
    QStringList ShowOpenFilesDialog(QObject* owner, const QString& filter, const QString& title,
                                    const QString& initialFolder);
    QString ShowSaveDialog(QObject* owner, const QString& filter, const QString& title, const QString& initialFolder,
                           int overwritePrompt);
    QString ChooserStartFolder(const QString& initialFolder) const;
    // startFolder: where the folder chooser opens; empty, the desktop's choice.
    QString BrowseForFolder(QObject* owner, const QString& title, const QString& startFolder = {});

    // The per-user data folder and the shipped data folder, each ending with a separator.
    static QString GetWindowsDir();
    static QString GetSystemDir();

    // kind: "HTML", "PDF", "EXPORT", "MAILTO", "EXPLORE" or "SYSINFO"; it only changes the
    // wording of a failure.
    void OpenDocument(const QString& target, int showMode, const QString& kind);
    void OpenInBrowser(const QString& target);
    // A text file (an export file, a list) in the desktop's program for it, or in the custom text
    // editor of the preferences, which gets the file as its one argument.
    void OpenInTextEditor(const QString& file);
    void OpenProductPage(const QString& key);
    // "Index" (or "Partialkey"): the contents; "Sensative": the topic HelpContextID; "Context":
    // F1 to the active window, which shows its own topic; "HelponHelp"; "Quit" closes the help.
    void ShowHelp(const QString& command);
    // A topic without changing HelpContextID (a window's own topic, opened by F1); the contents
    // when the topic has no page.
    void ShowHelpTopic(help::Topic topic);
    void PlaySound(const QString& name);

    // The failure text OpenDocument shows for a launch result.
    QString LaunchFailureText(LaunchResult result, const QString& target, const QString& kind) const;

private:
    // The chooser's answer, or none after the refusal (UnnamedPathText).
    std::optional<QString> ChosenPath(const QString& answer, bool folder);
    void ShowMissingHelpMessage(const QString& helpFile);
    void ShowBox(BoxIcon icon, const QString& title, const QString& text);

    UserInterface& ui_;
    const ProgramSettings& settings_;
    QString programName_;
    QElapsedTimer lastEventPump_;
    QString lastChooserFolder_;
    // Expires with the Interface, for what the desktop reports after a launch.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A chooser's answer (text the desktop decoded) as a path the programs may use: none, with the
// refusal's words (UnnamedPathText) in *refusal, when its name cannot be used; "" stays "". The
// choosers of Interface take every answer through it, and so does a window that asks the
// UserInterface's choosers itself (scripts/check-seams holds every chooser call to it).
std::optional<QString> UsableChoice(const QString& answer, bool folder, QString* refusal);

// Splits "desc|pattern|desc|pattern" into pairs; a missing final "|" is supplied.
QList<FileFilter> ParseFileFilter(const QString& filter);

QString EscapeAmpersands(const QString& text);
// text as a menu or button caption shows it: each "&" doubled, so none is taken for the mark of a
// shortcut letter; nothing else changes.
QString ShownInMenu(const QString& text);
// The text without its trailing blanks (only blanks: other white space stays).
QString RightTrimmed(const QString& text);
// The text without any trailing white space (blanks, tabs, line ends).
QString WithoutTrailingWhiteSpace(const QString& text);
QString NormalizeVersion(const QString& version);
QString BoolToYN(int flag);
bool YNToBool(const QString& text);

// The standard failure tail: LF, LF, "Error: ", number, "/", description.
QString ErrorTail(int number, const QString& description);
// The numbered failure tail: LF, LF, "Error number: ", number, " - ", description.
QString NumberedErrorTail(int number, const QString& description);

// The help folder and the file whose absence means help is not installed.
QString HelpFilePath();

}  // namespace kv
