#pragma once

#include <memory>

#include "core/Interface.h"
#include "core/Pool.h"
#include "core/ProgramSettings.h"
#include "core/UserInterface.h"

namespace kv {

// Program-wide state that windows and procedures receive: the preferences, the interface
// helpers and what the program is currently showing. A test builds its own.
struct AppContext {
    explicit AppContext(UserInterface& ui, QString programName = kProgramNamePro)
        : ui(ui), iface(ui, settings, std::move(programName)) {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    ProgramSettings settings;
    UserInterface& ui;
    Interface iface;
    // The open pool.
    Pool pool;
};

}  // namespace kv
