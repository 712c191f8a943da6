#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QtQmlIntegration>

// One chapter found in an episode description: where it starts, in seconds, and its title.
struct Chapter
{
    Q_GADGET
    QML_VALUE_TYPE(chapter)
    Q_PROPERTY(double t MEMBER t FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)

public:
    double t = 0;
    QString title;

    friend bool operator==(const Chapter &a, const Chapter &b) { return a.t == b.t && a.title == b.title; }
    friend bool operator!=(const Chapter &a, const Chapter &b) { return !(a == b); }
    friend size_t qHash(const Chapter &chapter, size_t seed = 0) { return qHashMulti(seed, chapter.t, chapter.title); }
};

Q_DECLARE_METATYPE(Chapter)
