/*
 * A separate window that searches products through ResultadoConsulta, takes a client and a date
 * range, and previews a report on outgoing movements for the current product. The constructor
 * builds the widgets, loads the clients and runs a first search. Each change of search mode,
 * search text or the active-only box reruns PesquisaProdutos, which detaches ModeloSaidas, reopens
 * the consulta with new parameters and reattaches the model. The consulta's current record is the
 * product the report uses; grid clicks and Up or Down in the search box move it, and it is drawn
 * in bold. The main window stays disabled while this window is open.
 */
#include "screens/FrmSaida.h"

#include "common/AoSair.h"
#include "common/Ativacao.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "data/Query.h"
#include "workstation/ProcedureConsulta.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

namespace trevalia {

// Last entry of the client list, carrying a null code; choosing it empties the code box.
const QString TFrmRelSaida::kTodos = QStringLiteral("  <<Todos>>");

namespace {

// Active clients, natural persons with dsNaturalidade as Apelido and legal persons with nmRazao as
// Apelido, merged by union and ordered by name. Only nmPessoa and cdPessoa are read from the
// result.
const char *const kSqlClientes =
    "SELECT P.nmPessoa,P.cdPessoa,E.nmLogradouro,T.dsNaturalidade as Apelido,C.dsPreVenda      "
    "FROM P_Fisica as T INNER JOIN Endereco as E ON T.cdPessoa = E.cdPessoa INNER JOIN         "
    "Pessoa as P ON T.cdPessoa = P.cdPessoa INNER JOIN Cliente as C ON C.cdPessoa = P.cdPessoa "
    "AND E.cdPessoa = P.cdPessoa                                                               "
    "Where P.ser = 'C' and P.dsAtivo = 'S'                                                 "
    "union                                                                                     "
    "SELECT P.nmPessoa,P.cdPessoa,E.nmLogradouro,T.nmRazao as Apelido,C.dsPreVenda             "
    "FROM P_Juridica as T INNER JOIN Endereco as E ON T.cdPessoa = E.cdPessoa INNER JOIN       "
    "Pessoa as P ON T.cdPessoa = P.cdPessoa INNER JOIN Cliente as C ON C.cdPessoa = P.cdPessoa "
    "AND E.cdPessoa = P.cdPessoa                                                               "
    "Where P.ser = 'C' and P.dsAtivo = 'S' Order By P.nmPessoa                             ";

} // namespace

// The search result as the grid shows it, fetched in pages as the grid scrolls.
class ModeloSaidas : public QAbstractTableModel
{
public:
    explicit ModeloSaidas(QObject *pai) : QAbstractTableModel(pai) {}

    // Attaches a result, or detaches with null. The row count is what is fetched so far, and zero
    // for no result or a closed one. PesquisaProdutos detaches before closing so the view never
    // reads a closed result.
    void reinicia(ResultadoConsulta *r)
    {
        beginResetModel();
        m_r = r;
        m_linhas = r && r->isOpen() ? r->recordCount() : 0;
        endResetModel();
    }
    // Announces only the rows added since the last count. Rows are never removed here; a reset
    // always goes through reinicia.
    void acompanha()
    {
        const int agora = m_r && m_r->isOpen() ? m_r->recordCount() : 0;
        if (agora > m_linhas) {
            beginInsertRows(QModelIndex(), m_linhas, agora - 1);
            m_linhas = agora;
            endInsertRows();
        }
    }

    int rowCount(const QModelIndex &pai = QModelIndex()) const override
    {
        return pai.isValid() ? 0 : m_linhas;
    }
    int columnCount(const QModelIndex &pai = QModelIndex()) const override
    {
        return pai.isValid() ? 0 : 6;
    }
    // The view asks for more while the result reports temMais. Each fetchMore loads kPagina more
    // records, and acompanha then announces them.
    bool canFetchMore(const QModelIndex &pai) const override
    {
        return !pai.isValid() && m_r && m_r->temMais();
    }
    void fetchMore(const QModelIndex &pai) override
    {
        if (pai.isValid() || !m_r)
            return;
        m_r->buscaMais(ResultadoConsulta::kPagina);
        acompanha();
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const char *const titulos[] = {"Código",      "Unidade",   "Ref Interna",
                                              "Ref Fábrica", "Descrição", "Preço"};
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < 6)
            return QString::fromUtf8(titulos[secao]);
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || !m_r || !m_r->isOpen() || i.row() >= m_r->recordCount())
            return QVariant();
        static const char *const campos[] = {"CÓDIGO",      "UNIDADE",   "REFERÊNCIA",
                                             "CDCODIGODIC", "DESCRIÇÃO", "VALOR"};
        if (papel == Qt::TextAlignmentRole)
            return i.column() == 5 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                   : int(Qt::AlignLeft | Qt::AlignVCenter);
        // The result's current record is drawn bold, not the view's selection; linhaMudou repaints
        // rows when that record moves.
        if (papel == Qt::FontRole && i.row() == m_r->recNo()) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (papel != Qt::DisplayRole)
            return QVariant();
        const data::ResultData &d = m_r->data();
        // Field names differ from the header captions: position 3 reads CDCODIGODIC under the Ref
        // Fábrica caption, and position 5 reads VALOR under Preço.
        const int c = d.columnIndex(QString::fromUtf8(campos[i.column()]));
        if (c < 0)
            return QVariant();
        const QVariant &v = d.cell(i.row(), c);
        // Null cells show empty. Only the price column goes through the #0.00 mask, and the others
        // use the dataset's text conversion.
        if (v.isNull())
            return QString();
        if (i.column() == 5)
            return rel::aplicaMascara(data::Dataset::toFloat(v), QStringLiteral("#0.00"));
        return data::Dataset::toText(v);
    }
    // Repaints the old and the new current row so the bold moves. A row outside the known rows is
    // skipped, such as -1 when there is no current record.
    void linhaMudou(int antes, int depois)
    {
        for (int l : {antes, depois})
            if (l >= 0 && l < m_linhas)
                Q_EMIT dataChanged(index(l, 0), index(l, 5));
    }

private:
    ResultadoConsulta *m_r = nullptr;
    int m_linhas = 0;
};

TFrmRelSaida::TFrmRelSaida(QWidget *principal)
    : QWidget(nullptr, Qt::Window), m_principal(principal)
{
    // Not the main window's child: disabling it would disable this window as well. It goes
    // when the main window goes.
    if (principal)
        connect(principal, &QObject::destroyed, this, &QObject::deleteLater);
    setObjectName(QStringLiteral("FrmRelSaida"));
    setWindowTitle(QStringLiteral("Relatório de Saídas Analítico"));
    // The window deletes itself on close, and its destructor also re-enables the main window.
    setAttribute(Qt::WA_DeleteOnClose);
    // The consulta must exist before the first search. montaTela must run before CarregaClientes
    // and PesquisaProdutos, which fill its combo and its grid.
    m_consulta = std::make_unique<ResultadoConsulta>(DModulo()->Conexao);
    montaTela();
    CarregaClientes();
    PesquisaProdutos();
    aoAtivar(this, [this] { EdtConsulta->setFocus(); });
}

// Re-enables the main window whenever this window is destroyed, whether or not closeEvent ran
// first.
TFrmRelSaida::~TFrmRelSaida()
{
    if (m_principal)
        m_principal->setEnabled(true);
}

void TFrmRelSaida::montaTela()
{
    RadioGroup1 =
        new TRadioGroup(QStringLiteral("Pesquisar por"),
                        {QStringLiteral("Ctrl + F4 Código"), QStringLiteral("F4 Descrição"),
                         QStringLiteral("F5 Ref Interna"), QStringLiteral("F6 Ref Fábrica"),
                         QStringLiteral("F7 Cod Adicional"), QStringLiteral("Descrição Contendo")},
                        3, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // Starts in description mode, index 1.
    RadioGroup1->setItemIndex(1);
    EdtConsulta = new QLineEdit(this);
    EdtConsulta->setObjectName(QStringLiteral("EdtConsulta"));
    EdtConsulta->setMaxLength(35);
    EdtConsulta->setToolTip(QStringLiteral(
        "Digite aqui o texto para filtro ou tecle CTRL + E para consulta do produto"));
    CheckBox1 = new QCheckBox(QStringLiteral("Listar so&mete produtos ativos"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Checked binds @DSATIVO to S; unchecked binds null.
    CheckBox1->setChecked(true);
    LblEspecificacao = new QLabel(this);
    LblEspecificacao->setObjectName(QStringLiteral("LblEspecificacao"));
    // Shown only while the description-containing mode carries a detail; see RadioGroup1Click.
    LblEspecificacao->setVisible(false);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    // The grid takes focus only by click, so Tab skips it and keys stay in the search box, where
    // Up and Down move the current record.
    DBGrid1->setFocusPolicy(Qt::ClickFocus);
    DBGrid1->setWordWrap(false);
    m_modelo = new ModeloSaidas(this);
    DBGrid1->setModel(m_modelo);
    // The description column takes the spare width.
    DBGrid1->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    LblListados = new QLabel(QStringLiteral("Listados--> 0"), this);
    LblListados->setObjectName(QStringLiteral("LblListados"));

    EdtCdCliente = new QLineEdit(this);
    EdtCdCliente->setObjectName(QStringLiteral("EdtCdCliente"));
    EdtCdCliente->setMaximumWidth(90);
    instalaFiltroTecla(EdtCdCliente, FiltraTeclaInteiro);
    CbxCliente = new QComboBox(this);
    CbxCliente->setObjectName(QStringLiteral("CbxCliente"));
    CbxCliente->setEditable(true);
    CbxCliente->setInsertPolicy(QComboBox::NoInsert);
    CbxCliente->setMinimumWidth(320);
    // Names are kept in upper case; what is typed is shown so.
    connect(CbxCliente->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            QLineEdit *e = CbxCliente->lineEdit();
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
    DTinicial = new QDateEdit(QDate::currentDate(), this);
    DTinicial->setObjectName(QStringLiteral("DTinicial"));
    DTinicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTinicial->setCalendarPopup(true);
    DTfinal = new QDateEdit(QDate::currentDate(), this);
    DTfinal->setObjectName(QStringLiteral("DTfinal"));
    DTfinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTfinal->setCalendarPopup(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Sai&r"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *grade = new QGridLayout(this);
    grade->addWidget(RadioGroup1, 0, 0, 1, 4);
    grade->addWidget(new QLabel(QStringLiteral("Texto para Pesquisa"), this), 1, 0);
    grade->addWidget(EdtConsulta, 1, 1, 1, 2);
    grade->addWidget(CheckBox1, 1, 3);
    grade->addWidget(LblEspecificacao, 2, 0, 1, 4);
    grade->addWidget(DBGrid1, 3, 0, 1, 4);
    grade->addWidget(LblListados, 4, 0, 1, 4);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cliente->addWidget(EdtCdCliente);
    cliente->addWidget(CbxCliente, 1);
    grade->addLayout(cliente, 5, 0, 1, 4);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período"), this));
    periodo->addWidget(DTinicial);
    periodo->addWidget(new QLabel(QStringLiteral("à"), this));
    periodo->addWidget(DTfinal);
    periodo->addStretch();
    periodo->addWidget(BitBtn1);
    periodo->addWidget(BitBtn2);
    grade->addLayout(periodo, 6, 0, 1, 4);
    resize(760, 560);

    QWidget::setTabOrder(RadioGroup1, EdtConsulta);
    QWidget::setTabOrder(EdtConsulta, CheckBox1);
    QWidget::setTabOrder(CheckBox1, EdtCdCliente);
    QWidget::setTabOrder(EdtCdCliente, CbxCliente);
    QWidget::setTabOrder(CbxCliente, DTinicial);
    QWidget::setTabOrder(DTinicial, DTfinal);
    QWidget::setTabOrder(DTfinal, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);

    PopupMenu1 = new QMenu(this);
    // One shortcut for each search mode from 0 to 4; the description-containing mode has none. A
    // shortcut's position in this list is the mode index it sets.
    const std::pair<const char *, QKeySequence> modos[] = {
        {"Código", QKeySequence(Qt::CTRL | Qt::Key_F4)},
        {"Descrição", QKeySequence(Qt::Key_F4)},
        {"Ref Interna", QKeySequence(Qt::Key_F5)},
        {"Ref Interna", QKeySequence(Qt::Key_F6)},
        {"Cod Adicional", QKeySequence(Qt::Key_F7)}};
    for (int m = 0; m < 5; ++m) {
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(modos[m].first));
        a->setShortcut(modos[m].second);
        // The window context makes each key work from any widget of this window. addAction
        // registers it there, even though the menu itself is shown only on right click.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, m] { RadioGroup1->setItemIndex(m); });
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });

    connect(RadioGroup1, &TRadioGroup::indexChanged, this,
            [this] { protegido([this] { RadioGroup1Click(); }); });
    connect(EdtConsulta, &QLineEdit::textChanged, this,
            [this] { protegido([this] { PesquisaProdutos(); }); });
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this] { protegido([this] { PesquisaProdutos(); }); });
    // A click makes that row the consulta's current record, which is the product the report takes.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid() && m_consulta->isOpen()) {
            const int antes = m_consulta->recNo();
            m_consulta->setRecNo(i.row());
            m_modelo->linhaMudou(antes, i.row());
        }
    });
    connect(CbxCliente, &QComboBox::activated, this, &TFrmRelSaida::CbxClienteChange);
    new AoSair(EdtCdCliente, [this] { EdtCdClienteExit(); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { protegido([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmRelSaida::Sair);
    // Esc closes this window from any of these widgets; Up and Down are handled only for
    // EdtConsulta.
    for (QWidget *w : {static_cast<QWidget *>(EdtConsulta), static_cast<QWidget *>(DTinicial),
                       static_cast<QWidget *>(DTfinal), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(BitBtn2)})
        w->installEventFilter(this);
}

void TFrmRelSaida::CarregaClientes()
{
    data::Query q(DModulo()->Conexao);
    q.setSql(QString::fromLatin1(kSqlClientes));
    q.open();
    CbxCliente->clear();
    // Names repeat: each entry keeps its own code, and the code is what the report uses.
    for (q.first(); !q.eof(); q.next())
        CbxCliente->addItem(q.asString(QStringLiteral("nmPessoa")),
                            q.asInteger(QStringLiteral("cdPessoa")));
    CbxCliente->addItem(kTodos, QVariant());
    CbxCliente->setCurrentIndex(CbxCliente->count() - 1);
}

void TFrmRelSaida::PesquisaProdutos()
{
    // A null typed as a string, bound to each parameter the current mode does not use.
    const QVariant nulo(QMetaType(QMetaType::QString));
    ResultadoConsulta *r = m_consulta.get();
    // Detach before closing. If opening fails, the model stays detached and the grid shows no
    // rows.
    m_modelo->reinicia(nullptr);
    r->close();
    r->clearParams();
    static const char *const parametros[] = {"@CDPRODUTO",   "@NMPRODUTO", "@DSREFERENCIA",
                                             "@CDCODIGODIC", "@NMGRUPO",   "@NMPRODUTO2",
                                             "@C_BARRAS"};
    // All seven are bound to null first, so a value from the previous mode does not carry over.
    for (const char *p : parametros)
        r->setParam(QLatin1String(p), nulo);
    const int modo = RadioGroup1->ItemIndex();
    const QString texto = EdtConsulta->text();
    // The mode picks the parameter by position: 0 @CDPRODUTO, 1 @NMPRODUTO, 2 @DSREFERENCIA, 3
    // @CDCODIGODIC, 4 @NMGRUPO, 5 @NMPRODUTO2. @C_BARRAS always stays null.
    if (modo >= 0 && modo <= 5)
        r->setParam(QLatin1String(parametros[modo]), texto);
    if (modo == 5) {
        // The detail is the label text after the kRotuloDetalhe prefix, and an empty detail binds
        // null.
        const QString detalhe = LblEspecificacao->text().mid(kRotuloDetalhe.size());
        r->setParam(QStringLiteral("@DSREFERENCIA"), detalhe.isEmpty() ? nulo : QVariant(detalhe));
    }
    static const char *const opcoes[] = {"0", "1", "2", "3", "4", "1"};
    // Example: mode 3 sends 3, mode 5 sends 1 like mode 1, and no selection (-1) also sends 1.
    r->setParam(QStringLiteral("@OPCAO"), QLatin1String(opcoes[modo >= 0 && modo <= 5 ? modo : 1]));
    r->setParam(QStringLiteral("@DSATIVO"),
                CheckBox1->isChecked() ? QVariant(QStringLiteral("S")) : nulo);
    r->setParam(QStringLiteral("@ATACADOVAREJO"), QStringLiteral("V"));
    r->setTimeout(99);
    try {
        r->open();
    } catch (...) {
        LblListados->setText(QStringLiteral("Listados--> 0"));
        throw;
    }
    m_modelo->reinicia(r);
    // The label shows total(), the count moveLinha also clamps to. It can exceed the rows the grid
    // has fetched so far.
    LblListados->setText(QStringLiteral("Listados--> %1").arg(r->total()));
}

void TFrmRelSaida::RadioGroup1Click()
{
    if (RadioGroup1->ItemIndex() == 5) {
        QString resposta;
        {
            // Held only while the input box is open; it ends with this inner block.
            SuspendeEnterComoTab enter;
            resposta = InputBox(kTituloDetalhe,
                                QStringLiteral("Entre com o texto para pesquisa, ou pressione "
                                               "enter para cotinuar!"),
                                QString());
        }
        // At most 20 characters of the answer are kept.
        resposta = resposta.left(20);
        // Example: the label starts empty, so the first choice shows the prefix plus the answer.
        // When the label holds only the bare prefix, after an earlier empty answer, choosing the
        // mode again hides it and drops the new answer.
        if (LblEspecificacao->text() != kRotuloDetalhe) {
            LblEspecificacao->setText(kRotuloDetalhe + resposta);
            LblEspecificacao->setVisible(true);
        } else {
            LblEspecificacao->setText(kRotuloDetalhe);
            LblEspecificacao->setVisible(false);
        }
    } else {
        LblEspecificacao->setVisible(false);
    }
    const bool jaVazio = EdtConsulta->text().isEmpty();
    // Clearing a non-empty text emits textChanged, which reruns the search in the new mode.
    EdtConsulta->clear();
    EdtConsulta->selectAll();
    EdtConsulta->setFocus();
    if (jaVazio) // clearing an empty text is no change, yet the new mode must be searched
        PesquisaProdutos();
}

void TFrmRelSaida::CbxClienteChange(int indice)
{
    const QVariant codigo = CbxCliente->itemData(indice);
    EdtCdCliente->setText(codigo.isNull() ? QString() : QString::number(codigo.toLongLong()));
}

// When the code box is left, the combo follows it: a matching code selects that client, and an
// empty or unknown code leaves the combo with no selection and no text.
void TFrmRelSaida::EdtCdClienteExit()
{
    const QString codigo = EdtCdCliente->text().trimmed();
    if (codigo.isEmpty()) {
        CbxCliente->setCurrentIndex(-1);
        CbxCliente->setEditText(QString());
        return;
    }
    const int i = CbxCliente->findData(codigo.toLongLong());
    if (i >= 0) {
        CbxCliente->setCurrentIndex(i);
    } else {
        CbxCliente->setCurrentIndex(-1);
        CbxCliente->setEditText(QString());
    }
}

QString TFrmRelSaida::produtoAtual() const
{
    // No open result or no current record means no product.
    if (!m_consulta->isOpen() || m_consulta->eof())
        return QString();
    return m_consulta->asString(QStringLiteral("CÓDIGO")).trimmed();
}

FiltroSaidas TFrmRelSaida::filtro() const
{
    FiltroSaidas f;
    f.inicio = DTinicial->date();
    f.fim = DTfinal->date();
    // An empty or non-numeric text becomes 0 through toLongLong.
    f.cdProduto = produtoAtual().toLongLong();
    f.cdCliente = EdtCdCliente->text().trimmed().toLongLong();
    return f;
}

void TFrmRelSaida::BitBtn1Click()
{
    // The report is built from the current record, the dates and the client code, and Preview
    // receives the main window or null.
    TFrmRelEntSai relatorio(DModulo()->Conexao);
    relatorio.carrega(filtro());
    relatorio.QRLblTitulo = QStringLiteral("Saídas");
    relatorio.Preview(m_principal ? m_principal.data() : nullptr);
}

void TFrmRelSaida::Sair()
{
    close();
}

void TFrmRelSaida::closeEvent(QCloseEvent *event)
{
    // Re-enables the main window before the close goes on; WA_DeleteOnClose then deletes this
    // window.
    if (m_principal)
        m_principal->setEnabled(true);
    QWidget::closeEvent(event);
}

void TFrmRelSaida::moveLinha(int passo)
{
    ResultadoConsulta *r = m_consulta.get();
    if (!r->isOpen() || r->total() == 0)
        return;
    const int antes = r->recNo();
    // Example: with 50 rows, Up on row 0 stays on 0, and Down on row 49 stays on 49.
    const int depois = std::clamp(antes + passo, 0, r->total() - 1);
    // Rows up to the target are fetched and announced by acompanha first, so the model has an
    // index for the target before it is selected.
    r->buscaAte(depois);
    m_modelo->acompanha();
    r->setRecNo(depois);
    m_modelo->linhaMudou(antes, depois);
    const QModelIndex i = m_modelo->index(depois, 0);
    DBGrid1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    DBGrid1->scrollTo(i);
}

bool TFrmRelSaida::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Escape) {
            Sair();
            return true;
        }
        if (obj == EdtConsulta && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)) {
            moveLinha(k->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

// The main window is disabled only after construction succeeds. An exception while building or
// showing deletes this window, re-enables the main window and is thrown again. The returned window
// deletes itself when it is closed.
TFrmRelSaida *abreRelatorioSaidas(QWidget *principal)
{
    TFrmRelSaida *janela = nullptr;
    try {
        janela = new TFrmRelSaida(principal);
        if (principal)
            principal->setEnabled(false);
        if (principal) {
            const QRect area = principal->frameGeometry();
            janela->move(area.center() - janela->rect().center());
        }
        janela->show();
        janela->raise();
        janela->activateWindow();
        janela->EdtConsulta->setFocus();
    } catch (...) {
        delete janela;
        if (principal)
            principal->setEnabled(true);
        throw;
    }
    return janela;
}

} // namespace trevalia
