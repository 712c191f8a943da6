#pragma once

#include <QString>

// Text as a search compares it: accents removed and case folded by Unicode rules, so "Café" and "CAFE"
// meet, and so do "Straße" and "strasse".
struct sqlite3;

namespace TextFold {
QString fold(const QString &text);
// Makes fold() available to SQL on a connection as tuvo_fold(text); the search index's triggers use it.
bool registerSqlFunction(sqlite3 *db);
// tuvo_fold, tuvo_contains(text, key) (a literal, case-insensitive, accent-keeping substring test) and
// every text function of the schema.
bool registerSqlFunctions(sqlite3 *db);
} // namespace TextFold
