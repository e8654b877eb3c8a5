// Layout of the workstation: header on top, product search on the left, items on the right,
// totals and buttons at the bottom, sized for a 1366 x 768 counter screen.
#include "workstation/MoPreVenda.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "customers/CdCliente.h"

#include "common/Ativacao.h"
#include "common/uFuncoesPadrao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace trevalia {

namespace {

// Background of fields the user cannot change; pintaSomenteLeitura switches between it and white.
const QColor kCorInfo(255, 255, 225);

// 32767 is QLineEdit's own default maximum length, so leaving max out keeps Qt's limit.
QLineEdit *edit(QWidget *pai, const char *nome, const QString &dica, int max = 32767)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setToolTip(dica);
    e->setMaxLength(max);
    return e;
}

// The buddy lets the label's mnemonic move focus to the field.
QLabel *rotulo(QWidget *pai, const QString &texto, QWidget *campo = nullptr)
{
    auto *l = new QLabel(texto, pai);
    if (campo)
        l->setBuddy(campo);
    return l;
}

// No focus, so clicking a navigation button leaves the keyboard where it was, normally in the
// search text.
QToolButton *botaoNav(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Base and Button are both set so line edits, combo boxes and date edits take the same colour.
// Only a QLineEdit is also made read-only; other widgets are only recoloured and are disabled or
// left editable elsewhere.
void pintaSomenteLeitura(QWidget *w, bool somenteLeitura)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, somenteLeitura ? kCorInfo : QColor(Qt::white));
    p.setColor(QPalette::Button, somenteLeitura ? kCorInfo : QColor(Qt::white));
    // Read at arm's length: a disabled field's value stays dark on the information colour.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x30, 0x30, 0x30));
    w->setPalette(p);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(somenteLeitura);
}

// montaTela runs first because every later step connects to or filters its widgets. montaTeclas
// runs after all of them, since it installs its filters on the panel children that exist at that
// moment.
TFrmPrincipalPreVenda::TFrmPrincipalPreVenda(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipalPreVenda"));
    setMinimumSize(800, 600);
    montaTela();
    montaMenu();
    conectaOperacoes();
    conectaDocumento();
    conectaPesquisa();
    conectaItens();
    conectaGravacao();
    conectaConsultas();
    montaTeclas();
    aoAtivar(this, [this] { FormActivate(); });
}

TFrmPrincipalPreVenda::~TFrmPrincipalPreVenda() = default;

void TFrmPrincipalPreVenda::montaTela()
{
    // Every field is a direct child of the window's central widget, as the required-field
    // check visits direct children only; layouts only place them.
    auto *c = new QWidget(this);
    c->setObjectName(QStringLiteral("Painel"));
    setCentralWidget(c);
    QFont f = font();
    f.setPointSize(11);
    c->setFont(f);

    // Ten characters at most for the document number.
    EdtLancto =
        edit(c, "EdtLancto", QStringLiteral("Número da nota fiscal de devolução ou garantia"), 10);
    marcaObrigatorio(EdtLancto);
    // textEdited fires only for user typing, so the setText inside does not call back into this.
    // The cursor is put back because setText moves it to the end.
    connect(EdtLancto, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = EdtLancto->cursorPosition();
            EdtLancto->setText(t.toUpper());
            EdtLancto->setCursorPosition(pos);
        }
    });
    BtnLocalizar = new QToolButton(c);
    BtnLocalizar->setObjectName(QStringLiteral("BtnLocalizar"));
    BtnLocalizar->setText(QStringLiteral("..."));
    BtnLocalizar->setToolTip(QStringLiteral("Localiza o lançamento para devolução."));
    // Created and placed but hidden in this layout.
    BtnLocalizar->setVisible(false);
    EdtTipoVenda = edit(c, "EdtTipoVenda", QStringLiteral("Tipo da Saída"));
    EdtTipoVenda->setReadOnly(true);
    EdtTipoVenda->setFocusPolicy(Qt::NoFocus);
    pintaSomenteLeitura(EdtTipoVenda, true);

    CbxNome = new QComboBox(c);
    CbxNome->setObjectName(QStringLiteral("CbxNome"));
    CbxNome->setEditable(true);
    // Typed text never becomes a new entry; the box can only pick from its list.
    CbxNome->setInsertPolicy(QComboBox::NoInsert);
    marcaObrigatorio(CbxNome);
    // The seller code takes at most five characters, digits only through the filter in
    // montaTeclas.
    EdtCdNome = edit(c, "EdtCdNome", QStringLiteral("Vendedor"), 5);
    marcaObrigatorio(EdtCdNome);
    Label29 = rotulo(c, QStringLiteral("Vendedor"), CbxNome);

    CbxCliente = new QComboBox(c);
    CbxCliente->setObjectName(QStringLiteral("CbxCliente"));
    CbxCliente->setEditable(true);
    CbxCliente->setInsertPolicy(QComboBox::NoInsert);
    marcaObrigatorio(CbxCliente);
    EdtCdCliente = edit(c, "EdtCdCliente", QStringLiteral("Cliente"));
    // Filled from the customer chosen, not typed.
    EdtCdCliente->setEnabled(false);
    EdtEndereco = edit(c, "EdtEndereco", QStringLiteral("Cliente"));
    EdtEndereco->setEnabled(false);
    LblCliente = rotulo(c, QStringLiteral("Cliente"), CbxCliente);
    SpeedButton1 = new QToolButton(c);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("CPF/CNPJ"));
    SpeedButton1->setToolTip(QStringLiteral("Localiza cliente por CNPJ ou CPF"));
    SBF5 = new QToolButton(c);
    SBF5->setObjectName(QStringLiteral("SBF5"));
    SBF5->setText(QStringLiteral("&Atualiza"));

    DtLancto = new QDateEdit(c);
    DtLancto->setObjectName(QStringLiteral("DtLancto"));
    DtLancto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtLancto->setEnabled(false);
    DTEntrada = new QDateEdit(c);
    DTEntrada->setObjectName(QStringLiteral("DTEntrada"));
    DTEntrada->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTEntrada->setEnabled(false);
    EdtObs = edit(c, "EdtObs", QStringLiteral("Observação da devolução / Garantia"));
    LblCFOP = new QLabel(c);
    LblCFOP->setObjectName(QStringLiteral("LblCFOP"));

    // The options sit in three columns; their indexes 0 to 5 are what the F1, F2, F7, F8 and F3
    // actions select, and index 4 has no key.
    RgOpcoes = new TRadioGroup(QStringLiteral("Opções"),
                               {QStringLiteral("F1 Devolução"), QStringLiteral("F2 Garantia E"),
                                QStringLiteral("F7 Garantia S"), QStringLiteral("F8 Sucata"),
                                QStringLiteral("Devol Fornec"), QStringLiteral("F3 Alterar")},
                               3, c);
    RgOpcoes->setObjectName(QStringLiteral("RgOpcoes"));
    RgOpcoes->setToolTip(QStringLiteral("O que deseja fazer?"));

    // product search
    RadioGroup1 = new TRadioGroup(
        QStringLiteral("Pesquisar por"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Ref Interna"),
         QStringLiteral("Ref Fábrica"), QStringLiteral("Código Adicional"),
         QStringLiteral("Descrição Contendo"), QStringLiteral("Código de Barras")},
        4, c);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    EdtConsulta = edit(c, "EdtConsulta", QStringLiteral("Texto para Pesquisa"));
    CheckBox1 = new QCheckBox(QStringLiteral("Listar so&mente produtos ativos"), c);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Starts checked, so the search lists only active products until the user unchecks it.
    CheckBox1->setChecked(true);
    DBGrid1 = new QTableView(c);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    // Reached with the mouse; the keyboard chooses a row from the search text with the arrows.
    DBGrid1->setFocusPolicy(Qt::ClickFocus);
    // Tab leaves the grid (see focusNextPrevChild) instead of walking its cells into the next row.
    DBGrid1->setTabKeyNavigation(false);
    // Navigation buttons for the product result grid.
    BtnMdPrimeiro = botaoNav(c, "BtnMdPrimeiro", QStringLiteral("|<"));
    BtnMdAnterior = botaoNav(c, "BtnMdAnterior", QStringLiteral("<"));
    BtnMdProximo = botaoNav(c, "BtnMdProximo", QStringLiteral(">"));
    BtnMdUltimo = botaoNav(c, "BtnMdUltimo", QStringLiteral(">|"));
    LblListados = new QLabel(c);
    LblListados->setObjectName(QStringLiteral("LblListados"));
    LblEspecificacao = new QLabel(c);
    LblEspecificacao->setObjectName(QStringLiteral("LblEspecificacao"));

    // items
    // Created in the order Enter visits them: leaving the price sends the item, so the IPI
    // comes before it.
    EdtQtd = edit(c, "EdtQtd", QStringLiteral("Quantd"), 10);
    // The tab order in defineOrdemTab visits quantity, IPI and price in the same order.
    EdtIpi = edit(c, "EdtIpi", QStringLiteral("IPI (%)"), 10);
    EdtPreco = edit(c, "EdtPreco", QStringLiteral("Preço"), 10);
    EdtDesc = edit(c, "EdtDesc", QStringLiteral("Desc (%)"), 10);
    // Item discount is shown only: read-only and never focused.
    EdtDesc->setReadOnly(true);
    EdtDesc->setFocusPolicy(Qt::NoFocus);
    SgDados = new TStringGrid(c);
    SgDados->setObjectName(QStringLiteral("SgDados"));
    SgDados->setToolTip(QStringLiteral("Itens da devolução / garantia"));
    SgDados->setColCount(8);
    // Two rows at start: the title row and one empty item row.
    SgDados->setRowCount(2);
    // Sized for the 1366-pixel counter screen: the numbers keep what they need and the product
    // description takes the rest of the width.
    {
        // A width of 0 skips the column, which the Stretch mode below sizes from the remaining
        // width.
        const int larguras[] = {62, 0, 82, 78, 84, 84, 56, 46};
        for (int i = 0; i < 8; ++i)
            if (larguras[i] > 0)
                SgDados->setColWidths(i, larguras[i]);
        // Column 1 takes whatever width the fixed columns leave.
        SgDados->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        SgDados->horizontalHeader()->setMinimumSectionSize(40);
    }
    sgConsultaTipoArtigo = new TStringGrid(c);
    sgConsultaTipoArtigo->setObjectName(QStringLiteral("sgConsultaTipoArtigo"));
    sgConsultaTipoArtigo->setColCount(4);
    sgConsultaTipoArtigo->setRowCount(2);
    // Kept hidden; it is not part of the visible layout.
    sgConsultaTipoArtigo->setVisible(false);

    EdtTotal = edit(c, "EdtTotal", QStringLiteral("Total"));
    EdtSubTotal = edit(c, "EdtSubTotal", QStringLiteral("Subtotal"));
    edtQtdTotal = edit(c, "edtQtdTotal", QStringLiteral("Quantidade de itens"));
    // The totals start at "0,00", disabled, in the comma format used for values on this screen.
    for (QLineEdit *e : {EdtTotal, EdtSubTotal, edtQtdTotal}) {
        e->setText(QStringLiteral("0,00"));
        e->setEnabled(false);
        e->setAlignment(Qt::AlignRight);
    }
    CkbCredito = new QCheckBox(QStringLiteral("Gera crédito para o cliente?"), c);
    CkbCredito->setObjectName(QStringLiteral("CkbCredito"));
    CkbCredito->setToolTip(QStringLiteral("Caso a garantia gere um crédito para o cliente e seja "
                                          "descontado da comissão do vendedor"));
    // Credit for the customer is on unless the user unchecks it, and the box is reached only with
    // the mouse.
    CkbCredito->setChecked(true);
    CkbCredito->setFocusPolicy(Qt::NoFocus);
    BtnConfirmar = new QPushButton(QStringLiteral("F9 Con&firmar"), c);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("ESC Cancelar"), c);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Limpar a tela"));
    btnReimprimir = new QPushButton(QStringLiteral("Reimprimir"), c);
    btnReimprimir->setObjectName(QStringLiteral("btnReimprimir"));
    BtnSair = new QPushButton(QStringLiteral("Sai&r"), c);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    LblLogado = new QLabel(QStringLiteral("Logado por: "), c);
    LblLogado->setObjectName(QStringLiteral("LblLogado"));

    // hidden in this layout
    EdtDesconto = edit(c, "EdtDesconto", QStringLiteral("Desconto sobre o total (%)"));
    // Disabled and hidden until mostraDesconto turns it on.
    EdtDesconto->setEnabled(false);
    EdtDesconto->setAlignment(Qt::AlignRight);
    BtnAprazo = new QPushButton(c);
    BtnAprazo->setObjectName(QStringLiteral("BtnAprazo"));
    BtnAprazo->setEnabled(false);
    EdtDescUnit = edit(c, "EdtDescUnit", QString());
    ckbTravar = new QCheckBox(QStringLiteral("Travar"), c);
    ckbTravar->setObjectName(QStringLiteral("ckbTravar"));
    Editor = new QPlainTextEdit(c);
    Editor->setObjectName(QStringLiteral("Editor"));
    EdtOperador = edit(c, "EdtOperador", QString());
    // Hidden but still direct children of the panel, so montaTeclas also gives them their key
    // filters.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtDesconto, BtnAprazo, EdtDescUnit,
                                                       ckbTravar, Editor, EdtOperador})
        w->setVisible(false);

    // ---- placement
    auto *raiz = new QVBoxLayout(c);
    raiz->setContentsMargins(8, 6, 8, 6);
    raiz->setSpacing(6);

    auto *cab = new QGridLayout;
    cab->setHorizontalSpacing(8);
    // The option group takes column 0 across the first three header rows.
    cab->addWidget(RgOpcoes, 0, 0, 3, 1);
    auto *rotuloLancto = rotulo(c, QStringLiteral("Lançamento"), EdtLancto);
    cab->addWidget(rotuloLancto, 0, 1);
    auto *lanc = new QHBoxLayout;
    lanc->addWidget(EdtLancto);
    lanc->addWidget(BtnLocalizar);
    cab->addLayout(lanc, 1, 1);
    cab->addWidget(rotulo(c, QStringLiteral("Tipo da Saída"), EdtTipoVenda), 0, 2);
    cab->addWidget(EdtTipoVenda, 1, 2);
    cab->addWidget(Label29, 0, 3);
    auto *vend = new QHBoxLayout;
    vend->addWidget(EdtCdNome, 1);
    vend->addWidget(CbxNome, 4);
    cab->addLayout(vend, 1, 3);
    cab->addWidget(rotulo(c, QStringLiteral("Emissão"), DtLancto), 0, 4);
    cab->addWidget(DtLancto, 1, 4);
    cab->addWidget(rotulo(c, QStringLiteral("Entrada"), DTEntrada), 0, 5);
    cab->addWidget(DTEntrada, 1, 5);
    cab->addWidget(LblCliente, 2, 1);
    auto *cli = new QHBoxLayout;
    cli->addWidget(EdtCdCliente, 1);
    cli->addWidget(CbxCliente, 4);
    cli->addWidget(SpeedButton1);
    cli->addWidget(SBF5);
    cli->addWidget(EdtEndereco, 4);
    // The customer row sits below the seller and dates and spans columns 1 to 5.
    cab->addLayout(cli, 3, 1, 1, 5);
    cab->addWidget(rotulo(c, QStringLiteral("Observação"), EdtObs), 4, 0);
    cab->addWidget(EdtObs, 4, 1, 1, 4);
    cab->addWidget(LblCFOP, 4, 5);
    // The seller column grows three times as fast as the document column when the window widens.
    cab->setColumnStretch(3, 3);
    cab->setColumnStretch(1, 1);
    raiz->addLayout(cab);

    auto *meio = new QHBoxLayout;
    auto *pesquisa = new QVBoxLayout;
    pesquisa->addWidget(RadioGroup1);
    auto *linhaPesq = new QHBoxLayout;
    linhaPesq->addWidget(EdtConsulta, 1);
    linhaPesq->addWidget(CheckBox1);
    pesquisa->addLayout(linhaPesq);
    pesquisa->addWidget(DBGrid1, 1);
    auto *nav = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{BtnMdPrimeiro, BtnMdAnterior, BtnMdProximo, BtnMdUltimo})
        nav->addWidget(w);
    nav->addWidget(LblListados, 1);
    nav->addWidget(LblEspecificacao, 2);
    pesquisa->addLayout(nav);
    // The search side and the items side share the middle in the ratio 5 to 6.
    meio->addLayout(pesquisa, 5);

    auto *itens = new QVBoxLayout;
    auto *entrada = new QGridLayout;
    // Label order is the left-to-right order of the entry fields.
    const std::pair<const char *, QLineEdit *> campos[] = {
        {"Quantd", EdtQtd}, {"IPI (%)", EdtIpi}, {"Preço", EdtPreco}, {"Desc (%)", EdtDesc}};
    int col = 0;
    for (const auto &[texto, campo] : campos) {
        entrada->addWidget(rotulo(c, QString::fromUtf8(texto), campo), 0, col);
        campo->setAlignment(Qt::AlignRight);
        entrada->addWidget(campo, 1, col++);
    }
    itens->addLayout(entrada);
    itens->addWidget(rotulo(c, QStringLiteral("Itens da devolução / garantia"), SgDados));
    itens->addWidget(SgDados, 1);
    itens->addWidget(sgConsultaTipoArtigo);
    meio->addLayout(itens, 6);
    raiz->addLayout(meio, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(CkbCredito);
    rodape->addWidget(LblLogado, 1);
    // The total discount (F11) sits beside the totals it changes, shown only while in use.
    const std::pair<const char *, QLineEdit *> totais[] = {{"Quantidade de itens", edtQtdTotal},
                                                           {"Desconto (%)", EdtDesconto},
                                                           {"Subtotal", EdtSubTotal},
                                                           {"Total", EdtTotal}};
    for (const auto &[texto, campo] : totais) {
        QLabel *l = rotulo(c, QString::fromUtf8(texto), campo);
        // The discount caption is kept in LblDesconto so mostraDesconto can show it with its
        // field; both start hidden.
        if (campo == EdtDesconto) {
            LblDesconto = l;
            l->setVisible(false);
        }
        rodape->addWidget(l);
        rodape->addWidget(campo);
    }
    raiz->addLayout(rodape);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    // All four buttons get the same minimum size, so they line up at the right.
    for (QPushButton *b : {BtnConfirmar, BtnCancelar, btnReimprimir, BtnSair}) {
        b->setMinimumHeight(34);
        b->setMinimumWidth(130);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);

    // Customer code and address are filled in by choosing the customer, so they take the
    // information colour.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCdCliente, EdtEndereco})
        pintaSomenteLeitura(w, true);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtTotal, EdtSubTotal, edtQtdTotal})
        pintaSomenteLeitura(w, true);

    // Required fields: their captions stand out, so the user knows what posting will ask for.
    for (QLabel *l : {rotuloLancto, Label29, LblCliente}) {
        // Dark red bold caption with a tooltip marks the three required fields.
        QFont negrito = l->font();
        negrito.setBold(true);
        l->setFont(negrito);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
        l->setPalette(p);
        l->setToolTip(QStringLiteral("Campo obrigatório"));
    }
    CbxNome->setToolTip(QStringLiteral("Vendedor"));
    CbxCliente->setToolTip(QStringLiteral("Cliente"));
    DtLancto->setToolTip(QStringLiteral("Emissão"));
    DTEntrada->setToolTip(QStringLiteral("Entrada"));
    // The seller's name is typed in capitals, as the list holds it.
    connect(CbxNome->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            QLineEdit *e = CbxNome->lineEdit();
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
    // Information colour for what the user cannot change, white for what he types.
    for (QWidget *w : std::initializer_list<QWidget *>{DtLancto, DTEntrada, EdtDesc})
        pintaSomenteLeitura(w, true);
    // These take typing and are painted white; for the line edits among them this also clears
    // read-only.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtLancto, CbxNome, EdtCdNome, EdtObs,
                                                       EdtConsulta, EdtQtd, EdtIpi, CbxCliente})
        pintaSomenteLeitura(w, false);
    QFont fonteTotal = EdtTotal->font();
    fonteTotal.setBold(true);
    // The total is two points larger than the other totals and bold.
    fonteTotal.setPointSize(fonteTotal.pointSize() + 2);
    EdtTotal->setFont(fonteTotal);

    connect(BtnSair, &QPushButton::clicked, this, &TFrmPrincipalPreVenda::BtnSairClick);
    // Called last, when every field it orders exists.
    defineOrdemTab();
}

// Disabled, read-only, hidden or no-focus widgets are kept in the list; Qt skips them when moving
// focus.
void TFrmPrincipalPreVenda::defineOrdemTab()
{
    // The order Tab and Enter visit the fields: the header as it reads, then the item entry in
    // the order an item is typed, then the items, the check box and the buttons. Fields without
    // a tab stop (disabled, read-only info, hidden) are skipped by Qt wherever they stand.
    QList<QWidget *> ordem;
    // The option buttons come first, so the chain starts with the operation choice.
    for (int i = 0; i < RgOpcoes->count(); ++i)
        ordem << RgOpcoes->button(i);
    // EdtPreco is followed by SgDados here, but focusNextPrevChild sends forward focus from the
    // price back to the search text instead.
    ordem << EdtLancto << BtnLocalizar << EdtCdNome << CbxNome << CbxCliente << SpeedButton1 << SBF5
          << EdtObs << EdtConsulta << EdtQtd << EdtIpi << EdtPreco << SgDados << CheckBox1
          << EdtDesconto << EdtSubTotal << BtnConfirmar << BtnCancelar << btnReimprimir << BtnSair;
    // The search-mode buttons are appended at the end of the chain.
    for (int i = 0; i < RadioGroup1->count(); ++i)
        ordem << RadioGroup1->button(i);
    // Each adjacent pair is chained, giving one unbroken order from the first option to the last
    // search mode.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

void TFrmPrincipalPreVenda::mostraDesconto(bool mostra)
{
    // In use: the percentage and the subtotal take typing; at rest both are hidden or read-only.
    LblDesconto->setVisible(mostra);
    EdtDesconto->setVisible(mostra);
    // The subtotal follows the discount field: enabled and white while a discount is in use,
    // disabled with the information colour otherwise.
    for (QLineEdit *e : {EdtDesconto, EdtSubTotal}) {
        e->setEnabled(mostra);
        pintaSomenteLeitura(e, !mostra);
    }
}

bool TFrmPrincipalPreVenda::focusNextPrevChild(bool next)
{
    // Leaving the price sends the item (its exit handler) and the next item starts at the search
    // text: the item grid is not passed through on the way, so its exit rewrite does not run.
    if (next && focusWidget() == EdtPreco) {
        EdtConsulta->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The result grid, reached with the mouse, stands between the search text and the quantity.
    // Going on takes the row the cursor is on, as Enter does: its product and its price.
    if (focusWidget() == DBGrid1) {
        if (next) {
            // The row under the cursor is taken as if it were clicked, filling product and price
            // before the quantity gets focus.
            DBGrid1CellClick(DBGrid1->currentIndex());
            EdtQtd->setFocus(Qt::TabFocusReason);
        } else {
            // Backtab from the grid returns to the search text, its place in the chain.
            EdtConsulta->setFocus(Qt::BacktabFocusReason);
        }
        return true;
    }
    // Every other case follows the order set in defineOrdemTab.
    return QMainWindow::focusNextPrevChild(next);
}

void TFrmPrincipalPreVenda::montaMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action goes both in the context menu and on the window, so its key works with the menu
    // closed.
    auto entrada = [this](const char *nome, const QString &texto, const QKeySequence &tecla) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        // Acts wherever the focus is in the window, menu open or not.
        a->setShortcutContext(Qt::WindowShortcut);
        PopupMenu1->addAction(a);
        addAction(a);
        return a;
    };
    Help1 = entrada("Help1", QStringLiteral("Devolução"), Qt::Key_F1);
    Alterar1 = entrada("Alterar1", QStringLiteral("Garantia E"), Qt::Key_F2);
    Alterar = entrada("Alterar", QStringLiteral("Alterar"), Qt::Key_F3);
    HiperCard1 = entrada("HiperCard1", QStringLiteral("Descrição"), Qt::Key_F4);
    VisaNet1 = entrada("VisaNet1", QStringLiteral("Ref Interna"), Qt::Key_F5);
    AmericanExpress1 = entrada("AmericanExpress1", QStringLiteral("Ref Fábrica"), Qt::Key_F6);
    CdigoAdicional1 = entrada("CdigoAdicional1", QStringLiteral("Garantia S"), Qt::Key_F7);
    Produtossimilares1 = entrada("Produtossimilares1", QStringLiteral("Sucata"), Qt::Key_F8);
    Alteraquantidade1 = entrada("Alteraquantidade1", QStringLiteral("Confirmar"), Qt::Key_F9);
    Desconto1 = entrada("Desconto1", QStringLiteral("Desconto"), Qt::Key_F11);
    ConsultaEspecificacao1 = entrada(
        "ConsultaEspecificacao1", QStringLiteral("Consulta Compras / Transferências"), Qt::Key_F12);
    PopupMenu1->addSeparator();
    Banese1 = entrada("Banese1", QStringLiteral("Código"), Qt::CTRL | Qt::Key_F4);
    Atualizalistadeprodutos1 =
        entrada("Atualizalistadeprodutos1", QStringLiteral("Atualiza lista de produtos"),
                Qt::CTRL | Qt::Key_F5);
    Consultapedidodecompra1 =
        entrada("Consultapedidodecompra1", QStringLiteral("Consulta pedido de compra"),
                Qt::CTRL | Qt::Key_F9);
    Cadastrodeclientes1 = entrada("Cadastrodeclientes1", QStringLiteral("Cadastro de clientes"),
                                  Qt::CTRL | Qt::Key_F10);
    Consultadecrditodocliente1 =
        entrada("Consultadecrditodocliente1", QStringLiteral("Consulta de crédito do cliente"),
                Qt::CTRL | Qt::Key_F11);
    Cancelaraprvenda1 =
        entrada("Cancelaraprvenda1", QStringLiteral("Consulta saídas"), Qt::CTRL | Qt::Key_F12);
    ConsultaProduto1 =
        entrada("ConsultaProduto1", QStringLiteral("ConsultaProduto"), Qt::CTRL | Qt::Key_E);
    Consultartiposdosartigos1 =
        entrada("Consultartiposdosartigos1", QStringLiteral("Consultar &tipo dos artigos..."),
                Qt::CTRL | Qt::Key_T);
    Consultartiposdosartigos1->setVisible(false); // MARVI only
    Limpatextoparapesquisa1 =
        entrada("Limpatextoparapesquisa1", QStringLiteral("Limpa texto para pesquisa"),
                Qt::ALT | Qt::Key_Backspace);
    // No key sequence, so Cancelar1 is reached only through the menu.
    Cancelar1 = entrada("Cancelar1", QStringLiteral("Cancelar"), QKeySequence());

    // Pairs each key action with the option index it selects in RgOpcoes; "Devol Fornec" (index 4)
    // has none.
    const std::pair<QAction *, int> operacoes[] = {
        {Help1, 0}, {Alterar1, 1}, {CdigoAdicional1, 2}, {Produtossimilares1, 3}, {Alterar, 5}};
    for (const auto &[acao, op] : operacoes)
        connect(acao, &QAction::triggered, this, [this, op = op] { RgOpcoes->setItemIndex(op); });
    // The search-mode entries and Ctrl+F5 belong to the search panel (conectaPesquisa).
    // Posting is the confirm button's own click.
    connect(Alteraquantidade1, &QAction::triggered, BtnConfirmar, &QPushButton::click);
    connect(Cadastrodeclientes1, &QAction::triggered, this,
            [this] { protegido([this] { Cadastrodeclientes1Click(); }); });
}

// Clears vMotivoLiberacao, disables this window and shows the customer form without exec, so the
// call returns at once; nothing here enables the window again.
void TFrmPrincipalPreVenda::Cadastrodeclientes1Click()
{
    Sessao().vMotivoLiberacao = QString();
    setEnabled(false);
    auto *cadastro = new TFrmCdCliente(this);
    cadastro->show();
}

namespace {

// The window's keys: the menu's shortcuts win over what a field would do with the same key,
// and Esc in the listed controls cancels the screen.
class TeclasJanela : public QObject
{
public:
    // Parented to the window, so it is destroyed with it.
    TeclasJanela(TFrmPrincipalPreVenda *janela) : QObject(janela), m_janela(janela) {}

    // For an editable combo the filter also goes on its line edit, which is the widget that
    // receives the keys.
    void escCancela(QWidget *w)
    {
        m_esc << w;
        w->installEventFilter(this);
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit()) {
            m_esc << c->lineEdit();
            c->lineEdit()->installEventFilter(this);
        }
    }
    void atalhos(QWidget *w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        // Only enabled actions with a non-empty shortcut count, so a key that no action uses stays
        // with the field.
        if (event->type() == QEvent::ShortcutOverride) {
            // Left unaccepted, the key goes on to the window's shortcut (a line edit would
            // otherwise keep Ctrl+E or Alt+Backspace for itself).
            auto *k = static_cast<QKeyEvent *>(event);
            // keyCombination keeps key and modifiers together, so Ctrl+F4 only matches an action
            // set to Ctrl+F4, not one set to F4.
            const QKeySequence tecla(k->keyCombination());
            for (QAction *a : m_janela->PopupMenu1->actions())
                if (!a->shortcut().isEmpty() && a->shortcut() == tecla && a->isEnabled())
                    return true;
            return false;
        }
        // Esc cancels only in the registered widgets; the true return stops it there, so a combo
        // or grid does not also act on it.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            m_esc.contains(static_cast<QWidget *>(obj))) {
            // click() runs the cancel button's connected handlers as a real click would.
            m_janela->BtnCancelar->click();
            return true;
        }
        return false;
    }

private:
    TFrmPrincipalPreVenda *m_janela;
    QList<QWidget *> m_esc;
};

} // namespace

void TFrmPrincipalPreVenda::montaTeclas()
{
    // Decimal fields take digits, comma and minus; the seller code digits only.
    for (QLineEdit *e : {EdtSubTotal, EdtDesconto, EdtIpi, EdtDesc})
        instalaFiltroTecla(e, FiltraTeclaDecimal);
    // The seller code takes digits only.
    instalaFiltroTecla(EdtCdNome, FiltraTeclaInteiro);

    auto *teclas = new TeclasJanela(this);
    QWidget *painel = centralWidget();
    // Every panel widget existing now gets the shortcut filter; a widget created later would not.
    for (QWidget *w : painel->findChildren<QWidget *>())
        teclas->atalhos(w);
    // Installed after the decimal filters, so Esc is seen before them.
    for (QWidget *w : std::initializer_list<QWidget *>{CbxCliente, CbxNome, BtnAprazo, BtnConfirmar,
                                                       BtnCancelar, BtnSair, SgDados, DBGrid1,
                                                       EdtSubTotal, EdtDesconto, EdtIpi})
        teclas->escCancela(w);

    // The menu is the context menu of the window and of its controls; the free-text fields
    // keep their own, with copy and paste.
    auto mostraMenu = [this](QWidget *w) {
        // With a custom policy, the window's menu opens at the click point mapped to screen
        // coordinates instead of the widget's default menu.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { PopupMenu1->popup(w->mapToGlobal(p)); });
    };
    // The window itself gets the menu too, for clicks outside the panel's controls.
    mostraMenu(this);
    // Only direct children of the panel; widgets nested inside another widget keep their own
    // context menu policy.
    for (QWidget *w : painel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != EdtObs && w != EdtConsulta)
            mostraMenu(w);
}

} // namespace trevalia
