#include "Platform/Network.h"

#include "Platform/UrlCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace {
QNetworkAccessManager *makeManager()
{
    // Parented to the application so the sessions end with it, on the thread that owns it.
    auto *manager = new QNetworkAccessManager(QCoreApplication::instance());
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager;
}
} // namespace

QNetworkAccessManager *Network::shared()
{
    static QNetworkAccessManager *manager = [] {
        QNetworkAccessManager *m = makeManager();
        auto *disk = new QNetworkDiskCache;
        disk->setCacheDirectory(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                    .filePath(QStringLiteral("tuvo-url-cache")));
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
