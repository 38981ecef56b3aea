#pragma once

#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "ToolProgramFixture.h"

namespace kv::test {

// Runs a report item of the pool manager with the Report Selection window answered by one button.
inline void RunReport(ProgramDriver& program, const QString& item, const char* button) {
    program.drive["PrintIt"] = [button](QDialog* d) {
        auto* b = d->findChild<QPushButton*>(button);
        EXPECT_TRUE(b && b->isEnabled()) << button;
        if (b && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
        return d->result();
    };
    program.shown.clear();
    program.Trigger(item);
    EXPECT_EQ(program.shown.value(0), "PrintIt") << item.toStdString();
}

// The text of a PDF file, laid out as its pages are.
inline QString Pdftotext(const QString& pdf) {
    return RunTool("pdftotext", {"-layout", pdf, "-"});
}

}  // namespace kv::test
