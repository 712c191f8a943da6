/*
 * Derives up to three sentences about the concept library: a recurring concept, a connecting one
 * and an empty cluster. The steps run in that order and append to one list, so the order of the
 * steps is the order of the rows. The second step depends on the first, as it gives no row for a
 * concept already named as recurring.
 */
#include "Screens/Knowledge/Insights.h"

#include "Models/Concept.h"
#include "Screens/Knowledge/ConceptClusters.h"
#include "Text/L10n.h"

#include <QSet>
#include <algorithm>

namespace Insights {

QList<Insight> generate(const QList<Concept *> &concepts, AppLanguage::Value language, const QLocale &system)
{
    QList<Insight> insights;
    if (concepts.isEmpty())
        return insights;
    const bool chinese = language == AppLanguage::ZhHans;
    const auto tag = [&](const char *english) { return L10n::lookup(QString::fromLatin1(english), language, system); };

    // The count decides who recurs; the sentence and the connection speak of distinct episodes.
    QList<Concept *> byCount = concepts;
    // Sorting a copy leaves the caller's order for the connection search below. The sort is
    // stable, so of concepts with counts 3, 5 and 5 the first 5 is chosen.
    std::stable_sort(
        byCount.begin(), byCount.end(), [](const Concept *a, const Concept *b) { return a->count() > b->count(); });
    const Concept *recurring = byCount.first()->count() >= 2 ? byCount.first() : nullptr;
    if (recurring) {
        // This number can be smaller than the count: a concept counted four times within one
        // episode passes the test above and reads "appears in 1 episode".
        const qsizetype n = recurring->episodeIDs().size();
        const QString text = chinese ? QStringLiteral("「") + recurring->name() + QStringLiteral("」在 ")
                + QString::number(n) + QStringLiteral(" 集里反复出现 —— 这是你目前最常听到的概念。")
                                     : u'"' + recurring->name() + QStringLiteral("\" appears in ") + QString::number(n)
                + (n == 1 ? QStringLiteral(" episode") : QStringLiteral(" episodes"))
                + QStringLiteral(" — your most-discussed idea right now.");
        insights.append({ tag("RECURRING"), text, recurring->name() });
    }

    const auto connecting = std::find_if(concepts.cbegin(), concepts.cend(), [](const Concept *idea) {
        return idea->episodeIDs().size() >= 2 && idea->cluster() != QLatin1String("Other");
    });
    // The search stops at its first match. If that is the recurring concept, no connection row
    // follows, even when a later concept would qualify.
    if (connecting != concepts.cend() && (!recurring || recurring->name() != (*connecting)->name())) {
        const QString name = (*connecting)->name();
        const QString text = chinese
            ? QStringLiteral("「") + name + QStringLiteral("」横跨多个节目 —— 值得把它们串起来写一篇草稿。")
            : name + QStringLiteral(" surfaces across multiple shows — worth pulling them together for a draft.");
        insights.append({ tag("CONNECTION"), text, name });
    }

    QSet<QString> clusters;
    for (const Concept *idea : concepts)
        clusters.insert(idea->cluster());
    const QStringList &order = ConceptClusters::order();
    // "Other" is never a gap.
    const auto gap = std::find_if(
        order.cbegin(), order.cend() - 1, [&](const QString &cluster) { return !clusters.contains(cluster); });
    if (gap != order.cend() - 1) {
        const QString text = chinese ? QStringLiteral("你的「") + L10n::lookup(*gap, language, system)
                + QStringLiteral("」分组还是空的。试试转录一集合适的节目。")
                                     : QStringLiteral("Nothing in your ") + *gap
                + QStringLiteral(" cluster yet. Try transcribing an episode that fits.");
        // There is no concept to open, so the name stays empty and id() ends in the colon.
        insights.append({ tag("GAP"), text, QString() });
    }
    return insights;
}

} // namespace Insights
