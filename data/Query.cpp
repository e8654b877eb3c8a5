/*
 * Runs statements and stored procedures against either backend and holds their rows client-side
 * for cursor-style reading. Query::run matches the named parameters in the text against the bound
 * values. runStatement then sends the statement either straight through SQLite's interface, after
 * dialect translation, or as a prepared ODBC statement with a server-side time-out. Both paths
 * fill a ResultData, which Dataset::setResult adopts before moving to its first row. StoredProc
 * either calls a procedure function registered for the embedded store or sends an EXEC text to SQL
 * Server. Dataset's static conversions turn cells into text, numbers and dates, using decimal
 * commas and day-first dates for text.
 */
#include "data/Query.h"

#include "data/SqlDialect.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace data {

namespace {

// Prefers the driver's own message and falls back to Qt's text when the database part is blank.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

// The caller must keep from + count within the string; fromSqlite checks the length first, so its
// highest index is 9.
bool isDigits(const QString &s, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (!s.at(i).isDigit())
            return false;
    return true;
}

// The embedded store keeps dates as ISO text; hand them back as dates like SQL Server does.
QVariant fromSqlite(QVariant &&v)
{
    // Only text cells can be dates; numbers, blobs and nulls pass through unchanged.
    if (v.typeId() != QMetaType::QString)
        return std::move(v);
    const QString s = v.toString();
    const int n = int(s.size());
    // Accepts 'yyyy-mm-dd' (10 characters), 'yyyy-mm-dd hh:mm:ss' (19) and that form plus '.zzz'
    // (23). Any other text stays text unless these dash and digit checks pass.
    if ((n == 10 || n == 19 || n == 23) && s.at(4) == QLatin1Char('-') &&
        s.at(7) == QLatin1Char('-') && isDigits(s, 0, 4) && isDigits(s, 5, 2) &&
        isDigits(s, 8, 2)) {
        // A bare date becomes that day at 00:00, the same form SQL Server's DATETIME columns
        // return.
        if (n == 10) {
            QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
        } else if (s.at(10) == QLatin1Char(' ') || s.at(10) == QLatin1Char('T')) {
            // left(19) drops any milliseconds, and a space separator becomes 'T' so that
            // Qt::ISODate parses it. A 23-character text therefore keeps only seconds.
            QDateTime dt =
                QDateTime::fromString(s.left(19).replace(10, 1, QLatin1Char('T')), Qt::ISODate);
            if (dt.isValid())
                return dt;
        }
    }
    // Text that looks like a date but does not parse, such as month 13, is returned as text.
    return std::move(v);
}

// SQLite's progress callback: a non-zero return aborts the running step, which then ends with an
// error code instead of SQLITE_DONE.
int progressDeadline(void *p)
{
    return static_cast<QDeadlineTimer *>(p)->hasExpired() ? 1 : 0;
}

QString sqliteError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void bindSqlite(sqlite3 *db, sqlite3_stmt *st, int index, const QVariant &raw)
{
    // Dates and booleans are first turned into the text and integer forms the store keeps.
    const QVariant v = sqliteBindValue(raw);
    int rc;
    // Null or invalid variants bind SQL NULL.
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        // Every integer width binds as a 64-bit integer.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed
            // at the end of this case.
            rc = sqlite3_bind_blob64(st, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        // Everything else, strings included, binds as UTF-8 text of its string form.
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(st, index, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(sqliteError(db));
}

QVariant sqliteCell(sqlite3_stmt *st, int i)
{
    // The switch follows each cell's storage class, not the declared column type, so one column
    // can yield mixed types across rows.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        // The text is read with its byte length, then checked for the ISO date forms the store
        // writes.
        return fromSqlite(QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, i))));
    }
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    default:
        // SQLITE_NULL gives an invalid QVariant, which toText and the other conversions treat as
        // null.
        return QVariant();
    }
}

// The embedded store straight through SQLite's own interface: prepared once per text, bound,
// stepped and converted without the generic driver's per-value overhead.
qint64 runSqlite(Connection &conn, const QString &text, const QVariantList &values, int timeout,
                 bool wantRows, ResultData *out)
{
    auto *db = static_cast<sqlite3 *>(conn.sqliteHandle());
    if (!db)
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    // This function only resets the statement and never finalizes it.
    auto *st = static_cast<sqlite3_stmt *>(conn.preparedSqlite(text));
    // Runs on every exit, normal or thrown. It resets and unbinds the statement for its next use,
    // and it removes the progress handler so that the handler never outlives the deadline it
    // points at.
    struct Reset
    {
        sqlite3_stmt *st;
        sqlite3 *db;
        bool progress;
        ~Reset()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (progress)
                sqlite3_progress_handler(db, 0, nullptr, nullptr);
        }
    } reset{st, db, timeout > 0};
    // Seconds become milliseconds; -1 means the timer never expires.
    QDeadlineTimer deadline(timeout > 0 ? qint64(timeout) * 1000 : -1);
    // SQLite calls progressDeadline every 4000 virtual-machine instructions, so a time-out is
    // noticed between instruction batches, not at once.
    if (timeout > 0)
        sqlite3_progress_handler(db, 4000, progressDeadline, &deadline);

    // The placeholder count must equal the number of values; markers are bound 1-based in list
    // order.
    if (sqlite3_bind_parameter_count(st) != values.size())
        throw DbError(QStringLiteral("Número de parâmetros não confere com o comando."));
    for (int i = 0; i < values.size(); ++i)
        bindSqlite(db, st, i + 1, values.at(i));

    // Columns are known once the statement is prepared, so the names are set even when no row
    // comes back.
    const int cols = sqlite3_column_count(st);
    if (wantRows) {
        QStringList names;
        names.reserve(cols);
        for (int i = 0; i < cols; ++i)
            names << QString::fromUtf8(sqlite3_column_name(st, i));
        out->setColumns(names);
    }
    int rc;
    // Rows are stepped even when they are not wanted, so that a statement runs to completion.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!wantRows)
            continue;
        // Cells are appended in row-major order; ResultData derives the row count as cells divided
        // by columns.
        for (int i = 0; i < cols; ++i)
            out->appendCell(sqliteCell(st, i));
    }
    // An interrupt caused by the deadline is reported as a time-out; any other failure uses
    // SQLite's message.
    if (rc != SQLITE_DONE) {
        if (timeout > 0 && deadline.hasExpired())
            throw DbError(QStringLiteral("Tempo limite do comando esgotado."));
        throw DbError(sqliteError(db));
    }
    // sqlite3_changes counts the rows changed by the latest insert, update or delete on this
    // connection.
    return wantRows ? out->rowCount() : qint64(sqlite3_changes(db));
}

// Runs one statement and turns its rows into a ResultData.
qint64 runStatement(Connection &conn, const QString &originalSql, const QString &sqlText,
                    const QVariantList &values, int timeout, bool wantRows, ResultData *out)
{
    if (!conn.isOpen())
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    // The hook receives the text as the caller wrote it, before parameters are rewritten or the
    // dialect is translated.
    Connection::runStatementHook(originalSql);
    // The embedded store gets the text translated by SqlDialect; the server gets parsed.text
    // unchanged.
    if (conn.backend() == Backend::Sqlite)
        return runSqlite(conn, SqlDialect::toSqlite(sqlText), values, timeout, wantRows, out);

    // SQL Server: statements go out exactly as written, and always prepared, parameters or not.
    // Executed directly, a statement gets its ODBC handle only inside the call that runs it, out
    // of reach of the time-out and of cancel(); prepared, the handle exists before it runs.
    // (Preparing makes Qt read any ':name' outside quotes as a placeholder; parseParameters has
    // already turned every one of those into '?'.)
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    // Clears the connection's record of the running ODBC statement on every exit, so that nothing
    // later reaches a handle this query frees.
    struct Clear
    {
        Connection &c;
        ~Clear() { c.setRunningStatement(nullptr); }
    } clear{conn};
    if (!q.prepare(sqlText))
        throw DbError(errorText(q.lastError()));
    // The driver exposes the ODBC statement handle wrapped in a variant; it exists only after
    // prepare.
    const QVariant h = q.result()->handle();
    if (!h.isValid())
        throw DbError(QStringLiteral("O comando não tem um identificador ODBC."));
    SQLHSTMT stmt = *static_cast<SQLHSTMT const *>(h.data());
    // SQL_ATTR_QUERY_TIMEOUT counts seconds, with 0 meaning no limit, the same convention as
    // setTimeout.
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                                      reinterpret_cast<SQLPOINTER>(static_cast<quintptr>(timeout)),
                                      0)))
        throw DbError(QStringLiteral("Não foi possível definir o tempo limite do comando."));
    // The handle is published after the time-out is set and before exec, so it is reachable while
    // exec blocks.
    conn.setRunningStatement(stmt);
    for (const QVariant &v : values)
        q.addBindValue(v);
    const bool ok = q.exec();
    if (!ok)
        throw DbError(errorText(q.lastError()));

    // numRowsAffected is read before finish(), which releases the result.
    if (!wantRows) {
        const qint64 affected = q.numRowsAffected();
        q.finish();
        return affected;
    }
    // A batch may send row counts first; the rows are in the first result that has columns.
    while (!q.isSelect() && q.nextResult()) {
    }
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    out->setColumns(names);
    const int cols = int(names.size());
    // A read error ends next() early; checking lastError afterwards keeps a partial result from
    // passing as complete.
    while (q.next()) {
        for (int i = 0; i < cols; ++i)
            out->appendCell(q.value(i));
    }
    if (q.lastError().isValid())
        throw DbError(errorText(q.lastError()));
    q.finish();
    return out->rowCount();
}

} // namespace

// Dates become 'yyyy-MM-dd', date-times at midnight drop their time, and other date-times become
// 'yyyy-MM-dd HH:mm:ss' with whole seconds. Booleans become 1 or 0. fromSqlite reads these texts
// back as date-times.
QVariant sqliteBindValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

// ---------------------------------------------------------------- Dataset

void Dataset::close()
{
    m_open = false;
    m_data.clear();
    m_row = -1;
    m_bof = m_eof = true;
}

// Takes the rows and moves to the first one, so a freshly opened dataset reads row 0, or reports
// eof when it is empty.
void Dataset::setResult(ResultData &&data)
{
    m_data = std::move(data);
    m_open = true;
    first();
}

void Dataset::first()
{
    // bof stays true at row 0 until next() moves away; eof is true only when there are no rows.
    m_row = m_data.rowCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_row < 0;
}

// On an empty result the row is -1 and both flags are true; otherwise both are false at the last
// row.
void Dataset::last()
{
    m_row = m_data.rowCount() - 1;
    m_eof = true;
    m_bof = m_row < 0;
    if (m_row >= 0)
        m_eof = false;
}

// At the last row, next() stays put and sets eof, so a loop that runs while not eof visits each
// row once.
void Dataset::next()
{
    if (m_row + 1 < m_data.rowCount()) {
        ++m_row;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

// Mirror of next(): at row 0 it stays put and sets bof.
void Dataset::prior()
{
    if (m_row > 0) {
        --m_row;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool Dataset::eof() const
{
    // Also true whenever the row is -1, whatever the flag says.
    return m_eof || m_row < 0;
}

void Dataset::setRecNo(int row)
{
    // Out-of-range rows are ignored; the position and flags do not change.
    if (row < 0 || row >= m_data.rowCount())
        return;
    m_row = row;
    m_bof = m_eof = false;
}

bool Dataset::locate(const QString &column, const QVariant &value)
{
    const int col = m_data.columnIndex(column);
    if (col < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(column));
    // Int, LongLong and Double search values compare numerically, so 5 matches a cell holding 5.0
    // or the text '5'. Every other type compares by display text.
    const bool numeric = value.typeId() == QMetaType::Int ||
                         value.typeId() == QMetaType::LongLong ||
                         value.typeId() == QMetaType::Double;
    const QString text = numeric ? QString() : value.toString();
    for (int r = 0; r < m_data.rowCount(); ++r) {
        const QVariant &cell = m_data.cell(r, col);
        // Null cells never match, whatever the search value.
        if (cell.isNull())
            continue;
        bool match;
        if (numeric) {
            bool ok = false;
            const double d = cell.typeId() == QMetaType::QString ? cell.toString().toDouble(&ok)
                                                                 : cell.toDouble(&ok);
            match = ok && d == value.toDouble();
        } else {
            // Cells go through toText, so a double cell holding 1.5 matches '1,5', not '1.5', and
            // a date matches 'dd/MM/yyyy'.
            match = toText(cell) == text;
        }
        if (match) {
            setRecNo(r);
            return true;
        }
    }
    return false;
}

// Throws for an unknown column even when there is no current row. With no row it returns a shared
// invalid variant, which every reader turns into its null value.
const QVariant &Dataset::current(const QString &column) const
{
    const int col = m_data.columnIndex(column);
    if (col < 0)
        throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(column));
    if (m_row < 0 || m_row >= m_data.rowCount()) {
        static const QVariant none;
        return none;
    }
    return m_data.cell(m_row, col);
}

QVariant Dataset::value(const QString &column) const
{
    return current(column);
}

bool Dataset::isNull(const QString &column) const
{
    return current(column).isNull();
}

QString Dataset::toText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
        QString s = QString::number(d, 'g', 15);
        // Exponent forms are replaced by six fixed decimals with trailing zeros removed. For
        // example, 1e20 becomes '100000000000000000000', and 1e-7 becomes '0'.
        if (s.contains(QLatin1Char('e'))) {
            s = QString::number(d, 'f', 6);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        // Decimal comma for display; no thousands separators are added.
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at midnight shows as a bare date, matching how date-only values come back as
        // midnight.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool:
        // Booleans show as 'True' or 'False', not translated.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        // Latin-1 maps each byte to one character, so any blob converts without failing.
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

double Dataset::toFloat(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        if (s.isEmpty())
            return 0.0;
        // Accepts a decimal comma, so ' 1,5 ' gives 1.5. A text such as '1.234,5' becomes
        // '1.234.5', fails to parse and throws.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' não é um valor numérico válido.").arg(v.toString()));
        return d;
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    return v.toDouble();
}

qint64 Dataset::toInteger(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // qRound64 rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return qRound64(v.toDouble());
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return 0;
        bool ok = false;
        // Text must be a whole integer: '2,5' or '2.0' throws rather than rounding.
        const qint64 i = s.toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(s));
        return i;
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v.toLongLong();
    }
}

QDateTime Dataset::toDateTime(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QDateTime();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // Formats are tried in order, ISO first and then day-first; the first that parses wins.
        for (const char *fmt : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "dd/MM/yyyy HH:mm:ss",
                                "dd/MM/yyyy", "yyyy-MM-ddTHH:mm:ss"}) {
            QDateTime dt = QDateTime::fromString(s, QLatin1String(fmt));
            if (dt.isValid())
                return dt;
        }
        // Last resort for ISO texts with milliseconds or offsets.
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (dt.isValid())
            return dt;
        throw DbError(QStringLiteral("'%1' não é uma data válida.").arg(s));
    }
    // Numbers and other types give an invalid date-time, not an error.
    default:
        return QDateTime();
    }
}

QString Dataset::asString(const QString &column) const
{
    return toText(current(column));
}

qint64 Dataset::asInteger(const QString &column) const
{
    return toInteger(current(column));
}

double Dataset::asFloat(const QString &column) const
{
    return toFloat(current(column));
}

QDateTime Dataset::asDateTime(const QString &column) const
{
    return toDateTime(current(column));
}

QByteArray Dataset::asBytes(const QString &column) const
{
    const QVariant &v = current(column);
    // Text comes out as UTF-8, while toText reads bytes as Latin-1.
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void Dataset::saveToFile(const QString &column, const QString &path) const
{
    QFile f(path);
    // Truncate replaces any existing file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(path, f.errorString()));
    const QByteArray bytes = asBytes(column);
    // A short write counts as a failure.
    if (f.write(bytes) != bytes.size())
        throw DbError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
}

// ---------------------------------------------------------------- Query

Query::Query(Connection &connection) : m_connection(connection) {}

void Query::setSql(const QString &sql)
{
    // Dropping the previous result keeps old rows from outliving their text.
    close();
    m_lines = QStringList{sql};
    m_params.clear();
}

void Query::add(const QString &line)
{
    // Unlike setSql, this neither closes nor forgets bound values; sql() joins the lines with
    // newlines.
    m_lines << line;
}

void Query::clear()
{
    close();
    m_lines.clear();
    m_params.clear();
}

void Query::setValue(const QString &name, const QVariant &value)
{
    // Names match case-insensitively, so binding 'ID' after 'id' replaces the value and keeps the
    // first spelling.
    for (auto &p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    m_params.append({name, value});
}

void Query::setInteger(const QString &name, qint64 value)
{
    setValue(name, QVariant(value));
}

void Query::setFloat(const QString &name, double value)
{
    setValue(name, QVariant(value));
}

void Query::setString(const QString &name, const QString &value)
{
    // An empty text is a text on both backends; only setNull sends NULL (the ODBC driver would
    // send a null QString as NULL while SQLite stores '').
    setValue(name, QVariant(value.isNull() ? QStringLiteral("") : value));
}

void Query::setDateTime(const QString &name, const QDateTime &value)
{
    // An invalid date-time binds as a null typed as a date-time.
    setValue(name, value.isValid() ? QVariant(value) : QVariant(QMetaType(QMetaType::QDateTime)));
}

void Query::setDate(const QString &name, const QDate &value)
{
    setValue(name, value.isValid() ? QVariant(value) : QVariant(QMetaType(QMetaType::QDate)));
}

void Query::setNull(const QString &name)
{
    // A null typed as a string; bindSqlite sends it as NULL.
    setValue(name, QVariant(QMetaType(QMetaType::QString)));
}

void Query::setBlob(const QString &name, const QByteArray &bytes)
{
    setValue(name, QVariant(bytes));
}

void Query::setBlobFromFile(const QString &name, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, f.errorString()));
    // readAll loads the whole file into memory.
    setBlob(name, f.readAll());
}

qint64 Query::run(bool wantRows)
{
    // Closing first means a failing run leaves the dataset closed rather than showing the previous
    // rows.
    close();
    const QString text = sql();
    const ParsedStatement parsed = parseParameters(text);
    QVariantList values;
    values.reserve(parsed.parameters.size());
    // Values are collected in the order of parsed.parameters, which is the order they are bound.
    for (const QString &name : parsed.parameters) {
        bool found = false;
        for (const auto &p : m_params)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                values << p.second;
                found = true;
                break;
            }
        if (!found)
            throw DbError(QStringLiteral("Parâmetro '%1' não informado.").arg(name));
    }
    // Reverse check: a bound name that is absent from the text is also an error, which catches
    // misspelled names.
    for (const auto &p : m_params) {
        bool used = false;
        for (const QString &name : parsed.parameters)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                used = true;
                break;
            }
        if (!used)
            throw DbError(QStringLiteral("Parâmetro '%1' não encontrado no comando.").arg(p.first));
    }
    // Without rows the dataset stays closed, and only the affected count is returned.
    if (!wantRows)
        return runStatement(m_connection, text, parsed.text, values, m_timeout, false, nullptr);
    ResultData data;
    runStatement(m_connection, text, parsed.text, values, m_timeout, true, &data);
    // The result is adopted only after the run succeeds, so a thrown error leaves the dataset
    // closed.
    setResult(std::move(data));
    return recordCount();
}

void Query::open()
{
    run(true);
}

qint64 Query::execute()
{
    return run(false);
}

// ---------------------------------------------------------------- StoredProc

StoredProc::StoredProc(Connection &connection, const QString &name)
    : m_connection(connection), m_name(name)
{
}

void StoredProc::setParam(const QString &name, const QVariant &value)
{
    // The leading '@' is dropped and the name is upper-cased, so '@id', 'ID' and 'Id' share one
    // entry.
    QString key = name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
    key = key.toUpper();
    for (auto &p : m_params)
        if (p.first == key) {
            p.second = value;
            return;
        }
    m_params.append({key, value});
}

// Markers follow m_params order, which is also the order open() binds values in. For example,
// parameters A then B give 'EXEC name @A=?,@B=?'.
QString StoredProc::serverText() const
{
    QStringList assignments;
    for (const auto &p : m_params)
        assignments << QStringLiteral("@%1=?").arg(p.first);
    if (assignments.isEmpty())
        return QStringLiteral("EXEC ") + m_name;
    return QStringLiteral("EXEC %1 %2").arg(m_name, assignments.join(QLatin1Char(',')));
}

void StoredProc::open()
{
    close();
    // On the embedded store, a function registered under the procedure name builds the result
    // instead of any SQL.
    if (m_connection.backend() == Backend::Sqlite) {
        auto fn = Connection::procedure(m_name);
        if (!fn)
            throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(m_name));
        if (!m_connection.isOpen())
            throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
        Connection::runStatementHook(serverText());
        ResultData data;
        fn(m_connection, m_params, data);
        setResult(std::move(data));
        return;
    }
    // Values go in m_params order, matching the markers in serverText.
    QVariantList values;
    for (const auto &p : m_params)
        values << p.second;
    const QString text = serverText();
    ResultData data;
    // The same text serves as both the logged original and the statement.
    runStatement(m_connection, text, text, values, m_timeout, true, &data);
    setResult(std::move(data));
}

} // namespace data
