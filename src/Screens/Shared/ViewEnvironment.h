#pragma once

#include "ListModels/QueueModel.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/DownloadStore.h"
#include "Stores/TaskCenter.h"
#include "Stores/TranscribeStore.h"
#include "Updates/UpdateChecker.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

// What the root view hands to everything inside it (backdrop, sidebar, pages, dock, toasts): the stores,
// the object store's main context, the queue, and the accent colour and interface language of the live
// settings. Pages and shared views take it as `env` and pass it on to the views they build. Its
// properties are final so that the many bindings reading them (every list row does) compile ahead of
// time instead of running as script.
class ViewEnvironment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged REQUIRED FINAL)
    Q_PROPERTY(DownloadStore *downloads READ downloads WRITE setDownloads NOTIFY downloadsChanged REQUIRED FINAL)
    Q_PROPERTY(
        TranscribeStore *transcribes READ transcribes WRITE setTranscribes NOTIFY transcribesChanged REQUIRED FINAL)
    Q_PROPERTY(UpdateChecker *updater READ updater WRITE setUpdater NOTIFY updaterChanged REQUIRED FINAL)
    Q_PROPERTY(TaskCenter *taskCenter READ taskCenter WRITE setTaskCenter NOTIFY taskCenterChanged REQUIRED FINAL)
    Q_PROPERTY(
        ModelContext *modelContext READ modelContext WRITE setModelContext NOTIFY modelContextChanged REQUIRED FINAL)
    Q_PROPERTY(QColor brandAccent READ brandAccent WRITE setBrandAccent NOTIFY brandAccentChanged FINAL)
    Q_PROPERTY(QString appLanguage READ appLanguage WRITE setAppLanguage NOTIFY appLanguageChanged FINAL)
    // The queue in play order, over the main context.
    Q_PROPERTY(QueueModel *queue READ queue CONSTANT FINAL)

public:
    explicit ViewEnvironment(QObject *parent = nullptr);

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    DownloadStore *downloads() const { return m_downloads; }
    void setDownloads(DownloadStore *downloads);
    TranscribeStore *transcribes() const { return m_transcribes; }
    void setTranscribes(TranscribeStore *transcribes);
    UpdateChecker *updater() const { return m_updater; }
    void setUpdater(UpdateChecker *updater);
    TaskCenter *taskCenter() const { return m_taskCenter; }
    void setTaskCenter(TaskCenter *taskCenter);
    ModelContext *modelContext() const { return m_modelContext; }
    void setModelContext(ModelContext *modelContext);
    QColor brandAccent() const { return m_brandAccent; }
    void setBrandAccent(const QColor &brandAccent);
    QString appLanguage() const { return m_appLanguage; }
    void setAppLanguage(const QString &appLanguage);
    QueueModel *queue() const { return m_queue; }

Q_SIGNALS:
    void storeChanged();
    void downloadsChanged();
    void transcribesChanged();
    void updaterChanged();
    void taskCenterChanged();
    void modelContextChanged();
    void brandAccentChanged();
    void appLanguageChanged();

private:
    QPointer<AppStore> m_store;
    QPointer<DownloadStore> m_downloads;
    QPointer<TranscribeStore> m_transcribes;
    QPointer<UpdateChecker> m_updater;
    QPointer<TaskCenter> m_taskCenter;
    QPointer<ModelContext> m_modelContext;
    // Tokens.brandOrange, until the settings give theirs.
    QColor m_brandAccent { 0xd0, 0x6a, 0x3a };
    QString m_appLanguage = QStringLiteral("auto");
    QueueModel *m_queue;
};
