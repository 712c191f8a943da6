/*
 * Loads the speech library when an engine is first asked for, and keeps the entry point or the
 * reason for failure for the rest of the process. Later requests go straight to that stored
 * outcome.
 */
#include "Transcription/SpeechLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>

namespace {

using CreateEngine = void (*)(const QString &, QString *, std::shared_ptr<SpeechEngine> &);

// Where the core library itself was loaded from: the speech library is installed beside it.
QString coreLibraryFolder()
{
    // dladdr names the binary that contains the given address, so a function of this library
    // serves to find its own file.
    Dl_info info;
    if (dladdr(reinterpret_cast<const void *>(&SpeechLibrary::createEngine), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

struct Loaded
{
    CreateEngine create = nullptr;
    QString error;
};

Loaded load()
{
    // Destroying a QLibrary does not unload it, so the resolved pointer stays valid after this
    // function returns.
    QLibrary library(coreLibraryFolder() + QStringLiteral("/libtuvo_speech"));
    if (!library.load())
        return { nullptr,
            QCoreApplication::translate("SpeechLibrary", "The on-device engine cannot be loaded: %1")
                .arg(library.errorString()) };
    auto create = reinterpret_cast<CreateEngine>(library.resolve("tuvo_createSpeechEngine"));
    if (!create)
        return { nullptr, QCoreApplication::translate("SpeechLibrary", "The on-device engine library is incomplete.") };
    return { create, {} };
}

} // namespace

std::shared_ptr<SpeechEngine> SpeechLibrary::createEngine(const QString &modelFile, QString *error)
{
    // Initialised once, even when several threads arrive together. A failed load is kept as well
    // and is not tried again.
    static const Loaded library = load();
    if (!library.create) {
        if (error)
            *error = library.error;
        return nullptr;
    }
    std::shared_ptr<SpeechEngine> engine;
    library.create(modelFile, error, engine);
    return engine;
}
