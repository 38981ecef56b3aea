#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <optional>

#include "core/Cp1252.h"
#include "core/ui/Icons.h"
#include "core/ui/TextBoxes.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// A record field refuses a text with characters outside its code page only when that text got in
// somewhere it should have been refused (a box, a file read): a test that leads to one fails. So
// does a window that asks for a picture the programs do not have built in (it would show none on a
// machine without an icon theme).
void FailOnRefusedRecordText(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && (std::strcmp(context.category, kv::kCodePageLogCategory) == 0 ||
                             std::strcmp(context.category, kv::kIconsLogCategory) == 0))
        ADD_FAILURE() << message.toStdString();
    if (previousHandler) previousHandler(type, context, message);
}

// A fatal failure (ASSERT_*) inside a callback (a timer's, a dialog's) returns from the callback
// alone: a modal window it was to close stays up, and the test would wait for it to its limit. So
// once a test has failed fatally, every modal window that is up or comes up is closed, and the
// test ends at once with its failure.
class CloseModalWindowsAfterFatalFailure : public ::testing::EmptyTestEventListener {
public:
    CloseModalWindowsAfterFatalFailure() {
        closer_.setInterval(10);
        QObject::connect(&closer_, &QTimer::timeout, [] {
            for (int i = 0; i < 100; ++i) {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) break;
                modal->close();
                if (modal->isVisible()) modal->hide();
            }
        });
    }

private:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.fatally_failed() && !closer_.isActive()) closer_.start();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { closer_.stop(); }

    QTimer closer_;
};

// A death test's child: the program run again for the one statement that is to end it (the
// "threadsafe" style). It dies, so a home folder of its own would never be removed: it keeps its
// parent's, which its environment names.
bool IsDeathTestChild(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) return true;
    return false;
}

}  // namespace

// Every test executable runs with a QApplication on the offscreen platform and with its own
// empty per-user settings and data folders, so nothing of the real user's is read or changed.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<QTemporaryDir> home;
    if (!IsDeathTestChild(argc, argv)) {
        home.emplace(QDir::tempPath() + "/kv-test-home-XXXXXX");
        if (!home->isValid()) return 2;
        // The home folder too: choosers fall back on the documents folder under it.
        qputenv("HOME", home->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home->path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home->path() + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (home->path() + "/cache").toUtf8());
        qputenv("KV_USER_DATA_DIR", (home->path() + "/data/kvpool").toUtf8());
        // The runtime folder too: without one, Qt (and the programs a test starts) would make a
        // runtime-<user> folder in the machine's /tmp, which nothing removes.
        const QByteArray runtime = QFile::encodeName(home->path() + "/runtime");
        if (::mkdir(runtime.constData(), 0700) != 0) return 2;
        qputenv("XDG_RUNTIME_DIR", runtime);
        // No print system either, unless a test starts its own (PrivatePrintSystem): the machine's
        // printers are none of the tests' business.
        qputenv("CUPS_SERVER", (home->path() + "/no-print-system.sock").toUtf8());
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Korvalt");
    QApplication::setApplicationName("kvpool-tests");
    // As every program does.
    kv::GuardEveryTextBox();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CloseModalWindowsAfterFatalFailure);
    previousHandler = qInstallMessageHandler(FailOnRefusedRecordText);
    return RUN_ALL_TESTS();
}
