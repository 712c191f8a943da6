// A provider's reply as it arrives, read the whole way: the provider's body format (all four), then
// extractJSON and the reader of one of the four operations. The first byte picks the provider (bits 0-1),
// the operation (bits 2-3) and whether the rest is the HTTP body (bit 4 clear) or already the reply text.
#include "AI/AIProviderWire.h"
#include "AI/AIService.h"
#include "FuzzCheck.h"
#include "Text/Seconds.h"

#include <cmath>

namespace {

// Gives the operations the reply under test, at once.
class FixedExchange final : public AIExchange
{
public:
    explicit FixedExchange(AIResult<QString> reply) : m_reply(std::move(reply)) { }
    QFuture<AIResult<QString>> call(const AIClientConfig &, const QString &, const QString &, int, bool) override
    {
        return QtFuture::makeReadyFuture(m_reply);
    }

private:
    AIResult<QString> m_reply;
};

template<class T> AIResult<T> finished(QFuture<AIResult<T>> future)
{
    future.waitForFinished();
    return future.result();
}

bool seekable(double t)
{
    return std::isfinite(t) && t >= 0 && t <= Seconds::kMax;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    AIClientConfig config;
    config.provider = AIProvider(data[0] & 3);
    const int operation = (data[0] >> 2) & 3;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const AIResult<QString> reply = data[0] & 0x10 ? AIResult<QString>(QString::fromUtf8(rest))
                                                   : AIProviderWire::replyText(config.provider, rest);
    if (reply.ok())
        (void)AIService::extractJSON(reply.value());
    FixedExchange exchange(reply);
    switch (operation) {
    case 0:
        if (const auto analysis
            = finished(AIService::analyze({ { 0, 1, QStringLiteral("line"), {} } }, {}, {}, config, exchange));
            analysis.ok()) {
            FUZZ_CHECK(analysis.value().concepts.size() <= 10);
            for (const auto &takeaway : analysis.value().takeaways)
                FUZZ_CHECK(!takeaway.text.isEmpty() && (!takeaway.t || seekable(*takeaway.t)));
            for (const auto &named : analysis.value().concepts)
                FUZZ_CHECK(AIService::validClusters().contains(named.cluster));
        }
        break;
    case 1:
        if (const auto answer = finished(AIService::ask(QStringLiteral("Q"), {}, {}, config, exchange)); answer.ok()) {
            FUZZ_CHECK(answer.value().citations.size() <= 4);
            for (const auto &citation : answer.value().citations)
                FUZZ_CHECK(seekable(citation.t));
        }
        break;
    case 2:
        if (const auto questions
            = finished(AIService::suggestQuestions({}, QStringLiteral("S"), {}, {}, {}, config, exchange));
            questions.ok())
            FUZZ_CHECK(questions.value().size() <= 5);
        break;
    default:
        (void)finished(AIService::defineConcept(QStringLiteral("N"), QStringLiteral("Mind"), {}, config, exchange));
        break;
    }
    return 0;
}
