#pragma once

#include <QList>
#include <QString>
#include <optional>

// What an analysis of one transcript gives: the episode screen stores it on the episode.
struct AIAnalysis
{
    struct Takeaway
    {
        QString text;
        std::optional<double> t; // seconds into the episode, when the reply gave one
    };
    struct Concept
    {
        QString name;
        QString cluster; // always one of the concept clusters
    };

    QString summary;
    QList<Takeaway> takeaways;
    QList<Concept> concepts;
};
