/*
 * Builds the operation report from the store's database and shows it. The constructor reads the
 * store's name and address; carrega fills the customer, phone, company name and item labels and
 * rows from one movement; relatorio() turns those fields into a 210 x 140 mm rel::Relatorio; Print
 * shows it in a print preview with an added PDF button, unless a function set through
 * defineApresentacao takes its place. carrega must run before relatorio() or Print, since both
 * only read the fields it fills.
 */
#include "screens/RelPedidos.h"

#include "common/DataModulo.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace trevalia {

namespace {

// Function-local static shared by every instance, built on first use. It starts empty, so Print
// opens the real preview until a replacement is set.
TfrmRelPedidos::Apresentacao &apresentacaoAtual()
{
    static TfrmRelPedidos::Apresentacao a;
    return a;
}

// The parameter name every customer query binds. The company query also reads it back as a column
// name for the displayed code.
const QString kCdPessoa = QStringLiteral("cdPessoa");

} // namespace

TfrmRelPedidos::TfrmRelPedidos(QObject *owner) : QObject(owner)
{
    // Of the columns read, only nmEmpresa and dsEndereco are used: the store name and the line
    // printed under it in the title.
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("Select dsMenPromocional,nmEmpresa,dsPrazoOrcamento,dsEndereco,"));
    q.add(QStringLiteral("dsCgc,dsInscricao,dsCidade From Configuracao"));
    q.open();
    QRLblEmpresa = q.asString(QStringLiteral("nmEmpresa"));
    QRLblPrograma = q.asString(QStringLiteral("dsEndereco"));
}

void TfrmRelPedidos::carrega(const TelaRelPedidos &tela)
{
    QRLblTitulo = tela.titulo;
    QrlReimpressaoVisivel = tela.credito;
    data::Connection &conexao = DModulo()->Conexao;
    // A code that is not a number gives 0 from toLongLong, and every query below is then bound to
    // customer 0.
    const qint64 pessoa = tela.cdCliente.trimmed().toLongLong();

    data::Query cliente(conexao);
    cliente.setSql(QStringLiteral(
        "Select P.nmPessoa,E.dsUf,E.nmLogradouro,E.dsBairro,E.dsCidade,P.Existir,E.dsCep  From "
        "Pessoa P WITH (NOLOCK) INNER JOIN Endereco E WITH (NOLOCK) ON P.cdPessoa = E.cdPessoa "
        "Where P.cdPessoa = :cdPessoa                                            "));
    cliente.setInteger(kCdPessoa, pessoa);
    cliente.open();
    // Existir equal to "F" marks a natural person. Any other value runs the P_Juridica query
    // below.
    const bool fisica = cliente.asString(QStringLiteral("Existir")) == QLatin1String("F");
    QrlCliente = cliente.asString(QStringLiteral("nmPessoa"));
    QrlEndereco = QStringLiteral("Endereço: ") + cliente.asString(QStringLiteral("nmLogradouro"));
    QrlCep = QStringLiteral("Cep...: ") + cliente.asString(QStringLiteral("dsCep"));
    QrlCidade = QStringLiteral("Cidade..: ") + cliente.asString(QStringLiteral("dsCidade"));
    QrlBairro = QStringLiteral("Bairro: ") + cliente.asString(QStringLiteral("dsBairro"));

    data::Query q(conexao);
    q.setSql(QStringLiteral("Select nmTelefone From Telefone WITH (NOLOCK) Where cdPessoa = "
                            ":cdPessoa "));
    q.setInteger(kCdPessoa, pessoa);
    q.open();
    QrlTelefone = QStringLiteral("Telefone: ") + q.asString(QStringLiteral("nmTelefone"));

    if (!fisica) {
        // The code is bound rather than pasted into the text.
        q.setSql(QStringLiteral("Select cdPessoa,CGC,dsInscricaoEstadual,nmrazao,nmContato from "
                                "P_Juridica WITH (NOLOCK) Where cdPessoa = :cdPessoa "
                                "              "));
        q.setInteger(kCdPessoa, pessoa);
        q.open();
        // For a company the name becomes code and corporate name, e.g. "123-" followed by nmrazao,
        // replacing nmPessoa.
        QrlCliente =
            q.asString(kCdPessoa) + QLatin1Char('-') + q.asString(QStringLiteral("nmrazao"));
    }

    q.setSql(QStringLiteral(
        "Select P.nmProduto,P.dsUnidade,P.cdFabricante,P.dsReferencia,I.cdProduto,        "
        "I.cdIteLcto,L.cdPessoa,I.nrQtd,I.vlUnitario,L.vlValor,L.vlDesconto,L.vlAcrescimo,"
        "L.dtEmissao,L.Dt_Efefiva_E_S,l.dsObs,L.dsCFOP,I.nrAliquotaIpi,L.dsStatus         From "
        "Produto P WITH (NOLOCK),IteLcto I WITH (NOLOCK),Lancto L WITH (NOLOCK)      "));
    // A status letter restricts the items to movements in that status. The join conditions are
    // appended after it.
    if (!tela.status.isEmpty())
        q.add(QStringLiteral("Where L.dsStatus = '%1' ").arg(tela.status));
    q.add(QStringLiteral("and L.dsLancamento = I.dsLancamento and I.cdProduto = P.cdProduto and "
                         "l.cdPessoa = I.cdPessoa and "));
    q.add(QStringLiteral("L.dsStatus = I.dsStatus and L.dsLancamento = :dsLancamento and "
                         "L.cdPessoa = :cdPessoa "));
    // Items come from the one movement named by lancamento, and from the same customer.
    q.setString(QStringLiteral("dsLancamento"), tela.lancamento);
    q.setInteger(kCdPessoa, pessoa);
    q.open();

    // The total is the screen's text as shown. The summary prints it, and nothing sums the item
    // rows.
    QrlTotalG = tela.total;
    // left(10) keeps only the first ten characters of the date text.
    QrlEmissao = QStringLiteral("Emissão: ") + q.asString(QStringLiteral("dtEmissao")).left(10);
    QrlEntrada =
        QStringLiteral("Entrada: ") + q.asString(QStringLiteral("Dt_Efefiva_E_S")).left(10);
    QrlCFOP = QStringLiteral("CFOP: ") + q.asString(QStringLiteral("dsCFOP"));
    QrlnrOrcamento = tela.lancamento;
    QrlObservacao = q.asString(QStringLiteral("dsObs"));
    QrlVendedor = QStringLiteral("Vendedor: ") + tela.cdVendedor + QLatin1Char(' ') + tela.vendedor;

    // Cleared so that a second carrega replaces the rows instead of appending to them. Each row
    // keeps only the seven fields the detail band reads.
    itens.clear();
    for (q.first(); !q.eof(); q.next()) {
        rel::Registro r;
        for (const char *c : {"cdProduto", "dsReferencia", "nmProduto", "nrAliquotaIpi",
                              "dsUnidade", "nrQtd", "vlUnitario"})
            r.insert(QLatin1String(c), q.value(QLatin1String(c)));
        itens << r;
    }
}

rel::Relatorio TfrmRelPedidos::relatorio() const
{
    using namespace rel;
    Relatorio r;
    r.nome = QStringLiteral("Operação ") + QrlnrOrcamento;
    r.pagina = QSizeF(210, 140);
    r.margens = QMarginsF(8, 8, 8, 8);
    // Usable width 210 - 8 - 8 = 194 mm. Element x values are relative to the left margin, so the
    // Total column (174 + 20) ends exactly at the right margin.
    const double largura = r.pagina.width() - r.margens.left() - r.margens.right();
    const auto esq = Alinhamento::Esquerda;
    const auto dir = Alinhamento::Direita;

    // The whole customer block and the column headings sit in the title band, which prints once.
    // The page header stays at height 0, so later pages show only detail rows and no headings.
    QList<Elemento> &t = r.titulo.elementos;
    t << texto({0, 0, 130, 7}, QRLblEmpresa, esq, 13, true)
      << texto({0, 7, 130, 5}, QRLblPrograma, esq, 8)
      << texto({130, 0, largura - 130, 7}, QRLblTitulo, dir, 12, true)
      << numeroPagina({130, 7, largura - 130, 5}, QStringLiteral("Página: "), dir, 8)
      << texto({0, 14, 22, 5}, QStringLiteral("Cliente.....:"), esq, 8)
      << texto({22, 14, 90, 5}, QrlCliente, esq, 8, true)
      << texto({0, 19, 112, 5}, QrlEndereco, esq, 8)
      << texto({0, 24, 112, 5}, QStringLiteral("Complemento:"), esq, 8)
      << texto({0, 29, 8, 5}, QStringLiteral("Nº:"), esq, 8)
      << texto({8, 29, 60, 5}, QrlnrOrcamento, esq, 9, true)
      << texto({0, 34, 112, 5}, QrlVendedor, esq, 8) << texto({114, 14, 40, 5}, QrlCep, esq, 8)
      << texto({114, 19, 40, 5}, QrlBairro, esq, 8) << texto({114, 24, 40, 5}, QrlEntrada, esq, 8)
      << texto({114, 29, 40, 5}, QrlEmissao, esq, 8) << texto({154, 14, 40, 5}, QrlTelefone, esq, 8)
      << texto({154, 19, 40, 5}, QrlCidade, esq, 8) << texto({154, 24, 40, 5}, QrlCFOP, esq, 8);
    // Shown only when the screen reported that the operation generated a credit.
    Elemento credito = texto({154, 29, 40, 5}, QStringLiteral("Gerou Crédito"), esq, 8, true);
    credito.visivel = QrlReimpressaoVisivel;
    // The rule at 40.5 mm lies just above the headings, which start at 41.5 mm.
    t << credito << regua(0, 40.5, largura);
    struct Coluna
    {
        const char *titulo;
        double x, largura;
        bool direita;
    };
    // These x positions and widths match the detail band's fields below. Moving a column means
    // changing both, e.g. IPI at 113 mm, 14 mm wide and right-aligned in each.
    const Coluna colunas[] = {{"Código", 0, 16, false},     {"Referência", 17, 25, false},
                              {"Descrição", 43, 70, false}, {"IPI(%)", 113, 14, true},
                              {"Und", 129, 10, false},      {"Qtd", 139, 16, true},
                              {"Valor", 155, 19, true},     {"Total", 174, 20, true}};
    for (const Coluna &c : colunas)
        t << texto({c.x, 41.5, c.largura, 5}, QString::fromUtf8(c.titulo), c.direita ? dir : esq, 8,
                   true);
    // 47 mm = heading top 41.5 + heading height 5 + 0.5.
    r.titulo.altura = 47;

    const QString mascara = QStringLiteral("0.00");
    QList<Elemento> &d = r.detalhe.elementos;
    // Each item takes one 4.5 mm row. Fields with the "0.00" mask print with a decimal comma, e.g.
    // 3.5 becomes "3,50".
    d << campo({0, 0, 16, 4.5}, QStringLiteral("cdProduto"), QString(), esq, 8)
      << campo({17, 0, 25, 4.5}, QStringLiteral("dsReferencia"), QString(), esq, 8)
      << campo({43, 0, 70, 4.5}, QStringLiteral("nmProduto"), QString(), esq, 8)
      << campo({113, 0, 14, 4.5}, QStringLiteral("nrAliquotaIpi"), mascara, dir, 8)
      << campo({129, 0, 10, 4.5}, QStringLiteral("dsUnidade"), QString(), esq, 8)
      << campo({139, 0, 16, 4.5}, QStringLiteral("nrQtd"), mascara, dir, 8)
      << campo({155, 0, 19, 4.5}, QStringLiteral("vlUnitario"), mascara, dir, 8)
      << expressao(
             {174, 0, 20, 4.5},
             [](const Registro &reg) {
                 // The line total is computed per row, e.g. nrQtd 3 × vlUnitario 2.5 = 7.5,
                 // printed as "7,50". A value that is not numeric counts as 0.
                 return QVariant(reg.value(QStringLiteral("nrQtd")).toDouble() *
                                 reg.value(QStringLiteral("vlUnitario")).toDouble());
             },
             mascara, dir, 8);
    r.detalhe.altura = 4.5;

    QList<Elemento> &s = r.resumo.elementos;
    // The summary prints once, after the last item.
    s << regua(0, 1, largura) << texto({130, 2, 24, 5}, QStringLiteral("Total R$:"), esq, 9, true)
      << texto({154, 2, 40, 5}, QrlTotalG, dir, 9, true)
      << texto({0, 9, 28, 5}, QStringLiteral("Ass. do Cliente:"), esq, 8) << regua(28, 13, 90)
      << texto({0, 15, 10, 5}, QStringLiteral("Obs.:"), esq, 8)
      << texto({10, 15, largura - 10, 5}, QrlObservacao, esq, 8)
      << texto({0, 22, largura, 5}, QStringLiteral("**  Documento sem valor fiscal  **"),
               Alinhamento::Centro, 9, true);
    // Instalment columns of the family's other reports; this one never shows them.
    for (int coluna = 0; coluna < 3; ++coluna) {
        // The hidden labels fall at x = 120, 145 and 170 mm, each at y = 27, 31 and 35 mm.
        const double x = 120 + coluna * 25;
        for (const auto &[rotulo, y] : {std::pair{"Documento", 27.0}, std::pair{"Vencimento", 31.0},
                                        std::pair{"Valor R$", 35.0}}) {
            Elemento oculto = texto({x, y, 24, 4}, QString::fromUtf8(rotulo), esq, 7);
            oculto.visivel = false;
            s << oculto;
        }
    }
    // 28 mm covers the last visible line, the notice at 22 + 5 = 27 mm.
    r.resumo.altura = 28;
    // fonte is left unset, so the rows are read from this copy of itens.
    r.registros = itens;
    return r;
}

// Returns the previous function so a caller can put it back afterwards.
TfrmRelPedidos::Apresentacao TfrmRelPedidos::defineApresentacao(Apresentacao apresentacao)
{
    Apresentacao anterior = std::move(apresentacaoAtual());
    apresentacaoAtual() = std::move(apresentacao);
    return anterior;
}

void TfrmRelPedidos::Print(QWidget *pai)
{
    // A replacement, when set, receives this object and no dialog opens.
    if (apresentacaoAtual()) {
        apresentacaoAtual()(*this);
        return;
    }
    // The lambdas below capture r and previa by reference. This holds because exec() is modal and
    // returns before either leaves scope.
    const rel::Relatorio r = relatorio();
    QPrinter impressora(QPrinter::HighResolution);
    QPrintPreviewDialog previa(&impressora, pai);
    previa.setWindowTitle(r.nome);
    connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
            [&r](QPrinter *p) { rel::imprime(r, p); });
    // When the preview has no toolbar, no PDF button is added and the preview still works.
    if (auto *barra = previa.findChild<QToolBar *>()) {
        barra->addSeparator();
        QAction *pdf = barra->addAction(QStringLiteral("Salvar como PDF"));
        connect(pdf, &QAction::triggered, &previa, [&r, &previa] {
            const QString arquivo = QFileDialog::getSaveFileName(
                &previa, QStringLiteral("Salvar como PDF"), r.nome + QStringLiteral(".pdf"),
                QStringLiteral("PDF (*.pdf)"));
            // An empty name means the user cancelled the file dialog.
            if (!arquivo.isEmpty())
                rel::salvaPdf(r, arquivo);
        });
    }
    previa.exec();
}

} // namespace trevalia
