#pragma once

#include "Storage/RecordListModel.h"

class TranscriptLineModel;

// Transcript lines containing the query text (case and accents ignored), by start time.
class TranscriptSearchModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ text WRITE setText NOTIFY queryChanged FINAL)
public:
    explicit TranscriptSearchModel(QObject *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);

    // The first `limit` lines whose text contains `text`, by start time.
    static QList<TranscriptLineModel *> search(ModelContext *context, const QString &text, int limit);

Q_SIGNALS:
    void queryChanged();

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;

private:
    QString m_text;
};
