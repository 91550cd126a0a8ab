/*
 * Builds the addresses that the web commands open, among them the date-named data archive under
 * the home page. It also decides whether an address may be passed to a browser. An accepted
 * address has no control characters and no leading blank or dash, and it is either a file address
 * with a path or an http(s) address with a host.
 */
#include "webaddress.h"

#include "webdefaults.h"

#include <QDir>
#include <QUrl>

namespace kazuna {

QString underHomePage(const QString& homePage, const QString& path) {
    // An empty home page leaves the path on its own.
    if (homePage.isEmpty() || homePage.endsWith(QLatin1Char('/')))
        return homePage + path;
    return homePage + QLatin1Char('/') + path;
}

QString dataArchiveName(QDate latestDraw) {
    if (!latestDraw.isValid())
        return {};
    // Each part has two digits, zero-padded. The year keeps only its last two digits, so 1999
    // gives "99" and 2002 gives "02".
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

bool isOpenableAddress(const QString& address) {
    if (address.isEmpty() || address.front().isSpace() || address.front() == QLatin1Char('-'))
        return false;
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    // Browsers take addresses as typed (blanks, Japanese text), so the parse is tolerant; the
    // scheme and the host are what decide.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    // A bare "file:" has an empty path and is refused.
    if (scheme == QLatin1String("file"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString shippedHelpPath(const QString& shareFolder) {
    if (shareFolder.isEmpty())
        return {};
    return QDir(shareFolder).filePath(WebSettings::HelpPageFile);
}

} // namespace kazuna
