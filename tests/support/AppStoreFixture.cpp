/*
 * Builds an AppStore on a store file under a temporary data home and lets tests seed it. Both
 * constructors settle the store path and secret store, then pass a player to start(), which opens
 * the context, takes the player and creates the store over them. reopen() repeats the context and
 * store steps on the same file but keeps the player. The add methods save before they return, so
 * what they insert is on disk for a later reopen().
 */
#include "AppStoreFixture.h"

#include "Models/Episode.h"
#include "Models/Show.h"
#include "Playback/AudioPlayerStore.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

#include <QDir>

AppStoreFixture::AppStoreFixture(bool attach, SecretStore *realSecrets)
    : storePath(QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"))),
      secretStore(realSecrets ? realSecrets : &secrets)
{
    auto fakeBackend = std::make_unique<FakePlayerBackend>();
    // Taken before the move, which leaves `fakeBackend` null.
    backend = fakeBackend.get();
    start(std::make_unique<AudioPlayerStore>(std::move(fakeBackend), &clock), attach);
}

AppStoreFixture::AppStoreFixture(std::unique_ptr<AudioPlayerStore> realPlayer)
    : storePath(QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"))), secretStore(&secrets)
{
    start(std::move(realPlayer), true);
}

void AppStoreFixture::start(std::unique_ptr<AudioPlayerStore> withPlayer, bool attach)
{
    QDir().mkpath(QFileInfo(storePath).path());
    QString error;
    context = ModelContext::open(storePath, &error);
    Q_ASSERT_X(context, "AppStoreFixture", qPrintable(error));
    player = std::move(withPlayer);
    store = std::make_unique<AppStore>(player.get(), &clock, secretStore);
    if (attach)
        store->attach(context.get());
}

AppStoreFixture::~AppStoreFixture()
{
    // The store was given raw pointers to the player and the context, so it goes before both.
    store.reset();
    player.reset();
    context.reset();
}

void AppStoreFixture::reopen()
{
    store.reset();
    context.reset();
    QString error;
    context = ModelContext::open(storePath, &error);
    Q_ASSERT_X(context, "AppStoreFixture", qPrintable(error));
    store = std::make_unique<AppStore>(player.get(), &clock, secretStore);
    store->attach(context.get());
}

Show *AppStoreFixture::addShow(const QString &id, const QString &title)
{
    // The id is appended to the feed address, so each distinct id gets its own address.
    auto *show = new Show(id, title, QStringLiteral("Host"), QStringLiteral("http://127.0.0.1:9/") + id, QString(),
        QString(), QString(), QString(), QVariant(), clock.now(), QStringLiteral("off"));
    context->insert(show);
    context->save();
    return show;
}

Episode *AppStoreFixture::addEpisode(
    Show *show, const QString &id, double duration, const QString &audioUrl, const QDateTime &pubDate)
{
    // The id also serves as the second argument, and an invalid `pubDate`, the default, becomes
    // the fake clock's present time.
    auto *episode = new Episode(
        id, id, QStringLiteral("Episode ") + id, pubDate.isValid() ? pubDate : clock.now(), duration, audioUrl);
    episode->setShow(show);
    context->insert(episode);
    context->save();
    return episode;
}
