#pragma once

#include <QLoggingCategory>

// Every category the program logs under, so one can be silenced or opened up by rule
// (QT_LOGGING_RULES="tuvo.feeds.debug=true"). Messages never carry secrets.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcFeeds)
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
