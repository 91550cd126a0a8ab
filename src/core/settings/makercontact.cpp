/*
 * Builds the contact lines for printouts. addressLines writes one labelled line per non-empty
 * address, lines falls back to the program name and version when there is none, and makerContact
 * fills only the home page from the settings.
 */
#include "core/settings/makercontact.h"

#include "core/settings/settingsstore.h"
#include "core/settings/webdefaults.h"

namespace kazuna {

QStringList MakerContact::addressLines(const QString& prefix) const {
    QStringList out;
    if (!homePage.isEmpty())
        out.append(prefix + QStringLiteral("URL    : ") + homePage);
    if (!email.isEmpty())
        out.append(prefix + QStringLiteral("E-Mail : ") + email);
    return out;
}

QStringList MakerContact::lines(const QString& prefix) const {
    const QStringList addresses = addressLines(prefix);
    return addresses.isEmpty() ? QStringList{prefix + programNameAndVersion()} : addresses;
}

QString programNameAndVersion() {
    return QStringLiteral("Kazuna %1.%2.%3")
        .arg(KAZUNA_VERSION_MAJOR)
        .arg(KAZUNA_VERSION_MINOR)
        .arg(KAZUNA_VERSION_PATCH);
}

MakerContact makerContact(const SettingsStore& settings) {
    const QString home = settings.value(WebSettings::HomePage);
    // The e-mail is always empty, so lines() prints at most the URL line.
    return {home, QString(), QStringLiteral("Kazuna 開発チーム")};
}

} // namespace kazuna
