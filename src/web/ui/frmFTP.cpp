/*
 * Dialog for editing the pool's FTP settings: it builds the prompt combo box, the host, login and
 * folder boxes, the Applies To check boxes and the transfer mode group. LoadFTP then fills them
 * from the pool before any change signal is connected. After that, every edit or click goes
 * through Changed, which records a change unless loading is in progress. Ok validates the chunk
 * size first, then SaveFTP copies all controls into the pool and KeepFtpPassword is called; the
 * pool is flagged changed only when changed_ was set. Cancel rejects and leaves the pool as it
 * was.
 */
#include "web/ui/frmFTP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/PoolSecrets.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"
#include "platform/SecretStore.h"

namespace kv {

namespace {

// Shared by every box. The length becomes QLineEdit's maximum length, so typed, pasted or loaded
// text beyond it is cut off.
QLineEdit* Edit(const char* name, int length, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(length);
    SelectTextOnFocus(e);
    return e;
}

// A box whose text the pool keeps (the site, the login, the folders).
QLineEdit* PoolEdit(const char* name, int length, QWidget* parent, Interface& iface) {
    QLineEdit* e = Edit(name, length, parent);
    RestrictToField(e, length, iface);
    return e;
}

QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

}  // namespace

// Checks the chunk size text after trimming surrounding spaces. Text that toLongLong cannot parse,
// including an empty box, gives the numeric message, and a value below 1024 gives the minimum
// message. For example "512" fails the minimum, while " 2048 " passes and yields the empty string,
// which OkClicked treats as no problem.
QString ChunkSizeProblem(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) return QStringLiteral("Chunk Size must be numeric");
    if (value < 1024) return QStringLiteral("Chunk Size must be at least 1024 bytes.");
    return {};
}

frmFTP::frmFTP(AppContext& ctx, SecretStore& secrets, QWidget* parent) : QDialog(parent), ctx_(ctx), secrets_(secrets) {
    setObjectName("frmFTP");
    SetWindowHelpTopic(this, ctx.iface, help::FtpManager);
    setWindowTitle("FTP Manager");
    lbFTPAction = new QComboBox(this);
    lbFTPAction->setObjectName("lbFTPAction");
    txtHostName = PoolEdit("txtHostName", 100, this, ctx.iface);
    txtUserName = PoolEdit("txtUserName", 50, this, ctx.iface);
    txtPassword = PoolEdit("txtPassword", 50, this, ctx.iface);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtRemoteDirectory = PoolEdit("txtRemoteDirectory", 100, this, ctx.iface);
    txtRemoteScriptDirectory = PoolEdit("txtRemoteScriptDirectory", 100, this, ctx.iface);
    cbLaunchIt = Check("cbLaunchIt", "Launch After Uploading", this);
    txtRelatedURL = PoolEdit("txtRelatedURL", 100, this, ctx.iface);
    auto* applies = new QGroupBox("Applies To", this);
    AppliesWeb = Check("AppliesWeb", "Web Report Files", applies);
    AppliesPDF = Check("AppliesPDF", "PDF Report Files", applies);
    AppliesExport = Check("AppliesExport", "Export Files", applies);
    AppliesWebDeploy = Check("AppliesWebDeploy", "Deploy via Web Files", applies);
    AppliesWebSite = Check("AppliesWebSite", "Web Site Files", applies);
    auto* mode = new QGroupBox("Transfer Mode", this);
    rbAllAtOnce = new QRadioButton("Upload Files All At Once", mode);
    rbAllAtOnce->setObjectName("rbAllAtOnce");
    rbInChunks = new QRadioButton("Upload Files In Chunks", mode);
    rbInChunks->setObjectName("rbInChunks");
    // The chunk size box takes at most five characters, so the largest value that can be typed is
    // 99999.
    txtChunkSize = Edit("txtChunkSize", 5, mode);
    GiveBoxVoice(txtChunkSize, ctx.iface);
    BUT_Ok = new QPushButton("&Ok", this);
    BUT_Ok->setObjectName("BUT_Ok");
    BUT_Ok->setDefault(true);
    BUT_Cancel = new QPushButton("&Cancel", this);
    BUT_Cancel->setObjectName("BUT_Cancel");
    BU_Help = new QPushButton("&Help", this);
    BU_Help->setObjectName("BU_Help");

    auto* form = new QFormLayout;
    form->addRow("Prompt:", lbFTPAction);
    form->addRow("Host Name:", txtHostName);
    form->addRow("User Name:", txtUserName);
    form->addRow("Password:", txtPassword);
    form->addRow("Report Directory:", txtRemoteDirectory);
    form->addRow("Script Directory:", txtRemoteScriptDirectory);
    form->addRow(cbLaunchIt);
    form->addRow("Report URL:", txtRelatedURL);
    auto* appliesLayout = new QVBoxLayout(applies);
    for (QCheckBox* c : {AppliesWeb, AppliesPDF, AppliesExport, AppliesWebDeploy, AppliesWebSite})
        appliesLayout->addWidget(c);
    auto* modeLayout = new QFormLayout(mode);
    modeLayout->addRow(rbAllAtOnce);
    modeLayout->addRow(rbInChunks);
    modeLayout->addRow("Chunk Size:", txtChunkSize);
    auto* groups = new QHBoxLayout;
    groups->addWidget(applies);
    groups->addWidget(mode);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BUT_Ok);
    buttons->addWidget(BUT_Cancel);
    buttons->addWidget(BU_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // LoadFTP runs before the textChanged and clicked connections are made, so filling the boxes
    // cannot mark the dialog changed; loading_ also guards this inside Changed.
    LoadFTP();
    for (QLineEdit* e : {txtHostName, txtUserName, txtPassword, txtRemoteDirectory, txtRemoteScriptDirectory,
                         txtRelatedURL, txtChunkSize})
        connect(e, &QLineEdit::textChanged, this, [this] { Changed(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rbAllAtOnce, rbInChunks, AppliesWeb, AppliesPDF,
                                                                      AppliesExport, AppliesWebDeploy, AppliesWebSite})
        connect(b, &QAbstractButton::clicked, this, [this] { Changed(); });
    // Launch has its own handler because, besides marking a change, it enables the Report URL box
    // only while launching is on. clicked fires for user clicks only, not for setChecked in
    // LoadFTP.
    connect(cbLaunchIt, &QCheckBox::clicked, this, [this](bool on) {
        if (loading_) return;
        changed_ = true;
        txtRelatedURL->setEnabled(on);
    });
    connect(BUT_Ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(BUT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BU_Help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
}

void frmFTP::Changed() {
    if (!loading_) changed_ = true;
}

// Sets loading_ for its whole run and clears changed_, so a load starts from an unchanged state.
void frmFTP::LoadFTP() {
    loading_ = true;
    changed_ = false;
    const FtpSettingsFields& f = ctx_.pool.Setup.FtpSettings;
    txtHostName->setText(f.Host.Trimmed());
    txtUserName->setText(f.User.Trimmed());
    txtPassword->setText(f.Password.Trimmed());
    txtRemoteDirectory->setText(f.RemoteDirectory.Trimmed());
    txtRemoteScriptDirectory->setText(f.RemoteScriptDirectory.Trimmed());
    txtRelatedURL->setText(f.RelatedUrl.Trimmed());
    (f.UploadMode.Trimmed() == "C" ? rbInChunks : rbAllAtOnce)->setChecked(true);
    txtChunkSize->setText(QString::number(f.ChunkSize));
    // Items are appended rather than replaced, so a second LoadFTP would repeat the list; the
    // constructor calls it once.
    lbFTPAction->addItems({"Never Use FTP", "Always Prompt FTP", "Always Use FTP"});
    // A stored action outside 0..2 leaves the combo box with no selection (index -1), and SaveFTP
    // then leaves the stored action as it is.
    lbFTPAction->setCurrentIndex(f.Action >= 0 && f.Action <= 2 ? f.Action : -1);
    // Each Applies flag is checked only when its stored text is exactly "Y" after trimming.
    AppliesWeb->setChecked(f.ApplyWebReports.Trimmed() == "Y");
    AppliesPDF->setChecked(f.ApplyPdf.Trimmed() == "Y");
    AppliesExport->setChecked(f.ApplyExport.Trimmed() == "Y");
    AppliesWebDeploy->setChecked(f.ApplyDeployViaWeb.Trimmed() == "Y");
    AppliesWebSite->setChecked(f.ApplyWebSite.Trimmed() == "Y");
    cbLaunchIt->setChecked(f.Launch.Trimmed() == "Y");
    // The URL box starts enabled only when the loaded Launch flag is on, the same rule the
    // cbLaunchIt handler applies on clicks.
    txtRelatedURL->setEnabled(cbLaunchIt->isChecked());
    loading_ = false;
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Writes every control back, trimmed, whether or not it was edited. The changed_ flag in
// OkClicked, not this method, decides whether the pool is marked changed.
void frmFTP::SaveFTP() {
    FtpSettingsFields& f = ctx_.pool.Setup.FtpSettings;
    f.Host.Set(txtHostName->text().trimmed());
    f.User.Set(txtUserName->text().trimmed());
    f.Password.Set(txtPassword->text().trimmed());
    f.RemoteDirectory.Set(txtRemoteDirectory->text().trimmed());
    f.RemoteScriptDirectory.Set(txtRemoteScriptDirectory->text().trimmed());
    f.UploadMode.Set(rbInChunks->isChecked() ? "C" : "A");
    // From OkClicked the text has already passed ChunkSizeProblem. If this is called directly with
    // text that cannot be parsed, toLongLong yields 0, and 0 is stored.
    f.ChunkSize = static_cast<int32_t>(txtChunkSize->text().trimmed().toLongLong());
    const int action = lbFTPAction->currentIndex();
    // The combo box has no Changed connection, so an action change is detected here. It counts
    // only when a real item is selected and it differs from the stored action.
    if (action >= 0 && action != f.Action) {
        changed_ = true;
        f.Action = static_cast<int16_t>(action);
    }
    f.ApplyWebReports.SetFlag(AppliesWeb->isChecked());
    f.ApplyPdf.SetFlag(AppliesPDF->isChecked());
    f.ApplyExport.SetFlag(AppliesExport->isChecked());
    f.ApplyDeployViaWeb.SetFlag(AppliesWebDeploy->isChecked());
    f.ApplyWebSite.SetFlag(AppliesWebSite->isChecked());
    f.Launch.SetFlag(cbLaunchIt->isChecked());
    f.RelatedUrl.Set(txtRelatedURL->text().trimmed());
}

// The hourglass covers validation and saving, and the default pointer is restored on both the
// failure path and the success path.
void frmFTP::OkClicked() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    const QString problem = ChunkSizeProblem(txtChunkSize->text());
    if (!problem.isEmpty()) {
        ctx_.iface.ShowMessage(problem);
        txtChunkSize->setFocus();
        // On a bad chunk size the dialog stays open with the offending text selected, and nothing
        // is saved.
        txtChunkSize->selectAll();
        ctx_.iface.SetMousePointer(PointerDefault);
        return;
    }
    SaveFTP();
    KeepFtpPassword(ctx_, secrets_);
    // Tested after SaveFTP because SaveFTP may set changed_ when the prompt action changed.
    if (changed_) ctx_.pool.PoolChanged = true;
    ctx_.iface.SetMousePointer(PointerDefault);
    accept();
}

}  // namespace kv
