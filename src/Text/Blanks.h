#pragma once

#include <QString>
#include <QStringView>

// Trims blanks (Unicode space separators and tab) from both ends; line breaks stay, so a key or model
// pasted with a line break is noticed instead of silently repaired.
inline QString trimmedBlanks(QStringView text)
{
    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}
