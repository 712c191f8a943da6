#include "Platform/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "tuvo.app")
Q_LOGGING_CATEGORY(lcFeeds, "tuvo.feeds")
Q_LOGGING_CATEGORY(lcPlayback, "tuvo.playback")
Q_LOGGING_CATEGORY(lcStore, "tuvo.store")
