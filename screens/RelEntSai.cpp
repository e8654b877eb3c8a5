/*
 * Builds the outgoing movements report. sqlRelatorioSaidas composes a two-part UNION ALL
 * statement, and carrega runs it once. carrega folds consecutive rows with the same movement
 * number, status letter and customer into one MovimentoSaida, whose ItemSaida lines point back at
 * it, and adds up every total in the same pass. relatorio then lays out its bands in millimetres
 * over that shared DadosSaidas, grouping on the same three fields so that each group is one
 * movement. carrega has to run before relatorio for the data and the summary figures to match the
 * filter. Preview either passes the object to a presentation installed through defineApresentacao
 * or opens a TVisualizaRelatorio.
 */
#include "screens/RelEntSai.h"

#include "data/Query.h"
#include "screens/VisualizaRelatorio.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace trevalia {

namespace {

// Function-local static holding the installed presentation: defineApresentacao replaces it and
// Preview tests it. An empty std::function means the real preview window is used.
TFrmRelEntSai::Apresentacao &apresentacaoAtual()
{
    static TFrmRelEntSai::Apresentacao a;
    return a;
}

// Both halves read the same columns. The seller and the referred sale's date come with each
// row: looking them up per movement as the groups print would cost a statement per movement.
// The referred sale is the movement's own customer's; another customer's sale with the same
// number is not it.
const char *const kColunas =
    "Select L.dsLancamento AS dsLancamento,L.dtEmissao AS dtEmissao,L.dsCFOP,"
    "L.dsStatus AS dsStatus,L.dsLancamento_1,L.cdPessoa AS cdCliente,C.nmPessoa AS "
    "nmPessoa,I.cdProduto,I.nrQtd,I.vlUnitario,I.vlunitario_Bruto,"
    "P.nmProduto,P.dsReferencia,"
    "(Select S.nmPessoa From Pessoa AS S WITH (NOLOCK) Where S.cdPessoa = L.cdComissao) "
    "AS nmVendedor,"
    "(Select MIN(V.dtEmissao) From Lancto AS V WITH (NOLOCK) "
    "Where V.dsLancamento = L.dsLancamento_1 and V.cdPessoa = L.cdPessoa "
    "and V.dsStatus IN ('E','X','F')) AS dtVenda ";

// Item lines are joined to their movement by number, customer and status together, so a number
// reused by another customer or status never mixes items. The joins are inner, so a product whose
// group row is absent drops out of the report. The string ends in a space and every appended
// fragment starts with "and", which lets fragments be added in any order.
const char *const kTabelas =
    "From Lancto AS L WITH (NOLOCK),IteLcto AS I WITH (NOLOCK),Produto AS P WITH (NOLOCK),"
    "Pessoa AS C WITH (NOLOCK),Grupo as G WITH (NOLOCK) "
    "Where L.dsLancamento = I.dsLancamento and L.cdPessoa = I.cdPessoa "
    "and L.dsstatus = I.dsStatus and C.cdPessoa = L.cdPessoa and P.cdGrupo = G.cdGrupo "
    "and I.cdProduto = P.cdProduto ";

// A null or invalid cell gives a null QDate instead of being passed to toDateTime.
QDate comoData(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QDate();
    return data::Dataset::toDateTime(v).date();
}

} // namespace

QString sqlRelatorioSaidas(bool porProduto, bool porCliente)
{
    // The period's end is the day after the last one, exclusive: movements stamped with a time
    // on the last day belong to it.
    QString sql = QLatin1String(kColunas) + QLatin1String(kTabelas) +
                  QStringLiteral("and L.dtEmissao >= :DTE1 and L.dtEmissao < :DTE2 "
                                 "and I.dsCancelado is Null and I.dsstatus IN ('E','X','F') "
                                 "and (L.dsCancelado not in ('S','D') or L.dsCancelado is null) ");
    // Each half of the union has its own parameter names, so every filter has to be bound twice;
    // carrega binds both names whenever it asks for the filter.
    if (porProduto)
        sql += QStringLiteral("and I.cdProduto = :CDPRODUTO ");
    if (porCliente)
        sql += QStringLiteral("and L.cdPessoa = :CDPESSOA ");
    // UNION ALL: two equal item lines of one movement are two lines, not one.
    sql += QStringLiteral("UNION ALL ") + QLatin1String(kColunas) + QLatin1String(kTabelas) +
           QStringLiteral("and L.dtEmissao >= :DTE11 and L.dtEmissao < :DTE21 "
                          "and I.dsstatus IN ('G','Q','K','H') and L.Aidf = '0.00' ");
    // Second half: the same product and customer filters under the names ending in 1.
    if (porProduto)
        sql += QStringLiteral("and I.cdProduto = :CDPRODUTO1 ");
    if (porCliente)
        sql += QStringLiteral("and L.cdPessoa = :CDPESSOA1 ");
    // The ordering covers the whole union and uses the column aliases. Number and status come
    // first, and date and name are movement fields, so all rows of one movement end up next to
    // each other. carrega's folding and the report's grouping both depend on that.
    sql += QStringLiteral("Order by dsLancamento,dsStatus,dtEmissao,nmPessoa,cdCliente");
    return sql;
}

QString rotuloTipoSaida(const QString &status, const QString &cfop)
{
    // A non-blank CFOP is checked before the letter. For example, status F with any CFOP gives
    // "Nota", while status F with a blank CFOP gives "Ped". A letter outside the list gives an
    // empty label.
    if (!cfop.trimmed().isEmpty())
        return QStringLiteral("Nota");
    if (status == QLatin1String("E") || status == QLatin1String("X"))
        return QStringLiteral("Nota");
    if (status == QLatin1String("F"))
        return QStringLiteral("Ped");
    if (status == QLatin1String("G"))
        return QStringLiteral("D");
    if (status == QLatin1String("Q"))
        return QStringLiteral("GE");
    if (status == QLatin1String("K"))
        return QStringLiteral("GS");
    if (status == QLatin1String("H"))
        return QStringLiteral("SUC");
    return QString();
}

double descontoMovimento(double liquido, double bruto)
{
    // With a zero gross sum the division is skipped and NaN is returned, which aplicaMascara
    // prints as nothing. Example: net 90 and gross 100 give (1 - 0.9) * 100 = 10. A net sum above
    // the gross sum gives a negative percentage.
    if (bruto == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return (1 - liquido / bruto) * 100;
}

TFrmRelEntSai::TFrmRelEntSai(data::Connection &conexao, QObject *owner)
    : QObject(owner), m_conexao(conexao)
{
    // The configuration is read once, at construction; QRLblEmpresa keeps the store name that the
    // page header prints.
    data::Query q(conexao);
    q.setSql(QStringLiteral("Select dsMenPromocional,nmEmpresa,dsPrazoOrcamento,dsEndereco,"));
    q.add(QStringLiteral("           dsCgc,dsInscricao,dsCidade"));
    q.add(QStringLiteral("From Configuracao"));
    q.open();
    QRLblEmpresa = q.asString(QStringLiteral("nmEmpresa"));
}

QVariant DadosSaidas::valor(int linha, const QString &campo) const
{
    // at() requires 0 <= linha < linhas(). Movement fields are reached through the item's
    // movimento index, so each movement is stored once for all of its item lines.
    const ItemSaida &i = itens.at(linha);
    const MovimentoSaida &m = movimentos.at(i.movimento);
    // The fields of a detail line first: they are read most.
    if (campo == QLatin1String("nrQtd"))
        return i.nrQtd;
    if (campo == QLatin1String("vlUnitario"))
        return i.vlUnitario;
    if (campo == QLatin1String("vlUnitario_Bruto"))
        return i.vlUnitario_Bruto;
    if (campo == QLatin1String("dsLancamento"))
        return m.dsLancamento;
    if (campo == QLatin1String("dsStatus"))
        return m.dsStatus;
    if (campo == QLatin1String("cdCliente"))
        return m.cdCliente;
    if (campo == QLatin1String("cdProduto"))
        return i.cdProduto;
    // QHash::value returns an empty pair for a code that is not in the table, so the name and
    // reference then print empty.
    if (campo == QLatin1String("nmProduto"))
        return produtos.value(i.cdProduto).first;
    if (campo == QLatin1String("dsReferencia"))
        return produtos.value(i.cdProduto).second;
    if (campo == QLatin1String("dsLancamento_1"))
        return i.dsLancamento_1;
    if (campo == QLatin1String("nmPessoa"))
        return m.nmPessoa;
    if (campo == QLatin1String("dtEmissao"))
        return m.dtEmissao;
    if (campo == QLatin1String("dsCFOP"))
        return m.dsCFOP;
    if (campo == QLatin1String("vendedor"))
        return m.vendedor;
    if (campo == QLatin1String("dtVenda"))
        return m.dtVenda;
    if (campo == QLatin1String("tipo"))
        return m.tipo;
    // Unknown field names give an invalid QVariant.
    return QVariant();
}

QStringList DadosSaidas::campos() const
{
    // Relatorio::registro builds records from this list, so a field that valor answers but that is
    // missing here never reaches an expressao element.
    return {QStringLiteral("nrQtd"),
            QStringLiteral("vlUnitario"),
            QStringLiteral("vlUnitario_Bruto"),
            QStringLiteral("dsLancamento"),
            QStringLiteral("dsStatus"),
            QStringLiteral("cdCliente"),
            QStringLiteral("cdProduto"),
            QStringLiteral("nmProduto"),
            QStringLiteral("dsReferencia"),
            QStringLiteral("dsLancamento_1"),
            QStringLiteral("nmPessoa"),
            QStringLiteral("dtEmissao"),
            QStringLiteral("dsCFOP"),
            QStringLiteral("vendedor"),
            QStringLiteral("dtVenda"),
            QStringLiteral("tipo")};
}

void TFrmRelEntSai::carrega(const FiltroSaidas &filtro)
{
    // Totals are reset and dados is replaced by a fresh object before the query runs. A report
    // built earlier holds its own shared_ptr to the previous data and is not changed.
    Conta_Lancamentos = 0;
    vTotalNota = vTotalPEdido = vTotalD = vTotalGE = vTotalGS = vTotalSuc = 0;
    vQtdTotal = vTotalBruto = vTotalLiquido = 0;
    auto novos = std::make_shared<DadosSaidas>();
    dados = novos;

    // A code above zero turns its filter on; 0 or a negative code means every product or customer.
    const bool porProduto = filtro.cdProduto > 0;
    const bool porCliente = filtro.cdCliente > 0;
    data::Query q(m_conexao);
    q.setTimeout(0);
    q.setSql(sqlRelatorioSaidas(porProduto, porCliente));
    // The period's end is bound as the following day. Example: a period ending on day 10 binds
    // :DTE2 as day 11, so a movement stamped at 18:00 on day 10 is still below it.
    const QDate depois = filtro.fim.addDays(1);
    q.setDate(QStringLiteral("DTE1"), filtro.inicio);
    q.setDate(QStringLiteral("DTE2"), depois);
    // The same two dates again, under the second half's names.
    q.setDate(QStringLiteral("DTE11"), filtro.inicio);
    q.setDate(QStringLiteral("DTE21"), depois);
    if (porProduto) {
        q.setInteger(QStringLiteral("CDPRODUTO"), filtro.cdProduto);
        q.setInteger(QStringLiteral("CDPRODUTO1"), filtro.cdProduto);
    }
    if (porCliente) {
        q.setInteger(QStringLiteral("CDPESSOA"), filtro.cdCliente);
        q.setInteger(QStringLiteral("CDPESSOA1"), filtro.cdCliente);
    }
    q.open();

    const data::ResultData &d = q.data();
    // Column positions are looked up by name once, before the loop, not once per cell.
    const auto col = [&d](const char *nome) {
        return d.columnIndex(QLatin1String(nome));
    };
    const int cLanc = col("dsLancamento"), cEmissao = col("dtEmissao"), cCfop = col("dsCFOP"),
              cStatus = col("dsStatus"), cLanc1 = col("dsLancamento_1"),
              cCliente = col("cdCliente"), cNome = col("nmPessoa"), cProduto = col("cdProduto"),
              cQtd = col("nrQtd"), cUnit = col("vlUnitario"), cBruto = col("vlunitario_Bruto"),
              cNmProduto = col("nmProduto"), cRef = col("dsReferencia"),
              cVendedor = col("nmVendedor"), cVenda = col("dtVenda");
    const int n = d.rowCount();
    novos->itens.reserve(n);
    const auto texto = [&d](int linha, int coluna) {
        return data::Dataset::toText(d.cell(linha, coluna));
    };
    // A new movement starts whenever number, status or customer differs from the previous row. If
    // the rows of one movement were not contiguous, that movement would be split into several
    // groups.
    for (int i = 0; i < n; ++i) {
        const QString lanc = texto(i, cLanc);
        const QString status = texto(i, cStatus);
        const qint64 cliente = data::Dataset::toInteger(d.cell(i, cCliente));
        if (novos->movimentos.isEmpty() || novos->movimentos.last().dsLancamento != lanc ||
            novos->movimentos.last().dsStatus != status ||
            novos->movimentos.last().cdCliente != cliente) {
            // Movement-level fields are read from the movement's first row only.
            MovimentoSaida m;
            m.dsLancamento = lanc;
            m.dsStatus = status;
            m.cdCliente = cliente;
            m.nmPessoa = texto(i, cNome);
            m.dtEmissao = comoData(d.cell(i, cEmissao));
            m.dsCFOP = texto(i, cCfop);
            // The prefix is added even when the seller is empty, so a movement without a seller
            // still shows "Vendedor -> ".
            m.vendedor = QStringLiteral("Vendedor -> ") + texto(i, cVendedor);
            // No referred sale: the field is empty, never an earlier movement's date.
            m.dtVenda = comoData(d.cell(i, cVenda));
            m.tipo = rotuloTipoSaida(status, m.dsCFOP);
            novos->movimentos.append(std::move(m));
        }
        ItemSaida item;
        // Points at the last movement, which always exists here because the test above appends one
        // on the first row.
        item.movimento = int(novos->movimentos.size()) - 1;
        item.dsLancamento_1 = texto(i, cLanc1);
        item.cdProduto = data::Dataset::toInteger(d.cell(i, cProduto));
        item.nrQtd = data::Dataset::toFloat(d.cell(i, cQtd));
        item.vlUnitario = data::Dataset::toFloat(d.cell(i, cUnit));
        item.vlUnitario_Bruto = data::Dataset::toFloat(d.cell(i, cBruto));
        // The first row seen for a product supplies its name and reference; later rows for that
        // product are not read again.
        if (!novos->produtos.contains(item.cdProduto))
            novos->produtos.insert(item.cdProduto, {texto(i, cNmProduto), texto(i, cRef)});
        novos->itens.append(std::move(item));

        const ItemSaida &it = novos->itens.last();
        // Example: 3 units at 10,00 net and 12,00 gross add 3 to vQtdTotal, 36 to vTotalBruto and
        // 30 to vTotalLiquido and to its kind's total.
        const double liquido = it.nrQtd * it.vlUnitario;
        vQtdTotal += it.nrQtd;
        vTotalBruto += it.nrQtd * it.vlUnitario_Bruto;
        vTotalLiquido += liquido;
        // Per-kind totals go by the movement's letter, whatever its printed label.
        if (status == QLatin1String("E") || status == QLatin1String("X"))
            vTotalNota += liquido;
        else if (status == QLatin1String("F"))
            vTotalPEdido += liquido;
        else if (status == QLatin1String("G"))
            vTotalD += liquido;
        else if (status == QLatin1String("Q"))
            vTotalGE += liquido;
        else if (status == QLatin1String("K"))
            vTotalGS += liquido;
        else if (status == QLatin1String("H"))
            vTotalSuc += liquido;
    }
    // One movement is one printed group, so this is the summary's count of movements.
    Conta_Lancamentos = int(novos->movimentos.size());
}

rel::Relatorio TFrmRelEntSai::relatorio() const
{
    using namespace rel;
    Relatorio r;
    r.nome = QStringLiteral("Relatório do Movimento ");
    r.pagina = QSizeF(215.9, 279.4); // Letter
    r.margens = QMarginsF(8, 8, 8, 8);
    // Every coordinate is in millimetres, measured from the margins. On Letter paper with 8 mm
    // margins the usable width is 215.9 - 16 = 199.9 mm.
    const double largura = r.pagina.width() - r.margens.left() - r.margens.right();
    const auto esq = Alinhamento::Esquerda;
    const auto dir = Alinhamento::Direita;
    // The print time is taken once, when the report is built, so every page shows the same time.
    const QString impresso =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));

    QList<Elemento> &c = r.cabecalhoPagina.elementos;
    c << texto({0, 0, 150, 6}, QRLblEmpresa, esq, 12, true)
      << numeroPagina({150, 0, largura - 150, 5}, QStringLiteral("Página: "), dir, 8)
      << texto({0, 6, 28, 5}, QStringLiteral("Vimo - v 7.1->"), esq, 9)
      << texto({28, 6, 100, 5}, QRLblTitulo, esq, 10, true)
      << texto({150, 5, largura - 150, 5}, impresso, dir, 8) << regua(0, 12, largura);
    struct Titulo
    {
        const char *texto;
        double x, y, w;
        bool direita;
    };
    // Two title rows. The one at y 13 lines up with the group header's x positions (0, 18, 95,
    // 115, 130) and the one at 17.5 with the detail's (0, 18, 32, 58, 134 and after). The last
    // column gets whatever width remains, 199.9 - 184 = 15.9 mm.
    const Titulo titulos[] = {
        {"NºLanc.", 0, 13, 18, false},
        {"Fornecedor", 18, 13, 75, false},
        {"Emissão", 95, 13, 20, false},
        {"CFOP", 115, 13, 15, false},
        {"Emissão NF", 130, 13, 20, false},
        {"Nota fiscal", 0, 17.5, 18, false},
        {"Produto", 18, 17.5, 14, false},
        {"Referência", 32, 17.5, 26, false},
        {"Descrição", 58, 17.5, 60, false},
        {"IPI", 118, 17.5, 8, false},
        {"ICMS", 126, 17.5, 8, false},
        {"Qtd.", 134, 17.5, 16, true},
        {"Vl_Liquido", 150, 17.5, 17, true},
        {"Vl_S_Desc", 167, 17.5, 17, true},
        {"Tot_Líquido", 184, 17.5, largura - 184, true},
    };
    for (const Titulo &t : titulos)
        c << texto({t.x, t.y, t.w, 4.5}, QString::fromUtf8(t.texto), t.direita ? dir : esq, 7,
                   true);
    c << regua(0, 22.5, largura);
    // The height covers the rule drawn at 22.5.
    r.cabecalhoPagina.altura = 23.5;

    // Printed once per movement. Its fields are read from the group's first row, and every row of
    // the group shares those movement values.
    QList<Elemento> &g = r.cabecalhoGrupo.elementos;
    Elemento numero = campo({0, 0.5, 18, 4.5}, QStringLiteral("dsLancamento"), QString(), esq, 8);
    numero.negrito = true;
    g << numero << campo({18, 0.5, 76, 4.5}, QStringLiteral("nmPessoa"), QString(), esq, 8)
      << campo({95, 0.5, 20, 4.5}, QStringLiteral("dtEmissao"), QString(), esq, 8)
      << campo({115, 0.5, 15, 4.5}, QStringLiteral("dsCFOP"), QString(), esq, 8)
      << campo({130, 0.5, 20, 4.5}, QStringLiteral("dtVenda"), QString(), esq, 8)
      << campo({150, 0.5, 40, 4.5}, QStringLiteral("vendedor"), QString(), esq, 7);
    Elemento tipo =
        campo({190, 0.5, largura - 190, 4.5}, QStringLiteral("tipo"), QString(), dir, 8);
    tipo.negrito = true;
    g << tipo;
    r.cabecalhoGrupo.altura = 5;

    // Mask for aplicaMascara: 1234.5 prints as "1.234,50".
    const QString dinheiro = QStringLiteral("#,##0.00");
    QList<Elemento> &d = r.detalhe.elementos;
    d << campo({0, 0, 18, 4}, QStringLiteral("dsLancamento_1"), QString(), esq, 7)
      << campo({18, 0, 14, 4}, QStringLiteral("cdProduto"), QString(), esq, 7)
      << campo({32, 0, 26, 4}, QStringLiteral("dsReferencia"), QString(), esq, 7)
      << campo({58, 0, 60, 4}, QStringLiteral("nmProduto"), QString(), esq, 7)
      << campo({134, 0, 16, 4}, QStringLiteral("nrQtd"), QStringLiteral("#,##0.000"), dir, 7)
      << campo({150, 0, 17, 4}, QStringLiteral("vlUnitario"), dinheiro, dir, 7)
      << campo({167, 0, 17, 4}, QStringLiteral("vlUnitario_Bruto"), dinheiro, dir, 7)
      << expressao(
             {184, 0, largura - 184, 4},
             [](const Registro &reg) {
                 // The line total is computed from the record that registro builds for the
                 // detail's row.
                 return QVariant(reg.value(QStringLiteral("nrQtd")).toDouble() *
                                 reg.value(QStringLiteral("vlUnitario")).toDouble());
             },
             dinheiro, dir, 7);
    r.detalhe.altura = 4;

    // Produces an aggregate that sums quantity × the given unit field over the group's rows
    // [primeiro, fim). It reads the fields through valor, so it never builds whole records.
    const auto somaProduto = [](const char *valor) {
        const QString campoValor = QLatin1String(valor);
        return [campoValor](const Relatorio &rel, int primeiro, int fim) {
            double total = 0;
            for (int i = primeiro; i < fim; ++i)
                total += rel.valor(i, QStringLiteral("nrQtd")).toDouble() *
                         rel.valor(i, campoValor).toDouble();
            return QVariant(total);
        };
    };
    QList<Elemento> &f = r.rodapeGrupo.elementos;
    // Per-movement footer: discount percent, gross total and net total. Example: gross 100 and net
    // 90 give 10, which the "0.00%" mask prints as "10,00%"; the value is already a percentage and
    // the mask does not multiply it.
    f << texto({58, 0, 50, 4.5}, QStringLiteral("Des e Totais parciais -->"), esq, 7, true)
      << agregado(
             {108, 0, 26, 4.5},
             [somaProduto](const Relatorio &regs, int primeiro, int fim) {
                 // Each call to the factory builds a fresh summing function, and each one walks
                 // the group once.
                 const double liquido = somaProduto("vlUnitario")(regs, primeiro, fim).toDouble();
                 const double bruto =
                     somaProduto("vlUnitario_Bruto")(regs, primeiro, fim).toDouble();
                 return QVariant(descontoMovimento(liquido, bruto));
             },
             QStringLiteral("0.00%"), dir, 7)
      << agregado({167, 0, 17, 4.5}, somaProduto("vlUnitario_Bruto"), dinheiro, dir, 7)
      << agregado({184, 0, largura - 184, 4.5}, somaProduto("vlUnitario"), dinheiro, dir, 7)
      << regua(0, 5, largura, 0.1);
    r.rodapeGrupo.altura = 6;

    // Totals were computed once from the rows; drawing a page again shows the same figures.
    const auto valor = [&dinheiro](double v) {
        return aplicaMascara(v, dinheiro);
    };
    QList<Elemento> &s = r.resumo.elementos;
    // The summary holds fixed texts formatted now, from the figures carrega computed.
    s << regua(0, 1, largura)
      << texto({0, 3, 40, 5}, QStringLiteral("Lancamentos         ->"), esq, 8, true)
      << texto({40, 3, 30, 5}, QString::number(Conta_Lancamentos), dir, 8)
      << texto({0, 8, 40, 5}, QStringLiteral("Qtde Total ->"), esq, 8, true)
      << texto({40, 8, 30, 5}, valor(vQtdTotal), dir, 8)
      << texto({0, 13, 40, 5}, QStringLiteral("Total Sem Desc ->"), esq, 8, true)
      << texto({40, 13, 30, 5}, valor(vTotalBruto), dir, 8)
      << texto({0, 18, 40, 5}, QStringLiteral("Total Líquido ->"), esq, 8, true)
      << texto({40, 18, 30, 5}, valor(vTotalLiquido), dir, 8);
    // A 70 mm wide box at x 120 for the per-kind totals, with a title between two rules.
    const double bx = 120;
    s << texto({bx, 3, 70, 5}, QStringLiteral("Totalizações"), Alinhamento::Centro, 9, true)
      << regua(bx, 3, 70) << regua(bx, 8.5, 70);
    const std::pair<const char *, double> porTipo[] = {
        {"Nota       -->", vTotalNota}, {"Ped        -->", vTotalPEdido},
        {"D     -->", vTotalD},         {"GE   -->", vTotalGE},
        {"GS       -->", vTotalGS},     {"SUC     -->", vTotalSuc}};
    // The six rows start at y 9 and step 4.5, ending at 36. The closing rule sits at 36.5 and the
    // band is 38 high.
    double y = 9;
    for (const auto &[rotulo, total] : porTipo) {
        s << texto({bx + 2, y, 30, 4.5}, QString::fromUtf8(rotulo), esq, 8)
          << texto({bx + 32, y, 36, 4.5}, valor(total), dir, 8);
        y += 4.5;
    }
    s << regua(bx, y + 0.5, 70);
    r.resumo.altura = y + 2;

    // The same three fields carrega folds on, so each printed group is exactly one MovimentoSaida.
    r.camposGrupo = {QStringLiteral("dsLancamento"), QStringLiteral("dsStatus"),
                     QStringLiteral("cdCliente")};
    // The report shares the data object with this form instead of receiving records.
    r.fonte = dados;
    return r;
}

TFrmRelEntSai::Apresentacao TFrmRelEntSai::defineApresentacao(Apresentacao apresentacao)
{
    // Swaps in the new presentation and returns the previous one, so a caller can put it back.
    Apresentacao anterior = std::move(apresentacaoAtual());
    apresentacaoAtual() = std::move(apresentacao);
    return anterior;
}

void TFrmRelEntSai::Preview(QWidget *pai)
{
    // An installed presentation receives the object, and no window is opened.
    if (apresentacaoAtual()) {
        apresentacaoAtual()(*this);
        return;
    }
    // A window of its own rather than pai's child, so pai being disabled meanwhile does not
    // disable it; it outlives the window that asked for it and goes with pai.
    auto *previa = new TVisualizaRelatorio(relatorio());
    if (pai)
        connect(pai, &QObject::destroyed, previa, &QObject::deleteLater);
    previa->show();
    previa->raise();
    previa->activateWindow();
}

} // namespace trevalia
