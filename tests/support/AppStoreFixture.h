#pragma once

#include "FakeClock.h"
#include "FakePlayerBackend.h"
#include "FakeSecretStore.h"
#include "TempDataDirs.h"

#include <QDateTime>
#include <memory>

class AppStore;
class AudioPlayerStore;
class Episode;
class ModelContext;
class Show;

// An AppStore over a fresh on-disk store, a fake clock, a fake secret store and a player on the fake
// backend. Members are declared in the order they must be built; the store goes first on destruction.
struct AppStoreFixture
{
    // `realSecrets` replaces the fake store, for the round trip through the real keyring.
    explicit AppStoreFixture(bool attach = true, SecretStore *realSecrets = nullptr);
    // The store over `realPlayer` (such as one on libmpv) in place of the fake one; `backend` stays null.
    explicit AppStoreFixture(std::unique_ptr<AudioPlayerStore> realPlayer);
    ~AppStoreFixture();

    // Reopens the store file, as a second run of the program would.
    void reopen();

    // Its feed address refuses connections, so a refresh loop that fires in a test stays on the machine.
    Show *addShow(const QString &id, const QString &title = QStringLiteral("Show"));
    Episode *addEpisode(Show *show, const QString &id, double duration = 600,
        const QString &audioUrl = QStringLiteral("https://audio.example/ep.mp3"), const QDateTime &pubDate = {});

    TempDataDirs dirs;
    FakeClock clock;
    FakeSecretStore secrets;
    FakePlayerBackend *backend = nullptr; // owned by the player
    std::unique_ptr<ModelContext> context;
    std::unique_ptr<AudioPlayerStore> player;
    std::unique_ptr<AppStore> store;
    QString storePath;
    SecretStore *secretStore;

private:
    void start(std::unique_ptr<AudioPlayerStore> withPlayer, bool attach);
};
