#include "core/settings/webaddress.h"

#include "core/settings/webdefaults.h"

#include <QDir>
#include <QUrl>

namespace kazuna {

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
