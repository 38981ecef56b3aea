/*
 * Keeps the state of the export properties window in plain fields that the window reads and
 * writes. Load fills the "select from" list from the offer and the boxes from the preferences.
 * Add, Remove, All and None then move rows between the two lists, each row taking its game along,
 * so the game lists stay parallel to the name lists. Ok checks the boxes only when type "D"
 * enables them, and turns the placeholder words into the real characters. It writes the
 * preferences and ExportCancelled "N" only after every check has passed; Load and Cancel leave
 * "Y", so any other way of closing counts as cancelled.
 */
#include "output/ExportChoices.h"

#include <algorithm>

#include "core/AppContext.h"
#include "core/ReportRun.h"

namespace kv {

namespace {

// The words the boxes show for characters that would be invisible or empty in a text box; Ok turns
// them back into the characters.
const QString kTab = QStringLiteral("{tab}");
const QString kSpace = QStringLiteral("{space}");
const QString kNone = QStringLiteral("{none}");

// Only blanks are trimmed: a tab is a delimiter of its own.
QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

}  // namespace

const QStringList ExportChoices::kDelimiterList = {",", ";", kTab, kSpace};
const QStringList ExportChoices::kQualifierList = {"\"", "'", kNone};

ExportChoices::ExportChoices(AppContext& ctx, ReportRun& run, ExportOffer offer)
    : ctx_(ctx), run_(run), offer_(std::move(offer)) {}

void ExportChoices::Load() {
    selectFrom_ = offer_.fields;
    selectFromGames_ = offer_.games;
    // Pads the games with 0 to the number of fields, so every row has a game even when the offer
    // gives fewer or none; a longer list is cut to the fields' length.
    selectFromGames_.resize(selectFrom_.size(), 0);
    include_.clear();
    includeGames_.clear();
    selectedFrom.clear();
    selectedInclude.clear();
    addEnabled = removeEnabled = noneEnabled = false;
    allEnabled = true;
    if (!offer_.message.isEmpty()) ctx_.iface.ShowMessage(offer_.message);

    const QString delimiter = TrimBlanks(ctx_.settings.ExportDelimiter);
    // TrimBlanks strips a lone space to nothing, so a stored " " shows as "{space}", and a stored
    // tab shows as "{tab}".
    delimiterText = delimiter == QLatin1String("\t") ? kTab : delimiter.isEmpty() ? kSpace : delimiter;
    const QString qualifier = TrimBlanks(ctx_.settings.ExportTextSeparator);
    qualifierText = qualifier.isEmpty() ? kNone : qualifier;

    const QString stored = ctx_.settings.ExportType.trimmed();
    // Any stored type other than D, F or X becomes E. Because type_ starts as "D", choosing "D"
    // returns early and keeps the boxes loaded from the preferences, while E overwrites them with
    // the tab and no qualifier.
    ChooseType(stored == QLatin1String("D") || stored == QLatin1String("F") || stored == QLatin1String("X")
                   ? stored
                   : QStringLiteral("E"));
    // Stays "Y" until an Ok succeeds.
    run_.ExportCancelled = "Y";
    ctx_.iface.SetMousePointer(PointerDefault);
}

void ExportChoices::ChooseType(const QString& type) {
    // Choosing the current type again does nothing, so the boxes are not reset.
    if (type == type_) return;
    // Excel takes a tab and no qualifier; they stay in the boxes when another type is chosen.
    if (type == QLatin1String("E")) {
        delimiterText = kDelimiterList[2];
        qualifierText = kQualifierList[2];
    }
    type_ = type;
}

void ExportChoices::SelectFromClicked(const QList<int>& rows) {
    selectedFrom = rows;
    addEnabled = !rows.isEmpty();
}

void ExportChoices::IncludeClicked(const QList<int>& rows) {
    selectedInclude = rows;
    removeEnabled = !rows.isEmpty();
}

// Sorting and dropping duplicates appends rows in list order, whatever the click order. Removing
// from the highest index down keeps the lower indices valid, and rows out of range are skipped.
// Example: a selection of {3, 1, 3} becomes {1, 3}; row 1 and then row 3 are appended, then row 3
// and row 1 are removed.
void ExportChoices::MoveRows(QStringList& from, QList<int>& fromGames, QList<int>& selected, QStringList& to,
                             QList<int>& toGames) {
    QList<int> rows = selected;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= from.size()) continue;
        to << from[row];
        toGames << fromGames[row];
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it < 0 || *it >= from.size()) continue;
        from.removeAt(*it);
        fromGames.removeAt(*it);
    }
    selected.clear();
}

void ExportChoices::Add() {
    if (selectedFrom.isEmpty()) return;
    MoveRows(selectFrom_, selectFromGames_, selectedFrom, include_, includeGames_);
    if (selectFrom_.isEmpty()) {
        addEnabled = allEnabled = false;
    } else {
        // The first remaining row becomes the selection, so addEnabled stays true for the next
        // Add.
        selectedFrom = {0};
    }
    noneEnabled = true;
}

void ExportChoices::Remove() {
    if (selectedInclude.isEmpty()) return;
    MoveRows(include_, includeGames_, selectedInclude, selectFrom_, selectFromGames_);
    if (include_.isEmpty()) {
        removeEnabled = noneEnabled = false;
    } else {
        selectedInclude = {0};
    }
    allEnabled = true;
}

void ExportChoices::All() {
    if (selectFrom_.isEmpty()) return;
    // The whole list goes after what is already included, in its own order.
    include_ += selectFrom_;
    includeGames_ += selectFromGames_;
    selectFrom_.clear();
    selectFromGames_.clear();
    selectedFrom.clear();
    addEnabled = allEnabled = false;
    noneEnabled = true;
}

void ExportChoices::None() {
    if (include_.isEmpty()) return;
    selectFrom_ += include_;
    selectFromGames_ += includeGames_;
    include_.clear();
    includeGames_.clear();
    selectedInclude.clear();
    removeEnabled = noneEnabled = false;
    allEnabled = true;
}

bool ExportChoices::Ok() {
    Interface& iface = ctx_.iface;
    iface.SetMousePointer(PointerHourglass);
    fields.clear();
    fieldGames.clear();
    focus_.clear();
    const auto refuse = [&](const QString& message, const QString& focus) {
        iface.ShowMessage(message);
        focus_ = focus;
        iface.SetMousePointer(PointerDefault);
        return false;
    };
    // A refusal here leaves focus_ empty, so no box gets the focus.
    if (include_.isEmpty()) return refuse("You have not selected any fields to be exported.", QString());
    const bool enabled = BoxesEnabled();

    QString delimiter;
    const QString d = TrimBlanks(delimiterText);
    // When the boxes are disabled (any type but "D"), bad text is replaced rather than refused. A
    // blank box becomes "," (the box too), and text longer than one character becomes "," in the
    // preferences only.
    if (d.isEmpty()) {
        if (enabled) return refuse("You have not selected a field delimeter.", "TXT_DelimChar");
        delimiterText = ",";
        delimiter = ",";
    } else if (d == kTab) {
        delimiter = "\t";
    } else if (d == kSpace) {
        delimiter = " ";
    } else if (d.size() > 1) {
        if (enabled) return refuse("Length of field delimiter must be 1 character.", "TXT_DelimChar");
        delimiter = ",";
    } else {
        delimiter = d;
    }

    QString qualifier;
    const QString q = TrimBlanks(qualifierText);
    // "{none}" and an empty box both give no qualifier: an empty q falls through to the last
    // branch.
    if (q == kNone) {
        qualifier.clear();
    } else if (q.size() > 1) {
        if (enabled) return refuse("Length of text separator must be 1 character.", "TXT_TextSep");
        qualifier = "\"";
    } else {
        qualifier = q;
    }

    // At most kMaxFields (100) fields are kept, each cut to kFieldWidth (50) characters; further
    // included fields are dropped without a message.
    for (int i = 0; i < include_.size() && i < kMaxFields; ++i) {
        fields << include_[i].left(kFieldWidth);
        fieldGames << includeGames_[i];
    }
    // The preferences change only once every check has passed.
    ctx_.settings.ExportType = type_;
    ctx_.settings.ExportDelimiter = delimiter;
    ctx_.settings.ExportTextSeparator = qualifier;
    run_.ExportCancelled = "N";
    stored_ = true;
    return true;
}

void ExportChoices::Cancel() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    run_.ExportCancelled = "Y";
}

}  // namespace kv
