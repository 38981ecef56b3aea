#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

namespace kv {

// One value of an INI file as the settings store keeps it. A plain text is what the store reads
// and writes; anything else (a list, a typed value such as "@Size(3 4)") is carried through
// unchanged as its stored text and reads as missing.
struct IniValue {
    QString text;       // the unescaped text (plain values only)
    QByteArray stored;  // the value as it stood in the file (other values only)
    bool plain = true;

    friend bool operator==(const IniValue&, const IniValue&) = default;
};

// Keys are full paths with "/" between the parts ("Software/Maker/Settings/First Time"); the
// first part is the file's section, as QSettings lays out its INI files, so that either can read
// what the other wrote.
using IniValues = QMap<QString, IniValue>;

// Parses INI text: sections in brackets, "key=value" lines, ";" comments, values quoted or not
// with C-style escapes. Lines that are neither are skipped. Never fails.
IniValues ParseIniText(QByteArrayView text);

// Formats the values: sections in order ("[General]" for keys without a section first), plain
// values quoted with escapes so that every character comes back as it was.
QByteArray FormatIniText(const IniValues& values);

}  // namespace kv
