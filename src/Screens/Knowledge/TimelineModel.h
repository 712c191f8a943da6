#pragma once

#include "Screens/Knowledge/Timeline.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class RecordListModel;
class RecordsWatch;
Q_MOC_INCLUDE("Storage/RecordListModel.h")

// The timeline as views draw it: one row per dot of a shown lane, with the lane's index, the dot's place
// between the earliest (0) and the latest (1) analysed episode, its diameter and colour; and the two
// dates of the axis. Follows the concepts and episodes as they are saved.
class TimelineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *concepts READ concepts WRITE setConcepts NOTIFY conceptsChanged FINAL)
    // All episodes, newest first.
    Q_PROPERTY(RecordListModel *episodes READ episodes WRITE setEpisodes NOTIFY episodesChanged FINAL)
    // The lanes, top to bottom; dots of other clusters are not shown.
    Q_PROPERTY(QStringList clusters READ clusters WRITE setClusters NOTIFY clustersChanged FINAL)
    Q_PROPERTY(QDateTime start READ start NOTIFY spanChanged FINAL)
    Q_PROPERTY(QDateTime end READ end NOTIFY spanChanged FINAL)
    // The rows in the order the keys walk the dots (Timeline::keyOrder).
    Q_PROPERTY(QList<int> order READ order NOTIFY orderChanged FINAL)
    // The width of the plots, which sets apart the dots of one place (Timeline::offsets).
    Q_PROPERTY(double plotWidth READ plotWidth WRITE setPlotWidth NOTIFY plotWidthChanged FINAL)

public:
    enum Role {
        ConceptRole = Qt::UserRole,
        ClusterRole,
        LaneRole,
        FractionRole,
        DiameterRole,
        ColorRole,
        DateRole,
        OffsetRole, // points from the date's place, sideways
    };
    Q_ENUM(Role)

    explicit TimelineModel(QObject *parent = nullptr);
    ~TimelineModel() override;

    RecordListModel *concepts() const { return m_concepts; }
    void setConcepts(RecordListModel *concepts);
    RecordListModel *episodes() const { return m_episodes; }
    void setEpisodes(RecordListModel *episodes);
    QStringList clusters() const { return m_clusters; }
    void setClusters(const QStringList &clusters);
    QDateTime start() const { return m_span.start; }
    QDateTime end() const { return m_span.end; }
    QList<int> order() const { return m_order; }
    double plotWidth() const { return m_plotWidth; }
    void setPlotWidth(double width);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString conceptAt(int row) const;

    // Reads the records again at once (saves are followed by themselves on the next turn).
    void refresh();

Q_SIGNALS:
    void conceptsChanged();
    void episodesChanged();
    void clustersChanged();
    void spanChanged();
    void orderChanged();
    void plotWidthChanged();

private:
    QPointer<RecordListModel> m_concepts;
    QPointer<RecordListModel> m_episodes;
    RecordsWatch *m_watch;
    QStringList m_clusters;
    TimelineSpan m_span;
    QList<TimelineDot> m_dots;
    QList<double> m_offsets;
    QList<int> m_order;
    double m_plotWidth = 0;
};
