#pragma once

#include "customers/FrmCadEstados.h"
#include "customers/RegrasCliente.h"

#include <QHash>
#include <QPointer>

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;

namespace trevalia {

class TRadioGroup;

// What Salvar read from the screen and checked, as typed values.
struct ValoresCliente
{
    bool juridica = false;
    QString documento; // CPF or CNPJ digits
    double limite = 0, descVista = 0, descPrazo = 0, comissao = 0;
    qint64 dia1 = 0, dia2 = 0;
    QDate nascimento;
};

// The customer register: the list and its searches, the data page and the due-dates page.
// Handlers are spread over files by concern: creation and activation, list and search, data page.
class TFrmCdCliente : public TFrmMdCadastro
{
    Q_OBJECT
public:
    explicit TFrmCdCliente(QWidget *principal = nullptr);
    ~TFrmCdCliente() override;

    // The open register, if any (the report windows ask whether it is still there).
    static TFrmCdCliente *aberto();

    // Sort column of the list and whether a grid title chose it.
    QString PARAM;
    bool Clickou = false;

    void MontaConsulta();
    // What a search shows before the rest of a long list is read.
    static constexpr int kLinhasPrimeiraTela = 100;
    void MostraCliente();
    void LimpaCampos(QWidget *container);
    void BloqueiaCampos();
    void LiberaCampos();
    void CarregaVendedores();
    void FormActivate();

    // The model's handlers this window replaces.
    void BtnMdPrimeiroClick() override;
    void BtnMdProximoClick() override;
    void BtnMdAnteriorClick() override;
    void BtnMdUltimoClick() override;
    void BtnMdCancelarClick() override;
    void BtnMdSairClick() override;
    void TBSheetMdCadastroConsultaEnter() override;
    void CmbConsultaClick() override;
    void PgCtrolMdCadastroChange() override;
    void DBGrid1DblClick() override;
    void DBGrid1TitleClick(int coluna) override;
    void FormClose() override;

    // Saving and deleting.
    void BtnMdNovoClick() override;
    void BtnMdAlterarClick() override;
    void BtnMdSalvarClick() override;
    void BtnMdExcluirClick() override;
    void BtnCriarClick();
    void RgTpVencimentoClick();
    void GravaPessoaTipo(qint64 codigo, const ValoresCliente &v, bool atualizando);
    void CopiaPrecosCliente(qint64 codigo);
    void Grava_Sped(qint64 codigo, const QDate &hoje);

    // Contract page (FONQUADRA).
    QLineEdit *EdtContrato = nullptr;
    QDateEdit *EdtDataChegada = nullptr;
    QDateEdit *EdtDataSaida = nullptr;
    QLineEdit *EdtVisitas = nullptr;
    QComboBox *CBStatus = nullptr;
    QComboBox *CbxEquipamento = nullptr;
    QLineEdit *EdtNrObjeto = nullptr;
    QLineEdit *EdtRamais = nullptr;
    QLineEdit *EdtEquipamento = nullptr;
    QLineEdit *Edtoutros = nullptr;
    QComboBox *CBTecnico = nullptr;
    QLineEdit *CBCodigoTec = nullptr;
    QLabel *LblClienteContrato = nullptr;
    QPushButton *BtnChamados = nullptr;
    std::unique_ptr<data::Query> AdoQryTecnico, AdoQryEquipamento;
    void CBTecnicoChange();
    void CbxEquipamentoChange();
    void BtnChamadosClick();

    // List page.
    TRadioGroup *RgPessoa = nullptr;
    TRadioGroup *RGAtvInatv = nullptr;
    TRadioGroup *RGTipoCliente = nullptr;
    QCheckBox *ChkBTpcliente = nullptr;
    QLabel *LblTpCliente = nullptr;
    QComboBox *CBTpCliente = nullptr;
    QLineEdit *EdtcdTpCliente = nullptr;
    QDateEdit *dtData1 = nullptr;
    QDateEdit *dtData2 = nullptr;
    QLabel *LblA = nullptr;
    QLabel *LblListados = nullptr;

    // Data page.
    QLineEdit *EdtCodigo = nullptr;
    QLineEdit *EdtNome = nullptr;
    TRadioGroup *RgPessoaD = nullptr;
    QCheckBox *CkbAtivosD = nullptr;
    QCheckBox *CkAtacado = nullptr;
    QCheckBox *CkVista = nullptr;
    QCheckBox *ckbIsento = nullptr;
    QDateEdit *DtCadastro = nullptr;
    QLineEdit *EdtLimite = nullptr;
    QComboBox *CbBtpCli = nullptr;
    QLineEdit *EdtcdtpCli = nullptr;
    QComboBox *CbxRegiao = nullptr;
    QLineEdit *EdtCdRegiao = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QLineEdit *EdtNumero = nullptr;
    QLineEdit *EdtComplemento = nullptr;
    QLineEdit *EdtCep = nullptr;
    QPushButton *BtnCep = nullptr;
    QPushButton *BtnMapa = nullptr;
    QComboBox *CbxEstado = nullptr;
    QComboBox *CbxCidade = nullptr;
    QLineEdit *EdtCdMunicipio = nullptr;
    QLineEdit *EdtBairro = nullptr;
    QComboBox *CbxTelefone = nullptr;
    QPushButton *BtnFone = nullptr;
    QLineEdit *EdtRamal = nullptr;
    QLineEdit *EdtTipoTel = nullptr;
    QLineEdit *EdtHomePage = nullptr;
    QComboBox *CbxVendedor = nullptr;
    QLineEdit *EdtCdVendedor = nullptr;
    QLineEdit *EdtEmail = nullptr;
    QLineEdit *EdtEmail_Danfe = nullptr;
    QLabel *LblCpf = nullptr;
    QLineEdit *MskCpf = nullptr;
    QLabel *LblNascimento = nullptr;
    QLineEdit *MskNascimento = nullptr;
    QLabel *LblIdentidade = nullptr;
    QLineEdit *EdtIdentidade = nullptr;
    QLabel *LblNaturalidade = nullptr;
    QLineEdit *EdtNaturalidade = nullptr;
    QLabel *LblInscricao = nullptr;
    QLineEdit *MskInscricao2 = nullptr;
    QLabel *LblCgc = nullptr;
    QLineEdit *MskCgc = nullptr;
    QLineEdit *MskInscricao = nullptr;
    QLabel *LblRazao = nullptr;
    QLineEdit *EdtRazao = nullptr;
    QLabel *LblContato = nullptr;
    QLineEdit *EdtContato = nullptr;
    QLabel *LblTelContato = nullptr;
    QLineEdit *EdtTelContato = nullptr;
    QLabel *LblRamalContato = nullptr;
    QLineEdit *EdtRamalContato = nullptr;
    QLabel *LblInscricaoMunic = nullptr;
    QLineEdit *MskInscricaoMunic = nullptr;
    QPlainTextEdit *MmCliente = nullptr;
    QCheckBox *ckRestricao = nullptr;
    QLineEdit *EdtMotivo = nullptr;
    QLabel *LblLocalizacao = nullptr;
    QLineEdit *EdtLocalizacao = nullptr;
    QLineEdit *EdtPrevenda = nullptr;
    QLabel *LblDescVista = nullptr;
    QLineEdit *EdtDescVista = nullptr;
    QLabel *LblDescPrazo = nullptr;
    QLineEdit *EdtDescPrazo = nullptr;
    QLineEdit *edtComissao = nullptr;
    QLineEdit *EdtFormaReceb = nullptr;

    // Due dates and loyalty card.
    QWidget *TBSheetVencimentos = nullptr;
    QLabel *LblClienteVenc = nullptr;
    TRadioGroup *RgTpVencimento = nullptr;
    QLineEdit *EdtDias = nullptr;
    QLineEdit *EdtDia2 = nullptr;
    QLineEdit *EdtnrCartao = nullptr;
    QPushButton *BtnCriar = nullptr;
    QLabel *LblCadastro = nullptr;
    QLabel *LblDia1 = nullptr;
    QLabel *LblDia2 = nullptr;

    // Installation pages (FONQUADRA).
    QWidget *TBSheetContratos = nullptr;
    QWidget *TBSheetRelatorios = nullptr;

    // Reports page (FONQUADRA): the contract listing's choices.
    TRadioGroup *RgStatusContrato = nullptr;
    TRadioGroup *RgPeriodo = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QDateEdit *dtInicio = nullptr;
    QDateEdit *dtFim = nullptr;
    void BtnMdImprimirClick() override;
    void ComboBox2Change();

    // Queries of the window kept open for look-ups.
    std::unique_ptr<data::Query> AdoQryTpCliente, AdoQryGrupo, AdoQryFuncionario, AdoQryMunicipio;

    // Handlers of the list page.
    void EdtConsultaChange();
    void RgPessoaClick();
    void ChkBTpclienteClick();
    void CBTpClienteChange();
    // Handlers of the data page.
    void RgPessoaDClick();
    void CbxEstadoChange();
    void CbxCidadeChange();
    void CbxCidadeExit();
    void CbxTelefoneChange();
    void CbBtpCliChange();
    void CbxRegiaoChange();
    void CbxVendedorChange();

private:
    void criaPaginaDeLista();
    void criaPaginaDeDados();
    void criaPaginaDeVencimentos();
    void criaPaginaDeRelatorios();
    void passosDeCriacao();
    void ligaLista();
    void ligaDados();
    void ordemDeTabulacao();

    FiltroClientes filtroAtual() const;
    void listaCompleta();
    bool editando() const;
    void mostraPaginaDeDados();
    void carregaTelefones(const QString &codigo);
    void mostraRamalDoTelefone();
    void preencheMunicipios(const QString &uf);
    void mostraLinhaDeVencimento(const QString &tipo);

    void ligaGravacao();
    void saiDoValor(QLineEdit *campo);
    void saiDoDia(QLineEdit *campo);
    CamposSped camposSpedDaTela() const;
    bool confereParaSalvar(ValoresCliente &v);
    bool perguntaDuplicado(const ValoresCliente &v);
    void insere(const ValoresCliente &v);
    void atualiza(const ValoresCliente &v);
    void bindPessoa(data::Query &q, qint64 codigo, const ValoresCliente &v, const QDate &hoje);
    void bindCliente(data::Query &q, qint64 codigo, const ValoresCliente &v);
    void bindEndereco(data::Query &q, qint64 codigo);
    void criaPaginaDeContratos();
    void preparaContratos();
    void mostraContrato();
    void novoContrato();
    bool confereContrato();
    void bindContrato(data::Query &q);

    bool m_cartaoCriado = false;
    bool m_relerAoCompletar = false;
    // What this editor showed of the customer when Alterar started, for the fiscal history.
    CamposSped m_spedAntes, m_spedDepois;
    qint64 m_spedCodigo = -1;
    QString m_ufAntes;

    bool m_fonquadra = false;
    bool m_tolvan = false;
    // Cities of each state already read: the list of a state does not change while the
    // window is open.
    QHash<QString, QList<QPair<QString, QString>>> m_municipios;
    // Seller lists by mode (browsing lists inactive sellers too).
    QHash<bool, QList<QPair<QString, QString>>> m_vendedores;
    bool m_vendedoresAtivos = false;
    bool m_montando = false;
};

} // namespace trevalia
