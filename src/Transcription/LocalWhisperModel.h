/*
 * Maps each model choice to the id string it is stored under and back, so a stored string can be
 * checked before use.
 */
#pragma once

#include <QList>
#include <QString>
#include <optional>

// The on-device model choice, stored by its model id.
enum class LocalWhisperModel { Fast, Balanced, Highest };

namespace LocalWhisperModels {

inline QString id(LocalWhisperModel model)
{
    switch (model) {
    case LocalWhisperModel::Fast:
        return QStringLiteral("openai_whisper-small");
    case LocalWhisperModel::Balanced:
        return QStringLiteral("openai_whisper-medium");
    case LocalWhisperModel::Highest:
        break;
    }
    return QStringLiteral("openai_whisper-large-v3-v20240930_turbo");
}

inline QList<LocalWhisperModel> all()
{
    return { LocalWhisperModel::Fast, LocalWhisperModel::Balanced, LocalWhisperModel::Highest };
}

// Compares exactly, case included; an empty or unknown id gives nullopt. A choice left out of
// all() could not be found here.
inline std::optional<LocalWhisperModel> fromId(const QString &modelId)
{
    for (LocalWhisperModel model : all())
        if (id(model) == modelId)
            return model;
    return std::nullopt;
}

} // namespace LocalWhisperModels
