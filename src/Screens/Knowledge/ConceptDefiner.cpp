#include "Screens/Knowledge/ConceptDefiner.h"

#include "AI/AIClient.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Platform/Clock.h"
#include "Screens/Knowledge/MentioningEpisodesModel.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

namespace {

constexpr int kMentionsSent = 6;

} // namespace

// What a request needs when it ends, whether or not the drawer is still there.
struct ConceptDefiner::Requests
{
    QPointer<ConceptDefiner> drawer;
    QString definingFor; // the name a definition was last asked for
    quint64 latest = 0; // the serial of the last request started
};

namespace {

// Stores `definition` on the concept of `name`, when there still is one; gives why the save failed, or "".
QString storeDefinition(AppStore *store, const QString &name, const QString &definition)
{
    ModelContext *context = store ? store->context() : nullptr;
    if (!context || definition.isEmpty())
        return {};
    const QList<Concept *> found = context->fetch<Concept>({ QStringLiteral("name = ?"), { name }, {}, 1 });
    if (found.isEmpty())
        return {};
    found.first()->setAiDefinition(definition);
    found.first()->setAiDefinedAt(store->clock()->now());
    QString error;
    return context->save(&error) ? QString() : error;
}

} // namespace

ConceptDefiner::ConceptDefiner(QObject *parent)
    : QObject(parent),
      m_mentions(new MentioningEpisodesModel(this)),
      m_automatic(new AIClient(this)),
      m_requests(std::make_shared<Requests>())
{
    m_requests->drawer = this;
    connect(m_automatic, &AIClient::settingsChanged, this, &ConceptDefiner::configuredChanged);
}

ConceptDefiner::~ConceptDefiner() = default;

void ConceptDefiner::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::settingsChanged, this, [this] { m_automatic->setSettings(m_store->settings()); });
        m_automatic->setSettings(m_store->settings());
    }
    m_mentions->setContext(m_store ? m_store->context() : nullptr);
    Q_EMIT storeChanged();
    defineIfMissing();
}

void ConceptDefiner::setShown(Concept *record)
{
    if (m_concept == record)
        return;
    if (m_concept)
        disconnect(m_concept, nullptr, this, nullptr);
    m_concept = record;
    if (m_concept)
        connect(m_concept, &Concept::episodeIDsChanged, this,
            [this] { m_mentions->setEpisodeIds(m_concept->episodeIDs()); });
    m_mentions->setEpisodeIds(m_concept ? m_concept->episodeIDs() : QStringList());
    Q_EMIT conceptChanged();
    // Another record of the same name (the library rebuilt) is the same concept: nothing is asked again.
    const QString name = m_concept ? m_concept->name() : QString();
    if (name == m_shownName)
        return;
    m_shownName = name;
    if (m_automatic->busy()) {
        m_automatic->cancel();
        ended(m_automaticSerial);
    }
    defineIfMissing();
}

bool ConceptDefiner::configured() const
{
    return m_automatic->configured();
}

void ConceptDefiner::regenerate()
{
    if (!m_store)
        return;
    // Its own client, owned by the store's context rather than the drawer, so that it runs to its end.
    auto *client = new AIClient(m_store->context());
    client->setSettings(m_store->settings());
    fetchDefinition(client, false);
    if (!client->busy())
        client->deleteLater();
}

void ConceptDefiner::defineIfMissing()
{
    if (m_concept && m_store && m_concept->aiDefinition().isNull())
        fetchDefinition(m_automatic, true);
}

void ConceptDefiner::fetchDefinition(AIClient *client, bool automatic)
{
    if (!m_concept || !client->configured())
        return;
    const QString name = m_concept->name();
    const quint64 serial = ++m_requests->latest;
    m_requests->definingFor = name;
    setDefining(true);
    setDefineError({});

    QList<Episode *> mentioning = recordsAs<Episode>(m_mentions->records());
    mentioning = mentioning.first(std::min<qsizetype>(mentioning.size(), kMentionsSent));
    const QPointer<AppStore> store = m_store;
    const std::shared_ptr<Requests> requests = m_requests;
    // A client that is reused hears every request it runs: only this one's answer is taken.
    disconnect(client, &AIClient::defined, nullptr, nullptr);
    disconnect(client, &AIClient::failed, nullptr, nullptr);
    connect(client, &AIClient::defined, client, [=](const QString &, const QString &definition) {
        const QString failure = requests->definingFor == name ? storeDefinition(store, name, definition) : QString();
        if (requests->drawer && !failure.isEmpty())
            requests->drawer->setDefineError(tr("Couldn't save the definition: %1").arg(failure));
        if (requests->drawer)
            requests->drawer->ended(serial);
        if (!automatic)
            client->deleteLater();
    });
    connect(client, &AIClient::failed, client, [=](const QString &message) {
        if (requests->drawer && requests->definingFor == name)
            requests->drawer->setDefineError(message);
        if (requests->drawer)
            requests->drawer->ended(serial);
        if (!automatic)
            client->deleteLater();
    });
    if (automatic)
        m_automaticSerial = serial;
    client->defineConcept(name, m_concept->cluster(), mentioning);
}

void ConceptDefiner::ended(quint64 serial)
{
    // Only the last request started speaks for the drawer: "Defining" stays while it runs.
    if (serial == m_requests->latest)
        setDefining(false);
}

void ConceptDefiner::setDefining(bool defining)
{
    if (m_defining == defining)
        return;
    m_defining = defining;
    Q_EMIT definingChanged();
}

void ConceptDefiner::setDefineError(const QString &message)
{
    if (m_defineError == message)
        return;
    m_defineError = message;
    Q_EMIT defineErrorChanged();
}
