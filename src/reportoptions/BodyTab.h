#pragma once

#include "reportoptions/OptionTab.h"

namespace kv {

// Body: the column headings' alignment (their font and colours, and those of the data rows, are
// style elements). The alignment lives with the working styles because the heading samples show
// it.
class BodyTab : public OptionTab {
public:
    using OptionTab::OptionTab;

    void Load() override;
    bool Save() override;
    std::optional<Refusal> Validate() override { return std::nullopt; }
    void Defaults() override;
    void Controls(ControlVisitor& visitor) override;
    QString ValidationFailureText() const override;
    std::vector<PreviewId> Previews() const override { return {PreviewId::Heading, PreviewId::DataRows}; }
};

// Footer: which footer the reports write and the custom text.
class FooterTab : public OptionTab {
public:
    using OptionTab::OptionTab;

    int footerKind = 0;   // FooterDefault, FooterCustom, FooterNone
    QString customText;   // TXT_CustomFooter

    void Load() override;
    bool Save() override;
    std::optional<Refusal> Validate() override { return std::nullopt; }
    void Defaults() override;
    void Controls(ControlVisitor& visitor) override;
    QString ValidationFailureText() const override;
    std::vector<PreviewId> Previews() const override { return {PreviewId::Footer}; }
};

}  // namespace kv
