#pragma once

#include <QString>
#include <array>

namespace kv {

// The identifier of the built-in custom template; no line of the template file may supply it.
inline constexpr qint16 kCustomTemplateID = 1000;

// One tournament template as read from TEMPLATE.DAT (or the built-in custom template). Text
// members hold the trimmed field text at any length; ApplyTemplate cuts them to field widths.
struct TemplateRecord {
    qint16 TemplateID = 0;                       // field 1
    QString TemplateName;                        // 2
    qint16 TemplateTourneySize = 0;              // 3
    qint16 TemplatePoolSize = 0;                 // 4
    QString TemplateDescription;                 // 5
    QString PairingsDownload;                    // 6
    QString ResultsDownload;                     // 7
    QString DownloadName;                        // 8
    std::array<qint16, 64> TemplateSeeds{};      // 9-72, by TeamSlot 1-64
    QString TeamListFile;                        // 73
    QString TemplatePlayIn;                      // 74
    QString FirstDownloadYear;                   // 75
    std::array<QString, 4> TemplateRegionNames;  // 76-79
    std::array<QString, 7> TemplateRoundNames;   // 80-86: rounds 1-6, champion caption
    QString IncludeRegionNames;                  // 87
    QString HistoryFile;                         // 88
    QString EntryPageWhole;                      // 89
    QString EntryPageRound;                      // 90
    QString TemplateEntryStyle;                  // 91
    QString AutoReSeed;                          // 92
    QString IncludeTies;                         // 93
    QString PaperBracketStyle;                   // 94
    QString WebBracketStyle;                     // 95
    QString TeamSelection;                       // 96
    QString ScoreWord;                           // 97
    QString TeamRecords;                         // 98
    qint16 DefaultTieBreaker = 0;                // 99
};

}  // namespace kv
