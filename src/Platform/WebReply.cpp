/*
 * Finds a reply's header by scanning its pairs in order.
 */
#include "Platform/WebReply.h"

QByteArray WebReply::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}
