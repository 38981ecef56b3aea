/*
 * Analyses a web-picks, text or pasted e-mail file against the open pool, then imports its
 * entries, showing the session's results in a modal window. The constructor builds the controls
 * and records every header label in labels_ by name, so that ShowLabels can copy each matching
 * entry of session_.labels onto it after an analysis. Analyze must succeed before Import is
 * enabled. Both passes run with the window disabled and draw their progress through PassProgress.
 * The Comments box writes straight into the pool's setup, except while the constructor is still
 * setting it.
 */
#include "web/ui/WebIn.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <memory>

#include "core/AppContext.h"
#include "web/ui/NamedWidgets.h"
#include "core/BracketLookups.h"

namespace kv {

namespace {

// The progress bar is drawn at most this often while a pass runs.
constexpr qint64 kProgressIntervalMs = 50;
// The widest the file's name stands in the window; a longer one loses its middle, so that the
// window and its buttons stay on the screen, and shows whole as the label's tooltip.
constexpr int kFileLabelWidth = 560;

}  // namespace

WebIn::WebIn(AppContext& ctx, WebInHooks hooks, const QString& importMode, const QString& importFilePath,
             QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)), session_(ctx, importMode, importFilePath) {
    setObjectName("WebIn");
    setWindowTitle(session_.Title());
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    LAB_Filename = NamedLabel("LAB_Filename", this);
    // Mode "E" has no file to name until Analyze pastes one. A long path is cut in its middle to
    // kFileLabelWidth pixels, and the tooltip is set only when something was cut.
    const QString file = importMode == "E" ? QStringLiteral("From E-Mail") : importFilePath.trimmed();
    const QString shown = LAB_Filename->fontMetrics().elidedText(file, Qt::ElideMiddle, kFileLabelWidth);
    LAB_Filename->setText(shown);
    if (shown != file) LAB_Filename->setToolTip(file);
    top->addWidget(new QLabel("File:", this));
    top->addWidget(LAB_Filename, 1);
    layout->addLayout(top);

    auto* header = new QGroupBox("Header", this);
    auto* grid = new QGridLayout(header);
    int row = 0;
    // Registers the value label under its name for ShowLabels and puts it one column right of its
    // caption. An empty caption adds no caption label, which leaves that column free.
    const auto add = [&](const QString& caption, const QString& name, int column = 0) {
        QLabel* value = NamedLabel(name, header);
        labels_.insert(name, value);
        if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, header), row, column);
        grid->addWidget(value, row, column + 1);
        return value;
    };
    add("Data Source:", "LAB_DataSource");
    ++row;
    add("Version:", "LAB_Version");
    add("Pool Size:", "LAB_PoolSize", 2);
    ++row;
    const QString word = RegionWord(ctx.pool.Setup.TemplateID);
    // Four region rows: column 0 is the region word plus the digit (for example word + "1:"),
    // column 1 is the file's region and column 3 is the pool's own.
    for (int n = 1; n <= 4; ++n, ++row) {
        const QString d = QString::number(n);
        add({}, "LAB_Region" + d);
        add({}, "LAB_YourRegion" + d, 2);
        auto* q = NamedLabel("LAB_Q" + d, header);
        q->setText(word + d + ":");
        grid->addWidget(q, row, 0);
    }
    grid->addWidget(new QLabel("Field", header), row, 0);
    grid->addWidget(new QLabel("Include", header), row, 2);
    grid->addWidget(new QLabel("Required", header), row, 3);
    ++row;
    // Player info rows: the caption spans columns 0 and 1, and the Include and Required marks go
    // in columns 2 and 3, under the headings added above.
    for (int n = 1; n <= 5; ++n, ++row) {
        const QString d = QString::number(n);
        QLabel* caption = NamedLabel("LAB_PlayerInfo" + d, header);
        labels_.insert("LAB_PlayerInfo" + d, caption);
        grid->addWidget(caption, row, 0, 1, 2);
        for (const auto& [name, column] : {std::pair{QString("LAB_Inc"), 2}, std::pair{QString("LAB_Req"), 3}}) {
            QLabel* l = NamedLabel(name + d, header);
            labels_.insert(name + d, l);
            grid->addWidget(l, row, column);
        }
    }
    grid->addWidget(new QLabel("Tie Breaker", header), row, 0, 1, 2);
    for (const auto& [name, column] : {std::pair{QString("LAB_IncTies"), 2}, std::pair{QString("LAB_ReqTies"), 3}}) {
        QLabel* l = NamedLabel(name, header);
        labels_.insert(name, l);
        grid->addWidget(l, row, column);
    }
    layout->addWidget(header);

    auto* counts = new QGridLayout;
    const auto count = [&](const QString& caption, const QString& name, int r, int c) {
        counts->addWidget(new QLabel(caption, this), r, c);
        QLabel* l = NamedLabel(name, this);
        counts->addWidget(l, r, c + 1);
        return l;
    };
    TotalCount = count("Total Players:", "TotalCount", 0, 0);
    GoodCount = count("Good Players:", "GoodCount", 0, 2);
    BadCount = count("Errors Found:", "BadCount", 1, 0);
    ProcessedCount = count("Players Processed:", "ProcessedCount", 1, 2);
    layout->addLayout(counts);

    auto* errors = new QGroupBox("Error Picks Skipped", this);
    auto* errorsLayout = new QVBoxLayout(errors);
    BadPlayers = new QListWidget(errors);
    BadPlayers->setObjectName("BadPlayers");
    BadPlayers->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    errorsLayout->addWidget(BadPlayers);
    layout->addWidget(errors, 1);

    PB_WebInProgress = new QProgressBar(this);
    PB_WebInProgress->setObjectName("PB_WebInProgress");
    PB_WebInProgress->setTextVisible(false);
    layout->addWidget(PB_WebInProgress);

    auto* buttons = new QHBoxLayout;
    CB_Comments = new QCheckBox("Comments", this);
    CB_Comments->setObjectName("CB_Comments");
    BUT_Analyze = NamedButton("BUT_Analyze", "&Analyze Header", this);
    BUT_Import = NamedButton("BUT_Import", "&Start Import", this);
    But_Cancel = NamedButton("But_Cancel", "&Close", this);
    BUT_Help = NamedButton("BUT_Help", "&Help", this);
    buttons->addWidget(CB_Comments);
    buttons->addStretch(1);
    for (QPushButton* b : {BUT_Analyze, BUT_Import, But_Cancel, BUT_Help}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(BUT_Analyze, &QPushButton::clicked, this, [this] { Analyze(); });
    connect(BUT_Import, &QPushButton::clicked, this, [this] { StartImport(); });
    connect(But_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_Help, &QPushButton::clicked, this, [this] { ShowHelpTopic(); });
    connect(CB_Comments, &QCheckBox::toggled, this, [this](bool on) {
        // setChecked in the constructor fires this slot; loading_ stays true until the
        // constructor's last line, so showing the stored flag does not mark the pool changed.
        if (loading_) return;
        ctx_.pool.Setup.LoadEntryComments.SetFlag(on);
        ctx_.pool.PoolChanged = true;
    });

    CB_Comments->setChecked(ctx.pool.Setup.LoadEntryComments.IsY());
    ShowLabels();
    // Import stays off until an Analyze that succeeds enables it.
    BUT_Import->setEnabled(false);
    loading_ = false;
}

void WebIn::ShowHelpTopic() {
    // The help topic depends on the import mode, so it is chosen on every request.
    ctx_.iface.HelpContextID = WebInHelpContext(session_.ImportMode());
    ctx_.iface.ShowHelp("Sensative");
}

void WebIn::keyPressEvent(QKeyEvent* event) {
    // F1 opens the same topic as the Help button. Every other key goes to QDialog, which keeps Esc
    // closing the window.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WebIn::ShowLabels() {
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it) {
        // A name the session has no entry for gets a default-constructed WebHeaderLabel, so a
        // label left over from an earlier analysis is overwritten rather than kept.
        const WebHeaderLabel shown = session_.labels.value(it.key());
        it.value()->setText(shown.text);
        it.value()->setStyleSheet(shown.red ? QStringLiteral("color: red;") : QString());
    }
}

void WebIn::ShowCounts() {
    TotalCount->setText(QString::number(session_.total));
    GoodCount->setText(QString::number(session_.good));
    BadCount->setText(QString::number(session_.bad));
    // Processed is the sum of good and bad: 12 good and 3 bad shows 15.
    ProcessedCount->setText(QString::number(session_.good + session_.bad));
    BadPlayers->clear();
    BadPlayers->addItems(session_.badPlayers);
}

void WebIn::Analyze() {
    if (session_.ImportMode() == "E") {
        const std::optional<QString> path =
            PasteEmailPicks(ctx_, hooks_.clipboardText ? hooks_.clipboardText() : std::nullopt);
        // Nothing pasted leaves the window and the session's file unchanged.
        if (!path) return;
        session_.SetImportFilePath(*path);
    }
    // The window is disabled while the pass runs, because PassProgress processes events and a
    // button click could otherwise start a second pass inside this one.
    setEnabled(false);
    const bool ok = session_.Analyze(PassProgress());
    setEnabled(true);
    // Cancel on the readings question read nothing: the window stays as it was.
    if (session_.Cancelled()) return;
    // A new analysis clears the previous import's counts and error list; only the total, which the
    // analysis itself reads, is shown again.
    GoodCount->clear();
    BadCount->clear();
    ProcessedCount->clear();
    BadPlayers->clear();
    ShowLabels();
    TotalCount->setText(QString::number(session_.total));
    BUT_Import->setEnabled(ok);
    PB_WebInProgress->setValue(PB_WebInProgress->minimum());
}

WebPicksSession::Progress WebIn::PassProgress() {
    // The timer is held by a shared pointer, so every copy of the returned function shares one
    // last-drawn time.
    auto drawn = std::make_shared<QElapsedTimer>();
    drawn->start();
    return [this, drawn](qint64 done, qint64 total) {
        // A call is skipped while under 50 ms have passed since the last draw, unless done has
        // reached total, so the final state is always drawn.
        if (drawn->elapsed() < kProgressIntervalMs && done < total) return;
        drawn->restart();
        // The values are clamped into the int range the bar takes, and below to 1: a total of 0
        // gives the range 1 to 1, and done 0 shows as 1.
        PB_WebInProgress->setRange(1, static_cast<int>(std::clamp<qint64>(total, 1, INT_MAX)));
        PB_WebInProgress->setValue(static_cast<int>(std::clamp<qint64>(done, 1, INT_MAX)));
        // Lets the bar repaint while the pass keeps the event loop busy.
        ctx_.iface.Ui().ProcessEvents();
    };
}

void WebIn::StartImport() {
    setEnabled(false);
    WebPicksSession::ImportHooks hooks;
    hooks.dialog = hooks_.duplicateDialog;
    hooks.tree = hooks_.tree;
    // The counts stand in the window while the statistics are read.
    hooks.setWarningText = [this](const QString& text) {
        // Refreshes the counts before the statistics are handed on, so they are in the window when
        // the warning text is read; the outer hook is called only if it was installed.
        ShowCounts();
        if (hooks_.setWarningText) hooks_.setWarningText(text);
    };
    hooks.progress = PassProgress();
    session_.Import(hooks);
    ShowCounts();
    // One import per analysis: Import goes off. Analyze comes back only in mode "E", so the next
    // e-mail can be pasted into the same window.
    BUT_Import->setEnabled(false);
    BUT_Analyze->setEnabled(session_.ImportMode() == "E");
    PB_WebInProgress->setValue(PB_WebInProgress->minimum());
    setEnabled(true);
}

}  // namespace kv
