#pragma once

#include "LoopbackServer.h"

#include <QString>

// What a loopback AI provider answers and what it was asked, in the Anthropic messages format.
namespace ProviderReplies {

// A messages reply whose text is `text`, sent after `delayMs`.
ScriptedReply anthropic(const QString &text, int delayMs = 0);
// The user text of a recorded messages request.
QString userText(const RecordedRequest &request);

} // namespace ProviderReplies
