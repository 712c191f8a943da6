#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One show as the public podcast directory describes it, identified by collectionId. Views read it
// through its properties; absent optional fields read as empty text (or -1 episodes).
struct ITunesPodcast
{
    Q_GADGET
    QML_VALUE_TYPE(iTunesPodcast)
    Q_PROPERTY(qint64 collectionId MEMBER collectionId CONSTANT FINAL)
    Q_PROPERTY(QString collectionName MEMBER collectionName CONSTANT FINAL)
    Q_PROPERTY(QString artistName MEMBER artistName CONSTANT FINAL)
    Q_PROPERTY(QString feedUrl READ feedUrlText CONSTANT FINAL)
    Q_PROPERTY(QString artworkUrl600 READ artworkUrl600Text CONSTANT FINAL)
    Q_PROPERTY(QString artworkUrl100 READ artworkUrl100Text CONSTANT FINAL)
    Q_PROPERTY(QString primaryGenreName READ primaryGenreNameText CONSTANT FINAL)
    Q_PROPERTY(qint64 trackCount READ trackCountValue CONSTANT FINAL)
    // The cover to show: the large artwork, else the small one, else none (empty).
    Q_PROPERTY(QString artworkUrl READ artworkUrl CONSTANT FINAL)

public:
    qint64 collectionId = 0;
    QString collectionName;
    QString artistName;
    std::optional<QString> feedUrl;
    std::optional<QString> artworkUrl600;
    std::optional<QString> artworkUrl100;
    std::optional<QString> primaryGenreName;
    std::optional<qint64> trackCount;

    // Reads one directory result strictly: a missing required key or any of the eight keys holding a
    // value of the wrong JSON type fails (with the reason in `error`); null optional keys are absent.
    static std::optional<ITunesPodcast> fromJson(const QJsonValue &value, QString *error);

    QString artworkUrl() const { return artworkUrl600.value_or(artworkUrl100.value_or(QString())); }

    friend bool operator==(const ITunesPodcast &, const ITunesPodcast &) = default;

private:
    QString feedUrlText() const { return feedUrl.value_or(QString()); }
    QString artworkUrl600Text() const { return artworkUrl600.value_or(QString()); }
    QString artworkUrl100Text() const { return artworkUrl100.value_or(QString()); }
    QString primaryGenreNameText() const { return primaryGenreName.value_or(QString()); }
    qint64 trackCountValue() const { return trackCount.value_or(-1); }
};
