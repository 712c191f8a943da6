#pragma once

#include "Screens/Discovery/DirectoryRequest.h"

// The browse page's directory search. Its results stand from the first answer until clear(); while they
// stand they replace the page's discovery section. A failure stands as an empty result.
class DirectorySearch : public DirectoryRequest
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool answered READ answered NOTIFY answeredChanged FINAL)

public:
    static constexpr int limit = 30;

    explicit DirectorySearch(QObject *parent = nullptr);

    bool answered() const { return m_answered; }

    // Searches for `query` trimmed of spaces and tabs; a blank query does nothing and gives false.
    Q_INVOKABLE bool run(const QString &query);
    // Drops the results (and a search still running).
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void answeredChanged();

private:
    void setAnswered(bool answered);

    bool m_answered = false;
};
