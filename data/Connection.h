#pragma once

#include "data/ConnectionString.h"
#include "data/DbError.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

struct sqlite3;

namespace data {

class ResultData;
using ProcedureParams = QList<QPair<QString, QVariant>>; // names without '@', upper-cased

// One database connection: the OLE DB style connection string picks the backend (SQL Server
// through ODBC/FreeTDS, or the embedded SQLite store). Used by one thread only.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setConnectionString(const QString &text);
    QString connectionString() const { return m_connectionString; }
    Backend backend() const { return m_backend; }

    // Opening never creates anything: an embedded store whose file is missing or holds no tables
    // fails like a server that cannot be reached.
    void open();
    void close();
    // Creates the embedded store's file, which must not exist yet, and opens this connection on
    // it, still empty. Only the store tools make stores.
    void createStore(const QString &path);
    bool isOpen() const;

    // One level only: a second BeginTrans while one is running is an error.
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return m_inTransaction; }

    // Stops the command running on this connection; may be called from another thread.
    void cancel();

    // Seconds to wait for the server when connecting (SQL Server only).
    void setLoginTimeout(int seconds) { m_loginTimeout = seconds; }
    // How long a writer on the embedded store waits for another workstation's lock.
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }

    QSqlDatabase database() const;

    // Schema upkeep with one meaning on both backends: adds Sequencial.nrGarantia when missing.
    void ensureSequencialColumn();
    // Replaces the body of a stored procedure on SQL Server with the given ALTER PROCEDURE
    // text; the embedded store runs its procedures in the program, so there is nothing to do.
    void installProcedure(const QString &alterProcedureText, int timeoutSeconds = 60);

    // Embedded-store stand-ins for the server's stored procedures.
    using ProcedureFn = std::function<void(Connection &, const ProcedureParams &, ResultData &)>;
    static void registerProcedure(const QString &name, ProcedureFn fn);
    static ProcedureFn procedure(const QString &name);

    // Test hook: called with the statement text before every statement is sent; throwing a
    // DbError from it makes that statement fail. Never set in production.
    using StatementHook = std::function<void(const QString &sql)>;
    static void setStatementHook(StatementHook hook);
    static void runStatementHook(const QString &sql);

    // Used by Query while a statement runs, so that cancel() can reach it.
    void setRunningStatement(void *odbcStatement);
    void *sqliteHandle() const;
    // Embedded store: the prepared statement for a text, kept for the next time the same text
    // runs (the search statements repeat on every keystroke). Returns a sqlite3_stmt*.
    void *preparedSqlite(const QString &sql);
    // Embedded store: a statement written for SQLite itself, prepared once and kept in a pool for
    // the next time the same text runs. Taken, it is the taker's alone (the same text taken
    // twice gets two statements); giveBackSqlite resets it and keeps it, or finalizes it when
    // the pool has one already.
    void *takeSqlite(const QString &sql);
    void giveBackSqlite(const QString &sql, void *statement);

private:
    void openDatabase(bool newStore);
    bool hasTables();
    void execRaw(const QString &sql);

    QString m_connectionString;
    QString m_name;
    Backend m_backend = Backend::SqlServer;
    bool m_inTransaction = false;
    int m_loginTimeout = 8;
    int m_busyTimeoutMs = 30000;
    std::mutex m_runningMutex;
    void *m_runningStatement = nullptr;
    // The embedded store's handle, kept for cancel(): the connection's thread owns the Qt
    // database object, which another thread may not look up.
    void *m_sqliteForCancel = nullptr;
    QHash<QString, void *> m_prepared;
    QHash<QString, void *> m_pool; // takeSqlite's statements not taken now
    void finalizePrepared();
    // Embedded store: the columns whose LIKE a statement may read through an index, and the
    // schema version they were read at.
    const QSet<QString> &textColumns(sqlite3 *db);
    QSet<QString> m_textColumns;
    int m_textColumnsVersion = -1;
};

// Rolls the transaction back unless commit() was called.
class TransactionGuard
{
public:
    explicit TransactionGuard(Connection &connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;
    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace data
