#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cstdint>

#include "QtPrinters.h"

namespace kv::test {

// A fresh folder for one test's files, removed afterwards.
class TempFolder {
public:
    TempFolder();
    QString Path(const QString& name = {}) const;
    bool IsValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

// A file system of a few kilobytes mounted on a fresh folder, to see what a full disk does. It is
// mounted in a mount namespace of the test's own, so no other process sees it, and it goes when
// the object does. Mounting needs the superuser; IsValid() is false elsewhere (Reason says why).
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool IsValid() const { return mounted_; }
    QString Reason() const { return reason_; }
    QString Path(const QString& name = {}) const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString reason_;
};

// The names in a folder (files and folders, hidden ones included), sorted.
QStringList FolderEntries(const QString& folder);

QByteArray ReadAll(const QString& path);
// Runs a program of the machine (pdfinfo, pdftotext...) and returns what it printed.
QString RunTool(const QString& program, const QStringList& arguments);
bool WriteAll(const QString& path, const QByteArray& bytes);

// In a grid of winner codes, the team of TeamSlot `slot` wins every game of its path from the
// first round up to and including `lastGame`.
void WinThrough(std::array<int16_t, 64>& grid, int slot, int lastGame);

// The folder of the shipped data in the source tree and of the test fixtures.
QString SourceDataDir();
QString FixturesDir();

}  // namespace kv::test
