#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/ui/QtUserInterface.h"
#include "setup/ui/Wizard.h"

namespace kv {
namespace {

// The desktop's help window, wherever it belongs now.
QDialog* HelpWindow() {
    for (QWidget* w : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->windowTitle() == "Help" && dialog->findChild<QTextBrowser*>()) return dialog;
    }
    return nullptr;
}

// The middle of the first link of the page the browser shows, in its window's coordinates.
QPoint FirstLink(QTextBrowser& browser) {
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor()) continue;
            QTextCursor at(browser.document());
            at.setPosition(fragment.position() + fragment.length() / 2);
            return browser.viewport()->mapTo(browser.window(), browser.cursorRect(at).center());
        }
    }
    ADD_FAILURE() << "the page has no link";
    return {};
}

// Help asked from the Setup Wizard, a modal window, is a window the user can work in while the
// wizard waits: a click on a link reaches it through the window system, it comes to the front
// when asked again, and it stays when the wizard closes.
TEST(WizardHelpTest, HelpOverTheModalWizardTakesClicksAndOutlivesIt) {
    test::TempFolder folder;
    QtUserInterface ui;
    AppContext ctx(ui);
    NewPool(ctx);
    WizardHooks hooks;
    hooks.documentsFolder = folder.Path();
    auto wizard = std::make_unique<Wizard>(ctx, 'S', false, 0, hooks);
    wizard->show();
    ASSERT_TRUE(wizard->isModal());
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));

    wizard->findChild<QPushButton*>("BUT_Help")->click();
    QDialog* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    auto* browser = help->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().fileName(), "84.html");
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, FirstLink(*browser));
    EXPECT_EQ(browser->source().fileName(), "index.html");

    wizard->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
    wizard->findChild<QPushButton*>("BUT_Help")->click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_EQ(browser->source().fileName(), "84.html");

    wizard->reject();
    wizard.reset();
    ASSERT_EQ(HelpWindow(), help);
    EXPECT_TRUE(help->isVisible());
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, FirstLink(*browser));
    EXPECT_EQ(browser->source().fileName(), "index.html");
    ui.CloseHelp();
}

}  // namespace
}  // namespace kv
