#pragma once

#include <QString>

namespace data {

// A record of the statement texts a run sends, for checking offline that every one of them
// is valid T-SQL: the test suites run on the embedded store, where the server never sees them.
// When TREVALIA_LOG_SQL names a file, each distinct text is appended to it once per process as
// one JSON line {"programa": ..., "sql": ...}, with its ":NAME" parameters written "@NAME" as
// T-SQL has them. Several processes may append to the same file.
class StatementLog
{
public:
    // Called with every statement text before it is sent; cheap when no log is kept.
    static void record(const QString &sql);

    // Makes this process log to path from now on (an empty path stops the log), forgetting
    // which texts it already logged.
    static void setFile(const QString &path);
    static QString file();

    // The text with every ":NAME" parameter written "@NAME"; literals, quoted identifiers and
    // comments are left alone.
    static QString serverText(const QString &sql);
};

} // namespace data
