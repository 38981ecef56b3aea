/*
 * Compares two ways of loading a folder of pick files into a pool. main builds the 9,999 file
 * images once from a pool set up by SetUpPool. For each loader, BestMs then three times writes the
 * images out again, sets up a fresh pool, times only the load and keeps the fastest time.
 * WindowLoad goes through ListPickFiles and ProcessPickFile with one player index built before the
 * loop, while StraightforwardLoad reads, checks and stores each file itself. Either loader must
 * load all 9,999 files or the program ends.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchPools.h"
#include "SilentUserInterface.h"
#include "board/PlayerIdIndex.h"
#include "core/AppContext.h"
#include "core/PoolDefaults.h"
#include "web/PickFiles.h"

// A network folder of 9,999 entries loaded into a pool that ends with 10,000 players: the
// window's listing and Process against a straightforward loader that resizes the table for every
// added row and looks each ID up row by row.
namespace {

constexpr int kFiles = 9999;

void SetUpPool(kv::Pool& pool) {
    // Every entry's header must match this setup. Games 1 to 60 get pick 16, games 61 to 63 get 2
    // and game 64 gets 0. The one player in row 1 is why a full load ends at 10,000 players.
    pool.Setup.PoolSize = 64;
    pool.Setup.TourneySize = 64;
    pool.Setup.DuplicatePlayerAction = 2;
    pool.Setup.NoDuplicatePlayerAction = 2;
    for (int g = 1; g <= 64; ++g)
        pool.Setup.DefaultPicks[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(g <= 60 ? 16 : (g <= 63 ? 2 : 0));
    pool.Pairings.GameResults = pool.Setup.DefaultPicks;
    pool.Players.PlayerCount = 1;
    pool.Players.ResetPlayerArrays();
    pool.Players.PlayerID[1].Set("Organiser");
}

QByteArray EntryBytes(const kv::Pool& pool, int n) {
    kv::RemotePicksHeader header;
    header.PlayerID.Set(QString("Player %1").arg(n));
    header.PoolSignature = kv::kPoolSignature;
    header.DataVersion.Set("7");
    header.Status.Set("I");
    header.Date.Set("03-14-2026");
    header.Time.Set("14:05:09");
    header.PoolSize = pool.Setup.PoolSize;
    header.TourneySize = pool.Setup.TourneySize;
    kv::PlayerRecord record;
    record.PlayerID.Set(QString("Player %1").arg(n));
    record.Picks = pool.Setup.DefaultPicks;
    // Only the last pick differs between entries; for example, entry 1,234 gets 34.
    record.Picks[63] = static_cast<int16_t>(n % 300);
    return header.ToBytes() + record.ToBytes();
}

// The loader as one would first write it.
int StraightforwardLoad(kv::AppContext& ctx, const QString& folder) {
    kv::PlayerTable& players = ctx.pool.Players;
    int loaded = 0;
    // QDir matches name filters without regard to case unless QDir::CaseSensitive is given, so
    // this finds the PICK0001.KVP names that BestMs writes.
    for (const QString& name : QDir(folder).entryList({"PICK*.kvp"}, QDir::Files)) {
        const QString path = folder + name;
        QString error;
        const auto bytes = kv::ReadRemotePicksFile(path, false, &error);
        if (!bytes) continue;
        auto file = kv::ReadRemotePicks(*bytes);
        // A file that fails any check is skipped, and BestMs then catches the shortfall through
        // the loaded count.
        if (!file || kv::CheckRemotePicksHeader(file->header, ctx.pool.Setup) != kv::RemotePicksHeaderCheck::Ok) continue;
        if (!kv::CheckLoadedPlayer(ctx.pool, file->record).Ok()) continue;
        players.LoadedPlayer = file->record;
        kv::bench::StoreLoadedPlayerPlainly(players, kv::FindPlayer(players, file->record.PlayerID.Text()));
        if (!kv::MarkRemotePicksComplete(path, file->header, false, &error)) std::abort();
        ++loaded;
    }
    return loaded;
}

int WindowLoad(kv::AppContext& ctx, const QString& folder) {
    ctx.pool.Setup.NetworkFolder.Set(folder);
    // A failed listing becomes an empty list, so nothing loads and BestMs ends the program.
    const std::vector<kv::PickListEntry> entries = kv::ListPickFiles(ctx).value_or(std::vector<kv::PickListEntry>());
    kv::PickProcessRun run;
    run.index.LoadSortedPlayers(ctx.pool.Players);
    int loaded = 0;
    for (const kv::PickListEntry& entry : entries)
        if (kv::ProcessPickFile(ctx, run, entry).loaded) ++loaded;
    return loaded;
}

template <class Load>
double BestMs(const QString& folder, const std::vector<QByteArray>& files, Load load) {
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        // Every file pending again, a fresh pool.
        for (int n = 1; n <= kFiles; ++n) {
            QFile f(folder + QString("PICK%1.KVP").arg(n, 4, 10, QChar('0')));
            if (!f.open(QIODevice::WriteOnly) || f.write(files[static_cast<std::size_t>(n - 1)]) != 700) std::abort();
        }
        kv::bench::SilentUserInterface ui;
        kv::AppContext ctx(ui);
        SetUpPool(ctx.pool);
        ctx.settings.NetworkerPickAlreadyProcessedWarn = "N";
        // Writing the files and setting up the pool are not timed.
        QElapsedTimer timer;
        timer.start();
        const int loaded = load(ctx, folder);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (loaded != kFiles || ctx.pool.Players.PlayerCount != kFiles + 1) {
            std::fprintf(stderr, "loaded %d, players %d\n", loaded, ctx.pool.Players.PlayerCount);
            std::abort();
        }
        best = std::min(best, ms);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    kv::bench::SilentUserInterface ui;
    kv::AppContext ctx(ui);
    SetUpPool(ctx.pool);
    std::vector<QByteArray> files;
    for (int n = 1; n <= kFiles; ++n) files.push_back(EntryBytes(ctx.pool, n));

    const double window = BestMs(folder, files, WindowLoad);
    const double straightforward = BestMs(folder, files, StraightforwardLoad);
    std::printf("remote picks: list and process %d files into a pool of %d players\n", kFiles, kFiles + 1);
    std::printf("  network window  %9.1f ms (best of 3)\n", window);
    std::printf("  straightforward %9.1f ms (best of 3)\n", straightforward);
    // For example, 900 ms against 300 ms prints 3.00x.
    std::printf("  ratio           %9.2fx\n", straightforward / window);
    return 0;
}
