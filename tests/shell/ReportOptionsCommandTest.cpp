#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "shell/Preferences.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

class ReportOptionsCommandTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    std::unique_ptr<Program> program;
    std::function<int(QDialog*)> drive;
    QStringList shown;

    QString WritePool() {
        FakeUserInterface writerUi;
        AppContext writer(writerUi);
        NewPool(writer);
        writer.pool.PoolPath = folder.Path("office.kv");
        EXPECT_TRUE(SavePoolFile(writer));
        return writer.pool.PoolPath;
    }
    void Start(const QString& pool) {
        QSettings s(folder.Path("config/kvpool.ini"), QSettings::IniFormat);
        s.setValue(SettingsKey() + "/First Time", "N");
        s.setValue(SettingsKey() + "/Tip Of The Day", "N");
        s.sync();
        Program::Options o;
        o.splashDelayMs = 3600 * 1000;
        o.userSettingsPath = folder.Path("config/kvpool.ini");
        o.machineSettingsPath = folder.Path("machine/kvpool.ini");
        o.showModal = [this](QDialog* d) {
            shown << d->objectName();
            d->show();
            if (drive) return drive(d);
            d->reject();
            return 0;
        };
        program = std::make_unique<Program>(ui, o);
        ASSERT_TRUE(program->Main(pool));
        program->SplashWindow()->STart_Timer.stop();
        program->InitializeProgram();
        ASSERT_TRUE(program->MainWindow());
    }
    Pool& ThePool() { return program->Context().pool; }

    template <class T>
    static T* Find(QDialog* d, const QString& name) {
        T* w = d->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static void ClickTab(QDialog* d, const QString& caption) {
        QTabBar* bar = Find<QTabBar>(d, "ReportStrip");
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    }
    static QString ShownFrame(QDialog* d) {
        return Find<QStackedWidget>(d, "ReportFrames")->currentWidget()->objectName();
    }
    static void Type(QDialog* d, const QString& box, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(d, box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(ReportOptionsCommandTest, ReportsMenuEditsGeneralAndWebAndTheSavedPoolHoldsThem) {
    const QString path = WritePool();
    Start(path);
    frmMain* w = program->MainWindow();
    QAction* item = w->Item("MNU_Report_Options");
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "Report &Options...");
    EXPECT_TRUE(w->findChild<QAction*>("ReportOptions")->isEnabled());

    drive = [this](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Report Options");
        EXPECT_EQ(ShownFrame(d), "ReportFrame(0)");
        // A refused line size keeps the strip on General until it is corrected.
        Type(d, "TXT_LineSize", "wide");
        ClickTab(d, "Web");
        EXPECT_EQ(ui.LastBox().text, "Line size must be numeric.");
        EXPECT_EQ(ShownFrame(d), "ReportFrame(0)");
        EXPECT_EQ(Find<QTabBar>(d, "ReportStrip")->currentIndex(), 0);
        Type(d, "TXT_LineSize", "3");

        ui.QueueFont({"Courier", 20, false, true});
        Find<QPushButton>(d, "BUT_TitleFont")->click();
        Find<QComboBox>(d, "TitleForeColor")->setCurrentIndex(3);  // Burgundy
        ClickTab(d, "Web");
        EXPECT_EQ(ShownFrame(d), "ReportFrame(6)");
        Type(d, "TXT_HeaderTableBorderSize", "3");
        Find<QPushButton>(d, "BUT_Ok(6)")->click();
        return d->result();
    };
    item->trigger();
    EXPECT_EQ(shown, QStringList{"frmReportOptions"});
    EXPECT_TRUE(ThePool().PoolChanged);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    w->Item("MNU_Game_Save")->trigger();
    ASSERT_FALSE(ThePool().PoolChanged);

    // The toolbar button opens the window too; Cancel there changes nothing.
    const ReportRecord saved = ThePool().Report;
    drive = [](QDialog* d) {
        EXPECT_EQ(ShownFrame(d), "ReportFrame(0)");
        Type(d, "TXT_LineSize", "50");
        Find<QPushButton>(d, "BUT_Cancel(0)")->click();
        return d->result();
    };
    w->findChild<QAction*>("ReportOptions")->trigger();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(ThePool().Report == saved);
    EXPECT_FALSE(ThePool().PoolChanged);

    FakeUserInterface readerUi;
    AppContext reader(readerUi);
    ASSERT_TRUE(LoadPoolFile(reader, path));
    const ReportRecord& r = reader.pool.Report;
    EXPECT_EQ(r.ReportStyle.Title.Font.Trimmed(), "Courier");
    EXPECT_EQ(r.ReportStyle.Title.Size, 20);
    EXPECT_EQ(r.ReportStyle.Title.Bold.Trimmed(), "N");
    EXPECT_EQ(r.ReportStyle.Title.Italic.Trimmed(), "Y");
    EXPECT_EQ(r.ReportColors[6], 3);
    EXPECT_EQ(r.LineSize, 3);
    EXPECT_EQ(r.TableBorder, 3);
    const QByteArray file = test::ReadAll(path);
    EXPECT_EQ(file.mid(24199 - 1, 7), "Courier");  // the title font at pool-file byte 24199
}

}  // namespace
}  // namespace kv
