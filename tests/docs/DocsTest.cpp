// The documents against the program: the window table of docs/architecture.md names real
// windows with their real captions and the menu items that open them, every menu path the
// documents give is in the menus, and every file of the tree they name is there.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include "DocsPrograms.h"
#include "WindowTable.h"
#include "remote/ui/KVNET.h"
#include "remote/ui/RemoteProgram.h"
#include "shell/ui/Program.h"
#include "shell/ui/frmMain.h"
#include "upgrade/ui/frmWizard.h"

namespace kv::test {
namespace {

const QString kSource = QStringLiteral(KV_SOURCE_DIR) + "/";

QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// README.md and every page of docs/, by their paths in the tree.
QMap<QString, QString> Documents() {
    QMap<QString, QString> docs;
    docs["README.md"] = Read(kSource + "README.md");
    for (const QString& name : QDir(kSource + "docs").entryList({"*.md"}, QDir::Files))
        docs["docs/" + name] = Read(kSource + "docs/" + name);
    return docs;
}

bool Opened(const ShownWindows& shown, const WindowRow& row) {
    for (const auto& [name, caption] : shown)
        if (name == row.className && CaptionPattern(row.caption).match(caption).hasMatch()) return true;
    return false;
}

QString Describe(const ShownWindows& shown) {
    QStringList parts;
    for (const auto& [name, caption] : shown) parts << name + " \"" + caption + "\"";
    return parts.isEmpty() ? "no window" : parts.join(", ");
}

// The sources of the subsystem a file of src/ belongs to, its windows and its logic.
QString SubsystemSources(const QString& file) {
    const QString folder = kSource + "src/" + file.section('/', 1, 1);
    QString text;
    for (QDirIterator it(folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        text += Read(it.next());
    return text;
}

TEST(DocsTest, TheWindowTableHasEveryWindowOfTheSourcesInItsFile) {
    const QList<WindowRow> rows = WindowTable();
    ASSERT_FALSE(rows.isEmpty()) << "docs/architecture.md has no window table";
    QSet<QString> listed;
    for (const WindowRow& row : rows) {
        SCOPED_TRACE(row.className.toStdString());
        listed.insert(row.file + ":" + row.className);
        const QString header = QString(row.file).replace(QRegularExpression("\\.cpp$"), ".h");
        ASSERT_TRUE(QFileInfo::exists(kSource + row.file)) << row.file.toStdString();
        EXPECT_TRUE(
            QRegularExpression("\\bclass " + row.className + "\\b[^;]*\\{").match(Read(kSource + header)).hasMatch())
            << header.toStdString() << " declares no class " << row.className.toStdString();
        // A window the test does not open has its caption's text in its subsystem's sources.
        if (!Openable(row)) {
            const QString source = SubsystemSources(row.file);
            for (const QString& part : row.caption.split(QRegularExpression("<[^>]*>"), Qt::SkipEmptyParts))
                EXPECT_TRUE(source.contains("\"" + part) || source.contains(part + "\""))
                    << "no caption text \"" << part.toStdString() << "\" in the sources of " << row.file.toStdString();
        }
    }
    // A window class of the sources that the table leaves out.
    const QRegularExpression window("\\bclass (\\w+)(?: final)? : public (?:QDialog|QMainWindow|ScoringDialog)\\b");
    for (QDirIterator it(kSource + "src", {"*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (!path.contains("/ui/")) continue;
        const QString relative = QDir(kSource).relativeFilePath(path);
        for (auto m = window.globalMatch(Read(path)); m.hasNext();) {
            const QString name = m.next().captured(1);
            if (name == "ScoringDialog") continue;  // the scoring windows' common base
            const QString file = QString(relative).replace(QRegularExpression("\\.h$"), ".cpp");
            EXPECT_TRUE(listed.contains(file + ":" + name))
                << name.toStdString() << " of " << file.toStdString() << " is missing from the window table";
        }
    }
}

TEST(DocsTest, EachWindowTheTableOpensFromAMenuOrAtTheStartHasItsCaption) {
    int opened = 0;
    for (const WindowRow& row : WindowTable()) {
        if (!Openable(row)) continue;
        ++opened;
        SCOPED_TRACE((row.className + " from " + row.openedBy).toStdString());
        if (row.openedBy == "kvpool at its start") {
            PoolManager manager;
            EXPECT_EQ(manager.program->MainWindow()->objectName(), row.className);
            EXPECT_TRUE(CaptionPattern(row.caption).match(manager.program->MainWindow()->windowTitle()).hasMatch())
                << manager.program->MainWindow()->windowTitle().toStdString();
        } else if (row.openedBy == "kvremote at its start") {
            PlayersProgram players;
            EXPECT_EQ(players.program->MainWindow()->objectName(), row.className);
            EXPECT_TRUE(CaptionPattern(row.caption).match(players.program->MainWindow()->windowTitle()).hasMatch())
                << players.program->MainWindow()->windowTitle().toStdString();
        } else if (row.openedBy == "kvfileup at its start") {
            // As kvfileup's main builds it.
            TempFolder folder;
            CancellingUserInterface ui;
            upgrade::frmWizard::Options options;
            options.startFolder = options.documentsFolder = options.programFolder = folder.Path("");
            upgrade::frmWizard wizard(ui, options);
            EXPECT_EQ(wizard.objectName(), row.className);
            EXPECT_TRUE(CaptionPattern(row.caption).match(wizard.windowTitle()).hasMatch())
                << wizard.windowTitle().toStdString();
        } else if (row.openedBy.startsWith("kvremote: ")) {
            PlayersProgram players;
            QAction* item = FindItem(players.Menus(), MenuPath(row.openedBy.mid(10)));
            ASSERT_TRUE(item) << "no such menu item in kvremote";
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
            EXPECT_TRUE(Opened(players.shown, row)) << "opened " << Describe(players.shown).toStdString();
        } else {
            PoolManager manager;
            QAction* item = FindItem(manager.Menus(), MenuPath(row.openedBy));
            ASSERT_TRUE(item) << "no such menu item in kvpool";
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
            manager.RecordOpenWindows();
            EXPECT_TRUE(Opened(manager.shown, row)) << "opened " << Describe(manager.shown).toStdString();
        }
    }
    EXPECT_GT(opened, 0) << "no row of the window table names a menu item";
}

TEST(DocsTest, EveryMenuPathOfTheDocumentsIsInTheMenus) {
    PoolManager manager;
    PlayersProgram players;
    // A menu path is written in bold: **Tournament > Options...**.
    const QRegularExpression bold("\\*\\*([^*\\n]+ > [^*\\n]+)\\*\\*");
    int paths = 0;
    const auto docs = Documents();
    for (auto doc = docs.begin(); doc != docs.end(); ++doc) {
        for (auto m = bold.globalMatch(doc.value()); m.hasNext();) {
            const QString path = m.next().captured(1);
            ++paths;
            EXPECT_TRUE(FindItem(manager.Menus(), MenuPath(path)) || FindItem(players.Menus(), MenuPath(path)))
                << doc.key().toStdString() << ": " << path.toStdString() << " is in neither program's menus";
        }
    }
    EXPECT_GT(paths, 0) << "the documents give no menu path in bold";
}

// The captions of the programs' windows: every text literal of the window sources, with the
// mnemonic marks taken out ("&Ok" is Ok, "Locations && Dates" is Locations & Dates) and a label's
// colon as well ("Prompt:" is Prompt).
QSet<QString> WindowCaptions() {
    QSet<QString> captions;
    const QRegularExpression literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (QDirIterator it(kSource + "src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (!path.contains("/ui/")) continue;
        for (auto m = literal.globalMatch(Read(path)); m.hasNext();) {
            QString text = m.next().captured(1);
            text.replace("&&", QString(QChar(1))).remove('&').replace(QChar(1), '&');
            text = text.trimmed();
            captions.insert(text);
            if (text.endsWith(':')) captions.insert(text.chopped(1));  // a label's caption
        }
    }
    return captions;
}

// The documents' pictures are drawn offscreen: there too the toolbar shows the desktop's icons, as
// the program on the desktop does, not the pictures built into the program.
TEST(DocsTest, OffscreenTheToolbarHasTheDesktopsIcons) {
    if (QStandardPaths::locate(QStandardPaths::GenericDataLocation, "icons/Adwaita/index.theme").isEmpty())
        GTEST_SKIP() << "the desktop's icon theme is not installed";
    PoolManager manager;
    for (const char* key : {"New", "Open", "Save"}) {
        SCOPED_TRACE(key);
        auto* button = manager.program->MainWindow()->findChild<QAction*>(key);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->icon().name().isEmpty()) << "a built-in picture, not the theme's icon";
    }
}

// The organiser's guide writes the buttons, boxes and tabs of a window in italics as the window
// spells them: each one is a caption of a window of the programs.
TEST(DocsTest, EveryControlTheOrganisersGuideNamesIsInAWindow) {
    const QSet<QString> captions = WindowCaptions();
    ASSERT_TRUE(captions.contains("Ok"));
    const QRegularExpression italic("(?<![*\\w])\\*([^*\\n]+)\\*(?![*\\w])");
    int controls = 0;
    for (auto m = italic.globalMatch(Read(kSource + "docs/organiser-guide.md")); m.hasNext();) {
        const QString control = m.next().captured(1);
        ++controls;
        EXPECT_TRUE(captions.contains(control))
            << "no window of the programs has a control \"" << control.toStdString() << "\"";
    }
    EXPECT_GT(controls, 10) << "the guide names its controls in italics";
}

TEST(DocsTest, EveryFileOfTheTreeTheDocumentsNameExists) {
    // Paths in backticks under the tree's top folders, and relative links and images.
    const QRegularExpression named("`((?:src|data|docs|scripts|tests|desktop|cmake|bench|fuzz|\\.ci)/[^`\\s*<>]+)`");
    const QRegularExpression link("\\]\\((?!https?:|mailto:|#)([^)#\\s]+)");
    const auto docs = Documents();
    for (auto doc = docs.begin(); doc != docs.end(); ++doc) {
        const QString folder = QFileInfo(kSource + doc.key()).absolutePath();
        for (auto m = named.globalMatch(doc.value()); m.hasNext();) {
            const QString path = m.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(kSource + path))
                << doc.key().toStdString() << " names " << path.toStdString();
        }
        for (auto m = link.globalMatch(doc.value()); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(folder + "/" + target))
                << doc.key().toStdString() << " links " << target.toStdString();
        }
    }
}

TEST(DocsTest, TheSettingsReferenceHasEveryPreferenceTheProgramKeeps) {
    // Every preference the pool manager writes to its settings file at a normal close.
    PoolManager manager;
    manager.program->MainWindow()->close();
    const QString text = Read(manager.folder.Path("config/kvpool.ini"));
    const QString reference = Read(kSource + "docs/settings.md");
    const QString key = "Korvalt\\Korvalt%20Pro%202002\\Settings\\";
    int names = 0;
    for (const QString& line : text.split('\n')) {
        if (!line.startsWith(key)) continue;
        const QString name = line.mid(key.size()).section('=', 0, 0).replace("%20", " ");
        ++names;
        // A preference's name begins a cell of a table or follows another one in it.
        const QRegularExpression cell("(\\| |, )" + QRegularExpression::escape(name) + "( \\||,)");
        EXPECT_TRUE(cell.match(reference).hasMatch()) << name.toStdString() << " is missing from docs/settings.md";
    }
    EXPECT_GT(names, 0) << "no preference in the settings file written at the close:\n" << text.toStdString();
}

}  // namespace
}  // namespace kv::test
