// Cases that show what the test support makes of a case that cannot run what it tests, or that
// fails inside a callback. They are not tests of the suite: the entries of tests/CMakeLists.txt run
// them on purpose and judge what comes of them.
#include <gtest/gtest.h>

#include <QDialog>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cstdlib>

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

// What a test program may make in the temporary folder while it runs: a death test's child (the
// program run again) and a look for Qt's runtime folder. None of it may be left there.
TEST(Leftovers, ADeathTestAndQtsRuntimeFolder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::abort(), "");
    EXPECT_FALSE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty());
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
