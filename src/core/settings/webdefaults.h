#pragma once

#include "core/settings/option.h"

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
inline constexpr BoolOption CheckResultsAtStart{SettingsSection,
                                                QLatin1String("CheckResultsAtStart"), false};

// The public results file in the layout most Loto 6 result datasets share.
inline const QString DefaultResultsCsv = QStringLiteral("https://loto6.thekyo.jp/data/loto6.csv");
// The program has no home page of its own: the key stays empty until the player sets one, and
// nothing shows or prints an address that does not exist.
inline const QString DefaultHomePage;
// The lottery operator's Loto 6 page.
inline const QString DefaultOfficialSite =
    QStringLiteral("https://www.takarakuji-official.jp/ec/loto6/");
// Earlier versions stored made-up addresses below this one as the home page and the help page;
// they never led anywhere, so they count as not set.
inline const QString RetiredPlaceholder = QStringLiteral("https://www.example.com/kazuna/");
// The help page shipped with the program, below its read-only folder.
inline const QString HelpPageFile = QStringLiteral("help/index.html");
// What the options window suggests while no browser has been chosen: on Windows the browser every
// installation has; elsewhere nothing, which means the desktop's default browser.
#ifdef Q_OS_WIN
inline const QString DefaultBrowser =
    QStringLiteral("c:\\program files\\internet explorer\\iexplore.exe");
#else
inline const QString DefaultBrowser;
#endif

} // namespace WebSettings

} // namespace kazuna
