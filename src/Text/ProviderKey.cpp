/*
 * Screens provider keys for characters that would break a request, and words the refusal.
 */
#include "Text/ProviderKey.h"

#include <QCoreApplication>

bool ProviderKey::hasControlCharacter(QStringView key)
{
    for (QChar c : key) {
        const QChar::Category category = c.category();
        // Line feed, carriage return and tab are Other_Control; U+2028 and U+2029 have categories
        // of their own. An empty key passes.
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

QString ProviderKey::invalidMessage(const QString &providerLabel)
{
    return QCoreApplication::translate("ProviderKey",
        "Your %1 API key contains a line break or another control character. Enter it again in Settings.")
        .arg(providerLabel);
}
