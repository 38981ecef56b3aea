/*
 * Moves the player field captions, the mail routing choice and the new-player flag defaults
 * between the setup record and an editable form. LoadPlayerFieldsForm and DefaultPlayerFieldsForm
 * fill the form. SavePlayerFields writes it back field by field. A field left blank or set to
 * "(Not used)" is taken out of use in the setup record and in the report layouts. Messages are
 * shown only when an Interface is given, and the return value reports only changes to list
 * indexes.
 */
#include "setup/PlayerFields.h"

#include "core/Interface.h"
#include "core/Pool.h"
#include "core/ReportLayoutEdits.h"

namespace kv {

namespace {

// Report numbers whose column layouts hold the header flags of the information fields.
constexpr int kPickSheet = 1;
constexpr int kPlayerPicks = 6;

// Maps a 1-based field number to the 0-based caption slot; SavePlayerFields passes 1 to 5.
FixedText<15>& Caption(SetupRecord& setup, int field) {
    return setup.PlayerInfoCaptions[static_cast<std::size_t>(field - 1)];
}

// The caption is marked first, then the header flags of both layouts are cleared. The Include
// array is indexed by the 1-based field number directly, unlike Position and the captions.
void TakeOutOfUse(Pool& pool, int field) {
    Caption(pool.Setup, field).Set(kNotUsed);
    for (int report : {kPickSheet, kPlayerPicks})
        pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)].Include[static_cast<std::size_t>(field)] = 0;
    for (const auto& [report, column] : PlayerFieldColumns(field)) {
        const ColumnLayoutFields& layout = pool.Report.ColumnLayout[static_cast<std::size_t>(report - 1)];
        // Only columns still shown (non-zero Position) are removed. The layout is looked up again
        // on each pass, since an earlier removal may have changed it.
        if (layout.Position[static_cast<std::size_t>(column - 1)] != 0) RemoveReportField(pool.Report, report, column);
    }
}

// Blanks off both ends, as the captions are stored.
QString TrimBlanks(const QString& text) {
    // Skips leading spaces only (not tabs); RightTrimmed handles the right end, so "  Phone "
    // becomes "Phone".
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' ')) ++first;
    return RightTrimmed(text.mid(first));
}

bool StoreIndex(int16_t& stored, int index) {
    // The comparison uses the full int before the store narrows it to 16 bits; stored 3 with index
    // 3 gives false.
    const bool changed = stored != index;
    stored = static_cast<int16_t>(index);
    return changed;
}

}  // namespace

PlayerFieldsForm LoadPlayerFieldsForm(const SetupRecord& setup) {
    PlayerFieldsForm f;
    f.playerId = setup.PlayerIDCaption.Trimmed();
    // Caption slots 0 to 4 fill info[0] to info[4], trimmed on both sides.
    for (std::size_t j = 0; j < 5; ++j) f.info[j] = setup.PlayerInfoCaptions[j].Trimmed();
    f.routeUsing = setup.RouteUsing;
    f.routeMailDefault = setup.RouteMailDefault;
    f.info4Default = setup.PlayerInfo4Default;
    f.info5Default = setup.PlayerInfo5Default;
    return f;
}

PlayerFieldsForm DefaultPlayerFieldsForm() {
    PlayerFieldsForm f;
    f.playerId = QStringLiteral("Name Last,First");
    f.info = {QStringLiteral("Phone Number"), QStringLiteral("Fax Number"), QStringLiteral("E-Mail Address"), kNotUsed,
              kNotUsed};
    // Index 3 of kRouteUsingEntries is "PlayerInfo3"; the other indexes keep 0, which means "No".
    f.routeUsing = 3;
    return f;
}

bool PlayerIdMissing(const PlayerFieldsForm& form) {
    // A caption made only of trailing blanks counts as missing.
    return RightTrimmed(form.playerId).isEmpty();
}

bool SavePlayerFields(Pool& pool, const PlayerFieldsForm& form, Interface* messages) {
    SetupRecord& setup = pool.Setup;
    // The ID caption is stored here without checking it; PlayerIdMissing is a separate check.
    setup.PlayerIDCaption.Set(TrimBlanks(form.playerId));
    for (int field = 1; field <= 5; ++field) {
        const QString typed = TrimBlanks(form.info[static_cast<std::size_t>(field - 1)]);
        const QString stored = Caption(setup, field).Trimmed();
        // In use means the stored caption is neither empty nor "(Not used)".
        const bool storedInUse = !stored.isEmpty() && stored != kNotUsed;
        if (typed.isEmpty() || typed == kNotUsed) {
            // "(Not used)" in the box takes the field out of use like a blank box; a field that
            // was already out of use goes without a message.
            if (storedInUse && messages)
                messages->ShowMessage("You have removed " + stored +
                                      " from the player information.  This field will no longer be displayed on the "
                                      "reports.");
            TakeOutOfUse(pool, field);
            continue;
        }
        // The addition message needs the stored caption to be exactly "(Not used)". A stored empty
        // caption, or a new name for a field already in use, is saved silently.
        if (stored == kNotUsed && messages)
            messages->ShowMessage("You have added " + typed +
                                  " to the player information.\n\nYou can include this new field on reports by going "
                                  "to the Report Options window (Reports tab).");
        Caption(setup, field).Set(typed);
    }
    // Each StoreIndex runs, because |= does not short-circuit. Caption edits never count toward
    // the result.
    bool changed = StoreIndex(setup.RouteUsing, form.routeUsing);
    changed |= StoreIndex(setup.RouteMailDefault, form.routeMailDefault);
    changed |= StoreIndex(setup.PlayerInfo4Default, form.info4Default);
    changed |= StoreIndex(setup.PlayerInfo5Default, form.info5Default);
    return changed;
}

}  // namespace kv
