#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "core/HelpTopics.h"

namespace kv {
namespace {

const QString kHelpFolder = QStringLiteral(KV_SOURCE_DATA "/help/");

QString ReadPage(const QString& name) {
    QFile file(kHelpFolder + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QString Plain(QString html) {
    html.remove(QRegularExpression("<[^>]*>"));
    return html.replace("&amp;", "&").replace("&gt;", ">").replace("&lt;", "<").simplified();
}

// The text of the first element of a kind, tags removed; empty when there is none.
QString First(const QString& page, const QString& tag) {
    const QRegularExpression element("<" + tag + "(?:\\s[^>]*)?>(.*?)</" + tag + ">",
                                     QRegularExpression::DotMatchesEverythingOption);
    return Plain(element.match(page).captured(1));
}

QStringList Links(const QString& page) {
    QStringList out;
    auto it = QRegularExpression("href=\"([^\"]*)\"").globalMatch(page);
    while (it.hasNext()) out << it.next().captured(1);
    return out;
}

// Every topic of the table has its page: titled as the table says, with a body of its own, a
// way back to the contents, and a line in the contents.
TEST(HelpTopics, EveryTopicHasATitledPageListedInTheContents) {
    const QString index = ReadPage("index.html");
    ASSERT_FALSE(index.isEmpty());
    const QStringList indexLinks = Links(index);
    for (const help::TopicEntry& entry : help::kTopics) {
        const QString name = QString::number(entry.topic) + ".html";
        SCOPED_TRACE(name.toStdString());
        const QString page = ReadPage(name);
        ASSERT_FALSE(page.isEmpty()) << "no page for " << entry.openedBy;
        EXPECT_EQ(First(page, "title"), QString::fromUtf8(entry.title));
        EXPECT_EQ(First(page, "h1"), QString::fromUtf8(entry.title));
        QString body = page.section("</h1>", 1);
        body = body.left(body.indexOf("<a href=\"index.html\""));
        EXPECT_GE(Plain(body).size(), 80) << "the page says next to nothing";
        EXPECT_TRUE(Links(page).contains("index.html"));
        EXPECT_TRUE(indexLinks.contains(name)) << "not in the contents";
    }
}

// Pages are read offline in the program's help window: a link leads to a page of the help
// folder or to a guide of the docs folder beside it (installed beside the help, reached through
// data/docs in this tree), never elsewhere or to a file that is not there, and nothing is loaded
// from elsewhere.
TEST(HelpTopics, PagesLinkOnlyToPagesOfTheHelpFolderAndTheGuides) {
    const QStringList pages = QDir(kHelpFolder).entryList({"*.html"}, QDir::Files);
    const QStringList guides = QDir(kHelpFolder + "../docs").entryList({"*.md"}, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    ASSERT_TRUE(pages.contains("helponhelp.html"));
    ASSERT_TRUE(guides.contains("organiser-guide.md"));
    for (const QString& name : pages) {
        SCOPED_TRACE(name.toStdString());
        const QString page = ReadPage(name);
        EXPECT_FALSE(First(page, "title").isEmpty());
        EXPECT_FALSE(page.contains("src=", Qt::CaseInsensitive));
        for (const QString& link : Links(page)) {
            const bool guide = link.startsWith("../docs/") && guides.contains(link.mid(8));
            EXPECT_TRUE(pages.contains(link) || guide) << link.toStdString();
        }
    }
}

// The contents lists a topic once, under one area heading.
TEST(HelpTopics, TheContentsListsEachTopicOnce) {
    const QStringList links = Links(ReadPage("index.html"));
    QSet<QString> seen;
    for (const QString& link : links) {
        if (link == "helponhelp.html" || link.startsWith("../docs/")) continue;
        EXPECT_FALSE(seen.contains(link)) << link.toStdString();
        seen.insert(link);
    }
    EXPECT_EQ(seen.size(), static_cast<qsizetype>(std::size(help::kTopics)));
}

}  // namespace
}  // namespace kv
