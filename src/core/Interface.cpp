/*
 * Carries out the Interface procedures by passing them to a UserInterface. Each modal box keeps
 * the mouse pointer the user had, showing a default one over the box. ShowWorking marks
 * WorkingWindowOpen while its job runs, so ShowProgressText then writes to the working window and
 * runs events instead of writing to status panel 1. The file choosers share lastChooserFolder_ as
 * their fallback start, and they loop until the user cancels or gives a path UsableChoice accepts.
 * The launch procedures turn launch results into wording through LaunchFailureText, and free text
 * helpers close the file.
 */
#include "core/Interface.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/LineEnds.h"
#include "core/PathRefusals.h"
#include "platform/DataFolders.h"
#include "platform/Launcher.h"
#include "platform/PathText.h"

namespace kv {

namespace {
// ShowProgressText runs events at most once per this many milliseconds: a job that reports every 5
// ms gets events on about one call in ten.
constexpr qint64 kEventPumpIntervalMs = 50;
}  // namespace

Interface::Interface(UserInterface& ui, const ProgramSettings& settings, QString programName)
    : ui_(ui), settings_(settings), programName_(std::move(programName)) {}

// Any pointer other than the default, such as an hourglass, is swapped for the default while the
// box is up, then restored. MessageResult gets the box's answer.
void Interface::ShowBox(BoxIcon icon, const QString& title, const QString& text) {
    const int remembered = ui_.MousePointer();
    if (remembered != PointerDefault) ui_.SetMousePointer(PointerDefault);
    ui_.Beep();
    MessageResult = ui_.MessageBox(icon, title, text, BoxButtons::Ok, MsgOk);
    ui_.SetMousePointer(remembered);
}

void Interface::ShowMessage(const QString& text) { ShowBox(BoxIcon::Information, MessageTitle(), text); }
// Only ShowError is titled with the program name and " Error"; ShowMessage and ShowStartupError
// both use MessageTitle and differ only in their icon.
void Interface::ShowError(const QString& text) { ShowBox(BoxIcon::Critical, programName_ + " Error", text); }
void Interface::ShowStartupError(const QString& text) {
    ShowBox(BoxIcon::Critical, MessageTitle(), text);
}

// Same pointer handling as ShowBox but without the beep; an empty title falls back to the program
// name.
int Interface::Ask(const QString& text, BoxButtons buttons, BoxIcon icon, const QString& title, int defaultButton) {
    const int remembered = ui_.MousePointer();
    if (remembered != PointerDefault) ui_.SetMousePointer(PointerDefault);
    MessageResult = ui_.MessageBox(icon, title.isEmpty() ? programName_ : title, text, buttons, defaultButton);
    ui_.SetMousePointer(remembered);
    return MessageResult;
}

int Interface::MousePointer() const { return ui_.MousePointer(); }
void Interface::SetMousePointer(int pointer) { ui_.SetMousePointer(pointer); }

// The text is trimmed, then given one leading blank, so "  Ready " shows as " Ready".
void Interface::SetStatusText(int panel, const QString& text) { ui_.SetStatusPanel(panel, " " + text.trimmed()); }
void Interface::SetStatusReady() { SetStatusText(1, "Ready"); }
void Interface::SetStatusWritten(const QString& what, const QString& path) {
    // A blank title falls back to "Report", giving for example "Report written to" followed by the
    // path in native separators.
    const QString name = what.trimmed().isEmpty() ? QStringLiteral("Report") : what.trimmed();
    SetStatusText(1, name + " written to " + QDir::toNativeSeparators(path.trimmed()));
}

// With no working window up, progress goes to status panel 1. After Cancel, or when the window
// takes no text, nothing is shown and no events run.
void Interface::ShowProgressText(const QString& text) {
    if (WorkingWindowOpen == 0) {
        SetStatusText(1, text);
        return;
    }
    if (WorkingCancelled != 0) return;
    if (!ui_.SetWorkingText(text)) return;
    // Events run often enough for Cancel to be seen, but not so often that they slow the job.
    if (!lastEventPump_.isValid() || lastEventPump_.elapsed() >= kEventPumpIntervalMs) {
        ui_.ProcessEvents();
        lastEventPump_.restart();
    }
}

// A second call while the window is up (WorkingWindowOpen == -1) returns without running its job.
// The state is set before the window runs, and the Cancel callback only sets WorkingCancelled,
// which the job has to check itself.
void Interface::ShowWorking(const QString& text, const std::function<void()>& job) {
    if (WorkingWindowOpen == -1) return;
    WorkingCancelled = 0;
    WorkingStartText = text;
    WorkingWindowOpen = -1;
    lastEventPump_.invalidate();
    ui_.RunWorkingWindow(text, job, [this] { WorkingCancelled = -1; });
    // Reached when RunWorkingWindow returns, so later progress text goes back to the status bar.
    WorkingWindowOpen = 0;
}

// Only an hourglass is replaced here, unlike ShowBox. WarningKey keeps the first 20 characters
// untrimmed, while the window gets the trimmed key.
void Interface::ShowWarning(const QString& key) {
    const int remembered = ui_.MousePointer();
    if (remembered == PointerHourglass) ui_.SetMousePointer(PointerDefault);
    WarningKey = key.left(20);
    ui_.ShowWarningWindow(key.trimmed());
    ui_.SetMousePointer(remembered);
}

// Worked through: "Pool Files|*.kv" becomes "Pool Files|*.kv|", which splits into ["Pool Files",
// "*.kv", ""]. Dropping the last piece leaves one pair. An empty filter gives one pair of empty
// texts, and an odd count leaves the last description with an empty pattern.
QList<FileFilter> ParseFileFilter(const QString& filter) {
    QString f = filter;
    if (!f.endsWith('|')) f += '|';
    QStringList parts = f.split('|');
    parts.removeLast();  // the piece after the final "|"
    QList<FileFilter> out;
    for (qsizetype i = 0; i < parts.size(); i += 2) out.append({parts[i], i + 1 < parts.size() ? parts[i + 1] : QString()});
    return out;
}

QString Interface::ChooserStartFolder(const QString& initialFolder) const {
    const QString given = initialFolder.trimmed();
    // A given start is used as is unless it is empty or lies in the shipped data folder.
    if (!given.isEmpty() && !IsInShippedDataDir(given)) return given;
    // A file's name is still proposed, in the folder the chooser starts in instead.
    const QString name = !given.isEmpty() && !QFileInfo(given).isDir() ? QFileInfo(given).fileName() : QString();
    QString folder = lastChooserFolder_;
    // The fallback order is the last chooser folder while it still exists outside the shipped
    // data, then Documents, then the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || IsInShippedDataDir(folder)) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    }
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

std::optional<QString> UsableChoice(const QString& answer, bool folder, QString* refusal) {
    const PathText path = PathTextOf(answer);
    // The path returned is the name PathTextOf made, not the raw answer; refusal may be null when
    // the words are not wanted.
    if (path.Ok()) return path.name;
    if (refusal) *refusal = UnnamedPathText(path, folder ? QStringLiteral("folder") : QStringLiteral("file"));
    return std::nullopt;
}

std::optional<QString> Interface::ChosenPath(const QString& answer, bool folder) {
    QString refusal;
    const std::optional<QString> path = UsableChoice(answer, folder, &refusal);
    if (!path) ShowMessage(refusal);
    return path;
}

QString Interface::ShowOpenDialog(QObject* owner, const QString& filter, const QString& title,
                                  const QString& initialFolder) {
    QString start = ChooserStartFolder(initialFolder);
    for (;;) {
        // Cancelling returns "" at once. A refused answer has already been reported by ChosenPath,
        // and the chooser reopens at the fallback start, not at initialFolder.
        const QString answer = ui_.OpenFileDialog(owner, ParseFileFilter(filter), title, start).trimmed();
        if (answer.isEmpty()) return answer;
        if (const std::optional<QString> path = ChosenPath(answer, false)) {
            // Remembered as the start of the next chooser.
            lastChooserFolder_ = QFileInfo(*path).absolutePath();
            return *path;
        }
        start = ChooserStartFolder(QString());
    }
}

QStringList Interface::ShowOpenFilesDialog(QObject* owner, const QString& filter, const QString& title,
                                           const QString& initialFolder) {
    QString start = ChooserStartFolder(initialFolder);
    for (;;) {
        QStringList paths;
        bool refused = false;
        // Blank entries are skipped. Any refused entry throws away the whole selection and reopens
        // the chooser.
        for (const QString& answer : ui_.OpenFilesDialog(owner, ParseFileFilter(filter), title, start)) {
            if (answer.trimmed().isEmpty()) continue;
            const std::optional<QString> path = ChosenPath(answer.trimmed(), false);
            if (!path) {
                // All or none: the others were chosen with it.
                refused = true;
                break;
            }
            paths << *path;
        }
        if (refused) {
            start = ChooserStartFolder(QString());
            continue;
        }
        // The folder of the last chosen file is remembered; a cancel, which gives an empty list,
        // changes nothing.
        if (!paths.isEmpty()) lastChooserFolder_ = QFileInfo(paths.constLast()).absolutePath();
        return paths;
    }
}

QString Interface::ShowSaveDialog(QObject* owner, const QString& filter, const QString& title,
                                  const QString& initialFolder, int overwritePrompt) {
    QString start = ChooserStartFolder(initialFolder);
    for (;;) {
        const QString answer =
            ui_.SaveFileDialog(owner, ParseFileFilter(filter), title, start, overwritePrompt != 0).trimmed();
        if (answer.isEmpty()) return answer;
        const std::optional<QString> path = ChosenPath(answer, false);
        if (!path) {
            start = ChooserStartFolder(QString());
            continue;
        }
        // The program's own data is never written to.
        if (!IsInShippedDataDir(*path)) {
            lastChooserFolder_ = QFileInfo(*path).absolutePath();
            return *path;
        }
        ShowMessage(QDir::toNativeSeparators(QFileInfo(*path).absolutePath()) +
                    " holds the program's own data and cannot be saved to." + QString("\n\n") +
                    "Please choose another folder.");
        // The user's file name is proposed again, now in the fallback folder.
        start = QDir(ChooserStartFolder(QString())).filePath(QFileInfo(*path).fileName());
    }
}

// Unlike the file choosers, this neither uses ChooserStartFolder nor updates lastChooserFolder_.
// After a refusal the start is cleared, leaving the choice to the desktop.
QString Interface::BrowseForFolder(QObject* owner, const QString& title, const QString& startFolder) {
    QString start = startFolder;
    for (;;) {
        const QString answer = ui_.FolderDialog(owner, title, start);
        if (answer.isEmpty()) return answer;
        if (const std::optional<QString> path = ChosenPath(answer, true)) return *path;
        start.clear();
    }
}

// The per-user data folder and the shipped data folder, as the header describes them.
QString Interface::GetWindowsDir() { return UserDataDir(); }
QString Interface::GetSystemDir() { return ShippedDataDir(); }

QString Interface::LaunchFailureText(LaunchResult result, const QString& rawTarget, const QString& kind) const {
    const QString target = rawTarget.trimmed();
    // "EXPLORE" opens a folder in the file manager: its texts speak of a folder, not a file.
    const bool folder = kind == "EXPLORE";
    QString text;
    switch (result) {
        case LaunchResult::Ok:
            // Ok gives an empty text, with no hint appended.
            return {};
        case LaunchResult::FileNotFound:
            text = target + LF + LF + (folder ? "Folder Not Found." : "File Not Found.");
            break;
        case LaunchResult::PathNotFound:
            text = "Invalid path was encountered as follows:" + LF + LF + target;
            break;
        case LaunchResult::NotAllowed:
            text = "The following address cannot be opened because only file, http, https and mailto addresses "
                   "are allowed:" +
                   LF + LF + target;
            break;
        case LaunchResult::NoAssociation:
            if (kind == "PDF") {
                // Any PDF viewer of the desktop opens the file; the setting may name where to get one.
                text = "No application association was found for this PDF file:" + LF + LF + target + LF + LF +
                       "You must first install a PDF viewer (any PDF viewer will do" +
                       (settings_.PdfReaderAddress.trimmed().isEmpty()
                            ? QString()
                            : QStringLiteral(", for one see ") + settings_.PdfReaderAddress.trimmed()) +
                       ") in order to view this type of file.";
            } else if (kind == "HTML") {
                text = "No application association was found for this HTML file:" + LF + LF + target + LF + LF +
                       "It appears that you do not have a web browser installed on your computer which is necessary "
                       "in order to display the report.";
            } else if (folder) {
                text = "No file manager was found to open this folder:" + LF + LF + target + LF + LF +
                       "A file manager must be installed before the folder can be displayed.";
            } else {
                text = "No application association was found for this file:" + LF + LF + target + LF + LF +
                       "An application must be associated with this file type before it can be displayed.";
            }
            break;
        case LaunchResult::Failed:
            text = "Unknown error.";
            break;
    }
    // The preferences hint is added only when PreferencesHint is on, and only for the HTML and
    // EXPORT kinds.
    if (!PreferencesHint) return text;
    if (kind == "HTML") {
        text += LF + LF + "NOTE: You may select a custom application to be used for HTML files from the Preferences/Tools tab.";
    } else if (kind == "EXPORT") {
        text += LF + LF + "NOTE: You may select a custom application to be used for text files from the Preferences/Tools tab.";
    }
    return text;
}

// showMode is ignored. Check vets the target and gives the URL to open.
void Interface::OpenDocument(const QString& target, int /*showMode*/, const QString& kind) {
    QString url;
    LaunchResult result = Launcher::Check(target, &url);
    if (result == LaunchResult::Ok) {
        // The desktop's program can fail after it was started: said then, while this Interface lives.
        const std::weak_ptr<int> alive = alive_;
        result = ui_.OpenTarget(url, [this, alive, target, kind](LaunchResult late) {
            if (!alive.expired()) ShowError(LaunchFailureText(late, target, kind));
        });
    }
    // A refusal by Check, or a failure OpenTarget reports at once, is shown here; late failures go
    // through the callback instead.
    if (result != LaunchResult::Ok) ShowError(LaunchFailureText(result, target, kind));
}

void Interface::OpenInTextEditor(const QString& file) {
    // Any type other than "C" uses the desktop's program for text files, with the EXPORT wording.
    if (settings_.TextEditorType != "C") {
        OpenDocument(file.trimmed(), 1, "EXPORT");
        return;
    }
    const QString editor = settings_.CustomTextEditor.trimmed();
    if (editor.isEmpty()) {
        // With no custom editor set, the only response is the optional warning window.
        if (settings_.NoTextEditorWarning == "Y") ShowWarning("NOTEXTEDIT");
        return;
    }
    // A program named by a setting is judged as any path that comes in: one that names no bytes of
    // its own could start another program.
    if (const PathText program = PathTextOf(editor); !program.Ok()) {
        ShowError(UnnamedPathText(program));
        return;
    }
    if (!QFileInfo(editor).isFile()) {
        ShowError("The following file, specified in the preferences as your text editor, could not be found." + LF +
                  LF + editor);
        return;
    }
    // If the editor will not start, the result is the "Unknown error." text plus the hint.
    if (!ui_.StartProgram(editor, {file.trimmed()})) ShowError(LaunchFailureText(LaunchResult::Failed, editor, "EXPORT"));
}

void Interface::OpenInBrowser(const QString& target) {
    // Same rules as the text editor: any type other than "C" uses the desktop's browser, and "C"
    // with no browser set gives only the optional NOBROWSER warning.
    if (settings_.BrowserType != "C") {
        OpenDocument(target.trimmed(), 1, "HTML");
        return;
    }
    const QString browser = settings_.CustomBrowser.trimmed();
    if (!browser.isEmpty()) {
        if (const PathText program = PathTextOf(browser); !program.Ok()) {
            ShowError(UnnamedPathText(program));
        } else if (QFileInfo(browser).isFile()) {
            if (!ui_.StartProgram(browser, {target.trimmed()}))
                ShowError(LaunchFailureText(LaunchResult::Failed, browser, "HTML"));
        } else {
            ShowError("The following file, specified in the preferences as your browser, could not be found." + LF +
                      LF + browser);
        }
        return;
    }
    if (settings_.NoBrowserWarning == "Y") ShowWarning("NOBROWSER");
}

void Interface::OpenProductPage(const QString& rawKey) {
    const QString key = rawKey.trimmed();
    QString site = settings_.ProductSiteAddress.trimmed();
    while (site.endsWith('/')) site.chop(1);
    if (site.isEmpty()) {
        ShowMessage("The address of the " + programName_ +
                    " web site has not been set, so the page cannot be opened." + LF + LF +
                    "Enter the address under Preferences to use this command.");
        return;
    }
    if (key == "HOME") OpenInBrowser(site);
    else if (key == "TEMPLATES") OpenInBrowser(site + "/templates.html");
    else if (key == "SUPPORT") OpenInBrowser(site + "/support.html");
    else if (key == "UPDATES") OpenInBrowser(site + "/updates.html");
}

// GetSystemDir ends with a separator, so no separator is added here.
QString HelpFilePath() { return Interface::GetSystemDir() + "help/index.html"; }

void Interface::ShowMissingHelpMessage(const QString& helpFile) {
    ShowMessage("It appears that you have installed the minimum version of " + programName_ + " because the the file:" +
                LF + LF + helpFile + LF + LF + "was not found.  The help functionality requires the full installation of " +
                programName_ + ".");
}

void Interface::ShowHelp(const QString& command) {
    // "Sensative" skips the existence check and pointer handling here; ShowHelpTopic does both.
    if (command == "Sensative") {
        ShowHelpTopic(HelpContextID);
        return;
    }
    SetMousePointer(PointerHourglass);
    const QString helpFile = HelpFilePath();
    const QString helpFolder = QFileInfo(helpFile).absolutePath() + '/';
    if (QFileInfo::exists(helpFile)) {
        if (command == "Quit") {
            ui_.CloseHelp();
        } else if (command == "Index" || command == "Partialkey") {
            ui_.ShowHelpPage(helpFile);
        } else if (command == "Context") {
            ui_.SendHelpKeyToActiveWindow();
        } else if (command == "HelponHelp") {
            const QString page = helpFolder + "helponhelp.html";
            // Falls back to the contents page when the help-on-help page is absent.
            ui_.ShowHelpPage(QFileInfo::exists(page) ? page : helpFile);
        }
    } else if (command != "Quit") {
        ShowMissingHelpMessage(helpFile);
    }
    SetMousePointer(PointerDefault);
}

void Interface::ShowHelpTopic(help::Topic topic) {
    SetMousePointer(PointerHourglass);
    const QString helpFile = HelpFilePath();
    if (QFileInfo::exists(helpFile)) {
        // A topic's page is its number followed by ".html" in the help folder; None or a missing
        // page opens the contents.
        const QString page = QFileInfo(helpFile).absolutePath() + '/' + QString::number(topic) + ".html";
        ui_.ShowHelpPage(topic != help::None && QFileInfo::exists(page) ? page : helpFile);
    } else {
        ShowMissingHelpMessage(helpFile);
    }
    SetMousePointer(PointerDefault);
}

void Interface::PlaySound(const QString& name) {
    const int remembered = ui_.MousePointer();
    // An hourglass is shown only if the pointer was the default one, and the old pointer comes
    // back afterwards.
    if (remembered == PointerDefault) ui_.SetMousePointer(PointerHourglass);
    // The name is trimmed and upper-cased: " win " looks for "sounds/WIN.wav". A missing file or a
    // failed play beeps.
    const QString file = GetSystemDir() + "sounds/" + name.trimmed().toUpper() + ".wav";
    if (!QFileInfo::exists(file) || !ui_.PlaySoundFile(file)) ui_.Beep();
    ui_.SetMousePointer(remembered);
}

QString RightTrimmed(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) --n;
    return text.left(n);
}

QString WithoutTrailingWhiteSpace(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

QString ShownInMenu(const QString& text) { return QString(text).replace(QLatin1Char('&'), QLatin1String("&&")); }

// Trailing blanks go first, ampersands are doubled, then the result is fully trimmed: " A&B  "
// becomes " A&&B", then "A&&B". ShownInMenu trims nothing.
QString EscapeAmpersands(const QString& text) {
    const QString trimmedRight = RightTrimmed(text);
    QString out;
    out.reserve(trimmedRight.size() + 4);
    for (QChar c : trimmedRight) {
        out += c;
        if (c == '&') out += c;
    }
    return out.trimmed();
}

QString NormalizeVersion(const QString& version) {
    QString v = version;
    // Only text without a dot is trimmed and given ".0": "7" becomes "7.0", which maps to "2002",
    // while "2003" becomes "2003.0". Text with a dot passes untrimmed, so " 7.0" is left as it is.
    if (!v.contains('.')) v = v.trimmed() + ".0";
    // Pool file version 7 is the program's version 2002.
    if (v == "7.0" || v == "2002.0") return QStringLiteral("2002");
    return v;
}

// Only -1 counts as true, the same true as the -1 flags above; 1 gives "N". Any text but "N" after
// trimming is true, including empty text.
QString BoolToYN(int flag) { return flag == -1 ? QStringLiteral("Y") : QStringLiteral("N"); }
bool YNToBool(const QString& text) { return text.trimmed() != "N"; }

QString ErrorTail(int number, const QString& description) {
    return LF + LF + "Error: " + QString::number(number) + "/" + description;
}

QString NumberedErrorTail(int number, const QString& description) {
    return LF + LF + "Error number: " + QString::number(number) + " - " + description;
}

}  // namespace kv
