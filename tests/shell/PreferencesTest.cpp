#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QSize>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "platform/SettingsStore.h"
#include "shell/Preferences.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

class PreferencesTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    AppContext ctx{ui};
    QString userPath = folder.Path("user/kvpool.ini");
    QString machinePath = folder.Path("machine/kvpool.ini");

    // Stores raw values the way another run (or a hand edit) left them.
    void Store(const QString& name, const QVariant& value) {
        QSettings s(userPath, QSettings::IniFormat);
        s.setValue(SettingsKey() + '/' + name, value);
    }
    ProgramSettings Read(bool full = true) {
        SettingsStore store(userPath);
        ProgramSettings out;
        EXPECT_TRUE(ReadSettings(out, store, full, ctx.iface));
        return out;
    }
};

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
    EXPECT_EQ(s.PlayerCapacity, 1000);
    EXPECT_TRUE(s.RecentFile1.isEmpty());
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PreferencesTest, ReadChecksReplaceBadValues) {
    struct Case {
        const char* name;
        QString stored;
        QString ProgramSettings::*member;
        QString expected;
    };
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
        SCOPED_TRACE(std::string(c.name) + " = " + c.stored.toStdString());
        QFile::remove(userPath);
        Store(c.name, c.stored);
        const ProgramSettings s = Read();
        EXPECT_EQ(s.*c.member, c.expected);
    }
}

TEST_F(PreferencesTest, BadStartupIndexAlsoEmptiesStartupFile) {
    Store("Startup File", "/pools/office.kv");
    Store("Startup File Index", "x");
    const ProgramSettings s = Read();
    EXPECT_EQ(s.StartupFileIndex, "0");
    EXPECT_TRUE(s.StartupFile.isEmpty());
}

TEST_F(PreferencesTest, ValueOfAnotherTypeReadsAsDefault) {
    Store("Graph Type", QStringList{"P", "B"});
    Store("Favorite Team", QSize(3, 4));
    const ProgramSettings s = Read();
    EXPECT_EQ(s.GraphType, "B");
    EXPECT_EQ(s.FavoriteTeam, "My Team");
}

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
    const Case cases[] = {
        {"250", 1000, false}, {"249", 249, false}, {"251", 251, false}, {" 1000", 1000, false},
        {"abc", 1000, true},  {"0", 1000, true},   {"-5", 1000, true},  {"70000", 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QFile::remove(userPath);
        Store("PlayerMax", c.stored);
        const qsizetype before = ui.Boxes().size();
        const ProgramSettings s = Read();
        EXPECT_EQ(s.PlayerCapacity, c.capacity);
        if (c.message) {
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
    out.FirstTime = "Y";
    out.RecentFile1 = "/home/me/pools/office, 2002.kv";
    out.RecentFile2 = "/home/me/pools/family.kv";
    out.FavoriteTeam = "Wildcats  ";
    out.MDIState = "0";
    out.MDIWidth = "12000";
    out.ExportDelimiter = "\t";
    out.ExportTextSeparator = "";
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
    EXPECT_EQ(out.ExportTextSeparator, "{none}");

    QSettings raw(userPath, QSettings::IniFormat);
    EXPECT_EQ(QFile::permissions(userPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser);
    EXPECT_EQ(raw.value(SettingsKey() + "/PlayerMax").toString(), " 1500");
    EXPECT_EQ(raw.value(SettingsKey() + "/First Time").toString(), "N");
    EXPECT_EQ(raw.value(SettingsKey() + "/Favorite Team").toString(), "Wildcats");
    QSettings marker(machinePath, QSettings::IniFormat);
    EXPECT_EQ(marker.value(ProductKey() + "/VersionLetter").toString(), "a");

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
    ASSERT_TRUE(test::WriteAll(folder.Path("blocker"), "x"));
    ProgramSettings out;
    SettingsStore user(folder.Path("blocker/kvpool.ini"));  // a file stands where the folder should be
    SettingsStore machine(folder.Path("blocker/machine.ini"));
    EXPECT_FALSE(WriteSettings(out, user, machine, ctx.iface));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred trying to write to the registry.\n\nError: "));
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
}

}  // namespace
}  // namespace kv
