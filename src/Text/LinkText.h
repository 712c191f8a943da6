#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

// Outside text shown with its web addresses clickable: everything is escaped first, so the text can
// never become markup, and only web addresses become links, each to an http(s) address. QML reaches it as
// `LinkText`.
class LinkText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Where an address starts in a text, how long it runs, and how it is written: with a scheme
    // ("https://…", "ftp://…"), as a host name ("www.example.com", "example.org/page") or as a mail address.
    struct Span
    {
        enum class Kind { Scheme, Host, Mail };
        qsizetype start;
        qsizetype length;
        Kind kind;
    };

    // Every address of `plain`, less the punctuation that closes the sentence around it: one with a scheme
    // as far as it runs without blanks; a host name ending in a common top-level domain, or starting with
    // "www.", with its path; a mail address.
    static QList<Span> addresses(const QString &plain);
    // What the address `text` of kind `kind` opens: itself when it is an http(s) address, https:// and the
    // host name for a host name, and nothing (an empty string) for a mail address or another scheme.
    static QString webTarget(const QString &text, Span::Kind kind);
    // Rich text for a read-only text item: the escaped text with its line breaks, and each web address
    // as a link to itself, drawn in `linkColor`.
    Q_INVOKABLE static QString richText(const QString &plain, const QColor &linkColor);
    // Opens `url` in the browser when it is an http(s) address with a host; false for anything else.
    Q_INVOKABLE static bool openWebLink(const QString &url);
    Q_INVOKABLE static bool isWebLink(const QString &url);
    // The address of a page of Tuvo's web site ("privacy.html").
    Q_INVOKABLE static QString websitePage(const QString &page);
};
