/*
 * Builds the sale-choice dialog. The constructor lays out a caption, the document number, a
 * six-column grid and two buttons, then fills the grid from Lancto joined with Pessoa for that
 * number. Only the type, customer and value columns are visible; the document number, customer
 * code and status ride along in hidden columns so that confirming can copy them out.
 * BtnConfirmarClick, reached by the button or a double click, writes the chosen row into the four
 * caller strings held by reference and accepts. ShowModal turns the result of exec into mrOk or
 * mrCancel.
 */
#include "workstation/FormSelecionaVenda.h"

#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/StringGrid.h"
#include "common/uFuncoesPadrao.h"
#include "data/Query.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevalia {

namespace {
// Grid column indexes, in the order of the titles below; row 0 holds the titles and records start
// at row 1.
enum Coluna { Tipo, Cliente, Valor, Lancamento, CdPessoa, DsStatus };
}

// The four strings are kept as references, so they must outlive the dialog; they are written only
// in BtnConfirmarClick.
TFrmSelecionaVenda::TFrmSelecionaVenda(QWidget *owner, const QString &lancamento,
                                       QString &tipoVenda, QString &status, QString &cdPessoa,
                                       QString &lancamentoSelecionado)
    : QDialog(owner), m_tipoVenda(tipoVenda), m_status(status), m_cdPessoa(cdPessoa),
      m_lancamento(lancamentoSelecionado)
{
    setObjectName(QStringLiteral("FrmSelecionaVenda"));
    setWindowTitle(QStringLiteral("Selecione a venda"));
    QFont f = font();
    f.setPointSize(11);
    setFont(f);

    Label1 = new QLabel(QStringLiteral("Selecione qual saída deseja realizar a devolução"), this);
    QFont negrito = f;
    negrito.setBold(true);
    Label1->setFont(negrito);
    LblLancamento = new QLabel(lancamento, this);
    LblLancamento->setObjectName(QStringLiteral("LblLancamento"));
    LblLancamento->setFont(negrito);

    SgVendas = new TStringGrid(this);
    SgVendas->setObjectName(QStringLiteral("SgVendas"));
    SgVendas->setColCount(6);
    SgVendas->setSelecaoPorLinha(true);
    const QStringList titulos = {QStringLiteral("Tipo da Saída"), QStringLiteral("Cliente"),
                                 QStringLiteral("Valor"),         QStringLiteral("Lancamento"),
                                 QStringLiteral("cdPessoa"),      QStringLiteral("DsStatus")};
    // Titles go in row 0 of the grid itself, which is why records start at row 1.
    for (int c = 0; c < titulos.size(); ++c)
        SgVendas->setCells(c, 0, titulos.at(c));
    SgVendas->setColumnWidth(Tipo, 110);
    SgVendas->setColumnWidth(Cliente, 330);
    SgVendas->setColumnWidth(Valor, 100);
    // Hidden but filled, so a confirmed row still hands over the document number, customer code
    // and raw status.
    for (int c : {Lancamento, CdPessoa, DsStatus})
        SgVendas->setColumnHidden(c, true);

    BtnConfirmar = new QPushButton(QStringLiteral("Con&firmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    // Default button, so Enter in the dialog confirms the current row.
    BtnConfirmar->setDefault(true);
    BtnSair = new QPushButton(QStringLiteral("Sai&r"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Label1);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Lançamento:"), this));
    linha->addWidget(LblLancamento, 1);
    raiz->addLayout(linha);
    raiz->addWidget(SgVendas, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnSair);
    raiz->addLayout(botoes);
    // Fixed size: the visible column widths (110 + 330 + 100) are chosen to fit it.
    setFixedSize(600, 300);

    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmSelecionaVenda::BtnConfirmarClick);
    connect(SgVendas, &QAbstractItemView::doubleClicked, this,
            &TFrmSelecionaVenda::BtnConfirmarClick);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);

    // The grid is filled while constructing, so it is complete before ShowModal is called.
    carrega(lancamento);
}

void TFrmSelecionaVenda::carrega(const QString &lancamento)
{
    LimpaGrade(SgVendas);
    data::Query q(DModulo()->Conexao);
    // The CASE names the type: status 'E' is NFe, 'X' is NFe with model 55 and NFCe with model 65,
    // 'F' is Pedido, and 'X' with any other model falls to 'Outros'. The inner join leaves out
    // records whose cdPessoa has no Pessoa row.
    q.setSql(QStringLiteral(
        "select L.dsLancamento, L.dsStatus, L.cdPessoa, P.nmPessoa, L.vlValor, case when "
        "L.dsstatus = 'E' then 'NFe' when (L.dsstatus = 'X' and L.dsModelo = '55') then 'NFe' "
        "when (L.dsstatus = 'X' and L.dsModelo = '65') then 'NFCe' when L.dsstatus = 'F' then "
        "'Pedido' else 'Outros' end as descStatus from Lancto L with(nolock) inner join Pessoa P "
        "with(nolock) on L.cdPessoa = P.cdPessoa where L.dsLancamento = :dsLancamento and "
        "L.dsStatus in ('E','X','F')"));
    q.setString(QStringLiteral("dsLancamento"), lancamento);
    q.open();
    // r is the grid row, starting below the titles and advancing with each record.
    int r = 1;
    for (; !q.eof(); q.next(), ++r) {
        SgVendas->setCells(Tipo, r, q.asString(QStringLiteral("descStatus")));
        SgVendas->setCells(Cliente, r, q.asString(QStringLiteral("nmPessoa")));
        // Two decimals with a comma separator, e.g. 1234.5 becomes "1234,50".
        SgVendas->setCells(Valor, r,
                           QString::number(q.asFloat(QStringLiteral("vlValor")), 'f', 2)
                               .replace(QLatin1Char('.'), QLatin1Char(',')));
        SgVendas->setCells(Lancamento, r, q.asString(QStringLiteral("dsLancamento")));
        SgVendas->setCells(CdPessoa, r, q.asString(QStringLiteral("cdPessoa")));
        SgVendas->setCells(DsStatus, r, q.asString(QStringLiteral("dsStatus")));
        // One more row for each record read, leaving room for the next one.
        SgVendas->setRowCount(SgVendas->RowCount() + 1);
    }
    q.close();
    // The first record is selected, so confirming at once takes it.
    SgVendas->setRow(1);
}

void TFrmSelecionaVenda::BtnConfirmarClick()
{
    const int r = SgVendas->Row();
    // An empty document cell means the current row holds no record, for example when nothing was
    // found for the number.
    if (SgVendas->Cells(Lancamento, r).isEmpty()) {
        Avisa(QStringLiteral("Selecione uma venda!"));
        return;
    }
    m_lancamento = SgVendas->Cells(Lancamento, r);
    m_cdPessoa = SgVendas->Cells(CdPessoa, r);
    m_status = SgVendas->Cells(DsStatus, r);
    m_tipoVenda = SgVendas->Cells(Tipo, r);
    accept();
}

int TFrmSelecionaVenda::ShowModal()
{
    // Anything other than acceptance, including closing the window, gives mrCancel.
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

} // namespace trevalia
