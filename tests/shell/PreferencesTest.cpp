/*
 * Tests how program preferences are read, written and carried over from older versions, using INI
 * files in a temporary folder. The fixture points a per-user store and a per-machine store at two
 * paths. Store writes raw values with QSettings, and Read loads them back through SettingsStore
 * and ReadSettings. Messages go to a fake user interface, whose recorded boxes the tests inspect.
 * SetupRegistryTest adds helpers that seed an older key, version markers and legacy settings
 * files, then run SetupRegistry followed by a full ReadSettings, as the program does at start-up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSize>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "platform/SettingsStore.h"
#include "shell/Preferences.h"

#include <sys/stat.h>

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// Members are built in declaration order, so folder exists before the two paths are derived from
// it, and ui exists before ctx takes a reference to it; reordering them would break that.
class PreferencesTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    AppContext ctx{ui};
    // The tests that expect defaults rely on this file not existing until a test writes it.
    QString userPath = folder.Path("user/kvpool.ini");
    // Receives the version marker that WriteSettings stores under ProductKey(); tests read it back
    // as "machine/kvpool.ini" in the same temporary folder.
    QString machinePath = folder.Path("machine/kvpool.ini");

    // Stores raw values the way another run (or a hand edit) left them.
    void Store(const QString& name, const QVariant& value) {
        // Goes around SettingsStore, so values land exactly as given, including wrong types and
        // out-of-range text; the QSettings object syncs when it goes out of scope, before Read
        // opens the file.
        QSettings s(userPath, QSettings::IniFormat);
        s.setValue(SettingsKey() + '/' + name, value);
    }
    // full=true is the normal start-up read; false is the migration read, which
    // MigrationModeEmptiesRecentAndStartupFiles shows drops the recent and startup files.
    ProgramSettings Read(bool full = true) {
        SettingsStore store(userPath);
        ProgramSettings out;
        // Bad stored values still leave ReadSettings returning true: they surface as defaults and,
        // for PlayerMax, as a message box.
        EXPECT_TRUE(ReadSettings(out, store, full, ctx.iface));
        return out;
    }
};

// With no file at all, every member checked here takes its default and no box is shown.
TEST_F(PreferencesTest, NoStoredValuesGivesEveryDefault) {
    const ProgramSettings s = Read();
    EXPECT_EQ(s.FirstTime, "Y");
    EXPECT_EQ(s.Timeout, "60");
    EXPECT_EQ(s.Rotate, "5");
    EXPECT_EQ(s.MDIState, "2");
    EXPECT_EQ(s.MDIWidth, "9780");
    EXPECT_EQ(s.FavoriteTeam, "My Team");
    EXPECT_EQ(s.ExportDelimiter, ",");
    EXPECT_EQ(s.ExportTextSeparator, "\"");
    EXPECT_EQ(s.BackgroundColor, "8421504");
    EXPECT_EQ(s.StartupFileIndex, "0");
    // PlayerCapacity is an int, unlike the text members above it.
    EXPECT_EQ(s.PlayerCapacity, 1000);
    EXPECT_TRUE(s.RecentFile1.isEmpty());
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PreferencesTest, ReadChecksReplaceBadValues) {
    struct Case {
        const char* name;
        QString stored;
        // A pointer to a QString member, so one loop can compare any text field through s.*member.
        QString ProgramSettings::*member;
        QString expected;
    };
    // Long text is cut to the field's width before it is checked: "1500" becomes "150", Rotate
    // "1000" becomes "100", and the 25-character team name keeps 20. MDI Height 32767 and MDI Left
    // -120 are kept, while 33000 and 40000 fall back. Autosave rejects lowercase "y". The
    // delimiter tokens {tab}, {space} (with spaces around it) and {none} are decoded to their
    // characters.
    const Case cases[] = {
        {"MDI State", "7", &ProgramSettings::MDIState, "2"},
        {"MDI State", "-1", &ProgramSettings::MDIState, "2"},
        {"MDI State", "1", &ProgramSettings::MDIState, "1"},
        {"Timeout", "0", &ProgramSettings::Timeout, "60"},
        {"Timeout", "abc", &ProgramSettings::Timeout, "60"},
        {"Timeout", "1500", &ProgramSettings::Timeout, "150"},  // cut to 3 characters first
        {"Rotate", "1000", &ProgramSettings::Rotate, "100"},
        {"Rotate", "x", &ProgramSettings::Rotate, "5"},
        {"First Time", "maybe", &ProgramSettings::FirstTime, "Y"},
        {"First Time", "N", &ProgramSettings::FirstTime, "N"},
        {"Autosave", "y", &ProgramSettings::Autosave, "N"},
        {"Autosave Players", "99", &ProgramSettings::AutosavePlayers, "99"},
        {"Autosave Players", "ab", &ProgramSettings::AutosavePlayers, "10"},
        {"MDI Width", "40000", &ProgramSettings::MDIWidth, "9780"},
        {"MDI Left", "-120", &ProgramSettings::MDILeft, "-120"},
        {"MDI Height", "32767", &ProgramSettings::MDIHeight, "32767"},
        {"Verify Left", "wide", &ProgramSettings::VerifyLeft, "99999"},
        {"Splitter Left", "33000", &ProgramSettings::SplitterLeft, "500"},
        {"Background Color", "grey", &ProgramSettings::BackgroundColor, "8421504"},
        {"Background Style", "X", &ProgramSettings::BackgroundStyle, "D"},
        {"Background Style", "C", &ProgramSettings::BackgroundStyle, "C"},
        {"Access Type", "3", &ProgramSettings::AccessType, "0"},
        {"Graph Type", "P", &ProgramSettings::GraphType, "P"},
        {"Tool Bar Style", "2", &ProgramSettings::ToolBarStyle, "1"},
        {"Report Default", "5", &ProgramSettings::ReportDefault, "5"},
        {"Report Default", "6", &ProgramSettings::ReportDefault, "0"},
        {"Mail Type", "2", &ProgramSettings::MailType, "2"},
        {"Export Type", "Q", &ProgramSettings::ExportType, "D"},
        {"Export Field Delimiter", "{tab}", &ProgramSettings::ExportDelimiter, "\t"},
        {"Export Field Delimiter", " {space} ", &ProgramSettings::ExportDelimiter, " "},
        {"Export Text Separator", "{none}", &ProgramSettings::ExportTextSeparator, ""},
        {"Pointer", "z", &ProgramSettings::Pointer, "1"},
        {"Browser Type", "X", &ProgramSettings::BrowserType, "D"},
        {"Favorite Team", "A Team Name Of Twenty-Five", &ProgramSettings::FavoriteTeam, "A Team Name Of Twent"},
        {"ProxyPassword", "secret", &ProgramSettings::ProxyPassword, "secret"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the key and the raw text of the case being checked.
        SCOPED_TRACE(std::string(c.name) + " = " + c.stored.toStdString());
        // Starts each case from an empty file, so a key stored by an earlier case cannot affect
        // this read.
        QFile::remove(userPath);
        Store(c.name, c.stored);
        const ProgramSettings s = Read();
        EXPECT_EQ(s.*c.member, c.expected);
    }
}

// An unreadable index resets to "0" and also drops the stored startup file, so the two never
// disagree.
TEST_F(PreferencesTest, BadStartupIndexAlsoEmptiesStartupFile) {
    Store("Startup File", "/pools/office.kv");
    Store("Startup File Index", "x");
    const ProgramSettings s = Read();
    EXPECT_EQ(s.StartupFileIndex, "0");
    EXPECT_TRUE(s.StartupFile.isEmpty());
}

// Values stored as a list or a size instead of text read as the member's default; "B" is the
// default for Graph Type.
TEST_F(PreferencesTest, ValueOfAnotherTypeReadsAsDefault) {
    Store("Graph Type", QStringList{"P", "B"});
    Store("Favorite Team", QSize(3, 4));
    const ProgramSettings s = Read();
    EXPECT_EQ(s.GraphType, "B");
    EXPECT_EQ(s.FavoriteTeam, "My Team");
}

// Everything from an embedded NUL character onward is dropped.
TEST_F(PreferencesTest, TextIsCutAtItsFirstZeroCharacter) {
    Store("Custom Browser", QString("/usr/bin/firefox") + QChar(0) + "junk");
    EXPECT_EQ(Read().CustomBrowser, "/usr/bin/firefox");
}

TEST_F(PreferencesTest, PlayerMaxRules) {
    struct Case {
        const char* stored;
        int capacity;
        bool message;
    };
    // "250" reads as 1000 without a message, while 249 and 251 keep their values and " 1000" with
    // a leading space is accepted. Non-numbers, zero, negatives and 70000 all give 1000 with an
    // Information box.
    const Case cases[] = {
        {"250", 1000, false}, {"249", 249, false}, {"251", 251, false}, {" 1000", 1000, false},
        {"abc", 1000, true},  {"0", 1000, true},   {"-5", 1000, true},  {"70000", 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QFile::remove(userPath);
        Store("PlayerMax", c.stored);
        // ui is shared across iterations and never cleared, so boxes are counted relative to this
        // point.
        const qsizetype before = ui.Boxes().size();
        const ProgramSettings s = Read();
        EXPECT_EQ(s.PlayerCapacity, c.capacity);
        if (c.message) {
            // ASSERT stops the case here, so LastBox is never read when no box was added.
            ASSERT_EQ(ui.Boxes().size(), before + 1);
            EXPECT_EQ(ui.LastBox().text,
                      "The PLAYERMAX value is not a valid number.\n\nKorvalt Pro is defaulting to 1000 players as the "
                      "maximum.");
            EXPECT_EQ(ui.LastBox().icon, BoxIcon::Information);
        } else {
            EXPECT_EQ(ui.Boxes().size(), before);
        }
    }
}

// Read(false) empties the recent and startup files and resets the index, yet keeps unrelated
// values such as Tip Of The Day.
TEST_F(PreferencesTest, MigrationModeEmptiesRecentAndStartupFiles) {
    Store("Recent File1", "/a.kv");
    Store("Startup File", "/b.kv");
    Store("Startup File Index", "4");
    Store("Tip Of The Day", "N");
    const ProgramSettings s = Read(false);
    EXPECT_TRUE(s.RecentFile1.isEmpty());
    EXPECT_TRUE(s.StartupFile.isEmpty());
    EXPECT_EQ(s.StartupFileIndex, "0");
    EXPECT_EQ(s.TipOfTheDay, "N");
}

TEST_F(PreferencesTest, RoundTripThroughTheSettingsFile) {
    ProgramSettings out;
    // Written as "Y" but stored and read back as "N": saving turns the first-time flag off.
    out.FirstTime = "Y";
    // A path with a comma and a space must survive the INI format unchanged.
    out.RecentFile1 = "/home/me/pools/office, 2002.kv";
    out.RecentFile2 = "/home/me/pools/family.kv";
    // Trailing spaces are trimmed on write, so the file holds "Wildcats".
    out.FavoriteTeam = "Wildcats  ";
    out.MDIState = "0";
    out.MDIWidth = "12000";
    out.ExportDelimiter = "\t";
    out.ExportTextSeparator = "";
    // Quote, equals and semicolon have meaning in INI syntax; the password must still come back
    // exactly.
    out.ProxyPassword = "p\"w=;x";
    out.PlayerCapacity = 1500;
    out.ProductSiteAddress = "https://example.org";
    out.DownloadServerAddress = "https://downloads.example.org/kv";
    {
        SettingsStore user(userPath);
        SettingsStore machine(machinePath);
        ASSERT_TRUE(WriteSettings(out, user, machine, ctx.iface));
    }
    // The writer leaves the stored forms in the members it encoded.
    EXPECT_EQ(out.ExportDelimiter, "{tab}");
    // WriteSettings changed out in place, turning the tab into {tab} and the empty text into
    // {none}.
    EXPECT_EQ(out.ExportTextSeparator, "{none}");

    QSettings raw(userPath, QSettings::IniFormat);
    // Only the owner may read and write the file; any group or other bit fails this.
    EXPECT_EQ(QFile::permissions(userPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser);
    // The capacity is stored with a leading space, which the reader accepts as the " 1000" case
    // shows.
    EXPECT_EQ(raw.value(SettingsKey() + "/PlayerMax").toString(), " 1500");
    EXPECT_EQ(raw.value(SettingsKey() + "/First Time").toString(), "N");
    EXPECT_EQ(raw.value(SettingsKey() + "/Favorite Team").toString(), "Wildcats");
    QSettings marker(machinePath, QSettings::IniFormat);
    // The machine store gets VersionLetter "a" under ProductKey(), which marks this version as set
    // up.
    EXPECT_EQ(marker.value(ProductKey() + "/VersionLetter").toString(), "a");

    // Reading back decodes the tokens again and returns every value given, except the trimmed team
    // name.
    const ProgramSettings in = Read();
    EXPECT_EQ(in.FirstTime, "N");
    EXPECT_EQ(in.RecentFile1, out.RecentFile1);
    EXPECT_EQ(in.RecentFile2, out.RecentFile2);
    EXPECT_EQ(in.FavoriteTeam, "Wildcats");
    EXPECT_EQ(in.MDIState, "0");
    EXPECT_EQ(in.MDIWidth, "12000");
    EXPECT_EQ(in.ExportDelimiter, "\t");
    EXPECT_EQ(in.ExportTextSeparator, "");
    EXPECT_EQ(in.ProxyPassword, "p\"w=;x");
    EXPECT_EQ(in.PlayerCapacity, 1500);
    EXPECT_EQ(in.ProductSiteAddress, "https://example.org");
    EXPECT_EQ(in.DownloadServerAddress, "https://downloads.example.org/kv");
}

// An empty store gives no FTP host and kServiceFtpDefaultUser as the user; a host with a port is
// stored as written.
TEST_F(PreferencesTest, EntryServiceFtpLoginSettings) {
    EntryServiceSettings first;
    // The store is passed as a temporary; it only needs to live for the read.
    ReadEntryServiceSettings(first, SettingsStore(userPath));
    EXPECT_TRUE(first.FtpHost.isEmpty());
    EXPECT_EQ(first.FtpUser, kServiceFtpDefaultUser);

    EntryServiceSettings out;
    out.Address = "https://entries.example.org";
    out.FtpHost = "ftp.example.org:2121";
    out.FtpUser = "uploader";
    {
        SettingsStore user(userPath);
        ASSERT_TRUE(WriteEntryServiceSettings(out, user, ctx.iface));
    }
    EntryServiceSettings in;
    ReadEntryServiceSettings(in, SettingsStore(userPath));
    EXPECT_EQ(in.FtpHost, "ftp.example.org:2121");
    EXPECT_EQ(in.FtpUser, "uploader");
}

// A lone space would be lost in the file, so it is stored as {space} and decoded back to " ".
TEST_F(PreferencesTest, BlankDelimiterIsWrittenAsSpaceAndReadBackAsBlank) {
    ProgramSettings out;
    out.ExportDelimiter = " ";
    {
        SettingsStore user(userPath);
        SettingsStore machine(machinePath);
        ASSERT_TRUE(WriteSettings(out, user, machine, ctx.iface));
    }
    QSettings raw(userPath, QSettings::IniFormat);
    EXPECT_EQ(raw.value(SettingsKey() + "/Export Field Delimiter").toString(), "{space}");
    EXPECT_EQ(Read().ExportDelimiter, " ");
}

TEST_F(PreferencesTest, UnwritableUserFileIsReportedAndMachineMarkerFailsSilently) {
    // A regular file named blocker stands where both stores need a folder, so neither file can be
    // created.
    ASSERT_TRUE(test::WriteAll(folder.Path("blocker"), "x"));
    ProgramSettings out;
    SettingsStore user(folder.Path("blocker/kvpool.ini"));  // a file stands where the folder should be
    SettingsStore machine(folder.Path("blocker/machine.ini"));
    // Only the user file's failure is reported: exactly one Critical box, with nothing for the
    // machine marker.
    EXPECT_FALSE(WriteSettings(out, user, machine, ctx.iface));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred trying to write to the registry.\n\nError: "));
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
}

// The older version's preferences, its marker and the settings files of still older versions,
// as a first start of this version finds them.
class SetupRegistryTest : public PreferencesTest {
protected:
    // Ends with a slash because Ini builds file paths by appending the name.
    QString iniFolder = folder.Path("windows/");

    // Writes under OlderSettingsKey() in the same user file, the key SetupRegistry may carry
    // values over from.
    void Older(const QString& name, const QString& value) {
        QSettings s(userPath, QSettings::IniFormat);
        s.setValue(OlderSettingsKey() + '/' + name, value);
    }
    // Called with ProductKey() for this version's marker or OlderProductKey() for the older one,
    // in either file.
    void Marker(const QString& path, const QString& productKey) {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(productKey + "/VersionLetter", "a");
    }
    // Writes bytes raw, so line endings and non-UTF-8 bytes reach the file as given; an ASSERT
    // failure here leaves only this helper, not the calling test.
    void Ini(const QString& name, const QByteArray& text) {
        QDir().mkpath(iniFolder);
        QFile f(iniFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // SetupRegistry, then the full read of the start-up: what the program then works with.
    ProgramSettings Start(bool expectOk = true) {
        ProgramSettings used;
        SettingsStore user(userPath);
        SettingsStore machine(machinePath);
        // expectOk is false only for the case where reading the settings file fails.
        EXPECT_EQ(SetupRegistry(used, user, machine, iniFolder, ctx.iface), expectOk);
        // Uses the same store objects SetupRegistry wrote through, as the start-up does.
        EXPECT_TRUE(ReadSettings(used, user, true, ctx.iface));
        return used;
    }
    // Empty when SetupRegistry stored nothing under the current key; this is how the tests tell
    // whether a migration was written.
    QString StoredCurrent(const QString& name) {
        return QSettings(userPath, QSettings::IniFormat).value(SettingsKey() + '/' + name).toString();
    }
    bool UserMarker() {
        return QSettings(userPath, QSettings::IniFormat).value(ProductKey() + "/VersionLetter").toString() == "a";
    }
    bool MachineMarker() {
        return QSettings(machinePath, QSettings::IniFormat).value(ProductKey() + "/VersionLetter").toString() == "a";
    }
};

// CRLF line endings, plus a startup file and First Time=Y, neither of which the tests let carry
// over.
const QByteArray kOlderIni =
    "[Korvalt Pro]\r\nFavorite Team=Older File\r\nRecent File1=/pools/a.kv\r\nStartup File=/pools/s.kv\r\n"
    "Startup File Index=3\r\nFirst Time=Y\r\nTool Bar=N\r\n";

TEST_F(SetupRegistryTest, WhereTheOlderPreferencesComeFrom) {
    struct Case {
        const char* name;
        bool machineMarker, userMarker, olderMarker, olderKey;
        // {} gives a null QByteArray, which stands for no file; an empty array would still create
        // one.
        QByteArray kv50, kv;  // null: no such file
        // Lets a case spell the file name in other letter case.
        const char* kv50Name;
        QString favorite, recent1;
        // Whether SetupRegistry stored current values, together with both markers.
        bool written;
    };
    // LF line endings, unlike kOlderIni.
    const QByteArray kvIni = "[Korvalt Pro]\nFavorite Team=Oldest File\nRecent File1=/pools/k.kv\n";
    // This version's marker, in either file, stops any migration. The older key counts only with
    // the older marker; it then wins over the files but its recent files are dropped. Otherwise
    // KV50.INI in any letter case is read with its recent files, then KV.INI. A file without the
    // section still writes the defaults.
    const Case cases[] = {
        {"this version set up before", true, false, true, true, kOlderIni, kvIni, "KV50.INI", "My Team", "", false},
        {"set up before, marker kept only per user", false, true, true, true, kOlderIni, kvIni, "KV50.INI",
         "My Team", "", false},
        {"older key wins over the files, recent files emptied", false, false, true, true, kOlderIni, kvIni,
         "KV50.INI", "Older Key", "", true},
        {"KV50.INI keeps the recent files", false, false, false, true, kOlderIni, kvIni, "KV50.INI", "Older File",
         "/pools/a.kv", true},
        {"KV50.INI in another case", false, false, false, false, kOlderIni, {}, "kv50.Ini", "Older File",
         "/pools/a.kv", true},
        {"KV.INI when there is no KV50.INI", false, false, false, true, {}, kvIni, "", "Oldest File", "/pools/k.kv",
         true},
        {"older key without its marker is not looked at", false, false, false, true, {}, {}, "", "My Team", "",
         false},
        {"a file without the section gives the defaults",  false, false, false, false,
         "Favorite Team=No Section\r\n[Other]\r\nFavorite Team=Other\r\n", {}, "KV50.INI", "My Team", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three sources are cleared so each case sees only what it seeds.
        QFile::remove(userPath);
        QFile::remove(machinePath);
        QDir(iniFolder).removeRecursively();
        if (c.machineMarker) Marker(machinePath, ProductKey());
        if (c.userMarker) Marker(userPath, ProductKey());
        if (c.olderMarker) Marker(machinePath, OlderProductKey());
        if (c.olderKey) {
            Older("Favorite Team", "Older Key");
            Older("Recent File1", "/pools/older.kv");
            Older("Startup File", "/pools/older-start.kv");
        }
        if (!c.kv50.isNull()) Ini(c.kv50Name, c.kv50);
        if (!c.kv.isNull()) Ini("KV.INI", c.kv);
        const ProgramSettings s = Start();
        EXPECT_EQ(s.FavoriteTeam, c.favorite);
        EXPECT_EQ(s.RecentFile1, c.recent1);
        // The start-up file of an older version is never taken over.
        EXPECT_EQ(s.StartupFile, "");
        EXPECT_EQ(s.StartupFileIndex, "0");
        // The current key holds a team name exactly when a migration was written.
        EXPECT_EQ(StoredCurrent("Favorite Team").isEmpty(), !c.written);
        if (c.written) {
            // Written once with the marker: the Welcome window is not shown after a migration.
            EXPECT_EQ(s.FirstTime, "N");
            EXPECT_TRUE(UserMarker());
            EXPECT_TRUE(MachineMarker());
        } else if (!c.machineMarker && !c.userMarker) {
            // Nothing to carry over: nothing is written, and the close writes the marker.
            EXPECT_FALSE(QFileInfo::exists(machinePath));
            EXPECT_EQ(s.FirstTime, "Y");
        }
        // None of these paths reports anything to the user.
        EXPECT_TRUE(ui.Boxes().isEmpty());
    }
}

TEST_F(SetupRegistryTest, SettingsFileValuesGetTheirWidthsAndChecks) {
    // 300 characters in all, more than the 254 kept for a path.
    const QString longPath = "/" + QString(299, 'p');
    // The section header in lower case and spaces around "=" are both accepted. The ProxyPassword
    // and Rotate lines are present but still end as defaults, so the file is not read for them.
    Ini("KV50.INI", "[korvalt pro]\r\n"
                    "Favorite Team = A Team Name Of Twenty-Five\r\n"
                    "Custom Browser=" + longPath.toUtf8() + "\r\n"
                    "MDI State=7\r\nTimeout=abc\r\n"
                    "Export Field Delimiter={tab}\r\nPlayerMax=1500\r\n"
                    "ProxyPassword=not in this file\r\nRotate=9\r\n");
    const ProgramSettings s = Start();
    EXPECT_EQ(s.FavoriteTeam, "A Team Name Of Twent");
    // Paths keep their first 254 characters, and the team name keeps 20 as in the store.
    EXPECT_EQ(s.CustomBrowser, longPath.left(254));
    EXPECT_EQ(s.MDIState, "2");
    EXPECT_EQ(s.Timeout, "60");
    EXPECT_EQ(s.ExportDelimiter, "\t");
    EXPECT_EQ(s.PlayerCapacity, 1500);
    // Values the file does not carry take their defaults.
    EXPECT_EQ(s.ProxyPassword, "");
    EXPECT_EQ(s.Rotate, "5");
}

// The older versions wrote their settings file in the Windows code page: accented names come
// over as they were typed, each byte one character of a value's width, and are stored so.
TEST_F(SetupRegistryTest, SettingsFileIsReadInTheWindowsCodePage) {
    // Each byte above 0x7F becomes one character, so the 300-byte image path counts as 300
    // characters and is cut to 254.
    Ini("KV50.INI", "[Korvalt Pro]\r\n"
                    "Favorite Team=Caf\xe9 Ol\xe9\r\n"
                    "Recent File1=/pools/\xc9t\xe9 \x80 Pool.kv\r\n"
                    "Custom Text Editor=/opt/\xe9" "diteur/bin/\xe9" "dit\r\n"
                    "Background Image=" + QByteArray(300, '\xe0') + "\r\n"
                    "Mouse Icon=/pointeurs/fl\xe8" "che.cur\r\n");
    const ProgramSettings s = Start();
    EXPECT_EQ(s.FavoriteTeam, QString::fromUtf8("Café Olé"));
    EXPECT_EQ(s.RecentFile1, QString::fromUtf8("/pools/Été € Pool.kv"));
    EXPECT_EQ(s.CustomTextEditor, QString::fromUtf8("/opt/éditeur/bin/édit"));
    EXPECT_EQ(s.BackgroundImage, QString(254, QChar(0xe0)));
    EXPECT_EQ(s.MouseIcon, QString::fromUtf8("/pointeurs/flèche.cur"));
    // The decoded text, not the raw bytes, is what the current key now holds.
    EXPECT_EQ(StoredCurrent("Favorite Team"), QString::fromUtf8("Café Olé"));
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Some keys accept other values in the file than in the store: Report Default takes "4" but not
// "3" or "9" (the store took "5"), and Export Type takes "F" but turns "X" and "E" into "D".
TEST_F(SetupRegistryTest, SettingsFileChecksThatDifferFromTheStore) {
    struct Case {
        const char* key;
        const char* value;
        QString ProgramSettings::*member;
        const char* expected;
    };
    const Case cases[] = {
        {"Report Default", "3", &ProgramSettings::ReportDefault, "0"},
        {"Report Default", "4", &ProgramSettings::ReportDefault, "4"},
        {"Report Default", "9", &ProgramSettings::ReportDefault, "0"},
        {"Export Type", "F", &ProgramSettings::ExportType, "F"},
        {"Export Type", "X", &ProgramSettings::ExportType, "D"},
        {"Export Type", "E", &ProgramSettings::ExportType, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Removing both files drops any marker, so SetupRegistry migrates again; Ini then
        // overwrites KV50.INI with this case alone.
        QFile::remove(userPath);
        QFile::remove(machinePath);
        Ini("KV50.INI", QByteArray("[Korvalt Pro]\n") + c.key + "=" + c.value + "\n");
        EXPECT_EQ(Start().*c.member, c.expected);
    }
}

TEST_F(SetupRegistryTest, PlayerMaxNotANumberInTheFileIsSaidAndGivesAThousand) {
    Ini("KV50.INI", "[Korvalt Pro]\nPlayerMax=abc\n");
    EXPECT_EQ(Start().PlayerCapacity, 1000);
    // One box in all, across both SetupRegistry and the ReadSettings that follows.
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("The PLAYERMAX value is not a valid number."));
}

// When KV50.INI exists, KV.INI is never merged in, not even for keys KV50.INI lacks.
TEST_F(SetupRegistryTest, OnlyKV50IsReadWhenBothFilesAreThere) {
    Ini("KV50.INI", "[Korvalt Pro]\nGraph Type=P\n");
    Ini("KV.INI", "[Korvalt Pro]\nGraph Type=B\nFavorite Team=From KV\n");
    const ProgramSettings s = Start();
    EXPECT_EQ(s.GraphType, "P");
    EXPECT_EQ(s.FavoriteTeam, "My Team");
}

TEST_F(SetupRegistryTest, SettingsFileThatCannotBeReadIsSaidAndTheMarkerStillWritten) {
    QDir().mkpath(iniFolder);
    // A named pipe takes the file's place, so the file exists but cannot be read as one.
    ASSERT_EQ(mkfifo(QFile::encodeName(iniFolder + "KV50.INI").constData(), 0600), 0);
    // SetupRegistry reports failure, and the values stay at their defaults.
    const ProgramSettings s = Start(false);
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred trying to read the INI file.\n\nError: 75/"))
        << ui.LastBox().text.toStdString();
    EXPECT_EQ(s.FavoriteTeam, "My Team");
    // The marker is written anyway; per the first table, a marker makes a later start skip
    // migration.
    EXPECT_TRUE(UserMarker());
}

// A folder named KV50.INI is passed over, so KV.INI is read instead.
TEST_F(SetupRegistryTest, AFolderNamedLikeTheFileIsNoSettingsFile) {
    QDir().mkpath(iniFolder + "KV50.INI");
    Ini("KV.INI", "[Korvalt Pro]\nFavorite Team=From KV\n");
    EXPECT_EQ(Start().FavoriteTeam, "From KV");
}

}  // namespace
}  // namespace kv
