#pragma once

#include <mpv/client.h>

// The libmpv client functions the backend calls, looked up in the library when playback is first needed.
// libmpv brings FFmpeg and some two hundred libraries with it; loading them at start-up cost a tenth of a
// second before the window could draw, so the program does not link it.
struct MpvLibrary
{
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminateDestroy;
    decltype(&mpv_set_option_string) setOptionString;
    decltype(&mpv_set_property) setProperty;
    decltype(&mpv_get_property) getProperty;
    decltype(&mpv_observe_property) observeProperty;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback;
    decltype(&mpv_wait_event) waitEvent;
    decltype(&mpv_command) command;
    decltype(&mpv_command_ret) commandRet;
    decltype(&mpv_free_node_contents) freeNodeContents;
    decltype(&mpv_error_string) errorString;

    // The functions of the installed libmpv of this API's major version, or null when it cannot be loaded
    // (the reason then goes to the log once).
    static const MpvLibrary *get();
};
