/*
 * Tests of the FTP settings window and the deploy-by-email window against a pool's FTP fields and
 * a SecretStore file in a temporary folder. SetUp fills every FTP field, including a host with
 * trailing spaces and a PDF flag that is neither Y nor N. Each test builds a fresh window on the
 * same context, clicks its controls and buttons, then reads the pool's fields, PoolChanged, the
 * message boxes and the secret store. Ok is expected to write values back, Cancel to leave
 * everything as it was.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "platform/SecretStore.h"
#include "web/ui/frmDeployEmail.h"
#include "web/ui/frmFTP.h"

namespace kv {
namespace {

class MailUploadWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FtpSettingsFields& f = ctx.pool.Setup.FtpSettings;
        // The trailing spaces must not show in the host box.
        f.Host.Set("ftp.example.com   ");
        f.User.Set("pat");
        f.Password.Set("s3cret");
        f.RemoteDirectory.Set("pool");
        f.UploadMode.Set("C");
        // The refused chunk-size cases expect this value to be unchanged after Ok.
        f.ChunkSize = 2048;
        // Action 0 is the list entry shown as "Never Use FTP".
        f.Action = 0;
        f.ApplyWebReports.Set("Y");
        // A flag other than "Y" shows unchecked and is stored as "N" when Ok is clicked.
        f.ApplyPdf.Set("X");  // neither Y nor N
        f.RelatedUrl.Set("https://pool.example.com");
        f.Launch.Set("Y");
    }

    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
    SecretStore secrets{folder.Path("secrets.ini")};
};

TEST_F(MailUploadWindowsTest, FtpWindowLoadsTheSettings) {
    frmFTP w(ctx, secrets);
    EXPECT_EQ(w.windowTitle(), "FTP Manager");
    EXPECT_EQ(w.txtHostName->text(), "ftp.example.com");
    EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.txtPassword->maxLength(), 50);
    EXPECT_TRUE(w.rbInChunks->isChecked());
    EXPECT_EQ(w.txtChunkSize->text(), "2048");
    EXPECT_EQ(w.lbFTPAction->currentText(), "Never Use FTP");
    EXPECT_TRUE(w.AppliesWeb->isChecked());
    EXPECT_FALSE(w.AppliesPDF->isChecked());
    EXPECT_TRUE(w.txtRelatedURL->isEnabled());
}

// ChunkSizeProblem gives the message for a text, or an empty one when accepted. "1023" and "-5"
// are numbers below the 1024 floor, "abc" and an empty box are not numbers, and "1024" shows the
// floor is allowed. Each case builds a new window, so no text carries over.
TEST_F(MailUploadWindowsTest, ChunkSizeIsChecked) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"1023", "Chunk Size must be at least 1024 bytes."},
                 {"abc", "Chunk Size must be numeric"},
                 {"", "Chunk Size must be numeric"},
                 {"-5", "Chunk Size must be at least 1024 bytes."},
                 {"1024", ""},
                 {"99999", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChunkSizeProblem(c.text), c.message) << c.text;
        frmFTP w(ctx, secrets);
        w.txtChunkSize->setText(c.text);
        w.BUT_Ok->click();
        if (*c.message) {
            EXPECT_EQ(ui.LastBox().text, c.message);
            EXPECT_NE(w.result(), QDialog::Accepted) << c.text;
            EXPECT_EQ(ctx.pool.Setup.FtpSettings.ChunkSize, 2048);
        } else {
            EXPECT_EQ(w.result(), QDialog::Accepted) << c.text;
            EXPECT_EQ(ctx.pool.Setup.FtpSettings.ChunkSize, QString(c.text).toInt());
        }
    }
}

TEST_F(MailUploadWindowsTest, OkStoresAndMarksChangesOnly) {
    {
        // No change: the values are stored trimmed, the pool stays unchanged; a flag that was
        // neither Y nor N becomes N.
        frmFTP w(ctx, secrets);
        w.BUT_Ok->click();
        EXPECT_FALSE(ctx.pool.PoolChanged);
        // The host is stored trimmed and then padded to the field's 100 characters.
        EXPECT_EQ(ctx.pool.Setup.FtpSettings.Host.Text(), QString("ftp.example.com").leftJustified(100));
        EXPECT_EQ(ctx.pool.Setup.FtpSettings.ApplyPdf.Trimmed(), "N");
    }
    {
        // Only the Prompt list changes: the pool is changed.
        frmFTP w(ctx, secrets);
        w.lbFTPAction->setCurrentIndex(1);
        w.BUT_Ok->click();
        EXPECT_TRUE(ctx.pool.PoolChanged);
        EXPECT_EQ(ctx.pool.Setup.FtpSettings.Action, 1);
    }
    // Reset so that the next block's change is seen on its own.
    ctx.pool.PoolChanged = false;
    {
        // Clearing Launch greys the address but keeps and stores its text.
        frmFTP w(ctx, secrets);
        // Clearing Launch greys the address box, but Ok still stores its text along with Launch
        // "N" and the all-at-once mode "A".
        w.cbLaunchIt->click();
        EXPECT_FALSE(w.txtRelatedURL->isEnabled());
        w.rbAllAtOnce->click();
        w.BUT_Ok->click();
        EXPECT_TRUE(ctx.pool.PoolChanged);
        EXPECT_EQ(ctx.pool.Setup.FtpSettings.Launch.Trimmed(), "N");
        EXPECT_EQ(ctx.pool.Setup.FtpSettings.UploadMode.Trimmed(), "A");
        EXPECT_EQ(ctx.pool.Setup.FtpSettings.RelatedUrl.Trimmed(), "https://pool.example.com");
    }
    {
        // Cancel stores nothing.
        frmFTP w(ctx, secrets);
        w.txtHostName->setText("other.example.com");
        w.BUT_Cancel->click();
        EXPECT_EQ(ctx.pool.Setup.FtpSettings.Host.Trimmed(), "ftp.example.com");
    }
}

TEST_F(MailUploadWindowsTest, ThePasswordGoesIntoTheSecretStore) {
    frmFTP w(ctx, secrets);
    w.txtUserName->setText("sam");
    w.txtPassword->setText("n3w-pass");
    w.BUT_Ok->click();
    // The password is kept under the trimmed host and the new user name. The store file must be
    // readable and writable by its owner alone and must not hold the password as plain text.
    EXPECT_EQ(secrets.Get(kFtpSecret, {"ftp.example.com", "sam"}), "n3w-pass");
    EXPECT_EQ(QFile::permissions(secrets.Path()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_FALSE(test::ReadAll(secrets.Path()).contains("n3w-pass"));
}

// A stored " " checks RB_AttachRemote. In each case Cancel must leave the stored method unchanged
// with Confirmed false, and a second window with Ok stores the clicked method and marks the pool
// changed; PoolChanged is reset each time so the check belongs to that case.
TEST_F(MailUploadWindowsTest, DeployEmailWindowChoosesTheMethod) {
    const struct {
        const char* stored;
        const char* checked;
        const char* click;
        const char* expected;
    } cases[] = {{"W", "RB_UseWebDeploy", "RB_AttachRemote", "A"},
                 {"L", "RB_AttachLink", "RB_UseWebDeploy", "W"},
                 {" ", "RB_AttachRemote", "RB_AttachLink", "L"}};
    for (const auto& c : cases) {
        ctx.pool.Setup.EmailDeployMethod.Set(c.stored);
        ctx.pool.PoolChanged = false;
        frmDeployEmail w(ctx);
        EXPECT_EQ(w.windowTitle(), "Deploy via Email");
        EXPECT_TRUE(w.findChild<QRadioButton*>(c.checked)->isChecked()) << c.stored;
        w.findChild<QRadioButton*>(c.click)->click();
        w.BUT_Cancel->click();
        EXPECT_FALSE(w.Confirmed());
        EXPECT_EQ(ctx.pool.Setup.EmailDeployMethod.Trimmed(), QString(c.stored).trimmed());
        frmDeployEmail again(ctx);
        again.findChild<QRadioButton*>(c.click)->click();
        again.BUT_Ok->click();
        EXPECT_TRUE(again.Confirmed());
        EXPECT_TRUE(ctx.pool.PoolChanged);
        EXPECT_EQ(ctx.pool.Setup.EmailDeployMethod.Trimmed(), c.expected);
    }
    frmDeployEmail w(ctx);
    // Details sets the context's help topic and opens one help page.
    w.BUT_Details->click();
    EXPECT_EQ(ctx.iface.HelpContextID, 186);
    EXPECT_EQ(ui.helpPages.size(), 1);
}

}  // namespace
}  // namespace kv
