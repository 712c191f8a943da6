#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// The names of the 23 settings, in field order. Each setting is stored as one row keyed by its name, with
// its value in the one column that suits its type.
class SettingsKey
{
    Q_GADGET

public:
    // Enumerators are spelled exactly as the stored key names.
    enum Key {
        openaiKey,
        anthropicKey,
        whisperModel,
        claudeModel,
        accentHex,
        bloomStrength,
        glassBlur,
        showSecondaryBloom,
        userName,
        transcribeEngine,
        localWhisperModel,
        localWhisperPicked,
        transcribeLanguage,
        simplifiedChinese,
        summaryProvider,
        geminiKey,
        customKey,
        customBaseURL,
        openaiSummaryModel,
        geminiModel,
        customModel,
        appLanguage,
        playbackRate,
    };
    Q_ENUM(Key)

    // The value column of a key's row. The four provider keys live in the secret store, so their rows
    // carry no value at all.
    enum class Column { Text, Number, Flag, None };
    Q_ENUM(Column)

    // Case-sensitive; any text that is not a key name gives no key.
    static std::optional<Key> fromText(QStringView text);
    static QString toText(Key key);
    static const QList<Key> &allCases();
    static Column column(Key key);
};
