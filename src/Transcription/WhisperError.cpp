/*
 * Turns each kind of failed transcription into one message, either a fixed wording or the reason
 * stored with the error.
 */
#include "Transcription/WhisperError.h"

#include "Text/Graphemes.h"
#include "Text/ProviderKey.h"

#include <QCoreApplication>

QString WhisperError::description() const
{
    switch (kind) {
    case Http:
        return QCoreApplication::translate("WhisperError", "Whisper failed (%1): %2")
            .arg(QString::number(status), Graphemes::prefix(body, 200));
    case MissingKey:
        return QCoreApplication::translate("WhisperError", "Add your OpenAI API key in Settings.");
    case InvalidKey:
        return ProviderKey::invalidMessage(QStringLiteral("OpenAI"));
    case Cancelled:
        return QCoreApplication::translate("WhisperError", "Cancelled");
    case Transport:
        // An error made by of(Transport) carries no failure, so its reason is given instead.
        return failure ? failure->description() : body;
    case Reply:
    case File:
        break;
    }
    return body;
}
