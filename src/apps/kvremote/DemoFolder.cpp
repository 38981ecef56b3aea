/*
 * Builds a demo pool in the AppContext and writes it out as a network installation folder.
 * MakeDemoPool starts a new pool from template 7 at 64 teams, switches on the organiser's options,
 * names every slot from the template's team list, and resizes the bracket when a smaller pool is
 * asked for. WriteDemoFolder creates the folder, always builds the 64-team pool, and writes the
 * player copy and a padded welcome message into it.
 */
#include "apps/kvremote/DemoFolder.h"

#include <QDir>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "core/ScoringServices.h"
#include "platform/DataFolders.h"
#include "platform/PathNames.h"
#include "platform/SafeFile.h"

namespace kv::remote {

namespace {

constexpr qint16 kTemplate64 = 7;
// A team list is a few kilobytes.
constexpr qint64 kLargestTeamList = 1 << 20;

// Returns the non-blank lines of a shipped team list, each trimmed and read as UTF-8. A file that
// cannot be read, or is larger than kLargestTeamList, gives an empty list, so every slot falls
// back to a numbered name.
QStringList TeamList(const QString& fileName) {
    const FileRead read = ReadRegularFile(ShippedDataDir() + "teams/" + fileName, kLargestTeamList);
    QStringList names;
    if (!read.Ok()) return names;
    for (const QByteArray& line : read.bytes.split('\n'))
        if (!line.trimmed().isEmpty()) names << QString::fromUtf8(line.trimmed());
    return names;
}

}  // namespace

void MakeDemoPool(AppContext& ctx, int poolSize) {
    NewPool(ctx);
    Pool& pool = ctx.pool;
    ReadTemplate(ctx, kTemplate64);
    // Both sizes are set to 64 before ApplyTemplate, so the template is laid out as a full 64-team
    // bracket.
    pool.Setup.PoolSize = 64;
    pool.Setup.TourneySize = 64;
    ApplyTemplate(pool);
    SetDefaultScoring(pool.Setup, pool.Template.DefaultTieBreaker);
    for (int r = 0; r < 4; ++r) pool.Setup.RegionNames[static_cast<std::size_t>(r)].Set(pool.Template.TemplateRegionNames[static_cast<std::size_t>(r)]);
    pool.Setup.TourneyName.Set(QStringLiteral("Office Pool"));
    pool.Setup.ContactName.Set(QStringLiteral("Pat Organiser"));
    pool.Setup.AllowSubmitEntries.Set(QStringLiteral("Y"));
    pool.Setup.AllowViewReports.Set(QStringLiteral("Y"));
    const QStringList names = TeamList(pool.Template.TeamListFile);
    for (int slot = 1; slot <= 64; ++slot) {
        // Slots past the end of the list are named by number, e.g. with a 60-name list slot 61
        // becomes "Team 61". The abbreviation is the name's first three characters in upper case.
        const QString name = slot <= names.size() ? names[slot - 1] : QString("Team %1").arg(slot);
        pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(name);
        pool.Pairings.TeamAbbreviations[static_cast<std::size_t>(slot - 1)].Set(name.left(3).toUpper());
    }
    // A smaller pool is cut down from the filled 64-team bracket. Scoring is set again afterwards
    // because the default scoring is derived from the new size.
    if (poolSize != 64) {
        ResetBracketForSize(pool, poolSize, 64, 0, pool.Setup.SetupPoolSize);
        pool.Setup.PoolSize = static_cast<int16_t>(poolSize);
        pool.Setup.SetupPoolSize = static_cast<int16_t>(poolSize);
        SetDefaultScoring(pool.Setup, pool.Template.DefaultTieBreaker);
    }
}

bool WriteDemoFolder(AppContext& ctx, const QString& folder, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error) *error = "cannot create the folder " + folder;
        return false;
    }
    // The folder's pool is always the 64-team default.
    MakeDemoPool(ctx);
    const QString dir = WithTrailingSeparator(folder);
    if (!WritePlayerCopy(ctx.pool, dir + "network.dat", error)) return false;
    // The organiser's message: a text padded with blanks to 5000 bytes.
    QByteArray text = "Welcome to the office pool!\r\n\r\nEnter your picks before the first game starts.";
    text = text.leftJustified(5000, ' ');
    return WriteFileSafely(dir + "NETWORK.MSG", text, error);
}

}  // namespace kv::remote
