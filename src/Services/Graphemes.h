#pragma once

#include <QString>
#include <QStringView>

// User-perceived characters (extended grapheme clusters, as ICU finds them). Length caps on texts sent
// to providers and on names shown to the user count these, so a cut never splits an emoji or an accent
// from its letter.
namespace Graphemes {

qsizetype count(QStringView text);

// The first `n` user-perceived characters of `text` (all of it when it has fewer).
QString prefix(QStringView text, qsizetype n);

} // namespace Graphemes
