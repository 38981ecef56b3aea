#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "core/FieldTable.h"
#include "core/FixedText.h"

namespace kv::upgrade {

// The settings sections of pool files written by the older versions 2 to 6. Each layout is a set
// of named fields over the section's bytes, read through its own field table; positions are file
// bytes, counted from 1. A later layout keeps the fields of the one before at the same bytes, so
// the layouts share the groups below. Nothing writes these layouts back.

// Bytes 1-73 and 76-397: the same in every old layout.
struct OldSetupHead {
    FixedText<1> Reserved1;
    std::array<int16_t, 6> RoundPoints{};
    FixedText<4> TourneyYear;
    FixedText<30> ContactName;
    int16_t SeedScoringMethod = 0;
    int16_t TieBreakersOff = 0;
    FixedText<20> Reserved52;
    int16_t PoolSignature = 0;
    FixedText<3> DataVersion;
    int16_t PoolSize = 0;
    // In stored order: regions 1, 3, 4, 2 and the finals (the current record keeps that order too).
    std::array<FixedText<25>, 5> RegionLocations;
    std::array<FixedText<20>, 5> RegionDates;
    FixedText<1> UseTeamRecords;
    std::array<FixedText<15>, 4> RegionNames;
    FixedText<1> Reserved367;
    FixedText<30> TourneyName;
};

// Bytes 398-840 of versions 3 to 6: tie breakers, captions, scoring and network settings.
struct OldSetupScoring {
    FixedText<70> Reserved398;
    std::array<int16_t, 3> TieBreakers{};
    std::array<FixedText<15>, 3> PlayerInfoCaptions;  // information fields 1 to 3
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
};

// Bytes 841-871 of versions 4 to 6.
struct OldSetupInfo45 {
    std::array<FixedText<15>, 2> PlayerInfoCaptions;  // information fields 4 and 5
    FixedText<1> AllowViewReports;
};

// RouteUsing, RouteEmailDefault, PlayerInfo4Default and PlayerInfo5Default: at byte 902 in
// version 4, at 922 from version 5 on.
using OldRouting = std::array<int16_t, 4>;

// Bytes 931-2347 of versions 5 and 6: the web deployment settings, default picks and folders.
struct OldSetupWeb {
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
    std::array<int16_t, 64> DefaultPicks{};
    FixedText<255> DestinationFolder;
    // "M" the men's tournament family, anything else the women's.
    FixedText<1> TourneyKind;
    FixedText<200> EntryCommentsAfter;
    FixedText<50> SendToEmail;
    FixedText<15> PlayerIDCaption;
};

// Bytes 2348-2476 of version 6.
struct OldSetupRounds {
    std::array<FixedText<15>, 7> RoundNames;
    FixedText<1> LockPlayers;
    FixedText<1> LockDefaultPicks;
    FixedText<1> LockResults;
    FixedText<1> PlayInRegion;
    std::array<int16_t, 6> LoadPairChoices{};
    std::array<int16_t, 4> LoadPairRegionMap{};
};

// Bytes 1-1000.
struct SetupRecordV2 {
    static constexpr int kSize = 1000;
    static constexpr int kFirstByte = 1;
    OldSetupHead Head;
    FixedText<2> Reserved74;
    FixedText<30> Reserved398;
    FixedText<20> Reserved428;
    FixedText<10> Reserved448;
    FixedText<10> Reserved458;
    std::array<char, kSize> Raw{};
    bool Read(QByteArrayView bytes);
    static std::vector<FieldInfo> Layout();
};

// Bytes 1-1000.
struct SetupRecordV3 {
    static constexpr int kSize = 1000;
    static constexpr int kFirstByte = 1;
    OldSetupHead Head;
    // Its first character moves to byte 75 in version 4.
    FixedText<2> Reserved74;
    OldSetupScoring Scoring;
    std::array<char, kSize> Raw{};
    bool Read(QByteArrayView bytes);
    static std::vector<FieldInfo> Layout();
};

// Bytes 1-2000.
struct SetupRecordV4 {
    static constexpr int kSize = 2000;
    static constexpr int kFirstByte = 1;
    OldSetupHead Head;
    FixedText<1> TeamSelection;
    FixedText<1> Reserved75;
    OldSetupScoring Scoring;
    OldSetupInfo45 Info45;
    FixedText<30> ContactEmail;
    OldRouting Routing{};
    FixedText<1> Reserved910;
    std::array<char, kSize> Raw{};
    bool Read(QByteArrayView bytes);
    static std::vector<FieldInfo> Layout();
};

// Bytes 1-5000.
struct SetupRecordV5 {
    static constexpr int kSize = 5000;
    static constexpr int kFirstByte = 1;
    OldSetupHead Head;
    FixedText<1> TeamSelection;
    FixedText<1> Reserved75;
    OldSetupScoring Scoring;
    OldSetupInfo45 Info45;
    FixedText<50> ContactEmail;
    OldRouting Routing{};
    FixedText<1> Reserved930;
    OldSetupWeb Web;
    std::array<char, kSize> Raw{};
    bool Read(QByteArrayView bytes);
    static std::vector<FieldInfo> Layout();
};

// Bytes 1-10000; every field keeps its byte in the current setup record.
struct SetupRecordV6 {
    static constexpr int kSize = 10000;
    static constexpr int kFirstByte = 1;
    OldSetupHead Head;
    FixedText<1> TeamSelection;
    FixedText<1> Reserved75;
    OldSetupScoring Scoring;
    OldSetupInfo45 Info45;
    FixedText<50> ContactEmail;
    OldRouting Routing{};
    FixedText<1> Reserved930;
    OldSetupWeb Web;
    OldSetupRounds Rounds;
    std::array<char, kSize> Raw{};
    bool Read(QByteArrayView bytes);
    static std::vector<FieldInfo> Layout();
    // The fields (bytes 1-2476) written over out, a buffer of at least 2476 bytes; nothing else
    // of out changes.
    void WriteFields(char* out) const;
};

}  // namespace kv::upgrade
