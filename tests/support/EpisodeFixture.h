/*
 * Opens a store in a temporary folder and saves one show and its episode there, for tests that
 * need a stored episode but no AppStore. Failure to open the store ends the test program.
 */
#pragma once

#include "Models/Episode.h"
#include "Models/Show.h"
#include "Storage/ModelContext.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// A fresh store file holding one show with one episode.
struct EpisodeFixture
{
    // Declared before `ctx`, so it is destroyed after it: the context lets go of the file before
    // the folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<ModelContext> ctx;
    Show *show = nullptr;
    Episode *episode = nullptr;

    explicit EpisodeFixture(
        const QString &audioUrl, const QString &title = QStringLiteral("Episode"), double duration = 60)
    {
        QString error;
        ctx = ModelContext::open(dir.filePath(QStringLiteral("Tuvo.store")), &error);
        if (!ctx)
            qFatal("store: %s", qPrintable(error));
        const QDateTime added(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
        show = new Show(QStringLiteral("show_t"), QStringLiteral("Show"), QStringLiteral("Host"),
            QStringLiteral("https://example.org/feed"), {}, {}, {}, {}, {}, added);
        ctx->insert(show);
        episode = new Episode(QStringLiteral("show_t_ep_1"), QStringLiteral("g1"), title, added, duration, audioUrl);
        episode->setShow(show);
        ctx->insert(episode);
        ctx->save();
    }

    // Unsubscribing: the show goes with its episodes.
    void deleteShow()
    {
        // The fixture's pointers are cleared after the save, so a test can't reach the removed
        // objects through them.
        ctx->remove(show);
        ctx->save();
        show = nullptr;
        episode = nullptr;
    }
};
