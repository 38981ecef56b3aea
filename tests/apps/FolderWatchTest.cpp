// The watch the lookalike tests use to see that the programs leave a folder alone counts what the
// test's own process and the programs it starts do there, never what another process of the
// machine does (a clean-up of /tmp that walks it, say).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <algorithm>
#include <functional>

#include "FolderWatch.h"
#include "TestSupport.h"

namespace kv {
namespace {

// A process that is not the test's: started through a child that ends at once, so that it is
// handed to the reaper above the test. Until stopped it opens the folder, lists it and opens the
// file, again and again, writing a byte to the test after each round. System calls only, as a
// child of a test with threads may make.
class OtherProcess {
public:
    OtherProcess(const QByteArray& folder, const QByteArray& file) {
        int rounds[2];  // the walker's rounds, to the test
        int named[2];   // the walker's id, from the child between to the test
        int go[2];      // the test's word to begin, to the walker
        EXPECT_EQ(::pipe2(rounds, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(named, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(go, O_CLOEXEC), 0);
        const pid_t middle = ::fork();
        if (middle == 0) {
            const pid_t walker = ::fork();
            if (walker == 0) {
                // Holds no end the test reads or writes: once the test has gone, its next round
                // ends it.
                ::close(rounds[0]);
                ::close(go[1]);
                // Walks only once the child between has ended and the test is no longer above it.
                char word = 0;
                if (::read(go[0], &word, 1) != 1) ::_exit(1);
                for (;;) {
                    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
                    if (dir >= 0) {
                        char entries[4096];
                        while (::syscall(SYS_getdents64, dir, entries, sizeof entries) > 0) {
                        }
                        ::close(dir);
                    }
                    const int fd = ::open(file.constData(), O_RDONLY);
                    if (fd >= 0) ::close(fd);
                    if (::write(rounds[1], "r", 1) != 1) ::_exit(0);
                }
            }
            ::_exit(walker > 0 && ::write(named[1], &walker, sizeof walker) == sizeof walker ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(middle, &status, 0), middle);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(::read(named[0], &pid_, sizeof pid_), ssize_t(sizeof pid_));
        EXPECT_EQ(::write(go[1], "g", 1), 1);
        for (const int end : {named[0], named[1], go[0], go[1], rounds[1]}) ::close(end);
        rounds_ = rounds[0];
    }
    ~OtherProcess() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        ::close(rounds_);
    }
    // Waits for that many rounds begun after the call.
    void AwaitRounds(int count) {
        // The rounds told before (a pipe holds no more than this), and the one going on, are not
        // counted.
        static char round[1 << 16];
        if (struct pollfd ready{rounds_, POLLIN, 0}; ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            ASSERT_GT(::read(rounds_, round, sizeof round), 0);
        }
        for (int got = -1; got < count;) {
            struct pollfd ready {
                rounds_, POLLIN, 0
            };
            ASSERT_EQ(::poll(&ready, 1, test::kPatienceMs), 1) << "the other process stopped walking";
            const ssize_t n = ::read(rounds_, round, std::min<std::size_t>(sizeof round, std::size_t(count - got)));
            ASSERT_GT(n, 0);
            got += static_cast<int>(n);
        }
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int rounds_ = -1;
};

TEST(FolderWatchTest, ItCountsWhatTheTestsProcessesDoThereAndNothingElse) {
    test::TempFolder folder;
    const QByteArray watched = QFile::encodeName(folder.Path("watched"));
    const QByteArray file = watched + "/pool.kv";
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(watched)));
    ASSERT_TRUE(test::WriteAll(QFile::decodeName(file), "pool"));
    // Walked by another process all the while.
    OtherProcess other(watched, file);
    ASSERT_GT(other.Pid(), 0);
    {
        test::FolderWatch probe({watched});
        if (!probe.Attributes()) KV_SKIP_SECURITY_CASE() << probe.CannotAttribute().toStdString();
    }
    const QString shownFile = ShownName(file);
    const auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(test::kPatienceMs)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
    };
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList seen;
    } cases[] = {
        {"another process walks the folder and opens its file", [] {}, {}},
        {"the test's own process reads the file",
         [&] { EXPECT_EQ(test::ReadAll(QFile::decodeName(file)), "pool"); },
         {"opened " + shownFile}},
        {"a program the test starts reads it", [&] { run("cat", {QFile::decodeName(file)}); }, {"opened " + shownFile}},
        {"a program that program starts reads it",
         [&] {
             run("sh", {"-c", "cat \"$1\" >/dev/null; true", "sh", QFile::decodeName(file)});
         },
         {"opened " + shownFile}},
        {"the test's own process makes a file and removes it",
         [&] {
             const QByteArray made = watched + "/new";
             const int fd = ::open(made.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
             ASSERT_GE(fd, 0);
             ::close(fd);
             ASSERT_EQ(::unlink(made.constData()), 0);
         },
         {"opened " + ShownName(watched + "/new")}},
        {"a program the test starts makes a folder there",
         [&] { run("mkdir", {QFile::decodeName(watched + "/made")}); },
         {"made " + ShownName(watched + "/made")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FolderWatch watch({watched});
        // The other process opens the folder and the file while the watch lasts, before and after.
        other.AwaitRounds(20);
        c.act();
        other.AwaitRounds(20);
        EXPECT_EQ(watch.Seen(), c.seen);
    }
}

}  // namespace
}  // namespace kv
