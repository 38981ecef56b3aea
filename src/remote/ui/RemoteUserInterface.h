#pragma once

#include "core/ui/QtUserInterface.h"

namespace kv::remote {

// The players' program has no status bar, working window or keyed warnings: the shared code's
// hooks into them do nothing here (no text is shown, no job is run, no key is kept).
class RemoteUserInterface : public QtUserInterface {
public:
    void SetStatusPanel(int, const QString&) override {}
    void RunWorkingWindow(const QString&, const std::function<void()>&, const std::function<void()>&) override {}
    bool SetWorkingText(const QString&) override { return false; }
    void ShowWarningWindow(const QString&) override {}
};

}  // namespace kv::remote
