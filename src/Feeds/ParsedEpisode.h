#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One playable feed item as the feed reader found it. QML reads absent texts as empty.
struct ParsedEpisode
{
    Q_GADGET
    QML_VALUE_TYPE(parsedEpisode)
    Q_PROPERTY(QString guid MEMBER guid CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString description READ descriptionText CONSTANT FINAL)
    Q_PROPERTY(QDateTime pubDate MEMBER pubDate CONSTANT FINAL)
    Q_PROPERTY(double duration MEMBER duration CONSTANT FINAL)
    Q_PROPERTY(QString audioUrl MEMBER audioUrl CONSTANT FINAL)

public:
    QString guid; // the item's guid, or the audio address when the guid is empty
    QString title; // may be empty
    std::optional<QString> description; // plain text; present but empty when the item's only description was empty
    // When the item has no readable date, pubDate holds the moment the reader began the item and
    // hasPubDate is false. A refresh should then keep the date it stored before rather than moving the
    // episode to the time of each refresh; a newly stored episode takes pubDate as it is.
    QDateTime pubDate;
    bool hasPubDate = false;
    double duration = 0; // seconds; 0 when absent or unreadable
    QString audioUrl; // never empty in a parsed feed
    std::optional<QString> audioType;
    std::optional<qint64> audioSize;

    friend bool operator==(const ParsedEpisode &, const ParsedEpisode &) = default;

private:
    QString descriptionText() const { return description.value_or(QString()); }
};
