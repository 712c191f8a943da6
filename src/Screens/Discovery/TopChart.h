#pragma once

#include "Screens/Discovery/DirectoryRequest.h"

#include <QVariantList>

// The browse page's chart: the top podcasts of one region, of all genres or of one. A chart being
// reloaded keeps the shows it has until the new ones arrive.
class TopChart : public DirectoryRequest
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString region READ region NOTIFY regionChanged FINAL)
    // 0 for all genres.
    Q_PROPERTY(qint64 genreId READ genreId NOTIFY genreChanged FINAL)
    Q_PROPERTY(QVariantList regions READ regionList CONSTANT FINAL)
    // The genres of the current region, as iTunesGenre values.
    Q_PROPERTY(QVariantList genres READ genreList NOTIFY regionChanged FINAL)
    // The region's menu name; the code upper-cased for a region outside the table.
    Q_PROPERTY(QString regionName READ regionName NOTIFY regionChanged FINAL)
    // The chart's title for the regions whose chart is local (name and " · 推荐"); empty for the others,
    // whose chart is the editor's.
    Q_PROPERTY(QString localTitle READ localTitle NOTIFY regionChanged FINAL)
    // The selected genre's name in the current region's list; empty for all genres.
    Q_PROPERTY(QString genreName READ genreName NOTIFY genreChanged FINAL)

public:
    static constexpr int limit = 24;

    explicit TopChart(QObject *parent = nullptr);

    QString region() const { return m_region; }
    qint64 genreId() const { return m_genreId; }
    QVariantList regionList() const;
    QVariantList genreList() const;
    QString regionName() const;
    QString localTitle() const;
    QString genreName() const;

    // Loads the chart of the current region and genre.
    Q_INVOKABLE void load();
    // Another region (or the same one again): all genres, and a new load.
    Q_INVOKABLE void selectRegion(const QString &code);
    // Another genre (or the same one again, or 0 for all): a new load.
    Q_INVOKABLE void selectGenre(qint64 genreId);

Q_SIGNALS:
    void regionChanged();
    void genreChanged();

private:
    QString m_region = QStringLiteral("cn");
    qint64 m_genreId = 0;
};
