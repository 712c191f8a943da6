#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A navigation destination. The last three kinds carry a text (a show id, an episode id, a query); two
// values are equal by kind and text.
struct AppView
{
    Q_GADGET
    QML_VALUE_TYPE(appView)
    Q_PROPERTY(Kind kind MEMBER kind FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)

public:
    enum Kind { ListenNow, Browse, Library, Knowledge, Settings, Show, Episode, Search };
    Q_ENUM(Kind)

    Kind kind = ListenNow;
    QString text;

    static AppView listenNow() { return { ListenNow, {} }; }
    static AppView browse() { return { Browse, {} }; }
    static AppView library() { return { Library, {} }; }
    static AppView knowledge() { return { Knowledge, {} }; }
    static AppView settings() { return { Settings, {} }; }
    static AppView show(const QString &id) { return { Show, id }; }
    static AppView episode(const QString &id) { return { Episode, id }; }
    static AppView search(const QString &query) { return { Search, query }; }

    // Pages without a text ignore the one given, so equality stays by kind for them.
    static AppView make(Kind kind, const QString &text = {})
    {
        return { kind, kind == Show || kind == Episode || kind == Search ? text : QString() };
    }

    friend bool operator==(const AppView &a, const AppView &b) { return a.kind == b.kind && a.text == b.text; }
    friend bool operator!=(const AppView &a, const AppView &b) { return !(a == b); }
    friend size_t qHash(const AppView &v, size_t seed = 0) { return qHashMulti(seed, int(v.kind), v.text); }
};

Q_DECLARE_METATYPE(AppView)

// Makes the kinds reachable from QML as AppView.Browse, AppView.Show, ...
namespace AppViewForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(AppView)
QML_NAMED_ELEMENT(AppView)
} // namespace AppViewForeign
