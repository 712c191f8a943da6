#include "Models/SettingsKey.h"

#include "Models/NamedCases.h"

#include <array>

namespace {

struct KeyInfo
{
    SettingsKey::Key value;
    QStringView name;
    SettingsKey::Column column;
};

using C = SettingsKey::Column;
using K = SettingsKey;

constexpr std::array<KeyInfo, 23> keyTable { {
    { K::openaiKey, u"openaiKey", C::None },
    { K::anthropicKey, u"anthropicKey", C::None },
    { K::whisperModel, u"whisperModel", C::Text },
    { K::claudeModel, u"claudeModel", C::Text },
    { K::accentHex, u"accentHex", C::Text },
    { K::bloomStrength, u"bloomStrength", C::Number },
    { K::glassBlur, u"glassBlur", C::Number },
    { K::showSecondaryBloom, u"showSecondaryBloom", C::Flag },
    { K::userName, u"userName", C::Text },
    { K::transcribeEngine, u"transcribeEngine", C::Text },
    { K::localWhisperModel, u"localWhisperModel", C::Text },
    { K::localWhisperPicked, u"localWhisperPicked", C::Flag },
    { K::transcribeLanguage, u"transcribeLanguage", C::Text },
    { K::simplifiedChinese, u"simplifiedChinese", C::Flag },
    { K::summaryProvider, u"summaryProvider", C::Text },
    { K::geminiKey, u"geminiKey", C::None },
    { K::customKey, u"customKey", C::None },
    { K::customBaseURL, u"customBaseURL", C::Text },
    { K::openaiSummaryModel, u"openaiSummaryModel", C::Text },
    { K::geminiModel, u"geminiModel", C::Text },
    { K::customModel, u"customModel", C::Text },
    { K::appLanguage, u"appLanguage", C::Text },
    { K::playbackRate, u"playbackRate", C::Number },
} };

// The table is indexed by the enumerator; this keeps the two in step.
static_assert(NamedCases::inEnumOrder(keyTable));

} // namespace

std::optional<SettingsKey::Key> SettingsKey::fromText(QStringView text)
{
    return NamedCases::fromName(keyTable, text);
}

QString SettingsKey::toText(Key key)
{
    return keyTable.at(key).name.toString();
}

const QList<SettingsKey::Key> &SettingsKey::allCases()
{
    static const QList<Key> cases = NamedCases::values(keyTable);
    return cases;
}

SettingsKey::Column SettingsKey::column(Key key)
{
    return keyTable.at(key).column;
}
