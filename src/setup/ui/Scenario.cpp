/*
 * Previews and applies preset scoring schemes to the six round point boxes of the window that
 * opens it. The constructor finds the caller's boxes and captions by object name and copies their
 * texts into preview_. It then checks the Current radio button, and the button's toggled handler
 * runs the first Choose. Each Choose rebuilds preview_ through SchemePoints from the previous
 * preview and the caller's present texts, and ShowPreview enables Ok only while every shown value
 * is a whole number. Ok writes the whole numbers back into the caller's boxes; Cancel closes
 * through reject and writes nothing.
 */
#include "setup/ui/Scenario.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/HelpKey.h"
#include "scoring/ScoringRules.h"
#include "setup/ui/SettingsControls.h"
#include "setup/ui/Wizard.h"

namespace kv {

Scenario::Scenario(AppContext& ctx, QDialog& caller, char scenarioCaller, QWidget* parent)
    : QDialog(parent), ctx_(ctx), caller_(scenarioCaller) {
    setObjectName("Scenario");
    SetWindowHelpTopic(this, ctx.iface, help::ScoringScenarios);
    setWindowTitle("Scoring Scenarios");
    setModal(true);
    // The offset from the pool size goes to every SchemePoints call, so schemes are worked out for
    // the rounds this pool actually plays.
    roundOffset_ = RoundOffset(ctx_.pool.Setup.PoolSize);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        "Select a scenario from the list below and the correct scoring options will automatically "
        "be set for you.",
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* frames = new QHBoxLayout;
    auto* schemes = new QGroupBox("Scenarios:", this);
    schemes->setObjectName("ScenarioFrame");
    auto* schemeColumn = new QVBoxLayout(schemes);
    auto* group = new QButtonGroup(this);
    // The sixth round name, read before the buttons are made, becomes part of the MostTeams
    // caption.
    const QString finalName = ctx_.pool.Setup.RoundNames[5].Text();
    // The options and kinds arrays are read in step by index, so caption i, object name i and
    // scheme i must stay in the same order.
    const std::pair<const char*, QString> options[6] = {
        {"Current", "Current point settings"},
        {"Standard", "Standard Points per Round"},
        {"MostGames", "Most games picked correctly"},
        {"EarlyRound", "Give more weight to early round games"},
        {"LateRound", "Give more weight to late round games"},
        {"MostTeams", MostTeamsCaption(finalName)},
    };
    const ScoringScheme kinds[6] = {ScoringScheme::Current,    ScoringScheme::Standard,  ScoringScheme::MostGames,
                                    ScoringScheme::EarlyRound, ScoringScheme::LateRound, ScoringScheme::MostTeams};
    for (int i = 0; i < 6; ++i) {
        auto* option = new QRadioButton(options[i].second, schemes);
        option->setObjectName(options[i].first);
        group->addButton(option);
        schemeColumn->addWidget(option);
        const ScoringScheme scheme = kinds[i];
        connect(option, &QRadioButton::toggled, this, [this, scheme](bool on) {
            if (on) Choose(scheme);
        });
        // The schemes that weigh rounds against each other mean nothing for a single game.
        if (ctx_.pool.Setup.PoolSize == 2 && i >= 3) option->hide();
    }

    auto* previewFrame = new QGroupBox("Preview:", this);
    previewFrame->setObjectName("StandardFrame");
    auto* grid = new QGridLayout(previewFrame);
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Looked up by object name on the caller, so a caller without such a box leaves a null
        // entry; CallerTexts and Ok both skip null entries.
        boxes_[at] = caller.findChild<QLineEdit*>(QString("%1_Round_Points").arg(kRoundWords[i]));
        const auto* callerLabel = caller.findChild<QLabel*>(QString("LAB_R%1").arg(i + 1));
        auto* caption = new QLabel(callerLabel ? callerLabel->text().trimmed() : QString(), previewFrame);
        caption->setObjectName(QString("LAB_R%1").arg(i + 1));
        previewLabels_[at] = new QLabel("99", previewFrame);
        previewLabels_[at]->setObjectName(QString("Points(%1)").arg(i));
        // A row the caller hides or lacks gets no preview number, and ShowPreview leaves it out of
        // the whole-number check.
        previewLabels_[at]->setVisible(boxes_[at] && !boxes_[at]->isHidden());
        grid->addWidget(caption, i, 0);
        grid->addWidget(previewLabels_[at], i, 1);
    }
    frames->addWidget(schemes);
    frames->addWidget(previewFrame);
    layout->addLayout(frames);

    ok_ = new QPushButton("&Ok", this);
    ok_->setObjectName("BUT_Ok");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("BUT_Cancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &Scenario::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    // Seeded before Current is checked, because the toggled handler passes the previous preview
    // into SchemePoints.
    preview_ = CallerTexts();
    // The button exists by this name since the loop above created it, and checking it emits
    // toggled(true), which runs Choose(Current).
    findChild<QRadioButton*>("Current")->setChecked(true);
    ShowPreview();
    ctx_.iface.SetMousePointer(PointerDefault);
}

PointTexts Scenario::CallerTexts() const {
    PointTexts texts;
    // A missing box contributes an empty text, not a skipped slot, so the result always holds six
    // entries in box order.
    for (std::size_t i = 0; i < boxes_.size(); ++i) texts[i] = boxes_[i] ? boxes_[i]->text().trimmed() : QString();
    return texts;
}

void Scenario::Choose(ScoringScheme scheme) {
    // The result replaces preview_ wholesale, so switching schemes back and forth keeps working
    // from the latest preview.
    preview_ = SchemePoints(scheme, roundOffset_, preview_, CallerTexts());
    ShowPreview();
}

void Scenario::ShowPreview() {
    bool whole = true;
    for (std::size_t i = 0; i < previewLabels_.size(); ++i) {
        previewLabels_[i]->setText(preview_[i]);
        // Only visible rows count, so a non-number in a hidden round cannot disable Ok.
        if (!previewLabels_[i]->isHidden() && !WholeNumber(preview_[i])) whole = false;
    }
    // Ok writes numbers: a shown value that is not one leaves nothing to write.
    ok_->setEnabled(whole);
}

void Scenario::Ok() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Values that fail WholeNumber, or rows without a box, leave the caller's box untouched.
        const std::optional<int> value = WholeNumber(preview_[i]);
        if (boxes_[i] && value) boxes_[i]->setText(QString::number(*value));
    }
    accept();
}

void ShowScoringScenarios(AppContext& ctx, QDialog& caller, const std::function<int(QDialog*)>& showModal) {
    // Any caller that is not a Wizard is treated as the Options dialog.
    const char scenarioCaller = qobject_cast<Wizard*>(&caller) ? 'W' : 'S';
    // The form lives on the stack with the caller as parent, so it exists only while it is shown
    // modally.
    Scenario form(ctx, caller, scenarioCaller, &caller);
    if (showModal)
        showModal(&form);
    else
        form.exec();
}

}  // namespace kv
