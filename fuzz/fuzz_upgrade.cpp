#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../bench/SilentUserInterface.h"
#include "core/PoolImage.h"
#include "upgrade/ConvertFile.h"
#include "upgrade/ReportConversion.h"
#include "upgrade/UpgradeWizard.h"
#include "upgrade/WizardBoxes.h"

// Any bytes, stamped with the signature and the data version of the target, convert unless their
// pool size is one no pool can have: the result is a current pool file that the pool manager
// reads back with every whole player record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (input.size() < 80) input.append(QByteArray(80 - input.size(), '\0'));
    input[71] = static_cast<char>(17174 & 0xff);
    input[72] = static_cast<char>(17174 >> 8);
    const QByteArray version = QByteArray::number(KV_UPGRADE_VERSION) + ".0";
    input.replace(75, 3, version);

    // A refused size is told in a box; the boxes themselves are of no interest here.
    struct QuietUserInterface : kv::bench::SilentUserInterface {
        int MessageBox(kv::BoxIcon, const QString&, const QString&, kv::BoxButtons, int) override {
            return kv::MsgOk;
        }
    };
    static QuietUserInterface ui;
    kv::upgrade::WizardBoxes boxes(ui);
    kv::upgrade::WizardState state;
    state.ProgramFolder = "/home/user/.local/share/kvpool";
    state.Colors = kv::upgrade::InitWizardColors();
    // The first byte picks the upgrade type, so that every type is reached.
    kv::upgrade::SetUpgradeType(state, size > 0 ? data[0] % 5 : 4);
    int players = 0;
    const auto out = kv::upgrade::ConvertImage(input, state, boxes, &players);
    if (!out) {
        // Only a version 6 file carries its own pool size; the older ones convert as 64 teams.
        // Sizes no pool can have are refused, anything else must convert.
        const int16_t poolSize = static_cast<int16_t>(static_cast<uint8_t>(input[78]) |
                                                      (static_cast<uint8_t>(input[79]) << 8));
        if (KV_UPGRADE_VERSION == 6 && !kv::PoolSizesValid(poolSize, poolSize)) return 0;
        std::abort();
    }
    if (out->size() != kv::kPoolSectionsSize + qsizetype{players} * 500) std::abort();
    auto pool = std::make_unique<kv::Pool>();
    const kv::PoolImageResult read = kv::ReadPoolImage(*out, *pool);
    if (!read.Ok() || read.playerCount != players) std::abort();
    return 0;
}
