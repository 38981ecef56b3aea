/*
 * Looks up icons by name, preferring the desktop theme's picture and falling back to the built-in
 * resource pictures at 16, 24 and 48 pixels; it logs names that have no built-in picture.
 */
#include "core/ui/Icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>

namespace kv {

namespace {

Q_LOGGING_CATEGORY(iconsLog, kIconsLogCategory)

// The sizes the pictures are built in at (src/core/ui/icons/<size>/<name>.png).
const int kBuiltInSizes[] = {16, 24, 48};

}  // namespace

QIcon BuiltInIcon(const QString& name) {
    QIcon icon;
    for (int size : kBuiltInSizes) {
        const QString path = QStringLiteral(":/kv/icons/%1/%2.png").arg(size).arg(name);
        // A size with no file is skipped, so the icon may hold fewer sizes, or none at all.
        if (QFileInfo::exists(path)) icon.addFile(path, QSize(size, size));
    }
    return icon;
}

QIcon ThemeIcon(const QString& name) {
    const QIcon builtIn = BuiltInIcon(name);
    if (builtIn.isNull()) qCWarning(iconsLog, "no built-in picture for the icon name %s", qPrintable(name));
    return QIcon::fromTheme(name, builtIn);
}

QIcon SuiteIcon() {
    return QIcon(QStringLiteral(":/kv/icons/kvpool.svg"));
}

void UseSuiteIconForEveryWindow() {
    QApplication::setWindowIcon(SuiteIcon());
}

}  // namespace kv
