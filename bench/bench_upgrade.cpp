/*
 * Times the conversion of a synthetic version-6 pool file holding kMaxPlayers players into a new
 * pool file. A static LargeOldPool writes the old file once into a temporary folder. Each
 * iteration then runs ConvertFile on it through a wizard state set to upgrade type 4, with its
 * message boxes routed to a silent user interface. A failed conversion skips the run, and the
 * player count of the last conversion is reported as a counter.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "SilentUserInterface.h"
#include "core/Pool.h"
#include "upgrade/ConvertFile.h"
#include "upgrade/ReportConversion.h"
#include "upgrade/UpgradeWizard.h"
#include "upgrade/WizardBoxes.h"

namespace {

constexpr int kPlayers = kv::kMaxPlayers;  // 32,767

// Writes v low byte first at a 1-based file position. With fileByte 72 it fills indexes 71 and 72;
// v = 258 gives bytes 2 then 1.
void Put16(QByteArray& b, int fileByte, int16_t v) {
    b[fileByte - 1] = static_cast<char>(v & 0xff);
    b[fileByte] = static_cast<char>((v >> 8) & 0xff);
}

// A version-6 pool file of the largest size: the sections, then the old player records.
struct LargeOldPool {
    LargeOldPool() {
        // 35,000 bytes of header sections, then 500-byte player records: 35,000 + 32,767 × 500 =
        // 16,418,500 bytes, zero-filled to start.
        QByteArray image(35000 + kPlayers * 500, '\0');
        Put16(image, 72, 17174);
        std::memcpy(image.data() + 75, "6.0", 3);
        Put16(image, 79, 64);
        for (int n = 0; n < kPlayers; ++n) {
            // Each record is filled with spaces and starts with its ID. Its 64 16-bit values begin
            // at record offset 60, since Put16 counts from 1, and they cycle (n + g) % 16.
            char* at = image.data() + 35000 + n * 500;
            std::memset(at, ' ', 500);
            const QByteArray id = "Player " + QByteArray::number(n + 1);
            std::memcpy(at, id.constData(), static_cast<std::size_t>(id.size()));
            for (int g = 0; g < 64; ++g) Put16(image, 35000 + n * 500 + 61 + 2 * g, static_cast<int16_t>((n + g) % 16));
        }
        input = dir.filePath("old.kv");
        QFile f(input);
        // If the file cannot be written in full, the process stops rather than timing a partial
        // input.
        if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size()) std::abort();
    }
    // dir is declared after the constructor but still built before the constructor body runs, so
    // dir.filePath is valid there.
    QTemporaryDir dir;
    QString input;
};

void BM_UpgradeLargestPool(benchmark::State& state) {
    // Function-local static: the 16 MB input is written once, even though MinTime repeats the
    // benchmark.
    static LargeOldPool pool;
    kv::bench::SilentUserInterface ui;
    kv::upgrade::WizardBoxes boxes(ui);
    kv::upgrade::WizardState wizard;
    wizard.ProgramFolder = pool.dir.filePath("user");
    wizard.Colors = kv::upgrade::InitWizardColors();
    wizard.InputPath = pool.input;
    wizard.OutputPath = pool.dir.filePath("new.kv");
    kv::upgrade::SetUpgradeType(wizard, 4);
    int players = 0;
    for (auto _ : state) {
        const kv::upgrade::UpgradeResult result = kv::upgrade::ConvertFile(wizard, boxes);
        if (result.UpgradeFailed) state.SkipWithError("conversion failed");
        // Only the last iteration's count is kept.
        players = result.PlayersConverted;
    }
    state.counters["players"] = players;
}
// The whole upgrade of the largest pool, file to file: at most a second.
BENCHMARK(BM_UpgradeLargestPool)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
