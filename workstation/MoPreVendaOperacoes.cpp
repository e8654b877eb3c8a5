// Operations, function keys and the routines that put the window back into a known state.
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "screens/CancelamentoVenda.h"
#include "workstation/MoPreVenda.h"

#include <QSignalBlocker>

namespace trevalia {

namespace {

QDate dataServidor()
{
    return QDate::fromString(Sessao().vDataServidor, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void TFrmPrincipalPreVenda::conectaOperacoes()
{
    // The first operation is selected before anything listens: the switch itself runs once the
    // window is shown.
    RgOpcoes->setItemIndex(0);
    connect(RgOpcoes, &TRadioGroup::indexChanged, this,
            [this] { protegido([this] { RgOpcoesClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this,
            [this] { protegido([this] { BtnCancelarClick(); }); });
}

void TFrmPrincipalPreVenda::RgOpcoesClick()
{
    const int op = RgOpcoes->ItemIndex();
    Limpar_Tela();

    CbxCliente->setEnabled(true);
    pintaSomenteLeitura(CbxCliente, false);
    pintaSomenteLeitura(EdtPreco, false);
    switch (op) {
    case 0:
    case 1:
        CkbCredito->setChecked(op == 0);
        CkbCredito->setEnabled(true);
        CbxCliente->setEnabled(false);
        pintaSomenteLeitura(CbxCliente, true);
        pintaSomenteLeitura(EdtPreco, true);
        break;
    case 2:
    case 3:
    case 4:
        CkbCredito->setChecked(false);
        CkbCredito->setEnabled(false);
        break;
    case 5:
        CkbCredito->setChecked(false);
        CkbCredito->setEnabled(true);
        Sessao().vMotivoLiberacao = QStringLiteral("8");
        pintaSomenteLeitura(EdtPreco, true);
        LiberaVanda(this);
        // Esc in the dialog chose operation 0, whose own switch has already run in full.
        if (RgOpcoes->ItemIndex() != 5)
            return;
        break;
    default:
        break;
    }

    ProximoLancamento();
    CarregaClientes();
    if (op >= 2 && op <= 5)
        CbxCliente->setFocus();
    else
        EdtLancto->setFocus();
}

void TFrmPrincipalPreVenda::Limpar_Tela()
{
    vNumeroVenda.clear();
    // No movement is loaded any more: a reprint or a change needs one loaded again.
    vStatus.clear();
    vLancamento.clear();
    EdtConsulta->clear();
    EdtLancto->clear();
    // The search result is replaced by the search at the end.
    for (QLineEdit *e : {EdtSubTotal, EdtDesconto, EdtTotal, edtQtdTotal, EdtQtd})
        e->setText(QStringLiteral("0,00"));
    // The total discount goes back to rest: hidden, the subtotal read-only again.
    mostraDesconto(false);
    defineTextoCliente(QString());
    EdtCdCliente->clear();
    EdtEndereco->clear();
    EdtCdNome->clear();
    {
        const QSignalBlocker bloqueio(CbxNome);
        CbxNome->setCurrentIndex(-1);
        CbxNome->setEditText(QString());
    }
    EdtTipoVenda->clear();
    // A new document: the product search no longer follows the sale chosen before.
    vFiltroStatus.clear();
    LimpaItens();
    EdtLancto->setFocus();
    EdtObs->clear();
    EdtCdNome->setEnabled(true);
    CbxNome->setEnabled(true);
    pintaSomenteLeitura(EdtCdNome, false);
    pintaSomenteLeitura(CbxNome, false);
    ProximoLancamento();
    PesquisaProdutos();
}

QString TFrmPrincipalPreVenda::leProximoNumero(bool comTrava)
{
    data::Query q(DModulo()->Conexao);
    // The lock hints hold the counter row until commit when posting reads it inside its
    // transaction; a plain display of the next number must not.
    q.setSql(comTrava ? QStringLiteral("Select DISTINCT (isnull(nrGarantia,0) + 1) as Lancto From "
                                       "Sequencial WITH(UPDLOCK,HOLDLOCK) Where cdCodigo = 1")
                      : QStringLiteral("Select DISTINCT (isnull(nrGarantia,0) + 1) as Lancto From "
                                       "Sequencial Where cdCodigo = 1"));
    q.open();
    // Without a counter row the series starts at 1, as with an empty counter.
    const qint64 numero = q.eof() ? 1 : q.asInteger(QStringLiteral("Lancto"));
    q.close();
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

void TFrmPrincipalPreVenda::defineNumero(const QString &numero)
{
    EdtLancto->setText(numero);
    EdtOperador->setText(Sessao().vcdUsuario);
    Label29->setText(QStringLiteral("Operador"));
    pintaSomenteLeitura(EdtLancto, true);
}

void TFrmPrincipalPreVenda::ProximoLancamento()
{
    const TSessao &s = Sessao();
    const int op = RgOpcoes->ItemIndex();
    if (op == 0) {
        if (instalacaoNumerada(s.vInstalacao.toUpper())) {
            EdtLancto->setText(leProximoNumero(true));
            EdtLancto->repaint();
            EdtOperador->setText(s.vcdUsuario);
            Label29->setText(QStringLiteral("Operador"));
            pintaSomenteLeitura(EdtLancto, true);
        }
    } else if (op == 1 || op == 2) {
        pintaSomenteLeitura(EdtLancto, true);
        EdtLancto->setText(leProximoNumero(true));
        EdtOperador->setText(s.vcdUsuario);
    }
    // Compared as stored, not upper-cased: an installation code kept in lower case gets the
    // number above and then a typed field, as the installations have always seen it.
    if (op != 2 && !instalacaoNumerada(s.vInstalacao)) {
        pintaSomenteLeitura(EdtLancto, false);
        EdtLancto->clear();
    }
}

void TFrmPrincipalPreVenda::LimpaItens()
{
    for (int r = 1; r < SgDados->RowCount(); ++r)
        SgDados->ClearRow(r);
}

void TFrmPrincipalPreVenda::BtnCancelarClick()
{
    NaoProcessaMsg();
    const bool cancela = Confirma(QStringLiteral("Cancela este lançamento?"));
    ProcessaMsg();
    if (!cancela) {
        EdtConsulta->selectAll();
        EdtConsulta->setFocus();
        return;
    }
    const TSessao &s = Sessao();

    Limpar_Tela();
    EdtLancto->clear();
    EdtConsulta->clear();
    LblCFOP->clear();
    EdtObs->clear();

    DtLancto->setDate(dataServidor());
    DTEntrada->setDate(dataServidor());

    for (QLineEdit *e : {EdtSubTotal, EdtDesconto, EdtTotal, EdtQtd})
        e->setText(QStringLiteral("0,00"));
    if (CbxCliente->count() > 0)
        CbxCliente->setCurrentIndex(0);

    // Cancelling always ends in operation 0, whose switch runs below when another operation
    // was selected. Running the current operation's switch first would only ask its questions
    // (the supervisor password of Alterar, customer or supplier for Garantia S) for an
    // operation being left.
    const int op = RgOpcoes->ItemIndex();
    if (op == 0)
        RgOpcoesClick();
    LimpaItens();
    LimpaGrade(sgConsultaTipoArtigo);
    edtQtdTotal->setText(QStringLiteral("0,00"));

    if (instalacaoNumerada(s.vInstalacao.toUpper()))
        defineNumero(leProximoNumero(false));

    if (CbxNome->currentIndex() != -1)
        EdtCdNome->setFocus();
    else
        EdtLancto->setFocus();
    RgOpcoes->setItemIndex(0);
}

} // namespace trevalia
