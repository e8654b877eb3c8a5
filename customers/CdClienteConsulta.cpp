// The register's list page: the searches, filters, ordering, pages and navigation.
#include "customers/CdCliente.h"

#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/RadioGroup.h"
#include "data/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace trevalia {

void TFrmCdCliente::ligaLista()
{
    // protege turns a member handler into a slot that runs it inside protegido; acao is captured
    // by value, so each connection keeps its own pointer-to-member.
    auto protege = [this](auto acao) {
        return [this, acao] {
            protegido([&] { (this->*acao)(); });
        };
    };
    connect(EdtConsulta, &QLineEdit::textChanged, this, protege(&TFrmCdCliente::EdtConsultaChange));
    connect(RgPessoa, &TRadioGroup::indexChanged, this, protege(&TFrmCdCliente::RgPessoaClick));
    // The situation and wholesale choices rebuild the list directly, with no extra step.
    connect(RGAtvInatv, &TRadioGroup::indexChanged, this, protege(&TFrmCdCliente::MontaConsulta));
    connect(RGTipoCliente, &TRadioGroup::indexChanged, this,
            protege(&TFrmCdCliente::MontaConsulta));
    connect(ChkBTpcliente, &QCheckBox::clicked, this, protege(&TFrmCdCliente::ChkBTpclienteClick));
    connect(CBTpCliente, &QComboBox::currentIndexChanged, this,
            protege(&TFrmCdCliente::CBTpClienteChange));
    // Either period date rebuilds the list on every change, including while the date is being
    // typed.
    connect(dtData1, &QDateEdit::dateChanged, this, protege(&TFrmCdCliente::MontaConsulta));
    connect(dtData2, &QDateEdit::dateChanged, this, protege(&TFrmCdCliente::MontaConsulta));
    // The count and the cursor are set only when the background reading of the list ends.
    connect(ADOQryConsulta, &ConsultaLista::listaCompleta, this,
            protege(&TFrmCdCliente::listaCompleta));
}

bool TFrmCdCliente::editando() const
{
    // Novo and Alterar are the two edit states; Padrao is browsing.
    return Status == TipoStatus(Novo) || Status == TipoStatus(Alterar);
}

FiltroClientes TFrmCdCliente::filtroAtual() const
{
    // Snapshot of every search control, so the SQL builders never read the widgets themselves.
    FiltroClientes f;
    f.campo = CmbConsulta->currentIndex();
    f.texto = EdtConsulta->text();
    f.pessoa = RgPessoa->ItemIndex();
    f.situacao = RGAtvInatv->ItemIndex();
    f.atacado = RGTipoCliente->ItemIndex();
    f.porTipo = ChkBTpcliente->isChecked();
    f.cdTipo = EdtcdTpCliente->text();
    f.dtInicio = dtData1->date();
    f.dtFim = dtData2->date();
    f.param = PARAM;
    f.clickou = Clickou;
    f.fonquadra = m_fonquadra;
    return f;
}

void TFrmCdCliente::MontaConsulta()
{
    // The list under an edit in progress stays as it is: the data page belongs to its row.
    if (m_montando || editando())
        return;
    // m_montando stops re-entry from signals fired while the list reopens; the Fim guard clears it
    // on every exit, exceptions included.
    m_montando = true;
    struct Fim
    {
        bool &b;
        ~Fim() { b = false; }
    } fim{m_montando};
    // A long list shows its first screen at once; the count and the cursor on the customer of
    // the data page follow when its last key is read (listaCompleta).
    const FiltroClientes f = filtroAtual();
    QList<ComandoSql> telas;
    const ComandoSql grupo = grupoDaPesquisaClientes(f);
    // An empty group statement means this search needs no group count.
    if (!grupo.sql.isEmpty()) {
        data::Query q(DModulo()->Conexao);
        preparaComando(q, grupo);
        q.open();
        // When the group reaches kGrupoGrande addresses, a first screen by name limited to its
        // Estado goes ahead of the general first screen.
        if (!q.eof() && q.asInteger(QStringLiteral("Enderecos")) >= kGrupoGrande)
            telas << primeiraTelaPeloNome(f, kLinhasPrimeiraTela,
                                          q.value(QStringLiteral("Estado")));
    }
    telas << primeiraTelaClientes(f, kLinhasPrimeiraTela);
    // abre gets the full statement plus the quick screens, each limited to kLinhasPrimeiraTela
    // rows.
    ADOQryConsulta->abre(montaConsultaClientes(f, true), telas, kLinhasPrimeiraTela);
}

void TFrmCdCliente::listaCompleta()
{
    // recordCount is final only here, after the whole list was read.
    LblListados->setText(QStringLiteral("Listados --> ") +
                         QString::number(ADOQryConsulta->recordCount()));
    bool ok = false;
    // An empty or non-numeric code leaves ok false and the cursor where it is.
    const int codigo = EdtCodigo->text().toInt(&ok);
    // MostraCliente reloads the customer only when m_relerAoCompletar was set; the flag is cleared
    // either way.
    if (ok && ADOQryConsulta->localiza(codigo) && m_relerAoCompletar)
        MostraCliente();
    m_relerAoCompletar = false;
}

void TFrmCdCliente::EdtConsultaChange()
{
    MontaConsulta();
}

void TFrmCdCliente::CmbConsultaClick()
{
    TFrmMdCadastro::CmbConsultaClick();
    const int campo = CmbConsulta->currentIndex();
    // Signals of RgPessoa are blocked while it is forced to item 1, so the single MontaConsulta at
    // the end covers that change too.
    if (campo == ccNascimento) {
        {
            QSignalBlocker b(RgPessoa);
            RgPessoa->setItemIndex(1);
        }
        LblTextoPesquisa->setText(QStringLiteral("Período de Nascimento"));
        EdtConsulta->hide();
        EdtConsulta->setEnabled(false);
        LblA->show();
        dtData1->show();
        dtData2->show();
        dtData1->setFocus();
    } else if (campo >= 0) {
        LblTextoPesquisa->setText(QStringLiteral("Texto para Pesquisa"));
        EdtConsulta->show();
        EdtConsulta->setEnabled(true);
        EdtConsulta->setFocus();
        LblA->hide();
        dtData1->hide();
        dtData2->hide();
    }
    MontaConsulta();
}

void TFrmCdCliente::RgPessoaClick()
{
    MontaConsulta();
}

void TFrmCdCliente::ChkBTpclienteClick()
{
    // Checking selects the first type, or none on an empty list, with signals blocked, then runs
    // CBTpClienteChange by hand to fill the code.
    if (ChkBTpcliente->isChecked()) {
        {
            QSignalBlocker b(CBTpCliente);
            CBTpCliente->setCurrentIndex(CBTpCliente->count() > 0 ? 0 : -1);
        }
        CBTpCliente->setEnabled(true);
        CBTpClienteChange();
        CBTpCliente->setFocus();
    } else {
        // Unchecking clears the choice without CBTpClienteChange, so EdtcdTpCliente keeps the last
        // code while porTipo goes false.
        QSignalBlocker b(CBTpCliente);
        CBTpCliente->setCurrentIndex(-1);
        CBTpCliente->setEnabled(false);
    }
    MontaConsulta();
}

void TFrmCdCliente::CBTpClienteChange()
{
    if (CBTpCliente->currentIndex() < 0)
        return;
    // The code comes from the types query by the shown name; when no row matches, the previous
    // code stays.
    if (AdoQryTpCliente->locate(QStringLiteral("nmTipo"), CBTpCliente->currentText()))
        EdtcdTpCliente->setText(AdoQryTpCliente->asString(QStringLiteral("cdCodigo")));
    MontaConsulta();
}

void TFrmCdCliente::DBGrid1TitleClick(int coluna)
{
    // Cleared first, so a rejected column leaves no title ordering in effect, although PARAM keeps
    // its old value.
    Clickou = false;
    const auto &colunas = ADOQryConsulta->colunas();
    if (coluna < 0 || coluna >= colunas.size())
        return;
    // Only a column of the grid's fixed list can become the ordering: never any other text.
    const QString campo = colunas[coluna].campo;
    if (colunaMemoClientes(campo)) {
        ShowMessage(QStringLiteral("Não e possivel ordenar por Campos do Tipo BLOB E MEMO ,favor "
                                   "selecionar outra coluna com tipo diferente !"));
        return;
    }
    Clickou = true;
    PARAM = campo;
    MontaConsulta();
}

void TFrmCdCliente::TBSheetMdCadastroConsultaEnter()
{
    TFrmMdCadastro::TBSheetMdCadastroConsultaEnter();
    BtnMdImprimir->setEnabled(true);
    // CmbConsultaClick shows the text field or the dates, never both, so one of these gets the
    // focus.
    if (EdtConsulta->isVisible())
        EdtConsulta->setFocus();
    if (dtData1->isVisible())
        dtData1->setFocus();
}

// Loads the current row read-only and returns the window to browsing.
void TFrmCdCliente::mostraPaginaDeDados()
{
    MostraCliente();
    BloqueiaCampos();
    TrataBotoesPadrao(this, Padrao);
    Status = Padrao;
}

void TFrmCdCliente::PgCtrolMdCadastroChange()
{
    QWidget *pagina = paginaAtiva();
    // Back on the list the search is rerun; MontaConsulta itself leaves the list alone during an
    // edit.
    if (pagina == TBSheetMdCadastroConsulta) {
        MontaConsulta();
    } else if (pagina == TBSheetMdCadastroDados) {
        // Going between the data and due-date pages of an edit only shows the page.
        if (!editando())
            mostraPaginaDeDados();
    }
}

void TFrmCdCliente::DBGrid1DblClick()
{
    MostraCliente();
    {
        // The page change would load the row a second time.
        QSignalBlocker b(PgCtrolMdCadastro);
        ativaPagina(TBSheetMdCadastroDados);
    }
    BloqueiaCampos();
    TrataBotoesPadrao(this, Padrao);
    Status = Padrao;
}

// Each navigation button moves the list cursor through the model, then reloads the data page from
// the new row.
void TFrmCdCliente::BtnMdPrimeiroClick()
{
    TFrmMdCadastro::BtnMdPrimeiroClick();
    MostraCliente();
}

void TFrmCdCliente::BtnMdProximoClick()
{
    TFrmMdCadastro::BtnMdProximoClick();
    MostraCliente();
}

void TFrmCdCliente::BtnMdAnteriorClick()
{
    TFrmMdCadastro::BtnMdAnteriorClick();
    MostraCliente();
}

void TFrmCdCliente::BtnMdUltimoClick()
{
    TFrmMdCadastro::BtnMdUltimoClick();
    MostraCliente();
}

void TFrmCdCliente::BtnMdCancelarClick()
{
    // After the model cancels, the fields are locked again, the seller list reloaded and the row
    // reshown, dropping the unsaved changes.
    TFrmMdCadastro::BtnMdCancelarClick();
    BloqueiaCampos();
    CarregaVendedores();
    MostraCliente();
}

} // namespace trevalia
