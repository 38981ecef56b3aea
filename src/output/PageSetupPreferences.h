#pragma once

#include <QPageSize>
#include <functional>

#include "core/ProgramSettings.h"
#include "platform/PaperDocument.h"

namespace kv {

// The page setup kept with the preferences, so that it comes back at the next start.
//
// The setup the preferences hold. Until the user has chosen a paper (or when the stored name is
// none Qt knows) the paper is defaultPaper's, asked only then: the default printer's own.
PageSetup PageSetupFromSettings(const ProgramSettings& settings,
                                const std::function<QPageSize::PageSizeId()>& defaultPaper);
// The setup the user chose, into the preferences (the paper by its standard name).
void StorePageSetup(const PageSetup& setup, ProgramSettings& settings);

}  // namespace kv
