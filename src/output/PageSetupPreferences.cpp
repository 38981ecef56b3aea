/*
 * Converts between the page setup kept as text in the program settings and the PageSetup used for
 * printing. Reading looks the stored paper up among Qt's page size keys and falls back to the
 * caller's default paper only when that lookup fails; it reads the orientation from a single
 * letter and rounds the four margins to whole numbers. Storing writes the same fields back as
 * text: the paper as Qt's key, the orientation as "L" or "P" and the margins as plain integers.
 */
#include "output/PageSetupPreferences.h"

#include <cmath>
#include <optional>

namespace kv {

namespace {

// Tries every Qt page size id up to LastPageSize and compares its key with the trimmed name,
// ignoring case. Custom is skipped, so a name equal to its key, a blank name or an unknown one all
// give nullopt.
std::optional<QPageSize::PageSizeId> PaperNamed(const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return std::nullopt;
    for (int id = 0; id <= static_cast<int>(QPageSize::LastPageSize); ++id) {
        const auto paper = static_cast<QPageSize::PageSizeId>(id);
        if (paper != QPageSize::Custom && QPageSize::key(paper).compare(wanted, Qt::CaseInsensitive) == 0) return paper;
    }
    return std::nullopt;
}

// A margin as read (the preferences checked it is a number in range).
int Margin(const QString& text) {
    return static_cast<int>(std::lround(text.trimmed().toDouble()));
}

}  // namespace

PageSetup PageSetupFromSettings(const ProgramSettings& settings,
                                const std::function<QPageSize::PageSizeId()>& defaultPaper) {
    PageSetup setup;
    const std::optional<QPageSize::PageSizeId> paper = PaperNamed(settings.PageSetupPaper);
    // defaultPaper is called only here, and only when no stored name matched.
    setup.paper = paper ? *paper : defaultPaper();
    // Any value other than "L", an empty one included, reads as portrait (0).
    setup.orientation = settings.PageSetupOrientation == "L" ? 1 : 0;
    setup.marginLeft = Margin(settings.PageSetupLeftMargin);
    setup.marginTop = Margin(settings.PageSetupTopMargin);
    setup.marginRight = Margin(settings.PageSetupRightMargin);
    setup.marginBottom = Margin(settings.PageSetupBottomMargin);
    return setup;
}

void StorePageSetup(const PageSetup& setup, ProgramSettings& settings) {
    // The key is the same name PaperNamed matches, case-insensitively, on the way back.
    settings.PageSetupPaper = QPageSize::key(setup.paper);
    settings.PageSetupOrientation = setup.orientation == 1 ? "L" : "P";
    settings.PageSetupLeftMargin = QString::number(setup.marginLeft);
    settings.PageSetupTopMargin = QString::number(setup.marginTop);
    settings.PageSetupRightMargin = QString::number(setup.marginRight);
    settings.PageSetupBottomMargin = QString::number(setup.marginBottom);
}

}  // namespace kv
