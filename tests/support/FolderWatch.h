#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>

#include "platform/PathNames.h"

namespace kv::test {

// What any process opens, reads, creates or changes in some folders, as the kernel reports it.
class FolderWatch {
public:
    explicit FolderWatch(const QList<QByteArray>& folders) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        for (const QByteArray& folder : folders) {
            const int watch =
                ::inotify_add_watch(fd_, folder.constData(), IN_OPEN | IN_ACCESS | IN_CREATE | IN_MODIFY | IN_MOVED_TO);
            EXPECT_GE(watch, 0) << folder.constData();
            folders_[watch] = folder;
        }
    }
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    // Each event so far: what was done and the name, as the file system holds it.
    QStringList Seen() {
        QStringList seen;
        alignas(struct inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(at);
                const QByteArray name = folders_.value(e->wd) + "/" + (e->len ? e->name : ".");
                seen << (e->mask & (IN_OPEN | IN_ACCESS) ? "opened " : "changed ") + ShownName(name);
                at += sizeof(struct inotify_event) + e->len;
            }
        }
        return seen;
    }

private:
    int fd_;
    QMap<int, QByteArray> folders_;
};

}  // namespace kv::test
