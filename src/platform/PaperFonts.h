#pragma once

#include <QFont>
#include <QString>

class QFontMetricsF;

namespace kv {

// Report fonts: the names the report settings store (Windows families) are drawn with the
// metric-compatible Liberation families, loaded from their files so that every machine lays a
// page out alike. Arial, Times New Roman and Courier New map to Liberation Sans, Serif and
// Mono; any other name to Liberation Sans.
QString SubstituteFontFamily(const QString& name);

// Registers the Liberation font files with the application once; false when none was found.
bool LoadPaperFonts();

// The font of a paper operation. Its pixel size is the point size in twips (20 per point), so
// that a painter whose unit is the twip draws it at its true size on any device.
QFont PaperFont(const QString& name, double points, bool bold, bool italic, bool strike);

// Metrics of a paper font measured on the one fixed 1440-dpi reference device (a PDF writer on
// a memory buffer), never the screen. Needs a QGuiApplication.
QFontMetricsF PaperMetrics(const QFont& font);

}  // namespace kv
