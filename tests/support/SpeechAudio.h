#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Speech made with espeak-ng: sentences joined by pauses into one WAV file, with the time at which each
// sentence's voice begins.
struct SpeechAudio
{
    QString path;
    QList<double> sentenceStarts; // seconds
    double duration = 0;

    // Repeats `sentences` until the file is at least `minimumSeconds` long.
    static SpeechAudio make(
        const QString &path, const QStringList &sentences, double pauseSeconds, double minimumSeconds = 0);
    // `seconds` of silence as 8 kHz, 8-bit mono WAV: audio a player can really open and seek in.
    static QByteArray silence(int seconds);
};
