#pragma once

#include <QString>

namespace kv {
struct AppContext;
}

namespace kv::remote {

// A pool of `poolSize` teams made from the shipped 64-team template, its slots named from the
// template's team list (a smaller pool keeps the teams of its compact slots), the organiser's
// switches on. Used by the demo folder of `make run-remote` and by the tests.
void MakeDemoPool(AppContext& ctx, int poolSize = 64);

// Fills folder with what a network installation holds: network.dat (the demo pool's player
// copy) and NETWORK.MSG. False with the reason when a file could not be written.
bool WriteDemoFolder(AppContext& ctx, const QString& folder, QString* error = nullptr);

}  // namespace kv::remote
