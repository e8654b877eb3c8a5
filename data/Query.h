#pragma once

#include "data/Connection.h"
#include "data/ResultData.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace data {

// A static, client-side result set: navigation, exact locate and typed reads by column name.
// A null reads as an empty text, 0 or an invalid date.
class Dataset
{
public:
    virtual ~Dataset() = default;

    bool isOpen() const { return m_open; }
    void close();

    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const { return m_bof; }
    int recordCount() const { return m_data.rowCount(); }
    int recNo() const { return m_row; } // 0-based, -1 when empty
    void setRecNo(int row);

    // Moves to the first row whose column equals value exactly (case-sensitive); stays put
    // and returns false when there is none.
    bool locate(const QString &column, const QVariant &value);

    QStringList fieldNames() const { return m_data.columns(); }
    bool hasField(const QString &column) const { return m_data.columnIndex(column) >= 0; }

    QVariant value(const QString &column) const;
    bool isNull(const QString &column) const;
    QString asString(const QString &column) const;
    qint64 asInteger(const QString &column) const;
    double asFloat(const QString &column) const;
    QDateTime asDateTime(const QString &column) const;
    QByteArray asBytes(const QString &column) const;
    void saveToFile(const QString &column, const QString &path) const;

    const ResultData &data() const { return m_data; }

    // Conversions shared with code that reads ResultData directly.
    static QString toText(const QVariant &v);
    static double toFloat(const QVariant &v);
    static qint64 toInteger(const QVariant &v);
    static QDateTime toDateTime(const QVariant &v);

protected:
    const QVariant &current(const QString &column) const;
    void setResult(ResultData &&data);

    ResultData m_data;
    bool m_open = false;
    int m_row = -1;
    bool m_bof = true;
    bool m_eof = true;
};

// A statement with named parameters (":NAME"). Every name in the text must be bound and every
// bound name must occur in the text; otherwise open/execute raise an error naming it.
class Query : public Dataset
{
public:
    explicit Query(Connection &connection);

    void setSql(const QString &sql); // also forgets the bound values
    void add(const QString &line);   // one more line of text
    void clear();
    QString sql() const { return m_lines.join(QLatin1Char('\n')); }

    void setInteger(const QString &name, qint64 value);
    void setFloat(const QString &name, double value);
    void setString(const QString &name, const QString &value);
    void setDateTime(const QString &name, const QDateTime &value);
    void setDate(const QString &name, const QDate &value);
    void setNull(const QString &name);
    void setBlobFromFile(const QString &name, const QString &path);
    void setBlob(const QString &name, const QByteArray &bytes);
    void setValue(const QString &name, const QVariant &value); // typed by the variant

    void setTimeout(int seconds) { m_timeout = seconds; } // 0 = no limit

    void open();      // a statement returning rows
    qint64 execute(); // no rows; returns the number of rows affected

    Connection &connection() const { return m_connection; }

private:
    qint64 run(bool wantRows);

    Connection &m_connection;
    QStringList m_lines;
    QList<QPair<QString, QVariant>> m_params;
    int m_timeout = 30;
};

// A stored procedure opened as a result set; parameter names begin with '@'.
class StoredProc : public Dataset
{
public:
    StoredProc(Connection &connection, const QString &name = QString());

    void setProcedureName(const QString &name) { m_name = name; }
    QString procedureName() const { return m_name; }
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }
    void setTimeout(int seconds) { m_timeout = seconds; }
    void open();

    // The text SQL Server gets, "EXEC name @A=?,@B=?" with the values bound to the markers;
    // the embedded store logs it too, though it runs the procedure itself.
    QString serverText() const;

private:
    Connection &m_connection;
    QString m_name;
    ProcedureParams m_params;
    int m_timeout = 30;
};

// Bound value for the embedded store: dates become ISO text, as the store keeps them.
QVariant sqliteBindValue(const QVariant &v);

} // namespace data
