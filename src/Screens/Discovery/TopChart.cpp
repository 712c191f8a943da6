/*
 * Keeps the selected region and genre and requests the chart that belongs to them. Both selectors
 * end in load(), selectRegion by way of selectGenre(0), so one selection sends one request even
 * when nothing changed. The names and lists shown to the view are looked up in ITunesService's
 * tables on each read.
 */
#include "Screens/Discovery/TopChart.h"

#include <algorithm>

TopChart::TopChart(QObject *parent) : DirectoryRequest(parent)
{
}

QVariantList TopChart::regionList() const
{
    QVariantList list;
    for (const ITunesRegion &region : ITunesService::regions())
        list.append(QVariant::fromValue(region));
    return list;
}

QVariantList TopChart::genreList() const
{
    QVariantList list;
    for (const ITunesGenre &genre : ITunesService::genres(m_region))
        list.append(QVariant::fromValue(genre));
    return list;
}

QString TopChart::regionName() const
{
    const auto &regions = ITunesService::regions();
    const auto it = std::find_if(
        regions.begin(), regions.end(), [this](const ITunesRegion &region) { return region.code == m_region; });
    // A code missing from the table still gets a name: "xx" becomes "XX".
    return it != regions.end() ? it->name : m_region.toUpper();
}

QString TopChart::localTitle() const
{
    static const QStringList local
        = { QStringLiteral("cn"), QStringLiteral("tw"), QStringLiteral("hk"), QStringLiteral("jp") };
    return local.contains(m_region) ? regionName() + QStringLiteral(" · 推荐") : QString();
}

QString TopChart::genreName() const
{
    for (const ITunesGenre &genre : ITunesService::genres(m_region))
        if (genre.id == m_genreId)
            return genre.name;
    return {};
}

void TopChart::load()
{
    // Region and genre are copied into the request, so a later selection can't alter it. Genre 0
    // is passed on as no genre.
    send([region = m_region, genre = m_genreId](QObject *context, ITunesService::Done done) {
        ITunesService::top(region, genre > 0 ? std::optional(genre) : std::nullopt, limit, context, std::move(done));
    });
}

void TopChart::selectRegion(const QString &code)
{
    if (m_region != code) {
        m_region = code;
        Q_EMIT regionChanged();
    }
    // A genre belongs to its region's list, so it goes back to 0; this call also does the loading.
    selectGenre(0);
}

void TopChart::selectGenre(qint64 genreId)
{
    if (m_genreId != genreId) {
        m_genreId = genreId;
        Q_EMIT genreChanged();
    }
    load();
}
