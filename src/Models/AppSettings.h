#pragma once

#include "Models/LocalWhisperModel.h"
#include "Models/SettingsKey.h"

#include <QString>
#include <QVariant>
#include <QtQmlIntegration>

// Every user setting as one plain value: the store holds the live copy, the settings screen edits a copy
// and hands it back whole. The four provider keys are optional texts: a null QString means "none", which
// is not the same as the empty text.
struct AppSettings
{
    Q_GADGET
    QML_VALUE_TYPE(appSettings)

    Q_PROPERTY(QString openaiKey MEMBER openaiKey FINAL)
    Q_PROPERTY(QString anthropicKey MEMBER anthropicKey FINAL)
    Q_PROPERTY(QString whisperModel MEMBER whisperModel FINAL)
    Q_PROPERTY(QString claudeModel MEMBER claudeModel FINAL)
    Q_PROPERTY(QString accentHex MEMBER accentHex FINAL)
    Q_PROPERTY(double bloomStrength MEMBER bloomStrength FINAL)
    Q_PROPERTY(double glassBlur MEMBER glassBlur FINAL)
    Q_PROPERTY(bool showSecondaryBloom MEMBER showSecondaryBloom FINAL)
    Q_PROPERTY(QString userName MEMBER userName FINAL)
    Q_PROPERTY(QString transcribeEngine MEMBER transcribeEngine FINAL)
    Q_PROPERTY(QString localWhisperModel MEMBER localWhisperModel FINAL)
    Q_PROPERTY(bool localWhisperPicked MEMBER localWhisperPicked FINAL)
    Q_PROPERTY(QString transcribeLanguage MEMBER transcribeLanguage FINAL)
    Q_PROPERTY(bool simplifiedChinese MEMBER simplifiedChinese FINAL)
    Q_PROPERTY(QString summaryProvider MEMBER summaryProvider FINAL)
    Q_PROPERTY(QString geminiKey MEMBER geminiKey FINAL)
    Q_PROPERTY(QString customKey MEMBER customKey FINAL)
    Q_PROPERTY(QString customBaseURL MEMBER customBaseURL FINAL)
    Q_PROPERTY(QString openaiSummaryModel MEMBER openaiSummaryModel FINAL)
    Q_PROPERTY(QString geminiModel MEMBER geminiModel FINAL)
    Q_PROPERTY(QString customModel MEMBER customModel FINAL)
    Q_PROPERTY(QString appLanguage MEMBER appLanguage FINAL)
    Q_PROPERTY(double playbackRate MEMBER playbackRate FINAL)
    // The stored engine and model read as what they run.
    Q_PROPERTY(bool usesLocalEngine READ usesLocalEngine STORED false FINAL)
    Q_PROPERTY(QString localModelId READ localModelId STORED false FINAL)
    Q_PROPERTY(bool modelPickNeeded READ modelPickNeeded STORED false FINAL)

public:
    // The stored names of the two transcription engines.
    static constexpr QLatin1StringView kLocalEngine { "local" };
    static constexpr QLatin1StringView kCloudEngine { "openai" };

    QString openaiKey;
    QString anthropicKey;
    QString whisperModel = QStringLiteral("whisper-1");
    QString claudeModel = QStringLiteral("claude-haiku-4-5-20251001");
    QString accentHex = QStringLiteral("#d06a3a");
    double bloomStrength = 0.85;
    double glassBlur = 28;
    bool showSecondaryBloom = true;
    QString userName = QLatin1String("");
    QString transcribeEngine = QString(kLocalEngine);
    QString localWhisperModel = LocalWhisperModels::id(LocalWhisperModel::Highest);
    bool localWhisperPicked = false;
    QString transcribeLanguage = QLatin1String("");
    bool simplifiedChinese = true;
    QString summaryProvider = QStringLiteral("anthropic");
    QString geminiKey;
    QString customKey;
    QString customBaseURL = QLatin1String("");
    QString openaiSummaryModel = QStringLiteral("gpt-4o-mini");
    QString geminiModel = QStringLiteral("gemini-3.1-flash-lite-preview");
    QString customModel = QLatin1String("");
    QString appLanguage = QStringLiteral("auto");
    double playbackRate = 1.0;

    // The on-device engine is "local" exactly; any other stored engine is the cloud one.
    bool usesLocalEngine() const { return transcribeEngine == kLocalEngine; }
    void setUsesLocalEngine(bool local) { transcribeEngine = local ? kLocalEngine : kCloudEngine; }
    LocalWhisperModel localModel() const { return LocalWhisperModels::running(localWhisperModel); }
    QString localModelId() const { return LocalWhisperModels::id(localModel()); }
    // The on-device engine is chosen and no model was picked yet: the episode page asks once which one.
    bool modelPickNeeded() const { return usesLocalEngine() && !localWhisperPicked; }

    // The field named by `key`: a QString, double or bool (a provider key may be a null QString).
    QVariant value(SettingsKey::Key key) const;
    // Writes the field named by `key`. A null or invalid value, or one that does not convert to the
    // field's type, leaves the field as it is and gives false; this is how an empty value column keeps
    // the default when a row is read.
    bool setValue(SettingsKey::Key key, const QVariant &value);

    // Whether `a` and `b` hold the same in the field named by `key` (no provider key is not an empty one).
    static bool sameField(const AppSettings &a, const AppSettings &b, SettingsKey::Key key);
    // `live` with the fields in which `edited` differs from `base` taken from `edited`: an editor that
    // started from `base` keeps its own edits and no longer reverts what others changed since.
    static AppSettings rebased(const AppSettings &edited, const AppSettings &base, const AppSettings &live);

    friend bool operator==(const AppSettings &a, const AppSettings &b);
    friend bool operator!=(const AppSettings &a, const AppSettings &b) { return !(a == b); }
};

Q_DECLARE_METATYPE(AppSettings)
