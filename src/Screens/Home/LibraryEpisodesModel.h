#pragma once

#include "Storage/RecordListModel.h"

// The episodes of one tab of the Library page, newest publication first: all of them, the downloaded
// ones or the transcribed ones, by their flags alone. The Shows tab lists no episodes.
class LibraryEpisodesModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged FINAL)

public:
    // The Library page's tabs, in the order of its pills.
    enum Tab { Shows, Episodes, Downloaded, Transcripts };
    Q_ENUM(Tab)

    explicit LibraryEpisodesModel(QObject *parent = nullptr);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);

Q_SIGNALS:
    void tabChanged();

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;

private:
    Tab m_tab = Episodes;
};
