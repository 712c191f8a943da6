#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class Episode;
class Show;
class StoreChanges;
Q_MOC_INCLUDE("Models/Episode.h")
Q_MOC_INCLUDE("Models/Show.h")

// What a show page's play button plays: the episode played last (resumed, or replayed once at least 99 %
// of it was heard), or the newest one when none was ever started. It follows the show's episodes and
// every save that changes when, how far or how long they were played.
class ShowPlayTarget : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Show *show READ show WRITE setShow NOTIFY showChanged FINAL)
    // Null when the show has no episodes.
    Q_PROPERTY(Episode *episode READ episode NOTIFY targetChanged FINAL)
    Q_PROPERTY(Mode mode READ mode NOTIFY targetChanged FINAL)
    // The seconds left of the target (for Resume): never negative, 0 for what is no number.
    Q_PROPERTY(double remaining READ remaining NOTIFY targetChanged FINAL)

public:
    enum Mode { Resume, Replay, Latest };
    Q_ENUM(Mode)

    struct Target
    {
        Episode *episode = nullptr;
        Mode mode = Latest;
    };

    explicit ShowPlayTarget(QObject *parent = nullptr);

    Show *show() const { return m_show; }
    void setShow(Show *show);
    Episode *episode() const { return m_episode; }
    Mode mode() const { return m_mode; }
    double remaining() const { return m_remaining; }

    // Over the episodes in the order given; on equal dates the first one met wins.
    static std::optional<Target> of(const QList<Episode *> &episodes);
    static double remainingOf(const Episode *episode);

Q_SIGNALS:
    void showChanged();
    void targetChanged();

private:
    void onSaved(const StoreChanges &changes);
    void choose();

    QPointer<Show> m_show;
    QPointer<Episode> m_episode;
    Mode m_mode = Latest;
    double m_remaining = 0;
};
