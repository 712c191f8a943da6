/*
 * Holds the shared objects and settings values that views read, and signals each change to the
 * bindings on them. The setters all pass through one helper that ignores an equal value. Only the
 * model context has a further effect, as the queue model is built over it.
 */
#include "Screens/Shared/ViewEnvironment.h"

namespace {

// The member is written before the signal goes out, so a handler that reads the property back sees
// the new value.
template<typename Member, typename Value, typename Signal>
void assign(ViewEnvironment *env, Member &member, const Value &value, Signal changed)
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(env->*changed)();
}

} // namespace

// The queue is made once as a child of this object, so it lives as long as the environment and its
// property can be constant.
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
    // The queue is over the new context before anyone hears of it.
    if (m_modelContext != modelContext)
        m_queue->setContext(modelContext);
    assign(this, m_modelContext, modelContext, &ViewEnvironment::modelContextChanged);
}

void ViewEnvironment::setBrandAccent(const QColor &brandAccent)
{
    assign(this, m_brandAccent, brandAccent, &ViewEnvironment::brandAccentChanged);
}

void ViewEnvironment::setAppLanguage(const QString &appLanguage)
{
    assign(this, m_appLanguage, appLanguage, &ViewEnvironment::appLanguageChanged);
}
