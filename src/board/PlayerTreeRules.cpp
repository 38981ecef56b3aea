/*
 * Holds the checks and layout used by the player tree and its forms: rename refusal text, the
 * index of a custom site node from its key, and a form centred over the main window.
 */
#include "board/PlayerTreeRules.h"

#include "core/Interface.h"
#include "core/Pool.h"

namespace kv {

QString CheckPlayerRename(const Pool& pool, int selected, const QString& newText) {
    const QString wanted = newText.trimmed().toUpper();
    const PlayerTable& players = pool.Players;
    // IDs are compared upper-cased here, not by PlayerIdKey. The selected row is skipped, so
    // keeping one's own ID passes. The clash test runs before the blank and length tests, so a
    // clash is reported first.
    for (int n = 1; n <= players.PlayerCount && n <= players.PlayerID.Rows(); ++n) {
        if (n == selected) continue;
        if (players.PlayerID[n].Trimmed().toUpper() == wanted) return WithoutTrailingWhiteSpace(newText) + " is already on file.";
    }
    // An empty ID would leave a player that nobody can tell apart or find again.
    if (wanted.isEmpty()) return "The " + pool.Setup.PlayerIDCaption.Trimmed() + " cannot be blank.";
    // The limit applies after trailing white space is removed, so leading blanks count toward the
    // 50.
    if (WithoutTrailingWhiteSpace(newText).size() > 50) {
        return WithoutTrailingWhiteSpace(newText) + " contains too many characters. (limit=50)";
    }
    return {};
}

QString PlayerRenameRefusal(const Pool& pool, const QString& message) {
    return message + "\nPlease change the " + pool.Setup.PlayerIDCaption.Trimmed() + " and try again.";
}

int SiteIndexOfKey(const QString& key, int count) {
    // Example: "W12" gives "12", which matches n = 12; "W05" gives "05", which matches no n, so
    // the result is 0.
    const QString digits = WithoutTrailingWhiteSpace(key).mid(1, 2);
    int found = 0;
    for (int n = 1; n <= count; ++n) {
        if (digits == QString::number(n)) found = n;
    }
    return found;
}

QPoint CenterFormPosition(const QRect& mainWindow, const QSize& form, const QSize& screen) {
    // Example: main window at left 100 and 800 wide, with a form 400 wide, gives x = 300.
    int x = mainWindow.left() + (mainWindow.width() - form.width()) / 2;
    int y = mainWindow.top() + (mainWindow.height() - form.height()) / 2;
    if (x + form.width() > screen.width()) x = screen.width() - form.width();
    if (y + form.height() > screen.height()) y = screen.height() - form.height();
    return QPoint(x, y);
}

}  // namespace kv
