#include "AI/AIClient.h"

#include "AI/AIService.h"
#include "Models/Episode.h"
#include "Models/TranscriptLineModel.h"

#include <QElapsedTimer>

namespace {

constexpr int kMentionsSent = 6;
constexpr int kMentionLinesScanned = 200;
constexpr int kMentionLinesTaken = 3;

// What an episode says of a concept: its summary, else the first few of its opening lines that name it.
QString snippetFor(const Episode *episode, const QString &name)
{
    if (!episode->aiSummary().isEmpty())
        return episode->aiSummary();
    QStringList taken;
    const QList<TranscriptLineModel *> lines = episode->transcriptLines();
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), kMentionLinesScanned); ++i) {
        if (!lines[i]->text().contains(name, Qt::CaseInsensitive))
            continue;
        taken.append(lines[i]->text());
        if (taken.size() == kMentionLinesTaken)
            break;
    }
    return taken.join(QStringLiteral(" … "));
}

} // namespace

AIClient::AIClient(QObject *parent) : QObject(parent), m_exchange(&AIExchange::http())
{
}

AIClient::~AIClient()
{
    if (const CancelTokenPtr token = std::exchange(m_token, nullptr))
        token->cancel();
}

void AIClient::setSettings(const AppSettings &settings)
{
    if (m_settings == settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}

bool AIClient::configured() const
{
    const AIClientConfig config = AIClientConfig::fromSettings(m_settings);
    return !config.apiKey.isEmpty() && !config.model.isEmpty();
}

void AIClient::cancel()
{
    if (!m_token)
        return;
    std::exchange(m_token, nullptr)->cancel();
    Q_EMIT busyChanged();
}

AIClientConfig AIClient::begin()
{
    // The token is replaced before the old one is cancelled: an aborted reply may end at once, and its
    // continuation must not find itself still current.
    const CancelTokenPtr previous = std::exchange(m_token, CancelToken::make());
    if (previous)
        previous->cancel();
    else
        Q_EMIT busyChanged();
    AIClientConfig config = AIClientConfig::fromSettings(m_settings);
    config.cancel = m_token;
    return config;
}

template<class T, class Done> void AIClient::follow(QFuture<T> future, Done done)
{
    // The continuation dies with this object; a request that was superseded or cancelled finds another
    // token (or none) and says nothing.
    future.then(this, [this, token = m_token, done](const T &result) {
        if (token != m_token)
            return;
        m_token.reset();
        Q_EMIT busyChanged();
        if (!result.ok()) {
            Q_EMIT failed(result.error().description());
            return;
        }
        done(result.value());
    });
}

void AIClient::defineConcept(const QString &name, const QString &cluster, const QList<Episode *> &mentioning)
{
    QList<AIService::Mention> mentions;
    for (const Episode *episode : mentioning) {
        if (mentions.size() == kMentionsSent)
            break;
        if (episode)
            mentions.append({ episode->title(), snippetFor(episode, name) });
    }
    const AIClientConfig config = begin();
    follow(AIService::defineConcept(name, cluster, mentions, config, *m_exchange),
        [this, name](const QString &definition) { Q_EMIT defined(name, definition); });
}

void AIClient::testConnection()
{
    const AIClientConfig config = begin();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    follow(m_exchange->call(config, QStringLiteral("Reply with the single word \"ok\" — nothing else."),
               QStringLiteral("ping"), 16, false),
        [this, clock](const QString &reply) { Q_EMIT connectionTested(reply.trimmed(), clock->elapsed()); });
}
