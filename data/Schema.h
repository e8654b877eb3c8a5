#pragma once

#include <QString>
#include <QStringList>

namespace data {

class Connection;

// The store's tables as this program uses them, for creating a new embedded store or a test
// store on SQL Server. Real installations already have these tables (shared with the other
// programs of the family); nothing here is run against them.

// One CREATE statement per table and index, in an order that satisfies the foreign keys. The
// search index of the product texts (IndiceTrigramas), which needs the program's tokenizer, is
// added by createSchema and upgradeStore.
QStringList sqliteSchema();
// A script for sqlcmd: tables, keys, indexes and the product search procedure, batches
// separated by GO.
QString sqlServerSchema();
// Creates every table and index on an empty store, on either backend.
void createSchema(Connection &connection);
// Brings an embedded store made by an earlier version up to this one, on opening it: text
// columns declared COLLATE NOCASE (which folds only ASCII letters) are rebuilt with the
// collation CI_AS, rows, indexes, triggers and planner statistics kept. Done once, in one
// transaction under the write lock; a table whose key holds two values that CI_AS takes for one
// ("JOÃO", "joão") is left as it was, and keeps working with NOCASE; the store remembers two
// of its colliding rows, and later openings try again only once those rows no longer collide.
// Nothing to do on a store already upgraded. Then, on a store without it, creates and fills the
// search index of the product texts, also once and under the write lock.
void upgradeStore(Connection &connection);

// Declared width of a text column of the store's tables (0 for a memo, an unknown column or
// one that is not text): screens limit their fields to what the column holds.
int columnWidth(const QString &table, const QString &column);

} // namespace data
