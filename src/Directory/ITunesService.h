#pragma once

#include "Directory/ITunesError.h"
#include "Directory/ITunesGenre.h"
#include "Directory/ITunesPodcast.h"
#include "Directory/ITunesRegion.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

// Either the shows of a directory reply or why there are none.
struct DirectoryResult
{
    QList<ITunesPodcast> podcasts;
    std::optional<ITunesError> error;
};

// The public podcast directory at Hosts::current().directory: search, charts, lookup, and the fixed
// region and genre tables of the browse page. Each call sends plain GETs through the shared session and
// reads the reply whatever its HTTP status; only results that name a feed address are returned. `done`
// runs on `context`'s thread, never synchronously and never after `context` is destroyed (which also
// aborts the request).
namespace ITunesService {

using Done = std::function<void(const DirectoryResult &)>;

// A reply larger than this is refused (ITunesError::Kind::TooLarge): a page of 200 results is well under 1 MB.
inline constexpr qint64 kMaxReplyBytes = 16LL * 1024 * 1024;

// A term that is blank (spaces and tabs) sends nothing and gives no shows. The term itself is sent
// untrimmed, percent-encoded as one query value.
void search(const QString &term, int limit, QObject *context, Done done);

// The region's top podcasts, optionally of one genre: the chart, then one lookup of its ids (the lookup
// reply's order is kept).
void top(const QString &country, std::optional<qint64> genreId, int limit, QObject *context, Done done);

void lookup(const QList<qint64> &ids, QObject *context, Done done);

// Reading the bodies that arrive, whatever their status. A search or lookup reply: every result must
// read, and only those with a feed address are kept.
DirectoryResult readSearchReply(const QByteArray &body);
// A chart reply: its "im:id" texts in order, or none with the reason in `error`.
std::optional<QStringList> readChartIds(const QByteArray &body, QString *error);

const QList<ITunesRegion> &regions();
const QList<ITunesGenre> &genresEN();
const QList<ITunesGenre> &genresCN();
// Chinese-named genres for cn, tw, hk and jp (exactly so written), English ones for every other code.
const QList<ITunesGenre> &genres(const QString &regionCode);

} // namespace ITunesService
