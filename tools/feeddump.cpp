// Prints a podcast feed, read from a file or fetched from an http(s) address, as the program parses it:
// the ParsedFeed as JSON. For debugging feeds and for the feed benchmark.
//
//   feeddump [--compact] <file | http(s) address>
#include "Feeds/RSSService.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>

namespace {
int print(const FeedResult &result, bool compact)
{
    if (!result.feed) {
        QTextStream(stderr) << "feeddump: " << result.error->description() << '\n';
        return 1;
    }
    const QByteArray json
        = QJsonDocument(toJson(*result.feed)).toJson(compact ? QJsonDocument::Compact : QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool compact = args.removeAll(QStringLiteral("--compact")) > 0;
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: feeddump [--compact] <file | http(s) address>\n";
        return 2;
    }
    const QString source = args.first();
    if (source.startsWith(u"http://") || source.startsWith(u"https://")) {
        int status = 1;
        RSSService::fetchAndParse(source, &app, [&](const FeedResult &result) {
            status = print(result, compact);
            app.quit();
        });
        app.exec();
        return status;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "feeddump: cannot read " << source << ": " << file.errorString() << '\n';
        return 1;
    }
    return print(RSSService::parse(file.readAll()), compact);
}
