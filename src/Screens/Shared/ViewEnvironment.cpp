#include "Screens/Shared/ViewEnvironment.h"

namespace {

template<typename T, typename Signal> void assign(ViewEnvironment *env, QPointer<T> &member, T *value, Signal changed)
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(env->*changed)();
}

} // namespace

ViewEnvironment::ViewEnvironment(QObject *parent) : QObject(parent), m_queue(new QueueModel(this))
{
}

void ViewEnvironment::setStore(AppStore *store)
{
    assign(this, m_store, store, &ViewEnvironment::storeChanged);
}

void ViewEnvironment::setDownloads(DownloadStore *downloads)
{
    assign(this, m_downloads, downloads, &ViewEnvironment::downloadsChanged);
}

void ViewEnvironment::setTranscribes(TranscribeStore *transcribes)
{
    assign(this, m_transcribes, transcribes, &ViewEnvironment::transcribesChanged);
}

void ViewEnvironment::setUpdater(UpdateChecker *updater)
{
    assign(this, m_updater, updater, &ViewEnvironment::updaterChanged);
}

void ViewEnvironment::setTaskCenter(TaskCenter *taskCenter)
{
    assign(this, m_taskCenter, taskCenter, &ViewEnvironment::taskCenterChanged);
}

void ViewEnvironment::setModelContext(ModelContext *modelContext)
{
    if (m_modelContext == modelContext)
        return;
    m_modelContext = modelContext;
    m_queue->setContext(modelContext);
    Q_EMIT modelContextChanged();
}

void ViewEnvironment::setBrandAccent(const QColor &brandAccent)
{
    if (m_brandAccent == brandAccent)
        return;
    m_brandAccent = brandAccent;
    Q_EMIT brandAccentChanged();
}

void ViewEnvironment::setAppLanguage(const QString &appLanguage)
{
    if (m_appLanguage == appLanguage)
        return;
    m_appLanguage = appLanguage;
    Q_EMIT appLanguageChanged();
}
