/*
 * Sends notifications over the session bus and passes on the actions chosen on them. An id enters
 * FOpen when the service's reply arrives and leaves it when the service reports the notification
 * closed; an action is passed on only while its id is in the set. Unavailable may be emitted
 * inside Notify itself or later from the reply, so it must be connected before Notify is called.
 */
#include "DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";

}  // namespace

TDesktopNotifier::TDesktopNotifier(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Any sender: the service may start (or restart) after the program.
    bus.connect(QString(), kPath, kInterface, "ActionInvoked", this, SLOT(OnActionInvoked(uint, QString)));
    bus.connect(QString(), kPath, kInterface, "NotificationClosed", this, SLOT(OnNotificationClosed(uint, uint)));
}

void TDesktopNotifier::Notify(const QString& appName, const QString& summary, const QString& body,
                              const QString& actionKey, const QString& actionText) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        emit Unavailable();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    QVariantMap hints;
    hints["desktop-entry"] = QString("sorvenna");
    // The service checks the argument types, hence the explicit uint and int. An id of 0 asks for
    // a new notification instead of replacing one, and -1 leaves the time on screen to the
    // service.
    call << appName << uint(0) << QString("sorvenna") << summary << body << QStringList{actionKey, actionText} << hints
         << int(-1);
    // As a child of this object the watcher dies with it, so a late reply cannot reach a destroyed
    // notifier.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (reply.isError())
            emit Unavailable();
        else
            FOpen.insert(reply.value());
    });
}

void TDesktopNotifier::OnActionInvoked(uint id, const QString& actionKey) {
    if (FOpen.contains(id)) emit ActionInvoked(actionKey);
}

void TDesktopNotifier::OnNotificationClosed(uint id, uint) { FOpen.remove(id); }
