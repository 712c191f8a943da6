#include "Transcription/WhisperError.h"

#include "Text/Graphemes.h"
#include "Text/ProviderKey.h"

QString WhisperError::description() const
{
    switch (kind) {
    case Http:
        return QStringLiteral("Whisper failed (") + QString::number(status) + QStringLiteral("): ")
            + Graphemes::prefix(body, 200);
    case MissingKey:
        return QStringLiteral("Add your OpenAI API key in Settings.");
    case InvalidKey:
        return ProviderKey::invalidMessage(QStringLiteral("OpenAI"));
    case Cancelled:
        return QStringLiteral("Cancelled");
    case Transport:
    case Reply:
    case File:
        break;
    }
    return body;
}
