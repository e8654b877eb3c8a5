// The product search procedure, described once: which columns each list returns, which
// filters and order each @OPCAO applies. The T-SQL installed on the server and the statements
// the embedded store runs are both generated from this description, so they cannot drift.
#include "workstation/ProcedureConsulta.h"

#include "data/IndiceTrigramas.h"
#include "data/ResultData.h"
#include "data/SqlDialect.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>
#include <vector>

namespace trevalia {

namespace {

// ------------------------------------------------------------------ the description

// The three lists the procedure can answer from: catalogue products without a promotion,
// catalogue products on promotion, and the items of a sale.
enum class Lista { Catalogo, Promocao, Venda };

// "$" stands for the price column of the price list asked for (retail or wholesale).
struct Coluna
{
    const char *nome;
    const char *catalogo;
    const char *promocao = nullptr; // same as catalogo when null
    const char *venda = nullptr;    // same as catalogo when null
};

const Coluna kColunas[] = {
    {"CÓDIGO", "P.cdProduto"},
    {"CÓDIGO_BARRAS", "P.cdFabricante"},
    {"REFERÊNCIA", "P.dsReferencia"},
    {"DESCRIÇÃO", "P.nmProduto"},
    {"FABRICANTE", "W.nmPessoa"},
    {"PRECO", "P.$", nullptr, "P.vlPreco"},
    {"VALOR", "P.$", "IP.$", "P.vlAtacado"},
    {"CDCODIGODIC", "P.cdCodigoDic"},
    {"PRATELEIRA", "P.dsPrateleira"},
    {"ESTOQUE", "P.nrQtdReal"},
    {"PEDIDO", "P.nrQtdContab"},
    {"UNIDADE", "P.dsUnidade"},
    {"EMBALAGEM", "P.dsEmbalagem"},
    {"PESO", "P.nrPeso"},
    {"GRUPO", "G.nmGrupo"},
    {"FORNECEDOR", "P.cdPessoa"},
    {"DSPROMOCAO", "P.DSPROMOCAO"},
    {"dsAtivo", "P.dsAtivo"},
    {"dsCFOPD", "P.dsCFOPD"},
    {"dsCFOPF", "P.dsCFOPF"},
    {"Valor_Venda", "0.0", nullptr, "IL.vlUnitario_Desc"},
    {"Qtd_Vendida", "0.0", nullptr, "IL.nrQtd"},
};
// The sale list also tells the promotion terms of each product.
const Coluna kColunasSoVenda[] = {
    {"DSPROMOCAOVAREJO", "P.DSPROMOCAOVAREJO"},
    {"NRQTDPROMOCAO", "P.NRQTDPROMOCAO"},
};

enum class Teste {
    Igual,            // column = text
    Prefixo,          // column LIKE text + '%'
    Contem,           // column LIKE '%' + text + '%'
    PrefixoCodigo,    // the product code, as digits, begins with the text
    PrefixoGrupo,     // the product's group name begins with the text
    PrefixoAdicional, // some additional code of the product begins with the text
    Similares,        // the product itself and its similar products, both directions
};

struct Filtro
{
    const char *parametro; // without '@'
    Teste teste;
    const char *coluna = nullptr;
};

struct Bloco
{
    QStringList opcoes;
    QChar lista; // 'V' retail, 'A' wholesale, null for both
    std::vector<Filtro> filtros;
    QStringList ordem; // result columns
    bool venda = false;
};

const Filtro kAtivo{"DSATIVO", Teste::Igual, "P.dsAtivo"};

std::vector<Filtro> filtrosCodigo(bool comAtivo)
{
    std::vector<Filtro> f;
    if (comAtivo)
        f.push_back(kAtivo);
    f.insert(f.end(), {{"CDPRODUTO", Teste::PrefixoCodigo},
                       {"NMPRODUTO", Teste::Prefixo, "P.nmProduto"},
                       {"DSREFERENCIA", Teste::Prefixo, "P.dsReferencia"},
                       {"CDCODIGODIC", Teste::Prefixo, "P.cdCodigoDic"},
                       {"NMGRUPO", Teste::PrefixoGrupo},
                       {"NMPRODUTO2", Teste::Contem, "P.nmProduto"},
                       {"C_BARRAS", Teste::Igual, "P.cdFabricante"}});
    return f;
}

std::vector<Filtro> trocaFiltro(std::vector<Filtro> f, const char *parametro, Filtro novo)
{
    for (Filtro &x : f)
        if (qstrcmp(x.parametro, parametro) == 0)
            x = novo;
    return f;
}

const std::vector<Bloco> &blocos()
{
    static const std::vector<Bloco> b = [] {
        const QString codigo = QStringLiteral("CÓDIGO");
        const QString descricao = QStringLiteral("DESCRIÇÃO");
        const std::vector<Filtro> f0 = filtrosCodigo(true);
        std::vector<Filtro> f1 = f0;
        f1 = trocaFiltro(f1, "DSREFERENCIA", {"DSREFERENCIA", Teste::Contem, "P.dsEspecificacao"});
        f1 = trocaFiltro(f1, "CDCODIGODIC", {"CDCODIGODIC", Teste::Contem, "P.cdCodigoDic"});
        f1 = trocaFiltro(f1, "C_BARRAS", {"C_BARRAS", Teste::Contem, "P.cdFabricante"});
        std::vector<Filtro> f3v = f0;
        f3v = trocaFiltro(f3v, "DSREFERENCIA", {"DSREFERENCIA", Teste::Contem, "P.dsReferencia"});
        f3v = trocaFiltro(f3v, "C_BARRAS", {"C_BARRAS", Teste::Contem, "P.cdFabricante"});
        const std::vector<Filtro> f4 = {{"NMGRUPO", Teste::PrefixoAdicional}};
        const std::vector<Filtro> f6 = {kAtivo, {"CDPRODUTO", Teste::Similares}};
        // A product sold and later deactivated must still be returnable: no active filter.
        const std::vector<Filtro> f7 = filtrosCodigo(false);

        std::vector<Bloco> v;
        for (QChar lista : {QLatin1Char('V'), QLatin1Char('A')}) {
            v.push_back({{QStringLiteral("0")}, lista, f0, {codigo}});
            v.push_back(
                {{QStringLiteral("1"), QStringLiteral("5")}, lista, f1, {descricao, codigo}});
            v.push_back({{QStringLiteral("2")}, lista, f0, {QStringLiteral("REFERÊNCIA"), codigo}});
            v.push_back({{QStringLiteral("3")},
                         lista,
                         lista == QLatin1Char('V') ? f3v : f0,
                         {QStringLiteral("CDCODIGODIC"), codigo}});
            v.push_back({{QStringLiteral("4")}, lista, f4, {descricao, codigo}});
            v.push_back({{QStringLiteral("6")}, lista, f6, {descricao, codigo}});
        }
        v.push_back({{QStringLiteral("7")}, QChar(), f7, {codigo}, true});
        return v;
    }();
    return b;
}

bool atacado(const QString &lista)
{
    return lista.trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
}

const Bloco *blocoPara(const QString &opcao, const QString &lista)
{
    const QChar l = atacado(lista) ? QLatin1Char('A') : QLatin1Char('V');
    for (const Bloco &b : blocos())
        if (b.opcoes.contains(opcao.trimmed()) && (b.lista.isNull() || b.lista == l))
            return &b;
    return nullptr;
}

// ------------------------------------------------------------------ SQL common to both

struct Dialeto
{
    bool tsql;
    QString dica() const { return tsql ? QStringLiteral(" WITH (NOLOCK)") : QString(); }
    QString apelido(const char *nome) const
    {
        const QString n = QString::fromUtf8(nome);
        return tsql ? QLatin1Char('[') + n + QLatin1Char(']')
                    : QLatin1Char('"') + n + QLatin1Char('"');
    }
};

QString expressao(const Coluna &c, Lista lista, bool vlAtacado)
{
    const char *e = c.catalogo;
    if (lista == Lista::Promocao && c.promocao)
        e = c.promocao;
    if (lista == Lista::Venda && c.venda)
        e = c.venda;
    QString s = QString::fromLatin1(e);
    s.replace(QLatin1Char('$'),
              vlAtacado ? QStringLiteral("vlAtacado") : QStringLiteral("vlPreco"));
    return s;
}

QString colunasDe(const Dialeto &d, Lista lista, bool vlAtacado)
{
    QStringList partes;
    for (const Coluna &c : kColunas)
        partes << expressao(c, lista, vlAtacado) + QStringLiteral(" AS ") + d.apelido(c.nome);
    if (lista == Lista::Venda)
        for (const Coluna &c : kColunasSoVenda)
            partes << expressao(c, lista, vlAtacado) + QStringLiteral(" AS ") + d.apelido(c.nome);
    return partes.join(QStringLiteral(", "));
}

// Group and maker are looked up, not required: a product without them is still found.
QString origem(const Dialeto &d, Lista lista, bool paraContar)
{
    const QString h = d.dica();
    QString s;
    switch (lista) {
    case Lista::Catalogo:
        s = QStringLiteral("Produto P") + h;
        break;
    case Lista::Promocao:
        s = QStringLiteral("Produto P%1 INNER JOIN ItePromocao IP%1 ON IP.cdProduto = "
                           "P.cdProduto AND IP.dsPromocao = 'S'")
                .arg(h);
        break;
    case Lista::Venda:
        s = QStringLiteral(
                "Lancto L%1 INNER JOIN IteLcto IL%1 ON IL.dsLancamento = L.dsLancamento AND "
                "IL.cdPessoa = L.cdPessoa AND IL.dsStatus = L.dsStatus INNER JOIN Produto P%1 ON "
                "P.cdProduto = IL.cdProduto")
                .arg(h);
        break;
    }
    if (!paraContar)
        s += QStringLiteral(" LEFT JOIN Grupo G%1 ON G.cdGrupo = P.cdGrupo LEFT JOIN Pessoa W%1 "
                            "ON W.cdPessoa = P.cdPessoa_1")
                 .arg(h);
    return s;
}

// Conditions that do not depend on the parameters: fiscal item types that are never sold as
// goods are left out, and each product falls in exactly one of the two catalogue lists.
QStringList condicoesFixas(const Dialeto &d, Lista lista)
{
    QStringList c{QStringLiteral("COALESCE(P.dsTIPO_ITEM, '') NOT IN ('07','08','10')")};
    if (lista == Lista::Catalogo)
        c << QStringLiteral("NOT EXISTS (SELECT 1 FROM ItePromocao X%1 WHERE X.cdProduto = "
                            "P.cdProduto AND X.dsPromocao = 'S')")
                 .arg(d.dica());
    if (lista == Lista::Venda)
        c << QStringLiteral("L.dsStatus IN ('E','F','X')")
          << QStringLiteral("IL.dsStatus IN ('E','F','X')")
          << QStringLiteral("(L.dsCancelado IS NULL OR L.dsCancelado IN ('G','D'))")
          << QStringLiteral("IL.dsCancelado IS NULL");
    return c;
}

QString ordemVenda()
{
    return QStringLiteral(" ORDER BY P.cdProduto, IL.nrNumeroItem");
}

// ------------------------------------------------------------------ T-SQL

QString filtroTsql(const Filtro &f)
{
    const QString p = QLatin1Char('@') + QLatin1String(f.parametro);
    const QString c = QLatin1String(f.coluna ? f.coluna : "");
    QString teste;
    switch (f.teste) {
    case Teste::Igual:
        teste = c + QStringLiteral(" = ") + p;
        break;
    case Teste::Prefixo:
        teste = c + QStringLiteral(" LIKE ") + p + QStringLiteral(" + '%'");
        break;
    case Teste::Contem:
        teste = c + QStringLiteral(" LIKE '%' + ") + p + QStringLiteral(" + '%'");
        break;
    case Teste::PrefixoCodigo:
        teste = QStringLiteral("CONVERT(VARCHAR(20), P.cdProduto) LIKE %1 + '%'").arg(p);
        break;
    case Teste::PrefixoGrupo:
        teste = QStringLiteral("P.cdGrupo IN (SELECT GF.cdGrupo FROM Grupo GF WITH (NOLOCK) "
                               "WHERE GF.nmGrupo LIKE %1 + '%')")
                    .arg(p);
        break;
    case Teste::PrefixoAdicional:
        return QStringLiteral("P.cdProduto IN (SELECT A.CDPRODUTO FROM CODADICIONAL A WITH "
                              "(NOLOCK) WHERE %1 IS NULL OR A.CDADICIONAL LIKE %1 + '%')")
            .arg(p);
    case Teste::Similares:
        teste = QStringLiteral(
                    "P.cdProduto = %1 OR P.cdProduto IN (SELECT S.CDSIMILAR FROM SIMILAR S WITH "
                    "(NOLOCK) WHERE S.CDPRODUTO = %1) OR P.cdProduto IN (SELECT S.CDPRODUTO FROM "
                    "SIMILAR S WITH (NOLOCK) WHERE S.CDSIMILAR = %1)")
                    .arg(p);
        break;
    }
    // A parameter left null imposes nothing.
    return QStringLiteral("(%1 IS NULL OR %2)").arg(p, teste);
}

QString selectTsql(const Bloco &b, Lista lista, bool vlAtacado)
{
    const Dialeto d{true};
    QStringList cond = condicoesFixas(d, lista);
    if (lista == Lista::Venda)
        cond << QStringLiteral("L.dsLancamento = @LANCAMENTO")
             << QStringLiteral("L.cdPessoa = @PESSOA")
             << QStringLiteral("(ISNULL(@STATUS, '') = '' OR L.dsStatus = @STATUS)");
    for (const Filtro &f : b.filtros)
        cond << filtroTsql(f);
    return QStringLiteral("    SELECT %1\n      FROM %2\n      WHERE %3")
        .arg(colunasDe(d, lista, vlAtacado), origem(d, lista, false),
             cond.join(QStringLiteral("\n        AND ")));
}

QString blocoTsql(const Bloco &b)
{
    QStringList opcoes;
    for (const QString &o : b.opcoes)
        opcoes << QStringLiteral("@OPCAO = '%1'").arg(o);
    QString teste = opcoes.size() > 1
                        ? QLatin1Char('(') + opcoes.join(QStringLiteral(" OR ")) + QLatin1Char(')')
                        : opcoes.first();
    if (!b.lista.isNull())
        teste += b.lista == QLatin1Char('A')
                     ? QStringLiteral(" AND ISNULL(@ATACADOVAREJO, 'V') = 'A'")
                     : QStringLiteral(" AND ISNULL(@ATACADOVAREJO, 'V') <> 'A'");
    QString corpo;
    if (b.venda) {
        corpo = selectTsql(b, Lista::Venda, false) + QLatin1Char('\n') + ordemVenda().trimmed();
    } else {
        const bool vlAtacado = b.lista == QLatin1Char('A');
        QStringList ordem;
        for (const QString &o : b.ordem)
            ordem << QLatin1Char('[') + o + QLatin1Char(']');
        corpo = selectTsql(b, Lista::Catalogo, vlAtacado) + QStringLiteral("\n    UNION ALL\n") +
                selectTsql(b, Lista::Promocao, vlAtacado) + QStringLiteral("\n    ORDER BY ") +
                ordem.join(QStringLiteral(", "));
    }
    // Recompiling lets the server drop the filters whose parameters are null.
    return QStringLiteral("  IF %1\n  BEGIN\n%2\n    OPTION (RECOMPILE)\n    RETURN\n  END\n")
        .arg(teste, corpo);
}

// ------------------------------------------------------------------ embedded store

QString texto(const data::ProcedureParams &p, const char *nome, bool *nulo = nullptr)
{
    const QString chave = QLatin1String(nome);
    for (const auto &par : p)
        if (par.first == chave) {
            if (nulo)
                *nulo = par.second.isNull();
            return par.second.isNull() ? QString() : par.second.toString();
        }
    if (nulo)
        *nulo = true;
    return QString();
}

// A code prefix as key ranges: "12" is 12, 120-129, 1200-1299, ... up to the highest code, so
// the search reads the table by key instead of converting every code to text.
std::vector<std::pair<qint64, qint64>> faixasDoPrefixo(const QString &prefixo, qint64 maior,
                                                       bool *usaTexto)
{
    *usaTexto = false;
    std::vector<std::pair<qint64, qint64>> faixas;
    bool digitos = !prefixo.isEmpty() && prefixo.size() <= 18;
    for (QChar c : prefixo)
        digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitos) {
        *usaTexto = true;
        return faixas;
    }
    if (prefixo.startsWith(QLatin1Char('0'))) {
        if (prefixo == QLatin1String("0"))
            faixas.push_back({0, 0});
        return faixas; // no code is written with a leading zero
    }
    const qint64 v = prefixo.toLongLong();
    const qint64 limite = std::numeric_limits<qint64>::max() / 10;
    for (qint64 escala = 1; v <= limite / escala; escala *= 10) {
        const qint64 inicio = v * escala;
        if (inicio > maior)
            break;
        faixas.push_back({inicio, inicio + escala - 1});
        if (escala > limite / 10)
            break;
    }
    return faixas;
}

struct Segmento
{
    qint64 de = 0, ate = 0; // code range, when the search has one
    qint64 linhas = -1;     // counted rows, -1 until counted
};

class Sqlite
{
public:
    explicit Sqlite(data::Connection &c) : m_db(static_cast<sqlite3 *>(c.sqliteHandle()))
    {
        if (!m_db)
            throw data::DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    }
    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db;
};

class Comando
{
public:
    // The search's statements repeat on every keystroke with other values: they are kept
    // prepared by the connection.
    Comando(data::Connection &conexao, const QString &sql)
        : m_conexao(conexao), m_sql(sql), m_db(static_cast<sqlite3 *>(conexao.sqliteHandle())),
          m_st(static_cast<sqlite3_stmt *>(conexao.takeSqlite(sql)))
    {
    }
    ~Comando() { m_conexao.giveBackSqlite(m_sql, m_st); }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    void liga(const QVariantList &valores)
    {
        const int n = std::min<int>(sqlite3_bind_parameter_count(m_st), int(valores.size()));
        for (int i = 0; i < n; ++i) {
            const QVariant &v = valores.at(i);
            int rc;
            if (v.isNull())
                rc = sqlite3_bind_null(m_st, i + 1);
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                rc = sqlite3_bind_int64(m_st, i + 1, v.toLongLong());
            else {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                falha();
        }
    }
    bool passo()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            falha();
        return false;
    }
    sqlite3_stmt *st() const { return m_st; }
    void reinicia()
    {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }

private:
    [[noreturn]] void falha() { throw data::DbError(QString::fromUtf8(sqlite3_errmsg(m_db))); }
    data::Connection &m_conexao;
    QString m_sql;
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};

QVariant valorSqlite(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                              sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

} // namespace

// The embedded search with its statements prepared for one set of parameters. Values are
// bound, never pasted. A prefix on an indexed column is written as SqlDialect::likeCondition,
// so it reads the index range of its fixed text; a "contains" pattern is a plain LIKE.
class CursorConsulta
{
public:
    CursorConsulta(data::Connection &conexao, const data::ProcedureParams &p) : m_conexao(conexao)
    {
        const Dialeto d{false};
        for (const Coluna &c : kColunas)
            m_colunas << QString::fromUtf8(c.nome);
        const Bloco *b = blocoPara(texto(p, "OPCAO"), texto(p, "ATACADOVAREJO"));
        if (!b) {
            m_vazio = true;
            return;
        }
        if (b->venda)
            for (const Coluna &c : kColunasSoVenda)
                m_colunas << QString::fromUtf8(c.nome);

        // ?1 and ?2 are the code range of the current segment; values follow from ?3.
        m_valores = {qint64(0), qint64(0)};
        QStringList cond;
        bool comFaixa = false;
        bool seletivo = false; // some filter reads the products through an index
        // "Contains" on the texts the trigram index holds reads the index.
        const bool temIndice = data::IndiceTrigramas::existe(db());
        QStringList busca;
        bool ativo = false;
        bool textoLongo = false; // a text long enough that few products are likely to hold it
        if (b->venda) {
            bool nuloLanc, nuloPessoa;
            const QString lanc = texto(p, "LANCAMENTO", &nuloLanc);
            const QString pessoa = texto(p, "PESSOA", &nuloPessoa);
            if (nuloLanc || nuloPessoa) {
                m_vazio = true;
                return;
            }
            cond << QStringLiteral("L.dsLancamento = ") + valor(lanc)
                 << QStringLiteral("L.cdPessoa = ") + valor(pessoa);
            const QString status = texto(p, "STATUS");
            if (!status.isEmpty())
                cond << QStringLiteral("L.dsStatus = ") + valor(status);
        }
        for (const Filtro &f : b->filtros) {
            bool nulo;
            const QString v = texto(p, f.parametro, &nulo);
            if (f.teste == Teste::PrefixoAdicional) {
                cond << (nulo ? QStringLiteral("P.cdProduto IN (SELECT A.CDPRODUTO FROM "
                                               "CODADICIONAL A)")
                              : QStringLiteral("P.cdProduto IN (SELECT A.CDPRODUTO FROM "
                                               "CODADICIONAL A WHERE %1)")
                                    .arg(data::SqlDialect::likeCondition(
                                        QStringLiteral("A.CDADICIONAL"),
                                        valor(v + QLatin1Char('%')))));
                seletivo = true;
                continue;
            }
            if (nulo)
                continue;
            const QString c = QLatin1String(f.coluna ? f.coluna : "");
            switch (f.teste) {
            case Teste::Igual:
                ativo = ativo || qstrcmp(f.parametro, kAtivo.parametro) == 0;
                cond << c + QStringLiteral(" = ") + valor(v);
                seletivo = seletivo || qstrcmp(f.parametro, kAtivo.parametro) != 0;
                break;
            case Teste::Prefixo:
                // An empty prefix matches every text; saying so spares SQLite a pattern match.
                cond << (v.isEmpty()
                             ? c + QStringLiteral(" IS NOT NULL")
                             : data::SqlDialect::likeCondition(c, valor(v + QLatin1Char('%'))));
                seletivo = seletivo || !v.isEmpty();
                break;
            case Teste::Contem: {
                if (v.isEmpty()) {
                    cond << c + QStringLiteral(" IS NOT NULL");
                    break;
                }
                const data::IndiceTrigramas::Consulta q =
                    temIndice ? data::IndiceTrigramas::consultaContem(c, v)
                              : data::IndiceTrigramas::Consulta{};
                if (!q.expressao.isEmpty()) {
                    busca << q.expressao;
                    seletivo = true;
                }
                const QString like =
                    c + QStringLiteral(" LIKE ") + valor(QLatin1Char('%') + v + QLatin1Char('%'));
                if (!q.exata)
                    cond << like;
                else if (c == QLatin1String("P.nmProduto"))
                    m_semIndice << like; // what the index's answer stands for
                else
                    m_foraDoNome = true;
                textoLongo = textoLongo || v.size() >= 3;
                break;
            }
            case Teste::PrefixoCodigo: {
                if (v.isEmpty())
                    break;
                bool usaTexto = false;
                const auto faixas = faixasDoPrefixo(v, b->venda ? 0 : maiorCodigo(), &usaTexto);
                if (usaTexto || b->venda) {
                    cond << QStringLiteral("CAST(P.cdProduto AS TEXT) LIKE ") +
                                valor(v + QLatin1Char('%'));
                } else if (faixas.empty()) {
                    m_vazio = true;
                    return;
                } else {
                    cond << QStringLiteral("P.cdProduto BETWEEN ?1 AND ?2");
                    comFaixa = true;
                    seletivo = true;
                    for (const auto &[de, ate] : faixas)
                        m_segmentos.push_back({de, ate, -1});
                }
                break;
            }
            case Teste::PrefixoGrupo:
                cond << QStringLiteral("P.cdGrupo IN (SELECT GF.cdGrupo FROM Grupo GF WHERE "
                                       "GF.nmGrupo LIKE %1)")
                            .arg(valor(v + QLatin1Char('%')));
                break;
            case Teste::Similares: {
                seletivo = true;
                const QString x = valor(v);
                cond << QStringLiteral("(P.cdProduto = %1 OR P.cdProduto IN (SELECT S.CDSIMILAR "
                                       "FROM SIMILAR S WHERE S.CDPRODUTO = %1) OR P.cdProduto IN "
                                       "(SELECT S.CDPRODUTO FROM SIMILAR S WHERE S.CDSIMILAR = "
                                       "%1))")
                            .arg(x);
                break;
            }
            case Teste::PrefixoAdicional:
                break;
            }
        }
        if (!busca.isEmpty()) {
            // First: the few products the index names spare every other test. Each list asks
            // the index again: that costs less than keeping its answer in a table to share.
            const QString t = QLatin1String(data::IndiceTrigramas::kTabela);
            const QString v = valor(busca.join(QStringLiteral(" AND ")));
            m_naBusca = QStringLiteral("IN (SELECT rowid FROM %1 WHERE %1 MATCH %2)").arg(t, v);
            m_contagemBruta = QStringLiteral("SELECT count(*) FROM %1 WHERE %1 MATCH %2").arg(t, v);
            cond.prepend(QStringLiteral("P.cdProduto ") + m_naBusca);
        }
        if (!comFaixa)
            m_segmentos.push_back({});

        // With a filter that narrows the products by an index, the promotion list is read
        // from those products; otherwise from the few promotion rows.
        // The products the text index names are few and already in hand: the promotion list
        // is read from its own rows, each tested against them.
        m_textual = !busca.isEmpty() && !b->venda;
        // Counting products named by the text index needs only the code, the active flag and
        // the item type, which a narrow index holds: no row of the wide table is read.
        const QString estreito = QStringLiteral("IX_Produto_cdProduto_dsAtivo_dsTIPO_ITEM");
        const bool contaPeloIndice =
            m_textual && cond.size() == 1 + (ativo ? 1 : 0) && temIndiceProduto(estreito);
        const bool vlAtacado = atacado(texto(p, "ATACADOVAREJO"));
        // Many products holding a text are met in name order and tested by the pattern itself
        // on the name index's entry; a text of another column is tested against the index's
        // answer instead, which spares reading each product's row.
        const bool peloPadrao = !m_foraDoNome;
        // Few promotion rows are read whole, and sorted, sooner than a walk through the
        // products finds that no more of them are on promotion.
        const bool poucasPromocoes = !b->venda && maiorPromocao() <= kPoucasPromocoes;
        const auto arm = [&](Lista lista, const QString &selecao, bool contar,
                             bool comExclusao = true, bool emOrdem = false) {
            // The filters typed come first: SQLite tests the conditions in the order written,
            // and a pattern that fails spares the fixed tests on most rows.
            QStringList fixas = condicoesFixas(d, lista);
            if (!comExclusao)
                fixas.removeAt(1);
            QStringList c = cond;
            c << fixas;
            QString o = origem(d, lista, contar);
            if (lista == Lista::Promocao) {
                // With many promotions a page is read in the list's order from the products,
                // each asked for its promotion, so the merge with the catalogue stops where the
                // page ends; with few, from the promotion rows, all of them read and sorted
                // sooner than a walk through the products finds there are no more. A count or
                // a key collection reads the promotion rows from the products the text index
                // names or an index narrows, or else from the promotion rows themselves.
                QString juncao = QStringLiteral("Produto P CROSS JOIN ItePromocao IP ON");
                const bool naOrdem =
                    !contar && !poucasPromocoes && (!m_textual || (emOrdem && peloPadrao));
                if ((!contar && poucasPromocoes) || (!naOrdem && m_textual))
                    juncao = QStringLiteral("ItePromocao IP CROSS JOIN Produto P ON");
                else if (!naOrdem && !seletivo)
                    juncao = QStringLiteral("Produto P INNER JOIN ItePromocao IP ON");
                o.replace(QStringLiteral("Produto P INNER JOIN ItePromocao IP ON"), juncao);
            }
            if (m_textual) {
                const QString naBusca = QStringLiteral("P.cdProduto ") + m_naBusca;
                if (emOrdem && peloPadrao)
                    c[0] = m_semIndice.isEmpty() ? QStringLiteral("1")
                                                 : m_semIndice.join(QStringLiteral(" AND "));
                else if (lista == Lista::Promocao)
                    c[0] = QStringLiteral("+IP.cdProduto ") + m_naBusca;
                else if (emOrdem) // tested on each product met in name order
                    c[0].replace(naBusca, QLatin1Char('+') + naBusca);
                if (contar && contaPeloIndice)
                    o.replace(QStringLiteral("Produto P"),
                              QStringLiteral("Produto P INDEXED BY ") + estreito);
            }
            return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(selecao, o, c.join(QStringLiteral(" AND ")));
        };
        if (b->venda) {
            m_selecao = arm(Lista::Venda, colunasDe(d, Lista::Venda, false), false) + ordemVenda();
            m_contagem = arm(Lista::Venda, QStringLiteral("count(*)"), true);
        } else {
            QStringList ordem;
            for (const QString &o : b->ordem)
                ordem << QLatin1Char('"') + o + QLatin1Char('"');
            m_selecao = arm(Lista::Catalogo, colunasDe(d, Lista::Catalogo, vlAtacado), false) +
                        QStringLiteral(" UNION ALL ") +
                        arm(Lista::Promocao, colunasDe(d, Lista::Promocao, vlAtacado), false) +
                        QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
            // Every product found, less those on promotion, plus one row per promotion: the
            // first term is read from an index alone, without probing the promotions per row.
            m_contagem =
                QStringLiteral("SELECT T.n - R.d + R.n FROM (%1) T, (%2) R")
                    .arg(arm(Lista::Catalogo, QStringLiteral("count(*) AS n"), true, false),
                         arm(Lista::Promocao,
                             QStringLiteral("count(DISTINCT P.cdProduto) AS d, count(*) AS n"),
                             true));
            // A search no index narrows reads every product anyway. When it finds few, one pass
            // collects the keys of what it found, in order, and the rows the grid shows are
            // read by key, instead of a count and a second pass for the first page. When it
            // finds many, the first page comes quickly by itself, so the pass stops early and
            // the search is counted and paged as the others are.
            // Products named by the text index: many are paged in name order as the others
            // are, testing each against the index's answer; few are collected by key.
            if (m_textual) {
                QStringList ordem;
                for (const QString &o : b->ordem)
                    ordem << QLatin1Char('"') + o + QLatin1Char('"');
                m_paginaEmOrdem = arm(Lista::Catalogo, colunasDe(d, Lista::Catalogo, vlAtacado),
                                      false, true, true) +
                                  QStringLiteral(" UNION ALL ") +
                                  arm(Lista::Promocao, colunasDe(d, Lista::Promocao, vlAtacado),
                                      false, true, true) +
                                  QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", ")) +
                                  QStringLiteral(" LIMIT ?%1 OFFSET ?%2")
                                      .arg(m_valores.size() + 1)
                                      .arg(m_valores.size() + 2);
                // k found products read by key cost about what a page met in name order costs
                // when k is near sqrt(c n): the page passes over 100 n / k names, each tested on
                // the name index's entry (c = 4), or against the text index's answer, which is
                // gathered first (c = 10).
                const double c = peloPadrao ? 4.0 : 10.0;
                m_limiteChaves = qint64(std::sqrt(c * double(std::max<qint64>(1, maiorCodigo()))));
            }
            // One or two letters, or nothing typed, find most of the catalogue: straight to
            // the count and the first page.
            m_porChaves = !seletivo && textoLongo;
            if (m_porChaves || m_textual) {
                QStringList chaves, posicoes;
                for (const QString &o : b->ordem)
                    for (const Coluna &c : kColunas)
                        if (QString::fromUtf8(c.nome) == o)
                            chaves << expressao(c, Lista::Catalogo, vlAtacado);
                for (int i = 0; i < chaves.size(); ++i)
                    posicoes << QString::number(i + 1);
                m_colunaChave = int(chaves.size());
                chaves << QStringLiteral("P.cdProduto");
                const QString k = chaves.join(QStringLiteral(", "));
                m_chaves = arm(Lista::Catalogo, k + QStringLiteral(", NULL"), true) +
                           QStringLiteral(" UNION ALL ") +
                           arm(Lista::Promocao, k + QStringLiteral(", IP.rowid"), true) +
                           QStringLiteral(" ORDER BY ") + posicoes.join(QStringLiteral(", ")) +
                           QStringLiteral(" LIMIT %1").arg(kMaximoDeChaves + 1);
                m_linhaCatalogo = QStringLiteral("SELECT %1 FROM %2 WHERE P.cdProduto = ?1")
                                      .arg(colunasDe(d, Lista::Catalogo, vlAtacado),
                                           origem(d, Lista::Catalogo, false));
                m_linhaPromocao =
                    QStringLiteral("SELECT %1 FROM %2 WHERE P.cdProduto = ?1 AND IP.rowid = ?2")
                        .arg(colunasDe(d, Lista::Promocao, vlAtacado),
                             origem(d, Lista::Promocao, false));
            }
        }
    }

    const QStringList &colunas() const { return m_colunas; }

    SqlConsultaEmbutida sql() const
    {
        SqlConsultaEmbutida r;
        if (m_vazio)
            return r;
        r.contagem = m_contagem;
        r.pagina = m_textual ? m_paginaEmOrdem : paginada();
        r.limiteChaves = m_textual ? m_limiteChaves : -1;
        r.contagemBruta = m_contagemBruta;
        if (m_porChaves || m_textual) {
            r.chaves = m_chaves;
            r.linhaCatalogo = m_linhaCatalogo;
            r.linhaPromocao = m_linhaPromocao;
        }
        for (const Segmento &s : m_segmentos)
            r.valores << valores(s);
        return r;
    }

    qint64 conta()
    {
        if (m_vazio)
            return 0;
        if (decidePorChaves())
            return qint64(m_listaChaves.size());
        qint64 total = 0;
        for (Segmento &s : m_segmentos) {
            if (s.linhas < 0) {
                Comando c(m_conexao, m_contagem);
                c.liga(valores(s));
                s.linhas = c.passo() ? sqlite3_column_int64(c.st(), 0) : 0;
            }
            total += s.linhas;
        }
        return total;
    }

    // The first rows of the search, up to quantos. A search read by key is counted as it is
    // collected; one read in pages is not counted here: a page not filled tells the count, a
    // full one leaves it to conta(), so the grid shows its rows before the catalogue is counted.
    // True when the count is known, and then it is in total.
    bool primeiraPagina(qint64 quantos, data::ResultData &out, qint64 &total)
    {
        total = 0;
        if (m_vazio)
            return true;
        if (decidePorChaves()) {
            total = qint64(m_listaChaves.size());
            busca(0, quantos, out);
            return true;
        }
        const int n = int(m_colunas.size());
        out.reserve(int(quantos));
        qint64 lidas = 0;
        for (Segmento &s : m_segmentos) {
            const qint64 pedidas = quantos - lidas;
            Comando c(m_conexao, m_textual ? m_paginaEmOrdem : paginada());
            QVariantList v = valores(s);
            v << pedidas << qint64(0);
            c.liga(v);
            qint64 daqui = 0;
            while (daqui < pedidas && c.passo()) {
                for (int i = 0; i < n; ++i)
                    out.appendCell(valorSqlite(c.st(), i));
                ++daqui;
            }
            lidas += daqui;
            if (daqui < pedidas)
                s.linhas = daqui; // read to its end: counted
            if (lidas == quantos)
                return false;
        }
        total = lidas;
        return true;
    }

    // Appends rows [inicio, inicio + quantos) to out; quantos < 0 for every remaining row.
    void busca(qint64 inicio, qint64 quantos, data::ResultData &out)
    {
        if (m_vazio || quantos == 0)
            return;
        const bool todas = quantos < 0;
        if (!todas)
            conta(); // decides between keys and pages, and places the window
        if (m_porChaves && !todas) {
            Comando catalogo(m_conexao, m_linhaCatalogo), promocao(m_conexao, m_linhaPromocao);
            const qint64 fim = std::min<qint64>(inicio + quantos, qint64(m_listaChaves.size()));
            const int n = int(m_colunas.size());
            for (qint64 i = inicio; i < fim; ++i) {
                const auto &[codigo, promocaoLinha] = m_listaChaves[size_t(i)];
                Comando &c = promocaoLinha < 0 ? catalogo : promocao;
                c.reinicia();
                c.liga({codigo, promocaoLinha});
                if (c.passo()) {
                    for (int k = 0; k < n; ++k)
                        out.appendCell(valorSqlite(c.st(), k));
                } else { // gone since the search: keep the row count the grid was told
                    for (int k = 0; k < n; ++k)
                        out.appendCell(QVariant());
                }
            }
            return;
        }
        qint64 antes = 0;
        for (Segmento &s : m_segmentos) {
            if (!todas && antes + s.linhas <= inicio) {
                antes += s.linhas;
                continue;
            }
            const qint64 desloc = std::max<qint64>(0, inicio - antes);
            Comando c(m_conexao, todas && desloc == 0 ? m_selecao
                                 : m_textual          ? m_paginaEmOrdem
                                                      : paginada());
            QVariantList v = valores(s);
            if (!(todas && desloc == 0))
                v << (todas ? qint64(-1) : quantos) << desloc;
            c.liga(v);
            const int n = int(m_colunas.size());
            while (c.passo()) {
                for (int i = 0; i < n; ++i)
                    out.appendCell(valorSqlite(c.st(), i));
                if (!todas && --quantos == 0)
                    return;
            }
            if (s.linhas >= 0)
                antes += s.linhas;
            inicio = antes;
        }
    }

private:
    sqlite3 *db() const { return Sqlite(m_conexao).db(); }

    QString paginada() const
    {
        return m_selecao + QStringLiteral(" LIMIT ?%1 OFFSET ?%2")
                               .arg(m_valores.size() + 1)
                               .arg(m_valores.size() + 2);
    }

    QString valor(const QString &v)
    {
        m_valores << v;
        return QStringLiteral("?%1").arg(m_valores.size());
    }

    QVariantList valores(const Segmento &s) const
    {
        QVariantList v = m_valores;
        v[0] = s.de;
        v[1] = s.ate;
        return v;
    }

    // Whether the search is read by key (its keys then collected): a search no index narrows
    // and that finds few products, or one the text index names few products for.
    bool decidePorChaves()
    {
        if (m_porChaves) {
            leChaves();
            if (m_listaChaves.size() <= size_t(kMaximoDeChaves))
                return true;
            m_porChaves = false;
            m_listaChaves.clear();
        }
        // The index's own count bounds what the filters leave: few, and they are collected by
        // key at once, counted as they are collected.
        if (m_textual && !m_brutaContada) {
            Comando c(m_conexao, m_contagemBruta);
            c.liga(m_valores);
            const qint64 bruta = c.passo() ? sqlite3_column_int64(c.st(), 0) : 0;
            m_brutaContada = true;
            if (bruta <= m_limiteChaves) {
                m_porChaves = true;
                leChaves();
                return true;
            }
        }
        return false;
    }

    void leChaves()
    {
        if (m_chavesLidas)
            return;
        Comando c(m_conexao, m_chaves);
        c.liga(m_valores);
        while (c.passo())
            m_listaChaves.emplace_back(
                sqlite3_column_int64(c.st(), m_colunaChave),
                sqlite3_column_type(c.st(), m_colunaChave + 1) == SQLITE_NULL
                    ? qint64(-1)
                    : qint64(sqlite3_column_int64(c.st(), m_colunaChave + 1)));
        m_chavesLidas = true;
    }

    bool temIndiceProduto(const QString &nome) const
    {
        Comando c(m_conexao, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND "
                                            "tbl_name = 'Produto' AND name = ?1"));
        c.liga({nome});
        return c.passo();
    }

    // The highest promotion row: their number, or more after deletions.
    qint64 maiorPromocao()
    {
        Comando c(m_conexao, QStringLiteral("SELECT max(rowid) FROM ItePromocao"));
        return c.passo() ? sqlite3_column_int64(c.st(), 0) : 0;
    }

    qint64 maiorCodigo() const
    {
        Comando c(m_conexao, QStringLiteral("SELECT max(cdProduto) FROM Produto"));
        return c.passo() ? sqlite3_column_int64(c.st(), 0) : 0;
    }

    data::Connection &m_conexao;
    QStringList m_colunas;
    QVariantList m_valores;
    std::vector<Segmento> m_segmentos;
    QString m_selecao, m_contagem;
    static constexpr int kMaximoDeChaves = 16000;
    bool m_vazio = false;
    bool m_porChaves = false;
    bool m_textual = false; // the text index names the products
    qint64 m_limiteChaves = 0;
    QString m_paginaEmOrdem;
    QString m_naBusca, m_contagemBruta;
    QStringList m_semIndice;   // the patterns the text index answers exactly, as LIKE tests
    bool m_foraDoNome = false; // one of them is on a column the name index does not hold
    static constexpr qint64 kPoucasPromocoes = 2000;
    bool m_brutaContada = false;
    bool m_chavesLidas = false;
    int m_colunaChave = 0;
    QString m_chaves, m_linhaCatalogo, m_linhaPromocao;
    std::vector<std::pair<qint64, qint64>> m_listaChaves; // code, promotion row or -1
};

QString textoProcedureConsulta()
{
    QString t = QStringLiteral("ALTER PROCEDURE [dbo].[SP_CON_ESTOQUE_TOLVAN]\n"
                               "  @DSATIVO varchar(40) = NULL,\n"
                               "  @ATACADOVAREJO varchar(1) = NULL,\n"
                               "  @OPCAO varchar(40) = NULL,\n"
                               "  @CDPRODUTO varchar(40) = NULL,\n"
                               "  @NMPRODUTO varchar(40) = NULL,\n"
                               "  @DSREFERENCIA varchar(40) = NULL,\n"
                               "  @NMGRUPO varchar(40) = NULL,\n"
                               "  @NMPRODUTO2 varchar(40) = NULL,\n"
                               "  @C_BARRAS varchar(40) = NULL,\n"
                               "  @CDCODIGODIC varchar(20) = NULL,\n"
                               "  @LANCAMENTO varchar(20) = NULL,\n"
                               "  @PESSOA varchar(20) = NULL,\n"
                               "  @STATUS varchar(1) = NULL\n"
                               "AS\n"
                               "BEGIN\n"
                               "  SET NOCOUNT ON\n");
    for (const Bloco &b : blocos())
        t += blocoTsql(b);
    // Any other option answers the catalogue columns with no rows.
    t += QStringLiteral("  SELECT TOP 0 %1\n    FROM %2\nEND\n")
             .arg(colunasDe(Dialeto{true}, Lista::Catalogo, false),
                  origem(Dialeto{true}, Lista::Catalogo, false));
    return t;
}

SqlConsultaEmbutida sqlConsultaEmbutida(data::Connection &connection,
                                        const data::ProcedureParams &params)
{
    return CursorConsulta(connection, params).sql();
}

void registraProcedureConsulta()
{
    const auto procedimento = [](data::Connection &c, const data::ProcedureParams &p,
                                 data::ResultData &out) {
        CursorConsulta cursor(c, p);
        out.setColumns(cursor.colunas());
        cursor.busca(0, -1, out);
    };
    data::Connection::registerProcedure(QLatin1String(kProcedureConsulta), procedimento);
    data::Connection::registerProcedure(QStringLiteral("SP_CON_ESTOQUE_TOLVAN"), procedimento);
}

namespace {
// Linked with the workstation (the start-up calls textoProcedureConsulta above), so the
// embedded store knows the procedure before any window searches.
const bool kRegistrada = (registraProcedureConsulta(), true);
} // namespace

// ------------------------------------------------------------------ ResultadoConsulta

ResultadoConsulta::ResultadoConsulta(data::Connection &connection)
    : data::StoredProc(connection, QLatin1String(kProcedureConsulta)), m_conexao(connection)
{
    Q_UNUSED(kRegistrada);
}

ResultadoConsulta::~ResultadoConsulta() = default;

void ResultadoConsulta::setParam(const QString &name, const QVariant &value)
{
    data::StoredProc::setParam(name, value);
    const QString chave = (name.startsWith(QLatin1Char('@')) ? name.mid(1) : name).toUpper();
    for (auto &p : m_parametros)
        if (p.first == chave) {
            p.second = value;
            return;
        }
    m_parametros.append({chave, value});
}

void ResultadoConsulta::clearParams()
{
    data::StoredProc::clearParams();
    m_parametros.clear();
}

void ResultadoConsulta::open()
{
    m_cursor.reset();
    m_total = 0;
    if (m_conexao.backend() != data::Backend::Sqlite) {
        data::StoredProc::open();
        m_total = recordCount();
        return;
    }
    close();
    if (!m_conexao.isOpen())
        throw data::DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    data::Connection::runStatementHook(serverText());
    auto cursor = std::make_unique<CursorConsulta>(m_conexao, m_parametros);
    data::ResultData r;
    r.setColumns(cursor->colunas());
    qint64 total = 0;
    const bool contada = cursor->primeiraPagina(kPagina, r, total);
    setResult(std::move(r));
    m_total = contada ? int(std::min<qint64>(total, std::numeric_limits<int>::max())) : -1;
    m_cursor = std::move(cursor);
}

int ResultadoConsulta::total() const
{
    if (!isOpen())
        return 0;
    if (m_total < 0 && m_cursor)
        m_total = int(std::min<qint64>(m_cursor->conta(), std::numeric_limits<int>::max()));
    return std::max(m_total, recordCount());
}

void ResultadoConsulta::buscaMais(int linhas)
{
    if (!temMais() || !m_cursor || linhas <= 0)
        return;
    total(); // the rows past the first page are placed by the count
    if (!temMais())
        return;
    m_cursor->busca(recordCount(), linhas, m_data);
}

void ResultadoConsulta::buscaAte(int linha)
{
    if (linha >= recordCount())
        buscaMais(linha + 1 - recordCount());
}

} // namespace trevalia
