/*
 * Defines each category object once for the program; with no threshold given, debug messages are
 * on unless a rule disables them.
 */
#include "Platform/Logging.h"

Q_LOGGING_CATEGORY(lcAI, "tuvo.ai")
Q_LOGGING_CATEGORY(lcApp, "tuvo.app")
Q_LOGGING_CATEGORY(lcDirectory, "tuvo.directory")
Q_LOGGING_CATEGORY(lcFeeds, "tuvo.feeds")
Q_LOGGING_CATEGORY(lcPlayback, "tuvo.playback")
Q_LOGGING_CATEGORY(lcStorage, "tuvo.storage")
Q_LOGGING_CATEGORY(lcStore, "tuvo.store")
Q_LOGGING_CATEGORY(lcText, "tuvo.text")
Q_LOGGING_CATEGORY(lcTranscription, "tuvo.transcription")
