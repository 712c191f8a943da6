#pragma once

#include "Storage/Schema.h"

#include <QList>
#include <QSqlDatabase>

// The keys of a table's rows that can still be read from a file with damaged pages, in ascending order.
// A read of the whole table breaks off at the first damaged page, so ranges of keys are read instead:
// a range that fails is halved, down to single keys, and a key whose row cannot be read is left out.
// Every column is read, so a row whose long text lies on a damaged page is left out too. Reads only.
QList<qint64> readableKeys(const QSqlDatabase &db, const Schema::Table &table);
