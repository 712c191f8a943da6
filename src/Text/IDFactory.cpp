/*
 * Hashes text into a short id: "a" gives 177670, written "3t3a".
 */
#include "Text/IDFactory.h"

#include <QList>
#include <QStringView>

QString IDFactory::djb2(const QString &text)
{
    quint64 h = 5381;
    for (uint scalar : QStringView(text).toUcs4())
        h = h * 33 + scalar;
    return QString::number(h, 36);
}
