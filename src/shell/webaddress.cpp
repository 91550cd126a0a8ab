#include "webaddress.h"

#include "webdefaults.h"

namespace kazuna {

QString underHomePage(const QString& homePage, const QString& path) {
    if (homePage.isEmpty() || homePage.endsWith(QLatin1Char('/')))
        return homePage + path;
    return homePage + QLatin1Char('/') + path;
}

QString dataArchiveName(QDate latestDraw) {
    if (!latestDraw.isValid())
        return {};
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("Data_") + two(latestDraw.year() % 100) + two(latestDraw.month()) +
           two(latestDraw.day()) + QStringLiteral(".lzh");
}

QString dataArchiveAddress(const QString& homePage, QDate latestDraw) {
    const QString name = dataArchiveName(latestDraw);
    if (name.isEmpty())
        return {};
    return underHomePage(homePage, QStringLiteral("dedi6data/") + name);
}

QString defaultHelpAddress() {
    return underHomePage(WebSettings::DefaultHomePage, WebSettings::HelpPagePath);
}

} // namespace kazuna
