#pragma once

#include "AI/AIClientConfig.h"
#include "Models/AppSettings.h"
#include "Platform/CancelToken.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AIExchange;
class Episode;
Q_MOC_INCLUDE("Models/Episode.h")

// The AI requests of the knowledge and settings pages: a concept's definition and the connection test (the
// episode page's go through EpisodeInsight). Each call builds the request from the records it is given and
// from `settings` as they are at that moment, and reports with plain values through a signal. One request
// runs at a time: a new call supersedes the one running, which is called off and never reports. A
// request is also called off by cancel() and when the object goes away, so a page that closes leaves
// nothing behind. Main thread only.
class AIClient : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    // A key and a model are set (blanks count as set: the request then says what is wrong).
    Q_PROPERTY(bool configured READ configured NOTIFY settingsChanged FINAL)

public:
    explicit AIClient(QObject *parent = nullptr);
    ~AIClient() override;

    AppSettings settings() const { return m_settings; }
    void setSettings(const AppSettings &settings);
    bool busy() const { return m_token != nullptr; }
    bool configured() const;

    // A definition of a concept from what the mentioning episodes say of it (newest first, at most six are
    // sent): `defined`.
    Q_INVOKABLE void defineConcept(const QString &name, const QString &cluster, const QList<Episode *> &mentioning);
    // One tiny exchange with the chosen provider: `connectionTested`.
    Q_INVOKABLE void testConnection();
    Q_INVOKABLE void cancel();

    // Tests answer requests without HTTP; the exchange must outlive the client.
    void setExchange(AIExchange *exchange) { m_exchange = exchange; }

Q_SIGNALS:
    void settingsChanged();
    void busyChanged();
    void defined(const QString &name, const QString &definition);
    // The reply trimmed of white space, and the round trip in whole milliseconds.
    void connectionTested(const QString &reply, qint64 milliseconds);
    // The error's user-facing message; a cancelled or superseded request never fails.
    void failed(const QString &message);

private:
    // A new request: the one running is called off; gives the configuration that carries its token.
    AIClientConfig begin();
    template<class T, class Done> void follow(QFuture<T> future, Done done);

    AppSettings m_settings;
    AIExchange *m_exchange;
    CancelTokenPtr m_token; // of the request running
};
