#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

// Turns the HTML of a show or episode description into plain text at display time. Descriptions are
// stored as the feed gave them; this is not the feed reader's own cleaning.
class HTMLStripper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Block tags become blank lines and line-break tags line feeds, other tags go, a fixed set of named
    // entities is decoded. Text without "<" or "&" comes back exactly as given.
    Q_INVOKABLE static QString toPlainText(const QString &html);
};
