#pragma once

#include "reportoptions/OptionTab.h"

namespace kv {

// General: the horizontal line and the bracket style (the title and sub-title fonts and colours
// and the line colour are style elements).
class GeneralTab : public OptionTab {
public:
    using OptionTab::OptionTab;

    QString lineSize;         // TXT_LineSize
    bool lineOn = false;      // CB_LineOnOff
    int paperBracket = 0;     // lstPaperBracket: 0 single sided, 1 dual sided
    int webBracket = 0;       // lstWebBracket
    bool includeRegions = false;  // CB_IncludeRegions

    void Load() override;
    bool Save() override;
    std::optional<Refusal> Validate() override;
    void Defaults() override;
    void Controls(ControlVisitor& visitor) override;
    QString ValidationFailureText() const override;
    std::vector<PreviewId> Previews() const override { return {PreviewId::Title, PreviewId::SubTitle}; }
};

}  // namespace kv
