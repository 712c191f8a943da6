/*
 * Opens the shared libmpv at run time and fills a table of function pointers by symbol name. The
 * table is handed out whole or not at all. The first get() runs load() and keeps its outcome,
 * failure included, so later calls return the same pointer or null without another attempt.
 */
#include "Playback/MpvLibrary.h"

#include "Platform/Logging.h"

#include <QLibrary>
#include <optional>
#include <type_traits>

namespace {

std::optional<MpvLibrary> load()
{
    // The upper 16 bits of the API version hold its major number: 0x20003 asks for major version
    // 2.
    QLibrary library(QStringLiteral("mpv"), int(MPV_CLIENT_API_VERSION >> 16));
    if (!library.load()) {
        qCWarning(lcPlayback, "libmpv cannot be loaded: %s", qUtf8Printable(library.errorString()));
        return std::nullopt;
    }
    bool complete = true;
    // A missing symbol only clears the flag, so a single run logs each absent function before the
    // table is refused.
    const auto resolve = [&](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function) {
            qCWarning(lcPlayback, "libmpv has no %s", name);
            complete = false;
        }
    };
    MpvLibrary mpv;
    resolve(mpv.create, "mpv_create");
    resolve(mpv.initialize, "mpv_initialize");
    resolve(mpv.terminateDestroy, "mpv_terminate_destroy");
    resolve(mpv.setOptionString, "mpv_set_option_string");
    resolve(mpv.setProperty, "mpv_set_property");
    resolve(mpv.getProperty, "mpv_get_property");
    resolve(mpv.observeProperty, "mpv_observe_property");
    resolve(mpv.setWakeupCallback, "mpv_set_wakeup_callback");
    resolve(mpv.waitEvent, "mpv_wait_event");
    resolve(mpv.command, "mpv_command");
    resolve(mpv.commandRet, "mpv_command_ret");
    resolve(mpv.freeNodeContents, "mpv_free_node_contents");
    resolve(mpv.errorString, "mpv_error_string");
    // The library stays loaded for the life of the process: QLibrary unloads only when asked.
    return complete ? std::optional(mpv) : std::nullopt;
}

} // namespace

const MpvLibrary *MpvLibrary::get()
{
    static const std::optional<MpvLibrary> library = load();
    return library ? &*library : nullptr;
}
