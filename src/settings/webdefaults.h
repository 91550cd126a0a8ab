#pragma once

#include <QString>

namespace kazuna {

// The web settings: their keys in the "Settings" section and the addresses the program falls back
// on when a key is empty. Every part of the program that needs one of these takes it from here.
namespace WebSettings {

inline const QString HomePageKey = QStringLiteral("URLMyHomePage");
inline const QString OfficialSiteKey = QStringLiteral("URLMizuhoBank");
inline const QString HelpKey = QStringLiteral("URLHelp");
inline const QString BrowserKey = QStringLiteral("StandardBrowDir");
inline const QString BrowserFileKey = QStringLiteral("StandardBrowExe");
// The results file the update downloads, and whether to look for new results at each start.
inline const QString ResultsCsvKey = QStringLiteral("URLResultsCsv");
inline const QString CheckResultsAtStartKey = QStringLiteral("CheckResultsAtStart");

// The public results file in the layout most Loto 6 result datasets share.
inline const QString DefaultResultsCsv = QStringLiteral("https://loto6.thekyo.jp/data/loto6.csv");
// The maker's home page; the help page and the data archives live below it, so it ends with "/".
inline const QString DefaultHomePage = QStringLiteral("https://www.example.com/kazuna/");
// The lottery operator's official site.
inline const QString DefaultOfficialSite = QStringLiteral("https://www.takarakuji-official.jp/");
// The help page, below the maker's home page.
inline const QString HelpPagePath = QStringLiteral("dedi6_Help/dedi6_HelpQA.html");
// What the options window suggests while no browser has been chosen.
inline const QString DefaultBrowser =
    QStringLiteral("c:\\program files\\internet explorer\\iexplore.exe");

} // namespace WebSettings

} // namespace kazuna
