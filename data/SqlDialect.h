#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace data {

// Named parameters of a statement: the text with every ":NAME" turned into "?" and the names
// in order of appearance (a name used twice appears twice). Quoted literals, bracketed and
// double-quoted identifiers and comments are left alone.
struct ParsedStatement
{
    QString text;
    QStringList parameters;
};

ParsedStatement parseParameters(const QString &sql);

// The one place that knows the differences between SQL Server's dialect, in which every
// statement of the system is written, and the embedded SQLite store. Only the forms the
// statements use are translated: table hints, isnull, GETDATE, CONVERT and DELETE without FROM.
class SqlDialect
{
public:
    static QString toSqlite(const QString &tsql);

    // Gives an embedded-store connection the server's UPPER and LOWER: SQLite's own change only
    // ASCII letters ("João" became "JOãO"). Letters change one for one within Windows-1252, the
    // code page of the store's texts; one without a counterpart there (ß) stays as it is.
    static void registerFunctions(sqlite3 *db);
};

} // namespace data
