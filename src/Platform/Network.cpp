#include "Platform/Network.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace {
constexpr qint64 kDiskCacheBytes = 256LL * 1024 * 1024;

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
        auto *cache = new QNetworkDiskCache(m);
        cache->setCacheDirectory(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                     .filePath(QStringLiteral("tuvo-url-cache")));
        cache->setMaximumCacheSize(kDiskCacheBytes);
        m->setCache(cache);
        return m;
    }();
    return manager;
}

QNetworkAccessManager *Network::uncached()
{
    static QNetworkAccessManager *manager = makeManager();
    return manager;
}
