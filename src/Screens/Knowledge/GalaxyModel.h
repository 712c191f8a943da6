#pragma once

#include "Screens/Knowledge/GalaxyLayout.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class RecordListModel;
class RecordsWatch;
Q_MOC_INCLUDE("Storage/RecordListModel.h")

// The concept map as views draw it: one row per placed concept (its node, its label's centre, its
// colour), the cluster halos and edges, and the spread the user chose with the zoom buttons or a pinch.
// The canvas is the view's size times the spread (never smaller than the view), and the layout is made
// for the canvas; it is computed again only when the rounded canvas size or the concepts' names,
// clusters or counts change.
class GalaxyModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The concept library in the page's order.
    Q_PROPERTY(RecordListModel *concepts READ concepts WRITE setConcepts NOTIFY conceptsChanged FINAL)
    // The width the view is offered; the view is always `viewHeight` high.
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewWidthChanged FINAL)
    Q_PROPERTY(double viewHeight READ viewHeight CONSTANT FINAL)
    Q_PROPERTY(double userSpread READ userSpread NOTIFY spreadChanged FINAL)
    Q_PROPERTY(double effectiveSpread READ effectiveSpread NOTIFY spreadChanged FINAL)
    Q_PROPERTY(int percent READ percent NOTIFY spreadChanged FINAL)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY spreadChanged FINAL)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY spreadChanged FINAL)
    Q_PROPERTY(double canvasWidth READ canvasWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double canvasHeight READ canvasHeight NOTIFY layoutChanged FINAL)
    // [{cluster, x, y, color}], one per cluster present.
    Q_PROPERTY(QVariantList halos READ halos NOTIFY layoutChanged FINAL)
    // [{cluster, color, paths: [[from, to], …]}], one per cluster with edges.
    Q_PROPERTY(QVariantList edges READ edges NOTIFY layoutChanged FINAL)

public:
    enum Role {
        NameRole = Qt::UserRole,
        ClusterRole,
        NodeXRole,
        NodeYRole,
        SizeRole,
        LabelXRole,
        LabelYRole,
        ColorRole
    };
    Q_ENUM(Role)

    static constexpr double kViewHeight = 460;

    explicit GalaxyModel(QObject *parent = nullptr);
    ~GalaxyModel() override;

    RecordListModel *concepts() const { return m_concepts; }
    void setConcepts(RecordListModel *concepts);
    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    double viewHeight() const { return kViewHeight; }
    double userSpread() const { return m_userSpread; }
    double effectiveSpread() const;
    int percent() const;
    bool canZoomIn() const;
    bool canZoomOut() const;
    double canvasWidth() const;
    double canvasHeight() const;
    QVariantList halos() const;
    QVariantList edges() const;
    const GalaxyLayout &layout() const { return m_layout; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    // Back to the user factor 1.0 (the base spread for the library's size stays).
    Q_INVOKABLE void resetSpread();
    // While a pinch runs, its magnification spreads the map live; its end keeps it in the user factor.
    Q_INVOKABLE void pinch(double magnification);
    Q_INVOKABLE void endPinch(double magnification);
    // The name of the concept at a canvas point, or an empty text.
    Q_INVOKABLE QString hitTest(double x, double y) const;
    Q_INVOKABLE int rowOf(const QString &name) const;
    Q_INVOKABLE QString nameAt(int row) const;

    // Reads the concepts again at once (the list follows saves by itself on the next turn).
    void refresh();

Q_SIGNALS:
    void conceptsChanged();
    void viewWidthChanged();
    void spreadChanged();
    void layoutChanged();

private:
    void setSpread(double userSpread, double pinchDelta);
    void relayout();

    QPointer<RecordListModel> m_concepts;
    RecordsWatch *m_watch;
    QList<GalaxyConcept> m_inputs;
    double m_viewWidth = 0;
    double m_userSpread = 1.0;
    double m_pinchDelta = 1.0;
    QString m_key;
    GalaxyLayout m_layout;
};
