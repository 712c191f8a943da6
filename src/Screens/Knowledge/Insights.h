#pragma once

#include "Models/AppLanguage.h"

#include <QList>
#include <QLocale>
#include <QString>

class Concept;

// One observation about the concept library for the knowledge page's insights card.
struct Insight
{
    QString tagLabel; // "RECURRING", "CONNECTION" or "GAP", in the interface language
    QString text;
    QString conceptName; // the concept the row opens; empty for a gap
    QString id() const { return tagLabel + u':' + conceptName; }
};

namespace Insights {

// At most three, in this order: the concept mentioned most often (at least twice), the first concept
// outside "Other" that spans two or more episodes (unless it is that same concept), and the first of
// Editorial, Mind, Body and Craft that no concept belongs to. None for an empty library. The sentences
// are Chinese only when `language` is Simplified Chinese itself; the tags follow the interface texts.
QList<Insight> generate(
    const QList<Concept *> &concepts, AppLanguage::Value language, const QLocale &system = QLocale::system());

} // namespace Insights
