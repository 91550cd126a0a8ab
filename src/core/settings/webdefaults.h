#pragma once

#include "core/settings/option.h"

#include <QString>

namespace kazuna {

// The web settings of the "Settings" section and the addresses the program falls back on when one
// is not set. Every part of the program that needs one of these takes it from here.
namespace WebSettings {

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

// The player's addresses. The maker's page and the help page have no address of their own while
// unset; the official site falls back on its known address.
inline const TextOption HomePage{SettingsSection, QLatin1String("URLMyHomePage"), DefaultHomePage,
                                 RetiredPlaceholder};
inline const TextOption OfficialSite{SettingsSection, QLatin1String("URLMizuhoBank"),
                                     DefaultOfficialSite, RetiredPlaceholder};
inline const TextOption Help{SettingsSection, QLatin1String("URLHelp"), QString(),
                             RetiredPlaceholder};
// The browser the pages open in (unset: the desktop's default browser) and its file name.
inline const TextOption Browser{SettingsSection, QLatin1String("StandardBrowDir")};
inline const TextOption BrowserFile{SettingsSection, QLatin1String("StandardBrowExe")};
// The results file the update downloads, and whether to look for new results at each start.
inline const TextOption ResultsCsv{SettingsSection, QLatin1String("URLResultsCsv"),
                                   DefaultResultsCsv};
inline constexpr BoolOption CheckResultsAtStart{SettingsSection,
                                                QLatin1String("CheckResultsAtStart"), false};

} // namespace WebSettings

} // namespace kazuna
