#include "Transcription/WhisperError.h"

#include <QTextBoundaryFinder>

namespace {
// The first `count` user-perceived characters, so a cut never splits an emoji or an accent.
QString leadingGraphemes(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}
} // namespace

QString WhisperError::description() const
{
    switch (kind) {
    case Http:
        return QStringLiteral("Whisper failed (") + QString::number(status) + QStringLiteral("): ")
            + leadingGraphemes(body, 200);
    case MissingKey:
        return QStringLiteral("Add your OpenAI API key in Settings.");
    case Cancelled:
        return QStringLiteral("Cancelled");
    case Transport:
    case Reply:
    case File:
        break;
    }
    return body;
}
