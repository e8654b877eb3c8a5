#include "data/SqlDialect.h"

#include "data/DbError.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <sqlite3.h>
#include <string>

namespace data {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted run starting at i (the quote character at i), or past a comment.
// Returns i when nothing is skipped.
int skipNonCode(const QString &s, int i)
{
    const int n = s.size();
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        int j = i + 1;
        while (j < n) {
            if (s.at(j) == close) {
                if (close != QLatin1Char(']') && j + 1 < n && s.at(j + 1) == close) {
                    j += 2; // doubled quote inside a literal
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        int j = s.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? n : j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        int j = s.indexOf(QLatin1String("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}

// Finds the closing parenthesis matching the one at open, skipping literals.
int matchParen(const QString &s, int open)
{
    int depth = 0;
    for (int i = open; i < s.size();) {
        int k = skipNonCode(s, i);
        if (k != i) {
            i = k;
            continue;
        }
        if (s.at(i) == QLatin1Char('('))
            ++depth;
        else if (s.at(i) == QLatin1Char(')') && --depth == 0)
            return i;
        ++i;
    }
    return -1;
}

QStringList splitTopLevel(const QString &args)
{
    QStringList out;
    int depth = 0;
    int start = 0;
    for (int i = 0; i < args.size();) {
        int k = skipNonCode(args, i);
        if (k != i) {
            i = k;
            continue;
        }
        const QChar c = args.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            out << args.mid(start, i - start).trimmed();
            start = i + 1;
        }
        ++i;
    }
    out << args.mid(start).trimmed();
    return out;
}

QString translateGetDate(const QString &expr)
{
    static const QRegularExpression getdate(QStringLiteral("\\bGETDATE\\s*\\(\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out = expr;
    out.replace(getdate, QStringLiteral("datetime('now','localtime')"));
    return out;
}

QString convertCall(const QStringList &args)
{
    static const QRegularExpression typeRe(
        QStringLiteral("^\\s*(n?var)?char\\s*(\\(\\s*(\\d+)\\s*\\))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString type = args.value(0);
    const QString expr = SqlDialect::toSqlite(args.value(1));
    const QString style = args.value(2).trimmed();
    const auto m = typeRe.match(type);
    if (!m.hasMatch()) // numeric and other targets: a plain cast does the same work
        return QStringLiteral("CAST(%1 AS %2)").arg(expr, type.trimmed());
    const int width = m.captured(3).isEmpty() ? 30 : m.captured(3).toInt();
    QString value;
    if (style == QLatin1String("103"))
        value = QStringLiteral("strftime('%d/%m/%Y',%1)").arg(expr);
    else if (style == QLatin1String("8") || style == QLatin1String("108"))
        value = QStringLiteral("strftime('%H:%M:%S',%1)").arg(expr);
    else if (style == QLatin1String("14") || style == QLatin1String("114"))
        value = QStringLiteral("(strftime('%H:%M:%S',%1)||':000')").arg(expr);
    else
        value = QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
    // CHAR(n) pads with blanks on SQL Server; the statements only convert to widths the value
    // already fills, so cutting is enough.
    return QStringLiteral("substr(%1,1,%2)").arg(value).arg(width);
}

QString translateConverts(const QString &sql)
{
    static const QRegularExpression convertRe(QStringLiteral("\\bCONVERT\\s*\\("),
                                              QRegularExpression::CaseInsensitiveOption);
    QString out;
    int pos = 0;
    while (true) {
        auto m = convertRe.match(sql, pos);
        if (!m.hasMatch())
            break;
        // make sure the match is in code, not inside a literal
        int i = pos;
        bool inCode = true;
        while (i < m.capturedStart()) {
            int k = skipNonCode(sql, i);
            if (k != i) {
                if (k > m.capturedStart()) {
                    inCode = false;
                    break;
                }
                i = k;
            } else {
                ++i;
            }
        }
        if (!inCode) {
            int k = skipNonCode(sql, i);
            out += sql.mid(pos, k - pos);
            pos = k;
            continue;
        }
        const int open = m.capturedEnd() - 1;
        const int close = matchParen(sql, open);
        if (close < 0)
            break;
        out += sql.mid(pos, m.capturedStart() - pos);
        out += convertCall(splitTopLevel(sql.mid(open + 1, close - open - 1)));
        pos = close + 1;
    }
    out += sql.mid(pos);
    return out;
}

// Applies fn to the code stretches of s (outside literals and comments).
template <typename Fn> QString mapCode(const QString &s, Fn fn)
{
    QString out;
    QString code;
    for (int i = 0; i < s.size();) {
        int k = skipNonCode(s, i);
        if (k != i) {
            out += fn(code);
            code.clear();
            out += s.mid(i, k - i);
            i = k;
        } else {
            code += s.at(i);
            ++i;
        }
    }
    out += fn(code);
    return out;
}

QString translateUncached(const QString &tsql)
{
    static const QRegularExpression hints(
        QStringLiteral("\\bWITH\\s*\\(\\s*(NOLOCK|UPDLOCK|HOLDLOCK|ROWLOCK|READPAST|TABLOCKX?|"
                       "XLOCK|PAGLOCK|READUNCOMMITTED|READCOMMITTED|SERIALIZABLE|NOWAIT)"
                       "(\\s*,\\s*(NOLOCK|UPDLOCK|HOLDLOCK|ROWLOCK|READPAST|TABLOCKX?|XLOCK|"
                       "PAGLOCK|READUNCOMMITTED|READCOMMITTED|SERIALIZABLE|NOWAIT))*\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression isnull(QStringLiteral("\\bisnull\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression deleteNoFrom(
        QStringLiteral("^(\\s*)DELETE\\s+(?!FROM\\b)([A-Za-z_\\[][\\w\\].]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dbo(QStringLiteral("\\[?\\bdbo\\b\\]?\\."),
                                        QRegularExpression::CaseInsensitiveOption);

    QString sql = translateConverts(tsql);
    sql = mapCode(sql, [](QString code) {
        code.replace(hints, QString());
        code.replace(isnull, QStringLiteral("ifnull("));
        code.replace(dbo, QString());
        return translateGetDate(code);
    });
    sql.replace(deleteNoFrom, QStringLiteral("\\1DELETE FROM \\2"));
    return sql;
}

// Letters of Windows-1252, the store's 8-bit texts: Latin-1 and the eight letters of 0x80..0x9F.
bool letraDoWindows1252(char32_t c)
{
    switch (c) {
    case 0x0152: // Œ œ
    case 0x0153:
    case 0x0160: // Š š
    case 0x0161:
    case 0x0178: // Ÿ
    case 0x017D: // Ž ž
    case 0x017E:
    case 0x0192: // ƒ
        return true;
    default:
        return c <= 0xFF;
    }
}

QString trocaCaixa(const QString &text, bool maiusculas)
{
    QList<uint> codigos = text.toUcs4();
    for (uint &c : codigos) {
        const char32_t outra =
            maiusculas ? QChar::toUpper(char32_t(c)) : QChar::toLower(char32_t(c));
        // A varchar column has nowhere to put a counterpart outside its code page.
        if (letraDoWindows1252(c) && !letraDoWindows1252(outra))
            continue;
        c = outra;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codigos.constData()),
                             codigos.size());
}

void funcaoCaixa(sqlite3_context *ctx, sqlite3_value *valor, bool maiusculas)
{
    if (sqlite3_value_type(valor) == SQLITE_NULL)
        return; // NULL in, NULL out
    const auto *z = reinterpret_cast<const char *>(sqlite3_value_text(valor));
    if (!z) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const int n = sqlite3_value_bytes(valor);
    std::string ascii(z, size_t(n));
    bool soAscii = true;
    for (char &c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            soAscii = false;
            break;
        }
        if (maiusculas && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (!maiusculas && c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    if (soAscii) { // the common case, without a round trip through UTF-16
        sqlite3_result_text(ctx, ascii.data(), n, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray utf8 = trocaCaixa(QString::fromUtf8(z, n), maiusculas).toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void maiusculas(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    funcaoCaixa(ctx, argv[0], true);
}

void minusculas(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    funcaoCaixa(ctx, argv[0], false);
}

} // namespace

void SqlDialect::registerFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, maiusculas, nullptr, nullptr,
                                   nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, minusculas, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

ParsedStatement parseParameters(const QString &sql)
{
    ParsedStatement result;
    const int n = sql.size();
    result.text.reserve(n);
    for (int i = 0; i < n;) {
        int k = skipNonCode(sql, i);
        if (k != i) {
            result.text += QStringView(sql).mid(i, k - i);
            i = k;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql.at(i + 1)) &&
            (i == 0 || (sql.at(i - 1) != QLatin1Char(':') && !isIdentChar(sql.at(i - 1))))) {
            int j = i + 1;
            while (j < n && isIdentChar(sql.at(j)))
                ++j;
            result.parameters << sql.mid(i + 1, j - i - 1);
            result.text += QLatin1Char('?');
            i = j;
            continue;
        }
        result.text += c;
        ++i;
    }
    return result;
}

QString SqlDialect::toSqlite(const QString &tsql)
{
    // Statements repeat on every keystroke; translating each text once is enough.
    static QMutex mutex;
    static QHash<QString, QString> cache;
    {
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(tsql);
        if (it != cache.constEnd())
            return *it;
    }
    QString out = translateUncached(tsql);
    QMutexLocker lock(&mutex);
    if (cache.size() > 2000)
        cache.clear();
    cache.insert(tsql, out);
    return out;
}

} // namespace data
