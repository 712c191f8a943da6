/*
 * Generates RSS text from the channel fields and the item list. numbered() supplies a ready list,
 * and xml() writes whichever items are set, in list order.
 */
#include "FeedBuilder.h"

#include <QLocale>

QList<FeedBuilder::Item> FeedBuilder::numbered(int first, int count, const QDateTime &newest)
{
    QList<Item> list;
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        // For example, numbered(5, 3, May 10) gives g5 on May 10, g6 on May 9 and g7 on May 8.
        list.append({ QStringLiteral("g%1").arg(n), QStringLiteral("Episode %1").arg(n), newest.addDays(-i), 600 });
    }
    return list;
}

QByteArray FeedBuilder::xml(const QString &audioBase) const
{
    const QLocale c = QLocale::c();
    // Both values go in through one arg() call, so a "%2" inside the title is left alone.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">"
                                 "<channel><title>%1</title><itunes:author>%2</itunes:author>"
                                 "<description>About the show</description>\n")
                      .arg(title.toHtmlEscaped(), author.toHtmlEscaped());
    if (!category.isEmpty())
        out += QStringLiteral("<itunes:category text=\"%1\"/>\n").arg(category.toHtmlEscaped());
    for (const Item &item : items) {
        // The guid goes in unescaped, here and in the audio address, so it has to be plain text
        // that suits both.
        out += QStringLiteral("<item><guid>%1</guid><title>%2</title>").arg(item.guid, item.title.toHtmlEscaped());
        // The C locale keeps day and month names English, as RSS dates need, and the conversion to
        // UTC makes the "GMT" suffix true.
        if (item.pubDate.isValid())
            out += QStringLiteral("<pubDate>%1</pubDate>")
                       .arg(c.toString(item.pubDate.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
                           + QStringLiteral(" GMT"));
        out += QStringLiteral("<itunes:duration>%1</itunes:duration>"
                              "<enclosure url=\"%2%3.mp3\" type=\"audio/mpeg\" length=\"1000\"/></item>\n")
                   .arg(item.duration)
                   .arg(audioBase, item.guid);
    }
    out += QStringLiteral("</channel></rss>\n");
    return out.toUtf8();
}
