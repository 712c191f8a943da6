/*
 * Turns each read, write or removal into one keychain job under a common service name. The shared
 * start() configures the job, connects its end to the caller's context and launches it; the job's
 * error is then reduced to a Status and passed to the caller's callback.
 */
#include "Platform/SecretStore.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Tuvo");

SecretStore::Status statusOf(const QKeychain::Job *job)
{
    switch (job->error()) {
    case QKeychain::NoError:
        return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Status::NotFound;
    // Denied access, an unavailable backend and other errors all end up as Failed, so callers
    // can't tell them apart.
    default:
        return SecretStore::Status::Failed;
    }
}

// Jobs delete themselves after `finished`; the callback only runs while the caller's context lives.
template<typename JobT, typename Fn> void start(JobT *job, const QString &name, QObject *context, Fn onFinished)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    // Destroying the context only drops this connection. The job still runs, so a write or removal
    // already started may take effect unreported.
    QObject::connect(job, &QKeychain::Job::finished, context,
        [onFinished = std::move(onFinished)](QKeychain::Job *finished) { onFinished(static_cast<JobT *>(finished)); });
    job->start();
}

class KeychainSecretStore final : public SecretStore
{
public:
    void read(const QString &name, QObject *context, std::function<void(Status, const QString &)> done) override
    {
        start(new QKeychain::ReadPasswordJob(kService), name, context,
            [done = std::move(done)](QKeychain::ReadPasswordJob *job) {
                const Status status = statusOf(job);
                // The text is empty on failure as well as for an empty stored secret; only the
                // status separates the two.
                done(status, status == Status::Ok ? job->textData() : QString());
            });
    }

    void write(const QString &name, const QString &value, QObject *context, std::function<void(Status)> done) override
    {
        auto *job = new QKeychain::WritePasswordJob(kService);
        // The value must be on the job before start() launches it.
        job->setTextData(value);
        start(job, name, context, [done = std::move(done)](QKeychain::WritePasswordJob *job) { done(statusOf(job)); });
    }

    void remove(const QString &name, QObject *context, std::function<void(Status)> done) override
    {
        start(new QKeychain::DeletePasswordJob(kService), name, context,
            [done = std::move(done)](QKeychain::DeletePasswordJob *job) {
                const Status status = statusOf(job);
                // Removal is thus repeatable: a second call for the same name also reports Ok.
                done(status == Status::NotFound ? Status::Ok : status);
            });
    }
};

} // namespace

SecretStore *SecretStore::system()
{
    static KeychainSecretStore store;
    return &store;
}
