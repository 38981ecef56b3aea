#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/SafeFile.h"
#include "shell/PoolSession.h"

class QObject;

namespace kv {

struct AppContext;

// The commands that act on the pool as a whole: the save prompt, New, Open, Close, Save, Save
// As, the recent files, opening a pool chosen elsewhere, the start-up file and the export of the
// players' e-mail IDs. A command that would drop a changed pool asks first and stops on Cancel;
// it also stops when the save it asked for failed, so an unsaved pool is never dropped.
class PoolCommands {
public:
    PoolCommands(AppContext& ctx, PoolSession& session);

    // Called after a pool was opened or created (the window lays it out), and after the recent
    // files changed (the File menu is rebuilt from the preferences).
    std::function<void()> poolReplaced;
    std::function<void()> recentFilesChanged;
    // Called right after a new pool was made (the board shows the template's history menus and
    // clears the bracket), before it is laid into the window.
    std::function<void()> newPoolMade;
    // The window the choosers belong to.
    QObject* owner = nullptr;

    QString SaveCancelled = "N";
    QString FileError = "N";

    // Asks "Save changes to ...?" and saves on Yes. Returns false when the command that asked
    // must stop: Cancel, a cancelled Save As, or a save that failed.
    bool PromptSaveChanges();
    // The prompt only when the pool or the pairings window holds changes.
    bool GuardedPrompt();

    void New();
    void Close();
    void Open();
    bool SavePool();
    bool SaveFileAs();
    void OpenRecent(int index);  // 0..3
    void OpenOrganizerPool(const QString& path);
    void OpenWizardPool(const QString& path);
    void ExportEmailIds();

    // Start-up: the command line, else the startup file of the preferences, else a new pool;
    // each name is also tried with ".kv" added. A relative command-line name is taken from
    // startFolder (the folder the program was started in) when one is given. StartFileStatus:
    // "N" opened or none given, "Y" not found, "X" not a valid name, "K" not a file (see
    // StartFileKind), "U" a name that cannot be used or a path longer than the system
    // opens (StartFileRefusal says it: UnnamedPathText, PathTooLongMessage);
    // StartFileName the name that failed, as it was given.
    void OpenStartupFile(const QString& commandLineFile, const QString& startFolder = {});
    QString StartFileStatus = "N";
    QString StartFileName;
    // With StartFileStatus "K": what stands under the name instead of a file (a folder, a FIFO, a
    // device); the start-up names it.
    FileKind StartFileKind = FileKind::Missing;
    QString StartFileRefusal;

    // Puts path first in the recent files (dropping the oldest).
    void UpdateRecentFiles(const QString& path);
    QStringList RecentFiles() const;
    // The list lives in the pool-file state while the program runs and in the preferences
    // RecentFile1 to RecentFile4 between runs.
    void RecentFilesFromSettings();
    void RecentFilesToSettings();

    static bool IsUntitled(const QString& path);

private:
    // Whether a path from a list or a setting (the recent files, the organizer, the startup file)
    // may be used; false after saying why (UnnamedPathText, PathTooLongMessage).
    bool Usable(const QString& path);

    bool LoadPath(const QString& path, bool reportMissing);
    void MakeNewPool();
    void Replaced();

    AppContext& ctx_;
    PoolSession& session_;
};

// The text of a recent-file item: "&" + number (1-4) + " " + path, each "&" of the path doubled.
QString RecentFileCaption(int number, const QString& path);

}  // namespace kv
