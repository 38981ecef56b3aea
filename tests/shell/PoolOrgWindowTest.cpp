/*
 * Tests the pool organizer at two levels. The FOLDERS.DAT functions, ParseOrganizerFile,
 * OrganizerFileText and CompleteOrganizerPath, are tested on bytes alone. The PoolOrg window is
 * tested as opened from the running program's Tools menu. In the file, folder lines start with H
 * followed by X (expanded) or C (collapsed) and the name, entry lines start with D and a pool
 * path, and the start-up pool is named by its 1-based line number. The window fixture writes
 * FOLDERS.DAT and pool files under an org folder and points the program's tools at it. Organize
 * then drives the modal through a callback, after which tests check the file, the boxes and the
 * start-up preferences.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include <sys/stat.h>

#include "ToolProgramFixture.h"
#include "core/PoolFile.h"
#include "shell/Organizer.h"
#include "shell/ui/PoolOrg.h"
#include "shell/ui/ToolCommands.h"

namespace kv {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so paths such as "elsewhere/other.kv" can be written directly.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(OrganizerFile, LinesReadAsTheirKindAndWrittenBack) {
    struct Case {
        const char* name;
        QByteArray file;
        int startupIndex;
        QByteArray written;  // after a write of what was read
        QString error;       // start of the reading error
        int startupFolder, startupEntry;
    };
    const Case cases[] = {
        {"empty", "", 0, "", "", -1, -1},
        {"expanded and collapsed", "HXOne\r\nHCTwo\r\n", 0, "HXOne\r\nHCTwo\r\n", "", -1, -1},
        {"another letter reads collapsed", "HQOdd\r\n", 0, "HCOdd\r\n", "", -1, -1},
        {"blank and unknown lines skipped, LF alone read", "HXA\n\n   \nZjunk\nDpools/a.kv  \n", 0,
         "HXA\r\nDpools/a.kv\r\n", "", -1, -1},
        {"start-up found by its line number", "HXA\r\nDa.kv\r\nHCB\r\nDb.kv\r\nDc.kv\r\n", 5,
         "HXA\r\nDa.kv\r\nHCB\r\nDb.kv\r\nDc.kv\r\n", "", 1, 1},
        {"start-up number on a folder line marks nothing", "HXA\r\nDa.kv\r\n", 1, "HXA\r\nDa.kv\r\n", "", -1, -1},
        {"entry before any folder", "Da.kv\r\nHXA\r\n", 0, "",
         "The organizer file (FOLDERS.DAT) could not be read.\n\nError: ", -1, -1},
        {"same path twice: the lines before it stay", "HXA\r\nDa.kv\r\nHXB\r\nDa.kv\r\n", 0, "HXA\r\nDa.kv\r\nHXB\r\n",
         "The organizer file (FOLDERS.DAT) could not be read.\n\nError: 35602/", -1, -1},
        {"long name cut to 50", "HX" + QByteArray(60, 'n') + "\r\n", 0, "HX" + QByteArray(50, 'n') + "\r\n", "", -1,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrganizerContents read = ParseOrganizerFile(c.file, c.startupIndex);
        // Only the start of an error is compared, because the text after "Error: " can vary.
        EXPECT_TRUE(c.error.isEmpty() ? read.error.isEmpty() : read.error.startsWith(c.error)) << read.error.toStdString();
        EXPECT_EQ(read.startupFolder, c.startupFolder);
        EXPECT_EQ(read.startupEntry, c.startupEntry);
        // Writing back what was read normalises the file: CRLF endings, trimmed paths, any letter
        // other than X written as C, names cut to 50 characters, and skipped lines dropped. After
        // a fault, the lines read before it are still written.
        EXPECT_EQ(OrganizerFileText(read.folders, read.startupFolder, read.startupEntry).bytes, c.written);
    }
}

TEST(OrganizerFile, StartupLineNumberCountsFoldersAndEntries) {
    const QList<OrganizerFolder> folders{{"A", true, {"a.kv", "b.kv"}}, {"B", false, {"/p/c.kv"}}};
    const OrganizerText text = OrganizerFileText(folders, 1, 0);
    EXPECT_EQ(text.startupIndex, "5");
    EXPECT_EQ(text.startupPath, "/p/c.kv");
    EXPECT_EQ(OrganizerFileText(folders, -1, -1).startupIndex, "0");
}

// Absolute paths are kept as given. Relative ones are trimmed, have backslashes turned into
// slashes and are put under the base folder. A drive path gives an empty string.
TEST(OrganizerFile, PathsCompleteUnderTheFolder) {
    EXPECT_EQ(CompleteOrganizerPath("/abs/x.kv", "/base/"), "/abs/x.kv");
    EXPECT_EQ(CompleteOrganizerPath("sub\\x.kv", "/base/"), "/base/sub/x.kv");
    EXPECT_EQ(CompleteOrganizerPath(" x.kv ", "/base/"), "/base/x.kv");
    EXPECT_EQ(CompleteOrganizerPath("C:\\Pools\\x.kv", "/base/"), "");
}

// Tools > Pool Organizer... in the running program, FOLDERS.DAT in a folder of the test's.
class PoolOrgWindowTest : public test::ToolProgramFixture {
protected:
    QString orgFolder;
    // orgFolder ends with "/", so the file name can be appended directly.
    QString FoldersFile() const { return orgFolder + kOrganizerFileName; }

    void StartOrganizer(const QByteArray& folders, const QString& commandLine = {}) {
        orgFolder = folder.Path("org/");
        QDir().mkpath(orgFolder);
        // Only a null array skips writing, so StartOrganizer(QByteArray()) leaves no FOLDERS.DAT
        // at all, whereas an empty literal would write an empty file.
        if (!folders.isNull()) WriteAll(FoldersFile(), folders);
        Start(commandLine);
        // Points the running program's tools at the test's org folder instead of the default one.
        program->Tools()->organizerFolder = orgFolder;
    }
    // Saves a pool through a separate quiet context under orgFolder, with contact Pat, year 2002
    // and the given number of players with IDs P0, P1 and so on, and returns its full path.
    QString WritePool(const QString& relative, const QString& name, int players = 0) {
        test::FakeUserInterface quiet;
        AppContext other(quiet);
        NewPool(other);
        other.pool.Setup.TourneyName.Set(name);
        other.pool.Setup.ContactName.Set("Pat");
        other.pool.Setup.TournamentYear.Set("2002");
        for (int i = 0; i < players; ++i) {
            other.pool.Players.AddPlayerRow();
            other.pool.Players.PlayerID[other.pool.Players.PlayerCount].Set(QString("P%1").arg(i));
        }
        other.pool.PoolPath = orgFolder + relative;
        QDir().mkpath(QFileInfo(other.pool.PoolPath).absolutePath());
        EXPECT_TRUE(SavePoolFile(other));
        return other.pool.PoolPath;
    }
    // Opens the organizer from its menu item and works it with act.
    void Organize(const std::function<void(PoolOrg&)>& act) {
        drive["PoolOrg"] = [act](QDialog* d) {
            auto& org = *qobject_cast<PoolOrg*>(d);
            act(org);
            // If the callback left the window open, it is rejected so the modal returns; the
            // window's result is what showModal gets.
            if (org.isVisible()) org.reject();
            return org.result();
        };
        Trigger("MNU_Tools_Pool_Organizer");
    }
    // An entry of -1 returns the folder's own item rather than one of its pool entries.
    static QTreeWidgetItem* Node(PoolOrg& o, int folderIndex, int entry = -1) {
        QTreeWidgetItem* f = o.PoolTree->topLevelItem(folderIndex);
        return entry < 0 ? f : f->child(entry);
    }
    // Emits the tree's itemClicked signal directly, so the window's selection handling runs
    // without a real mouse click.
    static void Click(PoolOrg& o, QTreeWidgetItem* node) { emit o.PoolTree->itemClicked(node, 0); }
    // Registers a handler for the Folder dialog that Add Folder and Edit open: it types the name
    // and presses OK.
    void NameFolder(const QString& name) {
        drive["Folder"] = [name](QDialog* d) {
            auto& f = *qobject_cast<Folder*>(d);
            f.TXT_FolderName->setText(name);
            f.BUT_Ok->click();
            return f.result();
        };
    }
};

TEST_F(PoolOrgWindowTest, EmptyFileOpensEmptyAndANewFolderEnablesEditing) {
    StartOrganizer(QByteArray());
    // The spaces around the name are trimmed, and a new folder is written expanded, as "HXOffice".
    NameFolder("  Office  ");
    Organize([](PoolOrg& o) {
        EXPECT_EQ(o.PoolTree->topLevelItemCount(), 0);
        EXPECT_FALSE(o.BUT_Edit->isEnabled());
        EXPECT_FALSE(o.BUT_Delete->isEnabled());
        EXPECT_FALSE(o.BUT_AddPool->isEnabled());
        o.BUT_AddFolder->click();
        ASSERT_EQ(o.PoolTree->topLevelItemCount(), 1);
        EXPECT_EQ(Node(o, 0)->text(0), "Office");
        EXPECT_TRUE(o.BUT_Edit->isEnabled());
        EXPECT_TRUE(o.BUT_AddPool->isEnabled());
        EXPECT_EQ(o.LAB_Location->text(), "Office Folder");
        o.BUT_Ok->click();
    });
    EXPECT_EQ(ReadAll(FoldersFile()), "HXOffice\r\n");
}

TEST_F(PoolOrgWindowTest, MissingFileIsCreatedEmpty) {
    StartOrganizer(QByteArray());
    QFile::remove(FoldersFile());
    Organize([](PoolOrg& o) { EXPECT_EQ(o.PoolTree->topLevelItemCount(), 0); });
    EXPECT_TRUE(QFileInfo(FoldersFile()).isFile());
}

// A relative entry with backslashes is found under the org folder and shown as "tournament name -
// file name", and it is written back exactly as stored, backslashes included.
TEST_F(PoolOrgWindowTest, RelativeEntryIsShownWithItsDetailsAndWrittenBackUnchanged) {
    StartOrganizer("HXOffice\r\nDpools\\office.kv\r\n");
    const QString pool = WritePool("pools/office.kv", "Office Pool", 3);
    Organize([&](PoolOrg& o) {
        QTreeWidgetItem* entry = Node(o, 0, 0);
        EXPECT_EQ(entry->text(0), "Office Pool - office.kv");
        Click(o, entry);
        EXPECT_EQ(o.LAB_Location->text(), pool);
        EXPECT_EQ(o.LAB_Contact->text(), "Pat");
        EXPECT_EQ(o.LAB_Year->text(), "2002");
        EXPECT_EQ(o.LAB_Players->text(), "3");
        EXPECT_EQ(o.LAB_Size->text(), "36500 bytes");
        EXPECT_TRUE(o.LAB_Date->text().contains(" at "));
        EXPECT_TRUE(o.BUT_Run->isEnabled());
        o.BUT_Ok->click();
    });
    EXPECT_EQ(ReadAll(FoldersFile()), "HXOffice\r\nDpools\\office.kv\r\n");
}

// Each entry that cannot be read stays in the tree as "File Error - ..."; the reasons are gathered
// into a single box, one line per file, in entry order.
TEST_F(PoolOrgWindowTest, UnreadablePoolsAreNamedInOneMessageAndStayAsFileError) {
    StartOrganizer("HCA\r\nDgone.kv\r\nDC:\\Pools\\office.kv\r\nDjunk.kv\r\n");
    WriteAll(orgFolder + "junk.kv", QByteArray(400, 'x'));
    Organize([](PoolOrg& o) {
        ASSERT_EQ(o.PoolTree->topLevelItem(0)->childCount(), 3);
        EXPECT_EQ(Node(o, 0, 0)->text(0), "File Error - gone.kv");
        EXPECT_TRUE(Node(o, 0, 1)->text(0).startsWith("File Error - "));
        EXPECT_EQ(Node(o, 0, 2)->text(0), "File Error - junk.kv");
    });
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text, "File " + orgFolder + "gone.kv was not found.\nFile C:\\Pools\\office.kv was not found.\n"
                                 "File " + orgFolder + "junk.kv is not in Korvalt Pro format.");
}

TEST_F(PoolOrgWindowTest, DamagedFileKeepsWhatWasReadBeforeTheFault) {
    // The second Dx.kv line is the same path again, a fault; the two folders read before it are
    // kept and shown.
    StartOrganizer("HXA\r\nHXB\r\nDx.kv\r\nDx.kv\r\n");
    WritePool("x.kv", "X");
    Organize([](PoolOrg& o) { EXPECT_EQ(o.PoolTree->topLevelItemCount(), 2); });
    EXPECT_TRUE(ui.LastBox().text.startsWith("The organizer file (FOLDERS.DAT) could not be read."));
}

TEST_F(PoolOrgWindowTest, FileThatCannotBeReadIsSaidAndNotOverwrittenByOk) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* tail;
    };
    // One folder line followed by 4 * 1024 * 1024 spaces.
    const QByteArray tooLarge = "HXA\r\n" + QByteArray(4 * 1024 * 1024, ' ');
    const Case cases[] = {
        {"larger than any list", [&](const QString& path) { WriteAll(path, tooLarge); }, "\n\nError: 6/Overflow"},
        {"a folder in its place", [](const QString& path) { QDir().mkpath(path); }, "\n\nError: 75/"},
        {"a FIFO in its place",
         [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         "\n\nError: 75/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOrganizer(QByteArray());
        QFile::remove(FoldersFile());
        c.make(FoldersFile());
        const QFileInfo before(FoldersFile());
        Organize([](PoolOrg& o) {
            EXPECT_EQ(o.PoolTree->topLevelItemCount(), 0);
            o.BUT_Ok->click();
            EXPECT_FALSE(o.isVisible());
        });
        EXPECT_TRUE(ui.LastBox().text.startsWith("The organizer file (FOLDERS.DAT) could not be read." + QString(c.tail)))
            << ui.LastBox().text.toStdString();
        const QFileInfo after(FoldersFile());
        // OK after a failed read must not overwrite what is there: the kind of file and its size
        // are the same as before.
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.size(), before.size());
        if (before.isFile()) {
            EXPECT_EQ(ReadAll(FoldersFile()), tooLarge);
        }
        // Both a folder and a file in its place are removed, so the next case starts with nothing
        // at that path.
        QDir(FoldersFile()).removeRecursively();
        QFile::remove(FoldersFile());
    }
}

TEST_F(PoolOrgWindowTest, StartupMarkMovesResetsAndIsWrittenByItsLineNumber) {
    StartOrganizer("HXA\r\nDa.kv\r\nDb.kv\r\n");
    WritePool("a.kv", "A");
    const QString b = WritePool("b.kv", "B");
    Organize([](PoolOrg& o) {
        Click(o, Node(o, 0, 0));
        o.BUT_Startup->click();
        // Setting the start-up mark adds " (startup)" to the entry, and the button then offers
        // Reset.
        EXPECT_EQ(Node(o, 0, 0)->text(0), "A - a.kv (startup)");
        EXPECT_EQ(o.BUT_Startup->text(), "Reset &Startup");
        Click(o, Node(o, 0, 1));
        EXPECT_EQ(o.BUT_Startup->text(), "Open at &Startup");
        o.BUT_Startup->click();
        EXPECT_EQ(Node(o, 0, 0)->text(0), "A - a.kv");
        EXPECT_EQ(Node(o, 0, 1)->text(0), "B - b.kv (startup)");
        o.BUT_Ok->click();
    });
    EXPECT_EQ(Ctx().settings.StartupFileIndex, "3");
    EXPECT_EQ(Ctx().settings.StartupFile, b);
    // Found again by its line number; Reset and OK clear it.
    Organize([](PoolOrg& o) {
        EXPECT_EQ(Node(o, 0, 1)->text(0), "B - b.kv (startup)");
        Click(o, Node(o, 0, 1));
        EXPECT_EQ(o.BUT_Startup->text(), "Reset &Startup");
        o.BUT_Startup->click();
        EXPECT_EQ(Node(o, 0, 1)->text(0), "B - b.kv");
        o.BUT_Ok->click();
    });
    EXPECT_EQ(Ctx().settings.StartupFileIndex, "0");
    EXPECT_EQ(Ctx().settings.StartupFile, "");
}

TEST_F(PoolOrgWindowTest, StartupOrRunOnAFolderOnlySaysSo) {
    StartOrganizer("HXA\r\n");
    Organize([](PoolOrg& o) {
        Click(o, Node(o, 0));
        // The buttons are enabled by hand so their folder branch can be reached; each one only
        // shows a box, and a double-click on a folder shows none.
        o.BUT_Startup->setEnabled(true);
        o.BUT_Startup->click();
        o.BUT_Run->setEnabled(true);
        o.BUT_Run->click();
        emit o.PoolTree->itemDoubleClicked(Node(o, 0), 0);
        EXPECT_TRUE(o.isVisible());
    });
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"Please click on a Pool File that you want to open at startup.",
                                          "Please click on a Pool File that you want to run."}));
}

TEST_F(PoolOrgWindowTest, DeletingAFolderKeepsItsFilesAndDropsItsStartupMark) {
    StartOrganizer("HXA\r\nDa.kv\r\nHXB\r\n");
    const QString a = WritePool("a.kv", "A");
    Ctx().settings.StartupFileIndex = "2";
    Ctx().settings.StartupFile = a;
    ui.QueueAnswer(MsgYes);
    Organize([](PoolOrg& o) {
        Click(o, Node(o, 0));
        o.BUT_Delete->click();
        ASSERT_EQ(o.PoolTree->topLevelItemCount(), 1);
        EXPECT_EQ(Node(o, 0)->text(0), "B");
        o.BUT_Ok->click();
    });
    EXPECT_EQ(ui.LastBox().title, "Delete Folder");
    // The confirmation only asks about the folder, not its files, and a.kv stays on disk after the
    // delete.
    EXPECT_FALSE(ui.LastBox().text.contains("files?"));
    EXPECT_TRUE(QFileInfo(a).isFile());
    EXPECT_EQ(ReadAll(FoldersFile()), "HXB\r\n");
    EXPECT_EQ(Ctx().settings.StartupFileIndex, "0");
}

TEST_F(PoolOrgWindowTest, DeleteConfirmationsFollowThePreferences) {
    StartOrganizer("HXA\r\nDa.kv\r\n");
    WritePool("a.kv", "A");
    // With "Y" a box asks first, and No keeps the entry; with "N" the entry goes without a
    // question.
    Ctx().settings.DeleteOrganizerEntryConfirmation = "Y";
    ui.QueueAnswer(MsgNo);
    Organize([](PoolOrg& o) {
        Click(o, Node(o, 0, 0));
        o.BUT_Delete->click();
        EXPECT_EQ(Node(o, 0)->childCount(), 1);
    });
    EXPECT_EQ(ui.LastBox().text, "Delete entry for A - a.kv?");
    Ctx().settings.DeleteOrganizerEntryConfirmation = "N";
    Organize([](PoolOrg& o) {
        Click(o, Node(o, 0, 0));
        o.BUT_Delete->click();
        EXPECT_EQ(Node(o, 0)->childCount(), 0);
    });
}

TEST_F(PoolOrgWindowTest, CancelLeavesFileAndStartupAsTheyWere) {
    // HQA is kept byte for byte: Close discards the added folder and the start-up mark without
    // rewriting the file.
    const QByteArray before = "HQA\r\nDa.kv\r\n";
    StartOrganizer(before);
    WritePool("a.kv", "A");
    NameFolder("New");
    Organize([](PoolOrg& o) {
        o.BUT_AddFolder->click();
        Click(o, Node(o, 0, 0));
        o.BUT_Startup->click();
        o.BUT_Close->click();
    });
    EXPECT_EQ(ReadAll(FoldersFile()), before);
    EXPECT_EQ(Ctx().settings.StartupFileIndex, "0");
}

// Edit with a pool entry selected renames the folder that holds that entry.
TEST_F(PoolOrgWindowTest, RenameChangesTheSelectedEntrysFolder) {
    StartOrganizer("HXA\r\nDa.kv\r\n");
    WritePool("a.kv", "A");
    NameFolder("Renamed");
    Organize([](PoolOrg& o) {
        Click(o, Node(o, 0, 0));
        o.BUT_Edit->click();
        EXPECT_EQ(Node(o, 0)->text(0), "Renamed");
        o.BUT_Ok->click();
    });
    EXPECT_EQ(ReadAll(FoldersFile()), "HXRenamed\r\nDa.kv\r\n");
}

TEST_F(PoolOrgWindowTest, AddPoolTakesAReadablePoolOnce) {
    StartOrganizer("HCA\r\nDa.kv\r\n");
    const QString a = WritePool("a.kv", "A");
    const QString other = WritePool("elsewhere/other.kv", "Other");
    WriteAll(folder.Path("text.kv"), "not a pool");
    // The four paths are used in order by the four Add Pool clicks below.
    ui.QueuePath(other);
    ui.QueuePath(a);
    ui.QueuePath(folder.Path("text.kv"));
    ui.QueuePath("");
    Organize([&](PoolOrg& o) {
        Click(o, Node(o, 0, 0));
        o.BUT_AddPool->click();
        ASSERT_EQ(Node(o, 0)->childCount(), 2);
        EXPECT_EQ(Node(o, 0, 1)->text(0), "Other - other.kv");
        EXPECT_TRUE(Node(o, 0)->isExpanded());
        EXPECT_EQ(o.LAB_Location->text(), other);
        // The entry is stored as a relative "a.kv", but the full path of the same file is still
        // recognised as a duplicate.
        o.BUT_AddPool->click();  // a.kv again, by its full path
        o.BUT_AddPool->click();  // not a pool
        o.BUT_AddPool->click();  // cancelled
        EXPECT_EQ(Node(o, 0)->childCount(), 2);
        o.BUT_Ok->click();
    });
    EXPECT_EQ(ui.lastChooserTitle, "Add Pool to Folder");
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"The file " + a + " is already in a folder.",
                                          "File " + folder.Path("text.kv") + " is not in Korvalt Pro format."}));
    // The added pool's path is stored absolute, and folder A is written as X because adding a pool
    // expanded it.
    EXPECT_EQ(ReadAll(FoldersFile()), "HXA\r\nDa.kv\r\nD" + other.toUtf8() + "\r\n");
}

TEST_F(PoolOrgWindowTest, FailedWriteLeavesTheFileByteForByteAndTheWindowOpen) {
    struct Case {
        SafeFileWriter::Step step;
        const char* tail;
    };
    const Case cases[] = {
        // A full disk is told alike whichever step it stops.
        {SafeFileWriter::Step::Open, "\n\nError: 61/Disk full"},
        {SafeFileWriter::Step::Write, "\n\nError: 61/Disk full"},
        {SafeFileWriter::Step::FinalFlush, "\n\nError: 61/Disk full"},  // the disk filled up at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        const QByteArray before = "HCA\r\nDa.kv\r\n";
        StartOrganizer(before);
        WritePool("a.kv", "A");
        // The hook makes the organizer's write fail at the step this case names.
        program->Tools()->failOrganizerWrite = [&](SafeFileWriter::Step step) { return step == c.step; };
        NameFolder("More");
        bool stayed = false;
        Organize([&](PoolOrg& o) {
            o.BUT_AddFolder->click();
            Click(o, Node(o, 0, 0));
            o.BUT_Startup->click();
            o.BUT_Ok->click();
            stayed = o.isVisible();
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(ReadAll(FoldersFile()), before);
        const QString text = ui.LastBox().text;
        EXPECT_TRUE(text.startsWith("The organizer file (FOLDERS.DAT) could not be written; it was left as it was." +
                                    QString(c.tail)))
            << text.toStdString();
        // The start-up mark set before OK is not saved when the write fails.
        EXPECT_EQ(Ctx().settings.StartupFileIndex, "0");
        // No temporary file is left behind.
        QStringList files = QDir(orgFolder).entryList(QDir::Files);
        files.sort();
        EXPECT_EQ(files, (QStringList{"FOLDERS.DAT", "a.kv"}));
    }
}

TEST_F(PoolOrgWindowTest, RunAsksToSaveChangesAndOpensThePoolEitherWay) {
    // Either answer opens the pool; only Yes writes the added folder. program.reset() ends each
    // pass so the next one starts a fresh program.
    for (const int answer : {MsgNo, MsgYes}) {
        SCOPED_TRACE(answer);
        StartOrganizer("HXA\r\nDa.kv\r\n");
        const QString a = WritePool("a.kv", "Run Me");
        NameFolder("Extra");
        ui.QueueAnswer(answer);
        Organize([](PoolOrg& o) {
            o.BUT_AddFolder->click();
            Click(o, Node(o, 0, 0));
            o.BUT_Run->click();
        });
        EXPECT_EQ(ui.LastBox().text, "Save changes?");
        EXPECT_EQ(Ctx().pool.PoolPath, a);
        EXPECT_EQ(Ctx().pool.Setup.TourneyName.Trimmed(), "Run Me");
        EXPECT_EQ(ReadAll(FoldersFile()).contains("Extra"), answer == MsgYes);
        program.reset();
    }
}

// An entry kept as a drive path names no file here: Run says so with the entry as stored, and the
// open pool stays.
TEST_F(PoolOrgWindowTest, RunOnADrivePathNamesTheEntryAsStored) {
    StartOrganizer("HXA\r\nDC:\\Pools\\office.kv\r\n");
    const QString before = Ctx().pool.PoolPath;
    NameFolder("Extra");
    ui.QueueAnswer(MsgNo);
    Organize([](PoolOrg& o) {
        o.BUT_AddFolder->click();
        Click(o, Node(o, 0, 0));
        o.BUT_Run->click();
    });
    const QStringList boxes = ui.BoxTexts();
    ASSERT_GE(boxes.size(), 2);
    // The last two boxes are the save question and then the not-found message with the path
    // exactly as stored.
    EXPECT_EQ(boxes[boxes.size() - 2], "Save changes?");
    EXPECT_EQ(boxes.last(), "Pool file: \n\nC:\\Pools\\office.kv\n\nnot found.");
    EXPECT_EQ(Ctx().pool.PoolPath, before);
}

TEST_F(PoolOrgWindowTest, DoubleClickOnAPoolRunsIt) {
    StartOrganizer("HXA\r\nDa.kv\r\n");
    const QString a = WritePool("a.kv", "A");
    Organize([](PoolOrg& o) { emit o.PoolTree->itemDoubleClicked(Node(o, 0, 0), 0); });
    EXPECT_EQ(Ctx().pool.PoolPath, a);
}

TEST_F(PoolOrgWindowTest, TheStartupMarkOpensItsPoolAtTheNextStart) {
    StartOrganizer("HXA\r\nDsub\\a.kv\r\n");
    const QString a = WritePool("sub/a.kv", "Start Me");
    Organize([](PoolOrg& o) {
        Click(o, Node(o, 0, 0));
        o.BUT_Startup->click();
        o.BUT_Ok->click();
    });
    Main().close();  // the close writes the preferences
    program.reset();
    // With no command line, the start-up preference written when the window closed decides which
    // pool opens.
    Start();
    EXPECT_EQ(Ctx().pool.PoolPath, a);
    EXPECT_EQ(Ctx().pool.Setup.TourneyName.Trimmed(), "Start Me");
}

}  // namespace
}  // namespace kv
