/*
 * Provides two gtest fixtures for the report options tests, each starting from a fresh pool made
 * by NewPool in SetUp. ReportOptionsEditorFixture works on a ReportOptionsEditor without widgets.
 * Its OpenOn runs Load, FinishLoading and TabChanged in that order, then returns one tab's object.
 * ReportOptionsWindowFixture builds and shows the frmReportOptions dialog. Its helpers find
 * children by object name, click strip tabs, type into boxes and read sample label colours, so
 * tests act as a user would.
 */
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "FakeUserInterface.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "reportoptions/ReportOptionsEditor.h"
#include "reportoptions/ui/frmReportOptions.h"

namespace kv::test {

// The report options without widgets on a new pool, opened on one tab.
class ReportOptionsEditorFixture : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ReportOptionsOpening opening;
    std::unique_ptr<ReportOptionsEditor> editor;

    void SetUp() override { NewPool(ctx); }

    // The editor loaded, with `letter` the shown tab; the tab's class.
    template <class T>
    T& OpenOn(char letter) {
        editor = std::make_unique<ReportOptionsEditor>(ctx, opening);
        editor->Load();
        editor->FinishLoading();
        // TabChanged comes after FinishLoading so the chosen tab is the shown one; the returned
        // reference assumes the tab for letter is of class T.
        editor->TabChanged(letter);
        return *editor->TabAs<T>(letter);
    }
    // Sets both pool size fields to one value; sizes outside the int16_t range do not survive the
    // cast.
    void SetSize(int size) {
        ctx.pool.Setup.PoolSize = static_cast<int16_t>(size);
        ctx.pool.Setup.SetupPoolSize = static_cast<int16_t>(size);
    }
};

// The report options window on a new pool, shown offscreen.
class ReportOptionsWindowFixture : public ::testing::Test {
public:  // the cases of a table drive the fixture
    FakeUserInterface ui;
    AppContext ctx{ui};
    ReportOptionsOpening opening;
    std::unique_ptr<frmReportOptions> window;

    void SetUp() override { NewPool(ctx); }

    frmReportOptions& Open() {
        window = std::make_unique<frmReportOptions>(ctx, opening);
        window->show();
        return *window;
    }
    // A missing child records a non-fatal failure naming it and returns nullptr; the helpers below
    // chain on the result, so they expect the child to exist.
    template <class T>
    T* Find(const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QTabBar* Strip() { return Find<QTabBar>("ReportStrip"); }
    QString ShownFrame() { return Find<QStackedWidget>("ReportFrames")->currentWidget()->objectName(); }
    int StripIndexOf(const QString& caption) {
        for (int i = 0; i < Strip()->count(); ++i)
            if (Strip()->tabText(i) == caption) return i;
        ADD_FAILURE() << "no tab " << caption.toStdString();
        return -1;
    }
    void ClickTab(const QString& caption) {
        QTabBar* bar = Strip();
        // Clicks the centre of the tab's rectangle, so the change goes through the strip's own
        // mouse handling like a user's click.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(StripIndexOf(caption)).center());
    }
    void Type(const QString& box, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(box);
        // Selecting all first makes the typed text replace the box's content, entered as real key
        // events rather than setText.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Press(const char* button) {
        // Buttons repeat on each frame with the frame number in their name: on the Web frame,
        // numbered 6, Press("BUT_Ok") finds "BUT_Ok(6)".
        const int frame = window->Editor().CurrentTabEntry().frame;
        Find<QPushButton>(QString("%1(%2)").arg(button).arg(frame))->click();
    }
    QColor Fore(const char* label) { return Find<QLabel>(label)->palette().color(QPalette::WindowText); }
    QColor Back(const char* label) { return Find<QLabel>(label)->palette().color(QPalette::Window); }
};

}  // namespace kv::test
