/*
 * Lists every help topic once in an X-macro table and expands that table twice. The first
 * expansion builds the Topic enumeration, whose value for each constant is its page number. The
 * second builds kTopics, a constexpr array pairing each constant with its contents area, its title
 * and the place that opens it. Both expansions read the same rows in the same order, so an
 * enumerator and its entry cannot drift apart. A compile-time check refuses any build in which two
 * rows share a number. None stands outside the table and opens the contents instead of a page.
 */
#pragma once

#include <QtGlobal>
#include <cstddef>

namespace kv::help {

// Every help topic the programs open, one line each: its constant, its number (the page
// data/help/<number>.html), the area of the contents it is listed under, its title, and what
// opens it. Interface::HelpContextID and a window's own topic take only these constants, so a
// topic number cannot be used without a line here.
//
// The numbers below 400 are those the help has always used; 400 and up belong to windows whose
// Help button had no topic of their own (the F1 help of the window).
#define KV_HELP_TOPICS(X)                                                                                            \
    X(ReportGeneral, 7, Reports, "Report Options: General", "Report Options window, General tab")                   \
    X(SetupGeneral, 13, SettingUp, "Tournament Options: General", "Options window, General tab")                    \
    X(SetupScoring, 14, SettingUp, "Tournament Options: Scoring", "Options window, Scoring tab")                    \
    X(ReportWeb, 19, Reports, "Report Options: Web", "Report Options window, Web tab")                              \
    X(ReportPaper, 21, Reports, "Report Options: Paper/PDF", "Report Options window, Paper/PDF tab")                \
    X(ScoringExamples, 36, SettingUp, "Scoring Examples", "Examples button of the scoring options")                 \
    X(SetupTieBreakers, 40, SettingUp, "Tournament Options: Tie Breaker", "Options window, Tie Breaker tab")        \
    X(SetupLocations, 45, SettingUp, "Tournament Options: Locations", "Options window, Locations tab")              \
    X(SetupMatchups, 46, SettingUp, "Tournament Options: Matchups", "Options window, Matchups tab")                 \
    X(ReportReports, 47, Reports, "Report Options: Reports", "Report Options window, Reports tab")                  \
    X(SetupPlayers, 48, SettingUp, "Tournament Options: Players", "Options window, Players tab")                    \
    X(ReportHeader1, 49, Reports, "Report Options: Header 1", "Report Options window, Header 1 tab")                \
    X(ReportHeader2, 63, Reports, "Report Options: Header 2", "Report Options window, Header 2 tab")                \
    X(ReportBody, 83, Reports, "Report Options: Body", "Report Options window, Body tab")                           \
    X(WizardGeneral, 84, SettingUp, "Setup Wizard: General Information", "Setup Wizard, page 1")                    \
    X(WizardMatchups, 85, SettingUp, "Setup Wizard: Matchups", "Setup Wizard, page 2")                              \
    X(WizardLocations, 86, SettingUp, "Setup Wizard: Locations and Dates", "Setup Wizard, page 3")                  \
    X(WizardPlayers, 87, SettingUp, "Setup Wizard: Player Information", "Setup Wizard, page 4")                     \
    X(WizardScoring, 88, SettingUp, "Setup Wizard: Scoring Options", "Setup Wizard, page 5")                        \
    X(WizardTieBreakers, 89, SettingUp, "Setup Wizard: Tie Breakers", "Setup Wizard, page 6")                       \
    X(WizardFinish, 90, SettingUp, "Setup Wizard: Finish", "Setup Wizard, page 7")                                  \
    X(Pairings, 94, SettingUp, "Tournament Pairings", "Pairings window")                                            \
    X(ReportFooter, 106, Reports, "Report Options: Footer", "Report Options window, Footer tab")                    \
    X(CurrentStandings, 122, Results, "Current Standings", "Current Standings window")                              \
    X(ProjectedStandings, 127, Results, "Projected Standings", "Projected Standings window")                        \
    X(PrefsDisplay, 131, SettingUp, "Preferences: Display", "Preferences window, Display tab")                      \
    X(PrefsConfirmation, 135, SettingUp, "Preferences: Confirmation", "Preferences window, Confirmation tab")       \
    X(PrefsTools, 138, SettingUp, "Preferences: Tools", "Preferences window, Tools tab")                            \
    X(PoolOrganizer, 144, SettingUp, "Pool Organizer", "Pool Organizer window")                                     \
    X(RemoteOverview, 185, PlayersProgram, "Remote Tools Overview", "Remote menu, Remote Tools Overview")           \
    X(DeployEmailDetails, 186, Publishing, "E-mail Deployment Methods", "Deploy via Email, Details button")          \
    X(TechnicalSupport, 197, General, "Technical Support", "Help menu, Technical Support")                        \
    X(ReportPreview, 216, Reports, "Report Preview", "the report preview in the main window")                       \
    X(WebEntryStyle, 257, Publishing, "Deploy via Web: Entry Sheet Style", "Deploy via Web, Entry Sheet Style")     \
    X(PrefsConnection, 267, SettingUp, "Preferences: Connection", "Preferences window, Connection tab")             \
    X(WebBasicMethod, 272, Publishing, "Deploy via Web: the Basic Method", "Deploy via Web, More Details (Basic)")   \
    X(WebAdvancedMethod, 273, Publishing, "Deploy via Web: the Advanced Method",                                    \
      "Deploy via Web, More Details (Advanced)")                                                                     \
    X(WebIntroduction, 274, Publishing, "Deploy via Web: Introduction", "Deploy via Web, Introduction")             \
    X(WebOverview, 275, Publishing, "Deploy via Web: Overview", "Deploy via Web, Overview")                         \
    X(WebPlayerInformation, 276, Publishing, "Deploy via Web: Player Information",                                  \
      "Deploy via Web, Player Information")                                                                          \
    X(WebComments, 277, Publishing, "Deploy via Web: Additional Comments", "Deploy via Web, Additional Comments")   \
    X(WebScript, 278, Publishing, "Deploy via Web: Web Script", "Deploy via Web, Web Script")                       \
    X(WebDataFile, 279, Publishing, "Deploy via Web: Data File", "Deploy via Web, Data File")                       \
    X(WebPaths, 280, Publishing, "Deploy via Web: Path Locations", "Deploy via Web, Path Locations")                \
    X(WebConfirm, 283, Publishing, "Deploy via Web: Confirm Settings", "Deploy via Web, Confirm Settings")          \
    X(WebGenerate, 284, Publishing, "Deploy via Web: Generate", "Deploy via Web, Generate Components / URL")        \
    X(LoadWebPicks, 285, Publishing, "Load Web Picks", "Load Web Picks window (from a file or an e-mail)")          \
    X(ImportTextFile, 287, PlayersAndPicks, "Import Text File", "Import Text File window")                          \
    X(WebSimpleMethod, 290, Publishing, "Deploy via Web: the Simple Method", "Deploy via Web, More Details (Simple)")\
    X(TournamentPrizes, 300, Reports, "Tournament Prizes", "Tournament Prizes window")                              \
    X(TournamentNews, 301, Reports, "Tournament News", "Tournament News window")                                    \
    X(TournamentRules, 302, Reports, "Tournament Rules", "Tournament Rules window")                                 \
    X(TournamentSetup, 401, SettingUp, "Tournament Setup", "Tournament Setup window")                               \
    X(LoadPairings, 402, SettingUp, "Load Pairings/Results", "Load Pairings/Results window")                        \
    X(VerifyMatchups, 403, SettingUp, "Verify Matchups", "Verify Matchups window")                                  \
    X(ScoringScenarios, 404, SettingUp, "Scoring Scenarios", "Scoring Scenarios window")                            \
    X(TournamentHistory, 405, SettingUp, "Tournament History", "Tournament History window")                         \
    X(OrganizerFolder, 406, SettingUp, "Pool Organizer Folders", "Create Folder and Rename Folder windows")         \
    X(TipOfTheDay, 407, General, "Tip of the Day", "Tip of the Day window")                                       \
    X(PlayerDetails, 410, PlayersAndPicks, "New Player and Update Player", "New Player / Update Player window")     \
    X(DuplicatePlayer, 411, PlayersAndPicks, "Duplicate Player", "duplicate player window of the pick loaders")     \
    X(EntryStyle, 412, PlayersAndPicks, "Entry Style", "Entry Style window")                                        \
    X(PickVerification, 413, PlayersAndPicks, "Pick Verification", "Pick Verification window")                      \
    X(ImportPlayers, 414, PlayersAndPicks, "Import Players from a Pool File", "Import File window")                 \
    X(PlayerSummary, 420, Results, "Player Summary", "Player Summary window")                                       \
    X(ChampionsSummary, 421, Results, "Champions Summary", "Champions Summary window (the pie and bar chart)")                           \
    X(GameInformation, 422, Results, "Game Information", "game information window of the results board")           \
    X(ReportSelection, 430, Reports, "Report Selection", "Report Selection window")                                 \
    X(ExportProperties, 431, Reports, "Export Properties", "Export Properties window")                              \
    X(SelectPlayersToPrint, 432, Reports, "Select Players To Print", "Select Players To Print window")              \
    X(PageOrientation, 433, Reports, "Page Orientation", "Page Orientation window")                                 \
    X(DeployEmail, 440, Publishing, "Deploy via Email", "Deploy via Email window")                                  \
    X(DeployNetwork, 441, Publishing, "Deploy via Network", "Deploy via Network window")                            \
    X(AdministratorMessage, 442, Publishing, "Message to the Players", "From the Administrator window")             \
    X(FtpManager, 443, Publishing, "FTP Manager", "FTP Manager window")                                             \
    X(BuildWebSite, 444, Publishing, "Build Web Site", "Build Web Site window")                                     \
    X(CustomWebSite, 445, Publishing, "Web Menu Sites", "New Web Site / Update Web Site window")                    \
    X(EntryService, 446, Publishing, "Load Web Picks from the Entry Service", "Load Web Picks from the web site")

// The areas of the help contents, in their order there.
enum class Area { General, SettingUp, PlayersAndPicks, Results, Reports, Publishing, PlayersProgram };

// Unscoped, so the constants are written as help::PlayerSummary and convert to an integer page
// number without a cast; qint32 fixes the underlying type at 32 bits whatever the compiler would
// otherwise choose.
enum Topic : qint32 {
    // No topic of its own: the help contents open.
    None = 0,
// Each row's name and number become one enumerator, and its area, title and use are dropped here:
// X(ReportGeneral, 7, Reports, ...) gives ReportGeneral = 7. An enum accepts two enumerators with
// the same value without complaint, which is why the distinctness check below is needed.
#define KV_HELP_ENUMERATOR(name, number, area, title, use) name = number,
    // The #undef after this line removes KV_HELP_ENUMERATOR again. Each expansion defines its own
    // row macro and removes it afterwards, so no row macro leaks into files that include this
    // header.
    KV_HELP_TOPICS(KV_HELP_ENUMERATOR)
#undef KV_HELP_ENUMERATOR
};

// One row of the contents as data; the page number is the topic constant's own value, so it is not
// stored twice.
struct TopicEntry {
    Topic topic;
    // A scoped enumerator, so the entry macro spells it Area::area; a row whose third argument
    // names no Area value fails to compile.
    Area area;
    // Points at the row's string literal, which lives for the whole program, so an entry owns
    // nothing and can be copied freely.
    const char* title;
    // Text such as "Options window, General tab" naming where the topic is reached from.
    const char* openedBy;
};

// The entries follow the order in which the macro lists its rows; this code neither sorts nor
// checks that order. The worked row above becomes {ReportGeneral, Area::Reports, "Report Options:
// General", "Report Options window, General tab"}. None has no entry, so a search of this array
// for None finds nothing.
inline constexpr TopicEntry kTopics[] = {
#define KV_HELP_ENTRY(name, number, area, title, use) {name, Area::area, title, use},
    KV_HELP_TOPICS(KV_HELP_ENTRY)
#undef KV_HELP_ENTRY
};

// Compares every pair of entries once, each i against every later j, and returns false at the
// first two with equal topic values. With n rows that is n(n-1)/2 comparisons, all done by the
// compiler. std::size takes the count from the array itself, so a new row is covered with no count
// to update.
constexpr bool TopicNumbersAreDistinct() {
    for (std::size_t i = 0; i < std::size(kTopics); ++i)
        for (std::size_t j = i + 1; j < std::size(kTopics); ++j)
            if (kTopics[i].topic == kTopics[j].topic) return false;
    // Reached only when no pair matched.
    return true;
}
// Turns a repeated number into a build error. A repeated name is already refused as a redefined
// enumerator, and None is never compared because it has no row.
static_assert(TopicNumbersAreDistinct(), "two help topics share a number");

}  // namespace kv::help
