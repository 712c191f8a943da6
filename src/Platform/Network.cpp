#include "Platform/Network.h"

#include "Platform/DataPaths.h"
#include "Platform/UrlCache.h"
#include "Platform/WebExchange.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>

namespace {
QList<QNetworkAccessManager *> &managers()
{
    static QList<QNetworkAccessManager *> made;
    return made;
}

void endSessions()
{
    WebExchange::endAll();
    qDeleteAll(managers());
    managers().clear();
}

QNetworkAccessManager *makeManager()
{
    // The sessions end as the application's destructor begins, on the thread that owns them. As children
    // of the application they ended once it was all but gone, and the session's own thread, still
    // delivering its last events meanwhile, could find the application object cleared under it.
    if (managers().isEmpty())
        qAddPostRoutine(endSessions);
    auto *manager = new QNetworkAccessManager;
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    managers().append(manager);
    return manager;
}
} // namespace

QNetworkAccessManager *Network::shared()
{
    static QNetworkAccessManager *manager = [] {
        QNetworkAccessManager *m = makeManager();
        auto *disk = new QNetworkDiskCache;
        disk->setCacheDirectory(DataPaths::urlCacheFolder());
        disk->setMaximumCacheSize(UrlCache::kDiskBytes);
        (new UrlCache(disk))->install(m);
        return m;
    }();
    return manager;
}

QNetworkAccessManager *Network::uncached()
{
    static QNetworkAccessManager *manager = makeManager();
    return manager;
}
