/*
 * Checks the settings-file parser and the calls that read and write settings files, all against
 * the sample below. Lookups must ignore case and surrounding blanks, use the first matching
 * section and key, and strip a value's matching pair of quotes. A parse that nothing changed must
 * serialise back byte for byte. SetString must edit a key where it stands or append it after the
 * section's last key, and must refuse text that would alter other lines. The file-level calls are
 * checked for missing files, owner-only permissions, cutting by characters, and refusal of
 * folders, FIFOs, devices and oversized files; each failure is reported through ok and an error
 * string.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include "TestSupport.h"
#include "platform/PrivateProfile.h"
#include "platform/SafeFile.h"
#include "platform/SecretStore.h"

namespace kv {
namespace {

using test::TempFolder;

// Mixes CRLF line ends, a comment, a key before any section, padded names and values, quoted and
// unbalanced values, a key without '=', a repeat of a key that differs only in case, and a second
// section whose name matches the first apart from case; each lookup case below tests one of these.
const QByteArray kSample =
    "; settings of the remote program\r\n"
    "stray=before any section\r\n"
    "[Korvalt Remote]\r\n"
    "  Report Directory  =   /home/ann/Reports/  \r\n"
    "Quoted=\"  kept blanks  \"\r\n"
    "Single='x'\r\n"
    "Unbalanced=\"x\r\n"
    "NoValue\r\n"
    "; Report Directory=commented\r\n"
    "report directory=second of the name\r\n"
    "\r\n"
    "[ other ]\r\n"
    "Key=1\r\n"
    "[korvalt remote]\r\n"
    "Late=in a second section of the same name\r\n";

// A nullopt value means the key must be absent, which is not the same as the empty value that
// NoValue yields.
struct LookupCase {
    const char* section;
    const char* key;
    std::optional<QByteArray> value;
};

TEST(PrivateProfileTest, LooksUpByTheWindowsRules) {
    const PrivateProfile p = PrivateProfile::Parse(kSample);
    // The padded query row shows that blanks around the queried names are ignored as well as case;
    // Unbalanced keeps its lone quote because only a matching pair is stripped, as Single and
    // Quoted show.
    const LookupCase cases[] = {
        {"Korvalt Remote", "Report Directory", QByteArray("/home/ann/Reports/")},
        {"KORVALT REMOTE", "report DIRECTORY", QByteArray("/home/ann/Reports/")},  // any case, first key wins
        {" Korvalt Remote ", " Report Directory ", QByteArray("/home/ann/Reports/")},
        {"Korvalt Remote", "Quoted", QByteArray("  kept blanks  ")},
        {"Korvalt Remote", "Single", QByteArray("x")},
        {"Korvalt Remote", "Unbalanced", QByteArray("\"x")},
        {"Korvalt Remote", "NoValue", QByteArray("")},
        {"Korvalt Remote", "; Report Directory", std::nullopt},  // a comment is no key
        {"Korvalt Remote", "Late", std::nullopt},                // only the first section of a name counts
        {"Korvalt Remote", "stray", std::nullopt},               // lines before any section belong to none
        {"other", "Key", QByteArray("1")},
        {"Missing", "Key", std::nullopt},
        {"other", "Missing", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.Value(c.section, c.key), c.value) << c.section << " / " << c.key;
    }
    EXPECT_EQ(p.GetString("Missing", "Key", "default"), "default");
    EXPECT_EQ(p.GetString("Korvalt Remote", "Report Directory", "", 6), "/home");  // buffer of 6: 5 characters
    // SectionNames lists every header as written, the case duplicate included, while KeyNames,
    // asked with the lower-case spelling, answers from the first section and keeps each key's own
    // spelling and the duplicate key.
    EXPECT_EQ(p.SectionNames(), (QList<QByteArray>{"Korvalt Remote", "other", "korvalt remote"}));
    EXPECT_EQ(p.KeyNames("korvalt remote"),
              (QList<QByteArray>{"Report Directory", "Quoted", "Single", "Unbalanced", "NoValue", "report directory"}));
}

TEST(PrivateProfileTest, WritesBackEveryByteItDidNotChange) {
    // Each text holds an oddity the serialiser must keep: no final line end, empty input, blank
    // lines mixed with CRLF and an unclosed header, and an embedded NUL followed by junk, where
    // the explicit length 15 keeps the four bytes after the NUL.
    for (const QByteArray& text : {kSample, QByteArray("a\nb\n[x]\ny=1"), QByteArray(), QByteArray("\n\n\r\n["),
                                   QByteArray("[s]\r\nk=v\r\n\0junk", 15)}) {
        EXPECT_EQ(PrivateProfile::Parse(text).ToBytes(), text);
    }
}

// before is parsed, SetString(section, key, value) is applied to it, and after is the exact
// serialised text expected.
struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

TEST(PrivateProfileTest, SetsKeysInPlaceOrAddsThem) {
    // An existing key is rewritten as key=value without its padding but keeps the file's spelling;
    // a new key goes right after the section's last key line, ahead of the blank and comment lines
    // before the next header. A new file gets LF line ends, while an existing file's CRLF is
    // copied.
    const WriteCase cases[] = {
        {"new file", "", "Korvalt Remote", "Report Directory", "/r/", "[Korvalt Remote]\nReport Directory=/r/\n"},
        {"existing key keeps its spelling and place", "[S]\r\n  KEY = old \r\nz=1\r\n", "s", "key", "new",
         "[S]\r\nKEY=new\r\nz=1\r\n"},
        {"new key after the section's last key", "[S]\na=1\n\n; note\n[T]\nb=2\n", "S", "c", "3",
         "[S]\na=1\nc=3\n\n; note\n[T]\nb=2\n"},
        {"new key in an empty section", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
        {"new section after a last line without its end", "[T]\nb=2", "S", "k", "", "[T]\nb=2\n[S]\nk=\n"},
        {"line ends follow the file", "[T]\r\nb=2\r\n", "S", "k", "v", "[T]\r\nb=2\r\n[S]\r\nk=v\r\n"},
    };
    for (const auto& c : cases) {
        PrivateProfile p = PrivateProfile::Parse(c.before);
        ASSERT_TRUE(p.SetString(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(p.ToBytes(), c.after) << c.name;
        // Reading back through Value shows that the written line parses to exactly the value set,
        // the empty value included.
        EXPECT_EQ(p.Value(c.section, c.key), QByteArray(c.value)) << c.name;
    }
}

TEST(PrivateProfileTest, RefusesTextThatWouldChangeOtherLines) {
    PrivateProfile p = PrivateProfile::Parse("[S]\nk=v\n");
    const struct {
        const char* section;
        const char* key;
        QByteArray value;
    } refused[] = {
        {"S", "k", "a\n[Other]\nx=y"}, {"S", "k", "a\rb"},   {"S", "k", QByteArray("a\0b", 3)},
        {"S]", "k", "v"},              {"S", "k=x", "v"},    {"S", "[k", "v"},
        {"S", ";k", "v"},              {"", "k", "v"},       {"S", "  ", "v"},
    };
    // The rows carry a line break, a CR, a NUL, a section name with ']', a key with '=', keys
    // starting with '[' or ';', an empty section name and a blank-only key; each must fail without
    // touching the profile, which the next comparison checks.
    for (const auto& r : refused) EXPECT_FALSE(p.SetString(r.section, r.key, r.value)) << r.value.constData();
    EXPECT_EQ(p.ToBytes(), "[S]\nk=v\n");
}

TEST(PrivateProfileTest, RemovesKeysAndSections) {
    PrivateProfile p = PrivateProfile::Parse("[A]\na=1\nb=2\n[B]\nc=3\n[C]\n");
    // RemoveKey takes the section first and the key second and matches both without regard to
    // case, so this removes b=2 from [A]. Repeating a removal returns false.
    EXPECT_TRUE(p.RemoveKey("a", "B"));
    EXPECT_FALSE(p.RemoveKey("a", "b"));
    EXPECT_TRUE(p.RemoveSection("b"));
    EXPECT_FALSE(p.RemoveSection("b"));
    EXPECT_EQ(p.ToBytes(), "[A]\na=1\n[C]\n");
}

TEST(PrivateProfileTest, FileCallsReadDefaultsWriteAtomicallyAndReportFailures) {
    TempFolder folder;
    const QString path = folder.Path("config/Korvalt/kvremote.ini");
    bool ok = false;
    EXPECT_EQ(GetPrivateProfileString("Korvalt Remote", "Report Directory", "", 255, path, &ok), "");
    EXPECT_TRUE(ok);  // a missing file reads as defaults

    const QString longFolder = "/data/" + QString(300, QChar(0x00E9));  // UTF-8 text survives, cut by characters
    ASSERT_TRUE(WritePrivateProfileString("Korvalt Remote", "Report Directory", longFolder, path, true));
    // A buffer of 255 lets 254 characters through, one fewer than its size. QString::left counts
    // characters, so the two-byte UTF-8 characters are not split.
    EXPECT_EQ(GetPrivateProfileString("Korvalt Remote", "Report Directory", "", 255, path, &ok), longFolder.left(254));
    // After this write, neither the group nor other users may read the file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // Lower-case names match the existing line, which is updated in place, so the file keeps the
    // first spelling and holds a single key.
    ASSERT_TRUE(WritePrivateProfileString("korvalt remote", "report directory", "/x/", path));
    EXPECT_EQ(test::ReadAll(path), "[Korvalt Remote]\nReport Directory=/x/\n");

    // A folder in the file's place can be neither read nor written; the caller learns why.
    const QString dirPath = folder.Path("adir.ini");
    ASSERT_TRUE(QDir().mkpath(dirPath));
    QString error;
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", 255, dirPath, &ok, &error), "dflt");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", dirPath));
    // A value with a line break is refused, and the file contents checked next show that nothing
    // was written.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "two\nlines", path));
    EXPECT_EQ(test::ReadAll(path), "[Korvalt Remote]\nReport Directory=/x/\n");
}

// The password store (the FTP Manager's and the uploads') and the settings files read through the
// same calls: a FIFO or a device in the file's place is refused at once, nothing is written
// through it, and the caller is told why.
TEST(PrivateProfileTest, AFifoOrADeviceInTheFilesPlaceIsRefusedAtOnce) {
    for (const test::Trap trap : {test::Trap::Fifo, test::Trap::EndlessDevice}) {
        SCOPED_TRACE(test::TrapName(trap));
        TempFolder folder;
        const QString path = folder.Path("secrets.ini");
        ASSERT_TRUE(test::PlantTrap(path, trap));
        const test::Watchdog watchdog("reading the password store from " + QString(test::TrapName(trap)));
        SecretStore store(path);
        // Get must return nullopt at once rather than block on the FIFO or read the endless
        // device.
        EXPECT_EQ(store.Get(kFtpSecret, {"ftp.example.org", "ann"}), std::nullopt);
        QString error;
        EXPECT_FALSE(store.Set(kFtpSecret, {"ftp.example.org", "ann"}, "s3cret", &error));
        EXPECT_EQ(error, "Not a regular file");
        bool ok = true;
        EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", 255, path, &ok), "dflt");
        EXPECT_FALSE(ok);
        // KindOfFile tells the two traps apart, which the reading calls only report as a failure.
        EXPECT_EQ(KindOfFile(path), trap == test::Trap::Fifo ? FileKind::Fifo : FileKind::Device);
    }
}

TEST(PrivateProfileTest, AFileLargerThanASettingsFileCanBeIsRefused) {
    TempFolder folder;
    const QString path = folder.Path("big.ini");
    // The 8-byte header plus 1 << 20 semicolons exceeds a megabyte (1048576 bytes) by 8 bytes.
    ASSERT_TRUE(test::WriteAll(path, "[S]\nk=v\n" + QByteArray(1 << 20, ';')));
    bool ok = true;
    QString error;
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", 255, path, &ok, &error), "dflt");
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "The file is larger than a settings file can be");
    // Taking 8 bytes off the padding makes the file exactly 1048576 bytes, which is still read, so
    // the limit includes its own size.
    ASSERT_TRUE(test::WriteAll(path, "[S]\nk=v\n" + QByteArray((1 << 20) - 8, ';')));  // a megabyte is read
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", 255, path, &ok), "v");
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace kv
