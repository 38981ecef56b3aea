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

// Any bytes, stamped with the signature and the data version of the target, convert: the result
// is a current pool file that the pool manager reads back with every whole player record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (input.size() < 78) input.append(QByteArray(78 - input.size(), '\0'));
    input[71] = static_cast<char>(17174 & 0xff);
    input[72] = static_cast<char>(17174 >> 8);
    const QByteArray version = QByteArray::number(KV_UPGRADE_VERSION) + ".0";
    input.replace(75, 3, version);

    static kv::bench::SilentUserInterface ui;
    kv::upgrade::WizardBoxes boxes(ui);
    kv::upgrade::WizardState state;
    state.ProgramFolder = "/home/user/.local/share/kvpool";
    state.Colors = kv::upgrade::InitWizardColors();
    // The first byte picks the upgrade type, so that every type is reached.
    kv::upgrade::SetUpgradeType(state, size > 0 ? data[0] % 5 : 4);
    int players = 0;
    const auto out = kv::upgrade::ConvertImage(input, state, boxes, &players);
    if (!out) std::abort();
    if (out->size() != kv::kPoolSectionsSize + qsizetype{players} * 500) std::abort();
    auto pool = std::make_unique<kv::Pool>();
    const kv::PoolImageResult read = kv::ReadPoolImage(*out, *pool);
    if (!read.Ok() || read.playerCount != players) std::abort();
    return 0;
}
