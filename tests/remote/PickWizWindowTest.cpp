// The Pick Sheet Wizard's own window, driven through its controls as a player uses it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "RemoteFixtures.h"
#include "core/RemotePicksFile.h"
#include "remote/RemoteStartup.h"
#include "remote/ui/PickWiz.h"

namespace kv::remote {
namespace {

using kv::test::ClickOption;
using test::TempFolder;
using test::TestPool;

// A wizard over a demo pool of `size` teams, open and active as it is over the main window.
struct OpenWizard {
    explicit OpenWizard(int size, const QString& mode = kModeNetwork) : pool(size) {
        state.RemoteMode = mode;
        state.ProgramFolder = ProgramFolderPath(folder.Path());
        wizard = std::make_unique<PickWiz>(pool.ctx, state, folder.Path("mypicks.kvp"),
                                           [] { return QDateTime(QDate(2002, 3, 14), QTime(14, 5, 9)); });
        wizard->open();
        wizard->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
    }
    TempFolder folder;
    TestPool pool;
    RemoteState state;
    std::unique_ptr<PickWiz> wizard;

    template <class T>
    T* Child(const QString& name) const {
        T* child = wizard->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QPushButton* Next() const { return Child<QPushButton>("BUT_Next"); }
    QRadioButton* Team(int frame, int side) const {
        return Child<QRadioButton>(QString("Game%1Team%2").arg(frame).arg(side));
    }
    bool OnPickPage() const { return Child<QWidget>("Picture3")->isVisible(); }
    // Answers every game shown with its first team, except the frames in `skip`.
    void Answer(QList<int> skip = {}) const {
        for (int j = 1; j <= 8; ++j)
            if (!skip.contains(j) && Team(j, 1)->isVisible() && Team(j, 1)->isEnabled()) ClickOption(Team(j, 1));
    }
    // What the player sees of the page: its title and the selection of every frame (0, 1, 2).
    QList<int> Selections() const {
        QList<int> out;
        for (int j = 1; j <= 8; ++j) out << (Team(j, 1)->isChecked() ? 1 : Team(j, 2)->isChecked() ? 2 : 0);
        return out;
    }
    // Where the buttons stand in the window, once the pending layout has run.
    QList<QRect> ButtonPlaces() const {
        QApplication::processEvents();
        QList<QRect> places{QRect(QPoint(), wizard->size())};
        for (const char* name : {"BUT_Exit", "BUT_Back", "BUT_Next"}) {
            auto* b = Child<QPushButton>(name);
            places << QRect(b->mapTo(wizard.get(), QPoint()), b->size());
        }
        return places;
    }
};

// A failed check keeps every selection of the page and puts the focus on the first game that
// has no pick.
TEST(PickWizWindowTest, AFailedPageCheckKeepsThePicksAndFocusesTheFirstGameWithout) {
    const struct {
        int size;
        QList<int> skip;  // frames left without a pick
        QString message;
    } cases[] = {
        {64, {5}, "You must make a selection for every game."},
        {64, {1, 8}, "You must make a selection for every game."},
        {16, {8}, "You must make a selection for every game."},
        {4, {2}, "You must make a selection for every game."},
        {2, {1}, "You must make a selection for this game."},
    };
    for (const auto& c : cases) {
        const std::string name = QString("size %1, skipped %2").arg(c.size).arg(c.skip.first()).toStdString();
        OpenWizard w(c.size);
        QTest::mouseClick(w.Next(), Qt::LeftButton);
        QTest::keyClicks(w.Child<QLineEdit>("PlayerID"), "Ann");
        QTest::mouseClick(w.Next(), Qt::LeftButton);
        ASSERT_TRUE(w.OnPickPage()) << name;
        const QString title = w.Child<QLabel>("RegionRound")->text();
        w.Answer(c.skip);
        const int games = c.size == 64 || c.size == 16 ? 8 : c.size == 4 ? 2 : 1;
        QList<int> expected;
        for (int j = 1; j <= 8; ++j) expected << (j <= games && !c.skip.contains(j) ? 1 : 0);
        ASSERT_EQ(w.Selections(), expected) << name;

        QTest::mouseClick(w.Next(), Qt::LeftButton);
        EXPECT_EQ(w.pool.ui.BoxTexts(), QStringList{c.message}) << name;
        EXPECT_EQ(w.Selections(), expected) << name;
        EXPECT_TRUE(w.OnPickPage()) << name;
        EXPECT_EQ(w.Child<QLabel>("RegionRound")->text(), title) << name;
        EXPECT_EQ(QApplication::focusWidget(), w.Team(c.skip.first(), 1)) << name;

        // The missing picks made, the page goes on, and comes back as the player left it.
        for (int j : c.skip) {
            ClickOption(w.Team(j, 2));
            expected[j - 1] = 2;
        }
        QTest::mouseClick(w.Next(), Qt::LeftButton);
        EXPECT_EQ(w.pool.ui.BoxTexts().size(), 1) << name;
        EXPECT_TRUE(!w.OnPickPage() || w.Child<QLabel>("RegionRound")->text() != title) << name;
        QTest::mouseClick(w.Child<QPushButton>("BUT_Back"), Qt::LeftButton);
        EXPECT_EQ(w.Child<QLabel>("RegionRound")->text(), title) << name;
        EXPECT_EQ(w.Selections(), expected) << name;
    }
}

// The window keeps one size, and its buttons their places, on every page of the run.
TEST(PickWizWindowTest, TheButtonsStayPutOnEveryPage) {
    for (int size : {64, 16}) {
        for (const QString& mode : {kModeNetwork, kModeOther}) {
            const std::string name = QString("size %1, mode %2").arg(size).arg(mode).toStdString();
            OpenWizard w(size, mode);
            const QList<QRect> places = w.ButtonPlaces();
            int pages = 1;
            const auto nextPage = [&] {
                QTest::mouseClick(w.Next(), Qt::LeftButton);
                ++pages;
                EXPECT_EQ(w.ButtonPlaces(), places) << name << ", page " << pages;
            };
            nextPage();
            QTest::keyClicks(w.Child<QLineEdit>("PlayerID"), "Ann");
            nextPage();
            for (int guard = 0; guard < 20 && w.OnPickPage(); ++guard) {
                w.Answer();
                nextPage();
            }
            QTest::keyClicks(w.Child<QLineEdit>("TotalPoints"), "141");
            nextPage();
            EXPECT_EQ(pages, size == 64 ? 16 : 8) << name;
            EXPECT_TRUE(w.pool.ui.BoxTexts().isEmpty()) << name;
            // And back again through every page.
            for (int guard = 0; guard < 20 && w.Child<QPushButton>("BUT_Back")->isEnabled(); ++guard) {
                QTest::mouseClick(w.Child<QPushButton>("BUT_Back"), Qt::LeftButton);
                EXPECT_EQ(w.ButtonPlaces(), places) << name;
            }
        }
    }
}

// Enter, wherever the focus is, presses the button that goes forward: a whole entry made with
// the keyboard's Enter and clicks on the teams only.
TEST(PickWizWindowTest, EnterGoesForwardOnEveryPage) {
    OpenWizard w(16, kModeOther);
    const auto enter = [&] {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_NE(QApplication::focusWidget(), w.Child<QPushButton>("BUT_Exit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(w.wizard->isVisible());
    };
    enter();
    EXPECT_TRUE(w.Child<QWidget>("Picture2")->isVisible());
    QTest::keyClicks(w.Child<QLineEdit>("PlayerID"), "Ann");
    enter();
    QStringList pages;
    for (int guard = 0; guard < 10 && w.OnPickPage(); ++guard) {
        pages << w.Child<QLabel>("RegionRound")->text();
        w.Answer();
        enter();
    }
    EXPECT_EQ(pages.size(), 4);
    QTest::keyClicks(w.Child<QLineEdit>("TotalPoints"), "141");
    enter();
    EXPECT_TRUE(w.Child<QWidget>("Picture6")->isVisible());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(w.wizard->Saved());
    EXPECT_EQ(w.pool.ui.BoxTexts().size(), 1);
    EXPECT_EQ(QFileInfo(w.folder.Path("mypicks.kvp")).size(), 700);
}

// A name in letters the pool's code page lacks is refused as it is typed, each letter with a
// message that says so; a name in letters it has is saved and read back exactly.
TEST(PickWizWindowTest, ANameThePoolCannotStoreIsRefusedWithAMessage) {
    OpenWizard w(16, kModeOther);
    w.Next()->click();
    auto* id = w.Child<QLineEdit>("PlayerID");
    const QString cyrillic = QString::fromUtf8("\u0418\u0432\u0430\u043d\u043e\u0432,\u041f\u0451\u0442\u0440");
    kv::test::TypeKeys(id, cyrillic);
    EXPECT_EQ(id->text(), ",");
    const QStringList boxes = w.pool.ui.BoxTexts();
    ASSERT_EQ(boxes.size(), 10);
    EXPECT_EQ(boxes.first(), QString::fromUtf8("The character '\u0418' cannot be stored in this pool and was not "
                                               "entered.\n\nA pool keeps its names and texts in the Western "
                                               "European character set (Windows-1252) only."));
    EXPECT_TRUE(boxes.last().startsWith(QString::fromUtf8("The character '\u0440' cannot be stored")));

    const QString latin = QString::fromUtf8("\u00d1\u00fa\u00f1ez,In\u00e9s");
    id->clear();
    kv::test::TypeKeys(id, latin);
    EXPECT_EQ(id->text(), latin);
    w.Next()->click();
    for (int guard = 0; guard < 10 && w.OnPickPage(); ++guard) {
        w.Answer();
        w.Next()->click();
    }
    QTest::keyClicks(w.Child<QLineEdit>("TotalPoints"), "141");
    w.Next()->click();
    w.Next()->click();
    ASSERT_TRUE(w.wizard->Saved()) << w.pool.ui.BoxTexts().join("|").toStdString();
    const std::optional<RemotePicks> saved = ReadRemotePicks(kv::test::ReadAll(w.folder.Path("mypicks.kvp")));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->record.PlayerID.Trimmed(), latin);
    EXPECT_EQ(saved->header.PlayerID.Trimmed(), latin);
    EXPECT_EQ(w.pool.ui.BoxTexts().size(), 11);  // the one box after the save
}

}  // namespace
}  // namespace kv::remote
