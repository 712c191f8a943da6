#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <cmath>

class ModelContext;

namespace RecordValues {
// Equality that tells an absent optional from an empty one, and treats two NaNs as the same value, so a
// setter never reports a change that did not happen and never hides one that did.
inline bool same(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a == b;
}
inline bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
inline bool same(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && a == b;
}
inline bool same(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}
template<typename T> bool same(const T &a, const T &b)
{
    return a == b;
}
} // namespace RecordValues

// One stored field: a property with a NOTIFY signal; writing an equal value notifies nobody.
#define TUVO_FIELD(Type, name, Name)                                                                                   \
    Q_PROPERTY(Type name READ name WRITE set##Name NOTIFY name##Changed FINAL)                                         \
public:                                                                                                                \
    Type name() const                                                                                                  \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
    void set##Name(const Type &value)                                                                                  \
    {                                                                                                                  \
        if (RecordValues::same(m_##name, value))                                                                       \
            return;                                                                                                    \
        m_##name = value;                                                                                              \
        touch(#name);                                                                                                  \
        Q_EMIT name##Changed();                                                                                        \
    }                                                                                                                  \
    Q_SIGNAL void name##Changed();                                                                                     \
                                                                                                                       \
private:                                                                                                               \
    Type m_##name = Type();

// Base of the seven record types. A record lives in one ModelContext from its insertion on; the context
// maps its stored fields (every stored property) to the columns of the table named after the class.
//
// Class info the context reads:
//   "tuvo.unique"          the unique field
//   "tuvo.link.<field>"    a to-one link and its delete rule: "cascade" (the child goes with its parent)
//                          or "nullify" (the link reads absent once the target is deleted)
//   "tuvo.children.<list>" a to-many list: "<ChildClass>.<link field>"
//   "tuvo.type.<field>"    value type of an optional number held in a QVariant: "integer", "real", "flag"
class Record : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Records come from the store")
public:
    ~Record() override;

    qint64 rowId() const { return m_rowId; }
    ModelContext *context() const { return m_context; }
    bool isDeleted() const { return m_deleted; }

protected:
    explicit Record(QObject *parent = nullptr);

    // Marks the field changed so the next save writes the record.
    void touch(const char *field);

    Record *linkTarget(const char *field) const;
    void setLinkTarget(const char *field, Record *target);
    QList<Record *> children(const char *list) const;

private:
    friend class ModelContext;

    struct Link
    {
        qint64 rowId = 0;
        QPointer<Record> target;
    };
    struct ChildList
    {
        bool loaded = false;
        QList<Record *> items;
    };

    ModelContext *m_context = nullptr;
    qint64 m_rowId = 0;
    bool m_deleted = false;
    bool m_loading = false;
    mutable QHash<QByteArray, Link> m_links;
    mutable QHash<QByteArray, ChildList> m_children;
};

// Typed access for the generated getters of link and list fields.
template<typename T> QList<T *> recordsAs(const QList<Record *> &records)
{
    QList<T *> typed;
    typed.reserve(records.size());
    for (Record *r : records)
        typed.append(static_cast<T *>(r));
    return typed;
}
