#pragma once

#include "reportoptions/OptionTab.h"

namespace kv {

// Header 1 (the as-of line and the player information heading and data) and Header 2 (tie
// breaker, scoring and comments): three style elements each and nothing else to edit.
class HeaderTab : public OptionTab {
public:
    // letter 'H' for Header 1, 'D' for Header 2.
    HeaderTab(TabContext& ctx, char letter) : OptionTab(ctx), letter_(letter) {}

    void Load() override {}
    bool Save() override { return false; }
    std::optional<Refusal> Validate() override { return std::nullopt; }
    void Defaults() override {}
    void Controls(ControlVisitor&) override {}
    QString ValidationFailureText() const override;
    std::vector<PreviewId> Previews() const override;

private:
    char letter_;
};

}  // namespace kv
