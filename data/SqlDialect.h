#pragma once

#include <QString>
#include <QStringList>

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
};

} // namespace data
