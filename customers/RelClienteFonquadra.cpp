/*
 * Builds the service-contract listing. sqlRelatorioContratos turns a FiltroContratos into one
 * statement with named bound values. carrega runs it, fetches the phones of all listed customers
 * in one call, and stores the rows and header labels. relatorio lays out a 297 by 210 page whose
 * detail cells read those rows by field name. Call carrega before relatorio; otherwise the report
 * gets a source with no rows. The company name is read once, in the constructor.
 */
#include "customers/RelClienteFonquadra.h"

#include "data/Query.h"

#include <QDateTime>

namespace trevalia {

namespace {

// Matches the name ignoring case, so "Código" is found however the driver reports the alias. It
// gives -1 when the column is absent, and texto and dataDe turn -1 into an empty cell.
int coluna(const data::ResultData &r, const QString &nome)
{
    const QStringList &c = r.columns();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString texto(const data::ResultData &r, int linha, int c)
{
    return c < 0 ? QString() : data::Dataset::toText(r.cell(linha, c)).trimmed();
}

// A null or unreadable date becomes an empty text rather than a made-up date.
QString dataDe(const data::ResultData &r, int linha, int c)
{
    if (c < 0)
        return QString();
    const QDateTime d = data::Dataset::toDateTime(r.cell(linha, c));
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

QStringList statusDeContrato()
{
    return {QStringLiteral("Sem Contrato"), QStringLiteral("Aberto"),  QStringLiteral("Garantia"),
            QStringLiteral("A Cobrar"),     QStringLiteral("Fechado"), QStringLiteral("Cancelado")};
}

ComandoSql sqlRelatorioContratos(const FiltroContratos &f)
{
    QStringList l;
    l << QStringLiteral(
        "Select P.CdPessoa as [Código],P.nmPessoa as Cliente,C.dsLimCredito as "
        "[Limite_Crédito],P.dsEmail,P.Ser,P.Existir,P.dsHomePage,P.DtCadastro, "
        "P.DsAtivo,P.dsMemo,C.DsPublicoPrivado,C.dsExcluir as Excluir, E.nmLogradouro as "
        "[Endereço],E.dsComplemento as Complemento, E.dsBairro as Bairro,E.dsCidade as "
        "Cidade,E.dsCep as CEP, E.dsUf as Estado,C.dsContrato,C.dtInicio,C.dtFim,C.nrVisitas,"
        "C.tpStatus,C.dsEquipamentos,C.nrRamais,C.dsOutros,C.cdTecnico,C.nrObjeto,");
    // The IE/RG comes with the row, from the table of the customer's kind.
    l << QStringLiteral(
        "case when P.Existir = 'F' then (Select F.dsIdentidade From P_Fisica F WITH (NOLOCK) "
        "Where F.cdPessoa = P.cdPessoa) else (Select J.dsInscricaoEstadual From P_Juridica J "
        "WITH (NOLOCK) Where J.cdPessoa = P.cdPessoa) end as DocIeRg");
    l << QStringLiteral("From Pessoa as P,Cliente as C,Endereco as E Where P.Ser = 'C' and "
                        "P.CdPessoa = C.CdPessoa and P.CdPessoa = E.cdPessoa");
    ComandoSql cmd;
    if (f.status > 0) {
        l << QStringLiteral("and C.TpStatus = :TPSTATUS");
        // The column holds the status code as a one-character text.
        cmd.parametros << qMakePair(QStringLiteral("TPSTATUS"),
                                    QVariant(QString::number(f.status - 1)));
    }
    if (f.nrObjeto >= 0) {
        l << QStringLiteral("and C.nrObjeto = :NROBJETO");
        cmd.parametros << qMakePair(QStringLiteral("NROBJETO"), QVariant(f.nrObjeto));
    }
    // The period is whole days: the last one counts to its end.
    if (f.periodo == 0)
        l << QStringLiteral("and C.dtInicio >= :DTINICIO AND C.dtInicio < :DTFIM");
    else if (f.periodo == 1)
        l << QStringLiteral("and C.dtFim >= :DTINICIO AND C.dtFim < :DTFIM");
    // Both bounds are bound only when a period was chosen. For 01/03 to 31/03, DTFIM is 01/04, and
    // the strict "<" keeps every moment of 31/03.
    if (f.periodo == 0 || f.periodo == 1) {
        cmd.parametros << qMakePair(QStringLiteral("DTINICIO"), QVariant(f.inicio));
        cmd.parametros << qMakePair(QStringLiteral("DTFIM"), QVariant(f.fim.addDays(1)));
    }
    // Rows come sorted by name, and the report keeps this order because carrega appends them as
    // read.
    l << QStringLiteral("Order By P.nmPessoa");
    cmd.sql = l.join(QLatin1Char('\n'));
    return cmd;
}

TFrmRelClienteFonquadra::TFrmRelClienteFonquadra(data::Connection &conexao, QObject *owner)
    : QObject(owner), m_conexao(conexao)
{
    QRLblEmpresa = nomeDaEmpresa(conexao);
}

void TFrmRelClienteFonquadra::carrega(const FiltroContratos &f)
{
    const ComandoSql cmd = sqlRelatorioContratos(f);
    data::Query q(m_conexao);
    preparaComando(q, cmd);
    q.open();
    const data::ResultData &r = q.data();
    auto c = [&r](const char *nome) {
        return coluna(r, QString::fromUtf8(nome));
    };
    const int cCodigo = c("Código"), cCliente = c("Cliente"), cEndereco = c("Endereço"),
              cBairro = c("Bairro"), cCidade = c("Cidade"), cEstado = c("Estado"),
              cInicio = c("dtInicio"), cFim = c("dtFim"), cContrato = c("dsContrato"),
              cEquip = c("dsEquipamentos"), cIe = c("DocIeRg");
    // The codes are collected first, so the phones of all rows come from one call instead of one
    // query per customer.
    QList<qint64> codigos;
    for (int i = 0; i < r.rowCount(); ++i)
        codigos << data::Dataset::toInteger(r.cell(i, cCodigo));
    const QHash<qint64, QStringList> fones = telefonesDosClientes(m_conexao, codigos);

    // The values passed to acrescenta must follow this order, because valor finds a cell by its
    // field's index. "Endereco" here, without the cedilla, is the name the detail band asks for.
    auto d = std::make_shared<DadosRelCliente>(QStringList{
        QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Endereco"),
        QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("Estado"),
        QStringLiteral("dtInicio"), QStringLiteral("dtFim"), QStringLiteral("dsContrato"),
        QStringLiteral("dsEquipamentos"), QStringLiteral("Telefones"), QStringLiteral("IeRg")});
    // A customer with no phones gets an empty Telefones cell, since value() returns an empty list.
    for (int i = 0; i < r.rowCount(); ++i)
        // Every phone of the customer, in the order of their codes.
        d->acrescenta({QVariant(codigos[i]), texto(r, i, cCliente), texto(r, i, cEndereco),
                       texto(r, i, cBairro), texto(r, i, cCidade), texto(r, i, cEstado),
                       dataDe(r, i, cInicio), dataDe(r, i, cFim), texto(r, i, cContrato),
                       texto(r, i, cEquip), fones.value(codigos[i]).join(QStringLiteral(" * ")),
                       texto(r, i, cIe)});
    dados = d;

    // Without a period both labels are cleared, so reloading with another filter leaves no stale
    // dates in the header.
    if (f.periodo == 0 || f.periodo == 1) {
        QRLabel1 =
            f.periodo == 0 ? QStringLiteral("Periodo Inicial ") : QStringLiteral("Periodo Final ");
        QrLblPessoa = f.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
                      f.fim.toString(QStringLiteral("dd/MM/yyyy"));
    } else {
        QRLabel1.clear();
        QrLblPessoa.clear();
    }
    QrLblAtivo = QStringLiteral("Equip.: ") + f.equipamento;
    const QStringList status = QStringList{QStringLiteral("Todos")} + statusDeContrato();
    // A status outside the list gives an empty name after the caption.
    QrLblPubPriv = QStringLiteral("Status do contrato: ") + status.value(f.status);
}

rel::Relatorio TFrmRelClienteFonquadra::relatorio() const
{
    using namespace rel;
    Relatorio r;
    r.nome = QRLblTitulo;
    r.pagina = QSizeF(297, 210);
    r.margens = QMarginsF(8, 8, 8, 8);
    // With 8 on each side the usable width is 281, which is where the last column ends.
    const double largura = r.pagina.width() - r.margens.left() - r.margens.right();
    const auto esq = Alinhamento::Esquerda;
    const auto dir = Alinhamento::Direita;
    // The print time is taken when the report is built, not when the rows were read.
    const QString impresso =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));

    QList<Elemento> &c = r.cabecalhoPagina.elementos;
    c << texto({0, 0, 180, 6}, QRLblEmpresa, esq, 12, true)
      << numeroPagina({180, 0, largura - 180, 5}, QStringLiteral("Página: "), dir, 8)
      << texto({0, 6, 28, 5}, QStringLiteral("Vimo - v 7.1->"), esq, 9)
      << texto({28, 6, 100, 5}, QRLblTitulo, esq, 10, true)
      << texto({180, 5, largura - 180, 5}, impresso, dir, 8)
      << texto({0, 11, 30, 4.5}, QRLabel1, esq, 8) << texto({30, 11, 50, 4.5}, QrLblPessoa, esq, 8)
      << texto({85, 11, 90, 4.5}, QrLblAtivo, esq, 8)
      << texto({175, 11, largura - 175, 4.5}, QrLblPubPriv, dir, 8) << regua(0, 16, largura);
    struct Coluna
    {
        const char *titulo;
        const char *campo;
        double x, w;
    };
    // Each x is the previous x plus its width: 0+12=12, 12+50=62 and so on, up to 234+47=281, the
    // usable width. Moving one column means shifting those after it.
    const Coluna colunas[] = {{"Cód", "Código", 0, 12},
                              {"Cliente", "Cliente", 12, 50},
                              {"Endereço", "Endereco", 62, 40},
                              {"Bairro", "Bairro", 102, 25},
                              {"Cidade", "Cidade", 127, 35},
                              {"Uf", "Estado", 162, 7},
                              {"Equipamento", "dsEquipamentos", 169, 30},
                              {"Inicio-Fim Contrato", nullptr, 199, 35},
                              {"Telefone(s)", "Telefones", 234, 47}};
    // A column with no field, such as the contract period, gets only its caption here. Its two
    // dates are placed separately in the detail band.
    for (const Coluna &t : colunas)
        c << texto({t.x, 17, t.w, 4.5}, QString::fromUtf8(t.titulo), esq, 7, true);
    c << texto({12, 21.5, 30, 4.5}, QStringLiteral("I.E./R.G."), esq, 7, true)
      << texto({199, 21.5, 30, 4.5}, QStringLiteral("Cont"), esq, 7, true)
      << regua(0, 26.5, largura);
    // The header ends 1 below the rule at 26.5, so the first detail line does not touch it.
    r.cabecalhoPagina.altura = 27.5;

    QList<Elemento> &d = r.detalhe.elementos;
    for (const Coluna &t : colunas)
        if (t.campo)
            d << campo({t.x, 0, t.w, 4}, QString::fromUtf8(t.campo), QString(), esq, 7);
    // These cells form the second line of each customer: the IE/RG under the name and the contract
    // number under the dates. The 16 + 3 + 16 cells fill the 35-wide period column.
    d << campo({199, 0, 16, 4}, QStringLiteral("dtInicio"), QString(), esq, 7)
      << texto({215, 0, 3, 4}, QStringLiteral("-"), esq, 7)
      << campo({218, 0, 16, 4}, QStringLiteral("dtFim"), QString(), esq, 7)
      << campo({12, 4, 50, 4}, QStringLiteral("IeRg"), QString(), esq, 7)
      << campo({199, 4, 35, 4}, QStringLiteral("dsContrato"), QString(), esq, 7)
      << regua(0, 8.5, largura, 0.05);
    r.detalhe.altura = 9;

    QList<Elemento> &s = r.resumo.elementos;
    Elemento conta;
    conta.tipo = Elemento::Tipo::Contagem;
    conta.area = QRectF(30, 2, 25, 5);
    conta.alinhamento = dir;
    conta.negrito = true;
    s << regua(0, 1, largura) << texto({0, 2, 30, 5}, QStringLiteral("Listados ->"), esq, 9, true)
      << conta;
    r.resumo.altura = 8;

    // Without carrega there is an empty source with no fields, so the report still gets a source.
    // Otherwise the rows are shared, not copied, with every preview made from this report.
    r.fonte = dados ? std::static_pointer_cast<const FonteDados>(dados)
                    : std::make_shared<const DadosRelCliente>(QStringList());
    return r;
}

} // namespace trevalia
