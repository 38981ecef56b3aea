/*
 * Draws the pool's predicted-champion counts as a pie or bar chart in the Champions Summary window
 * and saves the view as a BMP in the report folder. The counts are taken once at construction.
 * Draw rebuilds every series and axis from them and from the Pie, Bar and 3D controls; it runs at
 * construction, on each style change and whenever other code calls the RepaintSummaryWindow hook
 * on the scoring context. The window marks itself open on that context, clears the flag and hook
 * in done and in its destructor, and done also stores the style in the settings.
 */
#include "scoring/ui/Summary.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "core/AppContext.h"
#include "core/FileErrors.h"
#include "core/PoolDefaults.h"
#include "platform/SafeFile.h"
#include "scoring/ScoringContext.h"

namespace kv {

namespace {

// The series colours of the chart, in point order.
QColor PointColour(int i) {
    static const QColor colours[] = {
        QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(0, 160, 0),     QColor(255, 200, 0), QColor(160, 0, 160),
        QColor(0, 170, 170), QColor(255, 120, 0), QColor(120, 120, 120), QColor(120, 60, 0),  QColor(0, 0, 120)};
    // Ten colours repeat: point 12 takes colour 2.
    return colours[i % static_cast<int>(std::size(colours))];
}

// The shaded look that stands in for the 3D effect: a light-to-dark gradient over each colour.
QBrush ShadedBrush(const QColor& colour, bool radial) {
    if (radial) {
        QRadialGradient g(QPointF(0.5, 0.5), 0.7);
        // Object-bounding coordinates make 0 to 1 span each slice or bar, so one brush fits every
        // shape.
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0.0, colour.lighter(160));
        g.setColorAt(1.0, colour.darker(150));
        return QBrush(g);
    }
    QLinearGradient g(QPointF(0, 0), QPointF(1, 0));
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0.0, colour.lighter(150));
    g.setColorAt(0.5, colour);
    g.setColorAt(1.0, colour.darker(170));
    return QBrush(g);
}

// The chart draws its labels as rich text, which would fold the count's leading blanks.
QString ShownLabel(const QString& label) {
    QString shown = label;
    shown.replace(QLatin1Char(' '), QChar(0x00A0));
    return shown;
}

}  // namespace

bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write, QString* errorTail) {
    // The picture is made in memory, then goes to the disk through the safe writer, which checks
    // the last block as well before it replaces the old file.
    QBuffer buffer;
    // The buffer collects the whole picture first, so a failed image write returns before the disk
    // is touched.
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer)) {
        if (errorTail) *errorTail = ErrorTail(kErrInternal, "Internal error: the picture could not be made.");
        return false;
    }
    return WriteFileTelling(path, buffer.data(), errorTail);
}

Summary::Summary(AppContext& ctx, ScoringContext& scoring, QWidget* parent)
    : ScoringDialog(ctx, "Summary", parent),
      pictureFolder(ReportFolderPath(ctx.pool.Setup.ReportFolder.Text())),
      scoring_(scoring) {
    setWindowTitle("Tournament Summary");
    SetHelpTopic(help::ChampionsSummary);
    // Other code learns through the scoring context that the window is open and can ask it to
    // redraw; both are cleared in done and in the destructor.
    scoring_.SummaryWindowOpen = true;
    scoring_.RepaintSummaryWindow = [this] { Draw(); };
    // The counts are read once here; a redraw uses them as they stood when the window opened.
    champions_ = CountChampionPicks(ctx.pool);

    auto* frame = new QGroupBox("Predicted Champions", this);
    frame->setObjectName("Frame2");
    chart_ = new QChart;
    chart_->legend()->hide();
    view_ = new QChartView(chart_, frame);  // the view owns the chart
    view_->setObjectName("Graph");
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(560, 400);
    noTeams_ = new QLabel("(There are no teams predicted to be champion.)", frame);
    noTeams_->setObjectName("NoTeams");
    noTeams_->setAlignment(Qt::AlignCenter);
    noTeams_->hide();
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(view_);
    frameLayout->addWidget(noTeams_);

    auto* style = new QGroupBox("Style", this);
    style->setObjectName("StyleFrame");
    pie_ = new QRadioButton("Pie Chart", style);
    pie_->setObjectName("Pie");
    bar_ = new QRadioButton("Bar Chart", style);
    bar_->setObjectName("Bar");
    effects_ = new QCheckBox("3D Effect", style);
    effects_->setObjectName("Effects");
    auto* styleLayout = new QVBoxLayout(style);
    for (QWidget* w : std::initializer_list<QWidget*>{pie_, bar_, effects_}) styleLayout->addWidget(w);

    makeBmp_ = AddButton("MakeBMP", "&Make BMP");
    QPushButton* ok = AddButton("BUT_Ok", "&Ok", true);
    auto* side = new QVBoxLayout;
    side->addWidget(style);
    side->addStretch();
    for (QPushButton* b : {makeBmp_, ok, AddHelpButton()}) side->addWidget(b);

    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(frame);
    layout->addLayout(side);

    // The style comes back from the settings strings that done writes.
    effects_->setChecked(GraphIs3D(ctx.settings.Graph3D));
    (GraphIsBar(ctx.settings.GraphType) ? bar_ : pie_)->setChecked(true);
    // With no champions the chart is hidden, and the style controls and Make BMP are disabled,
    // leaving only Ok and Help.
    if (champions_.ChampionCount == 0) {
        view_->hide();
        noTeams_->show();
        for (QWidget* w : std::initializer_list<QWidget*>{makeBmp_, effects_, bar_, pie_}) w->setEnabled(false);
    }
    // Replaces the title set above with one that includes the tournament year.
    setWindowTitle(ctx.pool.Setup.TournamentYear.Text() + " Champions Summary");
    // Drawn before the controls are connected, so construction does not run StyleChanged.
    Draw();

    connect(pie_, &QRadioButton::clicked, this, &Summary::StyleChanged);
    connect(bar_, &QRadioButton::clicked, this, &Summary::StyleChanged);
    connect(effects_, &QCheckBox::clicked, this, &Summary::StyleChanged);
    connect(makeBmp_, &QPushButton::clicked, this, &Summary::MakeBMP);
    connect(ok, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        accept();
    });
    ctx_.iface.SetMousePointer(PointerDefault);
}

Summary::~Summary() {
    scoring_.SummaryWindowOpen = false;
    scoring_.RepaintSummaryWindow = nullptr;
}

void Summary::StyleChanged() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    Draw();
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Summary::Draw() {
    const bool bar = bar_->isChecked();
    const bool shaded = effects_->isChecked();
    chartType_ = ChampionChartType(bar, shaded);
    // removeAllSeries deletes the old series, but removed axes come back to the caller and are
    // deleted here, so repeated redraws do not pile up axes.
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    // Every team is a point, also a single one.
    const int points = champions_.ChampionCount;
    QStringList labels;
    for (int i = 0; i < points; ++i)
        labels << ShownLabel(ChampionLabel(champions_.ChampionTeams[static_cast<size_t>(i)],
                                           champions_.ChampionCounts[static_cast<size_t>(i)]));
    if (bar) {
        auto* series = new QBarSeries;
        auto* set = new QBarSet("Picks");
        // All bars share one set in one colour; most is the largest pick count and sizes the value
        // axis.
        int most = 0;
        for (int i = 0; i < points; ++i) {
            *set << champions_.PickCounts[static_cast<size_t>(i)];
            most = std::max(most, champions_.PickCounts[static_cast<size_t>(i)]);
        }
        set->setBrush(shaded ? ShadedBrush(PointColour(0), false) : QBrush(PointColour(0)));
        series->append(set);
        chart_->addSeries(series);
        auto* categories = new QBarCategoryAxis;
        categories->append(labels);
        // Whole names, upright once they no longer fit side by side.
        categories->setTruncateLabels(false);
        // Four or more names turn the labels upright.
        if (points > 3) categories->setLabelsAngle(-90);
        chart_->addAxis(categories, Qt::AlignBottom);
        series->attachAxis(categories);
        auto* values = new QValueAxis;
        // Whole numbers of picks on the scale.
        values->setRange(0, std::max(1, most));
        if (most <= 10)
            values->setTickCount(std::max(1, most) + 1);
        else
            values->applyNiceNumbers();
        values->setLabelFormat("%d");
        chart_->addAxis(values, Qt::AlignLeft);
        series->attachAxis(values);
    } else {
        auto* series = new QPieSeries;
        for (int i = 0; i < points; ++i) {
            // Slices take colour i, so colours follow point order and wrap after ten.
            QPieSlice* slice = series->append(labels[i], champions_.PickCounts[static_cast<size_t>(i)]);
            slice->setLabelVisible(true);
            slice->setBrush(shaded ? ShadedBrush(PointColour(i), true) : QBrush(PointColour(i)));
            if (shaded) {
                // With 3D on, every slice is pulled slightly out from the centre.
                slice->setExploded(true);
                slice->setExplodeDistanceFactor(0.04);
            }
        }
        // Room around the pie for whole labels.
        series->setPieSize(0.5);
        chart_->addSeries(series);
    }
    // Shading also adds a drop shadow and a white-to-grey vertical background.
    chart_->setDropShadowEnabled(shaded);
    QLinearGradient background(QPointF(0, 0), QPointF(0, 1));
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0.0, Qt::white);
    background.setColorAt(1.0, QColor(215, 220, 230));
    chart_->setBackgroundBrush(shaded ? QBrush(background) : QBrush(Qt::white));
}

void Summary::MakeBMP() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    const QString path = QDir(pictureFolder).filePath("SUMMARY.BMP");
    // The picture is what the view shows at its current size.
    const QImage picture = view_->grab().toImage();
    QString tail;
    // The report folder is made as a report run makes it.
    const FolderMade folder = MakeReportFolder(pictureFolder);
    if (folder == FolderMade::ParentMissing)
        tail = FileErrorTail(FileFailure::PathNotFound);
    else if (folder != FolderMade::Ok)
        tail = FileErrorTail(FileFailure::AccessDenied);
    const bool saved = tail.isEmpty() && WriteFileAtomically(
                                             path,
                                             [&picture](QIODevice& device) {
                                                 // The image is written as BMP into the buffer; a
                                                 // false return produces the internal-error tail.
                                                 QImageWriter writer(&device, "bmp");
                                                 return writer.write(picture);
                                             },
                                             &tail);
    if (saved) {
        ctx_.iface.ShowMessage("The graph has been saved as " + QDir::toNativeSeparators(path));
    } else {
        // The tail from the folder step or from the writer is appended to the message.
        ctx_.iface.ShowMessage("The graph could not not be saved as a BMP." + tail);
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Summary::done(int result) {
    // Ok and the close box alike keep the chosen style.
    if (!stored_) {
        // stored_ makes the settings write and the hook clearing happen only once, even if done
        // runs again.
        stored_ = true;
        // Stored as Y/N and B/P in the settings that the constructor reads back through GraphIs3D
        // and GraphIsBar.
        ctx_.settings.Graph3D = effects_->isChecked() ? "Y" : "N";
        ctx_.settings.GraphType = bar_->isChecked() ? "B" : "P";
        scoring_.SummaryWindowOpen = false;
        scoring_.RepaintSummaryWindow = nullptr;
    }
    ScoringDialog::done(result);
}

}  // namespace kv
