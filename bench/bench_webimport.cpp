/*
 * Builds a web data file of 10,000 entries and times two loaders on it. Each loader loads the file
 * twice into the same pool: first as new players, then as updates of them. SessionLoad goes
 * through WebPicksSession's Analyze and Import with a progress hook. StraightforwardLoad decodes
 * each PLAYERID line itself and stores it through FindPlayer and StoreLoadedPlayerPlainly. BestMs
 * keeps the best of three rounds for each pass and stops the process unless both passes end with
 * exactly 10,000 players.
 */
#include <QCoreApplication>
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
#include "web/WebPicks.h"
#include "web/WebPicksLoad.h"

// A data file of 10,000 web entries loaded into an empty 64-team pool, and loaded again as updates
// of those 10,000 players: the import pass against a straightforward loader that resizes the table
// for every added row and looks each ID up row by row.
namespace {

constexpr int kEntries = 10000;

// Empties the player table, sets every game result to UndecidedCode(g) and turns the import
// warnings off, so the loads run without prompts.
void SetUpPool(kv::AppContext& ctx) {
    kv::Pool& pool = ctx.pool;
    pool.Setup.PoolSize = 64;
    pool.Setup.TourneySize = 64;
    pool.Setup.DuplicatePlayerAction = 2;
    pool.Setup.NoDuplicatePlayerAction = 2;
    pool.Setup.LoadEntryComments.Set("N");
    const char* regions[] = {"East", "West", "South", "Midwest"};
    for (int r = 0; r < 4; ++r) pool.Setup.RegionNames[static_cast<std::size_t>(r)].Set(regions[r]);
    for (int g = 1; g <= 63; ++g)
        pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)] = static_cast<int16_t>(kv::UndecidedCode(g));
    pool.Players.PlayerCount = 0;
    pool.Players.ResetPlayerArrays();
    ctx.settings.ImportStatsWarning = "N";
    ctx.settings.WebPickAlreadyProcessedWarn = "N";
}

// Builds the file from the pool's TemplateID and region names, so the header agrees with the pool
// it is loaded into. Every line ends in "\r\n", and StraightforwardLoad relies on this.
QByteArray DataFile(const kv::Pool& pool) {
    QByteArray out = "SECTION=HEADER\r\nTITLE=Bench\r\nVERSION=2002\r\nPOOLSIZE=64\r\nPOOLTYPE=" +
                     QByteArray::number(pool.Setup.TemplateID) + "\r\nTEAMSIZE=64\r\n";
    for (int r = 0; r < 4; ++r)
        out += "QUADRANT" + QByteArray::number(r + 1) + "=" +
               pool.Setup.RegionNames[static_cast<std::size_t>(r)].TrimmedBytes().toByteArray() + "\r\n";
    out += "INCLUDETIES=Y\r\nPLAYERIDLAB=Name\r\n";
    for (int n = 1; n <= 5; ++n)
        for (const char* k : {"INC=Y", "REQ=N"}) out += "PLAYERINFO" + QByteArray::number(n) + k + "\r\n";
    out += "SECTION=DATA\r\n";
    for (int i = 1; i <= kEntries; ++i) {
        out += "PLAYERID=Player " + QByteArray::number(i) +
               ",PLAYERINFO1=player@example.com,PLAYERINFO2=,PLAYERINFO3=,PLAYERINFO4=Y,PLAYERINFO5=N";
        // Each player picks the first team of every first-round game, then follows it up to game 48.
        for (int k = 1; k <= 63; ++k) {
            // Games 1–32 get 2k − 2, so k = 1 gives 0 and k = 32 gives 62. Games 33–48 get 16 ×
            // ((k − 33) / 4) + 4 × ((k − 33) % 4), so k = 36 gives 12 and k = 37 gives 16. Games
            // 49–63 keep 64.
            int v = 64;
            if (k <= 32) v = 2 * k - 2;
            else if (k <= 48) v = 16 * ((k - 33) / 4) + 4 * ((k - 33) % 4);
            out += ",G" + QByteArray::number(k) + "=" + QByteArray::number(v);
        }
        // Tiebreakers cycle from 0 to 299.
        out += ",TIEBREAKER=" + QByteArray::number(i % 300) + ",PLAYERCOMMENT=,TIMESTAMP=3/15/26 10:12:33 PM\r\n";
    }
    return out;
}

// Returns the session's good count, which BestMs compares with 10,000.
int SessionLoad(kv::AppContext& ctx, const QString& path) {
    kv::WebPicksSession session(ctx, "W", path);
    if (!session.Analyze()) std::abort();
    // Progress drawn at most every 50 ms, as the window does.
    QElapsedTimer drawn;
    drawn.start();
    int draws = 0;
    kv::WebPicksSession::ImportHooks hooks;
    hooks.progress = [&](qint64 done, qint64 total) {
        // Skips the draw unless 50 ms have passed since the last one or this is the final call.
        if (drawn.elapsed() < 50 && done < total) return;
        drawn.restart();
        ++draws;
    };
    if (!session.Import(hooks)) std::abort();
    return session.good;
}

// The loader as one would first write it.
int StraightforwardLoad(kv::AppContext& ctx, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    kv::PlayerTable& players = ctx.pool.Players;
    int loaded = 0;
    int lineNumber = 0;
    while (!f.atEnd()) {
        // chopped(2) drops the "\r\n". lineNumber counts header lines too, so the decoder gets
        // each entry's real line in the file.
        const QByteArray line = f.readLine().chopped(2);
        ++lineNumber;
        if (!line.startsWith("PLAYERID=")) continue;
        const kv::WebRecord r = kv::DecodeWebRecord(ctx.pool, line, lineNumber, {true, false});
        if (r.status == kv::WebRecord::Status::Failed) std::abort();
        players.LoadedPlayer = r.record;
        // FindPlayer searches by the decoded ID. In the first pass the pool is empty, and in the
        // second every ID was already loaded.
        kv::bench::StoreLoadedPlayerPlainly(players, kv::FindPlayer(players, r.record.PlayerID.Text()));
        ++loaded;
    }
    return loaded;
}

// Best of three for a fresh pool and, after it, for the same pool loaded again (updates).
template <class Load>
std::pair<double, double> BestMs(const QString& path, const QByteArray& file, Load load) {
    // Starting at 1e300 means the first measurement always becomes the best.
    double bestNew = 1e300;
    double bestUpdate = 1e300;
    for (int round = 0; round < 3; ++round) {
        // Each round starts from a fresh pool, so its first load is into an empty pool and its
        // second is a load of updates.
        kv::bench::SilentUserInterface ui;
        kv::AppContext ctx(ui);
        SetUpPool(ctx);
        for (double* best : {&bestNew, &bestUpdate}) {
            // The file is rewritten before each load, so every load starts from the same bytes.
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) std::abort();
            out.close();
            QElapsedTimer timer;
            timer.start();
            const int loaded = load(ctx, path);
            *best = std::min(*best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
            // Checked after both passes: the update pass must leave the count at 10,000.
            if (loaded != kEntries || ctx.pool.Players.PlayerCount != kEntries) {
                std::fprintf(stderr, "loaded %d, players %d\n", loaded, ctx.pool.Players.PlayerCount);
                std::abort();
            }
        }
    }
    return {bestNew, bestUpdate};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.path() + "/entries.kvw";
    kv::bench::SilentUserInterface ui;
    kv::AppContext ctx(ui);
    SetUpPool(ctx);
    // This ctx serves only to build the file. Each timed round sets up its own pool.
    const QByteArray file = DataFile(ctx.pool);

    const auto [sessionNew, sessionUpdate] = BestMs(path, file, SessionLoad);
    const auto [plainNew, plainUpdate] = BestMs(path, file, StraightforwardLoad);
    std::printf("web import: a data file of %d entries (%lld bytes)\n", kEntries, static_cast<long long>(file.size()));
    std::printf("  into an empty pool:   analysis and import %9.1f ms, straightforward %9.1f ms, ratio %6.2fx\n",
                sessionNew, plainNew, plainNew / sessionNew);
    std::printf("  as updates of %d:  analysis and import %9.1f ms, straightforward %9.1f ms, ratio %6.2fx\n",
                kEntries, sessionUpdate, plainUpdate, plainUpdate / sessionUpdate);
    return 0;
}
