#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// User-perceived characters (extended grapheme clusters, by ICU), for the rules that count or cut text
// the way a reader sees it: "é" written with a combining accent or a flag emoji is one character.
namespace Graphemes {

// The characters of `text` in order, as views into it.
QList<QStringView> split(QStringView text);
qsizetype count(QStringView text);

// The first `n` characters of `text` (all of it when it has fewer).
QString prefix(QStringView text, qsizetype n);

} // namespace Graphemes
