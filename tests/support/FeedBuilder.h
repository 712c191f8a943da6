#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Writes small RSS documents for tests and benchmarks.
struct FeedBuilder
{
    struct Item
    {
        QString guid;
        QString title;
        QDateTime pubDate; // invalid: the item carries no date
        double duration = 600;
    };

    QString title = QStringLiteral("Loopback Radio");
    QString author = QStringLiteral("Lo Host");
    QString category; // empty: the channel names none
    QList<Item> items;

    // Items "g<first>" … "g<first + count - 1>", newest first, one day apart from `newest` backwards.
    static QList<Item> numbered(int first, int count, const QDateTime &newest);

    QByteArray xml(const QString &audioBase = QStringLiteral("https://audio.example/")) const;
};
