#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <optional>

// Bodies the public podcast directory answers with, for a loopback directory.
namespace DirectoryReplies {

// One search or lookup result; without `feed` the result names no feed address.
QJsonObject show(qint64 id, const QString &name, std::optional<QString> feed = QStringLiteral("https://f.example/rss"));
// A search or lookup reply.
QByteArray results(const QJsonArray &list);
// A top chart naming these ids.
QByteArray chart(const QStringList &ids);

} // namespace DirectoryReplies
