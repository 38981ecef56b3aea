#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "core/FieldTable.h"
#include "core/FixedText.h"

namespace kv {

// The Int16 at pool-file byte 72 that marks a pool file, and the current format version.
inline constexpr int16_t kPoolSignature = 17174;
inline constexpr const char* kCurrentDataVersion = "7";

// FTP upload settings kept with the pool.
struct FtpSettingsFields {
    FixedText<100> Host;
    FixedText<50> User;
    FixedText<50> Password;
    FixedText<100> RemoteDirectory;
    FixedText<1> UploadMode;  // "C" in chunks, "A" all at once
    int32_t ChunkSize = 0;
    int16_t Action = 0;  // 0 never, 1 always prompt, 2 always use FTP
    FixedText<1> ApplyWebReports;
    FixedText<1> ApplyPdf;
    FixedText<1> ApplyExport;
    FixedText<100> RelatedUrl;
    FixedText<1> Launch;
    FixedText<1> ApplyDeployViaWeb;
    FixedText<100> RemoteScriptDirectory;
    FixedText<1> ApplyWebSite;
    bool operator==(const FtpSettingsFields&) const = default;
};

// Texts of the Tournament Rules, Prizes and News reports: the text itself, its source ("T" the
// text, "F" the file) and the file.
struct TournamentTextsFields {
    FixedText<1000> RulesText;
    FixedText<1> RulesSource;
    FixedText<250> RulesFile;
    FixedText<1000> PrizesText;
    FixedText<1> PrizesSource;
    FixedText<250> PrizesFile;
    FixedText<1000> NewsText;
    FixedText<1> NewsSource;
    FixedText<250> NewsFile;
    bool operator==(const TournamentTextsFields&) const = default;
};

// The pool's settings as stored; compared field by field (the raw image is not compared).
struct SetupFields {
    FixedText<1> Reserved1;
    std::array<int16_t, 6> RoundPoints{};
    FixedText<4> TournamentYear;
    FixedText<30> ContactName;
    int16_t SeedScoringMethod = 0;
    int16_t TieBreakersOff = 0;
    FixedText<20> Reserved52;
    int16_t PoolSignature = kPoolSignature;
    FixedText<1> TeamSelection;
    FixedText<1> Reserved75;
    FixedText<3> DataVersion{QStringLiteral("7")};
    int16_t PoolSize = 0;
    // Indexed by region: [0] to [3] regions 1 to 4, [4] the finals. On disk the locations are in
    // the order 1, 3, 4, 2, finals; the field table puts each at its own byte.
    std::array<FixedText<25>, 5> RegionLocations;
    std::array<FixedText<20>, 5> RegionDates;
    FixedText<1> UseTeamRecords;
    std::array<FixedText<15>, 4> RegionNames;
    FixedText<1> Reserved367;
    FixedText<30> TourneyName;
    FixedText<70> Reserved398;
    std::array<int16_t, 3> TieBreakers{};
    // [0] to [4] captions of PlayerInfo1 to PlayerInfo5 (4 and 5 lie elsewhere on disk).
    std::array<FixedText<15>, 5> PlayerInfoCaptions;
    FixedText<1> UseStandardScoring;
    FixedText<1> UseSeedScoring;
    FixedText<1> UseUnderdogScoring;
    FixedText<1> UnderdogMethod;
    FixedText<1> Reserved523;
    FixedText<1> UnderdogSeedSource;
    std::array<int16_t, 6> UnderdogRoundPoints{};
    FixedText<200> ReportComments;
    FixedText<1> SelectTeamsFromList;
    FixedText<1> NetworkEnabled;
    FixedText<100> NetworkFolder;
    FixedText<1> AllowSubmitEntries;
    FixedText<1> PendingOnly;
    FixedText<1> AllowViewReports;
    FixedText<50> ContactEmail;
    int16_t RouteUsing = 0;
    int16_t RouteMailDefault = 0;
    int16_t PlayerInfo4Default = 0;
    int16_t PlayerInfo5Default = 0;
    FixedText<1> Reserved930;
    FixedText<200> EntryCommentsBefore;
    std::array<FixedText<1>, 5> IncludePlayerInfo;
    std::array<FixedText<1>, 5> RequirePlayerInfo;
    FixedText<1> WebDeployMethod;
    FixedText<1> ScriptType;
    FixedText<50> PerlBase;
    FixedText<25> ScriptFile;
    FixedText<25> DataFile;
    FixedText<100> ScriptPath;
    FixedText<100> DataPath;
    FixedText<1> SaveWebSettings;
    FixedText<255> WebFolder;
    // [g - 1] is game g (1 to 63); [63] the default tie-breaker guess.
    std::array<int16_t, 64> DefaultPicks{};
    FixedText<255> ReportFolder;
    FixedText<1> Reserved2082;
    FixedText<200> EntryCommentsAfter;
    FixedText<50> SendToEmail;
    FixedText<15> PlayerIDCaption;
    std::array<FixedText<15>, 7> RoundNames;
    FixedText<1> LockPlayers;
    FixedText<1> LockDefaultPicks;
    FixedText<1> LockResults;
    FixedText<1> PlayInRegion;
    // [0] to [5] the six check boxes in stored order; [6] the "Team Seeds" box stored at byte 2481.
    std::array<int16_t, 7> LoadPairChoices{};
    std::array<int16_t, 4> LoadPairRegionMap{};
    int16_t TourneySize = 0;
    int16_t TemplateID = 0;
    std::array<int16_t, 6> SeedPliers{};
    FtpSettingsFields FtpSettings;
    FixedText<1> EntryStyle;
    FixedText<1> AutoReseed;
    int16_t GamesPlayedBefore = 0;
    int16_t SetupPoolSize = 0;
    int16_t RoundsAtATime = 0;
    int16_t DuplicatePlayerAction = 0;
    int16_t NoDuplicatePlayerAction = 0;
    FixedText<1> IncludeTies;
    FixedText<1> PairingsLoaded;
    FixedText<1> AllowComments;
    FixedText<1> LoadEntryComments;
    TournamentTextsFields TournamentTexts;
    int16_t PoolID = 0;
    FixedText<1> ReceiptMode;
    FixedText<1> PlayerCopy;
    int16_t TieBreakTiming = 0;
    FixedText<10> ServicePassword;
    FixedText<1> EntryPageInPackage;
    int16_t WebSiteHome = 0;
    int16_t WebSiteUsage = 0;
    std::array<FixedText<1>, 7> WebSiteParts;
    FixedText<1> EmailDeployMethod;

    bool operator==(const SetupFields&) const = default;
};

// First section of the pool file: 10,000 bytes from byte 1.
struct SetupRecord : SetupFields {
    static constexpr int kSize = 10000;
    static constexpr int kFirstByte = 1;

    SetupRecord() { Raw.fill(' '); }

    // The bytes last read (blanks for a fresh record). Writing starts from them, so reserved
    // bytes and the filler go back as they came.
    std::array<char, kSize> Raw;

    // Reads the record from the first kSize bytes; false (and nothing changed) when too short.
    bool Read(QByteArrayView bytes);
    // Writes exactly kSize bytes to out.
    void Write(char* out) const;
    QByteArray ToBytes() const;

    // The field table: each field's offset inside the record, width and name.
    static std::vector<FieldInfo> Layout();

    bool operator==(const SetupRecord& other) const {
        return static_cast<const SetupFields&>(*this) == static_cast<const SetupFields&>(other);
    }
};

}  // namespace kv
