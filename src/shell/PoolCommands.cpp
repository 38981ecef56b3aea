#include "shell/PoolCommands.h"

#include <QDir>
#include <QFileInfo>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/FolderNames.h"
#include "core/LineEnds.h"
#include "core/PathRefusals.h"
#include "core/PoolFile.h"
#include "platform/PathText.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {
const QString kPoolFilter = QStringLiteral("Pool Files (*.kv)|*.kv|All Files (*.*)|*.*");
}  // namespace

QString RecentFileCaption(int number, const QString& path) {
    // A menu takes "&" as the mark of its shortcut letter: the path's own show as they are.
    return "&" + QString::number(number) + " " + ShownInMenu(path);
}

PoolCommands::PoolCommands(AppContext& ctx, PoolSession& session) : ctx_(ctx), session_(session) {}

bool PoolCommands::IsUntitled(const QString& path) {
    return path.compare(kUntitledPool, Qt::CaseInsensitive) == 0;
}

void PoolCommands::MakeNewPool() {
    session_.NewPool();
    if (newPoolMade) newPoolMade();
}

void PoolCommands::Replaced() {
    if (poolReplaced) poolReplaced();
}

bool PoolCommands::PromptSaveChanges() {
    SaveCancelled = "N";
    ctx_.ui.Beep();
    QString name = session_.TourneyName();
    while (name.endsWith(' ')) name.chop(1);
    const int answer = ctx_.iface.Ask("Save changes to " + name + "?", BoxButtons::YesNoCancel, BoxIcon::Question);
    if (answer == MsgYes) {
        const bool saved = IsUntitled(session_.PoolPath()) ? SaveFileAs() : session_.SavePoolFile();
        // A save that did not happen must not let the caller drop the pool.
        if (!saved) SaveCancelled = "Y";
    } else if (answer != MsgNo) {
        SaveCancelled = "Y";
    }
    return SaveCancelled != "Y";
}

bool PoolCommands::GuardedPrompt() {
    if (!session_.PoolChanged() && !session_.PairingsChanged()) return true;
    return PromptSaveChanges();
}

void PoolCommands::New() {
    if (!GuardedPrompt()) return;
    MakeNewPool();
    Replaced();
}

void PoolCommands::Close() {
    if (!GuardedPrompt()) return;
    MakeNewPool();
    Replaced();
    ctx_.iface.SetMousePointer(PointerDefault);
}

bool PoolCommands::LoadPath(const QString& path, bool /*reportMissing*/) {
    const QString previous = session_.PoolPath();
    session_.SetPoolPath(path);
    const bool ok = session_.LoadPoolFile();
    FileError = ok ? "N" : "Y";
    // A file that could not even be opened leaves the old pool in memory: it keeps its own
    // name, so that a later Save cannot write it over the file that failed.
    if (!ok && session_.PoolPath() == path) session_.SetPoolPath(previous);
    // Only a pool that was read is laid into the window (its caption, its count of players added
    // since the last save); after a failure the window still shows the pool it had.
    if (ok) {
        UpdateRecentFiles(path);
        Replaced();
    }
    return ok;
}

void PoolCommands::Open() {
    if (!GuardedPrompt()) return;
    // The chooser starts in the open pool's folder (else the last folder used, else the documents).
    const QString current = session_.PoolPath();
    const QString path = ctx_.iface.ShowOpenDialog(owner, kPoolFilter, "File Open",
                                                   IsUntitled(current) ? QString() : QFileInfo(current).absolutePath());
    ctx_.iface.SetMousePointer(PointerHourglass);
    if (!path.isEmpty()) LoadPath(path, false);
    ctx_.iface.SetMousePointer(PointerDefault);
}

bool PoolCommands::SavePool() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    const bool ok = IsUntitled(session_.PoolPath()) ? SaveFileAs() : session_.SavePoolFile();
    FileError = ok ? "N" : "Y";
    ctx_.iface.SetMousePointer(PointerDefault);
    return ok;
}

bool PoolCommands::SaveFileAs() {
    SaveCancelled = "N";
    const QString current = session_.PoolPath();
    ctx_.iface.SetMousePointer(PointerDefault);
    // A pool never saved is offered under its tournament's name.
    const QString proposed =
        IsUntitled(current)
            ? QDir(ctx_.iface.ChooserStartFolder({})).filePath(SafeFolderName(session_.TourneyName().trimmed()) + ".kv")
            : current;
    QString path = ctx_.iface.ShowSaveDialog(owner, kPoolFilter, "Save File As", proposed, 1);
    ctx_.iface.SetMousePointer(PointerHourglass);
    if (path.isEmpty()) {
        SaveCancelled = "Y";
        ctx_.iface.SetMousePointer(PointerDefault);
        return false;
    }
    if (QFileInfo(path).suffix().isEmpty()) path += ".kv";
    session_.SetPoolPath(path);
    const bool ok = session_.SavePoolFile();
    FileError = ok ? "N" : "Y";
    if (ok) {
        UpdateRecentFiles(path);
    } else {
        // The pool was not written there: it keeps the name of the file that does hold it.
        session_.SetPoolPath(current);
    }
    ctx_.iface.SetMousePointer(PointerDefault);
    return ok;
}

namespace {

// Why a pool file's path given to the program cannot be opened as given: its name cannot be used,
// or it is longer than the system opens (never looked for as a missing file); "" when it can.
QString RefusalOfPath(const QString& path) {
    if (const PathText text = PathTextOf(path); !text.Ok()) return UnnamedPathText(text);
    if (path.size() > kLongestPathChars) return PathTooLongMessage(path);
    return {};
}

}  // namespace

bool PoolCommands::Usable(const QString& path) {
    const QString refusal = RefusalOfPath(path);
    if (!refusal.isEmpty()) ctx_.iface.ShowMessage(refusal);
    return refusal.isEmpty();
}

void PoolCommands::OpenRecent(int index) {
    const QStringList recent = RecentFiles();
    if (index < 0 || index >= recent.size() || recent[index].trimmed().isEmpty()) return;
    if (!GuardedPrompt()) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    const QString path = recent[index].trimmed();
    if (!Usable(path)) {
        // Said; the list keeps it, as it keeps a file that is gone.
    } else if (!QFileInfo(path).isFile()) {
        ctx_.iface.ShowMessage("Pool file: " + LF + LF + path + LF + LF + "not found.");
    } else {
        LoadPath(path, true);
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

void PoolCommands::OpenOrganizerPool(const QString& rawPath) {
    if (!GuardedPrompt()) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    const QString path = rawPath.trimmed();
    if (!Usable(path)) {
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        ctx_.iface.ShowMessage("Pool file: " + LF + LF + path + LF + LF + "not found.");
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    LoadPath(path, true);
}

void PoolCommands::OpenWizardPool(const QString& rawPath) {
    OpenOrganizerPool(rawPath);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void PoolCommands::OpenStartupFile(const QString& commandLineFile, const QString& startFolder) {
    QString name = commandLineFile.trimmed();
    QString path = name;
    if (!name.isEmpty() && !startFolder.isEmpty() && QDir::isRelativePath(name))
        path = QDir::cleanPath(QDir(startFolder).absoluteFilePath(name));
    if (name.isEmpty()) name = path = ctx_.settings.StartupFile.trimmed();
    StartFileStatus = "N";
    StartFileName.clear();
    StartFileKind = FileKind::Missing;
    StartFileRefusal.clear();
    if (name.isEmpty()) {
        MakeNewPool();
        return;
    }
    // The startup file of the preferences is judged as the command line was.
    StartFileRefusal = RefusalOfPath(path);
    if (!StartFileRefusal.isEmpty()) {
        StartFileStatus = "U";
        StartFileName = name;
        MakeNewPool();
        return;
    }
    // A name the file system cannot hold, or one that names a folder, is not a pool file name.
    const auto invalid = [](const QString& n) { return n.contains(QChar(0)) || QFileInfo(n).isDir(); };
    for (const QString& candidate : {path, path + ".kv"}) {
        if (invalid(candidate)) continue;
        if (QFileInfo(candidate).isFile()) {
            session_.SetPoolPath(candidate);
            if (!session_.LoadPoolFile()) {
                FileError = "Y";
                // At start-up there is no earlier pool to fall back on.
                if (!IsUntitled(session_.PoolPath())) MakeNewPool();
            } else {
                FileError = "N";
            }
            return;
        }
    }
    StartFileName = name;
    StartFileStatus = "Y";
    // Something else than a file under the name is said to be what it is.
    for (const QString& candidate : {path, path + ".kv"}) {
        if (candidate.contains(QChar(0))) continue;
        if (const FileKind kind = KindOfFile(candidate); kind != FileKind::Missing && kind != FileKind::Regular) {
            StartFileStatus = "K";
            StartFileKind = kind;
            StartFileName = candidate;
            break;
        }
    }
    if (StartFileStatus == "Y" && invalid(path)) StartFileStatus = "X";
    MakeNewPool();
}

QStringList PoolCommands::RecentFiles() const {
    QStringList out;
    for (const QString& path : ctx_.files.RecentFiles) out << path;
    return out;
}

void PoolCommands::UpdateRecentFiles(const QString& path) {
    kv::UpdateRecentFiles(ctx_, "   " + path);
    if (recentFilesChanged) recentFilesChanged();
}

void PoolCommands::RecentFilesFromSettings() {
    const ProgramSettings& s = ctx_.settings;
    ctx_.files.RecentFiles = {QString(), QString(), QString(), QString()};
    // Oldest first, so that each goes on top and the newest ends first.
    for (const QString& path : {s.RecentFile4, s.RecentFile3, s.RecentFile2, s.RecentFile1})
        if (!path.trimmed().isEmpty()) kv::UpdateRecentFiles(ctx_, "   " + path);
    if (recentFilesChanged) recentFilesChanged();
}

void PoolCommands::RecentFilesToSettings() {
    ProgramSettings& s = ctx_.settings;
    s.RecentFile1 = ctx_.files.RecentFiles[0];
    s.RecentFile2 = ctx_.files.RecentFiles[1];
    s.RecentFile3 = ctx_.files.RecentFiles[2];
    s.RecentFile4 = ctx_.files.RecentFiles[3];
}

void PoolCommands::ExportEmailIds() {
    const int field = session_.RouteUsing();
    if (field < 0 || field > 3) {
        ctx_.iface.ShowMessage("You have not specified which player information field represents E-mail ID's." + LF +
                               LF + "You can set this up from the Players tab of the Options window.");
        return;
    }
    QStringList ids;
    for (int row = 1; row <= session_.PlayerCount(); ++row) {
        if (!session_.RouteMail(row)) continue;
        const QString id = session_.PlayerField(row, field).trimmed();
        if (!id.isEmpty()) ids << id;
    }
    if (ids.isEmpty()) {
        ctx_.iface.ShowMessage("There are no players with E-Mail ID's.");
        return;
    }
    ctx_.iface.SetMousePointer(PointerDefault);
    QString path = ctx_.iface.ShowSaveDialog(owner, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", "Export File",
                                             QString(), 1);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".txt";
    const QString list = ids.join("; ");
    const std::optional<QByteArray> bytes = ToCp1252(list);
    if (!bytes) {
        ctx_.iface.ShowError("Error trying to write " + path + ".\n\n" + OutsideCp1252Text(list));
        return;
    }
    SafeFileWriter file(path);
    if (!file.Open() || !file.Write(*bytes + "\r\n") || !file.Commit()) {
        ctx_.iface.ShowError("Error trying to open " + path + "." + FileErrorTail(file));
        return;
    }
    ctx_.iface.OpenInTextEditor(path);
    ctx_.iface.SetMousePointer(PointerDefault);
}

}  // namespace kv
