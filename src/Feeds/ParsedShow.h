#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The channel of a feed as the feed reader found it. QML reads absent texts as empty.
struct ParsedShow
{
    Q_GADGET
    QML_VALUE_TYPE(parsedShow)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString host MEMBER host CONSTANT FINAL)
    Q_PROPERTY(QString publisher READ publisherText CONSTANT FINAL)
    Q_PROPERTY(QString artworkUrl MEMBER artworkUrl CONSTANT FINAL)
    Q_PROPERTY(QString description READ descriptionText CONSTANT FINAL)
    Q_PROPERTY(QString category READ categoryText CONSTANT FINAL)

public:
    QString title; // "Untitled" when the channel has no non-empty title
    QString host; // possibly empty
    std::optional<QString> publisher;
    QString artworkUrl; // possibly empty
    std::optional<QString> description; // plain text
    std::optional<QString> category;

    friend bool operator==(const ParsedShow &, const ParsedShow &) = default;

private:
    QString publisherText() const { return publisher.value_or(QString()); }
    QString descriptionText() const { return description.value_or(QString()); }
    QString categoryText() const { return category.value_or(QString()); }
};
