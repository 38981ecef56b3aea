#pragma once

#include <QString>

namespace kv {

// The per-user preferences, one member per stored value. Read once at start-up and written
// once at a normal close; in between they live only here.
struct ProgramSettings {
    // Browser used for web pages: "C" = the custom program below, otherwise the desktop's.
    QString BrowserType = "D";
    QString CustomBrowser;
    QString NoBrowserWarning = "Y";

    // Address of the maker's web site and of the PDF reader's download page. Both are settings
    // so that no address is built into the program; empty means "not configured".
    QString ProductSiteAddress;
    QString PdfReaderAddress;

    // Board display and the player tree (same names and defaults as the full preference list).
    QString BackgroundColor = "8421504";  // a Windows colour number (0x00BBGGRR)
    QString BackgroundImage;
    QString BackgroundStyle = "D";  // "D" built-in graphic, "I" picture file, "C" colour alone
    QString DeleteSiteConfirmation = "Y";
    QString StandingsCalculationStatus = "Y";
    QString CarryForwardWrongPicks = "Y";
};

}  // namespace kv
