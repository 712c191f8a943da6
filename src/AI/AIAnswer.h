#pragma once

#include <QList>
#include <QString>

// An answer to a question about one transcript, citing the lines it rests on.
struct AIAnswer
{
    struct Citation
    {
        int line = 0; // the caller's line index, as sent
        double t = 0; // seconds
    };

    QString answer;
    QList<Citation> citations; // at most four
};
