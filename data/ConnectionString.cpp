/*
 * Parses an OLE DB style connection string into an ordered list of key/value pairs, and reads the
 * backend and the parts of Data Source from it. The constructor fills the list once. value,
 * contains and setValue search the list case-insensitively and act on the first match. toString
 * joins the list back with semicolons and quotes any value that holds one.
 */
#include "data/ConnectionString.h"

namespace data {

ConnectionString::ConnectionString(const QString &text)
{
    // Values may be quoted with " or ' when they hold a semicolon.
    int i = 0;
    const int n = text.size();
    while (i < n) {
        int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        QString value;
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        // A quoted value is taken verbatim up to the matching quote, or to the end when the quote
        // is unclosed. Anything between that quote and the next semicolon is skipped, so Data
        // Source='a;b.db' gives a;b.db.
        if (j < n && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\''))) {
            const QChar quote = text.at(j);
            int end = text.indexOf(quote, j + 1);
            if (end < 0)
                end = n;
            value = text.mid(j + 1, end - j - 1);
            j = text.indexOf(QLatin1Char(';'), end);
            if (j < 0)
                j = n;
        } else {
            int end = text.indexOf(QLatin1Char(';'), eq + 1);
            if (end < 0)
                end = n;
            value = text.mid(eq + 1, end - eq - 1).trimmed();
            j = end;
        }
        // An item with an empty key, as in "=x", is parsed past but not kept.
        if (!key.isEmpty())
            m_items.append({key, value});
        i = j + 1;
    }
}

QString ConnectionString::value(const QString &key) const
{
    for (const auto &item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    return {};
}

bool ConnectionString::contains(const QString &key) const
{
    for (const auto &item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ConnectionString::setValue(const QString &key, const QString &value)
{
    // The first matching item keeps its position and its key spelling and only gets the new value;
    // an unknown key is appended at the end.
    for (auto &item : m_items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    m_items.append({key, value});
}

QString ConnectionString::toString() const
{
    QStringList parts;
    for (const auto &item : m_items) {
        QString v = item.second;
        if (v.contains(QLatin1Char(';')))
            v = QLatin1Char('"') + v + QLatin1Char('"');
        parts << item.first + QLatin1Char('=') + v;
    }
    return parts.join(QLatin1Char(';'));
}

Backend ConnectionString::backend() const
{
    return value(QStringLiteral("Provider"))
                       .trimmed()
                       .compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0
               ? Backend::Sqlite
               : Backend::SqlServer;
}

QString ConnectionString::host() const
{
    // For "srv\inst,1433" the port is cut first and then the instance, leaving srv; "." and
    // "(local)" become 127.0.0.1.
    QString ds = value(QStringLiteral("Data Source")).trimmed();
    int comma = ds.indexOf(QLatin1Char(','));
    if (comma >= 0)
        ds = ds.left(comma);
    int slash = ds.indexOf(QLatin1Char('\\'));
    if (slash >= 0)
        ds = ds.left(slash);
    if (ds == QLatin1String(".") || ds.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        ds = QStringLiteral("127.0.0.1");
    return ds;
}

QString ConnectionString::instance() const
{
    QString ds = value(QStringLiteral("Data Source")).trimmed();
    int comma = ds.indexOf(QLatin1Char(','));
    if (comma >= 0)
        ds = ds.left(comma);
    int slash = ds.indexOf(QLatin1Char('\\'));
    return slash >= 0 ? ds.mid(slash + 1) : QString();
}

int ConnectionString::port() const
{
    const QString ds = value(QStringLiteral("Data Source"));
    int comma = ds.indexOf(QLatin1Char(','));
    return comma >= 0 ? ds.mid(comma + 1).trimmed().toInt() : 0;
}

QString ConnectionString::sqliteFor(const QString &path)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

} // namespace data
