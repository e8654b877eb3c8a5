#pragma once

#include <QSet>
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
// statements use are translated: table hints, isnull, DATALENGTH, GETDATE, CONVERT, DELETE
// without FROM and a leading SELECT TOP n.
//
// Texts compare as on the family's servers, whose collation is case-insensitive and
// accent-sensitive: the store's text columns are declared COLLATE CI_AS, a collation every
// connection registers, which ignores the case of every letter ("JOÃO" = "joão") but not its
// accents ("JOAO" <> "JOÃO"), and orders a text by its letters without accents first ("Ávila"
// beside "Avila"). LIKE ignores case the same way.
class SqlDialect
{
public:
    static QString toSqlite(const QString &tsql);

    static constexpr char kCollation[] = "CI_AS";

    // Gives an embedded-store connection the collation CI_AS and, like the server, UPPER, LOWER
    // and LIKE that change or ignore the case of accented letters too (SQLite's own know only
    // ASCII). Letters change one for one within Windows-1252, the code page of the store's
    // texts; one without a counterpart there (ß) stays as it is.
    static void registerFunctions(sqlite3 *db);

    // The next letter of a UTF-8 text as LIKE compares it: in lower case, accents kept. A byte
    // that begins no valid sequence comes back as 0x110000 plus the byte.
    static char32_t nextLikeLetter(const unsigned char *&text, const unsigned char *end);

    // "column LIKE pattern" written so that a pattern beginning with fixed text reads an index
    // of the column: a range of the collation holding every text that begins with that text
    // (and, since plain letters sort first, the few that begin with it in other accents), then
    // the pattern itself. SQLite's own LIKE-to-range rewriting went with its ASCII-only LIKE.
    // The pattern is an expression without side effects, written three times. The LIKE itself
    // tests operand when given (an expression whose matches all begin like the column's).
    static QString likeCondition(const QString &column, const QString &pattern,
                                 const QString &operand = {});

    // Names of the columns (lower case) that are text with the collation CI_AS in every table
    // of the store that has a column of that name.
    static QSet<QString> textColumns(sqlite3 *db);

    // A translated statement with "[alias.]column LIKE ?" and "column LIKE 'text%'" written as
    // likeCondition, for the named columns: a LIKE typed as a prefix reads an index as it did
    // under NOCASE. Anything else (NOT LIKE, ESCAPE, an expression on either side) is left as
    // it is, and still compares as the server does, only without the index.
    static QString withIndexedLikes(const QString &sqliteSql, const QSet<QString> &textColumns);
};

} // namespace data
