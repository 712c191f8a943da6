#pragma once

#include "AI/AIClientConfig.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class AIExchange;
class Episode;
class EpisodeInsight;
class ModelContext;
class Navigator;
class SettingsStore;
class ToastCenter;

// The episode page's work that outlives the page: analyses, questions and suggested questions (one
// EpisodeInsight per episode id, kept for the run of the program), the start of a transcription with the
// analysis that follows it, and the deletion of a transcript. Replies find their episode again by id and
// are applied only when they are still current. Main thread only.
class EpisodeInsights final : public QObject
{
    Q_OBJECT

public:
    // `context` is the owner's handle, read at every call.
    EpisodeInsights(const QPointer<ModelContext> &context, SettingsStore *settings, ToastCenter *toasts,
        Navigator *navigator, QObject *parent = nullptr);
    ~EpisodeInsights() override;

    // The one state object of the episode, made on first use.
    EpisodeInsight *insight(const QString &episodeId);

    // Deletes the transcript lines and clears the transcription and the four analysis fields in one save,
    // then rebuilds the concept library. Highlights and the download stay. False with `error` set when the
    // save failed (the records then hold the cleared values for this run).
    bool deleteTranscript(Episode *episode, QString *error = nullptr);

    // Tests answer AI requests without HTTP; the exchange must outlive this object.
    void setExchange(AIExchange *exchange) { m_exchange = exchange; }

    // The short model name the inspector shows: the first of "haiku", "sonnet", "opus", "flash", "pro",
    // "mini" that the model contains (case-sensitive), else its first two dash-separated pieces.
    static QString modelShortName(const QString &model);
    // What an analysis or a stored result rests on: the transcript's times and texts in display order.
    static size_t fingerprint(const Episode *episode);

    // What an EpisodeInsight works with: its episode by id, the provider and model the settings name
    // (rebuilt when they change), the store, the AI connection, the toasts and the settings page.
    Episode *episode(const QString &id) const;
    const AIClientConfig &aiConfig() const { return m_aiConfig; }
    ModelContext *context() const { return m_context; }
    AIExchange &exchange() const { return *m_exchange; }
    void toast(const QString &message) const;
    void openSettings() const;

Q_SIGNALS:
    // The settings changed what the AI gate or the model name read.
    void settingsChanged();

private:
    const QPointer<ModelContext> &m_context;
    SettingsStore *m_settings;
    ToastCenter *m_toasts;
    Navigator *m_navigator;
    AIExchange *m_exchange;
    AIClientConfig m_aiConfig;
    QHash<QString, EpisodeInsight *> m_insights;
};
