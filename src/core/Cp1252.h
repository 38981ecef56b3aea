#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kv {

// Record text on disk is single-byte Windows-1252. These convert it to and from QString.
// The five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control characters of the same value, so every byte survives a round trip.
QString FromCp1252(QByteArrayView bytes);

// Characters with no place in the code page become '?'.
QByteArray ToCp1252(const QString& text);

// True when every character of the text has a byte in the code page.
bool FitsCp1252(const QString& text);

// The characters of the text that have no byte in the code page, each once, in order.
QString OutsideCp1252(const QString& text);

// What a text box says when it refuses such characters (typed or pasted).
QString Cp1252RefusalMessage(const QString& refused);

// The text as the code page's bytes, a character outside it as an HTML numeric character
// reference ("&#1048;"), as a browser sends such a character in a form of this code page: the
// readers of entries find and refuse it instead of taking a "?".
QByteArray ToCp1252WithReferences(const QString& text);

// Whether bytes of record text came from outside the code page: an HTML numeric character
// reference ("&#1048;", "&#x418;"), or UTF-8 (a byte above 127, every one in a whole UTF-8
// sequence; text of the code page is that only when its letters happen to form such sequences).
bool HoldsCharacterReference(QByteArrayView bytes);
bool LooksLikeUtf8(QByteArrayView bytes);

}  // namespace kv
