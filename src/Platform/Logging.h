#pragma once

#include <QLoggingCategory>

// Every category the program logs under, one for each folder of src/ that logs, so one can be silenced
// or opened up by rule (QT_LOGGING_RULES="tuvo.feeds.debug=true"). Messages never carry secrets. A failure
// the screens already show is logged as info: the log keeps what the screen leaves out.
Q_DECLARE_LOGGING_CATEGORY(lcAI)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcDirectory)
Q_DECLARE_LOGGING_CATEGORY(lcFeeds)
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcText)
Q_DECLARE_LOGGING_CATEGORY(lcTranscription)
