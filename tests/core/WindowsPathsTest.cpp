// The folders and files a pool from the Windows version names, brought to this machine.
#include <gtest/gtest.h>

#include <functional>

#include "core/PoolDefaults.h"
#include "core/ReportRecord.h"
#include "core/SetupRecord.h"
#include "core/WindowsPaths.h"

namespace kv {
namespace {

// Drive letters with either slash, a bare drive, padding spaces, a share and a relative path with
// a backslash all count. An absolute path of this machine does not, even with a backslash inside,
// and neither does a relative path with forward slashes, a colon that is not a drive's, or the
// empty string.
TEST(WindowsPaths, WhatCountsAsAWindowsPath) {
    const std::pair<const char*, bool> cases[] = {
        {"C:\\Reports6", true},
        {"c:/reports", true},
        {"D:", true},
        {"  E:\\Pools  ", true},
        {"\\\\server\\share\\pool", true},
        {"Reports\\2006", true},
        {"/home/ann/Documents/Office Pool", false},
        {"/srv/pools/back\\slash", false},
        {"reports/2006", false},
        {"http://example.org/a:b", false},
        {"", false},
    };
    // Streaming the path names the failing case, since every case shares this one test.
    for (const auto& [path, windows] : cases) EXPECT_EQ(IsWindowsPath(path), windows) << path;
}

// Each stored folder and file of the settings: set to a value, brought home, what it holds then.
TEST(WindowsPaths, EachFolderAndFileOfTheSettings) {
    // A report folder with a drive letter is replaced with this default, which comes from the
    // pool's name, so it must match the name the loop gives TourneyName.
    const QString reports = DefaultReportFolder("Pool 6");
    // One stored setting per case. set writes into fresh records, absent is handed to
    // BringWindowsPathsHome, expect checks the fields afterwards, and said lists the texts the
    // single sentence must contain.
    struct Case {
        const char* what;
        std::function<void(SetupRecord&, ReportRecord&)> set;
        AbsentHtmlFiles absent;
        std::function<void(const SetupRecord&, const ReportRecord&)> expect;
        QStringList said;  // what the one sentence names; nothing when nothing changed
    };
    // Keep and Drop differ only for local HTML files that are absent. A missing footer stays with
    // Keep and is blanked with Drop, while a background image on a drive goes even with Keep and a
    // relative web path stays even with Drop.
    const Case cases[] = {
        {"report folder with a drive letter",
         [](SetupRecord& s, ReportRecord&) { s.ReportFolder.Set("C:\\Reports6"); },
         AbsentHtmlFiles::Keep,
         [&](const SetupRecord& s, const ReportRecord&) { EXPECT_EQ(s.ReportFolder.Trimmed(), reports); },
         {"C:\\Reports6", reports}},
        {"report folder of this machine",
         [](SetupRecord& s, ReportRecord&) { s.ReportFolder.Set("/srv/pool"); },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord& s, const ReportRecord&) { EXPECT_EQ(s.ReportFolder.Trimmed(), "/srv/pool"); },
         {}},
        {"Deploy via Web's folder",
         [](SetupRecord& s, ReportRecord&) {
             // The local report folder matters, because the sentence about the Web folder is
             // expected to name entrypage under it.
             s.ReportFolder.Set("/srv/pool");
             s.WebFolder.Set("C:\\Program Files\\Korvalt");
         },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord& s, const ReportRecord&) { EXPECT_EQ(s.WebFolder.Trimmed(), DefaultProgramFolder()); },
         {"C:\\Program Files\\Korvalt", "/srv/pool/entrypage"}},
        {"network deployment on a share",
         [](SetupRecord& s, ReportRecord&) {
             // A share with deployment on is both switched off and blanked, and the sentence
             // points to the menu item where it is set again.
             s.NetworkEnabled.Set("Y");
             s.NetworkFolder.Set("\\\\server\\share\\pool");
         },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord& s, const ReportRecord&) {
             EXPECT_EQ(s.NetworkEnabled.Trimmed(), "N");
             EXPECT_TRUE(s.NetworkFolder.IsBlank());
         },
         {"\\\\server\\share\\pool", "switched off", "Remote > Deploy via Network"}},
        {"network folder not deployed to",
         [](SetupRecord& s, ReportRecord&) {
             // With deployment already off, only the folder is blanked, and the sentence says
             // cleared rather than switched off.
             s.NetworkEnabled.Set("N");
             s.NetworkFolder.Set("C:\\kv");
         },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord& s, const ReportRecord&) {
             EXPECT_EQ(s.NetworkEnabled.Trimmed(), "N");
             EXPECT_TRUE(s.NetworkFolder.IsBlank());
         },
         {"C:\\kv", "cleared"}},
        {"network folder of this machine",
         [](SetupRecord& s, ReportRecord&) {
             // A path of this machine, trailing slash included, keeps deployment on and gives no
             // sentence.
             s.NetworkEnabled.Set("Y");
             s.NetworkFolder.Set("/srv/share/");
         },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord& s, const ReportRecord&) {
             EXPECT_EQ(s.NetworkEnabled.Trimmed(), "Y");
             EXPECT_EQ(s.NetworkFolder.Trimmed(), "/srv/share/");
         },
         {}},
        {"HTML header on a drive",
         [](SetupRecord&, ReportRecord& r) { r.CustomHeaderFile.Set("C:\\hdr.htm"); },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord&, const ReportRecord& r) { EXPECT_TRUE(r.CustomHeaderFile.IsBlank()); },
         {"Custom HTML Header", "C:\\hdr.htm"}},
        {"absent HTML footer kept",
         [](SetupRecord&, ReportRecord& r) { r.CustomFooterFile.Set("/nowhere/f.htm"); },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord&, const ReportRecord& r) { EXPECT_EQ(r.CustomFooterFile.Trimmed(), "/nowhere/f.htm"); },
         {}},
        {"absent HTML footer dropped",
         [](SetupRecord&, ReportRecord& r) { r.CustomFooterFile.Set("/nowhere/f.htm"); },
         AbsentHtmlFiles::Drop,
         [](const SetupRecord&, const ReportRecord& r) { EXPECT_TRUE(r.CustomFooterFile.IsBlank()); },
         {"Custom HTML Footer", "/nowhere/f.htm"}},
        {"relative HTML footer dropped",
         [](SetupRecord&, ReportRecord& r) { r.CustomFooterFile.Set("footer.htm"); },
         AbsentHtmlFiles::Drop,
         [](const SetupRecord&, const ReportRecord& r) { EXPECT_TRUE(r.CustomFooterFile.IsBlank()); },
         {"footer.htm"}},
        {"background image on a drive",
         [](SetupRecord&, ReportRecord& r) { r.ReportBackgroundImage.Set("D:\\images\\back.gif"); },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord&, const ReportRecord& r) { EXPECT_TRUE(r.ReportBackgroundImage.IsBlank()); },
         {"Background Image URL", "D:\\images\\back.gif"}},
        {"background image as a web path",
         [](SetupRecord&, ReportRecord& r) { r.ReportBackgroundImage.Set("images\\back.gif"); },
         AbsentHtmlFiles::Drop,
         [](const SetupRecord&, const ReportRecord& r) {
             // IsWindowsPath counts this relative path as Windows, yet it is kept even with Drop.
             EXPECT_EQ(r.ReportBackgroundImage.Trimmed(), "images\\back.gif");
         },
         {}},
        {"rules read from a file on a drive",
         [](SetupRecord& s, ReportRecord&) {
             // A rules file on a drive is blanked, and the source is expected to turn from "F" to
             // "T" with it.
             s.TournamentTexts.RulesSource.Set("F");
             s.TournamentTexts.RulesFile.Set("C:\\pool\\rules.txt");
         },
         AbsentHtmlFiles::Keep,
         [](const SetupRecord& s, const ReportRecord&) {
             EXPECT_TRUE(s.TournamentTexts.RulesFile.IsBlank());
             EXPECT_EQ(s.TournamentTexts.RulesSource.Trimmed(), "T");
         },
         {"Tournament Rules file", "C:\\pool\\rules.txt", "Tournament > Rules..."}},
        {"server folders stay",
         [](SetupRecord& s, ReportRecord&) {
             // Server paths stay as written, even a drive letter under Drop, and give no sentence.
             s.ScriptPath.Set("\\cgi-bin\\");
             s.DataPath.Set("C:\\Inetpub\\data\\");
             s.FtpSettings.RemoteDirectory.Set("\\www\\pool");
         },
         AbsentHtmlFiles::Drop,
         [](const SetupRecord& s, const ReportRecord&) {
             EXPECT_EQ(s.ScriptPath.Trimmed(), "\\cgi-bin\\");
             EXPECT_EQ(s.DataPath.Trimmed(), "C:\\Inetpub\\data\\");
             EXPECT_EQ(s.FtpSettings.RemoteDirectory.Trimmed(), "\\www\\pool");
         },
         {}},
    };
    // Each case starts from new records, so no case sees another's settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRecord setup;
        ReportRecord report;
        setup.TourneyName.Set("Pool 6");
        c.set(setup, report);
        const QStringList changes = BringWindowsPathsHome(setup, report, c.absent);
        c.expect(setup, report);
        if (c.said.isEmpty()) {
            EXPECT_TRUE(changes.isEmpty()) << changes.join('\n').toStdString();
            continue;
        }
        // Every change of a case is told in exactly one sentence. Because this is an ASSERT, a
        // failure ends the whole test and the later cases do not run.
        ASSERT_EQ(changes.size(), 1) << changes.join('\n').toStdString();
        // Each expected text only has to appear within the sentence, so the wording around the
        // paths may change.
        for (const QString& part : c.said) EXPECT_TRUE(changes[0].contains(part)) << changes[0].toStdString();
        // Brought home once, nothing is left to change.
        EXPECT_TRUE(BringWindowsPathsHome(setup, report, c.absent).isEmpty());
    }
}

}  // namespace
}  // namespace kv
