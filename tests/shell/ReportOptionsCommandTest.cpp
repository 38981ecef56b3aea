#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "ToolProgramFixture.h"
#include "core/PoolFile.h"

namespace kv {
namespace {

using test::FakeUserInterface;

class ReportOptionsCommandTest : public test::ToolProgramFixture {
protected:
    QString WritePool() {
        FakeUserInterface writerUi;
        AppContext writer(writerUi);
        NewPool(writer);
        writer.pool.PoolPath = folder.Path("office.kv");
        EXPECT_TRUE(SavePoolFile(writer));
        return writer.pool.PoolPath;
    }
    Pool& ThePool() { return Ctx().pool; }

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
    EXPECT_EQ(Item("MNU_Report_Options")->text(), "Report &Options...");

    drive["frmReportOptions"] = [this](QDialog* d) {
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
    Trigger("MNU_Report_Options");
    EXPECT_EQ(shown, QStringList{"frmReportOptions"});
    EXPECT_TRUE(ThePool().PoolChanged);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    Trigger("MNU_Game_Save");
    ASSERT_FALSE(ThePool().PoolChanged);

    // The toolbar button opens the window too; Cancel there changes nothing.
    const ReportRecord saved = ThePool().Report;
    drive["frmReportOptions"] = [](QDialog* d) {
        EXPECT_EQ(ShownFrame(d), "ReportFrame(0)");
        Type(d, "TXT_LineSize", "50");
        Find<QPushButton>(d, "BUT_Cancel(0)")->click();
        return d->result();
    };
    Trigger("ReportOptions");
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
