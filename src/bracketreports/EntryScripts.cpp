/*
 * Generates the entry page's client-side scripts as text lines. The first block is JavaScript: the
 * message helpers, the pick controls' handlers for either drop-downs or point-and-click links, one
 * check function per required field, and VerifyPage, which runs those checks in order. The second
 * block is VBScript and holds the message-box wrappers that the JavaScript helpers call where
 * document.all exists. WriteEntryScripts reads only its EntryScriptInput, gathers every line first
 * and hands them to writeLine at the end. JsString quotes the pool's captions before they enter an
 * alert call.
 */
#include "bracketreports/EntryScripts.h"

#include <QStringList>

#include "core/EntryPage.h"

namespace kv {

QString JsString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
            case '"': out += QStringLiteral("\\\""); break;
            case '\\': out += QStringLiteral("\\\\"); break;
            case '\n': out += QStringLiteral("\\n"); break;
            case '\r': out += QStringLiteral("\\r"); break;
            default:
                if (u < 0x20 || u > 0x7e || u == '<' || u == '>' || u == '&' || u == '\'')
                    out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
                else
                    out += c;
        }
    }
    // The closing quote is added after the loop, so an empty text gives a pair of quotes.
    return out + QLatin1Char('"');
}

namespace {

// The last game of the pool's first played round, by pool size.
int FirstRoundLast(int poolSize) {
    // Game numbers run by round: 1-32, 33-48, 49-56, 57-60, 61-62 and 63. A pool of n teams starts
    // in the round that has n/2 games, and this returns that round's last game. For example, 16
    // teams play games 49-56 first, giving 56. Any other size falls back to the final, 63.
    switch (poolSize) {
        case 64: return 32;
        case 32: return 48;
        case 16: return 56;
        case 8: return 60;
        case 4: return 62;
        default: return 63;
    }
}

// Returns the first game of that same round. VerifyPick's loop starts here, so games of rounds the
// pool never plays are not checked.
int FirstGame(int poolSize) {
    switch (poolSize) {
        case 64: return 1;
        case 32: return 33;
        case 16: return 49;
        case 8: return 57;
        case 4: return 61;
        default: return 63;
    }
}

}  // namespace

// pointAndClick decides which handlers are written. PICKn drop-downs get PickSelected and its
// helpers. Hidden PICKn fields that hold team codes get PickIt, WriteIt and the nextgame table.
// Everything else is common to both modes.
void WriteEntryScripts(const EntryScriptInput& in, const std::function<void(const QString&)>& writeLine) {
    QStringList s;
    const auto L = [&](const QString& line) { s << line; };
    L(QStringLiteral("<script language=JavaScript>"));
    L(QStringLiteral("<!--"));
    L(QString());
    L(QStringLiteral("function InitWindow() {"));
    L(QStringLiteral("   document.PickEntry.reset();"));
    L(QStringLiteral("}"));
    L(QString());
    // IE4 is truthy only where document.all exists. In that case newAlert and newConfirm use the
    // VBScript boxes; other browsers get the plain alert, confirm and prompt.
    L(QStringLiteral("IE4 = document.all;"));
    L(QString());
    L(QStringLiteral("function oldAlert(mess) {"));
    L(QStringLiteral("   newAlert(\" Entry Error\", mess, 3, 0);"));
    L(QStringLiteral("}"));
    L(QString());
    L(QStringLiteral("function newAlert(title,mess,icon,mods) {"));
    L(QStringLiteral("   (IE4) ? makeMsgBox(title,mess,icon,0,0,mods) : alert(mess);"));
    L(QStringLiteral("}"));
    L(QString());
    // newConfirm and newPrompt are written only when comments are allowed, because VerifyPage
    // calls them only then. The VBScript makeInputBox below follows the same flag.
    if (in.allowComments) {
        L(QStringLiteral(" function newConfirm(title,mess,icon,defbut,mods) {"));
        L(QStringLiteral("   if (IE4) {"));
        L(QStringLiteral("      icon = (icon==0) ? 0 : 2;"));
        L(QStringLiteral("      defbut = (defbut==0) ? 0 : 1;"));
        // In VBScript's MsgBox, 4 asks for Yes and No buttons and 6 is the Yes answer, so retVal
        // ends as true or false.
        L(QStringLiteral("      retVal = makeMsgBox(title,mess,icon,4,defbut,mods);"));
        L(QStringLiteral("      retVal = (retVal==6);"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   else {"));
        L(QStringLiteral("      retVal = confirm(mess);"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   return retVal;"));
        L(QStringLiteral("}"));
        L(QString());
        L(QStringLiteral(" function newPrompt(title,mess,def) {"));
        L(QStringLiteral("   retVal = (IE4) ? makeInputBox(title,mess,def) : prompt(mess,def);"));
        L(QStringLiteral("   if (retVal == null) retVal = \"\";"));
        L(QStringLiteral("   return retVal;"));
        L(QStringLiteral("}"));
        L(QString());
    }
    if (!in.pointAndClick) {
        L(QStringLiteral("function PickSelected(GameNumber) {"));
        L(QStringLiteral("   var list = document.PickEntry.elements[\"PICK\" + GameNumber];"));
        L(QStringLiteral("   var PickedTeam = list.options[list.selectedIndex].text;"));
        L(QStringLiteral("   var PickedPosition = list.options[list.selectedIndex].value;"));
        // A pick in the last pick round feeds no later drop-down on this page, so nothing moves.
        // The boundary game is written into the script as a number.
        L(QStringLiteral("   if (GameNumber >= ") + QString::number(in.firstGameOfLastRound) + QStringLiteral(") return;"));
        L(QStringLiteral("   MoveTeam(GetNextGame(GameNumber), GetGamePosition(GameNumber), PickedTeam, PickedPosition);"));
        L(QStringLiteral("}"));
        L(QString());
        L(QStringLiteral("function GetGamePosition(GameNumber) {"));
        // An odd game feeds option 1 of the next game and an even game feeds option 2. Option 0 is
        // the one selected when a pick is cleared.
        L(QStringLiteral("   return (GameNumber % 2 == 1) ? 1 : 2;"));
        L(QStringLiteral("}"));
        L(QString());
        L(QStringLiteral("function GetNextGame(GameNumber) {"));
        // Pairs game g with g+1 when g is odd and maps the pair to 32 + its pair number. Games 1
        // and 2 go to 33, games 33 and 34 to 49, and games 61 and 62 to 63. Game 63 itself maps to
        // 64, which callers treat as past the final.
        L(QStringLiteral("   var n = (GameNumber % 2 == 1) ? GameNumber + 1 : GameNumber;"));
        L(QStringLiteral("   return (n / 2) - 1 + 33;"));
        L(QStringLiteral("}"));
        L(QString());
        L(QStringLiteral("function MoveTeam(GameNumber, NumOption, TeamToMove, PickedPosition) {"));
        L(QStringLiteral("   var list = document.PickEntry.elements[\"PICK\" + GameNumber];"));
        // Clearing a pick passes an empty, NoPickMade-styled option forward, so the next game
        // shows a blank slot rather than the No Pick caption.
        L(QStringLiteral("   if (TeamToMove == \"---- No Pick ----\") TeamToMove = \"\";"));
        // If the replaced slot was the current choice, that choice is now stale. The drop-down
        // falls back to option 0, and ParsePick blanks the same slot in every later game.
        L(QStringLiteral("   var wasSelected = (list.selectedIndex == NumOption);"));
        L(QStringLiteral("   var entry = new Option(TeamToMove, PickedPosition);"));
        L(QStringLiteral("   if (TeamToMove == \"\") {"));
        L(QStringLiteral("      entry = new Option(\"\");"));
        L(QStringLiteral("      entry.className = \"NoPickMade\";"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   list.options[NumOption] = entry;"));
        L(QStringLiteral("   if (wasSelected) {"));
        L(QStringLiteral("      list.selectedIndex = 0;"));
        L(QStringLiteral("      if (GetNextGame(GameNumber) < 64) ParsePick(GetNextGame(GameNumber), GetGamePosition(GameNumber));"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("}"));
        L(QString());
        L(QStringLiteral("function ParsePick(GameNumber, NumOption) {"));
        L(QStringLiteral("   var list = document.PickEntry.elements[\"PICK\" + GameNumber];"));
        // Games without a drop-down, such as hidden fixed picks, end the chain here.
        L(QStringLiteral("   if (!list || !list.options) return;"));
        L(QStringLiteral("   list.selectedIndex = 0;"));
        L(QStringLiteral("   var entry = new Option(\"\");"));
        L(QStringLiteral("   entry.className = \"NoPickMade\";"));
        L(QStringLiteral("   list.options[NumOption] = entry;"));
        // The recursion stops at 63, the final, which feeds no game.
        L(QStringLiteral("   if (GameNumber != 63) ParsePick(GetNextGame(GameNumber), GetGamePosition(GameNumber));"));
        L(QStringLiteral("}"));
        L(QString());
    } else {
        // Shows a team name at the element or anchor named id. With document.layers it writes into
        // a layer made once per id and placed at the anchor, with spaces turned into non-breaking
        // ones. With document.all it sets innerText. Otherwise it replaces the element's children
        // with a single text node.
        L(QStringLiteral("function WriteIt(id, text) {"));
        L(QStringLiteral("   if (document.layers) {"));
        L(QStringLiteral("      var shown = text.split(\" \").join(\"&nbsp;\");"));
        L(QStringLiteral("      var lyr = document.layers[id + \"layer\"];"));
        L(QStringLiteral("      if (!lyr) {"));
        L(QStringLiteral("         var anchor = document.anchors[id];"));
        L(QStringLiteral("         lyr = new Layer(400);"));
        L(QStringLiteral("         document.layers[id + \"layer\"] = lyr;"));
        L(QStringLiteral("         if (anchor) lyr.moveTo(anchor.x, anchor.y);"));
        L(QStringLiteral("      }"));
        L(QStringLiteral("      lyr.document.open();"));
        L(QStringLiteral("      lyr.document.write(\"\\x3Cspan class=oddrow>\" + shown + \"\\x3C/span>\");"));
        L(QStringLiteral("      lyr.document.close();"));
        L(QStringLiteral("      lyr.clip.width = lyr.document.width;"));
        L(QStringLiteral("      lyr.visibility = \"show\";"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   else if (document.all) {"));
        L(QStringLiteral("      document.all[id].innerText = text;"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   else {"));
        L(QStringLiteral("      var el = document.getElementById(id);"));
        L(QStringLiteral("      if (!el) return;"));
        L(QStringLiteral("      while (el.firstChild) el.removeChild(el.firstChild);"));
        L(QStringLiteral("      el.appendChild(document.createTextNode(text));"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("}"));
        L(QString());
        L(QStringLiteral("function PickIt(pickid, teamid) {"));
        L(QStringLiteral("   var form = document.PickEntry;"));
        // After the first played round, a pick is made by clicking a feeding game's slot. teamid
        // then names that game, whose PICK field holds a team code, and code + 1 gives the TEAM
        // field number. A feeding game still at 64 has nothing to advance. Example in a 64-team
        // pool: if PICK1 holds 4, clicking game 33's slot for game 1 picks TEAM5.
        L(QStringLiteral("   if (pickid > ") + QString::number(FirstRoundLast(in.poolSize)) + QStringLiteral("){"));
        L(QStringLiteral("      var source = parseInt(form.elements[\"PICK\" + teamid].value, 10);"));
        L(QStringLiteral("      if (source == 64) return;"));
        L(QStringLiteral("      teamid = source + 1;"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   var field = form.elements[\"PICK\" + pickid];"));
        L(QStringLiteral("   var oldpick = parseInt(field.value, 10);"));
        // Picking the team that is already chosen changes nothing.
        L(QStringLiteral("   if (oldpick == teamid - 1) return;"));
        L(QStringLiteral("   var name = form.elements[\"TEAM\" + teamid].value;"));
        L(QStringLiteral("   field.value = teamid - 1;"));
        L(QStringLiteral("   WriteIt(\"entry\" + pickid, name);"));
        // Walks the later games this one feeds, up to the final. Wherever the old pick had been
        // carried forward, it puts the new team in its place; picks of other teams are left alone.
        // Because game advances before the continue, a missing or unpicked field does not stall
        // the loop.
        L(QStringLiteral("   var game = pickid;"));
        L(QStringLiteral("   while (game != 63) {"));
        L(QStringLiteral("      game = nextgame[game];"));
        L(QStringLiteral("      var later = form.elements[\"PICK\" + game];"));
        L(QStringLiteral("      if (!later || later.value == 64) continue;"));
        L(QStringLiteral("      if (parseInt(later.value, 10) == oldpick) {"));
        L(QStringLiteral("         later.value = teamid - 1;"));
        L(QStringLiteral("         WriteIt(\"entry\" + game, name);"));
        L(QStringLiteral("      }"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("}"));
        L(QString());
        // Under document.layers the spacer grows to fifteen non-breaking spaces. A resize then
        // reloads the page, because each layer was placed at its anchor's coordinates when it was
        // made.
        L(QStringLiteral("var spacer='&nbsp';"));
        L(QStringLiteral("if (document.layers) {"));
        L(QStringLiteral("   for (var i = 2; i <= 15; i++) spacer += \"&nbsp;\";"));
        L(QStringLiteral("   var origWidth = window.innerWidth;"));
        L(QStringLiteral("   var origHeight = window.innerHeight;"));
        L(QStringLiteral("   window.onresize = function() {"));
        L(QStringLiteral("      if (window.innerWidth != origWidth || window.innerHeight != origHeight) location.reload();"));
        L(QStringLiteral("   };"));
        L(QStringLiteral("}"));
        L(QString());
        // Holds the same mapping as GetNextGame as a table. For odd g from 1 to 61, nextgame[g]
        // and nextgame[g+1] are both 32 + (g+1)/2: games 1 and 2 map to 33, games 61 and 62 to 63.
        // Index 63 stays unset because PickIt stops there.
        L(QStringLiteral("var nextgame = new Array(62);"));
        for (int g = 1; g <= 61; g += 2)
            L(QStringLiteral("nextgame[") + QString::number(g) + QStringLiteral("] = nextgame[") + QString::number(g + 1) + QStringLiteral("] = ") +
              QString::number(32 + (g + 1) / 2) + QLatin1Char(';'));
        L(QString());
    }
    // Emits a function that fails, alerting " You must enter: caption.", when the named field is
    // empty. The caption passes through JsString, so quotes in it are escaped.
    const auto checkEmpty = [&](const QString& function, const QString& field, const QString& caption) {
        L(QStringLiteral("function ") + function + QStringLiteral("() {"));
        L(QStringLiteral("   if (document.PickEntry.") + field + QStringLiteral(".value == \"\") {"));
        L(QStringLiteral("      oldAlert(") + JsString(QStringLiteral(" You must enter: ") + caption + QLatin1Char('.')) +
          QStringLiteral(");"));
        L(QStringLiteral("      return false;"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   return true;"));
        L(QStringLiteral("}"));
        L(QString());
    };
    // Emits a function that accepts the field only if it contains both '@' and '.' and is not a
    // single space. An empty value also fails, since it has no '@'.
    const auto checkMail = [&](const QString& function, const QString& field, const QString& message) {
        L(QStringLiteral("function ") + function + QStringLiteral("() {"));
        L(QStringLiteral("   var v = document.PickEntry.") + field + QStringLiteral(".value;"));
        L(QStringLiteral("   if (v == \" \" || v.indexOf(\"@\") == -1 || v.indexOf(\".\") == -1) {"));
        L(QStringLiteral("      oldAlert(") + JsString(message) + QStringLiteral(");"));
        L(QStringLiteral("      return false;"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   return true;"));
        L(QStringLiteral("}"));
        L(QString());
    };
    // checks lists the generated function names in the order VerifyPage calls them: player ID
    // first, then the information fields, Send Picks To, the tie breaker and last the picks.
    QStringList checks;
    const QString idCaption = in.playerIdCaption.trimmed();
    checkEmpty(QStringLiteral("PlayerIDCheck"), QStringLiteral("PLAYERID"), idCaption);
    checks << QStringLiteral("PlayerIDCheck");
    // The e-mail test goes on the field that routeUsing names: 0 is the player ID and 1-3 is an
    // information field, the latter only when that field is included. A value of 4 matches
    // neither, so no e-mail test is added.
    if (in.routeUsing == 0) {
        checkMail(QStringLiteral("PlayerIDMailCheck"), QStringLiteral("PLAYERID"),
                  QStringLiteral(" You must enter a valid e-mail address for the ") + idCaption + QLatin1Char('.'));
        checks << QStringLiteral("PlayerIDMailCheck");
    }
    for (int f = 1; f <= 3; ++f) {
        const auto i = static_cast<std::size_t>(f - 1);
        const QString n = QString::number(f);
        const QString caption = in.infoCaptions[i].trimmed();
        if (in.infoRequired[i]) {
            checkEmpty(QStringLiteral("PlayerInfo") + n + QStringLiteral("Check"), QStringLiteral("PLAYERINFO") + n, caption);
            checks << QStringLiteral("PlayerInfo") + n + QStringLiteral("Check");
        }
        if (in.routeUsing == f && in.infoIncluded[i]) {
            checkMail(QStringLiteral("PlayerInfo") + n + QStringLiteral("MailCheck"), QStringLiteral("PLAYERINFO") + n,
                      QStringLiteral(" You must enter a valid e-mail address for the ") + caption + QLatin1Char('.'));
            checks << QStringLiteral("PlayerInfo") + n + QStringLiteral("MailCheck");
        }
    }
    // Hosted pages carry an ADMINEMAIL field. It must be filled in and pass the same e-mail test,
    // using fixed captions.
    if (in.hostedPage) {
        L(QStringLiteral("function SendToCheck() {"));
        L(QStringLiteral("   var v = document.PickEntry.ADMINEMAIL.value;"));
        L(QStringLiteral("   if (v == \"\") {"));
        L(QStringLiteral("      oldAlert(\" You must enter: Send Picks To.\");"));
        L(QStringLiteral("      return false;"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   if (v == \" \" || v.indexOf(\"@\") == -1 || v.indexOf(\".\") == -1) {"));
        L(QStringLiteral("      oldAlert(\" You must enter a valid e-mail address for the Send Picks To entry.\");"));
        L(QStringLiteral("      return false;"));
        L(QStringLiteral("   }"));
        L(QStringLiteral("   return true;"));
        L(QStringLiteral("}"));
        L(QString());
        checks << QStringLiteral("SendToCheck");
    }
    // A TIEBREAKER field is required only when the final's total is a tie breaker and the whole
    // bracket is picked.
    if (in.finalGameTieBreak) {
        checkEmpty(QStringLiteral("TieBreakerPointsCheck"), QStringLiteral("TIEBREAKER"),
                   QStringLiteral("Tie Breaker Points"));
        checks << QStringLiteral("TieBreakerPointsCheck");
    }
    L(QStringLiteral("function VerifyPick() {"));
    L(QStringLiteral("   var missing = 0;"));
    // The loop runs from the pool's first game to the last game of the last pick round, so rounds
    // picked later are not checked.
    L(QStringLiteral("   for (var counter = ") + QString::number(FirstGame(in.poolSize)) + QStringLiteral("; counter <= ") +
      QString::number(in.lastGameOfLastRound) + QStringLiteral("; counter++) {"));
    QString fixed;
    // Each fixed-pick game inside that range becomes an empty if branch chained with else, so the
    // final block counts only games a player must pick. With fixed games 5 and 6 the lines read:
    // if (counter == 5) {}, else if (counter == 6) {}, else {...}. With no fixed games the block
    // stands alone.
    for (int g : in.fixedPickGames) {
        if (g < FirstGame(in.poolSize) || g > in.lastGameOfLastRound) continue;
        L(QStringLiteral("      ") + fixed + QStringLiteral("if (counter == ") + QString::number(g) + QStringLiteral(") {}"));
        fixed = QStringLiteral("else ");
    }
    if (!in.pointAndClick) {
        L(QStringLiteral("      ") + fixed + QStringLiteral("{"));
        L(QStringLiteral("         var list = document.PickEntry.elements[\"PICK\" + counter];"));
        L(QStringLiteral("         var shown = list.options[list.selectedIndex].text;"));
        // A game is missing when its shown option is the No Pick caption or the blank option left
        // by a cleared pick.
        L(QStringLiteral("         if (shown == \"---- No Pick ----\" || shown == \"\") missing++;"));
        L(QStringLiteral("      }"));
    } else {
        L(QStringLiteral("      ") + fixed + QStringLiteral("{"));
        // In point-and-click mode 64 is the no-pick code held in the hidden field.
        L(QStringLiteral("         if (document.PickEntry.elements[\"PICK\" + counter].value == 64) missing++;"));
        L(QStringLiteral("      }"));
    }
    L(QStringLiteral("   }"));
    L(QStringLiteral("   if (missing > 0) {"));
    L(QStringLiteral("      oldAlert(\" You must enter a selection for every game.\");"));
    L(QStringLiteral("      return false;"));
    L(QStringLiteral("   }"));
    L(QStringLiteral("   return true;"));
    L(QStringLiteral("}"));
    L(QString());
    checks << QStringLiteral("VerifyPick");
    L(QStringLiteral("function VerifyPage() {"));
    // Each check runs in turn and the first failure stops the submit. The comment offer comes only
    // after every check has passed.
    for (const QString& c : checks) L(QStringLiteral("   if (!") + c + QStringLiteral("()) return false;"));
    if (in.allowComments) {
        // Declining the offer leaves PLAYERCOMMENT unchanged. Accepting stores the reply, which is
        // empty if the prompt is cancelled, and fails the page if the reply is longer than
        // kEntryCommentLimit.
        L(QStringLiteral("   if (newConfirm('Administrator Message','Would you like to send a message to the administrator?',2,0,0)) {"));
        L(QStringLiteral("      document.PickEntry.PLAYERCOMMENT.value = newPrompt('Administrator Message','Enter your message:','');"));
        L(QStringLiteral("      if (document.PickEntry.PLAYERCOMMENT.value.length > ") +
          QString::number(kEntryCommentLimit) + QStringLiteral(") {"));
        L(QStringLiteral("         oldAlert(\" Your message may be at most ") + QString::number(kEntryCommentLimit) +
          QStringLiteral(" characters long.\");"));
        L(QStringLiteral("         return false;"));
        L(QStringLiteral("      }"));
        L(QStringLiteral("   }"));
    }
    L(QStringLiteral("   return true;"));
    L(QStringLiteral("}"));
    L(QString());
    L(QStringLiteral("// -->"));
    L(QStringLiteral("</script>"));
    L(QString());
    L(QStringLiteral("<script language=VBScript>"));
    L(QStringLiteral("<!--"));
    L(QString());
    L(QStringLiteral("Function makeMsgBox(title, mess, icon, buts, defbut, mods)"));
    // Packs the parts into MsgBox's single style value: the buttons as they are, plus icon times
    // 16, default button times 256 and modality times 4096.
    L(QStringLiteral("   butVal = buts + (icon * 16) + (defbut * 256) + (mods * 4096)"));
    L(QStringLiteral("   makeMsgBox = MsgBox(mess, butVal, title)"));
    L(QStringLiteral("End Function"));
    L(QString());
    if (in.allowComments) {
        L(QStringLiteral("Function makeInputBox(title, pr, def)"));
        L(QStringLiteral("   makeInputBox = InputBox(pr, title, def)"));
        L(QStringLiteral("End Function"));
        L(QString());
    }
    L(QStringLiteral("// -->"));
    L(QStringLiteral("</script>"));
    // Nothing has been written before this point. An empty writeLine drops both blocks.
    if (writeLine)
        for (const QString& line : s) writeLine(line);
}

}  // namespace kv
