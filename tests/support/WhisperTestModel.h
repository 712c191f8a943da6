#pragma once

#include "Transcription/WhisperModelFile.h"

#include <QByteArray>
#include <QString>

// A Whisper model in whisper.cpp's file format: the real layout at any dimensions, so the engine loads
// and runs it as it would a real model, at a real model's cost. Its encoder's weights are random; its
// decoder is built to say the same three timed lines in English in every 30-second window, whatever the
// audio ("today we talk about the changing tide of the ocean" from 0 to 8 s, "and why the moon pulls the
// water" to 16 s, "a story of the harbor in the early morning light" to 30 s), and to detect English.
namespace WhisperTestModel {

// One encoder and one decoder layer of width 64: a file of some 7 MB that decodes a minute of audio in
// about a second.
WhisperModelFile::Dimensions tiny(qint32 fileType = 1);
// The real dimensions of Whisper small, medium and large-v3-turbo.
WhisperModelFile::Dimensions small(qint32 fileType = 1);
WhisperModelFile::Dimensions medium(qint32 fileType = 1);
WhisperModelFile::Dimensions turbo(qint32 fileType = 1);

// Writes the model to `path`; the same seed writes the same bytes. False when the file cannot be written.
bool write(const QString &path, const WhisperModelFile::Dimensions &dimensions, quint32 seed = 1);
// The whole file in memory, for small models.
QByteArray bytes(const WhisperModelFile::Dimensions &dimensions, quint32 seed = 1);

} // namespace WhisperTestModel
