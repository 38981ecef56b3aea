#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <bitset>

namespace kv {

struct PlayerRecord;
struct SetupRecord;

// The file a player's entry travels in from the players' program to the pool manager: a
// RemotePicksHeader, then the entry's PlayerRecord, 700 bytes in all. The players' program
// writes it; the pool manager reads it and marks it complete.

// Numbered entries of a network folder: PICK0001.KVP to PICK9999.KVP.
inline constexpr int kPickNumberLimit = 10000;

// The 700 bytes of a remote-picks file: the header (the entry's ID, the pool signature,
// version "7", status "I" pending, the date and time of `now`, the pool's contact name, pool
// size and tournament size; blanks in its spare bytes) and the entry record.
QByteArray RemotePicksFileBytes(const PlayerRecord& entry, const SetupRecord& setup, const QDateTime& now);

// "PICK" + the number as four digits + ".KVP".
QString PickFileName(int number);
// The numbers 1 to 9999 that files of a folder listing take, matched without regard to case.
std::bitset<kPickNumberLimit> TakenPickNumbers(const QStringList& fileNames);
// The lowest number from `from` on that is not taken; 0 when every one up to 9999 is.
int NextFreePickNumber(const std::bitset<kPickNumberLimit>& taken, int from = 1);

}  // namespace kv
