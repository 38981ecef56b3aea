#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include "FinalFourPool.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/Cp1252.h"
#include "shell/ui/Program.h"

namespace kv {
namespace {

// A report exported through the running program: Report Selection's Export button or a "Report
// Default" of export, the Export Properties window, the file chooser and the text editor.
class ExportProgramTest : public test::ToolProgramFixture {
protected:
    void SetUp() override {
        Start();
        for (int slot = 1; slot <= 64; ++slot)
            Ctx().pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
        test::DecideFinalFour(Ctx().pool, 0, 3, "Player ");
    }

    // The Export Properties window: delimited text, the ID field, then Place, then Ok.
    void DriveExportWindow() {
        drive["Export"] = [this](QDialog* d) {
            d->findChild<QRadioButton*>("CB_Delimited")->click();
            auto* from = d->findChild<QListWidget*>("SelectFrom");
            for (const QString& name : {Ctx().pool.Setup.PlayerIDCaption.Trimmed(), QString("Place")}) {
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

TEST_F(ExportProgramTest, StandingsExportedToTheTextEditor) {
    const struct {
        const char* name;
        const char* displaySelection;
        const char* reportDefault;
    } cases[] = {
        {"selection window", "Y", "0"},
        {"report default", "N", "1"},
    };
    for (const auto& c : cases) {
        Ctx().settings.DisplayReportSelection = c.displaySelection;
        Ctx().settings.ReportDefault = c.reportDefault;
        Ctx().settings.ExportDelimiter = ",";
        Ctx().settings.ExportTextSeparator = "\"";
        shown.clear();
        ui.openedTargets.clear();
        drive["PrintIt"] = [](QDialog* d) {
            auto* button = d->findChild<QPushButton*>("BUT_Export");
            EXPECT_TRUE(button && button->isEnabled());
            if (button) QTest::mouseClick(button, Qt::LeftButton);
            return d->result();
        };
        DriveExportWindow();
        const QString path = folder.Path(QString("export-%1.txt").arg(c.name).replace(' ', '-'));
        ui.QueuePath(path);
        Trigger("MNU_Print_Current_Standings");
        EXPECT_EQ(shown.count("Export"), 1) << c.name;
        EXPECT_EQ(shown.count("PrintIt"), QString(c.displaySelection) == "Y" ? 1 : 0) << c.name;
        EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}) << c.name;
        const QStringList lines = FromCp1252(test::ReadAll(path)).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << c.name;
        for (const QString& line : lines)
            EXPECT_TRUE(QRegularExpression("^\"Player \\d\",\"\\d+t?\"$").match(line).hasMatch())
                << c.name << ": " << line.toStdString();
    }
}

}  // namespace
}  // namespace kv
