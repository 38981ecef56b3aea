#pragma once

#include <QString>
#include <optional>

#include "platform/FolderWalk.h"
#include "remote/RemoteCommands.h"
#include "remote/RemoteState.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

class QObject;

namespace kv {
struct AppContext;
}

namespace kv::remote {

// The one folder name of a pool copy's report folder: the tournament name and, in brackets, the
// copy's name (for network.dat and tourney.dat, whose names every copy shares, the name of the
// folder holding it) and eight hexadecimal digits of a hash of the copy's full path, so that every
// copy keeps its pages apart, whatever its own and its folder's names ("Office Pool (net,
// 3f2a91c0)"). No separator, ":", control character or leading dot; an empty tournament name
// reads "pool".
QString ReportFolderName(const QString& tournamentName, const QString& poolPath);
// Those eight digits for a copy.
QString CopyKey(const QString& poolPath);
// The pool's report folder: the report folder setting, a separator, the folder name.
QString PoolReportFolder(const QString& reportDirectory, const QString& tournamentName, const QString& poolPath);

// The players' program's reports: the pool manager's report engine and writers, run as the
// players' program runs them (ProgramMode "NET": web pages only, in the player's report folder,
// opened in the browser), the report folder with its setting, and View Your Pick Sheet.
class RemoteReports {
public:
    RemoteReports(AppContext& ctx, RemoteState& state);

    ScoringContext scoring;
    ReportEngine engine;
    // The window the folder browser and the pick sheet chooser belong to.
    QObject* owner = nullptr;

    // The report commands' hooks of the main window's commands.
    RemoteReportRunner Runner();

    // Runs the report of a code ("PS", "ST", "PX", "BF", "PP"); standingsType for "ST". "PP"
    // prints every player of the program's table (after a saved entry, that entry alone).
    void Run(const QString& reportCode, const QString& standingsType);
    // Opens the pick sheet saved last (or the one the player picks among several, from a chooser
    // that lists only those pages by name): only a regular file of the player's own, in the pool's
    // report folder, which must pass as PrepareReportFolder's folders do (so that no other user
    // can have put a page or a second name of one there).
    void ViewPickSheet();

    // InitReportFile's folder: makes sure ReportDirectory names a folder of the player's own,
    // which no other user may write and the player may, below folders nobody untrusted controls
    // (the browser asks when it is empty or missing; a folder that fails or cannot be written,
    // stored or chosen, is refused with a message that says why and the browser asks again; the
    // choice goes to the settings file at once). A folder refused for a folder above the player's
    // home says that only the administrator can change that one, and offers a new folder of the
    // player's own in the system's temporary folder where one can be made there (or says that
    // none can). The pool's report folder is made there for the player alone to write; one
    // already there must pass as well. Answers the pool's report folder; empty when the browser
    // was cancelled.
    QString PrepareReportFolder();
    // The pool's report folder from ReportDirectory as it stands; empty while it is empty.
    QString CurrentReportFolder() const;

private:
    // Where the folder browser starts: never in or below a folder refused (canonical paths), the
    // documents folder, else the home folder, where it passes; else the first of them that is
    // not refused; else the root.
    QString ChooserStart(const QStringList& refused) const;
    // The refusal of a folder below a failing folder above the home folder, with the offer of a
    // new folder in the temporary folder: the new folder (as the setting keeps it) when the player
    // took it.
    std::optional<QString> OfferTemporaryFolder(const QString& folder, const PathCheck& check);

    AppContext& ctx_;
    RemoteState& state_;
};

}  // namespace kv::remote
