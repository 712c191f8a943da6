#pragma once

#include <QString>

class ModelContext;

// The concept library: a derived index of the concept names that analysis left on the episodes.
namespace ConceptLibrary {

// Rebuilds every Concept row from the episodes, carrying AI definitions over by name. Everything is
// read before anything is replaced, and the replacement is one save. Gives "" once saved, else what a
// person is told: the library then stays as it was.
QString rebuild(ModelContext *ctx);

// "Editorial", "Mind", "Body", "Craft" or "Other", judged from the name alone.
QString inferCluster(const QString &name);

} // namespace ConceptLibrary
