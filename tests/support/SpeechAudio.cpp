/*
 * Makes WAV audio for tests, either spoken sentences or plain silence. make() has espeak-ng speak
 * each sentence once, then lays the voices out between pauses in whole rounds until the length is
 * reached, noting each start from the count of samples so far. The header is written last, since
 * it needs the final size.
 */
#include "SpeechAudio.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace {
constexpr int kRate = 22050; // espeak-ng's own rate

QByteArray synthesize(const QString &sentence)
{
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"),
        { QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("140"),
            QStringLiteral("--stdout"), sentence });
    espeak.waitForFinished(60'000);
    const QByteArray wav = espeak.readAllStandardOutput();
    // Skip the RIFF header to the "data" chunk's samples.
    const qsizetype data = wav.indexOf("data");
    // The samples begin after the four-byte chunk name and its four-byte size.
    return data < 0 ? QByteArray() : wav.mid(data + 8);
}

QByteArray wavHeader(quint32 dataBytes)
{
    QByteArray h;
    QDataStream s(&h, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    return h;
}
} // namespace

SpeechAudio SpeechAudio::make(
    const QString &path, const QStringList &sentences, double pauseSeconds, double minimumSeconds)
{
    QList<QByteArray> voices;
    for (const QString &sentence : sentences)
        voices.append(synthesize(sentence));
    SpeechAudio audio;
    audio.path = path;
    QByteArray samples;
    // Doubling after the truncation keeps whole 16-bit samples: 0.5 s is 11025 samples, 22050
    // bytes.
    const QByteArray pause(int(pauseSeconds * kRate) * 2, '\0');
    do {
        for (const QByteArray &voice : voices) {
            samples += pause;
            const auto *pcm = reinterpret_cast<const qint16 *>(voice.constData());
            qsizetype first = 0;
            while (first < voice.size() / 2 && qAbs(qFromLittleEndian(pcm[first])) < 300)
                ++first;
            // Counts the quiet samples that open the voice, so the time is that of the sound
            // itself: 11025 samples before it and 2205 quiet ones give 13230 / 22050 = 0.6 s.
            audio.sentenceStarts.append(double(samples.size() / 2 + first) / kRate);
            samples += voice;
        }
    } while (double(samples.size() / 2) / kRate < minimumSeconds);
    samples += pause;
    audio.duration = double(samples.size() / 2) / kRate;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(wavHeader(quint32(samples.size())) + samples);
    return audio;
}

QByteArray SpeechAudio::silence(int seconds)
{
    constexpr quint32 rate = 8000;
    const quint32 samples = rate * quint32(seconds);
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    // Eight-bit WAV samples are unsigned, so silence is the midpoint 0x80, and samples and bytes
    // are equal in number.
    return "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate) + le16(1)
        + le16(8) + "data" + le32(samples) + QByteArray(qsizetype(samples), char(0x80));
}
