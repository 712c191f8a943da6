/*
 * Presents either a job's streaming lines or the stored lines as one model with fixed roles, so a
 * view keeps the same model while the source changes. Setting the job or the stored list, and the
 * job's signals, all lead to follow(), which picks the source and swaps it only if it is another
 * one. data() translates each role through a map built at that swap.
 */
#include "Screens/Episode/TranscriptRowsModel.h"

#include "ListModels/TranscriptLinesModel.h"
#include "Stores/StreamingLinesModel.h"
#include "Stores/TranscribeJob.h"

TranscriptRowsModel::TranscriptRowsModel(QObject *parent) : QIdentityProxyModel(parent)
{
    for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(this, signal, this, &TranscriptRowsModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &TranscriptRowsModel::countChanged);
}

TranscriptLinesModel *TranscriptRowsModel::stored() const
{
    return m_stored;
}

void TranscriptRowsModel::setStored(TranscriptLinesModel *stored)
{
    if (m_stored == stored)
        return;
    m_stored = stored;
    Q_EMIT storedChanged();
    follow();
}

TranscribeJob *TranscriptRowsModel::job() const
{
    return m_job;
}

void TranscriptRowsModel::setJob(TranscribeJob *job)
{
    if (m_job == job)
        return;
    // Only these two connections are dropped, by their handles, before the job they belong to is
    // replaced.
    disconnect(m_jobChanged);
    disconnect(m_linesChanged);
    m_job = job;
    if (job) {
        m_jobChanged = connect(job, &TranscribeJob::changed, this, &TranscriptRowsModel::follow);
        m_linesChanged = connect(job->lines(), &StreamingLinesModel::linesChanged, this, &TranscriptRowsModel::follow);
    }
    Q_EMIT jobChanged();
    follow();
}

void TranscriptRowsModel::follow()
{
    // A job that has stopped still supplies the rows while its lines expect more than 0; after
    // that the stored list takes over, or no source if there is none.
    const bool live = m_job && (m_job->running() || m_job->lines()->expected() > 0);
    QAbstractItemModel *source = live ? static_cast<QAbstractItemModel *>(m_job->lines())
        : m_stored                    ? static_cast<QAbstractItemModel *>(m_stored)
                                      : nullptr;
    if (source != sourceModel()) {
        m_sourceRoles.clear();
        if (source) {
            const QHash<int, QByteArray> theirs = source->roleNames();
            const QHash<int, QByteArray> ours = roleNames();
            // Roles are paired by name, since the sources may number theirs differently; a name
            // the source lacks is kept as -1. The map must be complete before setSourceModel,
            // whose reset makes views read data at once.
            for (auto it = ours.cbegin(); it != ours.cend(); ++it)
                m_sourceRoles.insert(it.key(), theirs.key(it.value(), -1));
        }
        setSourceModel(source); // a reset
    }
    // Sent after the swap, so a handler of liveChanged already sees the new rows.
    if (live != m_live) {
        m_live = live;
        Q_EMIT liveChanged();
    }
}

QVariant TranscriptRowsModel::data(const QModelIndex &index, int role) const
{
    const int theirs = m_sourceRoles.value(role, -1);
    // A role without a partner in the source gives an empty value.
    return theirs < 0 ? QVariant() : QIdentityProxyModel::data(index, theirs);
}

QHash<int, QByteArray> TranscriptRowsModel::roleNames() const
{
    return { { TRole, "t" }, { TextRole, "text" }, { SpeakerRole, "speaker" } };
}
