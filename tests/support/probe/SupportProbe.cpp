// Cases that show what the test support makes of a case that cannot run what it tests, or that
// fails inside a callback. They are not tests of the suite: the entries of tests/CMakeLists.txt run
// them on purpose and judge what comes of them.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>

#include "TestSupport.h"

namespace {

// A fatal failure inside a timer's callback returns from the callback alone: the modal window the
// callback was to close must not keep the test waiting.
TEST(CallbackFailure, AFailedAssertionInATimerCallbackEndsTheModalWindowItRunsIn) {
    QDialog dialog;
    QTimer::singleShot(0, [] {
        const QWidget* found = nullptr;
        ASSERT_NE(found, nullptr) << "the failure planted in the callback";
    });
    dialog.exec();
}

TEST(CallbackFailure, AModalWindowThatComesUpAfterTheFailureIsClosedToo) {
    bool called = false;
    QTimer::singleShot(0, [&called] {
        called = true;
        ASSERT_TRUE(false) << "the failure planted in the callback";
    });
    ASSERT_TRUE(kv::test::WaitUntil([&called] { return called; }));
    QDialog dialog;
    dialog.exec();
}

// A fatal failure inside a callback while the test waits for a state that never comes: the wait
// ends at once, rather than at its deadline.
TEST(CallbackFailure, AFailedAssertionInACallbackEndsTheWaitForAState) {
    QTimer::singleShot(0, [] { ASSERT_TRUE(false) << "the failure planted in the callback"; });
    EXPECT_FALSE(kv::test::WaitUntil([] { return false; }));
}

TEST(SkipReport, Runs) {
    SUCCEED();
}

TEST(SkipReport, SkipsForWantOfAFileSystem) {
    GTEST_SKIP() << "no small file system: mount: Operation not permitted";
}

TEST(SkipReport, IsASecurityCaseThatCannotRunHere) {
    KV_SKIP_SECURITY_CASE() << "switching to other users' ids needs the superuser";
}

}  // namespace
