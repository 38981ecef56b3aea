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
