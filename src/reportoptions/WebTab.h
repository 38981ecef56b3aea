#pragma once

#include "reportoptions/OptionTab.h"

class QObject;

namespace kv {

class Interface;

// Web: the page files (folder, extension), the tables' border, padding and spacing, the
// background image, the organiser's HTML header and footer files and the page navigation (the
// page background and the hyperlinks' colour and font are style elements).
class WebTab : public OptionTab {
public:
    using OptionTab::OptionTab;

    QString borderSize;      // TXT_HeaderTableBorderSize
    QString cellPadding;     // TXT_CellPadding
    QString cellSpacing;     // TXT_CellSpacing
    QString extension;       // TXT_HTMLExtension
    bool condenseTeams = false;  // PickSheet1Row
    QString reportFolder;    // TXT_ReportDir
    QString backgroundImage; // TXT_BackImage
    QString headerFile;      // TXT_HeaderHTMLFile
    QString footerFile;      // TXT_FooterHTMLFile
    int linkLocation = 0;    // HyperlinkLocation
    int linkStyle = 0;       // HyperlinkStyle

    void Load() override;
    bool Save() override;
    std::optional<Refusal> Validate() override;
    void Defaults() override;
    void Controls(ControlVisitor& visitor) override;
    QString ValidationFailureText() const override;
    std::vector<PreviewId> Previews() const override { return {PreviewId::BodyBackground}; }

    // The folder button: the chosen folder into the folder box. False when nothing was chosen
    // or the choice could not be kept (a message says why).
    bool ChooseFolder(Interface& iface, QObject* owner);
    // The header (or footer) file button: the chosen HTML file into its box.
    bool ChooseHtmlFile(Interface& iface, QObject* owner, bool header);

private:
    // The background image text the organiser chose to keep although it is no plain address.
    QString keptImage_;
};

// The folder as the Web tab keeps it: without the separators at its end ("/" itself stays).
QString WithoutTrailingSeparators(const QString& folder);

}  // namespace kv
