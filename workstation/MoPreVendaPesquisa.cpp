// Product search panel: the search procedure on every keystroke and the result grid.
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "data/SqlDialect.h"
#include "workstation/MoPreVenda.h"
#include "workstation/PreCarga.h"
#include "workstation/ProcedureConsulta.h"

#include <QAbstractTableModel>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace trevalia {

namespace {

// Background colours returned by the grid model: sky blue marks the current search row, green the
// price column and silver the stock column. The price and stock colours are returned before the
// current-row check, so those two cells keep them on the current row too.
const QColor kAzulCeu(166, 202, 240);
const QColor kVerdeDinheiro(192, 220, 192);
const QColor kPrata(192, 192, 192);

// Fixed number of decimals with a comma as the decimal separator, the form this window's fields
// hold; for example formata(1234.5, 2) gives "1234,50", with no thousands separator.
QString formata(double v, int casas)
{
    return QString::number(v, 'f', casas).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Operations 0 and 1 switch the grid's price and quantity columns, the price field and the search
// parameters to their sale variants; any other index, including -1 with nothing chosen, is not a
// sale.
bool modoVenda(int operacao)
{
    return operacao == 0 || operacao == 1;
}

} // namespace

// The product list CarregaProdutos loads: 200,000 products must fit in a few tens of
// megabytes, so the texts live in one UTF-8 buffer and each product keeps offsets into it.
class ListaProdutos
{
public:
    // Fixed-size record: the four texts are offsets into m_textos, read back with texto(), so a
    // product owns no heap memory of its own.
    struct Produto
    {
        qint64 codigo;
        double preco, estoque;
        quint32 nome, barras, unidade, fabricante; // offsets of zero-terminated texts
    };

    // Only the query path calls it, since it knows the row count beforehand; the direct SQLite
    // read lets the vector grow as it goes.
    void reserva(int n) { m_produtos.reserve(size_t(n)); }
    // Name and barcode slot are stored once per product; unit and maker go through comum, so equal
    // texts share one offset. The index maps the code to the product's position in m_produtos.
    void adiciona(qint64 codigo, const QByteArray &nome, const QByteArray &barras, double preco,
                  double estoque, const QByteArray &unidade, const QByteArray &fabricante)
    {
        Produto p{codigo,         preco,          estoque,          guarda(nome),
                  guarda(barras), comum(unidade), comum(fabricante)};
        // The later row of a repeated code still takes space in m_produtos and m_textos; it is
        // only unreachable through busca.
        m_indice.emplace(codigo, quint32(m_produtos.size())); // a code repeated: the first wins
        m_produtos.push_back(p);
    }
    // Call once loading ends. After it comum no longer finds earlier texts, so an adiciona made
    // after fecha stores units and makers again.
    void fecha()
    {
        m_textos.squeeze();
        m_produtos.shrink_to_fit();
        m_comuns.clear(); // only needed while loading
    }

    // Counts every row added, repeated codes included.
    int quantos() const { return int(m_produtos.size()); }
    // The pointer points into m_produtos and stays valid only while nothing is added, since
    // push_back may move the vector.
    const Produto *busca(qint64 codigo) const
    {
        const auto it = m_indice.find(codigo);
        return it == m_indice.end() ? nullptr : &m_produtos[it->second];
    }
    // Reads up to the zero that guarda appends after each text; the offset must come from guarda
    // or comum of this same list.
    QString texto(quint32 deslocamento) const
    {
        return QString::fromUtf8(m_textos.constData() + deslocamento);
    }
    // An estimate: exact for the buffer and vector capacities, approximate for the hash map,
    // counted as a pair plus two pointers per node plus the bucket array.
    size_t bytes() const
    {
        return size_t(m_textos.capacity()) + m_produtos.capacity() * sizeof(Produto) +
               m_indice.size() * (sizeof(std::pair<qint64, quint32>) + 2 * sizeof(void *)) +
               m_indice.bucket_count() * sizeof(void *);
    }

private:
    // Appends the text and a terminating zero and returns where it starts: on an empty buffer
    // guarda("UN") returns 0 and the next text starts at 3. A text holding a zero byte reads back
    // cut at that byte.
    quint32 guarda(const QByteArray &t)
    {
        const quint32 d = quint32(m_textos.size());
        m_textos.append(t);
        m_textos.append('\0');
        return d;
    }
    // Units and makers repeat across thousands of products: keep each text once.
    quint32 comum(const QByteArray &t)
    {
        // The first sight of a text stores it and remembers its offset; later equal texts get the
        // same offset, so thousands of products with unit "UN" share one copy.
        auto it = m_comuns.constFind(t);
        if (it != m_comuns.constEnd())
            return *it;
        const quint32 d = guarda(t);
        m_comuns.insert(t, d);
        return d;
    }

    // Grows by appending only, so offsets handed out earlier stay valid.
    QByteArray m_textos;
    std::vector<Produto> m_produtos;
    // Product code to position in m_produtos.
    std::unordered_map<qint64, quint32> m_indice;
    // Unit or maker text to its offset; emptied by fecha.
    QHash<QByteArray, quint32> m_comuns;
};

// The result grid reads the search result where it lies: no widget item per row, and rows
// beyond those fetched are asked for as the grid scrolls to them.
class ModeloConsulta : public QAbstractTableModel
{
public:
    // Holds no copy of the data: each call reads the window's ADOSPConsulta, and the model keeps
    // only the row count it has announced to the view and the sale mode.
    ModeloConsulta(TFrmPrincipalPreVenda *janela) : QAbstractTableModel(janela), m_janela(janela) {}

    // Resets the view for a change of mode or result made in a single step; the row count is read
    // again from the result.
    void reinicia(bool venda)
    {
        beginResetModel();
        m_venda = venda;
        m_linhas = linhasDisponiveis();
        endResetModel();
    }
    // One reset around a whole new search (close, parameters, open), ended even when the
    // search fails.
    class Troca
    {
    public:
        // The reset begins on construction and ends in the destructor, so when open throws inside
        // PesquisaProdutos the view still gets endResetModel, with 0 rows if the result stayed
        // closed.
        Troca(ModeloConsulta *m, bool venda) : m_modelo(m), m_venda(venda)
        {
            m_modelo->beginResetModel();
        }
        ~Troca()
        {
            m_modelo->m_venda = m_venda;
            m_modelo->m_linhas = m_modelo->linhasDisponiveis();
            m_modelo->endResetModel();
        }

    private:
        ModeloConsulta *m_modelo;
        bool m_venda;
    };
    // Rows fetched outside the grid (navigation buttons) become rows of the grid.
    void acompanha()
    {
        // Rows only grow here: with 150 rows fetched and 100 known to the view, rows 100 to 149
        // are announced as inserted. A smaller result waits for the next reset.
        const int n = linhasDisponiveis();
        if (n > m_linhas) {
            beginInsertRows(QModelIndex(), m_linhas, n - 1);
            m_linhas = n;
            endInsertRows();
        }
    }
    // Repaints the whole row that lost and the row that gained the current mark, since background
    // and font depend on recNo; -1 or a row past the count is skipped.
    void linhaAtualMudou(int anterior, int atual)
    {
        for (int r : {anterior, atual})
            if (r >= 0 && r < m_linhas)
                Q_EMIT dataChanged(index(r, 0), index(r, kColunas - 1));
    }

    // A flat table: no index has children.
    int rowCount(const QModelIndex &pai = QModelIndex()) const override
    {
        return pai.isValid() ? 0 : m_linhas;
    }
    int columnCount(const QModelIndex &pai = QModelIndex()) const override
    {
        return pai.isValid() ? 0 : kColunas;
    }
    // The view asks this as scrolling nears the end; the answer comes from the result reporting
    // that rows remain to be fetched.
    bool canFetchMore(const QModelIndex &pai) const override
    {
        const ResultadoConsulta *r = m_janela->consulta();
        return !pai.isValid() && r && r->temMais();
    }
    // Fetches one page of kPagina rows, then announces the new ones through acompanha.
    void fetchMore(const QModelIndex &pai) override
    {
        ResultadoConsulta *r = m_janela->consulta();
        if (pai.isValid() || !r)
            return;
        r->buscaMais(ResultadoConsulta::kPagina);
        acompanha();
    }

    // Horizontal display titles come from the table; every other header request goes to the base
    // class.
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        static const char *const titulos[kColunas] = {
            "Código",  "Ref Interna", "Ref Fabrica", "Descrição",  "Preço",
            "Estoque", "Fabricante",  "Unidade",     "Prateleira", "Código_Barras"};
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < kColunas)
            return QString::fromUtf8(titulos[secao]);
        return QAbstractTableModel::headerData(secao, o, papel);
    }

    // Every role first checks that the result is open and the row already fetched; a row the view
    // still knows but the result lacks yields an empty value.
    QVariant data(const QModelIndex &i, int papel) const override
    {
        const data::StoredProc *r = m_janela->ADOSPConsulta.get();
        if (!i.isValid() || !r || !r->isOpen() || i.row() >= r->recordCount())
            return QVariant();
        const data::ResultData &d = r->data();
        const int linha = i.row(), coluna = i.column();
        switch (papel) {
        case Qt::DisplayRole: {
            // The field name depends on the mode (see campo); a field missing from the result
            // shows an empty cell rather than failing.
            const int c = d.columnIndex(campo(coluna));
            if (c < 0)
                return QVariant();
            const QVariant &v = d.cell(linha, c);
            if (v.isNull())
                return QString();
            // Price always with 2 decimals; the stock column with 3 in sale mode and 2 otherwise,
            // so 1.5 shows "1,500" or "1,50".
            if (coluna == 4)
                return formata(data::Dataset::toFloat(v), 2);
            if (coluna == 5)
                return formata(data::Dataset::toFloat(v), m_venda ? 3 : 2);
            return data::Dataset::toText(v);
        }
        case Qt::TextAlignmentRole:
            return coluna == 4 || coluna == 5 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                              : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (coluna == 4)
                return kVerdeDinheiro;
            if (coluna == 5)
                return kPrata;
            // Columns other than price and stock take the current row's blue.
            if (linha == r->recNo())
                return kAzulCeu;
            return QVariant();
        case Qt::FontRole:
            if (linha == r->recNo()) {
                QFont f = m_janela->DBGrid1->font();
                f.setBold(true);
                return f;
            }
            return QVariant();
        // Red text across every column of a row whose Estoque is zero or below; a result without
        // an Estoque field paints every row black.
        case Qt::ForegroundRole: {
            const int c = d.columnIndex(QStringLiteral("Estoque"));
            const bool semEstoque = c >= 0 && data::Dataset::toFloat(d.cell(linha, c)) <= 0;
            return semEstoque ? QColor(Qt::red) : QColor(Qt::black);
        }
        default:
            return QVariant();
        }
    }

    // Grid column to result field; price and stock follow the sale mode, and any column past 8
    // reads Código_Barras.
    QString campo(int coluna) const
    {
        switch (coluna) {
        case 0:
            return QStringLiteral("Código");
        case 1:
            return QStringLiteral("Referência");
        case 2:
            return QStringLiteral("cdCodigoDic");
        case 3:
            return QStringLiteral("Descrição");
        case 4:
            return m_venda ? QStringLiteral("Valor_Venda") : QStringLiteral("Valor");
        case 5:
            return m_venda ? QStringLiteral("Qtd_Vendida") : QStringLiteral("Estoque");
        case 6:
            return QStringLiteral("Fabricante");
        case 7:
            return QStringLiteral("Unidade");
        case 8:
            return QStringLiteral("Prateleira");
        default:
            return QStringLiteral("Código_Barras");
        }
    }

    static constexpr int kColunas = 10;

private:
    // 0 with no result or a closed one; otherwise the rows fetched so far, which fetchMore and the
    // navigation buttons extend.
    int linhasDisponiveis() const
    {
        const data::StoredProc *r = m_janela->ADOSPConsulta.get();
        return r && r->isOpen() ? r->recordCount() : 0;
    }

    TFrmPrincipalPreVenda *m_janela;
    int m_linhas = 0;
    bool m_venda = false;
};

namespace {

// Keys and focus of the panel's fields, as the window's handlers.
class EventosPesquisa : public QObject
{
public:
    // Parented to the window, so it lives as long as the window does.
    EventosPesquisa(TFrmPrincipalPreVenda *janela) : QObject(janela), m_janela(janela) {}

protected:
    // Installed on EdtConsulta, DBGrid1, CheckBox1 and CkbCredito; returning true swallows the
    // event.
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        TFrmPrincipalPreVenda *w = m_janela;
        if (obj == w->EdtConsulta && e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(e)->key();
            // The arrows in the search field move the search row as the Próximo and Anterior
            // buttons do, keeping the focus in the field.
            if (tecla == Qt::Key_Down) {
                w->BtnMdProximoClick();
                return true;
            }
            if (tecla == Qt::Key_Up) {
                w->BtnMdAnteriorClick();
                return true;
            }
        }
        if (obj == w->DBGrid1) {
            // Enter on a row chosen with the arrows does what the double click does. Enter has
            // its own action here, so Enter-as-Tab is off while the grid has the focus and back
            // on once the quantity has it.
            if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
                const auto motivo = static_cast<QFocusEvent *>(e)->reason();
                // A box or a pop-up taking the focus for a while changes nothing.
                if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
                    // Entering the grid remembers whether Enter-as-Tab was on and turns it off;
                    // leaving turns it on only if it was on before, so a state turned off
                    // elsewhere stays off.
                    if (e->type() == QEvent::FocusIn) {
                        m_enterComoTabAntes = enterComoTabAtivo();
                        NaoProcessaMsg();
                    } else if (m_enterComoTabAntes) {
                        ProcessaMsg();
                    }
                }
            }
            if (e->type() == QEvent::KeyPress) {
                const int tecla = static_cast<QKeyEvent *>(e)->key();
                // Enter makes the grid's current row the search row, fills the price and sends the
                // focus to the quantity; ProcessaMsg turns Enter-as-Tab on even when it was off
                // before the grid had the focus.
                if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                    w->DBGrid1CellClick(w->DBGrid1->currentIndex());
                    w->DBGrid1DblClick();
                    ProcessaMsg();
                    return true;
                }
            }
            // Any other grid event reaches the grid unchanged.
            return false;
        }
        // Entering the search field turns Enter-as-Tab on. While vMotivoLiberacao is "1", focus
        // given to either check box is sent back to the search field.
        if (e->type() == QEvent::FocusIn) {
            if (obj == w->EdtConsulta)
                ProcessaMsg();
            else if ((obj == w->CheckBox1 || obj == w->CkbCredito) &&
                     Sessao().vMotivoLiberacao == QLatin1String("1"))
                w->EdtConsulta->setFocus();
        }
        return QObject::eventFilter(obj, e);
    }

private:
    TFrmPrincipalPreVenda *m_janela;
    bool m_enterComoTabAntes = true;
};

} // namespace

// PesquisaProdutos creates ADOSPConsulta as a ResultadoConsulta, which this static_cast relies on;
// before the first search it returns null.
ResultadoConsulta *TFrmPrincipalPreVenda::consulta() const
{
    return static_cast<ResultadoConsulta *>(ADOSPConsulta.get());
}

// On a numbered installation the number of a loaded sale comes before the typed field; with
// vNumeroVenda empty the field's text is used.
QString TFrmPrincipalPreVenda::numeroDaVenda() const
{
    if (!vNumeroVenda.isEmpty() && instalacaoNumerada(Sessao().vInstalacao.toUpper()))
        return vNumeroVenda;
    return EdtLancto->text();
}

// Each call adds another set of connections and another event filter, so it belongs once per
// window, before the first search.
void TFrmPrincipalPreVenda::conectaPesquisa()
{
    static const char *const modos[] = {"Ctrl + F4 Código", "F4 Descrição",  "F5 Ref Interna",
                                        "F6 Ref Fabrica",   "Cod Adicional", "Descrição Contendo",
                                        "Código Barras"};
    // Sets at most seven captions, and no more than the group has buttons.
    for (int i = 0; i < RadioGroup1->count() && i < 7; ++i)
        RadioGroup1->button(i)->setText(QString::fromUtf8(modos[i]));
    RadioGroup1->setItemIndex(0);
    EdtConsulta->setMaxLength(35);
    EdtConsulta->setToolTip(QStringLiteral(
        "Digite aqui o texto para filtro ou tecle CTRL + E para consulta do produto"));
    LblEspecificacao->setText(kRotuloDetalhe);
    LblEspecificacao->setVisible(false);
    LblListados->setText(QStringLiteral("Listados--> 0"));
    BtnMdPrimeiro->setText(QStringLiteral("&Primeiro"));
    BtnMdAnterior->setText(QStringLiteral("An&terior"));
    BtnMdProximo->setText(QStringLiteral("Pró&ximo"));
    BtnMdUltimo->setText(QStringLiteral("Úti&mo"));

    // The price caption is the label the layout put on the price field.
    for (QLabel *l : EdtPreco->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == EdtPreco)
            Label5 = l;

    // A child of the window; it reads ADOSPConsulta through the window pointer.
    m_modeloConsulta = new ModeloConsulta(this);
    DBGrid1->setModel(m_modeloConsulta);
    // The model paints the current row, so the price and stock cells keep their colours on it.
    DBGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // Pixel widths in the column order of campo.
    const int larguras[] = {60, 90, 90, 260, 70, 70, 120, 55, 70, 110};
    for (int i = 0; i < ModeloConsulta::kColunas; ++i)
        DBGrid1->setColumnWidth(i, larguras[i]);

    connect(RadioGroup1, &TRadioGroup::indexChanged, this, [this] { RadioGroup1Click(); });
    // Every keystroke runs a new search, subject to the barcode length check in EdtConsultaChange.
    connect(EdtConsulta, &QLineEdit::textChanged, this, [this] { EdtConsultaChange(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(CkbCredito, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(DBGrid1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { DBGrid1CellClick(i); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // Moving through the grid with the keyboard moves the current search row too.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // Only a real change moves recNo and repaints the two rows. mostraLinhaDaConsulta
                // blocks these signals, so a move made on the result side does not come back here.
                if (!ADOSPConsulta || !ADOSPConsulta->isOpen() || !atual.isValid())
                    return;
                const int antes = ADOSPConsulta->recNo();
                if (atual.row() != antes) {
                    ADOSPConsulta->setRecNo(atual.row());
                    m_modeloConsulta->linhaAtualMudou(antes, atual.row());
                }
            });
    connect(BtnMdPrimeiro, &QToolButton::clicked, this, [this] { BtnMdPrimeiroClick(); });
    connect(BtnMdAnterior, &QToolButton::clicked, this, [this] { BtnMdAnteriorClick(); });
    connect(BtnMdProximo, &QToolButton::clicked, this, [this] { BtnMdProximoClick(); });
    connect(BtnMdUltimo, &QToolButton::clicked, this, [this] { BtnMdUltimoClick(); });

    // One filter object serves all four widgets.
    auto *eventos = new EventosPesquisa(this);
    EdtConsulta->installEventFilter(eventos);
    DBGrid1->installEventFilter(eventos);
    CheckBox1->installEventFilter(eventos);
    CkbCredito->installEventFilter(eventos);

    // Menu actions that choose search modes 0 to 3; an action that does not exist is skipped.
    const std::pair<QAction *, int> modosDoMenu[] = {
        {Banese1, 0}, {HiperCard1, 1}, {VisaNet1, 2}, {AmericanExpress1, 3}};
    for (const auto &[acao, modo] : modosDoMenu)
        if (acao)
            connect(acao, &QAction::triggered, this,
                    [this, m = modo] { RadioGroup1->setItemIndex(m); });
    if (Atualizalistadeprodutos1)
        connect(Atualizalistadeprodutos1, &QAction::triggered, this,
                [this] { Atualizalistadeprodutos1Click(); });
}

namespace {
// The full product list; WITH (NOLOCK) makes SQL Server read it without shared locks, and the
// SQLite path converts the text through SqlDialect.
const QString kListaProdutos = QStringLiteral(
    "Select P.nmProduto,P.cdProduto,P.cdFabricante,P.vlPreco,P.nrQtdReal,P.dsUnidade, "
    "W.nmPessoa From Produto as P WITH (NOLOCK) Inner Join Pessoa as W WITH (NOLOCK) ON "
    "P.cdPessoa_1 = W.cdPessoa Order By P.nmProduto");
} // namespace

// Builds the compact list straight from SQLite when the connection exposes a handle, otherwise
// through a Query; a prepare or step failure throws DbError and no list is returned.
std::shared_ptr<ListaProdutos> leListaProdutos(data::Connection &conexao)
{
    auto lista = std::make_shared<ListaProdutos>();
    if (auto *db = static_cast<sqlite3 *>(conexao.sqliteHandle())) {
        // Read straight from the store, so the 200,000 rows never exist as a result set. The
        // list is only looked up by code, one row per product: read in the table's own order,
        // the products need not be visited in name order, one random read each.
        data::Connection::runStatementHook(kListaProdutos);
        QString sql = data::SqlDialect::toSqlite(kListaProdutos);
        // The removal only matches this exact clause text; if the dialect rewrote it, the sort
        // would stay.
        sql.remove(QStringLiteral(" Order By P.nmProduto"));
        const QByteArray texto = sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(db)));
        // A NULL column gives a null pointer with 0 bytes, stored as an empty text.
        const auto col = [st](int i) {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                              sqlite3_column_bytes(st, i));
        };
        int rc;
        // Positions follow the select list: 0 name, 1 code, 2 cdFabricante into the third text
        // slot, 3 price, 4 quantity, 5 unit, 6 maker name.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            lista->adiciona(sqlite3_column_int64(st, 1), col(0), col(2),
                            sqlite3_column_double(st, 3), sqlite3_column_double(st, 4), col(5),
                            col(6));
        // Released before the result code is checked, so a failing step does not leave the
        // statement open.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    } else {
        // This path holds the whole result set before copying; reserva sizes the vector from its
        // count.
        data::Query q(conexao);
        q.setSql(kListaProdutos);
        q.open();
        lista->reserva(q.recordCount());
        for (; !q.eof(); q.next())
            lista->adiciona(q.asInteger(QStringLiteral("cdProduto")),
                            q.asString(QStringLiteral("nmProduto")).toUtf8(),
                            q.asString(QStringLiteral("cdFabricante")).toUtf8(),
                            q.asFloat(QStringLiteral("vlPreco")),
                            q.asFloat(QStringLiteral("nrQtdReal")),
                            q.asString(QStringLiteral("dsUnidade")).toUtf8(),
                            q.asString(QStringLiteral("nmPessoa")).toUtf8());
    }
    // Frees the spare capacity and the loading-only map before the list is shared.
    lista->fecha();
    return lista;
}

// ADOQryProdutos is set up but not opened. With m_preCarga set the list is left to the start-up
// load; otherwise it is read now, which can take a while on a large catalogue.
void TFrmPrincipalPreVenda::CarregaProdutos()
{
    data::Connection &conexao = DModulo()->Conexao;
    // The statement stays at hand as the list's source; its rows live in the compact list.
    ADOQryProdutos = std::make_unique<data::Query>(conexao);
    ADOQryProdutos->setSql(kListaProdutos);
    // At start-up the list is being read beside the login; it arrives with the customer list.
    if (!m_preCarga)
        m_produtos = leListaProdutos(conexao);

    for (QLineEdit *e : {EdtQtd, EdtIpi, EdtPreco, EdtDesc, EdtDescUnit})
        e->setText(QStringLiteral("0,00"));
}

// Waits for the start-up load when one is pending; an unknown code, or no list at all, gives an
// empty name.
QString TFrmPrincipalPreVenda::nomeProduto(qint64 cdProduto)
{
    if (m_preCarga) // right after the login the list may still be on its way
        aguardaPreCarga();
    const ListaProdutos::Produto *p = m_produtos ? m_produtos->busca(cdProduto) : nullptr;
    return p ? m_produtos->texto(p->nome) : QString();
}

// Reuses one result object: it closes it, resets every parameter, gives the text to the current
// mode's parameter, adds the mode's extras and opens it, then updates the count, grid row and
// price.
void TFrmPrincipalPreVenda::PesquisaProdutos()
{
    const TSessao &s = Sessao();
    const int operacao = RgOpcoes->ItemIndex();
    const bool venda = modoVenda(operacao);
    const int modo = RadioGroup1->ItemIndex();
    if (Label5)
        Label5->setText(s.vAtacadoVarejo == QLatin1String("A") ? QStringLiteral("Preço Atacado")
                                                               : QStringLiteral("Preço Varejo"));

    if (!ADOSPConsulta)
        ADOSPConsulta = std::make_unique<ResultadoConsulta>(DModulo()->Conexao);
    ResultadoConsulta *r = consulta();
    // The timer below compares against this counter to drop counts from older searches.
    ++m_buscasDeProdutos; // a count still to come belongs to the search being replaced
    try {
        // Locals of the try block are destroyed before the catch runs, so the reset has ended
        // before the count label changes.
        ModeloConsulta::Troca troca(m_modeloConsulta, venda);
        r->close();

        // A null of string type, so unused parameters go as typed NULLs; textoOuNulo sends an
        // empty status filter as NULL rather than an empty string.
        const QVariant nulo(QMetaType(QMetaType::QString));
        const auto textoOuNulo = [&nulo](const QString &t) {
            return t.isEmpty() ? nulo : QVariant(t);
        };
        static const char *const parametros[] = {"@CDPRODUTO",   "@NMPRODUTO", "@DSREFERENCIA",
                                                 "@CDCODIGODIC", "@NMGRUPO",   "@NMPRODUTO2",
                                                 "@C_BARRAS"};
        // Mode -> parameter that receives the search text.
        static const int parametroDoModo[] = {0, 1, 2, 3, 4, 5, 6};
        // Every parameter is cleared first, since the object keeps the previous search's values:
        // text typed in description mode must not stay when the mode becomes barcode.
        for (const char *p : parametros)
            r->setParam(QLatin1String(p), nulo);
        // With no mode chosen (-1) the text is not sent at all.
        if (modo >= 0 && modo < 7)
            r->setParam(QLatin1String(parametros[parametroDoModo[modo]]), EdtConsulta->text());
        // In mode 5 the detail typed in RadioGroup1Click comes from the label after its fixed
        // prefix: a label of kRotuloDetalhe plus "azul" sends "azul".
        if (modo == 5 && LblEspecificacao->text() != kRotuloDetalhe)
            r->setParam(QStringLiteral("@DSREFERENCIA"),
                        LblEspecificacao->text().mid(kRotuloDetalhe.size()));
        r->setParam(QStringLiteral("@ATACADOVAREJO"), s.vAtacadoVarejo.texto());
        r->setParam(QStringLiteral("@STATUS"), textoOuNulo(vFiltroStatus));
        // Sale mode sends the digits of the sale number, the customer code and option 7; otherwise
        // the active filter, with modes 5 and 6 sharing option 1 with mode 1 and an out-of-range
        // mode using 0.
        if (venda) {
            r->setParam(QStringLiteral("@LANCAMENTO"), SoNumeros(numeroDaVenda()).trimmed());
            r->setParam(QStringLiteral("@PESSOA"), EdtCdCliente->text().trimmed());
            r->setParam(QStringLiteral("@OPCAO"), QStringLiteral("7"));
        } else {
            r->setParam(QStringLiteral("@DSATIVO"),
                        CheckBox1->isChecked() ? QVariant(QStringLiteral("S")) : nulo);
            static const char *const opcoes[] = {"0", "1", "2", "3", "4", "1", "1"};
            r->setParam(QStringLiteral("@OPCAO"),
                        QLatin1String(opcoes[modo >= 0 && modo < 7 ? modo : 0]));
        }
        r->setTimeout(60);
        r->open();
    } catch (...) {
        LblListados->setText(QStringLiteral("Listados--> 0"));
        throw;
    }
    if (r->totalConhecido()) {
        LblListados->setText(QStringLiteral("Listados--> %1").arg(r->total()));
    } else {
        // More than a page: the grid shows its rows first and the count follows once it is
        // drawn, unless another search came before.
        const quint64 busca = m_buscasDeProdutos;
        // The captured counter makes a stale callback do nothing: typing two letters quickly
        // leaves only the second search's count.
        QTimer::singleShot(1, this, [this, busca] {
            if (busca != m_buscasDeProdutos)
                return;
            protegido([this] {
                const ResultadoConsulta *atual = consulta();
                if (atual && atual->isOpen())
                    LblListados->setText(QStringLiteral("Listados--> %1").arg(atual->total()));
            });
        });
    }
    // The grid scrolls to the result's current row, and the price field follows that row.
    mostraLinhaDaConsulta();
    atualizaPrecoDaConsulta();
}

// Price with 3 decimals, 0,000 with no result or past its end; outside sale mode the field read is
// PRECO, not the grid's Valor column.
void TFrmPrincipalPreVenda::atualizaPrecoDaConsulta()
{
    const data::StoredProc *r = ADOSPConsulta.get();
    double preco = 0;
    if (r && r->isOpen() && !r->eof())
        preco = r->asFloat(modoVenda(RgOpcoes->ItemIndex()) ? QStringLiteral("Valor_Venda")
                                                            : QStringLiteral("PRECO"));
    EdtPreco->setText(formata(preco, 3));
}

// First takes in rows fetched by navigation, so the row exists in the view; then sets the current
// index without selecting, with signals blocked so the handler does not move recNo back. The
// column the user was on is kept, or 0.
void TFrmPrincipalPreVenda::mostraLinhaDaConsulta()
{
    if (!ADOSPConsulta || !ADOSPConsulta->isOpen())
        return;
    m_modeloConsulta->acompanha();
    const int linha = ADOSPConsulta->recNo();
    if (linha < 0)
        return;
    const QModelIndex i =
        m_modeloConsulta->index(linha, std::max(0, DBGrid1->currentIndex().column()));
    const QSignalBlocker bloqueio(DBGrid1->selectionModel());
    const int antes = DBGrid1->currentIndex().row();
    DBGrid1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    DBGrid1->scrollTo(i);
    m_modeloConsulta->linhaAtualMudou(antes, linha);
}

void TFrmPrincipalPreVenda::EdtConsultaChange()
{
    const QString t = EdtConsulta->text();
    if (RadioGroup1->ItemIndex() == 6 && !t.isEmpty()) {
        // In barcode mode nothing is searched until 5 characters are typed, or 12 on the MARVI
        // installation: "7891" does nothing. An empty text always searches.
        const int minimo = Sessao().vInstalacao.toUpper() == QLatin1String("MARVI") ? 12 : 5;
        if (t.size() < minimo)
            return;
    }
    PesquisaProdutos();
    // Repainting the palette on every keystroke would restyle the grid each time.
    if (!DBGrid1->property("pintadaInfo").toBool()) {
        pintaSomenteLeitura(DBGrid1, true);
        DBGrid1->setProperty("pintadaInfo", true);
    }
}

// Mode 5 asks for a detail text while Enter-as-Tab is suspended for the box's lifetime only; the
// answer is cut to 20 characters.
void TFrmPrincipalPreVenda::RadioGroup1Click()
{
    if (RadioGroup1->ItemIndex() == 5) {
        QString resposta;
        {
            SuspendeEnterComoTab enter;
            resposta = InputBox(kTituloDetalhe,
                                QStringLiteral("Entre com o texto para pesquisa, ou pressione "
                                               "enter para continuar!"),
                                QString());
        }
        resposta = resposta.left(20);
        // An empty answer means no filter on the product detail text (dsEspecificacao).
        LblEspecificacao->setText(kRotuloDetalhe + resposta);
        LblEspecificacao->setVisible(!resposta.isEmpty());
    } else {
        LblEspecificacao->setVisible(false);
    }
    // Clearing a non-empty field fires textChanged, which already searches; an empty field would
    // not, hence the explicit call.
    const bool jaVazio = EdtConsulta->text().isEmpty();
    EdtConsulta->clear();
    EdtConsulta->selectAll();
    EdtConsulta->setFocus();
    // Clearing an empty text changes nothing, yet the new mode must be searched.
    if (jaVazio)
        PesquisaProdutos();
}

void TFrmPrincipalPreVenda::CheckBox1Click()
{
    // Any value other than "1" also ends the check-box focus redirect in the event filter.
    Sessao().vMotivoLiberacao = QStringLiteral("0");
    EdtConsulta->selectAll();
    EdtConsulta->setFocus();
    PesquisaProdutos();
}

void TFrmPrincipalPreVenda::DBGrid1CellClick(const QModelIndex &index)
{
    // The price is refreshed even for an invalid index, keeping the field on the current row.
    if (ADOSPConsulta && ADOSPConsulta->isOpen() && index.isValid()) {
        const int antes = ADOSPConsulta->recNo();
        ADOSPConsulta->setRecNo(index.row());
        m_modeloConsulta->linhaAtualMudou(antes, index.row());
    }
    atualizaPrecoDaConsulta();
}

void TFrmPrincipalPreVenda::DBGrid1DblClick()
{
    // The row is made current by the click or Enter path that comes before.
    EdtQtd->setFocus();
}

void TFrmPrincipalPreVenda::BtnMdPrimeiroClick()
{
    if (ADOSPConsulta && ADOSPConsulta->isOpen())
        ADOSPConsulta->first();
    mostraLinhaDaConsulta();
    atualizaPrecoDaConsulta();
}

void TFrmPrincipalPreVenda::BtnMdAnteriorClick()
{
    if (ADOSPConsulta && ADOSPConsulta->isOpen())
        ADOSPConsulta->prior();
    mostraLinhaDaConsulta();
    atualizaPrecoDaConsulta();
}

void TFrmPrincipalPreVenda::BtnMdProximoClick()
{
    if (ADOSPConsulta && ADOSPConsulta->isOpen()) {
        // Fetches up to the next row so next() can step into a row not fetched yet;
        // mostraLinhaDaConsulta then adds it to the grid.
        consulta()->buscaAte(ADOSPConsulta->recNo() + 1);
        ADOSPConsulta->next();
    }
    mostraLinhaDaConsulta();
    atualizaPrecoDaConsulta();
}

void TFrmPrincipalPreVenda::BtnMdUltimoClick()
{
    if (ADOSPConsulta && ADOSPConsulta->isOpen()) {
        // Fetches every row up to the total before last(), which for a large total means reading
        // the whole result.
        consulta()->buscaAte(consulta()->total() - 1);
        ADOSPConsulta->last();
    }
    mostraLinhaDaConsulta();
    atualizaPrecoDaConsulta();
}

void TFrmPrincipalPreVenda::Atualizalistadeprodutos1Click()
{
    // The search is refreshed first, then the compact product list is read again from the
    // database.
    PesquisaProdutos();
    CarregaProdutos();
}

} // namespace trevalia
