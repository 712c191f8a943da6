#pragma once

#include "Storage/RecordListModel.h"

// The records of one type with a text field that contains the key: case folded by Unicode rules on both
// sides, accents kept, a literal substring (no wildcard in the key means anything). An empty key shows
// nothing. Fields named as `tuvo_visible(field)` are matched as the user reads them, markup removed.
class MatchListModel final : public RecordListModel
{
    Q_OBJECT

public:
    MatchListModel(const QMetaObject &type, QStringList fields, QList<QByteArray> reads, QString orderBy, int limit,
        QObject *parent = nullptr);

    QString key() const { return m_key; }
    // `key` as given: the caller trims it.
    void setKey(const QString &key);

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;

private:
    const QMetaObject &m_type;
    QStringList m_fields;
    QList<QByteArray> m_reads;
    QString m_orderBy;
    QString m_key;
};
