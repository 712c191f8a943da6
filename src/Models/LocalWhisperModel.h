#pragma once

#include <QList>
#include <QString>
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
    const char *speed; // how long an hour of audio takes
    const char *quality;
    bool recommended;
};

// In the order the screens offer them.
inline constexpr Choice kChoices[] = {
    { LocalWhisperModel::Fast, "openai_whisper-small", "Fast", "~3 min/h", "basic", false },
    { LocalWhisperModel::Balanced, "openai_whisper-medium", "Balanced", "~6 min/h", "great", false },
    { LocalWhisperModel::Highest, "openai_whisper-large-v3-v20240930_turbo", "Highest", "~4 min/h", "best", true },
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
