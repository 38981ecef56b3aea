#pragma once

#include <QFileDevice>
#include <QString>
#include <functional>

#include "scoring/ChampionPicks.h"
#include "scoring/ui/ScoringDialog.h"

class QCheckBox;
class QChart;
class QChartView;
class QIODevice;
class QImage;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kv {

struct ScoringContext;

// The Champions Summary graph: how many players picked each team as champion, as a pie or bar
// chart, flat or with a shaded 3D-style look; the chart can be saved as SUMMARY.BMP. The chosen
// style goes back into the preferences when the window closes.
class Summary : public ScoringDialog {
    Q_OBJECT
public:
    Summary(AppContext& ctx, ScoringContext& scoring, QWidget* parent = nullptr);
    ~Summary() override;

    // The chart type set on the graph (1 flat pie, 2 3D pie, 3 flat bar, 4 3D bar).
    int ChartType() const { return chartType_; }
    const ChampionPicks& Champions() const { return champions_; }
    QChart* Chart() const { return chart_; }

    // Where Make BMP writes SUMMARY.BMP: the pool's report folder.
    QString pictureFolder;

    // Redraws the chart from the current choices.
    void Draw();
    void MakeBMP();

public slots:
    void done(int result) override;

private:
    void StyleChanged();

    ScoringContext& scoring_;
    ChampionPicks champions_;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QLabel* noTeams_ = nullptr;
    QRadioButton* pie_ = nullptr;
    QRadioButton* bar_ = nullptr;
    QCheckBox* effects_ = nullptr;
    QPushButton* makeBmp_ = nullptr;
    int chartType_ = 0;
    bool stored_ = false;
};

// Writes a file whole or not at all: `write` fills a temporary file beside `path`, which then
// replaces it. On failure the previous file is left as it was, and `errorTail` says why.
bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& write, QString* errorTail);

}  // namespace kv
