// The register's controls, its creation steps, activation and close.
#include "customers/CdCliente.h"

#include "common/Ativacao.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/RadioGroup.h"
#include "common/Sessao.h"
#include "common/uFuncoesPadrao.h"
#include "data/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace trevalia {

namespace {

// The open register, set by the constructor and cleared by FormClose; being a QPointer, it also
// turns null if the form is destroyed first.
QPointer<TFrmCdCliente> g_aberto;

// A field never takes more than the column it is saved to holds.
int limite(int tela, const char *tabela, const char *coluna)
{
    // The screen limit is capped by the column's width. For example, limite(40, "Pessoa",
    // "nmPessoa") gives 30 for a 30-character column and 40 for a 60-character one. An unknown or
    // zero width keeps 40, and a screen limit of 0 takes the column width alone.
    const int largura = data::columnWidth(QLatin1String(tabela), QLatin1String(coluna));
    if (largura <= 0)
        return tela;
    return tela > 0 ? qMin(tela, largura) : largura;
}

// A maximum of 0 or less leaves the field without a length limit.
QLineEdit *edit(const char *nome, int maximo, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

QLineEdit *mascara(const char *nome, const QString &mascara, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // The ";_" suffix shows each unfilled mask position as an underscore.
    e->setInputMask(mascara + QStringLiteral(";_"));
    return e;
}

QComboBox *combo(const char *nome, QWidget *pai, bool soDaLista = true)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    // By default the combo is not editable, so only list entries can be chosen.
    c->setEditable(!soDaLista);
    return c;
}

QCheckBox *marca(const char *nome, const QString &texto, QWidget *pai)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// A hidden line edit that holds a code alongside a visible combo or field.
QLineEdit *oculto(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->hide();
    return e;
}

// E-mail addresses are kept in lower case as they are typed.
void minusculas(QLineEdit *e)
{
    // textEdited fires only on user typing, not on setText, so the setText below does not trigger
    // this again. The cursor position is restored because setText moves it to the end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString m = t.toLower();
        if (m != t) {
            const int pos = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

// Returns the open register, or null when none is open.
TFrmCdCliente *TFrmCdCliente::aberto()
{
    return g_aberto;
}

// The installation flags are read first because the page builders, the grid columns and
// passosDeCriacao all depend on m_fonquadra and m_tolvan. passosDeCriacao runs last, once every
// widget and connection exists.
TFrmCdCliente::TFrmCdCliente(QWidget *principal) : TFrmMdCadastro(principal)
{
    setObjectName(QStringLiteral("FrmCdCliente"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    g_aberto = this;
    // The installation name is compared in upper case, so any casing of FONQUADRA or TOLVAN
    // matches.
    const QString instalacao = Sessao().vInstalacao.toUpper();
    m_fonquadra = instalacao == QLatin1String("FONQUADRA");
    m_tolvan = instalacao == QLatin1String("TOLVAN");

    auto &conexao = DModulo()->Conexao;
    // Only these four queries are created here; ADOQryCombFone and ADOQryConsulta are used without
    // being created.
    for (auto *q : {&AdoQryTpCliente, &AdoQryGrupo, &AdoQryFuncionario, &AdoQryMunicipio})
        *q = std::make_unique<data::Query>(conexao);
    AdoQryTpCliente->setSql(
        QStringLiteral("Select nmTipo,cdCodigo From TpCliente Order By nmTipo"));
    // The cities for one state are chosen through the DSUF parameter.
    AdoQryMunicipio->setSql(QStringLiteral("SELECT DSMUNICIPIO,CDMUNICIPIO FROM MUNICIPIO with "
                                           "(nolock)\nWHERE DSUF = :DSUF\norder by 1"));
    // The phones of one person are chosen through the CODIGO parameter.
    ADOQryCombFone->setSql(QStringLiteral("Select T.NmTelefone,T.dsRamal,T.dsTelefone From "
                                          "Telefone T WITH (NOLOCK) Where T.cdPessoa = :CODIGO"));

    criaPaginaDeLista();
    criaPaginaDeDados();
    criaPaginaDeVencimentos();
    criaPaginaDeContratos();
    TBSheetRelatorios = new QWidget;
    TBSheetRelatorios->setObjectName(QStringLiteral("TBSheetRelatorios"));
    // Pages in order: list, data, print (hidden), contracts, due dates, reports.
    PgCtrolMdCadastro->addTab(TBSheetContratos, QStringLiteral("Contratos"));
    // Both pages are added hidden-or-shown later: passosDeCriacao shows the contracts and reports
    // tabs only for FONQUADRA.
    PgCtrolMdCadastro->addTab(TBSheetVencimentos, QStringLiteral("&Vencimentos"));
    PgCtrolMdCadastro->addTab(TBSheetRelatorios, QStringLiteral("Relatórios"));
    // The base register's print page is kept but never shown.
    PgCtrolMdCadastro->setTabVisible(PgCtrolMdCadastro->indexOf(TBSheetMdCdRelatorio), false);
    // Runs only after TBSheetRelatorios exists and has been added as a tab.
    criaPaginaDeRelatorios();

    // The grid has a contract column only for FONQUADRA.
    ADOQryConsulta->defineColunas(colunasGradeClientes(m_fonquadra));
    ADOQryConsulta->defineFormato(QStringLiteral("Limite_Crédito"), QStringLiteral("#0.00"));
    // The flag is copied so the lambda captures a plain value rather than this.
    const bool fonquadra = m_fonquadra;
    // Rows are fetched by code through linhasClientesPorChave, which also follows the FONQUADRA
    // choice.
    ADOQryConsulta->defineLinhasPorChave([fonquadra](const QList<int> &codigos) {
        return linhasClientesPorChave(codigos, fonquadra);
    });

    // Widths are set by column index, so they follow the order that colunasGradeClientes gives.
    DBGrid1->setColumnWidth(1, 260);
    DBGrid1->setColumnWidth(3, 90);
    DBGrid1->setColumnWidth(4, 200);
    resize(980, 700);

    // These wiring steps need every page's widgets to exist, so they come after all the page
    // builders.
    ligaLista();
    ligaDados();
    ligaGravacao();
    ordemDeTabulacao();
    // FormActivate runs on each activation, inside protegido like the other handlers.
    aoAtivar(this, [this] { protegido([this] { FormActivate(); }); });
    protegido([this] { passosDeCriacao(); });
}

TFrmCdCliente::~TFrmCdCliente() = default;

// Adds the list-page filters (person type, situation, wholesale or retail, client type), the
// hidden birth-date period and the count label to the register's list page.
void TFrmCdCliente::criaPaginaDeLista()
{
    auto *pagina = TBSheetMdCadastroConsulta;
    auto *filtros = new QHBoxLayout;
    RgPessoa = new TRadioGroup(
        QStringLiteral("Pessoa"),
        {QStringLiteral("Todas"), QStringLiteral("Físicas"), QStringLiteral("Jurídicas")}, 3,
        pagina);
    RgPessoa->setObjectName(QStringLiteral("RgPessoa"));
    RGAtvInatv = new TRadioGroup(
        QStringLiteral("Situação"),
        {QStringLiteral("Todos"), QStringLiteral("Ativos"), QStringLiteral("Inativos")}, 3, pagina);
    RGAtvInatv->setObjectName(QStringLiteral("RGAtvInatv"));
    RGTipoCliente = new TRadioGroup(
        QStringLiteral("Situação"),
        {QStringLiteral("Todos"), QStringLiteral("Atacado"), QStringLiteral("Varejo")}, 3, pagina);
    RGTipoCliente->setObjectName(QStringLiteral("RGTipoCliente"));
    // Signals are blocked so that selecting each group's first option does not fire its handler
    // while the page is still being built.
    for (TRadioGroup *g : {RgPessoa, RGAtvInatv, RGTipoCliente}) {
        QSignalBlocker b(g);
        g->setItemIndex(0);
        filtros->addWidget(g);
    }
    auto *tipo = new QVBoxLayout;
    ChkBTpcliente = marca("ChkBTpcliente", QStringLiteral("Por Tipo"), pagina);
    ChkBTpcliente->setToolTip(QStringLiteral("Pesquisar por tipo de cliente"));
    LblTpCliente = new QLabel(QStringLiteral("Tipo de Cliente"), pagina);
    CBTpCliente = combo("CBTpCliente", pagina);
    // The type combo starts disabled.
    CBTpCliente->setEnabled(false);
    EdtcdTpCliente = oculto("EdtcdTpCliente", pagina);
    tipo->addWidget(ChkBTpcliente);
    tipo->addWidget(LblTpCliente);
    tipo->addWidget(CBTpCliente);
    filtros->addLayout(tipo);
    // The filters row is placed second in the list page's vertical layout.
    static_cast<QVBoxLayout *>(pagina->layout())->insertLayout(1, filtros);

    // The birth-date period sits beside the search text and replaces it for that field.
    auto *busca = static_cast<QGridLayout *>(PnlMdConsulta->layout());
    auto *periodo = new QHBoxLayout;
    dtData1 = new QDateEdit(PnlMdConsulta);
    dtData1->setObjectName(QStringLiteral("dtData1"));
    dtData2 = new QDateEdit(PnlMdConsulta);
    dtData2->setObjectName(QStringLiteral("dtData2"));
    for (QDateEdit *d : {dtData1, dtData2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    LblA = new QLabel(QStringLiteral("à"), PnlMdConsulta);
    periodo->addWidget(dtData1);
    periodo->addWidget(LblA);
    periodo->addWidget(dtData2);
    periodo->addStretch(1);
    // Placed in row 1, column 2 of the search panel's grid.
    busca->addLayout(periodo, 1, 2);
    // All three start hidden; FormActivate gives dtData1 focus only when it is visible.
    for (QWidget *w : std::initializer_list<QWidget *>{dtData1, dtData2, LblA})
        w->hide();
    LblListados = new QLabel(QStringLiteral("Listados --> "), pagina);
    LblListados->setObjectName(QStringLiteral("LblListados"));
    pagina->layout()->addWidget(LblListados);
}

// Builds the data page on an 8-column grid, with field lengths capped by limite. Fields for
// physical and juridical people are laid over the same cells.
void TFrmCdCliente::criaPaginaDeDados()
{
    auto *p = TBSheetMdCadastroDados;
    auto *g = new QGridLayout(p);
    int linha = 0;
    // One caption over each field; span in columns of an 8-column grid.
    auto poe = [&](const QString &rotulo, QWidget *w, int l, int c, int span = 1,
                   QLabel **lbl = nullptr) {
        auto *r = new QLabel(rotulo, p);
        // The buddy lets the caption's mnemonic move focus to its field.
        r->setBuddy(w);
        g->addWidget(r, l * 2, c, 1, span);
        g->addWidget(w, l * 2 + 1, c, 1, span);
        if (lbl)
            *lbl = r;
    };

    EdtCodigo = edit("EdtCodigo", 0, p);
    EdtCodigo->setReadOnly(true);
    EdtNome = edit("EdtNome", limite(40, "Pessoa", "nmPessoa"), p);
    marcaObrigatorio(EdtNome);
    RgPessoaD = new TRadioGroup(QStringLiteral("Pessoa"),
                                {QStringLiteral("Física"), QStringLiteral("Jurídica")}, 2, p);
    RgPessoaD->setObjectName(QStringLiteral("RgPessoaD"));
    CkbAtivosD = marca("CkbAtivosD", QStringLiteral("Ativo"), p);
    CkAtacado = marca("CkAtacado", QStringLiteral("Atacado?"), p);
    CkVista = marca("CkVista", QStringLiteral("Somente a Vista"), p);
    ckbIsento = marca("ckbIsento", QStringLiteral("Isento de ICMS"), p);
    // Hidden while the page is built; passosDeCriacao shows it for every installation.
    ckbIsento->hide();
    poe(QStringLiteral("Código"), EdtCodigo, linha, 0);
    poe(QStringLiteral("Nome / Fantasia"), EdtNome, linha, 1, 4);
    // The person-type group fills both grid rows of logical row 0, in column 5.
    g->addWidget(RgPessoaD, 0, 5, 2, 1);
    auto *marcas = new QVBoxLayout;
    for (QCheckBox *c : {CkbAtivosD, CkAtacado, CkVista, ckbIsento})
        marcas->addWidget(c);
    g->addLayout(marcas, 0, 6, 2, 2);

    ++linha;
    DtCadastro = new QDateEdit(p);
    DtCadastro->setObjectName(QStringLiteral("DtCadastro"));
    DtCadastro->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdtLimite = edit("EdtLimite", 10, p);
    marcaObrigatorio(EdtLimite);
    CbBtpCli = combo("CbBtpCli", p);
    EdtcdtpCli = oculto("EdtcdtpCli", p);
    CbxRegiao = combo("CbxRegiao", p);
    marcaObrigatorio(CbxRegiao);
    EdtCdRegiao = oculto("EdtCdRegiao", p);
    poe(QStringLiteral("Cliente Desde"), DtCadastro, linha, 0);
    poe(QStringLiteral("Limite de Crédito"), EdtLimite, linha, 1);
    poe(QStringLiteral("Tipo de Cliente"), CbBtpCli, linha, 2, 2);
    poe(QStringLiteral("Região / Rota"), CbxRegiao, linha, 4, 2);
    EdtFormaReceb = edit("EdtFormaReceb", limite(20, "Pessoa", "dsTipoRecebimento"), p);
    poe(QStringLiteral("Forma de Recebimento"), EdtFormaReceb, linha, 6, 2);

    ++linha;
    EdtEndereco = edit("EdtEndereco", limite(40, "Endereco", "nmLogradouro"), p);
    EdtNumero = edit("EdtNumero", limite(15, "Endereco", "nrNumero"), p);
    EdtComplemento = edit("EdtComplemento", limite(20, "Endereco", "dsComplemento"), p);
    EdtCep = mascara("EdtCep", QStringLiteral("99.999-999"), p);
    poe(QStringLiteral("Endereço"), EdtEndereco, linha, 0, 3);
    poe(QStringLiteral("Nº"), EdtNumero, linha, 3);
    poe(QStringLiteral("Complemento do Endereço"), EdtComplemento, linha, 4, 2);
    poe(QStringLiteral("Cep"), EdtCep, linha, 6);
    BtnCep = new QPushButton(QStringLiteral("CEP"), p);
    BtnCep->setObjectName(QStringLiteral("BtnCep"));
    BtnCep->setToolTip(QStringLiteral(
        "Retorna o endereço referente ao CEP informado. É necessário conexão com a internet."));
    // The CEP button sits on the field row, in column 7, to the right of the Cep field.
    g->addWidget(BtnCep, linha * 2 + 1, 7);

    ++linha;
    CbxEstado = combo("CbxEstado", p);
    marcaObrigatorio(CbxEstado);
    // The city is editable so it can be typed, but NoInsert keeps typed names out of the list, and
    // its length is capped like the other fields.
    CbxCidade = combo("CbxCidade", p, false);
    CbxCidade->setInsertPolicy(QComboBox::NoInsert);
    CbxCidade->lineEdit()->setMaxLength(limite(40, "Endereco", "dsCidade"));
    EdtCdMunicipio = oculto("EdtCdMunicipio", p);
    EdtBairro = edit("EdtBairro", limite(20, "Endereco", "dsBairro"), p);
    BtnMapa = new QPushButton(QStringLiteral("Mapa..."), p);
    BtnMapa->setObjectName(QStringLiteral("BtnMapa"));
    BtnMapa->setToolTip(QStringLiteral("Mapa"));
    poe(QStringLiteral("Estado"), CbxEstado, linha, 0);
    poe(QStringLiteral("Cidade"), CbxCidade, linha, 1, 3);
    poe(QStringLiteral("Bairro"), EdtBairro, linha, 4, 3);
    g->addWidget(BtnMapa, linha * 2 + 1, 7);

    ++linha;
    CbxTelefone = combo("CbxTelefone", p);
    CbxTelefone->setMinimumContentsLength(12);
    BtnFone = new QPushButton(QStringLiteral("Telefones..."), p);
    BtnFone->setObjectName(QStringLiteral("BtnFone"));
    EdtRamal = edit("EdtRamal", limite(4, "Telefone", "dsRamal"), p);
    // A screen limit of 0 means the phone type field takes the column's width, or no limit at all.
    EdtTipoTel = edit("EdtTipoTel", limite(0, "Telefone", "dsTelefone"), p);
    EdtHomePage = edit("EdtHomePage", limite(60, "Pessoa", "dsHomePage"), p);
    CbxVendedor = combo("CbxVendedor", p);
    marcaObrigatorio(CbxVendedor);
    EdtCdVendedor = oculto("EdtCdVendedor", p);
    poe(QStringLiteral("Telefones"), CbxTelefone, linha, 0);
    g->addWidget(BtnFone, linha * 2 + 1, 1);
    poe(QStringLiteral("Ramal"), EdtRamal, linha, 2);
    poe(QStringLiteral("Tipo"), EdtTipoTel, linha, 3);
    poe(QStringLiteral("Home Page"), EdtHomePage, linha, 4, 2);
    poe(QStringLiteral("Vendedor"), CbxVendedor, linha, 6, 2);

    ++linha;
    EdtEmail = edit("EdtEmail", limite(60, "Pessoa", "dsEmail"), p);
    EdtEmail_Danfe = edit("EdtEmail_Danfe", limite(60, "Pessoa", "dsEmailNFe"), p);
    minusculas(EdtEmail);
    minusculas(EdtEmail_Danfe);
    poe(QStringLiteral("Email de contato do cliente"), EdtEmail, linha, 0, 4);
    poe(QStringLiteral("Email para envio do XML da NF-e"), EdtEmail_Danfe, linha, 4, 4);

    // Person-type fields: the physical and the juridical ones share the same cells.
    ++linha;
    MskCpf = mascara("MskCpf", QStringLiteral("999.999.999-99"), p);
    MskNascimento = mascara("MskNascimento", QStringLiteral("99/99/9999"), p);
    EdtIdentidade = edit("EdtIdentidade", limite(20, "P_Fisica", "dsIdentidade"), p);
    EdtNaturalidade = edit("EdtNaturalidade", limite(35, "P_Fisica", "dsNaturalidade"), p);
    MskInscricao2 = edit("MskInscricao2", limite(20, "P_Fisica", "dsInscricaoEstadual"), p);
    MskCgc = mascara("MskCgc", QStringLiteral("99.999.999/9999-99"), p);
    MskInscricao = edit("MskInscricao", limite(20, "P_Juridica", "dsInscricaoEstadual"), p);
    for (QLineEdit *e : {MskInscricao, MskInscricao2})
        instalaFiltroTecla(e, FiltraTeclaInteiro);
    EdtRazao = edit("EdtRazao", limite(60, "P_Juridica", "nmRazao"), p);
    EdtContato = edit("EdtContato", limite(35, "P_Juridica", "nmContato"), p);
    EdtTelContato = edit("EdtTelContato", limite(15, "P_Juridica", "dsTelefContato"), p);
    EdtRamalContato = edit("EdtRamalContato", limite(4, "P_Juridica", "dsRamalContato"), p);
    MskInscricaoMunic = mascara("MskInscricaoMunic", QStringLiteral("999.999.999.999.999-9"), p);
    poe(QStringLiteral("CPF"), MskCpf, linha, 0, 2, &LblCpf);
    poe(QStringLiteral("CNPJ"), MskCgc, linha, 0, 2, &LblCgc);
    // One caption for both registrations, beside whichever is shown.
    auto *inscricoes = new QHBoxLayout;
    inscricoes->addWidget(MskInscricao2);
    inscricoes->addWidget(MskInscricao);
    LblInscricao = new QLabel(QStringLiteral("Inscrição Estadual"), p);
    g->addWidget(LblInscricao, linha * 2, 2, 1, 2);
    g->addLayout(inscricoes, linha * 2 + 1, 2, 1, 2);
    // Birth date and municipal registration share column 4 in this row, as CPF and CNPJ share
    // column 0.
    poe(QStringLiteral("Data de Nasc."), MskNascimento, linha, 4, 1, &LblNascimento);
    poe(QStringLiteral("C. de Identidade"), EdtIdentidade, linha, 5, 1, &LblIdentidade);
    poe(QStringLiteral("Apelido"), EdtNaturalidade, linha, 6, 2, &LblNaturalidade);
    poe(QStringLiteral("Inscrição Municipal"), MskInscricaoMunic, linha, 4, 2, &LblInscricaoMunic);
    ++linha;
    poe(QStringLiteral("Razão Social"), EdtRazao, linha, 0, 3, &LblRazao);
    poe(QStringLiteral("Apelido \\ Contato"), EdtContato, linha, 3, 2, &LblContato);
    poe(QStringLiteral("Telefone do Contato"), EdtTelContato, linha, 5, 2, &LblTelContato);
    poe(QStringLiteral("Ramal"), EdtRamalContato, linha, 7, 1, &LblRamalContato);

    ++linha;
    ckRestricao =
        marca("ckRestricao", QStringLiteral("Restrição para venda (abaixo o motivo )"), p);
    EdtMotivo = edit("EdtMotivo", limite(40, "Cliente", "dsMotivo"), p);
    EdtLocalizacao = edit("EdtLocalizacao", limite(40, "Cliente", "dsLocalizacao"), p);
    EdtPrevenda = edit("EdtPrevenda", limite(40, "Cliente", "dsPreVenda"), p);
    g->addWidget(ckRestricao, linha * 2, 0, 1, 3);
    g->addWidget(EdtMotivo, linha * 2 + 1, 0, 1, 3);
    poe(QStringLiteral("Localização"), EdtLocalizacao, linha, 3, 2, &LblLocalizacao);
    poe(QStringLiteral("Observação - pré-venda"), EdtPrevenda, linha, 5, 3);

    ++linha;
    EdtDescVista = edit("EdtDescVista", 15, p);
    EdtDescPrazo = edit("EdtDescPrazo", 15, p);
    edtComissao = edit("edtComissao", 15, p);
    poe(QStringLiteral("Desc A Vista (%)"), EdtDescVista, linha, 0, 1, &LblDescVista);
    poe(QStringLiteral("Desc A Prazo (%)"), EdtDescPrazo, linha, 1, 1, &LblDescPrazo);
    poe(QStringLiteral("Comissão (%)"), edtComissao, linha, 2);
    MmCliente = new QPlainTextEdit(p);
    MmCliente->setObjectName(QStringLiteral("MmCliente"));
    MmCliente->setTabChangesFocus(true);
    MmCliente->setMaximumHeight(70);
    poe(QStringLiteral("Observações"), MmCliente, linha, 3, 5);
    // The stretch below the last row keeps the fields at the top of the page.
    g->setRowStretch(linha * 2 + 2, 1);
}

// Builds the due-date page: the due-date type choice on the left, the day fields and the loyalty
// card to its right, and the rules as notes below.
void TFrmCdCliente::criaPaginaDeVencimentos()
{
    TBSheetVencimentos = new QWidget;
    TBSheetVencimentos->setObjectName(QStringLiteral("TBSheetVencimentos"));
    auto *p = TBSheetVencimentos;
    auto *g = new QGridLayout(p);
    LblClienteVenc = new QLabel(QStringLiteral("Cliente -> "), p);
    LblClienteVenc->setObjectName(QStringLiteral("LblClienteVenc"));
    // The last argument, 1, puts the four options in one column; the group spans grid rows 1 to 4.
    RgTpVencimento = new TRadioGroup(
        QStringLiteral("Tipo de Vencimento"),
        {QStringLiteral("Normal (30 dias após a venda)"), QStringLiteral("Data base"),
         QStringLiteral("Quantidade de dias após a venda"), QStringLiteral("Dois vencimentos")},
        1, p);
    RgTpVencimento->setObjectName(QStringLiteral("RgTpVencimento"));
    EdtDias = edit("EdtDias", 3, p);
    EdtDia2 = edit("EdtDia2", 3, p);
    for (QLineEdit *e : {EdtDias, EdtDia2})
        instalaFiltroTecla(e, FiltraTeclaInteiro);
    EdtnrCartao = edit("EdtnrCartao", limite(7, "Cliente", "nrCartao"), p);
    BtnCriar = new QPushButton(QStringLiteral("&Criar"), p);
    BtnCriar->setObjectName(QStringLiteral("BtnCriar"));
    LblCadastro = new QLabel(p);
    LblCadastro->setObjectName(QStringLiteral("LblCadastro"));
    g->addWidget(LblClienteVenc, 0, 0, 1, 3);
    g->addWidget(RgTpVencimento, 1, 0, 4, 1);
    LblDia1 = new QLabel(QStringLiteral("Dias"), p);
    LblDia2 = new QLabel(QStringLiteral("2º Dia"), p);
    g->addWidget(LblDia1, 1, 1);
    g->addWidget(EdtDias, 2, 1);
    g->addWidget(LblDia2, 1, 2);
    g->addWidget(EdtDia2, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Cartão Fidelidade"), p), 3, 1);
    g->addWidget(EdtnrCartao, 4, 1);
    g->addWidget(BtnCriar, 4, 2);
    g->addWidget(LblCadastro, 5, 0, 1, 3);
    int linha = 6;
    // The notes start at row 6, one label per row across four columns.
    for (const QString &nota :
         {QStringLiteral("OBS.:"),
          QStringLiteral("Para a opção \"DATA BASE\"será assumido um período de "
                         "carência de 5 dias."),
          QStringLiteral("Para a opção \"DOIS VENCIMENTOS\" todas as compras realizadas "
                         "entre os períodos, o vencimento sempre será no mês "
                         "subsequente.")})
        g->addWidget(new QLabel(nota, p), linha++, 0, 1, 4);
    g->setRowStretch(linha, 1);
    // Column 3 takes the spare width, keeping the controls to the left.
    g->setColumnStretch(3, 1);
}

// Each page gets its own tab chain: the list with its filters, the data fields, and the due-date
// controls.
void TFrmCdCliente::ordemDeTabulacao()
{
    const QList<QWidget *> lista = {CmbConsulta,   EdtConsulta, dtData1,    dtData2,
                                    DBGrid1,       RgPessoa,    RGAtvInatv, RGTipoCliente,
                                    ChkBTpcliente, CBTpCliente};
    for (int i = 1; i < lista.size(); ++i)
        setTabOrder(lista[i - 1], lista[i]);
    const QList<QWidget *> dados = {
        EdtNome,       RgPessoaD,       CkbAtivosD,        CkAtacado,      CkVista,
        ckbIsento,     DtCadastro,      EdtLimite,         CbBtpCli,       CbxRegiao,
        EdtFormaReceb, EdtEndereco,     EdtNumero,         EdtComplemento, EdtCep,
        CbxEstado,     CbxCidade,       EdtBairro,         CbxTelefone,    EdtRamal,
        EdtTipoTel,    EdtHomePage,     CbxVendedor,       EdtEmail,       EdtEmail_Danfe,
        MskCpf,        MskCgc,          MskInscricao2,     MskInscricao,   MskNascimento,
        EdtIdentidade, EdtNaturalidade, MskInscricaoMunic, EdtRazao,       EdtContato,
        EdtTelContato, EdtRamalContato, ckRestricao,       EdtMotivo,      EdtLocalizacao,
        EdtPrevenda,   EdtDescVista,    EdtDescPrazo,      edtComissao,    MmCliente};
    for (int i = 1; i < dados.size(); ++i)
        setTabOrder(dados[i - 1], dados[i]);
    const QList<QWidget *> venc = {RgTpVencimento, EdtDias, EdtDia2, EdtnrCartao, BtnCriar};
    for (int i = 1; i < venc.size(); ++i)
        setTabOrder(venc[i - 1], venc[i]);
}

void TFrmCdCliente::passosDeCriacao()
{
    // PARAM and Clickou are set here, at creation.
    PARAM = QStringLiteral("Cliente");
    Clickou = false;

    // Only the TRIMOTO installation relabels the localization field.
    if (Sessao().vInstalacao.toUpper() == QLatin1String("TRIMOTO"))
        LblLocalizacao->setText(QStringLiteral("Desc C Receber"));

    const int contratos = PgCtrolMdCadastro->indexOf(TBSheetContratos);
    const int relatorios = PgCtrolMdCadastro->indexOf(TBSheetRelatorios);
    // Contracts and reports are shown only for FONQUADRA, and only then are the contract combos
    // loaded.
    PgCtrolMdCadastro->setTabVisible(contratos, m_fonquadra);
    PgCtrolMdCadastro->setTabVisible(relatorios, m_fonquadra);
    if (m_fonquadra)
        preparaContratos();
    // Without FONQUADRA the grid has no contract column and the list reads no contract field.

    ckbIsento->show();
    // The discount fields appear only for TOLVAN.
    for (QWidget *w :
         std::initializer_list<QWidget *>{LblDescVista, EdtDescVista, LblDescPrazo, EdtDescPrazo})
        w->setVisible(m_tolvan);

    // The birth-date period starts as today to today.
    dtData1->setDate(QDate::currentDate());
    dtData2->setDate(QDate::currentDate());

    {
        // Blocked so that refilling the field list and selecting ccNome does not trigger a search.
        QSignalBlocker b(CmbConsulta);
        CmbConsulta->clear();
        CmbConsulta->addItems(itensConsultaClientes());
        CmbConsulta->setMaxVisibleItems(16);
        CmbConsulta->setCurrentIndex(ccNome);
    }

    CarregaVendedores();

    // Regions are added by name only, with no code as item data.
    AdoQryGrupo->setSql(
        QStringLiteral("Select dsRegiao,cdRegiao From Regiao WITH (NOLOCK) Order By dsRegiao"));
    AdoQryGrupo->open();
    {
        QSignalBlocker b(CbxRegiao);
        CbxRegiao->clear();
        for (AdoQryGrupo->first(); !AdoQryGrupo->eof(); AdoQryGrupo->next())
            CbxRegiao->addItem(AdoQryGrupo->asString(QStringLiteral("dsRegiao")));
        CbxRegiao->setCurrentIndex(-1);
    }

    ativaPagina(TBSheetMdCadastroConsulta);

    {
        QSignalBlocker b(CbxEstado);
        PreencheLista(*ADOQryPegaEstado, CbxEstado);
        CbxEstado->setCurrentIndex(-1);
    }

    // The client types are read once into both type combos, and the cursor is rewound to the first
    // row afterwards.
    AdoQryTpCliente->open();
    QStringList tipos;
    for (AdoQryTpCliente->first(); !AdoQryTpCliente->eof(); AdoQryTpCliente->next())
        tipos << AdoQryTpCliente->asString(QStringLiteral("nmTipo"));
    AdoQryTpCliente->first();
    {
        QSignalBlocker b1(CBTpCliente), b2(CbBtpCli);
        CBTpCliente->clear();
        CBTpCliente->addItems(tipos);
        CBTpCliente->setCurrentIndex(-1);
        CbBtpCli->clear();
        CbBtpCli->addItems(tipos);
        CbBtpCli->setCurrentIndex(-1);
    }
    // Warns when no client type exists at all.
    if (CBTpCliente->count() == 0)
        ShowMessage(QStringLiteral("Para cadastrar os clients você deverá cadastrar primeiro pelo "
                                   "menos um Tipo para este cliente!\n \nAcesse o menu de "
                                   "cadastro, selecione Parametros e em seguida a opção Tipo "
                                   "de Cliente"));
}

// On the list page, focus goes to the search text or, when the birth-date period is shown, to
// dtData1, since that comes second and wins. On any other page, the phones of the current grid row
// are reloaded.
void TFrmCdCliente::FormActivate()
{
    if (paginaAtiva() == TBSheetMdCadastroConsulta) {
        if (EdtConsulta->isVisible())
            EdtConsulta->setFocus();
        if (dtData1->isVisible())
            dtData1->setFocus();
        // Setting the text runs the search through the change handler; a "%" already there is
        // left alone and nothing runs.
        if (EdtConsulta->text() != QLatin1String("%"))
            EdtConsulta->setText(QStringLiteral("%"));
        EdtConsulta->selectAll();
    } else {
        carregaTelefones(QString::number(ADOQryConsulta->asInteger(QStringLiteral("Código"))));
    }
}

void TFrmCdCliente::BtnMdSairClick()
{
    TFrmMdCadastro::BtnMdSairClick();
}

// The base close runs first; then aberto() stops returning this form.
void TFrmCdCliente::FormClose()
{
    TFrmMdCadastro::FormClose();
    g_aberto = nullptr;
}

} // namespace trevalia
