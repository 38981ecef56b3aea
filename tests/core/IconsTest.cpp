// The programs' pictures: the desktop theme's where it has the name, else the built-in one, and the
// suite's own icon on every window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include "TestSupport.h"
#include "core/ui/Icons.h"

namespace kv {
namespace {

using test::TempFolder;

QStringList iconWarnings;
QtMessageHandler previous = nullptr;
void RecordIconWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && QString(context.category) == kIconsLogCategory) {
        iconWarnings << message;
        return;
    }
    if (previous) previous(type, context, message);
}

QImage Picture(const QIcon& icon, int size = 24) {
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A desktop icon theme of its own in a temporary folder, with two red pictures, made the
// current theme for the test's life.
class IconsTest : public ::testing::Test {
protected:
    TempFolder folder;
    QString theme = QIcon::themeName();
    QStringList themeFolders = QIcon::themeSearchPaths();

    void SetUp() override {
        const QString dir = folder.Path("themes/kvtest/24x24/actions");
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(test::WriteAll(folder.Path("themes/kvtest/index.theme"),
                                   "[Icon Theme]\nName=kvtest\nDirectories=24x24/actions\n\n"
                                   "[24x24/actions]\nSize=24\nType=Fixed\n"));
        QImage red(24, 24, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::red);
        for (const char* name : {"document-new", "kv-only-in-the-theme"}) {
            QByteArray png;
            QBuffer buffer(&png);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && red.save(&buffer, "PNG"));
            ASSERT_TRUE(test::WriteAll(dir + "/" + name + ".png", png));
        }
        QIcon::setThemeSearchPaths({folder.Path("themes")});
        QIcon::setThemeName("kvtest");
        iconWarnings.clear();
        previous = qInstallMessageHandler(RecordIconWarnings);
    }
    void TearDown() override {
        qInstallMessageHandler(previous);
        QIcon::setThemeName(theme);
        QIcon::setThemeSearchPaths(themeFolders);
    }
};

TEST_F(IconsTest, TheThemesPictureWhereItHasTheNameElseTheBuiltInOne) {
    QImage red(24, 24, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    const struct {
        const char* name;
        bool inTheme;
        bool builtIn;
    } cases[] = {
        {"document-new", true, true},
        {"document-save", false, true},
        {"kv-only-in-the-theme", true, false},
        {"kv-nowhere", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iconWarnings.clear();
        const QIcon icon = ThemeIcon(c.name);
        EXPECT_EQ(BuiltInIcon(c.name).isNull(), !c.builtIn);
        if (c.inTheme) {
            EXPECT_EQ(Picture(icon), red);
        } else if (c.builtIn) {
            EXPECT_EQ(Picture(icon), QImage(QString(":/kv/icons/24/%1.png").arg(c.name))
                                         .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        } else {
            EXPECT_TRUE(icon.isNull());
        }
        // A name the programs have no picture of is reported, so that the tests catch it.
        EXPECT_EQ(iconWarnings.size(), c.builtIn ? 0 : 1) << iconWarnings.join('\n').toStdString();
    }
}

// The built-in picture comes in the sizes a tree line, a toolbar and a large button ask for.
TEST_F(IconsTest, BuiltInPicturesComeInTheirSizes) {
    const QIcon icon = BuiltInIcon("folder");
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 24, 48}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(
            Picture(icon, size),
            QImage(QString(":/kv/icons/%1/folder.png").arg(size)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

// The suite's icon is the picture the desktop entries name (installed as the theme icon
// "kvpool"), and every window made after the program sets it up carries it.
TEST_F(IconsTest, EveryWindowCarriesTheSuitesIcon) {
    const QImage suite = Picture(SuiteIcon(), 64);
    ASSERT_FALSE(SuiteIcon().isNull());
    EXPECT_EQ(suite, Picture(QIcon(test::SourceDataDir() + "/icons/kvpool.svg"), 64));
    QImage blank(64, 64, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_NE(suite, blank) << "the icon drew nothing (is Qt's SVG icon plugin missing?)";

    UseSuiteIconForEveryWindow();
    QDialog dialog;
    QWidget window;
    const QImage dialogIcon = Picture(dialog.windowIcon(), 64);
    const QImage windowIcon = Picture(window.windowIcon(), 64);
    QApplication::setWindowIcon(QIcon());
    EXPECT_EQ(dialogIcon, suite);
    EXPECT_EQ(windowIcon, suite);
}

}  // namespace
}  // namespace kv
