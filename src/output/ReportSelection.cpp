/*
 * Backs the report selection window for one report run. Load fills the window's public fields
 * (title, purpose, comments, lists, scenario caption, sort panel and default button) from the pool
 * and the run, the setters track edits, and Output or Cancel ends the window once. Output maps the
 * pressed button to the run's OutputChoice, then writes the title, comments, sort and "don't show"
 * choice back to the pool and settings; Cancel only sets ReportStatus to "Y". loading_ keeps
 * filling by the program from counting as a user edit. closed_ turns every later Output or Cancel
 * into a no-op. Options reopens a report's options and refreshes the parts they affect.
 */
#include "output/ReportSelection.h"

#include <QLocale>
#include <algorithm>
#include <exception>

#include "core/AppContext.h"

namespace kv {

namespace {

// Trims blanks only: the line breaks of the comments stay.
QString BlankTrimmed(const QString& text) {
    // Only spaces are removed, unlike QString::trimmed, which would also strip leading and
    // trailing line breaks and tabs.
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    return text.mid(first, last - first);
}

// Chosen by report code; for "ST" the standings type picks current ("C"), projected ("P") or
// configurable for any other value, and an unknown code gives empty text.
QString PurposeText(const QString& code, const QString& standingsType) {
    if (code == "PS")
        return "The Tournament Pick Sheet is printed after the pairings are entered and used by the players to select "
               "their picks.  It will then be used to enter player picks.";
    if (code == "ST" && standingsType == "C")
        return "The Current Tournament Standings are printed whenever you feel necessary.  Use this report to keep the "
               "players up-to-date on where they stand in the tournament.";
    if (code == "ST" && standingsType == "P")
        return "The Projected Tournament Standings are printed whenever you feel necessary.  Use this report to show "
               "the standings in order of the number of points a player can possibly get .";
    if (code == "ST")
        return "The Configurable Tournament Standings are printed whenever you feel necessary.  Select different "
               "sorting options to see the tournament standings from numerous views.";
    if (code == "PL")
        return "The Tournament Player Listing gives you a printout of all the players in the tournament.  Use this "
               "report to keep track of who is in your pool.";
    if (code == "PP")
        return "The player picks are printed whenever you feel necessary.  Use this report to give to each player so "
               "they can keep track of their picks.  It also allows them to verify their picks were entered correctly.";
    if (code == "TR")
        return "The tournament results are printed whenever you feel necessary.  Use this report to keep track of how "
               "the tournament is going.";
    if (code == "SU")
        return "The champions summary is printed after all the player picks have been entered.  Use this report to see "
               "which teams were picked the most to win the tournament.";
    if (code == "F4")
        return "The tournament scenarios are printed once the Finals teams have been selected.  Use these reports to "
               "see what the final standings will be for each potential Finals outcome.";
    if (code == "TH")
        return "The tournament history can be printed at any time.  Use this report to see what has happend in past "
               "tournaments.";
    if (code == "TS")
        return "The tournament summary can be printed at any time.  Use this report to see a summary of all the teams "
               "and how many people picked each team in each round.";
    if (code == "PX")
        return "The player summary will show combined player picks on one report.  Use this report to track player "
               "picks at a glance.";
    if (code == "BF")
        return "The player scenarios will show the best and worst finishes for each player based on the possible "
               "outcomes remaining.  Use this report to see who has been eliminated and who is still alive.";
    if (code == "RU")
        return "The tournament rules can be printed at any time.  Use this report to provide any special rules or "
               "instructions to your players.";
    if (code == "PZ")
        return "The tournament prizes can be printed at any time.  Use this report to provide information about any "
               "prizes you are offering.";
    if (code == "NW")
        return "The tournament news can be printed at any time.  Use this report to provide information about what is "
               "going on with your tournament.";
    if (code == "RP")
        return "The report package is a group of integrated reports that you select to be printed all at one time.  "
               "Use this report package to quickly and easily prepare a batch of reports for your players.";
    return {};
}

// ButtonEnabled accepts only these names; any other button counts as disabled.
const QStringList kOutputButtons = {"BUT_Print", "BUT_Preview", "BUT_Web", "BUT_Export", "BUT_Mail", "BUT_PDF"};

}  // namespace

ReportSelection::ReportSelection(AppContext& ctx, ReportRun& run, ReportSelectionInput input)
    : ctx_(ctx), run_(run), input_(std::move(input)) {}

bool ReportSelection::IsCode(const QString& code) const {
    return run_.ReportCode == code;
}

bool ReportSelection::IsConfigurableStandings() const {
    return IsCode("ST") && run_.StandingsType != "C" && run_.StandingsType != "P";
}

bool ReportSelection::ShowsComments() const {
    return IsCode("PS") || IsCode("PP") || IsCode("TR");
}

QString ReportSelection::StoredTitle() const {
    if (input_.reportNumber == 0) return {};
    // reportNumber 0 means the report has no stored title slot, so the title starts empty.
    return ctx_.pool.Report.ReportTitles[input_.reportNumber].Trimmed();
}

bool ReportSelection::ButtonEnabled(const QString& button) const {
    // Export needs only availability and a non-package report; Mail and the rest also need
    // packageOutputs_, which FillPackageList sets from whether any package report is chosen.
    if (button == "BUT_Export") return input_.exportAvailable && !IsCode("RP");
    if (button == "BUT_Mail") return input_.mailAvailable && packageOutputs_;
    return kOutputButtons.contains(button) && packageOutputs_;
}

void ReportSelection::ArrangeOutputButtons() {
    // The shift depends on what sits above the buttons: the sort panel (0), the comments (300) or
    // neither (1450).
    buttonShift = IsConfigurableStandings() ? 0 : (ShowsComments() ? 300 : 1450);
    // Settings digits "0" to "5" pick the default button; any other value leaves defaultButton
    // empty, and a package never defaults to Export.
    const QString d = ctx_.settings.ReportDefault;
    QString button;
    if (d == "0") button = "BUT_Web";
    else if (d == "1") button = IsCode("RP") ? "BUT_Web" : "BUT_Export";
    else if (d == "2") button = "BUT_Mail";
    else if (d == "3") button = "BUT_Print";
    else if (d == "4") button = "BUT_Preview";
    else if (d == "5") button = "BUT_PDF";
    // A medium that is not part of the program runs as a web page.
    if ((button == "BUT_Export" && !input_.exportAvailable) || (button == "BUT_Mail" && !input_.mailAvailable))
        button = "BUT_Web";
    defaultButton = button;
}

void ReportSelection::FillPackageList() {
    listShown = listEnabled = true;
    listItems.clear();
    const ReportRecord& r = ctx_.pool.Report;
    const QByteArray flags = r.ReportPackageFlags.Bytes();
    // Flag byte n-1 belongs to title n, so the first 16 bytes select among titles 1..16.
    for (int n = 1; n <= 16; ++n)
        if (flags.at(n - 1) == 'Y') listItems << r.ReportTitles[n].Trimmed();
    packageOutputs_ = !listItems.isEmpty();
    // The placeholder is added after packageOutputs_ is set, so it never enables the output
    // buttons.
    if (listItems.isEmpty()) listItems << "(None Selected)";
}

void ReportSelection::ShowFilterCaption() {
    const Pool& pool = ctx_.pool;
    const ReportRecord& r = pool.Report;
    scenarioShown = true;
    if (r.PlayerFilter.Is("A")) {
        scenarioCaption = "with no filter";
        return;
    }
    const bool five = r.PlayerFilter.Is("5");
    // Filter "5" reads info field 5 with caption index 4; any other filter except "A" reads field
    // 4 with caption index 3. A stored 0 reads as YES.
    const int16_t wanted = five ? r.PlayerFilterInfo5 : r.PlayerFilterInfo4;
    scenarioCaption = "where " + pool.Setup.PlayerInfoCaptions[five ? 4 : 3].Trimmed() +
                      (wanted == 0 ? " = YES" : " = NO");
}

void ReportSelection::ShowSortCaption() {
    scenarioShown = true;
    // The caption is replaced only when DescribeScenarioSort gives one; otherwise the earlier
    // caption stays.
    if (const auto caption = DescribeScenarioSort(ctx_.pool.Report.SummarySortCode, ctx_.pool.Setup))
        scenarioCaption = *caption;
}

void ReportSelection::Load() {
    // While loading_ is true, SetTitle and SetComments do not mark the selection changed.
    loading_ = true;
    ArrangeOutputButtons();
    title = StoredTitle();
    purpose = PurposeText(run_.ReportCode, run_.StandingsType);
    const Pool& pool = ctx_.pool;
    const QString& code = run_.ReportCode;
    if (code == "PP") {
        listShown = listEnabled = true;
        const auto& flags = run_.PrintPlayerFlags;
        // Only players flagged 'Y' are listed; when the flags are shorter than the player count,
        // the later players are left out.
        for (int p = 1; p <= pool.Players.PlayerCount; ++p)
            if (p < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(p)] == 'Y')
                listItems << pool.Players.PlayerID[p].Trimmed();
        // The list keeps its items sorted.
        std::stable_sort(listItems.begin(), listItems.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    if (ShowsComments()) {
        commentsShown = true;
        comments = pool.Setup.ReportComments.Trimmed();
    }
    if (code == "RP") FillPackageList();
    if (code == "PL") ShowFilterCaption();
    if (code == "F4") {
        const int count = input_.countFinalFourScenarios ? input_.countFinalFourScenarios() : 0;
        scenarioShown = true;
        scenarioCaption = "(" + QString::number(count) + " scenarios exist)";
    }
    if (code == "BF") {
        scenarioShown = true;
        // The English locale groups thousands, e.g. 12345 shows as "(12,345 scenarios exist)".
        scenarioCaption = "(" + QLocale(QLocale::English).toString(input_.playerScenarioCount) + " scenarios exist)";
    }
    if (code == "TS") ShowSortCaption();
    if (IsConfigurableStandings()) {
        // emplace replaces any earlier panel, and the new one starts from the report record's
        // stored sort.
        sort.emplace(pool, ctx_.iface);
        sort->Fill(pool.Report);
        sortShown = true;
    }
    // ReportStatus starts at "N", so only Cancel (or a failed step later) turns it to "Y".
    run_.ReportStatus = "N";
    run_.ScenarioCounter = 0;
    loading_ = false;
    ctx_.iface.SetMousePointer(PointerDefault);
}

void ReportSelection::SetTitle(const QString& text) {
    // Text beyond kTitleMaxLength is dropped, and edits made outside loading mark the pool for
    // saving.
    title = text.left(kTitleMaxLength);
    if (!loading_) changed_ = true;
}

void ReportSelection::SetComments(const QString& text) {
    comments = text.left(kCommentsMaxLength);
    if (!loading_) changed_ = true;
}

bool ReportSelection::CommentsAcceptEnter(const QString& text) const {
    // Enter is allowed while there are fewer than kCommentsMaxLines - 1 breaks; e.g. with a limit
    // of 5, text with 3 breaks (4 lines) takes one more and text with 4 breaks does not.
    return text.count('\n') < kCommentsMaxLines - 1;
}

void ReportSelection::Output(const QString& button) {
    if (closed_ || !ButtonEnabled(button)) return;
    // Choice codes: Print 5, Preview 6, Web 1 when WebDisplay is "0" and 4 otherwise, Export 2,
    // Mail 3, PDF 7.
    if (button == "BUT_Print") run_.OutputChoice = 5;
    else if (button == "BUT_Preview") run_.OutputChoice = 6;
    else if (button == "BUT_Web") run_.OutputChoice = ctx_.settings.WebDisplay == "0" ? 1 : 4;
    else if (button == "BUT_Export") run_.OutputChoice = 2;
    else if (button == "BUT_Mail") run_.OutputChoice = 3;
    else if (button == "BUT_PDF") run_.OutputChoice = 7;
    // ClosePrintit.
    ctx_.iface.SetMousePointer(PointerHourglass);
    SaveSelections();
    closed_ = true;
}

void ReportSelection::SaveSelections() {
    Pool& pool = ctx_.pool;
    // The pool's changed flag is only raised here, never cleared.
    if (changed_) pool.PoolChanged = true;
    const QString trimmedTitle = BlankTrimmed(title);
    // The run's title is capped at 30 characters, while the stored title keeps the whole trimmed
    // text.
    run_.ReportTitle = trimmedTitle.left(30);
    if (IsConfigurableStandings() && sort) sort->Store(pool.Report);
    if (ShowsComments()) pool.Setup.ReportComments.Set(BlankTrimmed(comments));
    if (input_.reportNumber != 0) pool.Report.ReportTitles[input_.reportNumber].Set(trimmedTitle);
    if (dontShow) ctx_.settings.DisplayReportSelection = "N";
}

void ReportSelection::Cancel() {
    if (closed_) return;
    run_.ReportStatus = "Y";
    closed_ = true;
}

void ReportSelection::Options() {
    if (!input_.showReportOptions || input_.reportNumber == 0) return;
    Interface& iface = ctx_.iface;
    // Report number 99 maps to options index 16; the others go from 1-based to 0-based, e.g. 3
    // becomes 2.
    const int reportIndex = input_.reportNumber == 99 ? 16 : input_.reportNumber - 1;
    iface.SetMousePointer(PointerHourglass);
    int after = 99;
    try {
        // after keeps 99 when the call throws, and a returned 99 means there is nothing to
        // refresh.
        after = input_.showReportOptions(reportIndex, title);
    } catch (const std::exception& e) {
        iface.SetMousePointer(PointerDefault);
        iface.ShowMessage("An error occurred trying to load the Report Options window." +
                          ErrorTail(5, QString::fromLocal8Bit(e.what())));
        return;
    }
    iface.SetMousePointer(PointerDefault);
    if (after == 99) return;
    const bool wasLoading = loading_;
    // The title is reloaded under loading_ so it does not count as an edit, and the earlier flag
    // is put back afterwards.
    loading_ = true;
    title = StoredTitle();
    loading_ = wasLoading;
    if (IsCode("PL")) ShowFilterCaption();
    if (IsCode("TS")) ShowSortCaption();
    if (IsCode("RP")) FillPackageList();
}

}  // namespace kv
