// The Jump To list of every page of this report: [page, address, text].
var jumpToEntries = [
[1,"currentstandings.html","1t - 12t"],
[2,"currentstandings2.html","12t - 12t"],
[3,"currentstandings3.html","12t - 12t"],
];
function writeJumpTo(page) {
  var html = "";
  for (var i = 0; i < jumpToEntries.length; i++) {
    var e = jumpToEntries[i];
    if (i > 0) html += "&nbsp;|&nbsp;\r\n";
    html += (e[0] == page ? e[2] : "<a href=" + e[1] + ">" + e[2] + "</a>") + "\r\n";
  }
  document.write(html);
}
