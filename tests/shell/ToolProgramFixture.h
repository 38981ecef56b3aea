#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "shell/Preferences.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv::test {

// A pool manager's options for a test: its settings files in the folder, the splash screen held,
// Tip of the Day off, and the first run's Welcome window only when asked.
inline Program::Options TestProgramOptions(const TempFolder& folder, bool firstRun = false) {
    QSettings s(folder.Path("config/kvpool.ini"), QSettings::IniFormat);
    s.setValue(SettingsKey() + "/First Time", firstRun ? "Y" : "N");
    s.setValue(SettingsKey() + "/Tip Of The Day", "N");
    s.sync();
    Program::Options o;
    o.splashDelayMs = 3600 * 1000;
    o.userSettingsPath = folder.Path("config/kvpool.ini");
    o.machineSettingsPath = folder.Path("machine/kvpool.ini");
    return o;
}

// The real program, started offscreen (past its first run unless asked), whose modal windows are handed to the
// test by object name: drive[name] works the window through its controls and returns its
// result; a window nobody drives is closed.
class ProgramDriver {
public:
    TempFolder folder;
    FakeUserInterface ui;
    std::unique_ptr<Program> program;
    QHash<QString, std::function<int(QDialog*)>> drive;
    QStringList shown;

    void StoreSetting(const QString& name, const QString& value) {
        QSettings s(folder.Path("config/kvpool.ini"), QSettings::IniFormat);
        s.setValue(SettingsKey() + '/' + name, value);
        s.sync();
    }
    // firstRun: the program starts as on its first run, with the Welcome window.
    void Start(const QString& commandLine = {}, bool firstRun = false) {
        Program::Options o = TestProgramOptions(folder, firstRun);
        o.showModal = [this](QDialog* d) {
            shown << d->objectName();
            d->show();
            if (drive.contains(d->objectName())) return drive[d->objectName()](d);
            d->reject();
            return 0;
        };
        program = std::make_unique<Program>(ui, o);
        ASSERT_TRUE(program->Main(commandLine));
        program->SplashWindow()->STart_Timer.stop();
        program->InitializeProgram();
        ASSERT_TRUE(program->MainWindow());
    }
    AppContext& Ctx() { return program->Context(); }
    frmMain& Main() { return *program->MainWindow(); }
    // A menu item or toolbar button by its name, triggered as a click would.
    QAction* Item(const QString& name) { return Main().findChild<QAction*>(name); }
    void Trigger(const QString& name) {
        QAction* a = Item(name);
        ASSERT_TRUE(a) << name.toStdString();
        ASSERT_TRUE(a->isEnabled()) << name.toStdString();
        a->trigger();
    }
    // The Export Properties window, when it opens: delimited text, the fields by their captions
    // in this order, then Ok.
    void DriveDelimitedExport(const QStringList& fields) {
        drive["Export"] = [fields](QDialog* d) {
            d->findChild<QRadioButton*>("CB_Delimited")->click();
            auto* from = d->findChild<QListWidget*>("SelectFrom");
            for (const QString& name : fields) {
                const QList<QListWidgetItem*> items = from->findItems(name, Qt::MatchExactly);
                EXPECT_EQ(items.size(), 1) << name.toStdString();
                if (items.isEmpty()) continue;
                from->clearSelection();
                items[0]->setSelected(true);
                QTest::mouseClick(d->findChild<QPushButton*>("BUT_Add"), Qt::LeftButton);
            }
            QTest::mouseClick(d->findChild<QPushButton*>("BUT_Ok"), Qt::LeftButton);
            return d->result();
        };
    }
};

class ToolProgramFixture : public ::testing::Test, public ProgramDriver {};

}  // namespace kv::test
