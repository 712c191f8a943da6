#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppStore;
class Episode;
class ModelContext;
class StoreChanges;
Q_MOC_INCLUDE("Models/Episode.h")
Q_MOC_INCLUDE("Storage/ModelContext.h")
Q_MOC_INCLUDE("Stores/AppStore.h")

// The rules of the home page beyond its plain lists: the greeting for the hour of the store's clock, the
// featured episode, and moving an "Up next" entry by one place. The featured episode follows the object
// store: it is chosen again after every save that changed the queue or an episode's date or progress.
class ListenNow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(ModelContext *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    Q_PROPERTY(Episode *featured READ featured NOTIFY featuredChanged FINAL)

public:
    explicit ListenNow(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    ModelContext *context() const { return m_context; }
    void setContext(ModelContext *context);
    Episode *featured() const { return m_featured; }

    // "Good night" before 5, "Good morning" before 12, "Good afternoon" before 18, else "Good evening";
    // in English, for the view to translate.
    static QString greetingFor(int hour);
    // The greeting for the current hour in the local time zone.
    Q_INVOKABLE QString greeting() const;
    // The greeting line as styled text: the greeting, ", ", the name in italics and `accent`, and "."; the
    // name is escaped, its blanks kept.
    Q_INVOKABLE static QString greetingLine(const QString &greeting, const QString &name, const QColor &accent);
    // Today's date as the page's eyebrow shows it.
    Q_INVOKABLE QString today() const;

    // The queue's head when it still has its episode, else the newest episode in progress, else the
    // newest episode; null without episodes.
    static Episode *featuredIn(ModelContext *context);

    // The featured card's summary as plain text: the analysis's summary when there is one (an empty one
    // too), else the description, else a hint to open the episode.
    Q_INVOKABLE static QString summaryOf(const Episode *episode);

    // Moves the queue entry of `episodeId` one place up (delta -1) or down (+1) in the whole queue, head
    // included, as the queue stands now; nothing happens at either end or for an entry not queued.
    Q_INVOKABLE void moveItem(const QString &episodeId, int delta);

Q_SIGNALS:
    void storeChanged();
    void contextChanged();
    void featuredChanged();

private:
    void onSaved(const StoreChanges &changes);
    void choose();

    QPointer<AppStore> m_store;
    QPointer<ModelContext> m_context;
    QPointer<Episode> m_featured;
};
