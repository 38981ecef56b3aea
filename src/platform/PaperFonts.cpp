#include "platform/PaperFonts.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPdfWriter>
#include <cmath>
#include <memory>

namespace kv {

namespace {

// Where Debian installs the Liberation families (fonts-liberation, fonts-liberation2).
const char* const kFontFolders[] = {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"};

// The reference device: never painted on, only asked for its resolution by the font engine.
class ReferenceDevice {
public:
    ReferenceDevice() : writer_(&buffer_) { writer_.setResolution(1440); }
    QPaintDevice* Device() { return &writer_; }

private:
    QBuffer buffer_;
    QPdfWriter writer_;
};

}  // namespace

QString SubstituteFontFamily(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == "times new roman" || key == "times" || key == "liberation serif")
        return QStringLiteral("Liberation Serif");
    if (key == "courier new" || key == "courier" || key == "liberation mono") return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

bool LoadPaperFonts() {
    static const bool loaded = [] {
        bool any = false;
        for (const char* folder : kFontFolders) {
            const QDir dir(QString::fromLatin1(folder));
            for (const QString& file : dir.entryList({"Liberation*.ttf"}, QDir::Files, QDir::Name)) {
                if (file.contains("Narrow")) continue;
                if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0) any = true;
            }
        }
        return any;
    }();
    return loaded;
}

QFont PaperFont(const QString& name, double points, bool bold, bool italic, bool strike) {
    LoadPaperFonts();
    QFont font(SubstituteFontFamily(name));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStrikeOut(strike);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QFontMetricsF PaperMetrics(const QFont& font) {
    // Kept for the life of the process: the font engine may ask for it until the very end.
    static ReferenceDevice* device = new ReferenceDevice;
    return QFontMetricsF(font, device->Device());
}

}  // namespace kv
