#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "core/Mail.h"

namespace kv {
namespace {

TEST(Mail, PlainAddresses) {
    const struct {
        const char* address;
        bool plain;
    } cases[] = {{"ann@example.com", true},      {"a.b+c@mail.example.org", true}, {"", false},
                 {"ann", false},                 {"@example.com", false},          {"ann@", false},
                 {"a@b@c", false},               {"ann smith@example.com", false}, {"ann@example.com?cc=x@y", false},
                 {"ann@example.com&bcc=x", false}, {"ann@ex\nample.com", false},   {"a%40b@example.com", false}};
    for (const auto& c : cases) EXPECT_EQ(IsPlainMailAddress(c.address), c.plain) << c.address;
}

TEST(Mail, TheMailTypeDecidesTheWay) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);

    ctx.settings.MailType = "0";
    SendPlayerMail(ctx, "ann@example.com");
    EXPECT_EQ(ui.warningsShown, QStringList({"NOMAIL"}));
    ctx.settings.MailWarning = "N";
    SendPlayerMail(ctx, "ann@example.com");
    EXPECT_EQ(ui.warningsShown.size(), 1);

    ctx.settings.MailType = "1";
    SendPlayerMail(ctx, " a+b@example.com ");
    EXPECT_EQ(ui.openedTargets, QStringList({"mailto:a%2Bb@example.com"}));

    ctx.settings.MailType = "2";
    SendPlayerMail(ctx, "ann@example.com");
    ASSERT_EQ(ui.startedPrograms.size(), 1);
    EXPECT_EQ(ui.startedPrograms[0].first, "xdg-email");
    EXPECT_EQ(ui.startedPrograms[0].second, QStringList({"ann@example.com"}));

    ui.startResult = false;
    SendPlayerMail(ctx, "ann@example.com");
    EXPECT_EQ(ui.LastBox().title, "Korvalt Pro Error");

    // An address that would change the link is refused, whatever the way.
    ctx.settings.MailType = "1";
    SendPlayerMail(ctx, "ann@example.com?body=x");
    EXPECT_EQ(ui.LastBox().text, "The E-mail address ann@example.com?body=x is not valid, so no message was sent.");
    EXPECT_EQ(ui.openedTargets.size(), 1);
    EXPECT_EQ(ui.statusTexts.last().second, " Ready");
}

}  // namespace
}  // namespace kv
