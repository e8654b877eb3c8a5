#include "data/Connection.h"

#include "data/Query.h"
#include "data/ResultData.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/StatementLog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <sql.h>
#include <sqlite3.h>

namespace data {

namespace {

QMutex &registryMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, Connection::ProcedureFn> &registry()
{
    static QHash<QString, Connection::ProcedureFn> r;
    return r;
}

// The hook may be swapped by a test while background readers run statements: it is held
// behind a mutex and called on a copy.
QMutex &hookMutex()
{
    static QMutex m;
    return m;
}

std::shared_ptr<const Connection::StatementHook> &hook()
{
    static std::shared_ptr<const Connection::StatementHook> h;
    return h;
}

QString odbcConnectString(const ConnectionString &cs)
{
    QString server = cs.host();
    QStringList parts;
    parts << QStringLiteral("DRIVER={FreeTDS}");
    if (!cs.instance().isEmpty())
        parts << QStringLiteral("SERVER=%1\\%2").arg(server, cs.instance());
    else
        parts << QStringLiteral("SERVER=%1").arg(server)
              << QStringLiteral("PORT=%1").arg(cs.port() > 0 ? cs.port() : 1433);
    parts << QStringLiteral("DATABASE=") + cs.value(QStringLiteral("Initial Catalog"))
          << QStringLiteral("UID=") + cs.value(QStringLiteral("User ID"))
          << QStringLiteral("PWD={") + cs.value(QStringLiteral("Password")) + QLatin1Char('}')
          << QStringLiteral("ClientCharset=UTF-8") << QStringLiteral("TDS_Version=7.3");
    return parts.join(QLatin1Char(';'));
}

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

} // namespace

Connection::Connection()
    : m_name(QStringLiteral("trevalia-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Connection::~Connection()
{
    close();
}

void Connection::setConnectionString(const QString &text)
{
    m_connectionString = text;
    m_backend = ConnectionString(text).backend();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && database().isOpen();
}

void Connection::open()
{
    if (isOpen())
        return;
    openDatabase(false);
}

void Connection::createStore(const QString &path)
{
    close();
    if (path.trimmed().isEmpty())
        throw DbError(QStringLiteral("O arquivo da loja não foi informado."));
    // NewOnly: an existing file, which may be a store in use, is never touched.
    QFile arquivo(path);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DbError(arquivo.exists() ? QStringLiteral("O arquivo %1 já existe.").arg(path)
                                       : QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                             .arg(path, arquivo.errorString()));
    arquivo.close();
    setConnectionString(ConnectionString::sqliteFor(path));
    try {
        openDatabase(true);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void Connection::openDatabase(bool newStore)
{
    close();
    const ConnectionString cs(m_connectionString);
    m_backend = cs.backend();
    QSqlDatabase db;
    if (m_backend == Backend::Sqlite) {
        const QString path = cs.value(QStringLiteral("Data Source")).trimmed();
        if (path.isEmpty())
            throw DbError(QStringLiteral("O arquivo da loja não foi informado."));
        if (!QFileInfo(path).isFile())
            throw DbError(QStringLiteral("O arquivo da loja %1 não existe.").arg(path));
        // mode=rw: left to itself SQLite creates a missing file, and the program would run on
        // an empty store (even one whose file vanished after the check above).
        QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        uri.setQuery(QStringLiteral("mode=rw"));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(m_busyTimeoutMs));
    } else {
        if (cs.host().isEmpty())
            throw DbError(QStringLiteral("O servidor SQL Server não foi informado."));
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        db.setDatabaseName(odbcConnectString(cs));
        db.setConnectOptions(
            QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                .arg(m_loginTimeout));
    }
    if (!db.open()) {
        const QString msg = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(msg);
    }
    if (m_backend != Backend::Sqlite)
        return;
    try {
        // A store file that is not a database only shows itself on the first read.
        execRaw(QStringLiteral("PRAGMA journal_mode=WAL"));
        execRaw(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // The long lists and the searches read much of a large store at random: pages mapped
        // into memory are read in place instead of copied, one by one, into SQLite's small
        // cache. Only the address space is reserved; the system keeps the pages.
        execRaw(QStringLiteral("PRAGMA mmap_size=1073741824"));
        if (!newStore && !hasTables())
            throw DbError(QStringLiteral("O arquivo %1 não contém uma loja.")
                              .arg(cs.value(QStringLiteral("Data Source")).trimmed()));
        auto *handle = static_cast<sqlite3 *>(sqliteHandle());
        if (!handle)
            throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
        // The collation first: the upgrade rebuilds the store's indexes with it.
        SqlDialect::registerFunctions(handle);
        if (!newStore)
            upgradeStore(*this);
        execRaw(QStringLiteral("PRAGMA foreign_keys=ON"));
        std::lock_guard lock(m_runningMutex);
        m_sqliteForCancel = handle;
    } catch (...) {
        // Let go of the handle first: removing a connection still referenced only warns.
        db = QSqlDatabase();
        close();
        throw;
    }
}

bool Connection::hasTables()
{
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' LIMIT 1")))
        throw DbError(errorText(q.lastError()));
    return q.next();
}

void Connection::finalizePrepared()
{
    for (void *st : std::as_const(m_prepared))
        sqlite3_finalize(static_cast<sqlite3_stmt *>(st));
    m_prepared.clear();
    for (void *st : std::as_const(m_pool))
        sqlite3_finalize(static_cast<sqlite3_stmt *>(st));
    m_pool.clear();
}

namespace {

sqlite3 *aberta(void *handle)
{
    if (!handle)
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return static_cast<sqlite3 *>(handle);
}

sqlite3_stmt *prepara(sqlite3 *db, const QByteArray &utf8)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        throw DbError(msg);
    }
    if (!st) // only blanks or a comment
        throw DbError(QStringLiteral("Comando vazio."));
    return st;
}

} // namespace

void *Connection::takeSqlite(const QString &sql)
{
    if (void *st = m_pool.take(sql))
        return st;
    return prepara(aberta(sqliteHandle()), sql.toUtf8());
}

void Connection::giveBackSqlite(const QString &sql, void *statement)
{
    auto *st = static_cast<sqlite3_stmt *>(statement);
    if (!st)
        return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (m_pool.contains(sql) || !isOpen()) {
        sqlite3_finalize(st);
        return;
    }
    // A search makes a handful of texts per mode and values; a full pool starts again.
    if (m_pool.size() >= 64) {
        for (void *outro : std::as_const(m_pool))
            sqlite3_finalize(static_cast<sqlite3_stmt *>(outro));
        m_pool.clear();
    }
    m_pool.insert(sql, st);
}

void *Connection::preparedSqlite(const QString &sql)
{
    auto it = m_prepared.constFind(sql);
    if (it != m_prepared.constEnd())
        return *it;
    sqlite3 *db = aberta(sqliteHandle());
    if (m_prepared.size() >= 200)
        finalizePrepared();
    sqlite3_stmt *st = prepara(db, SqlDialect::withIndexedLikes(sql, textColumns(db)).toUtf8());
    m_prepared.insert(sql, st);
    return st;
}

const QSet<QString> &Connection::textColumns(sqlite3 *db)
{
    // Read again whenever the schema changed, as it does right after a store is created.
    int versao = -1;
    sqlite3_exec(
        db, "PRAGMA schema_version",
        [](void *v, int, char **valores, char **) {
            *static_cast<int *>(v) = valores[0] ? atoi(valores[0]) : -1;
            return 0;
        },
        &versao, nullptr);
    if (versao != m_textColumnsVersion) {
        m_textColumns = SqlDialect::textColumns(db);
        m_textColumnsVersion = versao;
    }
    return m_textColumns;
}

void Connection::close()
{
    {
        std::lock_guard lock(m_runningMutex);
        m_sqliteForCancel = nullptr;
    }
    finalizePrepared();
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (m_inTransaction && db.isOpen()) {
            if (m_backend == Backend::Sqlite)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            else
                db.rollback();
        }
        db.close();
    }
    m_inTransaction = false;
    m_textColumns.clear();
    m_textColumnsVersion = -1;
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::execRaw(const QString &sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()));
}

void Connection::beginTrans()
{
    if (!isOpen())
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (m_inTransaction)
        throw DbError(QStringLiteral("Já existe uma transação em andamento nesta conexão."));
    runStatementHook(QStringLiteral("BEGIN TRANSACTION"));
    if (m_backend == Backend::Sqlite) {
        // Take the write lock now: two workstations then serialise like UPDLOCK,HOLDLOCK
        // readers of the counter on SQL Server, instead of failing at their first write.
        execRaw(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        QSqlDatabase db = database();
        if (!db.transaction())
            throw DbError(errorText(db.lastError()));
    }
    m_inTransaction = true;
}

void Connection::commitTrans()
{
    if (!m_inTransaction)
        throw DbError(QStringLiteral("Nenhuma transação em andamento."));
    runStatementHook(QStringLiteral("COMMIT TRANSACTION"));
    if (m_backend == Backend::Sqlite) {
        execRaw(QStringLiteral("COMMIT"));
    } else {
        QSqlDatabase db = database();
        if (!db.commit())
            throw DbError(errorText(db.lastError()));
    }
    m_inTransaction = false;
}

void Connection::rollbackTrans()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (m_backend == Backend::Sqlite) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        QSqlDatabase db = database();
        if (!db.rollback())
            throw DbError(errorText(db.lastError()));
    }
}

void Connection::setRunningStatement(void *odbcStatement)
{
    std::lock_guard lock(m_runningMutex);
    m_runningStatement = odbcStatement;
}

void *Connection::sqliteHandle() const
{
    if (m_backend != Backend::Sqlite || !isOpen())
        return nullptr;
    const QVariant v = database().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.data());
    return nullptr;
}

void Connection::cancel()
{
    std::lock_guard lock(m_runningMutex);
    if (m_sqliteForCancel)
        sqlite3_interrupt(static_cast<sqlite3 *>(m_sqliteForCancel));
    if (m_runningStatement)
        SQLCancel(static_cast<SQLHSTMT>(m_runningStatement));
}

void Connection::ensureSequencialColumn()
{
    const QString servidor = QStringLiteral(
        "DECLARE @TESTE AS INTEGER SET @TESTE = (SELECT COUNT(COLUMN_NAME) AS OK FROM "
        "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'SEQUENCIAL' AND COLUMN_NAME = "
        "'nrGarantia') IF (@TESTE = 0) BEGIN alter table SEQUENCIAL add nrGarantia int END");
    if (m_backend == Backend::SqlServer) {
        // Through Query, so it runs under a time-out and cancel() reaches it.
        Query q(*this);
        q.setSql(servidor);
        q.execute();
        return;
    }
    // The embedded store never runs the server's text; the log still gets it, so that the
    // offline T-SQL check sees what every store's start-up sends.
    StatementLog::record(servidor);
    runStatementHook(QStringLiteral("PRAGMA table_info(Sequencial)"));
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("PRAGMA table_info(Sequencial)")))
        throw DbError(errorText(q.lastError()));
    bool found = false;
    bool tableExists = false;
    while (q.next()) {
        tableExists = true;
        if (q.value(1).toString().compare(QLatin1String("nrGarantia"), Qt::CaseInsensitive) == 0)
            found = true;
    }
    if (!tableExists)
        throw DbError(QStringLiteral("no such table: Sequencial"));
    if (!found)
        execRaw(QStringLiteral("ALTER TABLE Sequencial ADD nrGarantia INTEGER"));
}

void Connection::installProcedure(const QString &alterProcedureText, int timeoutSeconds)
{
    if (m_backend == Backend::Sqlite) {
        // Logged all the same: the text the server would get is what the T-SQL check parses.
        StatementLog::record(alterProcedureText);
        return;
    }
    // Through Query like every statement: under its time-out, within reach of cancel().
    Query q(*this);
    q.setSql(alterProcedureText);
    q.setTimeout(timeoutSeconds);
    q.execute();
}

void Connection::registerProcedure(const QString &name, ProcedureFn fn)
{
    QMutexLocker lock(&registryMutex());
    registry().insert(name.toUpper(), std::move(fn));
}

Connection::ProcedureFn Connection::procedure(const QString &name)
{
    QMutexLocker lock(&registryMutex());
    return registry().value(name.toUpper());
}

void Connection::setStatementHook(StatementHook h)
{
    auto novo = h ? std::make_shared<const StatementHook>(std::move(h)) : nullptr;
    QMutexLocker lock(&hookMutex());
    hook() = std::move(novo);
}

void Connection::runStatementHook(const QString &sql)
{
    StatementLog::record(sql);
    std::shared_ptr<const StatementHook> atual;
    {
        QMutexLocker lock(&hookMutex());
        atual = hook();
    }
    if (atual)
        (*atual)(sql);
}

TransactionGuard::TransactionGuard(Connection &connection) : m_connection(connection)
{
    m_connection.beginTrans();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done) {
        try {
            m_connection.rollbackTrans();
        } catch (...) {
            // a failed rollback leaves the server to drop the transaction with the connection
        }
    }
}

void TransactionGuard::commit()
{
    m_connection.commitTrans();
    m_done = true;
}

} // namespace data
