#pragma once

#include "Platform/SecretStore.h"

#include <QHash>
#include <QSet>

// An in-memory secret store. Answers arrive queued, as from the real keyring; names in `failing` make
// every operation on them fail.
class FakeSecretStore final : public SecretStore
{
public:
    void read(const QString &name, QObject *context, std::function<void(Status, const QString &)> done) override;
    void write(const QString &name, const QString &value, QObject *context, std::function<void(Status)> done) override;
    void remove(const QString &name, QObject *context, std::function<void(Status)> done) override;

    QHash<QString, QString> entries;
    QSet<QString> failing;
    int writes = 0;
};
