#pragma once

#include "Models/TimedLine.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The live lines of one running on-device transcription, as the transcript list shows them: the leading
// run that starts within 45 s and has no gap above 22 s between neighbours, so lines decoded out of order
// wait until the lines before them arrive. Its job owns it. Rows change by inserts and removes as lines
// arrive. Roles: lineId, t, text, speaker.
class StreamingLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A transcription job's lines")
    Q_PROPERTY(int count READ rowCount NOTIFY linesChanged FINAL)
    // Every live line, shown or not.
    Q_PROPERTY(int expected READ expected NOTIFY linesChanged FINAL)

public:
    static constexpr double kMaxFirstStart = 45;
    static constexpr double kMaxGap = 22;

    enum Role { LineIdRole = Qt::UserRole + 1, TRole, TextRole, SpeakerRole };

    explicit StreamingLinesModel(QObject *parent = nullptr);

    // How many leading lines form the run shown: none when the first starts after 45 s; each next line
    // while its step from the one before is at most `maxGap` (a step back in time never ends it).
    static qsizetype contiguousPrefix(const QList<TimedLine> &lines, double maxGap);

    int expected() const { return int(m_all.size()); }
    // All the lines in time order, for following playback beyond the shown run.
    const QList<TimedLine> &allLines() const { return m_all; }

    // Adds the lines not seen yet (by id), keeping time order; a batch that starts at or after the last
    // line is appended without sorting.
    void append(const QList<TimedLine> &lines);
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void linesChanged();

private:
    void show(const QList<TimedLine> &next);

    QList<TimedLine> m_all;
    QSet<qint64> m_ids; // of every line received in this run
    qsizetype m_shown = 0;
};
