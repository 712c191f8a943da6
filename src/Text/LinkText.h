#pragma once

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
    // Rich text for a read-only text item: the escaped text with its line breaks, and each http(s)
    // address (as far as it runs without blanks, less closing punctuation) as a link to itself.
    Q_INVOKABLE static QString richText(const QString &plain);
    // Opens `url` in the browser when it is an http(s) address with a host; false for anything else.
    Q_INVOKABLE static bool openWebLink(const QString &url);
    Q_INVOKABLE static bool isWebLink(const QString &url);
    // The address of a page of Tuvo's web site ("privacy.html").
    Q_INVOKABLE static QString websitePage(const QString &page);
};
