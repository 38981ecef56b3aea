/*
 * Start-up helpers: command-line and templates-file checks with their messages, conversion between
 * twips and pixels, and the main window's first-start and saved placement.
 */
#include "shell/Startup.h"

#include <QFileInfo>

namespace kv {

// "game.kvp" matches; "KVP" alone, at three characters, does not.
bool IsRemotePicksCommandLine(const QString& commandLine) {
    const QString t = commandLine.trimmed();
    return t.size() > 3 && t.right(3).toUpper() == "KVP";
}

QString RemotePicksRefusedText() {
    return QString("You cannot directly load ") + kProgramTitle +
           " Remote picks files through the command line.\n\nPlease use the Load Player Picks option under the Remote "
           "menu item.";
}

// A plain concatenation, so shippedDataDir must end with a separator.
bool TemplateFilePresent(const QString& shippedDataDir) { return QFileInfo(shippedDataDir + "TEMPLATE.DAT").isFile(); }

QString TemplateMissingText() {
    return "The templates definition file was not found so the program cannot continue.\r\n\r\nPlease re-install "
           "Korvalt Pro.";
}

// Out-of-range or non-numeric text gives the fallback; otherwise the division truncates, so "1000"
// becomes 66.
int TwipsToPixels(const QString& twips, int fallbackPixels) {
    bool ok = false;
    const double value = twips.trimmed().toDouble(&ok);
    if (!ok || value < -32768 || value > 32767) return fallbackPixels;
    return static_cast<int>(value / kShellTwipsPerPixel);
}

// The 64-bit product keeps large pixel counts from overflowing; the text is cut to the five
// characters of the placement preferences.
QString PixelsToTwips(int pixels) { return QString::number(static_cast<qint64>(pixels) * kShellTwipsPerPixel).left(5); }

// Content of 1200×900 in an available area of 1920×1040 at (0,0) gives x 360 and y 70.
QRect FirstStartGeometry(QSize content, QRect available) {
    const QSize size = content.boundedTo(available.size());
    return QRect(available.x() + (available.width() - size.width()) / 2,
                 available.y() + (available.height() - size.height()) / 2, size.width(), size.height());
}

void StoreWindowPlacement(ProgramSettings& s, int state, int left, int top, int width, int height, int splitterLeft) {
    s.MDIState = QString::number(state).left(1);
    if (state == 0) {
        s.MDIHeight = PixelsToTwips(height);
        s.MDIWidth = PixelsToTwips(width);
        s.MDITop = PixelsToTwips(top);
        s.MDILeft = PixelsToTwips(left);
    }
    s.SplitterLeft = PixelsToTwips(splitterLeft);
    // State 1 is stored as "0", after the size of a normal window was skipped.
    if (state == 1) s.MDIState = "0";
}

}  // namespace kv
