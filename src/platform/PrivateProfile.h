#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace kv {

// An INI file read and written by the rules of the Windows private-profile functions:
// "[section]" lines open sections, "key=value" lines hold values; section and key names match
// without regard to ASCII case and without the blanks around them; the first of two equal keys
// (or sections) counts; a value loses its surrounding blanks and one pair of matching quotes;
// lines starting with ";" are comments. A missing file reads as an empty profile. Everything
// else a file holds (comments, odd lines, line ends) is written back exactly as it was read.
class PrivateProfile {
public:
    static PrivateProfile Parse(QByteArrayView bytes);
    QByteArray ToBytes() const;

    // The value of a key; nothing when the section or the key is missing.
    std::optional<QByteArray> Value(QByteArrayView section, QByteArrayView key) const;
    // As GetPrivateProfileString with a buffer of bufferSize characters: the value or the
    // default, cut to bufferSize - 1 bytes (bufferSize 0: not cut).
    QByteArray GetString(QByteArrayView section, QByteArrayView key, QByteArrayView defaultValue,
                         int bufferSize = 0) const;

    // Sets a key, creating the section and key when missing; an existing key keeps its place
    // and spelling. False (and nothing changed) for a name or value that holds a line break or
    // a zero byte, or an empty section or key name: such text would change other lines.
    bool SetString(QByteArrayView section, QByteArrayView key, QByteArrayView value);
    // Removes the first key of that name in the section; false when there was none.
    bool RemoveKey(QByteArrayView section, QByteArrayView key);
    // Removes the first section of that name with its lines; false when there was none.
    bool RemoveSection(QByteArrayView section);

    QList<QByteArray> SectionNames() const;
    QList<QByteArray> KeyNames(QByteArrayView section) const;

    // Reads the file; a missing file gives an empty profile. False, with the reason, when the
    // file exists but cannot be read, is no regular file (a FIFO, a device) or is over a megabyte.
    bool Load(const QString& path, QString* error = nullptr);
    // Writes the whole file through the safe writer, creating its folder. ownerOnly keeps it
    // readable by its owner alone. False, with the reason, when it could not be written (a full
    // disk included); the old file then stays whole.
    bool Save(const QString& path, bool ownerOnly = false, QString* error = nullptr) const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        Kind kind = Kind::Other;
        QByteArray text;    // the line without its end
        QByteArray ending;  // "\n", "\r\n" or "" for a last line without one
        QByteArray name;    // section or key name, blanks removed
    };
    // First line of the section named, or -1; *end is one past its last line.
    int FindSection(QByteArrayView section, int* end = nullptr) const;
    int FindKey(QByteArrayView section, QByteArrayView key) const;
    QByteArray NewLineEnding() const;

    std::vector<Line> lines_;
};

// The two calls as the programs make them, on a file path; texts are UTF-8 in the file.
// A missing file, section or key reads as the default; the result holds at most bufferSize - 1
// characters. *ok (when given) is false when the file exists but cannot be read.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize, const QString& path, bool* ok = nullptr, QString* error = nullptr);
// Sets the key in the file, creating file, section and key as needed, atomically.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& path,
                               bool ownerOnly = false, QString* error = nullptr);

}  // namespace kv
