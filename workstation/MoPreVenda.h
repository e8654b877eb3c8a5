#pragma once

#include "common/RadioGroup.h"
#include "common/StringGrid.h"
#include "data/Query.h"
#include "workstation/ListaPessoas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <memory>

namespace trevalia {

class ListaProdutos;
class PreCarga;
class LeituraPessoas;
class ModeloConsulta;
class ResultadoConsulta;

// The workstation: one operation at a time (return, warranty in and out, scrap, return to
// supplier, change), its document, people, items and totals. Controls keep the names the rest of
// the system knows them by.
class TFrmPrincipalPreVenda : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmPrincipalPreVenda(QWidget *parent = nullptr);
    ~TFrmPrincipalPreVenda() override;

    // Runs the creation steps; false when the connection could not be opened (the program ends).
    bool cria();
    bool conexaoFalhou() const { return m_conexaoFalhou; }
    // Set once the login dialog exists; activation moves the focus only after that.
    void defineLoginCriado(bool criado) { m_loginCriado = criado; }

    // ---- header
    QLineEdit *EdtLancto = nullptr;
    QToolButton *BtnLocalizar = nullptr;
    QLineEdit *EdtTipoVenda = nullptr;
    QLabel *Label29 = nullptr; // "Vendedor" / "Operador"
    QComboBox *CbxNome = nullptr;
    QLineEdit *EdtCdNome = nullptr;
    QLabel *LblCliente = nullptr;
    QComboBox *CbxCliente = nullptr;
    QLineEdit *EdtCdCliente = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SBF5 = nullptr;
    QDateEdit *DtLancto = nullptr;
    QDateEdit *DTEntrada = nullptr;
    QLineEdit *EdtObs = nullptr;
    QLabel *LblCFOP = nullptr;
    TRadioGroup *RgOpcoes = nullptr;

    // ---- product search panel
    TRadioGroup *RadioGroup1 = nullptr;
    QLineEdit *EdtConsulta = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QToolButton *BtnMdPrimeiro = nullptr;
    QToolButton *BtnMdAnterior = nullptr;
    QToolButton *BtnMdProximo = nullptr;
    QToolButton *BtnMdUltimo = nullptr;
    QLabel *LblListados = nullptr;
    QLabel *LblEspecificacao = nullptr;

    // ---- item entry, grid and totals
    QLineEdit *EdtQtd = nullptr;
    QLineEdit *EdtPreco = nullptr;
    QLineEdit *EdtDesc = nullptr;
    QLineEdit *EdtIpi = nullptr;
    TStringGrid *SgDados = nullptr;
    TStringGrid *sgConsultaTipoArtigo = nullptr;
    QLineEdit *EdtTotal = nullptr;
    QLineEdit *EdtSubTotal = nullptr;
    QLineEdit *edtQtdTotal = nullptr;
    QCheckBox *CkbCredito = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *btnReimprimir = nullptr;
    QPushButton *BtnSair = nullptr;
    QLabel *LblLogado = nullptr;

    // ---- hidden in this layout
    QLineEdit *EdtDesconto = nullptr;
    QLabel *LblDesconto = nullptr;
    // Shows the total discount for typing (F11) or puts it back to rest (screen cleared).
    void mostraDesconto(bool mostra);
    QPushButton *BtnAprazo = nullptr;
    QLineEdit *EdtDescUnit = nullptr;
    QCheckBox *ckbTravar = nullptr;
    QPlainTextEdit *Editor = nullptr;
    QLineEdit *EdtOperador = nullptr;

    // ---- pop-up menu and the entries other screens reach
    QMenu *PopupMenu1 = nullptr;
    QAction *Consultartiposdosartigos1 = nullptr;

    // ---- window state shared by the concerns below
    QString vStatus;     // letter of the movement loaded for Alterar
    int vcdPessoa = 0;   // person of that movement
    QString vLancamento; // number of that movement: a change rewrites it under this one
    QString vUf = QStringLiteral("SE");
    QString vFiltroStatus; // status letter of the sale chosen as the document, or empty
    double vLimiteCredito = 0;
    QString vQtdPrint;
    QString vAutopecas;

    // Open for the whole run: sellers (inactive ones included) and the product name list.
    std::unique_ptr<data::Query> ADOQryVendedores;
    std::unique_ptr<data::Query> ADOQryProdutos;
    // The current product search result (the search procedure's rows).
    std::unique_ptr<data::StoredProc> ADOSPConsulta;

    // ---- start-up steps (MoPreVendaCriacao.cpp)
    void ConectaBanco();
    void AtualizaProcedureConsulta();
    QString tituloJanela() const;
    void BtnSairClick();
    // Closes the window and ends the program without the exit question (login cancelled or
    // failed, connection lost, exit confirmed).
    void encerraSemPerguntar();
    static bool instalacaoNumerada(const QString &instalacao);
    // At start-up, read the customer and product lists beside the login instead of before it
    // (the real start-up asks for it; a window built directly reads them in its creation).
    void usaPreCarga(bool usa) { m_usaPreCarga = usa; }
    // Waits for those lists and puts them in place; they arrive by themselves after the login,
    // and whatever needs one of them first (the customer box, an item's name) calls this.
    void aguardaPreCarga();
    bool preCargaPendente() const { return m_preCarga != nullptr; }
    // The people list of an operation (for Garantia S, the customers' one).
    static QString sqlPessoas(int operacao);

    // ---- operations, keys and screen state (MoPreVendaOperacoes.cpp)
    void RgOpcoesClick();
    void conectaOperacoes();
    void Limpar_Tela();
    void BtnCancelarClick();
    // Document number for the current operation; also called by posting inside its transaction.
    void ProximoLancamento();
    void LimpaItens();
    // Entries of PopupMenu1 whose shortcuts act as function keys wherever the focus is in the
    // window. Entries owned by later work are created here and connected by their owners.
    QAction *Help1 = nullptr;                      // F1 Devolução
    QAction *Alterar1 = nullptr;                   // F2 Garantia E
    QAction *Alterar = nullptr;                    // F3 Alterar
    QAction *HiperCard1 = nullptr;                 // F4 search by description
    QAction *VisaNet1 = nullptr;                   // F5 search by internal reference
    QAction *AmericanExpress1 = nullptr;           // F6 search by factory reference
    QAction *CdigoAdicional1 = nullptr;            // F7 Garantia S
    QAction *Produtossimilares1 = nullptr;         // F8 Sucata
    QAction *Alteraquantidade1 = nullptr;          // F9 Confirmar
    QAction *Desconto1 = nullptr;                  // F11 discount entry
    QAction *ConsultaEspecificacao1 = nullptr;     // F12 purchases and transfers
    QAction *Banese1 = nullptr;                    // Ctrl+F4 search by code
    QAction *Atualizalistadeprodutos1 = nullptr;   // Ctrl+F5
    QAction *Consultapedidodecompra1 = nullptr;    // Ctrl+F9
    QAction *Cadastrodeclientes1 = nullptr;        // Ctrl+F10
    QAction *Consultadecrditodocliente1 = nullptr; // Ctrl+F11
    QAction *Cancelaraprvenda1 = nullptr;          // Ctrl+F12 outgoing movements
    QAction *ConsultaProduto1 = nullptr;           // Ctrl+E
    QAction *Limpatextoparapesquisa1 = nullptr;    // Alt+Backspace
    QAction *Cancelar1 = nullptr;
    // Opens the customer register; this window stays disabled until the register closes.
    void Cadastrodeclientes1Click();

    // ---- loading the document under return (MoPreVendaDocumento.cpp)
    void CarregaClientes();
    // The current operation's people list read again, as after a posting: the next document
    // may be for someone whose street or state another counter changed meanwhile.
    void renovaPessoas();
    void conectaDocumento();
    void EdtLanctoExit();
    void BtnLocalizarClick();
    void CbxClienteChange();
    void CbxClienteExit();
    // Tab or Enter out of the customer box with part of a name typed: one person meant is taken;
    // several keep the box open on them so Enter chooses. Answers whether the focus must stay.
    bool completaCliente();
    void VerificaAtacado();
    void SpeedButton1Click();
    void CbxNomeChange();
    void EdtCdNomeExit();
    void SBF5Click();
    // The people list of the current operation, behind the customer box; waits for it while an
    // operation switch is still reading it.
    ListaPessoas *listaPessoas()
    {
        aguardaPessoas();
        return m_pessoas;
    }
    bool pessoasPendentes() const { return m_leituraPessoas != nullptr; }

    // ---- product search (MoPreVendaPesquisa.cpp)
    void CarregaProdutos();
    void PesquisaProdutos();
    void conectaPesquisa();
    QLabel *Label5 = nullptr; // price caption of the item entry: "Preço Varejo" / "Preço Atacado"
    void RadioGroup1Click();
    void EdtConsultaChange();
    void CheckBox1Click();
    void DBGrid1CellClick(const QModelIndex &index);
    void DBGrid1DblClick();
    void BtnMdPrimeiroClick();
    void BtnMdAnteriorClick();
    void BtnMdProximoClick();
    void BtnMdUltimoClick();
    void Atualizalistadeprodutos1Click();
    // Name of a product of the list CarregaProdutos loaded, found by code in constant time;
    // empty when the code is not in the list.
    QString nomeProduto(qint64 cdProduto);
    // The search result with its paging (ADOSPConsulta, typed).
    ResultadoConsulta *consulta() const;
    // Number of the sale the "..." button loaded in a numbering installation, whose number field
    // then shows the next sequence number instead; empty otherwise. The sale-items search and
    // the returnable check use it.
    QString vNumeroVenda;
    // Number of the sale whose items are searched and returned: vNumeroVenda where the "..."
    // button set it, otherwise the number field.
    QString numeroDaVenda() const;

    // ---- item grid, quantities, prices and totals (MoPreVendaItens.cpp)
    void conectaItens();
    void EdtQtdExit();
    void EdtIpiExit();
    void EdtPrecoExit();
    void EnviaProdutos();
    // Quantity of the product still returnable from the sale: sold minus returned or received
    // in warranty, in currency precision (4 decimals).
    double QtdDevolvivel(const QString &lancamento, qint64 pessoa, const QString &status,
                         const QString &cdProduto);
    void SgDadosDblClick();
    void SgDadosExit();
    void SomaGrupo(const QString &cdProduto, double preco, double quantidade);
    void SubtraiGrupo(const QString &cdProduto, double valor, double quantidade);
    void RemoveGrupo(int linha);
    void SomaQtdItens(double quantidade);
    void SubtraiQtdItens(double quantidade);
    void Consultartiposdosartigos1Click();
    void BtnAprazoClick();
    void EdtDescontoExit();
    void EdtSubTotalExit();

    // ---- side queries of the pop-up menu (MoPreVendaConsultas.cpp)
    void conectaConsultas();
    void Cancelaraprvenda1Click();
    void ConsultaProduto1Click();
    void ConsultaEspecificacao1Click();
    void Consultapedidodecompra1Click();
    void Consultadecrditodocliente1Click();
    // The purchase orders of the current product, read by Ctrl+F9 and kept open.
    std::unique_ptr<data::Query> ADOQryPedidoCompra;

    // ---- posting and vouchers (MoPreVendaGravacao.cpp, MoPreVendaComprovantes.cpp)
    void conectaGravacao();
    void BtnConfirmarClick();
    // The transaction of a posting: everything between the first write and the commit.
    // Answers false after rolling back and telling the user.
    bool GravaLancamento();
    void ImprimeComprovante();
    void ImprimeOrcamento();
    void ImprimeDevolucaoMarvi();
    void ImprimeCreditoTroca();
    void btnReimprimirClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void montaTela();
    void defineOrdemTab();
    void montaMenu();
    void passosDeCriacao();
    void FormActivate();

    bool m_conexaoFalhou = false;
    bool m_loginCriado = false;
    bool m_mostrada = false;
    bool m_sairSemPerguntar = false;
    bool m_usaPreCarga = false;
    PreCarga *m_preCarga = nullptr;
    bool m_pessoasPendentes = false;
    void absorvePreCarga();

    // ---- product search and item grid
    std::shared_ptr<ListaProdutos> m_produtos; // shared_ptr: the type is complete only in its file
    ModeloConsulta *m_modeloConsulta = nullptr;
    quint64 m_buscasDeProdutos = 0; // tells a deferred count which search it belongs to
    void atualizaPrecoDaConsulta();
    void mostraLinhaDaConsulta();

    // ---- posting and vouchers
    void AtualizaPrevenda(int linha);
    void gravaItens(int operacao, const QString &numero);
    void imprimeDaInstalacao(bool reimpressao);
    void imprimeTexto();
    void ImprimeRelatorioPedido();

    // ---- operations, keys, screen state and the document under return
    void montaTeclas();
    void defineNumero(const QString &numero);
    QString leProximoNumero(bool comTrava);
    void escolhePessoa(int linha);
    void mostraPessoa(int linha);
    void carregaAlteracao();
    void carregaVenda();
    void mostraVendedor(const QString &nome);
    void defineTextoCliente(const QString &texto);
    ListaPessoas *m_pessoas = nullptr;
    // The list of an operation switch, being read beside the window; whatever needs the list
    // waits for it (aguardaPessoas), and it fills the box by itself when it arrives.
    LeituraPessoas *m_leituraPessoas = nullptr;
    void aguardaPessoas();
    void recebePessoas(LeituraPessoas *leitura);
    // A people list read beside the window takes its place in the customer box.
    void poeListaChegada(ListaPessoas::Linhas linhas, const QString &sql);
    void mostraListaPessoas(ListaPessoas::Linhas linhas);
    // Reads the people list of one statement into the box (beside the window once it is shown);
    // until it arrives the box offers nobody.
    void lePessoas(const QString &sql);
    QString m_sqlPessoas; // the statement of the list in the box
};

// Text of the product search procedure installed on SQL Server at every start.
QString textoProcedureConsulta();

// Colours of the read-only convention: info background for fields the user cannot change.
void pintaSomenteLeitura(QWidget *w, bool somenteLeitura);

} // namespace trevalia
