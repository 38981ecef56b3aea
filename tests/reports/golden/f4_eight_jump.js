// The Jump To list of every page of this report: [page, address, text].
var jumpToEntries = [
[1,"tournamentscenarios.html","\u00c9quipe Caf\u00e9 over Team 33"],
[2,"tournamentscenarios2.html","Team 33 over \u00c9quipe Caf\u00e9"],
[3,"tournamentscenarios3.html","\u00c9quipe Caf\u00e9 over Team 49"],
[4,"tournamentscenarios4.html","Team 49 over \u00c9quipe Caf\u00e9"],
[5,"tournamentscenarios5.html","Team 17 over Team 33"],
[6,"tournamentscenarios6.html","Team 33 over Team 17"],
[7,"tournamentscenarios7.html","Team 17 over Team 49"],
[8,"tournamentscenarios8.html","Team 49 over Team 17"],
];
function writeJumpTo(page) {
  var html = "";
  html += "<form name=\"dropdown\">\r\nJump To:\r\n<select NAME=\"PageID\" ONCHANGE=\"gotodropdownURL();\">\r\n";
  for (var i = 0; i < jumpToEntries.length; i++) {
    var e = jumpToEntries[i];
    html += "<option " + (e[0] == page ? "selected " : "") + "Value=\"" + e[1] + "\">" + e[2] + "</option>\r\n";
  }
  html += "</select></form>\r\n";
  document.write(html);
}
