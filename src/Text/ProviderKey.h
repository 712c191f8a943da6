#pragma once

#include <QString>
#include <QStringView>

// Provider keys travel in HTTP headers and addresses. A key pasted with a line break or another control
// character would break the header or add one of its own, so every client refuses such a key before
// any request, with the same words.
namespace ProviderKey {

bool hasControlCharacter(QStringView key);

// What the user is told; `providerLabel` names the provider ("OpenAI").
QString invalidMessage(const QString &providerLabel);

} // namespace ProviderKey
