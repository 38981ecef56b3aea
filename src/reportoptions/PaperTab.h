#pragma once

#include <array>

#include "reportoptions/OptionTab.h"

namespace kv {

// Paper/PDF: where the title block and the body start on a printed page, the printed bracket's
// geometry in its single-sided and dual-sided forms, and the physical page, preview guides and
// custom bracket switches. All lengths are twips.
class PaperTab : public OptionTab {
public:
    using OptionTab::OptionTab;

    std::array<QString, 4> areas;           // TXT_HeadingTop, TXT_HeadingLeft, TXT_BodyTop, TXT_BodyLeft
    std::array<QString, 7> singleWidths;    // TXT_Round1WidthS .. TXT_Round6WidthS, TXT_ChampionWidthS
    std::array<QString, 6> dualWidths;      // TXT_Round1WidthD .. TXT_Round6WidthD
    std::array<QString, 4> singleSettings;  // player info left, game height, game spacing, region spacing
    std::array<QString, 4> dualSettings;
    bool physicalPage = false;
    bool showGuides = false;
    bool customBracket = false;

    void Load() override;
    bool Save() override;
    std::optional<Refusal> Validate() override;
    void Defaults() override;
    void Controls(ControlVisitor& visitor) override;
    QString ValidationFailureText() const override;
    std::vector<PreviewId> Previews() const override { return {}; }
    std::vector<ControlState> States() const override;

    // The width table's rows shown for the pool's size (rounds played plus the champion).
    int ShownRows() const;

private:
    int FirstRound() const;
    void FillFrom(const ReportRecord& r, bool widths);
};

}  // namespace kv
