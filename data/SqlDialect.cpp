#include "data/SqlDialect.h"

#include "data/IndiceTrigramas.h"

#include "data/DbError.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <array>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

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
    // Bytes of a binary value; SQLite's length() counts bytes for a blob.
    static const QRegularExpression datalength(QStringLiteral("\\bdatalength\\s*\\("),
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
        code.replace(datalength, QStringLiteral("length("));
        code.replace(dbo, QString());
        return translateGetDate(code);
    });
    sql.replace(deleteNoFrom, QStringLiteral("\\1DELETE FROM \\2"));
    // "Select TOP n" of a whole statement: the same rows with LIMIT at its end.
    static const QRegularExpression top(QStringLiteral("^(\\s*SELECT)\\s+TOP\\s+(\\d+)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = top.match(sql); m.hasMatch()) {
        const QString limite = m.captured(2);
        sql.replace(m.capturedStart(0), m.capturedLength(0), m.captured(1));
        sql += QStringLiteral("\nLIMIT ") + limite;
    }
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

// One letter in the other case, as the server changes it. Letters change one for one within
// Windows-1252: a varchar column has nowhere to put a counterpart outside its code page. UPPER,
// LOWER, the collation and LIKE all change case with this one function.
char32_t trocaCaixa(char32_t c, bool maiusculas)
{
    const char32_t outra = maiusculas ? QChar::toUpper(c) : QChar::toLower(c);
    return letraDoWindows1252(c) && !letraDoWindows1252(outra) ? c : outra;
}

QString trocaCaixa(const QString &text, bool maiusculas)
{
    QList<uint> codigos = text.toUcs4();
    for (uint &c : codigos)
        c = trocaCaixa(char32_t(c), maiusculas);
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

// ------------------------------------------------------------------ the collation CI_AS

// Code points past Unicode stand for the bytes of a text that begin no valid UTF-8 sequence.
constexpr char32_t kForaDoUnicode = 0x110000;

// The next code point of a UTF-8 text. A byte that begins no valid sequence stands for itself
// above every code point: the store's texts never hold one, so a bound made of it sorts after
// every text.
char32_t proximoCodigo(const unsigned char *&p, const unsigned char *fim)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int n;
    char32_t c, menor;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 1, c = b & 0x1F, menor = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 2, c = b & 0x0F, menor = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 3, c = b & 0x07, menor = 0x10000;
    } else {
        return kForaDoUnicode + b;
    }
    if (fim - p < n)
        return kForaDoUnicode + b;
    for (int i = 0; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return kForaDoUnicode + b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < menor || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kForaDoUnicode + b;
    p += n;
    return c;
}

// A letter as the store compares it: in lower case (the case comparisons ignore), and its base
// letter, the lower-case letter without its accents. Texts are ordered by their base letters
// first, as the server's collation orders them ("Ávila" beside "Avila", not after "Zélia");
// texts with the same base letters by their accents, the unaccented letter first. Two texts are
// equal when they are equal in lower case: accents count, case does not.
struct Letra
{
    char32_t minuscula;
    char32_t base;
};

char32_t semAcentos(char32_t c)
{
    // A canonical decomposition begins with the base letter: "é" is "e" and an acute accent.
    // A few letters carry two accents and decompose twice ("ǖ").
    while (QChar::decompositionTag(c) == QChar::Canonical) {
        const QList<uint> partes = QChar::decomposition(c).toUcs4();
        if (partes.isEmpty() || partes.first() == c)
            break;
        c = partes.first();
    }
    return c;
}

Letra calculaLetra(char32_t c)
{
    if (c >= kForaDoUnicode)
        return {c, c};
    const char32_t minuscula = trocaCaixa(c, false);
    return {minuscula, trocaCaixa(semAcentos(minuscula), false)};
}

// The Latin letters come from a table; other scripts, rare in a store, are worked out each time.
Letra letra(char32_t c)
{
    static const std::array<Letra, 0x250> latinas = [] {
        std::array<Letra, 0x250> t{};
        for (char32_t i = 0; i < t.size(); ++i)
            t[i] = calculaLetra(i);
        return t;
    }();
    return c < latinas.size() ? latinas[c] : calculaLetra(c);
}

// What the accents of a letter weigh after its base letter: nothing without accents.
char32_t pesoDosAcentos(Letra l)
{
    return l.minuscula == l.base ? 0 : l.minuscula;
}

unsigned char minusculaAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int comparaCiAs(void *, int n1, const void *v1, int n2, const void *v2)
{
    const auto *a = static_cast<const unsigned char *>(v1);
    const auto *b = static_cast<const unsigned char *>(v2);
    const unsigned char *fimA = a + n1, *fimB = b + n2;
    // Plain ASCII, most of a store's texts, is its own base: byte by byte in lower case, as
    // NOCASE compared it.
    while (a < fimA && b < fimB && *a < 0x80 && *b < 0x80) {
        const int x = minusculaAscii(*a), y = minusculaAscii(*b);
        if (x != y)
            return x - y;
        ++a, ++b;
    }
    int acentos = 0; // the first difference in accents, if the base letters never differ
    while (a < fimA && b < fimB) {
        const Letra x = letra(proximoCodigo(a, fimA));
        const Letra y = letra(proximoCodigo(b, fimB));
        if (x.base != y.base)
            return x.base < y.base ? -1 : 1;
        if (acentos == 0 && pesoDosAcentos(x) != pesoDosAcentos(y))
            acentos = pesoDosAcentos(x) < pesoDosAcentos(y) ? -1 : 1;
    }
    if (a < fimA)
        return 1;
    if (b < fimB)
        return -1;
    return acentos;
}

// ------------------------------------------------------------------ LIKE

// A LIKE pattern as the store matches it: '%' any run of letters, '_' one letter, everything
// else one letter compared in lower case, accents included. Brackets match themselves.
struct Padrao
{
    enum Tipo : char { Letra, Uma, Varias };
    struct Parte
    {
        Tipo tipo;
        char32_t letra;
    };
    std::vector<Parte> partes;
    char32_t escape;
};

constexpr char32_t kSemEscape = 0xFFFFFFFF;

std::unique_ptr<Padrao> compilaPadrao(const unsigned char *p, int n, char32_t escape)
{
    auto padrao = std::make_unique<Padrao>();
    padrao->escape = escape;
    const unsigned char *fim = p + n;
    while (p < fim) {
        char32_t c = proximoCodigo(p, fim);
        if (c == escape && p < fim) {
            padrao->partes.push_back({Padrao::Letra, letra(proximoCodigo(p, fim)).minuscula});
        } else if (c == U'%') {
            if (padrao->partes.empty() || padrao->partes.back().tipo != Padrao::Varias)
                padrao->partes.push_back({Padrao::Varias, 0});
        } else if (c == U'_') {
            padrao->partes.push_back({Padrao::Uma, 0});
        } else {
            padrao->partes.push_back({Padrao::Letra, letra(c).minuscula});
        }
    }
    return padrao;
}

// The next letter of a UTF-8 text, in lower case.
char32_t proximaMinuscula(const unsigned char *&t, const unsigned char *fim)
{
    return *t < 0x80 ? minusculaAscii(*t++) : letra(proximoCodigo(t, fim)).minuscula;
}

// Reads the text only as far as the pattern needs: a prefix search looks at the prefix's
// letters and no further.
bool casa(const Padrao &padrao, const unsigned char *t, const unsigned char *fim)
{
    const auto &partes = padrao.partes;
    const size_t np = partes.size();
    constexpr size_t nenhuma = size_t(-1);
    size_t p = 0, estrela = nenhuma;
    const unsigned char *retomada = nullptr;
    // Where the letter after the last '%' can begin: ASCII letters that cannot be it are
    // passed over without trying the rest of the pattern (any other letter is tried, since a
    // few fold into ASCII).
    const auto procura = [&](const unsigned char *&x) {
        if (partes[estrela + 1].tipo != Padrao::Letra)
            return;
        const char32_t alvo = partes[estrela + 1].letra;
        while (x < fim && *x < 0x80 && minusculaAscii(*x) != alvo)
            ++x;
    };
    // Each '%' first takes nothing; a mismatch later gives the last '%' one more letter.
    while (t < fim) {
        if (p < np && partes[p].tipo == Padrao::Varias) {
            if (p + 1 == np)
                return true; // a final '%' takes whatever is left
            estrela = p++;
            procura(t);
            retomada = t;
            continue;
        }
        if (p < np) {
            const unsigned char *seguinte = t;
            const char32_t c = proximaMinuscula(seguinte, fim);
            if (partes[p].tipo == Padrao::Uma || partes[p].letra == c) {
                ++p;
                t = seguinte;
                continue;
            }
        }
        if (estrela == nenhuma)
            return false;
        p = estrela + 1;
        proximaMinuscula(retomada, fim);
        procura(retomada);
        t = retomada;
    }
    while (p < np && partes[p].tipo == Padrao::Varias)
        ++p;
    return p == np;
}

void funcaoLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    char32_t escape = kSemEscape;
    if (argc == 3) {
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return;
        const auto *e = sqlite3_value_text(argv[2]);
        const unsigned char *fim = e + sqlite3_value_bytes(argv[2]);
        if (e < fim)
            escape = proximoCodigo(e, fim);
        if (e != fim || escape == kSemEscape) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    // The pattern is usually the same for every row: compiled once per statement.
    std::unique_ptr<Padrao> novo;
    const auto *padrao = static_cast<const Padrao *>(sqlite3_get_auxdata(ctx, 0));
    if (!padrao || padrao->escape != escape) {
        novo = compilaPadrao(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), escape);
        padrao = novo.get();
    }
    const unsigned char *texto = sqlite3_value_text(argv[1]);
    sqlite3_result_int(ctx, casa(*padrao, texto, texto + sqlite3_value_bytes(argv[1])) ? 1 : 0);
    if (novo) // last: SQLite may free it at once
        sqlite3_set_auxdata(ctx, 0, novo.release(),
                            [](void *p) { delete static_cast<Padrao *>(p); });
}

// The letters a LIKE pattern begins with, before its first wildcard.
std::vector<char32_t> prefixoFixo(const unsigned char *p, int n)
{
    std::vector<char32_t> prefixo;
    const unsigned char *fim = p + n;
    while (p < fim) {
        const char32_t c = proximoCodigo(p, fim);
        if (c == U'%' || c == U'_' || c >= kForaDoUnicode)
            break;
        prefixo.push_back(c);
    }
    return prefixo;
}

QByteArray utf8(const std::vector<char32_t> &codigos)
{
    return QString::fromUcs4(codigos.data(), qsizetype(codigos.size())).toUtf8();
}

// The lowest text that can match is the prefix itself: any longer text with the prefix's letters
// sorts after it, and one of the same length is equal to it.
QByteArray limiteInferior(const std::vector<char32_t> &prefixo)
{
    return utf8(prefixo);
}

// The first text past every text whose base letters begin like the prefix's: the last base
// letter moved on to the next letter that is its own base. With no prefix, a bound above every
// text.
QByteArray limiteSuperior(const std::vector<char32_t> &prefixo)
{
    std::vector<char32_t> base;
    for (char32_t c : prefixo)
        base.push_back(letra(c).base);
    while (!base.empty()) {
        for (char32_t c = base.back() + 1; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const Letra l = letra(c);
            if (l.base == c && l.minuscula == c) {
                base.back() = c;
                return utf8(base);
            }
        }
        base.pop_back();
    }
    return QByteArray("\xFF", 1);
}

void funcaoLimite(sqlite3_context *ctx, sqlite3_value *padrao, bool superior)
{
    if (sqlite3_value_type(padrao) == SQLITE_NULL)
        return;
    const auto prefixo = prefixoFixo(sqlite3_value_text(padrao), sqlite3_value_bytes(padrao));
    const QByteArray limite = superior ? limiteSuperior(prefixo) : limiteInferior(prefixo);
    sqlite3_result_text(ctx, limite.constData(), int(limite.size()), SQLITE_TRANSIENT);
}

void prefixoDe(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    funcaoLimite(ctx, argv[0], false);
}

void prefixoAte(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    funcaoLimite(ctx, argv[0], true);
}

// ------------------------------------------------------------------ LIKE on an index

// The words of a translated statement, with literals, quoted names and parameters each one
// word; blanks and comments fall between them.
struct Palavra
{
    enum Tipo { Nome, NomeEntreAspas, Texto, Parametro, Sinal } tipo;
    int inicio, fim;
};

std::vector<Palavra> palavras(const QString &s)
{
    static const QStringList sinaisDuplos = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"};
    std::vector<Palavra> r;
    const int n = int(s.size());
    for (int i = 0; i < n;) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int k = skipNonCode(s, i);
        if (k != i) {
            if (c == QLatin1Char('\''))
                r.push_back({Palavra::Texto, i, k});
            else if (c == QLatin1Char('"') || c == QLatin1Char('['))
                r.push_back({Palavra::NomeEntreAspas, i, k});
            i = k; // a comment leaves nothing
            continue;
        }
        int j = i + 1;
        if (isIdentStart(c)) {
            while (j < n && (isIdentChar(s.at(j)) || s.at(j) == QLatin1Char('$')))
                ++j;
            r.push_back({Palavra::Nome, i, j});
        } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') ||
                   c == QLatin1Char('$')) {
            while (j < n && isIdentChar(s.at(j)))
                ++j;
            r.push_back({Palavra::Parametro, i, j});
        } else if (c.isDigit()) {
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('.')))
                ++j;
            r.push_back({Palavra::Sinal, i, j});
        } else {
            if (j < n && sinaisDuplos.contains(s.mid(i, 2)))
                ++j;
            r.push_back({Palavra::Sinal, i, j});
        }
        i = j;
    }
    return r;
}

// Rewrites "column LIKE pattern" on the store's text columns; see withIndexedLikes.
class LikesPorIndice
{
public:
    LikesPorIndice(const QString &sql, const QSet<QString> &colunas)
        : m_sql(sql), m_colunas(colunas), m_p(palavras(sql))
    {
    }

    QString reescrito()
    {
        struct Like
        {
            Operando operando;
            int like, padrao; // words
        };
        std::vector<Like> likes;
        bool numerar = false;
        for (int i = 0; i < int(m_p.size()); ++i) {
            Operando operando;
            int padrao;
            if (!likeReescrevivel(i, operando, padrao))
                continue;
            const Palavra &p = m_p[size_t(padrao)];
            if (p.tipo == Palavra::Texto) {
                // A literal pattern is known now: one without a fixed prefix has no range
                // worth reading an index for.
                const QByteArray t = texto(p)
                                         .mid(1, p.fim - p.inicio - 2)
                                         .replace(QLatin1String("''"), QLatin1String("'"))
                                         .toUtf8();
                if (prefixoFixo(reinterpret_cast<const unsigned char *>(t.constData()),
                                int(t.size()))
                        .empty())
                    continue;
            } else if (texto(p) != QLatin1String("?")) {
                continue;
            } else {
                numerar = true;
            }
            likes.push_back({operando, i, padrao});
        }
        if (likes.empty())
            return m_sql;
        // A rewritten pattern appears three times: every '?' gets the number SQLite would have
        // given it, so the values bind as before.
        std::vector<QString> escrita(m_p.size());
        int maior = 0;
        for (size_t i = 0; i < m_p.size(); ++i) {
            escrita[i] = texto(m_p[i]);
            if (m_p[i].tipo != Palavra::Parametro)
                continue;
            if (!escrita[i].startsWith(QLatin1Char('?')))
                return m_sql; // named parameters number themselves; such a text is left alone
            if (escrita[i].size() > 1)
                maior = std::max(maior, escrita[i].mid(1).toInt());
            else if (numerar)
                escrita[i] = QStringLiteral("?%1").arg(++maior);
        }
        QString r;
        int pos = 0;
        size_t proximo = 0;
        for (size_t i = 0; i < m_p.size(); ++i) {
            const Palavra &p = m_p[i];
            if (proximo < likes.size() && int(i) == likes[proximo].operando.inicio) {
                const Like &l = likes[proximo++];
                r += QStringView(m_sql).mid(pos, p.inicio - pos);
                r += SqlDialect::likeCondition(trecho(l.operando.coluna, l.operando.colunaFim),
                                               escrita[size_t(l.padrao)],
                                               trecho(l.operando.inicio, l.like - 1));
                pos = m_p[size_t(l.padrao)].fim;
                i = size_t(l.padrao);
            } else if (p.tipo == Palavra::Parametro) {
                r += QStringView(m_sql).mid(pos, p.inicio - pos);
                r += escrita[i];
                pos = p.fim;
            }
        }
        r += QStringView(m_sql).mid(pos);
        return r;
    }

private:
    QString texto(const Palavra &p) const { return m_sql.mid(p.inicio, p.fim - p.inicio); }
    QString trecho(int de, int ate) const
    {
        return m_sql.mid(m_p[size_t(de)].inicio, m_p[size_t(ate)].fim - m_p[size_t(de)].inicio);
    }
    bool ehPalavra(int i, std::initializer_list<const char *> quais) const
    {
        if (i < 0 || i >= int(m_p.size()))
            return false;
        const QString t = texto(m_p[size_t(i)]);
        for (const char *q : quais)
            if (t.compare(QLatin1String(q), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    bool nome(int k) const
    {
        return k >= 0 && k < int(m_p.size()) &&
               (m_p[size_t(k)].tipo == Palavra::Nome ||
                m_p[size_t(k)].tipo == Palavra::NomeEntreAspas);
    }

    // The start of "[a.]column" ending at word fim, or -1.
    int colunaAte(int fim) const
    {
        if (!nome(fim))
            return -1;
        return ehPalavra(fim - 1, {"."}) && nome(fim - 2) ? fim - 2 : fim;
    }

    // The start of "substr(CAST([a.]column AS TEXT),1,N)" ending at word fim, or -1: a column
    // converted to a text of N letters (CONVERT(varchar(N), column)). Its first N letters begin
    // like the column itself, so the column's range narrows the rows as well.
    int truncadaAte(int fim, int &coluna, int &colunaFim) const
    {
        int k = fim;
        const auto volta = [&](std::initializer_list<const char *> quais) {
            return ehPalavra(k, quais) ? (--k, true) : false;
        };
        if (!volta({")"}) || k < 0 || m_p[size_t(k)].tipo != Palavra::Sinal ||
            !texto(m_p[size_t(k)]).at(0).isDigit())
            return -1;
        --k;
        if (!volta({","}) || !volta({"1"}) || !volta({","}) || !volta({")"}) || !volta({"TEXT"}) ||
            !volta({"AS"}))
            return -1;
        colunaFim = k;
        coluna = colunaAte(k);
        if (coluna < 0)
            return -1;
        k = coluna - 1;
        if (!volta({"("}) || !volta({"CAST"}) || !volta({"("}) || !ehPalavra(k, {"substr"}))
            return -1;
        return k;
    }

    struct Operando
    {
        int inicio = -1, coluna = -1, colunaFim = -1; // words
    };

    // "operand LIKE pattern" at word i, the operand a column ("[a.]column") or a column cut to
    // a width (see truncadaAte, also in one pair of parentheses), where nothing around takes
    // the operand or the pattern as its own (LIKE binds looser than "||" and "+", and as loose
    // as "=").
    bool likeReescrevivel(int i, Operando &operando, int &padrao) const
    {
        if (!ehPalavra(i, {"LIKE"}) || ehPalavra(i - 1, {"NOT"}))
            return false;
        operando = {};
        if (nome(i - 1)) {
            operando.colunaFim = i - 1;
            operando.coluna = operando.inicio = colunaAte(i - 1);
        } else if (ehPalavra(i - 1, {")"})) {
            operando.inicio = truncadaAte(i - 1, operando.coluna, operando.colunaFim);
            if (operando.inicio < 0) {
                operando.inicio = truncadaAte(i - 2, operando.coluna, operando.colunaFim) - 1;
                if (operando.inicio < 0 || !ehPalavra(operando.inicio, {"("}))
                    return false;
            }
        }
        if (operando.inicio < 0)
            return false;
        if (operando.inicio > 0 &&
            !ehPalavra(operando.inicio - 1, {"(", ",", "WHERE", "AND", "OR", "ON", "NOT", "WHEN",
                                             "THEN", "ELSE", "HAVING", "SELECT"}))
            return false;
        padrao = i + 1;
        if (padrao >= int(m_p.size()) || (m_p[size_t(padrao)].tipo != Palavra::Texto &&
                                          m_p[size_t(padrao)].tipo != Palavra::Parametro))
            return false;
        if (padrao + 1 < int(m_p.size()) &&
            !ehPalavra(padrao + 1,
                       {")", ",", ";", "AND", "OR", "ORDER", "GROUP", "HAVING", "LIMIT", "UNION",
                        "EXCEPT", "INTERSECT", "THEN", "WHEN", "ELSE", "END", "WINDOW"}))
            return false;
        QString n = texto(m_p[size_t(operando.colunaFim)]);
        if (m_p[size_t(operando.colunaFim)].tipo == Palavra::NomeEntreAspas)
            n = n.mid(1, n.size() - 2);
        return m_colunas.contains(n.toLower());
    }

    const QString &m_sql;
    const QSet<QString> &m_colunas;
    std::vector<Palavra> m_p;
};

} // namespace

void SqlDialect::registerFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const auto funcao = [db, flags](const char *nome, int argumentos, auto fn) {
        return sqlite3_create_function_v2(db, nome, argumentos, flags, nullptr, fn, nullptr,
                                          nullptr, nullptr) == SQLITE_OK;
    };
    // Replacing "like" also turns off SQLite's own LIKE-to-index rewriting, which assumes its
    // ASCII-only NOCASE; likeCondition gives the index back.
    if (sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, comparaCiAs, nullptr) !=
            SQLITE_OK ||
        !funcao("upper", 1, maiusculas) || !funcao("lower", 1, minusculas) ||
        !funcao("like", 2, funcaoLike) || !funcao("like", 3, funcaoLike) ||
        !funcao("prefixo_de", 1, prefixoDe) || !funcao("prefixo_ate", 1, prefixoAte))
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    IndiceTrigramas::registraTokenizador(db);
}

char32_t SqlDialect::nextLikeLetter(const unsigned char *&text, const unsigned char *end)
{
    return proximaMinuscula(text, end);
}

QString SqlDialect::likeCondition(const QString &column, const QString &pattern,
                                  const QString &operand)
{
    // The range is written with the collation even where the column has it, so it stays right
    // on a column that still compares otherwise (it then reads no index).
    return QStringLiteral("(%1 COLLATE %3 >= prefixo_de(%2) AND %1 COLLATE %3 < prefixo_ate(%2) "
                          "AND %4 LIKE %2)")
        .arg(column, pattern, QLatin1String(kCollation), operand.isEmpty() ? column : operand);
}

QSet<QString> SqlDialect::textColumns(sqlite3 *db)
{
    QSet<QString> comColacao, outras;
    sqlite3_stmt *st = nullptr;
    // Full-text tables and their own tables hold no store columns.
    const char *sql = "SELECT m.name, c.name FROM sqlite_schema m, pragma_table_info(m.name) c "
                      "WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_' AND NOT "
                      "EXISTS (SELECT 1 FROM sqlite_schema v WHERE v.type = 'table' AND "
                      "upper(substr(v.sql, 1, 20)) = 'CREATE VIRTUAL TABLE' AND (m.name = v.name "
                      "OR substr(m.name, 1, length(v.name) + 1) = v.name || '_'))";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto *tabela = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        const auto *coluna = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        const char *tipo = nullptr, *colacao = nullptr;
        if (sqlite3_table_column_metadata(db, "main", tabela, coluna, &tipo, &colacao, nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            continue;
        const QString t = QString::fromUtf8(tipo ? tipo : "").toUpper();
        const bool texto = !t.contains(QLatin1String("INT")) &&
                           (t.contains(QLatin1String("CHAR")) ||
                            t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")));
        const QString nome = QString::fromUtf8(coluna).toLower();
        if (texto && colacao && qstricmp(colacao, kCollation) == 0)
            comColacao.insert(nome);
        else
            outras.insert(nome);
    }
    sqlite3_finalize(st);
    return comColacao - outras;
}

QString SqlDialect::withIndexedLikes(const QString &sqliteSql, const QSet<QString> &textColumns)
{
    if (textColumns.isEmpty() || !sqliteSql.contains(QLatin1String("like"), Qt::CaseInsensitive))
        return sqliteSql;
    return LikesPorIndice(sqliteSql, textColumns).reescrito();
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
