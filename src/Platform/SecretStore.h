#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The platform's secret store for the provider keys, one entry per name. Every operation is asynchronous
// and reports on the thread of `context`, unless `context` is gone by then.
class SecretStore
{
public:
    enum class Status { Ok, NotFound, Failed };

    virtual ~SecretStore() = default;

    virtual void read(const QString &name, QObject *context, std::function<void(Status, const QString &)> done) = 0;
    virtual void write(const QString &name, const QString &value, QObject *context, std::function<void(Status)> done)
        = 0;
    // Deleting an entry that does not exist counts as success.
    virtual void remove(const QString &name, QObject *context, std::function<void(Status)> done) = 0;

    // The Secret Service keyring (through QtKeychain, never its plain-file fallback), shared by the process.
    static SecretStore *system();
};
