#include "core/PoolFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/AppContext.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/NetworkFolder.h"
#include "core/PoolDefaults.h"
#include "core/PoolImage.h"
#include "core/PoolSecrets.h"
#include "core/ReportLayoutEdits.h"
#include "core/ScoringServices.h"
#include "core/Templates.h"
#include "core/WindowsPaths.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"
#include "platform/SecretStore.h"

namespace kv {

namespace {

// On Linux the read-only attribute is a file without any write permission for its owner.
bool IsMarkedReadOnly(const QFileInfo& info) {
    return !(info.permissions() & QFileDevice::WriteOwner);
}

// The path is shown as it is: file names are case-sensitive here, so capitals would name another file.
QString VersionMessage(const QString& path, const QString& version, bool older) {
    return path +
           (older ? " was created with an older version of Korvalt Pro."
                  : " was created with a newer version of Korvalt Pro.") +
           LF + LF + "Data File Version: " + NormalizeVersion(version) + LF + "Program Version:  " + "2002" + LF + LF +
           (older ? "You must first convert this file using the File Upgrade Wizard before you can load it."
                  : "This file cannot be loaded.");
}

// The copy of the setup section that leaves the pool for players: no passwords.
void BlankSecrets(SetupRecord& setup) {
    setup.FtpSettings.Password.Clear();
    setup.ServicePassword.Clear();
}

bool WriteAtomically(const QString& path, QByteArrayView bytes, QString* error,
                     std::optional<QFileDevice::Permissions> permissions = std::nullopt) {
    SafeFileWriter writer(path);
    if (permissions) writer.SetPermissions(*permissions);
    if (writer.Open() && writer.Write(bytes) && writer.Commit()) return true;
    if (error) *error = FileErrorTail(writer);
    return false;
}

}  // namespace

void ReadTemplate(AppContext& ctx, qint16 templateID) {
    Pool& pool = ctx.pool;
    const QString path = ctx.files.TemplateFile.isEmpty() ? TemplateFilePath() : ctx.files.TemplateFile;
    pool.Setup.TemplateID = templateID;
    qint16 id = templateID;
    qint16 poolSize = pool.Setup.PoolSize;
    qint16 tourneySize = pool.Setup.TourneySize;
    pool.Template = ReadTemplateFrom(ctx.iface, path, id, poolSize, tourneySize);
    pool.Setup.TemplateID = id;
    pool.Setup.PoolSize = poolSize;
    pool.Setup.TourneySize = tourneySize;
}

void ApplyTemplate(Pool& pool) {
    const TemplateRecord& t = pool.Template;
    SetupRecord& s = pool.Setup;
    for (int k = 0; k < 64; ++k) pool.Pairings.TeamSeeds[k] = t.TemplateSeeds[k];
    for (int r = 0; r < 7; ++r) s.RoundNames[r].Set(t.TemplateRoundNames[r]);
    s.EntryStyle.Set(t.TemplateEntryStyle);
    s.AutoReseed.Set(t.AutoReSeed);
    s.IncludeTies.Set(t.IncludeTies);
    s.TeamSelection.Set(t.TeamSelection);
    s.UseTeamRecords.Set(t.TeamRecords);
    pool.Report.IncludeRegionNames.Set(t.IncludeRegionNames);
    pool.Report.PaperBracketStyle.Set(t.PaperBracketStyle);
    pool.Report.WebBracketStyle.Set(t.WebBracketStyle);
}

bool LoadPoolFile(AppContext& ctx, const QString& path) {
    Pool& pool = ctx.pool;
    ctx.iface.SetStatusText(1, "Loading file, Please wait...");
    pool.FileError = false;

    const auto fail = [&](bool error, const QString& text) {
        if (error)
            ctx.iface.ShowError(text);
        else
            ctx.iface.ShowMessage(text);
        ctx.iface.SetStatusReady();
        pool.FileError = true;
        return false;
    };

    // A missing file is reported, never created; only a regular file is read (a FIFO or a device
    // would hang the program or fill its memory).
    const FileRead read = ReadRegularFile(path, kLargestPoolImage);
    switch (read.status) {
        case FileRead::Status::Ok:
            break;
        case FileRead::Status::Missing:
        case FileRead::Status::NotRegular:
        case FileRead::Status::OpenFailed:
            return fail(true, "Error trying to open " + path + "." + FileErrorTail(read));
        case FileRead::Status::TooLarge:
            return fail(true, "Error trying to read player data from " + path + "." +
                                  ErrorTail(kErrOverflow, "Overflow: more players than a pool can hold"));
        case FileRead::Status::ReadFailed:
            return fail(true, "Error trying to read options data from " + path + "." + FileErrorTail(read));
    }
    const QByteArray& image = read.bytes;

    const PoolImageResult result = ReadPoolImage(image, pool);
    switch (result.status) {
        case PoolImageStatus::Ok:
            break;
        case PoolImageStatus::BadSignature:
        case PoolImageStatus::BadSizes:
            return fail(false, "Data file is not in Korvalt Pro format.");
        case PoolImageStatus::OlderVersion:
            return fail(false, VersionMessage(path, result.dataVersion, true));
        case PoolImageStatus::NewerVersion:
            return fail(false, VersionMessage(path, result.dataVersion, false));
        case PoolImageStatus::TooShort: {
            // The first section that cannot be read in full names the failure.
            const char* section = image.size() < SetupRecord::kSize                           ? "options"
                                  : image.size() < SetupRecord::kSize + PairingsRecord::kSize ? "pairings"
                                                                                              : "report";
            return fail(true, QString("Error trying to read %1 data from ").arg(section) + path + "." +
                                  FileErrorTail(FileFailure::PastEnd));
        }
        case PoolImageStatus::TooManyPlayers:
            return fail(true, "Error trying to read player data from " + path + "." +
                                  ErrorTail(kErrOverflow, "Overflow: more players than a pool can hold"));
    }

    pool.PoolPath = path;
    pool.PoolChanged = false;
    SecretStore secrets;
    TakePoolSecrets(ctx, secrets);
    ctx.files.RoundPointsEdit = pool.Setup.RoundPoints;
    ctx.iface.SetStatusReady();
    // A template missing from the template file makes this a custom-template pool in memory; the
    // file keeps its own identifier until the pool is saved.
    ReadTemplate(ctx, pool.Setup.TemplateID);
    // A pool from the Windows version gets folders of this machine before anything looks at them,
    // the network folder check included; the pool is changed, so the save keeps them.
    const QStringList changes = BringWindowsPathsHome(pool.Setup, pool.Report);
    if (!changes.isEmpty()) {
        pool.PoolChanged = true;
        ctx.iface.ShowMessage(WindowsPathsMessage(changes));
    }
    CheckNetworkPath(ctx);
    return true;
}

bool SavePoolFile(AppContext& ctx, SaveMode mode, const SafeFileWriter::Fault& fault) {
    Pool& pool = ctx.pool;
    if (!WritePoolFile(ctx, pool, pool.PoolPath, mode, ctx.files.IsRepickPool, fault)) return false;
    if (mode != SaveMode::Normal) return true;
    pool.PoolChanged = false;
    if (pool.Setup.NetworkEnabled.IsY()) CopyToNetworkFolder(ctx);
    ctx.files.PlayersAddedSinceSave = 0;
    return true;
}

bool WritePoolFile(AppContext& ctx, Pool& pool, const QString& path, SaveMode mode, bool isRepickPool,
                   const SafeFileWriter::Fault& fault) {
    pool.FileError = false;
    const QFileInfo info(path);
    if (info.exists()) {
        // Only a regular file is replaced: never a folder, nor a device or FIFO the name leads to.
        if (const FileKind kind = KindOfFile(path); kind != FileKind::Regular) {
            ctx.iface.ShowError("Error trying to save " + path + "." + FileErrorTail(kind));
            pool.FileError = true;
            return false;
        }
        if (IsMarkedReadOnly(info)) {
            ctx.iface.ShowMessage(path + " is marked as read-only, hidden, or system and cannot be saved.");
            pool.FileError = true;
            return false;
        }
    }

    // The old file is replaced only by a complete new one: written beside it, then renamed over it.
    // Passwords never go into a pool file: they live in the user's secret store.
    QByteArray image = WritePoolImage(pool, mode, isRepickPool);
    SetupRecord written = pool.Setup;
    BlankSecrets(written);
    written.Write(image.data());
    SafeFileWriter file(path, fault);
    if (!file.Open()) {
        ctx.iface.ShowError("Error trying to open " + path + "." + FileErrorTail(file));
        pool.FileError = true;
        return false;
    }
    struct Part {
        qsizetype from, size;
        const char* message;
    };
    const qsizetype players = image.size() - kPoolSectionsSize;
    const Part parts[] = {
        {0, SetupRecord::kSize, "Error trying to save options to "},
        {SetupRecord::kSize, PairingsRecord::kSize, "Error trying to save pairings to "},
        {SetupRecord::kSize + PairingsRecord::kSize, ReportRecord::kSize, "Error trying to save report data to "},
        {kPoolSectionsSize, players, "Error trying to save players to "},
    };
    for (const Part& part : parts) {
        if (part.size == 0) continue;
        if (!file.Write(QByteArrayView(image).sliced(part.from, part.size))) {
            ctx.iface.ShowError(QString::fromLatin1(part.message) + path + "." + FileErrorTail(file));
            pool.FileError = true;
            return false;
        }
    }
    // The last blocks reach the disk here; the old file is replaced only when they did.
    if (!file.Commit()) {
        ctx.iface.ShowError("Error trying to save " + path + "." + FileErrorTail(file));
        pool.FileError = true;
        return false;
    }
    return true;
}

QByteArray PoolCopyImage(Pool& pool) {
    QByteArray image = WritePoolImage(pool, SaveMode::Normal);
    SetupRecord copy = pool.Setup;
    BlankSecrets(copy);
    copy.Write(image.data());
    return image;
}

QByteArray PlayerCopyImage(Pool& pool) {
    QByteArray image = PoolCopyImage(pool);
    // The other players' phone numbers, addresses and the like stay with the organiser, but for
    // the fields a report of the players' program shows.
    const std::array<bool, 3> shown = InfoFieldsShownToPlayers(pool.Report);
    for (qsizetype at = kPoolSectionsSize; at + PlayerRecord::kSize <= image.size(); at += PlayerRecord::kSize) {
        PlayerRecord record;
        record.Read(QByteArrayView(image).sliced(at, PlayerRecord::kSize));
        FixedText<50>* fields[] = {&record.PlayerInfo1, &record.PlayerInfo2, &record.PlayerInfo3};
        for (std::size_t k = 0; k < 3; ++k)
            if (!shown[k]) fields[k]->Clear();
        record.Write(image.data() + at);
    }
    return image;
}

bool WritePlayerCopy(Pool& pool, const QString& path, QString* error) {
    return WriteAtomically(path, PlayerCopyImage(pool), error);
}

bool WritePoolCopy(Pool& pool, const QString& path, QString* error) {
    return WriteAtomically(path, PoolCopyImage(pool), error);
}

bool CopyToNetworkFolder(AppContext& ctx) {
    const NetworkFolderAccess access = CheckPoolNetworkFolder(ctx.pool.Setup);
    QString error;
    bool ok = false;
    if (access.state == NetworkFolderAccess::State::Changed) {
        // The pool file is saved already: only the players' copy is refused, and the message says
        // why rather than only that the file could not be written.
        QString cause = access.Cause();
        cause[0] = cause[0].toUpper();
        error = LF + LF + cause + LF + LF +
                "Nothing is written to that folder as long as this is so: every save checks it again.  Your pool "
                "itself was saved: only network.dat, the players' copy of it, was not brought up to date.";
    } else if (!access.Usable()) {
        error = (access.Cause().isEmpty() ? QString() : LF + LF + access.Cause()) +
                FileErrorTail(FileFailure::PathNotFound);
    } else {
        // The players read it and run the pool from it: none of them may change it.
        ok = WriteAtomically(access.folder + "network.dat", PlayerCopyImage(ctx.pool), &error, kSharedFilePermissions);
    }
    if (!ok) ctx.iface.ShowMessage("Error trying to syncronize network files to:" + LF + LF + access.folder + error);
    // The copy just written has one name; the message's or a pick disk copy's second name goes too.
    MendSecondNames(ctx, access);
    return ok;
}

void CheckNetworkPath(AppContext& ctx) {
    if (!ctx.pool.Setup.NetworkEnabled.IsY()) return;
    const NetworkFolderAccess access = CheckPoolNetworkFolder(ctx.pool.Setup);
    if (access.Usable()) {
        MendSecondNames(ctx, access);
        return;
    }
    if (access.state == NetworkFolderAccess::State::Changed) {
        ctx.iface.ShowMessage(access.Refusal());
        return;
    }
    ctx.iface.ShowMessage("The connection to network path could not be made." + LF + LF +
                          (access.folder.size() > 1 ? access.folder.chopped(1) : access.folder) + LF + LF +
                          (access.Cause().isEmpty() ? QString() : access.Cause() + LF + LF) +
                          "Any changes you make will not be reflected in network files.");
}

void NewPool(AppContext& ctx) {
    Pool& pool = ctx.pool;
    ClearPairings(pool);
    PlayerTable& players = pool.Players;
    players.PlayerCount = players.PlayerCapacity;
    players.ResetPlayerArrays();
    players.PlayerCount = 0;

    // The default template: template 1, its sizes, its settings and its default scoring.
    ReadTemplate(ctx, 1);
    if (pool.Setup.TemplateID != kCustomTemplateID) {
        // Sizes come from the template file; one that no pool can have is not taken over.
        if (pool.Template.TemplatePoolSize >= 2 && pool.Template.TemplatePoolSize <= 64) {
            pool.Setup.PoolSize = pool.Template.TemplatePoolSize;
        }
        if (pool.Template.TemplateTourneySize >= 2 && pool.Template.TemplateTourneySize <= 65) {
            pool.Setup.TourneySize = pool.Template.TemplateTourneySize;
        }
    }
    ApplyTemplate(pool);
    SetDefaultScoring(pool.Setup, pool.Template.DefaultTieBreaker);

    SetPoolDefaults(pool, PoolDefaultsKind::KV, DefaultProgramFolder(), ctx.colorTables);
    ctx.files.RoundPointsEdit = pool.Setup.RoundPoints;
    pool.PoolPath = kUntitledPool;
    pool.PoolChanged = false;
}

void UpdateRecentFiles(AppContext& ctx, const QString& entry) {
    QString trimmedEntry = entry;
    while (trimmedEntry.endsWith(' ')) trimmedEntry.chop(1);
    const QString newPath = trimmedEntry.mid(3);
    std::array<QString, 4> updated;
    updated[0] = newPath;
    int next = 1;
    for (const QString& path : ctx.files.RecentFiles) {
        if (next > 3) break;
        if (path == newPath) continue;
        updated[next++] = path;
    }
    ctx.files.RecentFiles = updated;
}

QString PoolFileName(const QString& path) {
    if (path.compare(kUntitledPool, Qt::CaseInsensitive) == 0) return path;
    const qsizetype cut = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    return path.mid(cut + 1);
}

bool RunFileUpgradeWizard(AppContext& ctx, const QString& argument, const QString& programFolder) {
    // The pool manager's own folder, known by what it is: never a folder a decoded name made up.
    const QString folder = programFolder.isEmpty() ? RunningProgramFolder() : programFolder;
    // A folder without a usable name has no program to start (never one of the current folder).
    const QString program = folder.isEmpty() ? QString() : QDir(folder).filePath("kvfileup");
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        ctx.iface.ShowError("The File Upgrade Wizard is not installed.\r\n\r\nPlease re-install Korvalt Pro.");
        return false;
    }
    QStringList arguments;
    if (!argument.trimmed().isEmpty()) arguments << argument.trimmed();
    return ctx.ui.StartProgram(program, arguments);
}

std::optional<SetupRecord> CheckOrganizerFile(AppContext& ctx, const QString& organizerPath, QString* failure) {
    ctx.pool.FileError = false;
    const auto fail = [&](const QString& text) {
        if (failure) *failure = text;
        else ctx.iface.ShowMessage(text);
        ctx.pool.FileError = true;
        return std::optional<SetupRecord>();
    };
    const FileRead read = ReadRegularFile(organizerPath, SetupRecord::kSize, Excess::Cut);
    switch (read.status) {
        case FileRead::Status::Ok:
        case FileRead::Status::TooLarge:
            break;
        case FileRead::Status::Missing:
            return fail("File " + organizerPath + " was not found.");
        case FileRead::Status::NotRegular:
            return fail("Error trying to open " + organizerPath + "." + FileErrorTail(read));
        case FileRead::Status::OpenFailed:
            return fail("Error trying to open " + organizerPath + "." + FileErrorTail(read));
        case FileRead::Status::ReadFailed:
            return fail("Error trying to read " + organizerPath + "." + FileErrorTail(read));
    }
    const QByteArray& head = read.bytes;
    if (!HasPoolSignature(head)) return fail("File " + organizerPath + " is not in Korvalt Pro format.");
    SetupRecord setup;
    if (!setup.Read(head)) {
        return fail("Error trying to read " + organizerPath + "." + FileErrorTail(FileFailure::PastEnd));
    }
    return setup;
}

std::optional<QByteArray> ReadImportFile(AppContext& ctx, const QString& importFilePath) {
    FileRead read = ReadRegularFile(importFilePath, kLargestPoolImage);
    if (read.Ok()) return std::move(read.bytes);
    ctx.iface.ShowError("Error trying to open " + importFilePath + "." + FileErrorTail(read));
    ctx.pool.FileError = true;
    return std::nullopt;
}

}  // namespace kv
