/*
 * Tests the fixed-size records' byte images. Random bytes must read and write back unchanged, and
 * a copy of a read record must rewrite every byte except its filler. A buffer one byte short must
 * be refused, leaving the record as it was. Each record's Layout table must cover the bytes from 0
 * up to the filler start in order. The filler offsets passed to CheckRoundTrip and
 * CheckListedTable must agree for each record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>

#include "core/PairingsRecord.h"
#include "core/PlayerRecord.h"
#include "core/RemotePicksHeader.h"
#include "core/ReportRecord.h"
#include "core/SetupRecord.h"

namespace kv {
namespace {

// A fixed seed gives the same bytes on every run, so a failing byte can be reproduced; each byte
// can take any value from 0 to 255.
QByteArray RandomBytes(int size, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray out(size, '\0');
    for (char& c : out) c = static_cast<char>(byte(gen));
    return out;
}

// Filler ranges (0-based, end exclusive) that no field covers.
struct Filler {
    int from;
    int to;
};

template <class Rec>
void CheckRoundTrip(std::initializer_list<Filler> fillers) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const QByteArray image = RandomBytes(Rec::kSize, seed);
        Rec a;
        ASSERT_TRUE(a.Read(image));
        // Read and written back: byte for byte, reserved bytes and filler included.
        EXPECT_EQ(a.ToBytes(), image);

        // The same field values in a fresh record: only the filler may differ, so every other
        // byte belongs to some field.
        Rec b;
        static_cast<typename std::remove_reference_t<decltype(b)>&>(b) = a;
        // With Raw blanked, any byte that ToBytes does not take from a field comes out as a space,
        // which the loop below tells apart from the random image.
        b.Raw.fill(' ');
        const QByteArray written = b.ToBytes();
        for (int i = 0; i < Rec::kSize; ++i) {
            bool inFiller = false;
            // A byte is filler if any listed range holds it; for PlayerRecord, byte 396 is filler
            // and byte 395 must match the image.
            for (const Filler& f : fillers) inFiller = inFiller || (i >= f.from && i < f.to);
            if (inFiller)
                ASSERT_EQ(written[i], ' ') << "byte " << i;
            else
                ASSERT_EQ(written[i], image[i]) << "byte " << i;
        }
        Rec c;
        ASSERT_TRUE(c.Read(written));
        // Reading the rewritten image must give equal field values, so the spaces in the filler do
        // not take part in equality.
        EXPECT_TRUE(c == a);
    }
}

TEST(RecordsTest, SetupRoundTrip) {
    CheckRoundTrip<SetupRecord>({{6805, 10000}});
}
TEST(RecordsTest, PairingsRoundTrip) {
    CheckRoundTrip<PairingsRecord>({{2550, 10000}});
}
TEST(RecordsTest, ReportRoundTrip) {
    CheckRoundTrip<ReportRecord>({{6451, 15000}});
}
TEST(RecordsTest, PlayerRoundTrip) {
    CheckRoundTrip<PlayerRecord>({{396, 500}});
}
TEST(RecordsTest, RemotePicksHeaderRoundTrip) {
    CheckRoundTrip<RemotePicksHeader>({{108, 200}});
}

TEST(RecordsTest, ShortBufferIsRefusedAndChangesNothing) {
    SetupRecord r;
    r.TourneyName.Set("Kept");
    // One byte short is already refused, and the name set before the call must still be there.
    EXPECT_FALSE(r.Read(QByteArray(SetupRecord::kSize - 1, 'x')));
    EXPECT_EQ(r.TourneyName.Trimmed(), "Kept");
    PlayerRecord p;
    EXPECT_FALSE(p.Read(QByteArray(499, 'x')));
    EXPECT_TRUE(p.PlayerID.IsBlank());
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The field tables as listed: in order, without overlaps or gaps, up to the filler.
template <class Rec>
void CheckListedTable(int fillerOffset) {
    std::vector<FieldInfo> fields = Rec::Layout();
    // After sorting by offset, each field must start where the previous one ended, so a gap, an
    // overlap or a field listed twice fails.
    std::sort(fields.begin(), fields.end(), [](const FieldInfo& a, const FieldInfo& b) { return a.offset < b.offset; });
    int next = 0;
    for (const FieldInfo& f : fields) {
        EXPECT_EQ(f.offset, next) << f.name;
        next = f.offset + f.width;
    }
    EXPECT_EQ(next, fillerOffset);
}

TEST(RecordsTest, ListedTablesTileTheRecords) {
    CheckListedTable<SetupRecord>(6805);
    CheckListedTable<PairingsRecord>(2550);
    CheckListedTable<ReportRecord>(6451);
    CheckListedTable<PlayerRecord>(396);
    CheckListedTable<RemotePicksHeader>(108);
}

TEST(RecordsTest, ListedTableNamesTheMembers) {
    const std::vector<FieldInfo> fields = SetupRecord::Layout();
    const auto at = [&](const char* name) {
        const auto it = std::find_if(fields.begin(), fields.end(),
                                     [&](const FieldInfo& f) { return std::string_view(f.name) == name; });
        // -1 marks a name absent from the table, so a missing name fails against any expected
        // offset.
        return it == fields.end() ? -1 : it->offset;
    };
    EXPECT_EQ(at("PoolSignature"), 71);
    EXPECT_EQ(at("RegionLocations[1]"), 155);
    EXPECT_EQ(at("PlayerInfoCaptions[3]"), 840);
    EXPECT_EQ(at("FtpSettings.ApplyWebSite"), 6803);
}

}  // namespace
}  // namespace kv
