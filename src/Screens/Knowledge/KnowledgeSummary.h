#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class RecordListModel;
class RecordsWatch;
Q_MOC_INCLUDE("Storage/RecordListModel.h")

// What the knowledge page computes from the whole library: the clusters that occur among the concepts
// (for the legend and the timeline's lanes), the computed observations, and how many episodes have a
// transcript or highlights saved. Follows saves of the concepts, episodes and highlights.
class KnowledgeSummary : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *concepts READ concepts WRITE setConcepts NOTIFY conceptsChanged FINAL)
    // The appLanguage setting the observations are written for.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged FINAL)
    Q_PROPERTY(QStringList visibleClusters READ visibleClusters NOTIFY changed FINAL)
    // [{id, tagLabel, text, concept}], at most three; `concept` is empty for a gap.
    Q_PROPERTY(QVariantList insights READ insights NOTIFY changed FINAL)
    // Episodes with a transcript, analysed or not, and saved highlights, in the concepts' store.
    Q_PROPERTY(int transcribedCount READ transcribedCount NOTIFY changed FINAL)
    Q_PROPERTY(int highlightCount READ highlightCount NOTIFY changed FINAL)

public:
    explicit KnowledgeSummary(QObject *parent = nullptr);
    ~KnowledgeSummary() override;

    RecordListModel *concepts() const { return m_concepts; }
    void setConcepts(RecordListModel *concepts);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    QStringList visibleClusters() const { return m_visibleClusters; }
    QVariantList insights() const { return m_insights; }
    int transcribedCount() const { return m_transcribedCount; }
    int highlightCount() const { return m_highlightCount; }

    // Computes everything again at once (saves are followed by themselves on the next turn).
    void refresh();

Q_SIGNALS:
    void conceptsChanged();
    void languageChanged();
    void changed();

private:
    QPointer<RecordListModel> m_concepts;
    RecordsWatch *m_watch;
    QString m_language = QStringLiteral("auto");
    QStringList m_visibleClusters;
    QVariantList m_insights;
    int m_transcribedCount = 0;
    int m_highlightCount = 0;
};
