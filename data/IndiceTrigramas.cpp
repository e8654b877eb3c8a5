/*
 * Builds the embedded store's trigram index for contains-searches on product texts. It has three
 * parts: a stateless FTS5 tokenizer registered per connection, the schema and triggers that keep
 * an external-content index in step with Produto, and the MATCH expression a LIKE pattern turns
 * into. The tokenizer slides a three-letter window over each text, folding letters through
 * SqlDialect::nextLikeLetter. It reports each trigram with the byte range it covers.
 */
#include "data/IndiceTrigramas.h"

#include "data/DbError.h"
#include "data/SqlDialect.h"

#include <sqlite3.h>
#include <string>
#include <vector>

namespace data {

namespace {

constexpr char32_t kForaDoUnicode = 0x110000;

void poeUtf8(std::string &s, char32_t c)
{
    // Values at or above kForaDoUnicode carry a byte that did not decode and are written back as
    // that byte. All other values are encoded as UTF-8 of one to four bytes.
    if (c >= kForaDoUnicode) { // a stray byte stands for itself
        s += char(c - kForaDoUnicode);
    } else if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

struct Letra
{
    char32_t c;
    int inicio, fim; // bytes of the original text
};

// Every run of three letters, folded as LIKE folds them, with the bytes it covers.
template <typename Fn> int cortaTrigramas(const char *texto, int n, Fn token)
{
    const auto *p = reinterpret_cast<const unsigned char *>(texto);
    const unsigned char *inicio = p, *fim = p + n;
    Letra janela[3];
    int lidas = 0;
    std::string t;
    // Each letter shifts the window, and nothing is reported until three letters are read, so a
    // text shorter than three letters yields no token. For "abcd" the tokens are abc over bytes 0
    // to 3 and bcd over bytes 1 to 4.
    while (p < fim) {
        const int de = int(p - inicio);
        const char32_t c = SqlDialect::nextLikeLetter(p, fim);
        janela[0] = janela[1];
        janela[1] = janela[2];
        janela[2] = {c, de, int(p - inicio)};
        if (++lidas < 3)
            continue;
        t.clear();
        for (const Letra &l : janela)
            poeUtf8(t, l.c);
        // The first result other than SQLITE_OK from the callback ends the cut and is passed back
        // to FTS5.
        if (const int rc = token(t, janela[0].inicio, janela[2].fim); rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// The tokenizer keeps no state: every instance is this one object.
int cria(void *, const char **, int, Fts5Tokenizer **saida)
{
    // The address of a static gives a non-null handle that apaga has nothing to free for.
    static int unico;
    *saida = reinterpret_cast<Fts5Tokenizer *>(&unico);
    return SQLITE_OK;
}

void apaga(Fts5Tokenizer *) {}

int tokeniza(Fts5Tokenizer *, void *ctx, int, const char *texto, int n,
             int (*xToken)(void *, int, const char *, int, int, int))
{
    if (!texto || n <= 0)
        return SQLITE_OK;
    return cortaTrigramas(texto, n, [&](const std::string &t, int de, int ate) {
        return xToken(ctx, 0, t.data(), int(t.size()), de, ate);
    });
}

fts5_api *apiFts5(sqlite3 *db)
{
    fts5_api *api = nullptr;
    sqlite3_stmt *st = nullptr;
    // FTS5 hands out its API pointer through this statement and a pointer bound with the
    // fts5_api_ptr type. Where FTS5 is absent the prepare fails and null is returned.
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(st, 1, reinterpret_cast<void *>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    return api;
}

const char *const kColunas[] = {"nmProduto", "dsEspecificacao", "cdFabricante"};

QString listaColunas(const QString &prefixo)
{
    QStringList r;
    for (const char *c : kColunas)
        r << prefixo + QLatin1String(c);
    return r.join(QStringLiteral(", "));
}

void executa(sqlite3 *db, const QString &sql)
{
    char *erro = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(erro ? erro : sqlite3_errmsg(db));
        sqlite3_free(erro);
        throw DbError(msg);
    }
}

bool haTabela(sqlite3 *db, const char *nome)
{
    // Asked of the schema SQLite already holds, without a statement: every search asks it.
    return sqlite3_table_column_metadata(db, "main", nome, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
}

} // namespace

void IndiceTrigramas::registraTokenizador(sqlite3 *db)
{
    // The table is static because FTS5 keeps its address for as long as the connection uses the
    // tokenizer.
    static fts5_tokenizer tokenizador{cria, apaga, tokeniza};
    fts5_api *api = apiFts5(db);
    if (!api ||
        api->xCreateTokenizer(api, kTokenizador, nullptr, &tokenizador, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("O SQLite deste computador não tem a busca textual (FTS5)."));
}

QStringList IndiceTrigramas::esquema()
{
    const QString t = QLatin1String(kTabela);
    const QString novos = listaColunas(QStringLiteral("new."));
    const QString velhos = listaColunas(QStringLiteral("old."));
    const QString inclui = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.cdProduto, %3);")
                               .arg(t, listaColunas(QString()), novos);
    // An external-content index forgets a row by being told what it held.
    const QString exclui =
        QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.cdProduto, %3);")
            .arg(t, listaColunas(QString()), velhos);
    // The table comes first because the triggers write into it. The update trigger fires only for
    // the key and the indexed columns, and it removes the old entry before adding the new one.
    return {
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='Produto', "
                       "content_rowid='cdProduto', tokenize='%3')")
            .arg(t, listaColunas(QString()), QLatin1String(kTokenizador)),
        QStringLiteral("CREATE TRIGGER %1_inclui AFTER INSERT ON Produto BEGIN %2 END")
            .arg(t, inclui),
        QStringLiteral("CREATE TRIGGER %1_exclui AFTER DELETE ON Produto BEGIN %2 END")
            .arg(t, exclui),
        QStringLiteral("CREATE TRIGGER %1_altera AFTER UPDATE OF cdProduto, %2 ON Produto BEGIN "
                       "%3 %4 END")
            .arg(t, listaColunas(QString()), exclui, inclui),
    };
}

bool IndiceTrigramas::existe(sqlite3 *db)
{
    return haTabela(db, kTabela);
}

void IndiceTrigramas::criaSeFaltar(sqlite3 *db)
{
    if (existe(db) || !haTabela(db, "Produto"))
        return;
    for (const QString &sql : esquema())
        executa(db, sql);
    // 'rebuild' reads every existing Produto row into the new index; the triggers cover only rows
    // written afterwards.
    executa(db,
            QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(QLatin1String(kTabela)));
}

IndiceTrigramas::Consulta IndiceTrigramas::consultaContem(const QString &coluna,
                                                          const QString &texto)
{
    Consulta r;
    QString nome;
    // Only the last dotted part of the column is compared, so "p.nmProduto" finds nmProduto; any
    // other column returns an empty Consulta.
    for (const char *k : kColunas)
        if (coluna.section(QLatin1Char('.'), -1).compare(QLatin1String(k), Qt::CaseInsensitive) ==
            0)
            nome = QLatin1String(k);
    if (nome.isEmpty())
        return r;
    // The fixed pieces between the wildcards; each must appear in a text LIKE accepts.
    QStringList frases;
    QString pedaco;
    const auto fecha = [&] {
        // Pieces are counted in code points, as the tokenizer counts letters, and shorter pieces
        // yield no trigram and so no condition. Double quotes inside a piece are doubled for the
        // FTS5 phrase.
        if (pedaco.toUcs4().size() >= 3)
            frases << nome + QStringLiteral(":\"") +
                          QString(pedaco).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                          QLatin1Char('"');
        pedaco.clear();
    };
    for (const QChar ch : texto) {
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            fecha();
        else
            pedaco += ch;
    }
    fecha();
    r.expressao = frases.join(QStringLiteral(" AND "));
    // Exact only with one phrase and no wildcard. "ab%cdef" gives nmProduto:"cdef" with exata
    // false, while "parafuso" gives one phrase with exata true.
    r.exata = frases.size() == 1 && !texto.contains(QLatin1Char('%')) &&
              !texto.contains(QLatin1Char('_'));
    return r;
}

} // namespace data
