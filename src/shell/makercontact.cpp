/*
 * Builds the maker's contact for printouts from the stored home page. A setting that is empty or
 * holds only blanks gives the built-in page.
 */
#include "makercontact.h"

#include "settingsstore.h"
#include "webdefaults.h"

namespace kazuna {

MakerContact makerContact(const SettingsStore& settings) {
    QString home = settings.read(SettingsStore::Settings, WebSettings::HomePageKey).trimmed();
    if (home.isEmpty())
        home = WebSettings::DefaultHomePage;
    return {home, QStringLiteral("kazuna@example.com"), QStringLiteral("Kazuna 開発チーム")};
}

} // namespace kazuna
