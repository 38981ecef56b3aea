#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "TestSupport.h"
#include "platform/PathNames.h"

namespace kv::test {

// What the test's own process and the processes it started (the programs under test, and theirs)
// open in some folders while the watch lasts, and the names made or removed there meanwhile.
// Another process of the machine that looks into the folders (a clean-up of /tmp, a backup, an
// indexer) is not counted: each open there waits until the watch has asked the system whose
// process it is, alive as it opens. The system answers that only to the superuser; where the test
// runs as another user the watch tells nothing, and says so (Attributes). Names made or removed are
// told by comparing the folders' lists, whoever made them: nothing but the test's processes makes
// or removes names in a test's folder (a clean-up of /tmp removes only files days old).
class FolderWatch {
public:
    explicit FolderWatch(const QList<QByteArray>& folders) : folders_(folders) {
        for (const QByteArray& folder : folders_) listed_ << Entries(folder);
        fd_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_LARGEFILE | O_CLOEXEC);
        if (fd_ < 0) {
            why_ = errno == EPERM ? QStringLiteral("telling who opened a file needs the superuser")
                                  : "the system tells no one who opened a file (" + QString(std::strerror(errno)) + ")";
            return;
        }
        for (const QByteArray& folder : folders_)
            EXPECT_EQ(::fanotify_mark(fd_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ONDIR | FAN_EVENT_ON_CHILD, AT_FDCWD,
                                      folder.constData()),
                      0)
                << folder.constData() << ": " << std::strerror(errno);
        EXPECT_EQ(::pipe2(stop_, O_CLOEXEC), 0);
        answerer_ = std::thread([this] { Answer(); });
    }
    ~FolderWatch() {
        if (fd_ < 0) return;
        const char done = 1;
        EXPECT_EQ(::write(stop_[1], &done, 1), 1);
        answerer_.join();
        // Closed, the watch lets every open it has not answered go on.
        ::close(fd_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Whether the watch tells what the test's processes did, and why not where it does not.
    bool Attributes() const { return fd_ >= 0; }
    QString CannotAttribute() const { return why_; }

    // What the test's processes opened so far ("opened <path>", as the file system holds the name),
    // and the names made or removed in the folders since the watch began ("made <path>", "removed
    // <path>"); nothing where the watch cannot tell (Attributes).
    QStringList Seen() {
        if (fd_ < 0) return {};
        QStringList seen;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            seen = opened_;
        }
        for (qsizetype i = 0; i < folders_.size(); ++i) {
            const QList<QByteArray> now = Entries(folders_[i]);
            for (const QByteArray& name : now)
                if (!listed_[i].contains(name)) seen << "made " + ShownName(folders_[i] + "/" + name);
            for (const QByteArray& name : listed_[i])
                if (!now.contains(name)) seen << "removed " + ShownName(folders_[i] + "/" + name);
        }
        return seen;
    }

private:
    static QList<QByteArray> Entries(const QByteArray& folder) {
        QList<QByteArray> names;
        for (const QString& name :
             QDir(QFile::decodeName(folder))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            names << QFile::encodeName(name);
        return names;
    }

    // Whether the process is the test's own or one it started, or theirs: its line of parents
    // reaches the test. A process of another namespace, which the system gives as 0, is not.
    static bool TheTests(pid_t pid) {
        const pid_t test = ::getpid();
        for (int depth = 0; pid > 1 && depth < 256; ++depth) {
            if (pid == test) return true;
            // "pid (name) state ppid ...": the name may hold blanks and parentheses.
            const QByteArray stat = ReadAll("/proc/" + QString::number(pid) + "/stat");
            const qsizetype close = stat.lastIndexOf(')');
            // A process that waits for this answer is there to be read; one that cannot be read
            // is counted as the test's, so that nothing unknown passes.
            if (close < 0) return true;
            const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
            if (fields.size() < 2) return true;
            pid = static_cast<pid_t>(fields[1].toInt());
        }
        return false;
    }

    // Answers every open in the folders, letting it go on, and keeps those of the test's processes.
    void Answer() {
        alignas(struct fanotify_event_metadata) char buffer[8192];
        for (;;) {
            struct pollfd polled[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(polled, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (polled[1].revents) break;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) continue;
            auto* event = reinterpret_cast<struct fanotify_event_metadata*>(buffer);
            for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd == FAN_NOFD) {
                    Keep(QStringLiteral("lost opens: the system dropped some before they were told"));
                    continue;
                }
                if (TheTests(event->pid)) {
                    char path[4096];
                    const QByteArray link = "/proc/self/fd/" + QByteArray::number(event->fd);
                    const ssize_t length = ::readlink(link.constData(), path, sizeof path);
                    Keep("opened " + ShownName(length > 0 ? QByteArray(path, length) : link));
                }
                const struct fanotify_response allow { event->fd, FAN_ALLOW };
                EXPECT_EQ(::write(fd_, &allow, sizeof allow), ssize_t(sizeof allow));
                ::close(event->fd);
            }
        }
    }
    void Keep(const QString& line) {
        const std::lock_guard<std::mutex> lock(mutex_);
        opened_ << line;
    }

    QList<QByteArray> folders_;
    QList<QList<QByteArray>> listed_;
    int fd_ = -1;
    int stop_[2] = {-1, -1};
    QString why_;
    std::thread answerer_;
    std::mutex mutex_;
    QStringList opened_;
};

// Expects the test's processes to have opened nothing in the watched folders and made or removed
// nothing there. Where the watch cannot tell, the case goes on and is reported as a security case
// not run (unless something else fails it).
inline void ExpectUntouched(FolderWatch& watch) {
    if (!watch.Attributes()) {
        KV_SKIP_SECURITY_CASE() << "what the programs did in the watched folders cannot be told: "
                                << watch.CannotAttribute().toStdString();
    }
    EXPECT_EQ(watch.Seen(), QStringList());
}

}  // namespace kv::test
