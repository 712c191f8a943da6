#pragma once

#include "AI/AIAnalysis.h"
#include "AI/AIAnswer.h"
#include "AI/AIClientConfig.h"
#include "AI/AIExchange.h"
#include "AI/AIResult.h"
#include "Models/TimedLine.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The program's one door to the language-model providers and the four things it asks of them. Stateless:
// every request builds its texts afresh and any number may run at once. Futures finish off the caller's
// thread; continue them with a context object (`.then(this, ...)`) to apply results on the main thread.
namespace AIService {

// A provider's reply larger than this is refused as unreadable: replies are a few pages of text, and a
// custom provider may be any server on plain http.
inline constexpr qint64 kMaxReplyBytes = 16LL * 1024 * 1024;

// One exchange with the configured provider. Checks the key, the model and (for the custom provider) the
// base address before anything is sent; the reply text comes back as the provider wrote it.
QFuture<AIResult<QString>> call(
    const AIClientConfig &config, const QString &system, const QString &user, int maxTokens, bool jsonMode);

// The JSON object in a reply: the whole reply, the inside of a ``` fence, or the first "{" through the
// last "}".
std::optional<QJsonObject> extractJSON(const QString &reply);

// Where a concept was heard.
struct Mention
{
    QString episodeTitle;
    QString snippet;
};

// The concept clusters an analysis may name.
const QSet<QString> &validClusters();

// The transcript texts are built on a worker thread. `exchange` defaults to HTTP.
QFuture<AIResult<AIAnalysis>> analyze(const QList<TimedLine> &transcript, const QString &episodeTitle,
    const QString &showTitle, const AIClientConfig &config, AIExchange &exchange = AIExchange::http());

// `question` is sent as given; callers trim it. The lines are numbered by their position in `transcript`,
// which the answer's citations refer back to.
QFuture<AIResult<AIAnswer>> ask(const QString &question, const QString &episodeTitle,
    const QList<TimedLine> &transcript, const AIClientConfig &config, AIExchange &exchange = AIExchange::http());

// At most five questions; the transcript's texts are sent only when there is neither summary nor takeaway.
QFuture<AIResult<QStringList>> suggestQuestions(const QList<TimedLine> &transcript, const QString &summary,
    const QStringList &takeaways, const QString &episodeTitle, const QString &showTitle, const AIClientConfig &config,
    AIExchange &exchange = AIExchange::http());

// The empty text when the reply holds no definition.
QFuture<AIResult<QString>> defineConcept(const QString &name, const QString &cluster, const QList<Mention> &mentions,
    const AIClientConfig &config, AIExchange &exchange = AIExchange::http());

} // namespace AIService
