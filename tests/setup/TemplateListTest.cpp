/*
 * Feeds LoadTemplateList hand-built template files through a temporary folder and checks the
 * folders and entries it returns. Failures are checked to produce the fallback list, which holds
 * only the Custom template, plus the one message reported. Line builds entry lines in the file's
 * field layout. Listed gives each case its own fake interface, context and folder.
 * ExpectCustomOnly states the exact fallback shape shared by every failure.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Templates.h"
#include "setup/TemplateList.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// A template line: id, name, sizes, description, then filler up to field 91 (entry style) and
// the end marker.
QByteArray Line(int id, const QString& name, int tsize, int psize, const QString& style = "N") {
    // Fields are id, name, tourney size, pool size and description. Filler "0"s bring the count to
    // 90, then come the style (field 91), "<EOL>" and an empty field, so the line ends ";" before
    // CRLF.
    QStringList f{QString::number(id), name, QString::number(tsize), QString::number(psize), "About " + name};
    while (f.size() < 90) f << "0";
    f << style << "<EOL>" << "";
    return (f.join(';') + "\r\n").toLatin1();
}

struct Listed {
    FakeUserInterface ui;
    AppContext ctx{ui};
    TempFolder folder;
    // Writes the text as TEMPLATE.DAT in the folder and loads it back.
    TemplateList Load(const QByteArray& text) {
        const QString path = folder.Path("TEMPLATE.DAT");
        test::WriteAll(path, text);
        return LoadTemplateList(ctx.iface, path);
    }
};

const QString kVersionMessage =
    "The template definition file version information does not match the version number of the program so the "
    "Custom Template will be used instead.  Either the file has become corrupted or it is not intended for use by "
    "this version of the program.\r\n\r\nPlease re-install the program and try again.";
const QString kReadMessage =
    "The template definition file (TEMPLATE.DAT) could not be read or you do not have appropriate permissions to "
    "access this file.";

void ExpectCustomOnly(const TemplateList& list) {
    EXPECT_TRUE(list.FallBack);
    ASSERT_EQ(list.Folders.size(), 1u);
    EXPECT_EQ(list.Folders[0].Name, "Custom");
    EXPECT_EQ(list.Folders[0].Image, 1);
    ASSERT_EQ(list.Entries.size(), 1u);
    EXPECT_EQ(list.Entries[0].TemplateID, 1000);
    EXPECT_EQ(list.Entries[0].Name, "Custom Tournament");
    EXPECT_EQ(list.Entries[0].TemplateTourneySize, 64);
    EXPECT_EQ(list.Entries[0].TemplatePoolSize, 64);
    EXPECT_EQ(list.Entries[0].TemplateEntryStyle, "N");
    EXPECT_EQ(list.Entries[0].Folder, 0);
}

TEST(TemplateListTest, VersionLines) {
    struct Case {
        QByteArray versionLine;
        bool loads;
        QString messageStart;  // "" = no message
    };
    // The version line is accepted when it starts "2002." with anything after, and is kept
    // verbatim as Version. Another number or a leading zero gives the version message; no dot
    // gives the read message with error 5.
    const Case cases[] = {
        {"2002.1", true, ""},
        {"2002.0 shipped", true, ""},
        {"2002.", true, ""},
        {"2003.0", false, kVersionMessage},
        {"02002.1", false, kVersionMessage},
        {"2002", false, kReadMessage + "\n\nError: 5/"},
        {"", false, kReadMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionLine.toStdString());
        Listed l;
        const TemplateList list = l.Load(c.versionLine + "\r\n#Pro;3\r\n" + Line(500, "Playoffs", 12, 16));
        if (c.loads) {
            EXPECT_FALSE(list.FallBack);
            EXPECT_EQ(list.Version, QString::fromLatin1(c.versionLine));
            ASSERT_EQ(list.Entries.size(), 1u);
            EXPECT_TRUE(l.ui.BoxTexts().isEmpty());
        } else {
            ExpectCustomOnly(list);
            ASSERT_EQ(l.ui.BoxTexts().size(), 1);
            EXPECT_TRUE(l.ui.BoxTexts()[0].startsWith(c.messageStart)) << l.ui.BoxTexts()[0].toStdString();
        }
    }
}

TEST(TemplateListTest, CommentsBlanksFoldersAndEntriesInFileOrder) {
    Listed l;
    // Lines starting with ' and blank or space-only lines are skipped. Each "#name;image" line
    // opens a folder that the following entries join, by its index in Folders.
    const TemplateList list = l.Load("2002.1\r\n' first comment\r\n\r\n   \r\n#College;2\r\n" +
                                     Line(1, "Men", 65, 64) + "' between\r\n\r\n" + Line(51, "Women", 64, 64) +
                                     "#Repick;5\r\n" + Line(2, "Men 32", 32, 32, "Y") + "#Custom;1\r\n" +
                                     Line(1000, "Custom Tournament", 64, 64) + "\r\n");
    EXPECT_TRUE(l.ui.BoxTexts().isEmpty());
    ASSERT_EQ(list.Folders.size(), 3u);
    EXPECT_EQ(list.Folders[0].Name, "College");
    EXPECT_EQ(list.Folders[0].Image, 2);
    EXPECT_EQ(list.Folders[1].Image, 5);
    ASSERT_EQ(list.Entries.size(), 4u);
    const TemplateListEntry& men = list.Entries[0];
    EXPECT_EQ(men.TemplateID, 1);
    EXPECT_EQ(men.Name, "Men");
    EXPECT_EQ(men.TemplateTourneySize, 65);
    EXPECT_EQ(men.TemplatePoolSize, 64);
    EXPECT_EQ(men.TemplateDescription, "About Men");
    EXPECT_EQ(men.Folder, 0);
    EXPECT_EQ(list.Entries[1].Folder, 0);
    EXPECT_EQ(list.Entries[2].TemplateEntryStyle, "Y");
    EXPECT_EQ(list.Entries[2].Folder, 1);
    EXPECT_EQ(list.Entries[3].TemplateID, 1000);
    EXPECT_EQ(list.Entries[3].Folder, 2);
}

TEST(TemplateListTest, UnreadableFilesFallBackToCustom) {
    struct Case {
        const char* what;
        QByteArray text;
        QString message;
    };
    // Each failure appends its error number after "Error: " to the read message.
    const Case cases[] = {
        {"a line without its end marker", "2002.1\r\n#A;1\r\n1;Men;64;64;desc;Y\r\n", kReadMessage + "\n\nError: 5/"},
        {"a size that is not a number", "2002.1\r\n#A;1\r\n" + Line(1, "Men", 64, 64).replace(";64;64;", ";x;64;"),
         kReadMessage + "\n\nError: 13/"},
        {"an empty file", "", kReadMessage + "\n\nError: 62/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listed l;
        ExpectCustomOnly(l.Load(c.text));
        ASSERT_EQ(l.ui.BoxTexts().size(), 1);
        EXPECT_TRUE(l.ui.BoxTexts()[0].startsWith(c.message)) << l.ui.BoxTexts()[0].toStdString();
    }
}

TEST(TemplateListTest, FieldsTheListDoesNotUseNeedNotConvert) {
    Listed l;
    QByteArray line = Line(7, "Odd seeds", 64, 64);
    // An extra non-numeric field among the filler does not stop the load, since the list does not
    // read it.
    line.replace(";About Odd seeds;0;", ";About Odd seeds;0;not-a-seed;");
    const TemplateList list = l.Load("2002.1\r\n#A;1\r\n" + line);
    EXPECT_FALSE(list.FallBack);
    ASSERT_EQ(list.Entries.size(), 1u);
}

TEST(TemplateListTest, MissingFileNamesTheProgram) {
    Listed l;
    // A missing file gets its own wording, with no error number.
    ExpectCustomOnly(LoadTemplateList(l.ctx.iface, l.folder.Path("none/TEMPLATE.DAT")));
    EXPECT_EQ(l.ui.BoxTexts(), QStringList{"The templates definition file (TEMPLATE.DAT) was not found so only the "
                                           "Custom template will be available.\r\n\r\nPlease re-install Korvalt Pro "
                                           "to make use of this feature."});
}

TEST(TemplateListTest, BadFolderPictureIsReportedAndItsTemplatesStandAtTheRoot) {
    Listed l;
    const TemplateList list =
        l.Load("2002.1\r\n#Good;2\r\n" + Line(1, "A", 64, 64) + "#Bad;x\r\n" + Line(2, "B", 32, 32));
    EXPECT_FALSE(list.FallBack);
    ASSERT_EQ(list.Folders.size(), 1u);
    ASSERT_EQ(list.Entries.size(), 2u);
    EXPECT_EQ(list.Entries[1].Folder, -1);
    ASSERT_EQ(l.ui.BoxTexts().size(), 1);
    EXPECT_TRUE(l.ui.BoxTexts()[0].startsWith("An error occurred trying to setup the tourney headers.\n\nError: 13/"));
}

TEST(TemplateListTest, ShippedFileListsEveryFolderAndTheCustomTemplate) {
    Listed l;
    // Reads the file kept with the sources; the Custom template (id 1000) must sit in the folder
    // named "Custom".
    const TemplateList list = LoadTemplateList(l.ctx.iface, test::SourceDataDir() + "TEMPLATE.DAT");
    EXPECT_FALSE(list.FallBack);
    EXPECT_GE(list.Folders.size(), 2u);
    const auto custom = std::find_if(list.Entries.begin(), list.Entries.end(),
                                     [](const TemplateListEntry& e) { return e.TemplateID == 1000; });
    ASSERT_NE(custom, list.Entries.end());
    EXPECT_EQ(list.Folders[custom->Folder].Name, "Custom");
}

}  // namespace
}  // namespace kv
