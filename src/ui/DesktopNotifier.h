#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Every call is
// asynchronous: the window never waits on the bus. Without the service (no
// session bus, the name not owned, a call that fails) Unavailable is emitted
// so that the window can ask for attention its own way.
#include <QObject>
#include <QSet>
#include <QString>

class TDesktopNotifier : public QObject {
    Q_OBJECT

public:
    explicit TDesktopNotifier(QObject* parent = nullptr);

    // Shows a notification with one action (actionKey is what ActionInvoked
    // gives back, actionText what the button says).
    void Notify(const QString& appName, const QString& summary, const QString& body, const QString& actionKey,
                const QString& actionText);

signals:
    // A notification sent here had its action chosen.
    void ActionInvoked(const QString& actionKey);
    // A notification could not be shown.
    void Unavailable();

private slots:
    void OnActionInvoked(uint id, const QString& actionKey);
    void OnNotificationClosed(uint id, uint reason);

private:
    // The ids the service gave this program's notifications still open; the
    // service's signals about other programs' notifications are not ours.
    QSet<uint> FOpen;
};
