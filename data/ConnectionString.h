#pragma once

#include <QString>
#include <QStringList>

namespace data {

enum class Backend { SqlServer, Sqlite };

// An OLE DB style connection string ("Provider=SQLOLEDB.1;User ID=sa;Data Source=srv\inst").
// Keys are matched case-insensitively, the order of the original text is kept.
class ConnectionString
{
public:
    ConnectionString() = default;
    explicit ConnectionString(const QString &text);

    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    bool contains(const QString &key) const;
    QString toString() const;

    // "SQLite" selects the embedded store; every other provider is a SQL Server one.
    Backend backend() const;

    // Data Source split as host[\instance][,port].
    QString host() const;
    QString instance() const;
    int port() const; // 0 when not given

    static QString sqliteFor(const QString &path);

private:
    QList<QPair<QString, QString>> m_items;
};

} // namespace data
