#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The on-device model choice, stored by its model id.
enum class LocalWhisperModel { Fast, Balanced, Highest };

// The one place model ids are read and written, with what the screens say of each choice.
namespace LocalWhisperModels {

struct Choice
{
    LocalWhisperModel model;
    const char *id;
    const char *title; // shown as written
    const char *speed; // how long an hour of audio takes on this kind of machine's processor
    const char *quality;
    bool recommended;
    // The model's file on the model hub (whisper.cpp's converted models), and its size in bytes.
    const char *hubFile;
    qint64 downloadBytes;
};

// In the order the screens offer them. Each is Whisper's model with its weights in 8 bits (q8_0): about
// half the size of 16-bit weights, as good, and faster on these processors. The speeds are minutes of work
// per hour of speech on 4 threads of an 8-thread x86-64 server processor (AVX-512): a 30 s window's encoding
// and some 100 tokens of decoding, measured with whisper.cpp's own command-line program.
inline constexpr Choice kChoices[] = {
    { LocalWhisperModel::Fast, "openai_whisper-small", "Fast", "~5 min/h", "basic", false, "ggml-small-q8_0.bin",
        264'464'607 },
    { LocalWhisperModel::Balanced, "openai_whisper-medium", "Balanced", "~17 min/h", "great", false,
        "ggml-medium-q8_0.bin", 823'369'779 },
    { LocalWhisperModel::Highest, "openai_whisper-large-v3-v20240930_turbo", "Highest", "~24 min/h", "best", true,
        "ggml-large-v3-turbo-q8_0.bin", 874'188'075 },
};

static_assert(kChoices[int(LocalWhisperModel::Highest)].model == LocalWhisperModel::Highest);

inline const Choice &choice(LocalWhisperModel model)
{
    return kChoices[int(model)];
}

inline QString id(LocalWhisperModel model)
{
    return QString::fromLatin1(choice(model).id);
}

inline QString title(LocalWhisperModel model)
{
    return QString::fromLatin1(choice(model).title);
}

inline QList<LocalWhisperModel> all()
{
    QList<LocalWhisperModel> models;
    for (const Choice &c : kChoices)
        models.append(c.model);
    return models;
}

// The model with exactly this id, if any.
inline std::optional<LocalWhisperModel> fromId(const QString &modelId)
{
    for (const Choice &c : kChoices)
        if (modelId == QLatin1String(c.id))
            return c.model;
    return std::nullopt;
}

// The model a stored id runs: any id but those of the fast and balanced models runs the highest.
inline LocalWhisperModel running(const QString &modelId)
{
    return fromId(modelId).value_or(LocalWhisperModel::Highest);
}

} // namespace LocalWhisperModels
