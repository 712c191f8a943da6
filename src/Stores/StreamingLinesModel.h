#pragma once

#include "Models/TimedLine.h"
#include "Stores/TranscribeStore.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The live lines of an episode's running on-device transcription, as the transcript list shows them: the
// leading run that starts within 45 s and has no gap above 22 s between neighbours, so lines decoded out
// of order wait until the lines before them arrive. Rows change by inserts and removes as the job's
// lines grow. Roles: lineId, t, text, speaker.
class StreamingLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TranscribeStore *transcribes READ transcribes WRITE setTranscribes NOTIFY transcribesChanged)
    Q_PROPERTY(QString episodeId READ episodeId WRITE setEpisodeId NOTIFY episodeIdChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY linesChanged)
    // Every live line of the job, shown or not.
    Q_PROPERTY(int expected READ expected NOTIFY linesChanged)
    // The episode's job holds live lines (also a failed job, which keeps them).
    Q_PROPERTY(bool streams READ streams NOTIFY linesChanged)
    // The episode's job runs.
    Q_PROPERTY(bool running READ running NOTIFY linesChanged)

public:
    static constexpr double kMaxFirstStart = 45;
    static constexpr double kMaxGap = 22;

    enum Role { LineIdRole = Qt::UserRole + 1, TRole, TextRole, SpeakerRole };

    explicit StreamingLinesModel(QObject *parent = nullptr);

    // How many leading lines form the run shown: none when the first starts after 45 s; each next line
    // while its step from the one before is at most `maxGap` (a step back in time never ends it).
    static qsizetype contiguousPrefix(const QList<TimedLine> &lines, double maxGap);

    TranscribeStore *transcribes() const { return m_transcribes; }
    void setTranscribes(TranscribeStore *transcribes);
    QString episodeId() const { return m_episodeId; }
    void setEpisodeId(const QString &episodeId);
    int expected() const { return int(m_all.size()); }
    bool streams() const { return !m_all.isEmpty(); }
    bool running() const { return m_running; }
    // All the job's lines in time order, for following playback beyond the shown run.
    const QList<TimedLine> &allLines() const { return m_all; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void transcribesChanged();
    void episodeIdChanged();
    void linesChanged();

private:
    void follow(const QString &episodeId);

    QPointer<TranscribeStore> m_transcribes;
    QMetaObject::Connection m_connection;
    QString m_episodeId;
    QList<TimedLine> m_all;
    qsizetype m_shown = 0;
    bool m_running = false;
};
