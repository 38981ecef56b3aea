#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

struct AppContext;
struct ReportRun;

// What a report offers to export: its field names in order and its export object name. A message
// (an unknown standings type) is shown when the window loads.
struct ExportOffer {
    QStringList fields;
    // The game (1..63) each field of a bracket report names, parallel to fields; 0 for a field that
    // names none. Two games can have equal captions, so the chosen field keeps its game.
    QList<int> games;
    QString objectName = QStringLiteral("Export Object");
    QString message;
};

// The behaviour of the "Export Properties" window: the type buttons, the delimiter and qualifier
// boxes, the two field lists and Ok's checks. Ok stores the type, delimiter and qualifier in the
// preferences (in memory), the chosen fields and the object name here, and ExportCancelled "N" in
// the run; anything else leaves ExportCancelled "Y".
class ExportChoices {
public:
    ExportChoices(AppContext& ctx, ReportRun& run, ExportOffer offer);

    static const QStringList kDelimiterList;  // ",", ";", "{tab}", "{space}"
    static const QStringList kQualifierList;  // the double quote, "'", "{none}"
    static constexpr int kMaxFields = 100;
    static constexpr int kFieldWidth = 50;

    // Loading: the lists, the boxes from the preferences, the stored type's button.
    void Load();

    // The type buttons: "D", "F", "X" or "E".
    void ChooseType(const QString& type);
    QString Type() const { return type_; }
    bool BoxesEnabled() const { return type_ == QLatin1String("D"); }

    // The boxes' texts as the user edits them.
    QString delimiterText;
    QString qualifierText;

    // The lists and the rows selected in them (the window passes its selection on).
    const QStringList& SelectFrom() const { return selectFrom_; }
    const QStringList& Include() const { return include_; }
    QList<int> selectedFrom;
    QList<int> selectedInclude;
    void SelectFromClicked(const QList<int>& rows);
    void IncludeClicked(const QList<int>& rows);
    void Add();
    void Remove();
    void All();
    void None();
    bool addEnabled = false;
    bool removeEnabled = false;
    bool allEnabled = true;
    bool noneEnabled = false;

    QString ObjectName() const { return offer_.objectName; }

    // Ok: true when the choices are stored and the window closes. On a refusal the message was
    // shown and FocusControl() names the box that gets the focus ("" for none).
    bool Ok();
    QString FocusControl() const { return focus_; }
    // Cancel, Esc and the close box: ExportCancelled stays "Y".
    void Cancel();

    // Ok's results.
    QStringList fields;    // the chosen names in order, each cut to 50 characters
    QList<int> fieldGames;  // the game each chosen name stands for (0 none), parallel to fields
    bool Stored() const { return stored_; }

private:
    void MoveRows(QStringList& from, QList<int>& fromGames, QList<int>& selected, QStringList& to,
                  QList<int>& toGames);

    AppContext& ctx_;
    ReportRun& run_;
    ExportOffer offer_;
    QStringList selectFrom_;
    QStringList include_;
    // The games of the two lists' rows, moved with them.
    QList<int> selectFromGames_;
    QList<int> includeGames_;
    QString type_ = QStringLiteral("D");
    QString focus_;
    bool stored_ = false;
};

}  // namespace kv
