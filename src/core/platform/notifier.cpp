#include "core/platform/notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace kazuna {

void DesktopNotifier::notify(const QString& title, const QString& body) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's default).
    call << QStringLiteral("Kazuna") << uint(0) << QStringLiteral("kazuna") << title << body
         << QStringList() << QVariantMap() << int(-1);
    // A missing service answers at once with an error, which is the quiet end of it.
    bus.call(call, QDBus::Block, m_waitMs);
}

} // namespace kazuna
