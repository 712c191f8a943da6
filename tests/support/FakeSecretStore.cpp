/*
 * Serves secrets from a hash and delivers each result through the event loop of the context
 * object. The outcome is settled during the call; only its delivery waits, so a test must run
 * events to see it.
 */
#include "FakeSecretStore.h"

#include <QMetaObject>

void FakeSecretStore::read(const QString &name, QObject *context, std::function<void(Status, const QString &)> done)
{
    // `failing` is checked first, so a name listed there fails even when it has an entry.
    const Status status = failing.contains(name) ? Status::Failed
        : entries.contains(name)                 ? Status::Ok
                                                 : Status::NotFound;
    // Read now, so a write made before the answer arrives doesn't alter it.
    const QString value = status == Status::Ok ? entries.value(name) : QString();
    QMetaObject::invokeMethod(
        context, [done = std::move(done), status, value] { done(status, value); }, Qt::QueuedConnection);
}

void FakeSecretStore::write(
    const QString &name, const QString &value, QObject *context, std::function<void(Status)> done)
{
    // Failed writes are counted too.
    ++writes;
    const bool fails = failing.contains(name);
    if (!fails)
        entries.insert(name, value);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), fails] { done(fails ? Status::Failed : Status::Ok); }, Qt::QueuedConnection);
}

void FakeSecretStore::remove(const QString &name, QObject *context, std::function<void(Status)> done)
{
    // Removing a name that has no entry still answers Ok.
    const bool fails = failing.contains(name);
    if (!fails)
        entries.remove(name);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), fails] { done(fails ? Status::Failed : Status::Ok); }, Qt::QueuedConnection);
}
