#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "FakeUserInterface.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv::test {

// The entry page written through the report engine as the Deploy via Web wizard has it written,
// on a new pool of the asked size with the wizard's choices of a typical Basic pool.
class EntryPageFixture : public ::testing::Test {
public:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    TempFolder folder;

    void SetUp() override;
    // Pairings and names of a pool of `size` teams ("T<slot>" in its slots).
    void Size(int size);
    // Round by round with the last pick round `round` (the pool's first round + rounds at a time).
    void RoundByRound(int round);
    bool Generate();
    QString PagePath() const { return folder.Path("entry/tournamententry.html"); }
    // The page as written (Windows-1252 decoded).
    QString PageText() const;
    QByteArray PageBytes() const;
};

}  // namespace kv::test
