#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

// Outside text shown with its web addresses clickable: everything is escaped first, so the text can
// never become markup, and only http(s) addresses become links. QML reaches it as `LinkText`.
class LinkText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Where an address starts in a text and how long it runs.
    struct Span
    {
        qsizetype start;
        qsizetype length;
    };

    // Every http(s) address of `plain` as far as it runs without blanks, less closing punctuation.
    static QList<Span> addresses(const QString &plain);
    // Rich text for a read-only text item: the escaped text with its line breaks, and each web address
    // as a link to itself, drawn in `linkColor`.
    Q_INVOKABLE static QString richText(const QString &plain, const QColor &linkColor);
    // Opens `url` in the browser when it is an http(s) address with a host; false for anything else.
    Q_INVOKABLE static bool openWebLink(const QString &url);
    Q_INVOKABLE static bool isWebLink(const QString &url);
    // The address of a page of Tuvo's web site ("privacy.html").
    Q_INVOKABLE static QString websitePage(const QString &page);
};
