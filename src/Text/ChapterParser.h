#pragma once

#include "Text/Chapter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>
#include <optional>

// Finds chapter time stamps ("00:00 Intro", "1:02:03 – Q&A") in episode descriptions. The dock asks on
// every redraw of its time row, so results are kept in a small process-wide cache guarded by a lock.
class ChapterParser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qsizetype cacheLimit = 64;

    // The chapters of `description` (null or empty: none) in ascending time, for an episode of
    // `episodeDuration` seconds. Safe from any thread.
    Q_INVOKABLE static QList<Chapter> chapters(const QString &description, double episodeDuration);

    // Without the cache.
    static QList<Chapter> computeChapters(const QString &description, double episodeDuration);
    // A raw title cleaned of separators around it and cut to a readable length; none when too little
    // is left.
    static std::optional<QString> cleanTitle(const QString &raw);

    // What the cache holds, for diagnostics and tests.
    static qsizetype cacheSize();
    static bool isCached(const QString &description, double episodeDuration);
};
