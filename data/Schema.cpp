#include "data/Schema.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/IndiceTrigramas.h"
#include "data/SqlDialect.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>
#include <vector>

namespace data {

namespace {

enum class Kind { Integer, Float, Text, Date, Blob, Bit };

struct Column
{
    const char *name;
    Kind kind;
    int width = 0; // texts: 0 = unlimited memo
};

Column I(const char *n)
{
    return {n, Kind::Integer};
}
Column F(const char *n)
{
    return {n, Kind::Float};
}
Column T(const char *n, int w)
{
    return {n, Kind::Text, w};
}
Column Memo(const char *n)
{
    return {n, Kind::Text, 0};
}
Column D(const char *n)
{
    return {n, Kind::Date};
}
Column Bin(const char *n)
{
    return {n, Kind::Blob};
}
Column Bit(const char *n)
{
    return {n, Kind::Bit};
}

// Movement key shared by Lancto and everything hanging from it.
constexpr const char *kMovementKey = "dsLancamento, cdPessoa, dsStatus";

struct Table
{
    const char *name;
    std::vector<Column> columns;
    const char *primaryKey = nullptr;
    // Items and instalments belong to their movement: deleting the movement (as a change of a
    // stored operation does) must take them along. Cash entries are deleted explicitly.
    bool cascadeFromLancto = false;
};

struct Index
{
    const char *table;
    const char *columns;
};

const std::vector<Table> &tables()
{
    static const std::vector<Table> t = {
        // People and their registrations
        {"Pessoa",
         {I("cdPessoa"), T("nmPessoa", 60), T("Ser", 1), T("dsAtivo", 1), D("dtCadastro"),
          D("dtAlteracao"), T("dsUsuario", 20), T("dsTipoRecebimento", 30), T("Existir", 10),
          Memo("dsMemo"), T("dsHomePage", 100), T("dsEmail", 100), T("dsEmailNFe", 100),
          F("vlComissao")},
         "cdPessoa"},
        {"Cliente",
         {I("cdPessoa"),
          I("cdCodigo"),
          T("dsPublicoPrivado", 1),
          T("dsExcluir", 1),
          F("dsLimCredito"),
          I("nrDiaVenc"),
          I("nrDiaVenc2"),
          I("cdRegiao"),
          I("cdPessoa_1"),
          T("dsRestricao", 1),
          T("dsMotivo", 100),
          T("dsAtacado", 1),
          T("dsLocalizacao", 100),
          T("dsPreVenda", 40),
          F("vlDescVista"),
          F("vlDescPrazo"),
          T("dsVista", 1),
          T("nrCartao", 30),
          T("dsInscricaoMunicipal", 20),
          T("DSISENTO", 1),
          T("dsContrato", 30),
          D("dtInicio"),
          D("dtFim"),
          I("nrVisitas"),
          T("tpStatus", 1),
          Memo("dsEquipamentos"),
          I("nrRamais"),
          Memo("dsOutros"),
          I("cdTecnico"),
          I("nrObjeto")},
         "cdPessoa"},
        {"P_Fisica",
         {I("cdPessoa"), T("dsCpf", 14), T("dsIdentidade", 20), D("dtNascimento"),
          T("dsNaturalidade", 60), T("dsInscricaoEstadual", 20)},
         "cdPessoa"},
        {"P_Juridica",
         {I("cdPessoa"), T("CGC", 18), T("dsInscricaoEstadual", 20), T("nmRazao", 60),
          T("nmContato", 60), T("dsTelefContato", 15), T("dsRamalContato", 10)},
         "cdPessoa"},
        {"Endereco",
         {I("cdPessoa"), I("cdEndereco"), T("nmLogradouro", 60), T("nrNumero", 10),
          T("dsComplemento", 60), T("dsBairro", 40), T("dsCidade", 40), I("cdMunicipio"),
          T("dsUf", 2), T("dsCep", 9)},
         "cdPessoa"},
        {"Telefone",
         {I("cdTelefone"), I("cdPessoa"), T("nmTelefone", 15), T("dsRamal", 10),
          T("dsTelefone", 20)},
         "cdTelefone"},
        {"Funcionario", {I("cdPessoa"), I("cdCargo")}, "cdPessoa"},
        {"Cargo", {I("cdCargo"), T("nmCargo", 40)}, "cdCargo"},
        {"Fornecedor", {I("cdPessoa"), T("dsFlag", 1)}, "cdPessoa"},
        {"TpCliente", {I("cdCodigo"), T("nmTipo", 40)}, "cdCodigo"},
        {"Regiao", {I("cdRegiao"), T("dsRegiao", 40)}, "cdRegiao"},
        {"Municipio", {I("cdMunicipio"), T("dsMunicipio", 60), T("dsUf", 2)}, "cdMunicipio"},
        {"Estado", {T("dsUf", 2)}, "dsUf"},
        {"Objeto", {I("nrObjeto"), T("dsModelo", 60), I("cdPessoa")}, "nrObjeto"},
        {"Chamado",
         {I("cdChamado"), T("dsStatus", 1), T("dsTipo", 1), D("dtData"), T("hrmarcada", 8),
          Memo("dsCausa"), T("dsContato", 60), I("cdPessoa"), I("cdPessoa_1")},
         "cdChamado"},
        {"itePreco", {I("cdPessoa"), I("cdProduto"), F("vlPreco"), F("vlAtacado")}},
        {"PESSOA_ALT_SPED",
         {I("cdPessoa"), D("dtAlteracao"), I("nrCampo"), T("dsConteudoAnterior", 255)}},

        // Users, permissions and cash shifts
        {"Senha", {T("dsNome", 20), T("dsSenha", 6), I("cdPessoa")}, "dsNome"},
        // nrTag is text; the login compares it with a number, which the text affinity of
        // the embedded store and the implicit conversion of SQL Server both accept.
        {"Permissao",
         {T("dsNome", 20), T("dsSenha", 6), T("nrTag", 10), T("dsIncluir", 1), T("dsAlterar", 1),
          T("dsExcluir", 1), T("dsVisualizar", 1), T("dsImprimir", 1), T("dsBaixa", 1)}},
        {"AbreCupom", {I("cdPessoa"), D("dtCaixa"), I("cdTurno"), T("dsStatus", 1)}},

        // Store configuration: one row. Every column is read by name from Select *, so all
        // of them must exist even where this program ignores the value.
        {"Configuracao",
         {T("nmEmpresa", 60),
          T("dsEndereco", 60),
          T("dsCidade", 40),
          T("dsCgc", 18),
          T("dsInscricao", 20),
          T("dsMenPromocional", 200),
          T("dsPrazoOrcamento", 30),
          F("dsPorcDesconto"),
          T("dsBloqEstqNegativo", 1),
          T("Campo_19", 50),
          T("CAMPO_18", 2),
          T("CAMPO_25", 2),
          Bit("livraria"),
          F("nrLimiteCredito"),
          I("dsDiasAtrazo"),
          T("Campo_7", 20),
          F("nrJurosDia"),
          T("dsEscolheProduto", 1),
          T("dsMudaPreco", 1),
          T("ImpPreVenda", 1),
          T("dsSenha1", 6),
          T("dsBloqAtrazo", 1),
          T("dsChequeDev", 1),
          T("dsBloqLimite", 1),
          T("dsImprimePedido", 1),
          T("dsAIDF", 20)}},

        // Products
        {"Grupo", {I("cdGrupo"), T("nmGrupo", 40)}, "cdGrupo"},
        {"Unidade", {T("dsUnidade", 6), Bit("fracionado")}, "dsUnidade"},
        {"Produto",
         {I("cdProduto"),
          T("nmProduto", 60),
          T("cdFabricante", 20),
          T("dsReferencia", 30),
          T("cdCodigoDic", 20),
          F("vlPreco"),
          F("vlAtacado"),
          F("vlCompra"),
          F("nrIpi"),
          F("nrIcms"),
          F("nrFrete"),
          F("nrQtdReal"),
          F("nrQtdContab"),
          T("dsUnidade", 6),
          T("dsEmbalagem", 20),
          F("nrPeso"),
          T("dsPrateleira", 20),
          I("cdGrupo"),
          I("cdPessoa"),
          I("cdPessoa_1"),
          T("dsAtivo", 1),
          T("dsTIPO_ITEM", 2),
          T("dsCFOPD", 5),
          T("dsCFOPF", 5),
          Memo("dsEspecificacao"),
          T("DSPROMOCAO", 1),
          T("DSPROMOCAOVAREJO", 1),
          F("NRQTDPROMOCAO")},
         "cdProduto"},
        {"ItePromocao", {I("cdProduto"), T("dsPromocao", 1), F("vlPreco"), F("vlAtacado")}},
        {"SIMILAR", {I("CDPRODUTO"), I("CDSIMILAR")}},
        {"CODADICIONAL", {I("CDPRODUTO"), T("CDADICIONAL", 30)}},

        // Movements, their items and money
        {"Lancto",
         {T("dsLancamento", 15),
          I("cdPessoa"),
          T("dsStatus", 1),
          I("cdTipo"),
          D("dtEmissao"),
          D("Dt_Efefiva_E_S"),
          I("nrParcelas"),
          F("vlValor"),
          F("vlvalorProd"),
          F("vlDesconto"),
          F("vlAcrescimo"),
          F("vlFrete"),
          T("nrFrete", 10),
          T("dsUf", 2),
          F("nrBaseCalculoIcms"),
          F("nrValorIcms"),
          F("nrBaseIcmsSub"),
          F("nrIcmsSub"),
          F("nrAliquotaIcms"),
          F("vlIpi_Nota"),
          F("vlDesPAcessorias"),
          T("CFOP_Estendido", 10),
          T("dsCFOP", 10),
          T("AIDF", 20),
          T("dsSerie", 5),
          T("Codigo_Municipio", 10),
          T("dsEmitente", 1),
          I("cdComissao"),
          F("vlComissao"),
          Memo("dsObs"),
          I("dsFlag"),
          T("dsModelo", 2),
          T("dsCancelado", 1),
          T("dsLancamento_1", 15)},
         kMovementKey},
        {"IteLcto",
         {T("dsLancamento", 15), I("cdPessoa"), T("dsStatus", 1), I("cdIteLcto"), I("cdProduto"),
          I("nrNumeroItem"), F("nrQtd"), F("vlUnitario"), F("vlUnitario_Desc"),
          F("vlUnitario_Bruto"), F("nrValorDesconto"), F("nrAliquotaIpi"), F("nrValorIpi"),
          F("nrAliquotaIcms"), F("nrBaseCalculoIcms"), F("nrBaseIcmsSub"), T("CFOP_Estendido", 10),
          T("dsCancelado", 1)},
         nullptr,
         true},
        {"Caixa",
         {T("dsLancamento", 15), I("cdPessoa"), T("dsStatus", 1), D("dtEfetiva"), D("dtData"),
          I("cdPessoa_1"), F("vlValor"), T("dsDeb_Cred", 1), T("dsExtenso", 30), T("dsCaixa", 60),
          I("cdTurno")}},
        {"Parcela",
         {T("dsLancamento", 15), I("cdPessoa"), T("dsStatus", 1), I("nrParcelas"),
          T("dsDocumento", 20), F("vlValor"), D("dtVencimento"), F("vlAmortizado"),
          D("dtPagamento"), F("vlAcrescimo"), F("vlDesconto"), T("dsObservacao", 255)},
         nullptr,
         true},
        {"Sequencial", {I("cdCodigo"), I("nrGarantia"), T("dsAtivo", 1)}, "cdCodigo"},
        {"LogEventos",
         {D("dtEvento"), T("hrEvento", 8), T("dsEvento", 50), T("dsLancamento", 12),
          T("dsDocumento", 12), F("vlValor"), I("cdUsuario"), T("cdOpcao", 5)}},

        // Pre-sales and purchase orders
        {"Orcamento",
         {I("nrOrcamento"), I("cdPessoa"), D("dtEmissao"), F("vlValor"), F("nrDesconto")},
         "nrOrcamento"},
        {"iteOrcamento", {I("nrOrcamento"), I("cdProduto"), F("nrQtd"), F("vlPreco")}},
        {"PedidoCompra",
         {I("nrLancto"), I("cdPessoa"), D("dtEmissao"), D("dtChegada"), T("dsFormaPgto", 30),
          I("cdPessoa_1"), T("ds_Frete", 10), I("cdTransp"), F("nrDesconto"), Memo("dsObs")},
         "nrLancto"},
        {"ItePedComp",
         {I("nrLancto"), I("cdProduto"), F("NrQtd"), F("vlUnitario"), F("nrIcms"), F("nrFrete"),
          F("nrIpi"), T("dsReferForn", 30), F("nrQtdChegada")}},
        {"LivroPedido", {I("nrLancto"), I("nrOrcamento"), I("cdProduto")}},

        // Self-update store. The insert is positional: these four columns, in this order.
        {"ProgramasVelbrix",
         {I("cdSistema"), T("nrVersao", 20), Bin("dsBinary"), I("Flag")},
         "cdSistema"},
    };
    return t;
}

// Searches run on every keystroke and the joins of movements and their items.
const std::vector<Index> &indexes()
{
    static const std::vector<Index> i = {
        {"Pessoa", "nmPessoa"},
        {"Pessoa", "Ser"},
        {"Telefone", "cdPessoa"},
        {"Chamado", "cdPessoa"},
        {"Objeto", "cdPessoa"},
        {"itePreco", "cdPessoa, cdProduto"},
        {"PESSOA_ALT_SPED", "cdPessoa, dtAlteracao, nrCampo"},
        {"Permissao", "dsNome"},
        {"AbreCupom", "cdPessoa, dtCaixa"},
        {"Municipio", "dsUf"},
        // The product search orders by these columns and then by code, and counts what it
        // found from the index alone: hence the code, active flag and fiscal type in them.
        {"Produto", "nmProduto, cdProduto, dsAtivo, dsTIPO_ITEM"},
        {"Produto", "dsReferencia, cdProduto, dsAtivo, dsTIPO_ITEM"},
        {"Produto", "cdFabricante"},
        {"Produto", "cdCodigoDic, cdProduto, dsAtivo, dsTIPO_ITEM"},
        {"Produto", "cdProduto, dsAtivo, dsTIPO_ITEM"},
        {"Produto", "cdPessoa_1"},
        {"ItePromocao", "cdProduto"},
        {"SIMILAR", "CDPRODUTO"},
        {"SIMILAR", "CDSIMILAR"},
        {"CODADICIONAL", "CDADICIONAL"},
        {"CODADICIONAL", "CDPRODUTO"},
        {"Lancto", "cdPessoa"},
        {"Lancto", "dtEmissao"},
        {"IteLcto", "dsLancamento, cdPessoa, dsStatus"},
        {"IteLcto", "cdProduto"},
        {"Caixa", "dsLancamento, cdPessoa, dsStatus"},
        {"Parcela", "dsLancamento, cdPessoa, dsStatus"},
        {"iteOrcamento", "nrOrcamento, cdProduto"},
        {"ItePedComp", "nrLancto, cdProduto"},
        {"LivroPedido", "nrOrcamento, cdProduto"},
    };
    return i;
}

// The customer register's list and searches at a store's size. Kept apart from the indexes
// above: stores made before them get them when opened (ensureRegisterIndexes).
const std::vector<Index> &registerIndexes()
{
    static const std::vector<Index> i = {
        // Every customer in name order from the index alone, with the flags the filters read;
        // the code right after the name gives the people lists, ordered by name and code, the
        // order they ask for without a sort.
        {"Pessoa", "nmPessoa, cdPessoa, Ser, Existir, dsAtivo"},
        // Whether a person is physical or juridical, read from a narrow index.
        {"P_Fisica", "cdPessoa"},
        {"P_Juridica", "cdPessoa"},
        {"Pessoa", "dsEmail"},
        {"Endereco", "nmLogradouro"},
        {"Endereco", "dsBairro, dsUf"},
        {"Endereco", "dsCidade"},
        {"Endereco", "dsUf"},
        {"Telefone", "nmTelefone"},
        // The phone search asks, customer by customer in name order, for a matching number.
        {"Telefone", "cdPessoa, nmTelefone"},
        {"P_Fisica", "dsCpf"},
        {"P_Fisica", "dsNaturalidade"},
        {"P_Juridica", "CGC"},
        {"P_Juridica", "nmRazao"},
        {"P_Juridica", "nmContato"},
    };
    return i;
}

} // namespace

int columnWidth(const QString &table, const QString &column)
{
    for (const Table &t : tables())
        if (table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            for (const Column &c : t.columns)
                if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                    return c.kind == Kind::Text ? c.width : 0;
    return 0;
}

namespace {

QString indexName(const Index &index)
{
    QString cols = QString::fromLatin1(index.columns);
    cols.remove(QLatin1Char(' '));
    cols.replace(QLatin1Char(','), QLatin1Char('_'));
    return QStringLiteral("IX_%1_%2").arg(QLatin1String(index.table), cols);
}

bool inPrimaryKey(const Table &t, const char *column)
{
    if (!t.primaryKey)
        return false;
    const QStringList keys = QString::fromLatin1(t.primaryKey).split(QLatin1Char(','));
    for (const QString &k : keys)
        if (k.trimmed() == QLatin1String(column))
            return true;
    return false;
}

QString sqliteType(const Column &c)
{
    switch (c.kind) {
    case Kind::Integer:
    case Kind::Bit:
        return QStringLiteral("INTEGER");
    case Kind::Float:
        return QStringLiteral("REAL");
    case Kind::Text:
        // Comparisons follow the server's case-insensitive, accent-sensitive collation (a flag
        // 'x' matches 'X', "joão" matches "JOÃO"), and indexes with it serve LIKE 'abc%'.
        return QStringLiteral("TEXT COLLATE ") + QLatin1String(SqlDialect::kCollation);
    case Kind::Date:
        return QStringLiteral("TEXT"); // ISO 'yyyy-mm-dd[ hh:mm:ss]', sorts as dates
    case Kind::Blob:
        return QStringLiteral("BLOB");
    }
    return QString();
}

QString sqlServerType(const Column &c)
{
    switch (c.kind) {
    case Kind::Integer:
        return QStringLiteral("INT");
    case Kind::Bit:
        return QStringLiteral("BIT");
    case Kind::Float:
        return QStringLiteral("FLOAT");
    case Kind::Text:
        return c.width > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.width)
                           : QStringLiteral("VARCHAR(MAX)");
    case Kind::Date:
        return QStringLiteral("DATETIME");
    case Kind::Blob:
        return QStringLiteral("VARBINARY(MAX)");
    }
    return QString();
}

QString createTable(const Table &t, bool sqlServer)
{
    const auto quote = [sqlServer](const QString &name) {
        return sqlServer ? QStringLiteral("[%1]").arg(name) : name;
    };
    QStringList parts;
    for (const Column &c : t.columns) {
        QString line =
            QStringLiteral("    %1 %2")
                .arg(quote(QLatin1String(c.name)), sqlServer ? sqlServerType(c) : sqliteType(c));
        if (inPrimaryKey(t, c.name))
            line += QStringLiteral(" NOT NULL");
        parts << line;
    }
    if (t.primaryKey)
        parts << QStringLiteral("    CONSTRAINT %1 PRIMARY KEY (%2)")
                     .arg(quote(QStringLiteral("PK_") + QLatin1String(t.name)),
                          QLatin1String(t.primaryKey));
    if (t.cascadeFromLancto)
        parts << QStringLiteral("    CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%2) "
                                "ON DELETE CASCADE")
                     .arg(quote(QStringLiteral("FK_%1_Lancto").arg(QLatin1String(t.name))),
                          QLatin1String(kMovementKey),
                          sqlServer ? QStringLiteral("[dbo].[Lancto]") : QStringLiteral("Lancto"));
    const QString table =
        sqlServer ? QStringLiteral("[dbo].[%1]").arg(QLatin1String(t.name)) : QLatin1String(t.name);
    return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(table, parts.join(QStringLiteral(",\n")));
}

QString createIndex(const Index &i, bool sqlServer)
{
    const QString table = sqlServer ? QStringLiteral("[dbo].[%1]").arg(QLatin1String(i.table))
                                    : QLatin1String(i.table);
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(indexName(i), table, QLatin1String(i.columns));
}

// Placeholder body: the program replaces it with ALTER PROCEDURE every time it starts.
const char *kSearchProcedure = R"(CREATE PROCEDURE [dbo].[SP_CON_ESTOQUE_TOLVAN]
    @DSATIVO varchar(40) = NULL,
    @ATACADOVAREJO varchar(1) = NULL,
    @OPCAO varchar(40) = NULL,
    @CDPRODUTO varchar(40) = NULL,
    @NMPRODUTO varchar(40) = NULL,
    @DSREFERENCIA varchar(40) = NULL,
    @NMGRUPO varchar(40) = NULL,
    @NMPRODUTO2 varchar(40) = NULL,
    @C_BARRAS varchar(40) = NULL,
    @CDCODIGODIC varchar(20) = NULL,
    @LANCAMENTO varchar(20) = NULL,
    @PESSOA varchar(20) = NULL,
    @STATUS varchar(1) = NULL
AS
BEGIN
    SET NOCOUNT ON
    SELECT 1 AS X
END)";

QStringList sqlServerBatches()
{
    QStringList batches;
    for (const Table &t : tables())
        batches << createTable(t, true);
    for (const Index &i : indexes())
        batches << createIndex(i, true);
    for (const Index &i : registerIndexes())
        batches << createIndex(i, true);
    batches << QString::fromUtf8(kSearchProcedure);
    return batches;
}

// ------------------------------------------------------------------ upgrading a store file

// A failed statement of the upgrade, with SQLite's result code.
struct FalhaSqlite : DbError
{
    FalhaSqlite(sqlite3 *db, int rc) : DbError(QString::fromUtf8(sqlite3_errmsg(db))), codigo(rc) {}
    int codigo;
};

// Runs a statement with its values bound in order (a null QString binds NULL) and returns its
// rows as texts.
QList<QStringList> roda(sqlite3 *db, const QString &sql, const QStringList &valores = {})
{
    sqlite3_stmt *st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (const int rc = sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr);
        rc != SQLITE_OK)
        throw FalhaSqlite(db, rc);
    for (int i = 0; i < valores.size(); ++i) {
        const QByteArray v = valores.at(i).toUtf8();
        if (valores.at(i).isNull())
            sqlite3_bind_null(st, i + 1);
        else
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    QList<QStringList> r;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList linha;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            linha << (t ? QString::fromUtf8(t, sqlite3_column_bytes(st, i)) : QString());
        }
        r << linha;
    }
    if (rc != SQLITE_DONE) {
        const FalhaSqlite falha(db, rc);
        sqlite3_finalize(st);
        throw falha;
    }
    sqlite3_finalize(st);
    return r;
}

QString nomeSql(const QString &nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

const QRegularExpression &colacaoAntiga()
{
    static const QRegularExpression re(QStringLiteral("\\bCOLLATE\\s+(\"?)NOCASE\\1(?!\\w)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString comColacaoNova(QString sql)
{
    return sql.replace(colacaoAntiga(),
                       QStringLiteral("COLLATE ") + QLatin1String(SqlDialect::kCollation));
}

// Tables (name and CREATE text) whose text columns still compare with NOCASE.
QList<QStringList> tabelasAntigas(sqlite3 *db)
{
    QList<QStringList> r;
    for (const QStringList &t :
         roda(db, QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND "
                                 "substr(name, 1, 7) <> 'sqlite_'")))
        if (t.value(1).contains(colacaoAntiga()))
            r << t;
    return r;
}

// One table copied into a new one declared with CI_AS, which takes its name, its indexes and
// triggers. False, with nothing changed, when its rows do not fit the new collation: a key
// that held "JOÃO" and "joão" as two values cannot hold them as one.
bool recriaTabela(sqlite3 *db, const QString &nome, const QString &sql)
{
    static const QRegularExpression cabecalho(
        QStringLiteral(
            "^\\s*CREATE\\s+TABLE\\s+(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|[^\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString nova = QStringLiteral("trevalia_ci_as_") + nome;
    QString criacao = comColacaoNova(sql);
    const auto m = cabecalho.match(criacao);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("Tabela %1 com definição inesperada.").arg(nome));
    criacao.replace(m.capturedStart(1), m.capturedLength(1), nomeSql(nova));
    const QList<QStringList> dependentes =
        roda(db,
             QStringLiteral("SELECT sql FROM sqlite_schema WHERE tbl_name = ? AND type IN "
                            "('index', 'trigger') AND sql IS NOT NULL"),
             {nome});
    roda(db, QStringLiteral("SAVEPOINT recria"));
    try {
        roda(db, criacao);
        roda(db,
             QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(nomeSql(nova), nomeSql(nome)));
        roda(db, QStringLiteral("DROP TABLE %1").arg(nomeSql(nome)));
        roda(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(nomeSql(nova), nomeSql(nome)));
        for (const QStringList &d : dependentes)
            roda(db, comColacaoNova(d.value(0)));
    } catch (const FalhaSqlite &falha) {
        roda(db, QStringLiteral("ROLLBACK TO recria"));
        roda(db, QStringLiteral("RELEASE recria"));
        if ((falha.codigo & 0xFF) == SQLITE_CONSTRAINT)
            return false;
        throw;
    }
    roda(db, QStringLiteral("RELEASE recria"));
    return true;
}

// A table the rebuild found impossible is remembered in the store file, with two of its rows
// whose values in one unique key the new comparison takes for one. While those two rows still
// collide the rebuild would fail again, so an opening does not try it: only a change of those
// rows (deleted, or a key value changed) sends the next opening back to it. New rows cannot
// undo a collision. The table is the embedded store's own; the server's stores compare alike
// from the start and never need it.
constexpr char kRecusas[] = "trevalia_colacao_recusada";

bool haTabela(sqlite3 *db, const QString &nome)
{
    return !roda(db,
                 QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?"),
                 {nome})
                .isEmpty();
}

bool temRecusas(sqlite3 *db)
{
    return haTabela(db, QLatin1String(kRecusas));
}

// The table's rebuild is no longer known to be impossible.
void esqueceRecusa(sqlite3 *db, const QString &tabela)
{
    if (temRecusas(db))
        roda(db,
             QStringLiteral("DELETE FROM %1 WHERE nome_tabela = ?").arg(QLatin1String(kRecusas)),
             {tabela});
}

// The columns of a unique index, each with the comparison it will have once its table is
// rebuilt (NOCASE becomes CI_AS). Empty for an index on expressions.
QList<QPair<QString, QString>> colunasDaChave(sqlite3 *db, const QString &indice)
{
    QList<QPair<QString, QString>> r;
    for (const QStringList &c :
         roda(db,
              QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER "
                             "BY seqno"),
              {indice})) {
        if (c.value(0).isNull())
            return {};
        const bool antiga = c.value(1).compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
        r.append(
            {nomeSql(c.value(0)), antiga ? QLatin1String(SqlDialect::kCollation) : c.value(1)});
    }
    return r;
}

// Whether the rebuild of a table was found impossible and the two rows that made it so still
// collide. A row id is only a place to look: whatever rows are there now are compared.
bool recusaVale(sqlite3 *db, const QString &tabela)
{
    try {
        const QList<QStringList> r =
            roda(db,
                 QStringLiteral("SELECT indice, linha_a, linha_b FROM %1 WHERE nome_tabela = ?")
                     .arg(QLatin1String(kRecusas)),
                 {tabela});
        if (r.isEmpty())
            return false;
        QStringList iguais;
        for (const auto &[coluna, colacao] : colunasDaChave(db, r.first().value(0)))
            iguais << QStringLiteral("a.%1 = b.%1 COLLATE %2").arg(coluna, colacao);
        return !iguais.isEmpty() &&
               !roda(db,
                     QStringLiteral("SELECT 1 FROM %1 a, %1 b WHERE a.rowid = ? AND b.rowid = ? "
                                    "AND a.rowid <> b.rowid AND %2")
                         .arg(nomeSql(tabela), iguais.join(QStringLiteral(" AND "))),
                     {r.first().value(1), r.first().value(2)})
                    .isEmpty();
    } catch (const FalhaSqlite &) {
        return false; // a table without row ids, say: tried again at every opening
    }
}

// Remembers why the rebuild of a table failed: two rows colliding in one of its unique keys
// (NULLs never collide). Nothing is remembered when no such pair is found (a key on
// expressions, or one that holds for part of the rows): the next opening then tries again.
void lembraRecusa(sqlite3 *db, const QString &tabela)
{
    const QString recusas = QLatin1String(kRecusas);
    try {
        for (const QStringList &i :
             roda(db,
                  QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND "
                                 "partial = 0"),
                  {tabela})) {
            QStringList colunas, naoNulas;
            for (const auto &[coluna, colacao] : colunasDaChave(db, i.value(0))) {
                colunas << QStringLiteral("%1 COLLATE %2").arg(coluna, colacao);
                naoNulas << coluna + QStringLiteral(" IS NOT NULL");
            }
            if (colunas.isEmpty())
                continue;
            // Sorted, not the table joined with itself: no index orders it the new way yet.
            const QList<QStringList> par = roda(
                db, QStringLiteral("SELECT min(rowid), max(rowid) FROM %1 WHERE %2 GROUP BY %3 "
                                   "HAVING count(*) > 1 LIMIT 1")
                        .arg(nomeSql(tabela), naoNulas.join(QStringLiteral(" AND ")),
                             colunas.join(QStringLiteral(", "))));
            if (par.isEmpty())
                continue;
            roda(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (nome_tabela TEXT PRIMARY "
                                    "KEY, indice TEXT NOT NULL, linha_a INTEGER NOT NULL, "
                                    "linha_b INTEGER NOT NULL)")
                         .arg(recusas));
            roda(db,
                 QStringLiteral("INSERT OR REPLACE INTO %1 (nome_tabela, indice, linha_a, "
                                "linha_b) VALUES (?, ?, ?, ?)")
                     .arg(recusas),
                 {tabela, i.value(0), par.first().value(0), par.first().value(1)});
            return;
        }
    } catch (const FalhaSqlite &) {
        // a table without row ids, say: nothing remembered
    }
    esqueceRecusa(db, tabela);
}

// The tables still declared with NOCASE whose rebuild is not known to be impossible.
QList<QStringList> tabelasPorRecriar(sqlite3 *db)
{
    QList<QStringList> r = tabelasAntigas(db);
    if (!r.isEmpty() && temRecusas(db))
        r.removeIf([db](const QStringList &t) { return recusaVale(db, t.value(0)); });
    return r;
}

} // namespace

QStringList sqliteSchema()
{
    QStringList statements;
    for (const Table &t : tables())
        statements << createTable(t, false);
    for (const Index &i : indexes())
        statements << createIndex(i, false);
    for (const Index &i : registerIndexes())
        statements << createIndex(i, false);
    return statements;
}

QString sqlServerSchema()
{
    // Text comparisons of the program assume a case-insensitive collation, as the stores have.
    QString script = QStringLiteral(
        "-- Trevalia store tables, for sqlcmd on an empty database with a case-insensitive\n"
        "-- collation (for example Latin1_General_CI_AS).\n"
        "SET ANSI_NULLS ON\nGO\nSET QUOTED_IDENTIFIER ON\nGO\n\n");
    for (const QString &batch : sqlServerBatches())
        script += batch + QStringLiteral("\nGO\n\n");
    return script;
}

void createSchema(Connection &connection)
{
    const QStringList statements = connection.backend() == Backend::Sqlite
                                       ? sqliteSchema() + IndiceTrigramas::esquema()
                                       : sqlServerBatches();
    QSqlQuery q(connection.database());
    for (const QString &sql : statements) {
        if (!q.exec(sql)) {
            QString msg = q.lastError().databaseText().trimmed();
            if (msg.isEmpty())
                msg = q.lastError().text().trimmed();
            throw DbError(msg);
        }
    }
}

namespace {

void atualizaColacao(sqlite3 *db);

// Creates the register's indexes a store made before them lacks. A store another workstation is
// writing to just now gets them on a later opening: the program works without them, only
// slower.
void ensureRegisterIndexes(sqlite3 *db)
{
    // One read of the store's index names, at every opening.
    const auto faltam = [db] {
        QSet<QString> existentes;
        for (const QStringList &l :
             roda(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index'")))
            existentes.insert(l.value(0));
        QList<const Index *> r;
        for (const Index &i : registerIndexes())
            if (!existentes.contains(indexName(i)))
                r << &i;
        return r;
    };
    if (faltam().isEmpty())
        return;
    // An index an earlier version made and a wider one replaced stays: a station not updated
    // yet would only make it again.
    try {
        roda(db, QStringLiteral("BEGIN IMMEDIATE"));
        // Again under the write lock: another station may have made them meanwhile.
        QStringList novos;
        for (const Index *i : faltam()) {
            roda(db, createIndex(*i, false));
            novos << indexName(*i);
        }
        // A store the planner has statistics for gets them for its new indexes too, or the
        // planner would weigh them blindly against the others.
        const bool estatisticas = haTabela(db, QStringLiteral("sqlite_stat1"));
        if (estatisticas)
            for (const QString &nome : novos)
                roda(db, QStringLiteral("ANALYZE %1").arg(nome));
        roda(db, QStringLiteral("COMMIT"));
    } catch (const FalhaSqlite &) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// The search index of the product texts, on a store made before it existed.
void criaIndiceDeBusca(sqlite3 *db)
{
    if (IndiceTrigramas::existe(db))
        return;
    roda(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        IndiceTrigramas::criaSeFaltar(db); // checks again under the write lock
        roda(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

void upgradeStore(Connection &connection)
{
    auto *db = static_cast<sqlite3 *>(connection.sqliteHandle());
    if (!db)
        return;
    atualizaColacao(db);
    ensureRegisterIndexes(db);
    criaIndiceDeBusca(db);
}

namespace {

void atualizaColacao(sqlite3 *db)
{
    if (tabelasPorRecriar(db).isEmpty())
        return;
    // Dropping a parent table must not cascade to its items; renaming the copy must not trip
    // over a view or trigger that still names the dropped table.
    roda(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
    roda(db, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    roda(db, QStringLiteral("BEGIN IMMEDIATE"));
    bool recriou = false;
    try {
        // Again under the write lock: another workstation may have upgraded it meanwhile.
        const QList<QStringList> tabelas = tabelasPorRecriar(db);
        const bool estatisticas = haTabela(db, QStringLiteral("sqlite_stat1"));
        for (const QStringList &t : tabelas) {
            // The planner's statistics go with the dropped table; the rows are the same.
            const QString estatisticasDaTabela =
                QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1 WHERE tbl = ?");
            const QList<QStringList> stat =
                estatisticas ? roda(db, estatisticasDaTabela, {t.value(0)}) : QList<QStringList>();
            if (!recriaTabela(db, t.value(0), t.value(1))) {
                lembraRecusa(db, t.value(0));
                continue;
            }
            recriou = true;
            esqueceRecusa(db, t.value(0));
            if (stat.isEmpty())
                continue;
            roda(db, QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl = ?"), {t.value(0)});
            for (const QStringList &e : stat)
                roda(db, QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?,?,?)"),
                     e);
        }
        // Nothing left refused: the store keeps no trace of it.
        if (temRecusas(db) &&
            roda(db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(kRecusas)))
                .isEmpty())
            roda(db, QStringLiteral("DROP TABLE %1").arg(QLatin1String(kRecusas)));
        roda(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
        throw;
    }
    roda(db, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    if (recriou)
        roda(db, QStringLiteral("ANALYZE sqlite_schema")); // the statistics back in the planner
}

} // namespace

} // namespace data
