#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "output/ReportSortKeys.h"

namespace kv {

struct AppContext;
struct ReportRun;

// What the Report Selection dialog needs from the rest of the program.
struct ReportSelectionInput {
    // The running report's number in the report settings (1-16, 99 the package; 0 none).
    int reportNumber = 0;
    // F4: counts the Tournament Scenarios scenarios (CountFinalFourScenarios) and gives the count.
    std::function<int()> countFinalFourScenarios;
    // BF: the number of scenarios the Player Scenarios calculation will go through.
    int playerScenarioCount = 0;
    // The report options window opened on its Reports tab at a report index, that report's title
    // box taking the dialog's title; answers the index it left (99: closed without Ok). Empty: no
    // report options window in the program.
    std::function<int(int reportIndex, const QString& title)> showReportOptions;
    // Whether export and mail are part of the program.
    bool exportAvailable = false;
    bool mailAvailable = false;
};

// The Report Selection dialog's behaviour, which its window (PrintIt) shows and tests drive:
// loading by the report code (title, purpose, extras, the output buttons), the edits, the
// output buttons with storing the selections, Cancel and Options.
class ReportSelection {
public:
    ReportSelection(AppContext& ctx, ReportRun& run, ReportSelectionInput input);

    void Load();

    // --- what the window shows
    QString title;
    QString purpose;
    QString comments;  // lines separated by CR LF
    bool commentsShown = false;
    QString scenarioCaption;
    bool scenarioShown = false;
    QStringList listItems;  // the chosen players' IDs or the package's report titles, unpadded
    bool listShown = false;
    bool listEnabled = false;
    bool sortShown = false;
    std::optional<ReportSortKeys> sort;
    bool dontShow = false;
    // Twips the output buttons move up (and the window gets shorter): 0, 300 or 1450.
    int buttonShift = 0;
    // The output button Enter presses ("BUT_Web", ...; "" none).
    QString defaultButton;
    bool ButtonEnabled(const QString& button) const;
    bool OptionsEnabled() const { return static_cast<bool>(input_.showReportOptions); }

    // --- the user
    void SetTitle(const QString& text);
    void SetComments(const QString& text);
    // The comments take at most two line breaks: false when Enter must beep and add nothing.
    bool CommentsAcceptEnter(const QString& text) const;
    // An output button ("BUT_Print", "BUT_Preview", "BUT_Web", "BUT_Export", "BUT_Mail",
    // "BUT_PDF"): sets the run's OutputChoice, stores the selections and closes.
    void Output(const QString& button);
    // Cancel, Esc or the close box: the run stops and nothing is stored.
    void Cancel();
    void Options();
    bool Closed() const { return closed_; }

    static constexpr int kCommentsMaxLength = 199;
    // The page header prints three lines of comments.
    static constexpr int kCommentsMaxLines = 3;
    static constexpr int kTitleMaxLength = 25;

private:
    bool IsCode(const QString& code) const;
    bool IsConfigurableStandings() const;
    bool ShowsComments() const;
    void ArrangeOutputButtons();
    void FillPackageList();
    void ShowFilterCaption();
    void ShowSortCaption();
    void SaveSelections();
    QString StoredTitle() const;

    AppContext& ctx_;
    ReportRun& run_;
    ReportSelectionInput input_;
    bool loading_ = false;
    bool changed_ = false;
    bool closed_ = false;
    bool packageOutputs_ = true;
};

}  // namespace kv
