#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TranscribeJob;
class TranscriptLinesModel;
Q_MOC_INCLUDE("Stores/TranscribeJob.h")
Q_MOC_INCLUDE("ListModels/TranscriptLinesModel.h")

// The rows of the transcript list: the live lines while the episode's transcription runs or has left
// lines behind, else the stored ones. The list keeps this one model while its source changes (the change
// is a reset), so a row built for one source and kept for reuse is never handed a row of the other: the
// two sources name their roles apart, and a reused row would read the old source's roles in the new one.
// Roles: t, text, speaker. Main thread only.
class TranscriptRowsModel : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TranscriptLinesModel *stored READ stored WRITE setStored NOTIFY storedChanged FINAL)
    Q_PROPERTY(TranscribeJob *job READ job WRITE setJob NOTIFY jobChanged FINAL)
    // The rows are the live lines.
    Q_PROPERTY(bool live READ live NOTIFY liveChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role { TRole = Qt::UserRole + 1, TextRole, SpeakerRole };

    explicit TranscriptRowsModel(QObject *parent = nullptr);

    TranscriptLinesModel *stored() const;
    void setStored(TranscriptLinesModel *stored);
    TranscribeJob *job() const;
    void setJob(TranscribeJob *job);
    bool live() const { return m_live; }
    int count() const { return rowCount(); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void storedChanged();
    void jobChanged();
    void liveChanged();
    void countChanged();

private:
    // Takes the source the rows come from now.
    void follow();

    QPointer<TranscriptLinesModel> m_stored;
    QPointer<TranscribeJob> m_job;
    QMetaObject::Connection m_jobChanged;
    QMetaObject::Connection m_linesChanged;
    bool m_live = false;
    QHash<int, int> m_sourceRoles; // ours to the source's
};
