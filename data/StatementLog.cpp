#include "data/StatementLog.h"

#include "data/SqlDialect.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace data {

namespace {

struct Estado
{
    Estado() { abre(qEnvironmentVariable("TREVALIA_LOG_SQL")); }
    ~Estado() { fecha(); }

    void abre(const QString &caminho)
    {
        fecha();
        arquivo = caminho;
        if (caminho.isEmpty())
            return;
        // O_APPEND: the real-window suite runs the program beside the test programs, and each
        // line goes out in one write, so processes logging to one file never mix their lines.
        fd = ::open(QFile::encodeName(caminho).constData(),
                    O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            qWarning("TREVALIA_LOG_SQL: cannot open %s", qPrintable(caminho));
        ativo.store(fd >= 0);
    }

    void fecha()
    {
        ativo.store(false);
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        vistos.clear();
    }

    void grava(const QByteArray &linha)
    {
        const char *p = linha.constData();
        qsizetype falta = linha.size();
        while (falta > 0) {
            const ssize_t n = ::write(fd, p, size_t(falta));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            p += n;
            falta -= n;
        }
    }

    std::atomic<bool> ativo{false};
    QMutex mutex;
    QString arquivo;
    int fd = -1;
    QSet<QString> vistos;
};

Estado &estado()
{
    static Estado e;
    return e;
}

// SQLite's own statements (the store's upkeep, a test's look at a query plan): the program
// never sends them to the server.
bool soDoArmazemEmbutido(const QString &sql)
{
    const QStringView t = QStringView(sql).trimmed();
    return t.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("EXPLAIN"), Qt::CaseInsensitive);
}

} // namespace

void StatementLog::record(const QString &sql)
{
    Estado &e = estado();
    if (!e.ativo.load(std::memory_order_relaxed))
        return;
    QMutexLocker lock(&e.mutex);
    if (e.fd < 0 || e.vistos.contains(sql))
        return;
    e.vistos.insert(sql);
    if (soDoArmazemEmbutido(sql))
        return;
    const QJsonObject registro{
        {QStringLiteral("programa"), QString::fromLocal8Bit(program_invocation_short_name)},
        {QStringLiteral("sql"), serverText(sql)}};
    e.grava(QJsonDocument(registro).toJson(QJsonDocument::Compact) + '\n');
}

void StatementLog::setFile(const QString &path)
{
    Estado &e = estado();
    QMutexLocker lock(&e.mutex);
    e.abre(path);
}

QString StatementLog::file()
{
    Estado &e = estado();
    QMutexLocker lock(&e.mutex);
    return e.fd >= 0 ? e.arquivo : QString();
}

QString StatementLog::serverText(const QString &sql)
{
    // parseParameters knows where a ":NAME" is a parameter; its text matches the original
    // character for character except that each parameter became one "?".
    const ParsedStatement p = parseParameters(sql);
    if (p.parameters.isEmpty())
        return sql;
    QString out;
    out.reserve(sql.size() + 8);
    qsizetype i = 0, j = 0;
    int k = 0;
    while (i < sql.size()) {
        if (k < p.parameters.size() && j < p.text.size() && p.text.at(j) == QLatin1Char('?') &&
            sql.at(i) == QLatin1Char(':')) {
            out += QLatin1Char('@') + p.parameters.at(k);
            i += 1 + p.parameters.at(k).size();
            ++j;
            ++k;
            continue;
        }
        out += sql.at(i);
        ++i;
        ++j;
    }
    return out;
}

} // namespace data
