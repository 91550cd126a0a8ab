#pragma once

#include <QString>

namespace kazuna {

// A notice on the desktop, outside any window of ours.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void notify(const QString& title, const QString& body) = 0;
};

// The desktop's notification service (org.freedesktop.Notifications on the session bus). Without
// a session bus or a service on it, nothing happens and nothing is said: a timer job runs on
// machines without a desktop too. Waits at most `waitMs` for the service to take the notice, so
// a job that ends right after has delivered it.
class DesktopNotifier final : public Notifier {
public:
    explicit DesktopNotifier(int waitMs = 3000) : m_waitMs(waitMs) {}
    void notify(const QString& title, const QString& body) override;

private:
    int m_waitMs;
};

} // namespace kazuna
