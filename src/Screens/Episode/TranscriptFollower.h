#pragma once

#include "Models/TimedLine.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppStore;
class TranscribeJob;
class TranscriptLinesModel;
Q_MOC_INCLUDE("Stores/AppStore.h")
Q_MOC_INCLUDE("Stores/TranscribeJob.h")
Q_MOC_INCLUDE("ListModels/TranscriptLinesModel.h")

// Which transcript line is being spoken, and when the list should bring it to the middle. While the
// episode is the player's, each tick finds the line with one binary search: the live lines while the
// episode's transcription runs, else the stored ones. A change of line asks for a scroll unless the list
// scrolled by itself less than 0.6 s ago, the user scrolled (a wheel anywhere in the program, or a drag
// of the list) less than 5 s ago, or the line is the one scrolled to last; a skipped change is not
// retried. While lines stream in and no line is being spoken, each new shown line asks for the list's
// end, unless the user scrolled less than 5 s ago. Main thread only.
class TranscriptFollower : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(QString episodeId READ episodeId WRITE setEpisodeId NOTIFY episodeIdChanged FINAL)
    Q_PROPERTY(TranscriptLinesModel *lines READ lines WRITE setLines NOTIFY linesChanged FINAL)
    // The episode's transcription, or null: while it runs, its live lines are the ones followed.
    Q_PROPERTY(TranscribeJob *job READ job WRITE setJob NOTIFY jobChanged FINAL)
    // The list is on screen: only then are wheel events watched.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged FINAL)
    // The row of the line being spoken in the list followed, -1 for none.
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY activeIndexChanged FINAL)

public:
    static constexpr qint64 kScrollIntervalMs = 600;
    static constexpr qint64 kUserScrollPauseMs = 5000;

    explicit TranscriptFollower(QObject *parent = nullptr);
    ~TranscriptFollower() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    QString episodeId() const { return m_episodeId; }
    void setEpisodeId(const QString &episodeId);
    TranscriptLinesModel *lines() const { return m_lines; }
    void setLines(TranscriptLinesModel *lines);
    TranscribeJob *job() const;
    void setJob(TranscribeJob *job);
    bool active() const { return m_active; }
    void setActive(bool active);
    int activeIndex() const { return m_activeIndex; }

    // The user moved the list by hand.
    Q_INVOKABLE void userScrolled();
Q_SIGNALS:
    void storeChanged();
    void episodeIdChanged();
    void linesChanged();
    void jobChanged();
    void activeChanged();
    void activeIndexChanged();
    // Bring row `index` to the middle of the list, without animation.
    void scrollRequested(int index);
    // Bring the list's end, the newest line streamed, into sight.
    void newestRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reconnect();
    // The stored lines in the list's order, copied again whenever its rows change.
    void readStored();
    // The lines the list follows: the live ones while the episode's transcription runs, else the stored.
    const QList<TimedLine> &followed() const;
    // The player's time against the list followed.
    void update(double time);
    void setActiveIndex(int index);
    void autoScroll();
    void followNewest();
    bool userScrolledRecently(qint64 at) const;
    qint64 now() const;

    QPointer<AppStore> m_store;
    QString m_episodeId;
    QPointer<TranscriptLinesModel> m_lines;
    QPointer<TranscribeJob> m_job;
    QList<QMetaObject::Connection> m_connections;
    QList<TimedLine> m_stored;
    bool m_active = false;
    int m_activeIndex = -1;
    std::optional<qint64> m_lastScrollMs;
    std::optional<qint64> m_userScrolledMs;
    std::optional<qint64> m_lastScrolledKey;
    int m_streamedShown = 0; // rows the streaming list showed when last looked at
};
