/*
 * Keeps an INI file as a list of lines, each with its text, its own line end and, for section and
 * key lines, a trimmed name, so writing back reproduces every line left untouched. Parse splits
 * and classifies the bytes. Reads go from FindSection to FindKey to ValueOf. Edits rewrite, insert
 * or erase whole Line entries. Load and Save join the list to the file through the size-limited
 * regular-file reader and the safe writer. The two free functions each load the file afresh, then
 * read, or set and save.
 */
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QFileInfo>

#include "platform/SafeFile.h"

namespace kv {

namespace {

// A settings file holds a few short lines; a megabyte leaves a hand-edited one plenty of room.
constexpr qint64 kLargestProfile = 1 << 20;

bool SameName(QByteArrayView a, QByteArrayView b) {
    // Lengths must agree before the ASCII case-blind compare: "Color" matches "COLOR" but not
    // "Colour".
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

QByteArray Trimmed(QByteArrayView text) { return text.toByteArray().trimmed(); }

// The value part of a key line: after the first "=", without blanks and one pair of quotes.
QByteArray ValueOf(const QByteArray& line) {
    // A key line without "=" has an empty value.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return {};
    QByteArray value = Trimmed(QByteArrayView(line).sliced(eq + 1));
    // Quotes go only as a matching pair: "\"Ann Lee\"" gives Ann Lee, while 'a" or a lone quote
    // stays as written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value;
}

bool HoldsLineBreak(QByteArrayView text) {
    // A zero byte counts with line breaks, since it would cut the text short.
    return text.contains('\n') || text.contains('\r') || text.contains('\0');
}

}  // namespace

PrivateProfile PrivateProfile::Parse(QByteArrayView bytes) {
    PrivateProfile profile;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        Line line;
        qsizetype textEnd = end;
        // A last line without "\n" keeps an empty ending. A file ending in "\n" gets no empty line
        // after it, because the loop stops once start reaches the size. Example: "a\r\nb" gives
        // "a" ending "\r\n" and "b" ending "".
        if (end < bytes.size()) {
            if (end > start && bytes[end - 1] == '\r') {
                --textEnd;
                line.ending = "\r\n";
            } else {
                line.ending = "\n";
            }
        }
        line.text = bytes.sliced(start, textEnd - start).toByteArray();
        const QByteArray body = line.text.trimmed();
        if (body.startsWith('[')) {
            const qsizetype close = body.indexOf(']');
            // A "[" line without a later "]" stays Other. "[]" makes a section with an empty name,
            // and text after "]" is ignored.
            if (close > 0) {
                line.kind = Kind::Section;
                line.name = Trimmed(QByteArrayView(body).sliced(1, close - 1));
            }
        } else if (!body.isEmpty() && !body.startsWith(';')) {
            line.kind = Kind::Key;
            const qsizetype eq = body.indexOf('=');
            // A key line without "=" is named by its whole trimmed text.
            line.name = eq < 0 ? body : Trimmed(QByteArrayView(body).first(eq));
        }
        profile.lines_.push_back(std::move(line));
        start = end + 1;
    }
    return profile;
}

QByteArray PrivateProfile::ToBytes() const {
    QByteArray out;
    for (const Line& line : lines_) out += line.text + line.ending;
    return out;
}

// Only the first section of that name is found, and it runs to the next section line or the end of
// the file. For [A], x=1, ;c, [B], looking up "a" gives 0 with *end 3.
int PrivateProfile::FindSection(QByteArrayView section, int* end) const {
    const QByteArray wanted = Trimmed(section);
    const int count = static_cast<int>(lines_.size());
    for (int i = 0; i < count; ++i) {
        if (lines_[static_cast<std::size_t>(i)].kind != Kind::Section ||
            !SameName(lines_[static_cast<std::size_t>(i)].name, wanted))
            continue;
        int j = i + 1;
        while (j < count && lines_[static_cast<std::size_t>(j)].kind != Kind::Section) ++j;
        if (end) *end = j;
        return i;
    }
    return -1;
}

int PrivateProfile::FindKey(QByteArrayView section, QByteArrayView key) const {
    int end = 0;
    const int first = FindSection(section, &end);
    if (first < 0) return -1;
    const QByteArray wanted = Trimmed(key);
    // Keys of a later section with the same name are never searched.
    for (int i = first + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind == Kind::Key && SameName(line.name, wanted)) return i;
    }
    return -1;
}

std::optional<QByteArray> PrivateProfile::Value(QByteArrayView section, QByteArrayView key) const {
    const int i = FindKey(section, key);
    if (i < 0) return std::nullopt;
    return ValueOf(lines_[static_cast<std::size_t>(i)].text);
}

QByteArray PrivateProfile::GetString(QByteArrayView section, QByteArrayView key, QByteArrayView defaultValue,
                                     int bufferSize) const {
    QByteArray value = Value(section, key).value_or(defaultValue.toByteArray());
    // The cut leaves room for a terminator. bufferSize 5 turns "abcdef" into "abcd", 1 gives "",
    // and 0 or less leaves the value whole.
    if (bufferSize > 0 && value.size() > bufferSize - 1) value.truncate(bufferSize - 1);
    return value;
}

QByteArray PrivateProfile::NewLineEnding() const {
    // New lines copy the first line end the file used, so a CRLF file stays CRLF. An empty file,
    // or one unterminated line, gets "\n".
    for (const Line& line : lines_)
        if (!line.ending.isEmpty()) return line.ending;
    return "\n";
}

bool PrivateProfile::SetString(QByteArrayView sectionName, QByteArrayView keyName, QByteArrayView value) {
    const QByteArray section = Trimmed(sectionName);
    const QByteArray key = Trimmed(keyName);
    // A "]" in a section name would close its header early, an "=" in a key would split it, and a
    // key starting with "[" or ";" would read back as a section or a comment.
    if (section.isEmpty() || key.isEmpty() || HoldsLineBreak(section) || HoldsLineBreak(key) ||
        HoldsLineBreak(value) || section.contains(']') || key.contains('=') || key.startsWith('[') ||
        key.startsWith(';'))
        return false;

    const int existing = FindKey(section, key);
    if (existing >= 0) {
        Line& line = lines_[static_cast<std::size_t>(existing)];
        // The line is rebuilt from the stored name, so the blanks around "=" are lost. The value
        // goes in raw, so one with outer blanks or matching quotes reads back trimmed or unquoted.
        line.text = line.name + '=' + value.toByteArray();
        return true;
    }

    const QByteArray ending = NewLineEnding();
    // A last line without its end gets one before anything follows it.
    const auto endLastLine = [&](std::size_t before) {
        // A line whose ending is empty gets one, or the new line would join it.
        if (before > 0 && lines_[before - 1].ending.isEmpty()) lines_[before - 1].ending = ending;
    };
    Line keyLine{Kind::Key, key + '=' + value.toByteArray(), ending, key};

    int end = 0;
    const int first = FindSection(section, &end);
    if (first < 0) {
        // A missing section is added at the end of the file.
        endLastLine(lines_.size());
        lines_.push_back(Line{Kind::Section, '[' + section + ']', ending, section});
        lines_.push_back(std::move(keyLine));
        return true;
    }
    // After the section's last key, so that blank lines and comments before the next section stay there.
    int at = first + 1;
    for (int i = first + 1; i < end; ++i)
        if (lines_[static_cast<std::size_t>(i)].kind == Kind::Key) at = i + 1;
    // at may equal the line count when the section's last key is also the file's last line, which
    // may lack an ending.
    endLastLine(static_cast<std::size_t>(at));
    // For [A], x=1, a blank line and [B], the new key lands at index 2, and the blank line stays
    // before [B]. A section with no keys gets it right after its header.
    lines_.insert(lines_.begin() + at, std::move(keyLine));
    return true;
}

bool PrivateProfile::RemoveKey(QByteArrayView section, QByteArrayView key) {
    const int i = FindKey(section, key);
    if (i < 0) return false;
    lines_.erase(lines_.begin() + i);
    return true;
}

bool PrivateProfile::RemoveSection(QByteArrayView section) {
    int end = 0;
    const int first = FindSection(section, &end);
    if (first < 0) return false;
    // Comments and blank lines inside the section go with it.
    lines_.erase(lines_.begin() + first, lines_.begin() + end);
    return true;
}

QList<QByteArray> PrivateProfile::SectionNames() const {
    QList<QByteArray> names;
    for (const Line& line : lines_)
        if (line.kind == Kind::Section) names.append(line.name);
    return names;
}

QList<QByteArray> PrivateProfile::KeyNames(QByteArrayView section) const {
    QList<QByteArray> names;
    int end = 0;
    const int first = FindSection(section, &end);
    if (first < 0) return names;
    // Repeated keys are each listed, though only the first is ever read.
    for (int i = first + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind == Kind::Key) names.append(line.name);
    }
    return names;
}

bool PrivateProfile::Load(const QString& path, QString* error) {
    // Cleared first, so a failed load leaves an empty profile rather than the previous one.
    lines_.clear();
    // Only a regular file is read, and only as much as a settings file can hold: a FIFO in its
    // place would make the program wait and a device such as /dev/zero would never end.
    const FileRead read = ReadRegularFile(path, kLargestProfile);
    switch (read.status) {
        case FileRead::Status::Ok:
            *this = Parse(read.bytes);
            return true;
        case FileRead::Status::Missing:
            // A missing file counts as success with an empty profile.
            return true;
        case FileRead::Status::NotRegular:
            if (error) *error = QStringLiteral("Not a regular file");
            return false;
        case FileRead::Status::TooLarge:
            if (error) *error = QStringLiteral("The file is larger than a settings file can be");
            return false;
        case FileRead::Status::OpenFailed:
        case FileRead::Status::ReadFailed:
            // Both failures share the reader's own error text.
            break;
    }
    if (error) *error = read.errorString;
    return false;
}

bool PrivateProfile::Save(const QString& path, bool ownerOnly, QString* error) const {
    // Creates the folder first, so that a first save in a fresh location can open the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    SafeFileWriter writer(path);
    if (ownerOnly) writer.SetPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Each step runs only when the one before it succeeded, and the failing step's reason is
    // reported.
    if (writer.Open() && writer.Write(ToBytes()) && writer.Commit()) return true;
    if (error) *error = writer.ErrorString();
    return false;
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue, int bufferSize,
                                const QString& path, bool* ok, QString* error) {
    PrivateProfile profile;
    const bool read = profile.Load(path, error);
    if (ok) *ok = read;
    // Even the default is cut to bufferSize - 1 characters, counted in QString characters here
    // rather than in bytes.
    if (!read) return bufferSize > 0 ? defaultValue.left(bufferSize - 1) : defaultValue;
    const std::optional<QByteArray> value = profile.Value(section.toUtf8(), key.toUtf8());
    const QString text = value ? QString::fromUtf8(*value) : defaultValue;
    return bufferSize > 0 ? text.left(bufferSize - 1) : text;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& path,
                               bool ownerOnly, QString* error) {
    PrivateProfile profile;
    // An existing file that cannot be read stops the write, so it is never replaced by a profile
    // holding only the new key.
    if (!profile.Load(path, error)) return false;
    // Names and values are stored as UTF-8, the same encoding the reading function matches with.
    if (!profile.SetString(section.toUtf8(), key.toUtf8(), value.toUtf8())) {
        if (error) *error = QStringLiteral("A name or value holds a line break or a character that cannot be stored");
        return false;
    }
    return profile.Save(path, ownerOnly, error);
}

}  // namespace kv
