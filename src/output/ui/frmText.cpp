/*
 * Implements the editor for a tournament's rules, prizes or news, the kind chosen at construction.
 * FieldsOf maps the kind letter to its text, source and file fields in the pool's TournamentTexts;
 * the constructor loads them, turning stored CR LF into line feeds, and Ok writes them back,
 * turning line feeds into CR LF and trimming. TextSource holds "T" or "F", and EnableTextSource
 * keeps the two radio buttons and the enabled boxes in step with it. Every edit of the file name
 * refreshes a label with the real path the name leads to. The pool is marked unsaved only when a
 * stored field actually changed.
 */
#include "output/ui/frmText.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/Interface.h"
#include "core/LineEnds.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"
#include "platform/PathNames.h"

namespace kv {

namespace {

// The box shows line feeds; the pool stores CR LF.
QString Stored(const QString& boxText) {
    // Example: two lines "a" and "b" are shown as three characters and stored as a, CR, LF, b,
    // four characters, which counts against kMaxText.
    QString t = boxText;
    t.replace(QLatin1Char('\n'), CRLF);
    return t;
}
QString Shown(const QString& stored) {
    QString t = stored;
    // Only full CR LF pairs become line feeds; a lone CR stays as it is.
    t.replace(CRLF, QStringLiteral("\n"));
    return t;
}

struct KindFields {
    FixedText<1000>* text;
    FixedText<1>* source;
    FixedText<250>* file;
};

// Any letter but R, P or N gives three null fields; the constructor then falls back to typed text
// with empty boxes, and Ok stores nothing.
KindFields FieldsOf(TournamentTextsFields& t, QChar kind) {
    if (kind == QLatin1Char('R')) return {&t.RulesText, &t.RulesSource, &t.RulesFile};
    if (kind == QLatin1Char('P')) return {&t.PrizesText, &t.PrizesSource, &t.PrizesFile};
    if (kind == QLatin1Char('N')) return {&t.NewsText, &t.NewsSource, &t.NewsFile};
    return {nullptr, nullptr, nullptr};
}

}  // namespace

frmText::frmText(AppContext& ctx, QChar kind, QWidget* parent) : QDialog(parent), ctx_(ctx), kind_(kind) {
    setObjectName("frmText");
    // Any kind other than P or N is titled Rules.
    word_ = kind == QLatin1Char('P') ? QStringLiteral("Prizes")
            : kind == QLatin1Char('N') ? QStringLiteral("News")
                                       : QStringLiteral("Rules");
    setWindowTitle("Tournament " + word_);
    SetWindowHelpTopic(this, ctx.iface,
                       kind == QLatin1Char('P')   ? help::TournamentPrizes
                       : kind == QLatin1Char('N') ? help::TournamentNews
                                                  : help::TournamentRules);

    RB_Use_Text = new QRadioButton(word_ + " Text (1000 characters max)", this);
    RB_Use_Text->setObjectName("RB_Use_Text");
    auto* text = new Cp1252TextEdit(ctx.iface, this);
    text->SetMaxLength(kMaxText);
    txtText = text;
    txtText->setObjectName("txtText");
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the next control, as in every other box; the text takes no tab characters.
    txtText->setTabChangesFocus(true);
    RB_Use_File = new QRadioButton(word_ + " From Text File", this);
    RB_Use_File->setObjectName("RB_Use_File");
    txtTextFile = new QLineEdit(this);
    txtTextFile->setObjectName("txtTextFile");
    MarkPathBox(txtTextFile);
    // Limited to 250 characters, the size of the stored file field.
    RestrictToField(txtTextFile, 250, ctx.iface);
    SelectTextOnFocus(txtText);
    SelectTextOnFocus(txtTextFile);
    lblResolvedPath = new QLabel(this);
    lblResolvedPath->setObjectName("lblResolvedPath");
    lblResolvedPath->setTextFormat(Qt::PlainText);
    lblResolvedPath->setWordWrap(true);
    BUT_FindFile = new QPushButton("...", this);
    BUT_FindFile->setObjectName("BUT_FindFile");
    BUT_FindFile->setToolTip("Browse for the file");
    BUT_EditFile = new QPushButton("Edit", this);
    BUT_EditFile->setObjectName("BUT_EditFile");
    BUT_EditFile->setToolTip("Open the file in the text editor");
    BUT_Ok = new QPushButton("&Ok", this);
    BUT_Ok->setObjectName("BUT_Ok");
    // Ok is neither default nor auto-default, so Enter pressed in a box does not trigger it.
    BUT_Ok->setDefault(false);
    BUT_Ok->setAutoDefault(false);
    BUT_Cancel = new QPushButton("&Cancel", this);
    BUT_Cancel->setObjectName("BUT_Cancel");
    BUT_Help = new QPushButton("&Help", this);
    BUT_Help->setObjectName("BUT_Help");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtTextFile, 1);
    fileRow->addWidget(BUT_FindFile);
    fileRow->addWidget(BUT_EditFile);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BUT_Ok);
    buttons->addWidget(BUT_Cancel);
    buttons->addWidget(BUT_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RB_Use_Text);
    layout->addWidget(txtText, 1);
    layout->addWidget(RB_Use_File);
    layout->addLayout(fileRow);
    layout->addWidget(lblResolvedPath);
    layout->addLayout(buttons);

    TournamentTextsFields& t = ctx_.pool.Setup.TournamentTexts;
    const KindFields f = FieldsOf(t, kind_);
    // A missing field set falls back to "T", typed text.
    TextSource = f.source ? f.source->Text() : QStringLiteral("T");
    if (f.text) txtText->setPlainText(Shown(f.text->Trimmed()));
    if (f.file) txtTextFile->setText(f.file->Trimmed());
    // Called by hand because setText ran before the textChanged connection below, so the label and
    // the Edit button would otherwise not match the loaded name.
    FileNameChanged();
    EnableTextSource();

    connect(RB_Use_Text, &QRadioButton::clicked, this, [this] {
        TextSource = QStringLiteral("T");
        EnableTextSource();
    });
    connect(RB_Use_File, &QRadioButton::clicked, this, [this] {
        TextSource = QStringLiteral("F");
        EnableTextSource();
    });
    connect(txtTextFile, &QLineEdit::textChanged, this, [this] { FileNameChanged(); });
    connect(BUT_FindFile, &QPushButton::clicked, this, [this] { FindFile(); });
    connect(BUT_EditFile, &QPushButton::clicked, this, [this] { ctx_.iface.OpenInTextEditor(txtTextFile->text()); });
    connect(BUT_Ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BUT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_Help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
}

void frmText::EnableTextSource() {
    const bool typed = TextSource == QLatin1String("T");
    RB_Use_Text->setChecked(typed);
    RB_Use_File->setChecked(!typed);
    txtText->setEnabled(typed);
    txtTextFile->setEnabled(!typed);
    BUT_FindFile->setEnabled(!typed);
    // Edit needs a file source and a non-blank name; an unknown file still enables it.
    BUT_EditFile->setEnabled(!typed && !txtTextFile->text().trimmed().isEmpty());
}

void frmText::FileNameChanged() {
    const QString name = txtTextFile->text().trimmed();
    // Repeats the Edit rule because only the name changed here, not the source.
    BUT_EditFile->setEnabled(TextSource != QLatin1String("T") && !name.isEmpty());
    if (name.isEmpty()) {
        lblResolvedPath->clear();
        return;
    }
    const QFileInfo info(name);
    // The real path as the file system holds it: a name that is not UTF-8 text shows its bytes.
    const std::optional<QByteArray> real = RealPathOf(QFile::encodeName(info.absoluteFilePath()));
    lblResolvedPath->setText("File: " + (real ? ShownName(*real) : info.absoluteFilePath() + " (not found)"));
}

void frmText::FindFile() {
    // The filter holds description and pattern pairs separated by "|", and the dialog starts from
    // the current trimmed name.
    const QString chosen = ctx_.iface.ShowOpenDialog(this, "Text Files|*.txt|All Files (*.*)|*",
                                                     "Browse for " + word_ + " file...", txtTextFile->text().trimmed());
    // A cancelled or blank choice keeps the current name; a new one fires textChanged, which
    // refreshes the label.
    if (!chosen.trimmed().isEmpty()) txtTextFile->setText(chosen.trimmed());
}

void frmText::Ok() {
    // Only the file source needs a name; a typed source may leave the file box blank, and empty
    // typed text is accepted.
    if (RB_Use_File->isChecked() && txtTextFile->text().trimmed().isEmpty()) {
        ctx_.iface.ShowMessage("You must enter a file name.");
        txtTextFile->setFocus();
        return;
    }
    const KindFields f = FieldsOf(ctx_.pool.Setup.TournamentTexts, kind_);
    if (f.text) {
        // A full copy of all three kinds' fields, compared below after the three Set calls.
        const TournamentTextsFields before = ctx_.pool.Setup.TournamentTexts;
        // Line feeds become CR LF before trimming, so blank lines at either end are dropped from
        // what is stored.
        f.text->Set(Stored(BoxText(txtText)).trimmed());
        // source and file are never null here, since FieldsOf fills all three fields or none.
        f.source->Set(TextSource);
        f.file->Set(txtTextFile->text().trimmed());
        // Only a stored value that changed makes the pool unsaved.
        if (!(ctx_.pool.Setup.TournamentTexts == before)) ctx_.pool.PoolChanged = true;
    }
    // Accepts whether or not anything changed.
    accept();
}

}  // namespace kv
