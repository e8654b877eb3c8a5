/*
 * Builds the base record-editor window: a tab control with list, data and print pages beside a
 * column of action buttons, a grid bound to a ConsultaLista, and spare data::Query objects on the
 * main connection for descendants. Every control's signal is routed through protegido into a
 * virtual handler, so a descendant's override runs in place of the model's. TrataBotoesPadrao is
 * the one place that enables buttons per mode; the Novo, Alterar and Cancelar handlers call it and
 * then set Status, while the Salvar, Excluir and data-page handlers drop back to Padrao when the
 * data page is not showing. The list cursor and the grid's current row follow each other both
 * ways, and closing by any path re-enables the top window of the editor chain once.
 */
#include "customers/FrmCadEstados.h"

#include "common/DataModulo.h"
#include "common/ErroPadrao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace trevalia {

namespace {

// Walks from w up its parent chain and answers whether pagina is w itself or one of its ancestors;
// a null w, as when focus leaves the application, gives false.
bool dentroDe(const QWidget *w, const QWidget *pagina)
{
    for (; w; w = w->parentWidget())
        if (w == pagina)
            return true;
    return false;
}

} // namespace

// m_principal is a QPointer, so a main screen destroyed before this editor reads as null later and
// liberaPrincipal then enables nothing.
TFrmMdCadastro::TFrmMdCadastro(QWidget *principal) : QWidget(nullptr), m_principal(principal)
{
    setObjectName(QStringLiteral("FrmMdCadastro"));
    setWindowTitle(QStringLiteral("Modelo"));
    // System menu and minimise only: the window is closed by Sair or the system menu.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // With WA_DeleteOnClose, close() destroys the object, so the destructor's liberaPrincipal runs
    // after closeEvent's; m_fechado makes that second call do nothing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The main screen owns the editor: it goes when the main screen goes. It is no Qt child
    // of it, since a disabled parent would disable the editor too.
    if (principal)
        connect(principal, &QObject::destroyed, this, &QObject::deleteLater);

    auto *raiz = new QHBoxLayout(this);

    PgCtrolMdCadastro = new QTabWidget(this);
    PgCtrolMdCadastro->setObjectName(QStringLiteral("PgCtrolMdCadastro"));
    raiz->addWidget(PgCtrolMdCadastro, 1);

    // The pages are made without a parent; addTab reparents them to the tab control, which then
    // owns them.
    TBSheetMdCadastroConsulta = new QWidget;
    TBSheetMdCadastroConsulta->setObjectName(QStringLiteral("TBSheetMdCadastroConsulta"));
    TBSheetMdCadastroDados = new QWidget;
    TBSheetMdCadastroDados->setObjectName(QStringLiteral("TBSheetMdCadastroDados"));
    TBSheetMdCdRelatorio = new QWidget;
    TBSheetMdCdRelatorio->setObjectName(QStringLiteral("TBSheetMdCdRelatorio"));
    PgCtrolMdCadastro->addTab(TBSheetMdCadastroConsulta, QStringLiteral("Consulta em &Lista"));
    PgCtrolMdCadastro->addTab(TBSheetMdCadastroDados, QStringLiteral("&Dados"));
    PgCtrolMdCadastro->addTab(TBSheetMdCdRelatorio, QStringLiteral("Imprime Dad&os"));

    auto *lista = new QVBoxLayout(TBSheetMdCadastroConsulta);
    PnlMdConsulta = new QFrame(TBSheetMdCadastroConsulta);
    PnlMdConsulta->setObjectName(QStringLiteral("PnlMdConsulta"));
    PnlMdConsulta->setFrameShape(QFrame::StyledPanel);
    auto *busca = new QGridLayout(PnlMdConsulta);
    LblItemPesquisa = new QLabel(QStringLiteral("Item Para Pesquisa"), PnlMdConsulta);
    LblTextoPesquisa = new QLabel(QStringLiteral("Texto Para Pesquisa"), PnlMdConsulta);
    CmbConsulta = new QComboBox(PnlMdConsulta);
    CmbConsulta->setObjectName(QStringLiteral("CmbConsulta"));
    EdtConsulta = new QLineEdit(PnlMdConsulta);
    EdtConsulta->setObjectName(QStringLiteral("EdtConsulta"));
    // The search text is capped at 35 characters.
    EdtConsulta->setMaxLength(35);
    busca->addWidget(LblItemPesquisa, 0, 0);
    busca->addWidget(LblTextoPesquisa, 0, 1);
    busca->addWidget(CmbConsulta, 1, 0);
    busca->addWidget(EdtConsulta, 1, 1);
    busca->setColumnStretch(1, 1);
    lista->addWidget(PnlMdConsulta);

    // The list model is a Qt child of the window on DModulo's connection; it exists before the
    // grid so setModel gets a live model.
    ADOQryConsulta = new ConsultaLista(DModulo()->Conexao, this);
    DBGrid1 = new QTableView(TBSheetMdCadastroConsulta);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(ADOQryConsulta);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height is the font height plus 6 pixels, e.g. a 16-pixel font gives 22-pixel rows.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: #FFFFE1; }"));
    lista->addWidget(DBGrid1, 1);

    PnlMoBotoes = new QFrame(this);
    PnlMoBotoes->setObjectName(QStringLiteral("PnlMoBotoes"));
    PnlMoBotoes->setFrameShape(QFrame::StyledPanel);
    auto *botoes = new QVBoxLayout(PnlMoBotoes);
    // Each call appends one button to the column, so the order of the calls below fixes the
    // top-to-bottom order; every button gets the same bold navy style and turns gray when
    // disabled.
    auto botao = [&](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, PnlMoBotoes);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        b->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; color: navy; } "
                                        "QPushButton:disabled { color: gray; }"));
        botoes->addWidget(b);
        return b;
    };
    BtnMdNovo = botao("BtnMdNovo", QStringLiteral("&Novo"), QStringLiteral("Inclui novo"));
    BtnMdSalvar = botao("BtnMdSalvar", QStringLiteral("&Salvar"), QStringLiteral("Salva dados"));
    BtnMdAlterar =
        botao("BtnMdAlterar", QStringLiteral("&Alterar"), QStringLiteral("Altera dados"));
    BtnMdExcluir =
        botao("BtnMdExcluir", QStringLiteral("&Excluir"), QStringLiteral("Exclui dados"));
    BtnMdCancelar = botao("BtnMdCancelar", QStringLiteral("&Cancelar"),
                          QStringLiteral("Cancela as alterações"));
    BtnMdPrimeiro =
        botao("BtnMdPrimeiro", QStringLiteral("&Primeiro"), QStringLiteral("Primeiro registro"));
    BtnMdProximo =
        botao("BtnMdProximo", QStringLiteral("Pró&ximo"), QStringLiteral("Próximo registro"));
    BtnMdAnterior =
        botao("BtnMdAnterior", QStringLiteral("An&terior"), QStringLiteral("Registro antrerior"));
    BtnMdUltimo = botao("BtnMdUltimo", QStringLiteral("Úti&mo"), QStringLiteral("Último registro"));
    BtnMdImprimir = botao("BtnMdImprimir", QStringLiteral("&Imprimir"),
                          QStringLiteral("Impressão de relatório"));
    BtnMdSair =
        botao("BtnMdSair", QStringLiteral("Sai&r"), QStringLiteral("Fecha este formulário"));
    botoes->addStretch(1);
    raiz->addWidget(PnlMoBotoes);

    auto &conexao = DModulo()->Conexao;
    // Each spare statement is owned by its unique_ptr and bound to the same connection as the
    // list; only ADOQryPegaEstado gets its SQL here.
    for (auto *q : {&ADOQrySalvar, &ADOQryAlterar, &ADOQryExcluir, &ADOQryUltimoCodigo,
                    &ADOQryExistir, &ADOQryCombFone, &ADOQryPegaEstado})
        *q = std::make_unique<data::Query>(conexao);
    ADOQryPegaEstado->setSql(QStringLiteral("Select dsUf as Estado From Estado"));

    // Handlers are looked up when the control acts, so a descendant's version runs.
    auto liga = [this](QPushButton *b, void (TFrmMdCadastro::*h)()) {
        // Every handler call runs inside protegido, as do all the other connections below.
        connect(b, &QPushButton::clicked, this, [this, h] { protegido([&] { (this->*h)(); }); });
    };
    liga(BtnMdNovo, &TFrmMdCadastro::BtnMdNovoClick);
    liga(BtnMdSalvar, &TFrmMdCadastro::BtnMdSalvarClick);
    liga(BtnMdAlterar, &TFrmMdCadastro::BtnMdAlterarClick);
    liga(BtnMdExcluir, &TFrmMdCadastro::BtnMdExcluirClick);
    liga(BtnMdCancelar, &TFrmMdCadastro::BtnMdCancelarClick);
    liga(BtnMdPrimeiro, &TFrmMdCadastro::BtnMdPrimeiroClick);
    liga(BtnMdProximo, &TFrmMdCadastro::BtnMdProximoClick);
    liga(BtnMdAnterior, &TFrmMdCadastro::BtnMdAnteriorClick);
    liga(BtnMdUltimo, &TFrmMdCadastro::BtnMdUltimoClick);
    liga(BtnMdImprimir, &TFrmMdCadastro::BtnMdImprimirClick);
    liga(BtnMdSair, &TFrmMdCadastro::BtnMdSairClick);
    // activated fires only on a user choice, not when code sets the index, so CmbConsultaClick
    // moves focus only after the user picks an item.
    connect(CmbConsulta, qOverload<int>(&QComboBox::activated), this,
            [this] { protegido([this] { CmbConsultaClick(); }); });
    // ativaPagina blocks this signal, so PgCtrolMdCadastroChange sees only tab changes made by the
    // user.
    connect(PgCtrolMdCadastro, &QTabWidget::currentChanged, this,
            [this] { protegido([this] { PgCtrolMdCadastroChange(); }); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { protegido([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { protegido([this, c] { DBGrid1TitleClick(c); }); });
    // Page enter handlers are driven by application focus: they fire when focus comes into a page
    // from outside it, not on each move inside it, e.g. tabbing between two edits on the data page
    // calls TBSheetMdCadastroDadosEnter only on the first entry.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        if (dentroDe(agora, TBSheetMdCadastroDados) && !dentroDe(antes, TBSheetMdCadastroDados))
            protegido([this] { TBSheetMdCadastroDadosEnter(); });
        if (dentroDe(agora, TBSheetMdCadastroConsulta) &&
            !dentroDe(antes, TBSheetMdCadastroConsulta))
            protegido([this] { TBSheetMdCadastroConsultaEnter(); });
    });
    // The grid follows the list cursor, and a row the user picks in the grid becomes the
    // cursor, without loading it anywhere.
    connect(ADOQryConsulta, &ConsultaLista::cursorMudou, this, &TFrmMdCadastro::acompanhaCursor);
    // The selection model exists only after setModel, so this connection must follow it; when the
    // cursor change comes back through cursorMudou, acompanhaCursor finds the row already current
    // and stops, so the two connections do not loop.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid())
                    ADOQryConsulta->setRecNo(atual.row());
            });
    // The filter lets eventFilter turn Up and Down in the search edit into list moves.
    EdtConsulta->installEventFilter(this);
}

TFrmMdCadastro::~TFrmMdCadastro()
{
    // Runs after closeEvent on a normal close, and alone when the window is destroyed with its
    // main screen; either way the enabling happens once.
    liberaPrincipal();
}

QWidget *TFrmMdCadastro::paginaAtiva() const
{
    return PgCtrolMdCadastro->currentWidget();
}

void TFrmMdCadastro::ativaPagina(QWidget *pagina)
{
    // A page chosen by code is no page change of the user's: the change handler does not run.
    QSignalBlocker b(PgCtrolMdCadastro);
    PgCtrolMdCadastro->setCurrentWidget(pagina);
}

// Padrao enables navigation and the edit starts and disables Salvar and Cancelar; Novo, Alterar
// and Baixa do the reverse; any other value changes nothing. Imprimir is disabled in every handled
// mode and Sair is never touched, e.g. Novo leaves Salvar and Cancelar on and the seven other
// buttons in the list plus Imprimir off.
void TFrmMdCadastro::TrataBotoesPadrao(QObject *Sender, int status)
{
    Q_UNUSED(Sender);
    bool navegar;
    if (status == Padrao)
        navegar = true;
    else if (status == Novo || status == Alterar || status == Baixa)
        navegar = false;
    else
        return;
    for (QPushButton *b : {BtnMdNovo, BtnMdAlterar, BtnMdExcluir, BtnMdPrimeiro, BtnMdProximo,
                           BtnMdAnterior, BtnMdUltimo})
        b->setEnabled(navegar);
    BtnMdSalvar->setEnabled(!navegar);
    BtnMdCancelar->setEnabled(!navegar);
    BtnMdImprimir->setEnabled(false);
}

void TFrmMdCadastro::BtnMdNovoClick()
{
    TrataBotoesPadrao(BtnMdNovo, Novo);
    // Status is set after the buttons, as the one-element set of Novo, so descendants comparing it
    // with TipoStatus(Novo) see the new mode from here on.
    Status = Novo;
}

void TFrmMdCadastro::BtnMdAlterarClick()
{
    TrataBotoesPadrao(BtnMdAlterar, Alterar);
    Status = Alterar;
}

void TFrmMdCadastro::BtnMdCancelarClick()
{
    TrataBotoesPadrao(BtnMdCancelar, Padrao);
    Status = Padrao;
}

// Shared by Salvar, Excluir and entering the data page: Imprimir goes off, and when the data page
// is not the active tab the editor drops back to Padrao, e.g. Salvar pressed while the list page
// shows cancels the pending mode.
void TFrmMdCadastro::passoDaPaginaDeDados()
{
    BtnMdImprimir->setEnabled(false);
    if (paginaAtiva() != TBSheetMdCadastroDados) {
        TrataBotoesPadrao(this, Padrao);
        Status = Padrao;
    }
}

void TFrmMdCadastro::BtnMdSalvarClick()
{
    passoDaPaginaDeDados();
}

void TFrmMdCadastro::BtnMdExcluirClick()
{
    passoDaPaginaDeDados();
}

void TFrmMdCadastro::TBSheetMdCadastroDadosEnter()
{
    passoDaPaginaDeDados();
}

void TFrmMdCadastro::TBSheetMdCadastroConsultaEnter()
{
    // On the list page the edit and print buttons go off; navigation buttons, Sair and the mode in
    // Status are left as they were.
    for (QPushButton *b :
         {BtnMdAlterar, BtnMdExcluir, BtnMdImprimir, BtnMdNovo, BtnMdSalvar, BtnMdCancelar})
        b->setEnabled(false);
}

void TFrmMdCadastro::BtnMdPrimeiroClick()
{
    // Moves only the list cursor; the grid follows through cursorMudou.
    ADOQryConsulta->first();
}

void TFrmMdCadastro::BtnMdProximoClick()
{
    ADOQryConsulta->next();
}

void TFrmMdCadastro::BtnMdAnteriorClick()
{
    ADOQryConsulta->prior();
}

void TFrmMdCadastro::BtnMdUltimoClick()
{
    ADOQryConsulta->last();
}

void TFrmMdCadastro::BtnMdSairClick()
{
    // close() goes through closeEvent, and WA_DeleteOnClose then destroys the window.
    close();
}

void TFrmMdCadastro::CmbConsultaClick()
{
    // Focus goes to the edit only when it is visible on screen.
    if (EdtConsulta->isVisible())
        EdtConsulta->setFocus();
}

void TFrmMdCadastro::FormClose()
{
    liberaPrincipal();
}

// Climbs from m_principal through each editor that has a main screen of its own and enables the
// first window that is no such editor, e.g. editor C opened from editor B opened from main screen
// M enables M; if B had no main screen, B itself is enabled. Every call after the first does
// nothing.
void TFrmMdCadastro::liberaPrincipal()
{
    if (m_fechado)
        return;
    m_fechado = true;
    // The topmost window of the chain of editors is the main screen.
    QWidget *p = m_principal;
    while (p) {
        auto *editor = qobject_cast<TFrmMdCadastro *>(p);
        if (!editor || !editor->m_principal)
            break;
        p = editor->m_principal;
    }
    if (p)
        p->setEnabled(true);
}

void TFrmMdCadastro::closeEvent(QCloseEvent *event)
{
    // The virtual FormClose runs first so a descendant can do its own close work; the base version
    // only calls liberaPrincipal.
    protegido([this] { FormClose(); });
    // Whatever a descendant's close did, the main screen is usable again.
    liberaPrincipal();
    // The close is always accepted: no handler can keep the window open.
    event->accept();
}

bool TFrmMdCadastro::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == EdtConsulta && event->type() == QEvent::KeyPress) {
        // The arrows move the list cursor only; the data page is not reloaded.
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Down) {
            // The model's own handlers are named, so a descendant's override of Próximo or
            // Anterior does not run for the arrow keys.
            protegido([this] { TFrmMdCadastro::BtnMdProximoClick(); });
            // Returning true consumes the key so the edit does not handle it too.
            return true;
        }
        if (tecla == Qt::Key_Up) {
            protegido([this] { TFrmMdCadastro::BtnMdAnteriorClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

void TFrmMdCadastro::acompanhaCursor(int linha)
{
    const QModelIndex atual = DBGrid1->currentIndex();
    // A negative row and a row already current are both ignored; the second check keeps the
    // grid-to-cursor and cursor-to-grid connections from feeding each other.
    if (linha < 0 || (atual.isValid() && atual.row() == linha))
        return;
    // The current column is kept, e.g. with row 2 column 3 current and the cursor moving to row 5,
    // the new current cell is row 5 column 3; with no current cell, column 0 is used.
    const int coluna = atual.isValid() ? atual.column() : 0;
    DBGrid1->setCurrentIndex(ADOQryConsulta->index(linha, coluna));
}

} // namespace trevalia
