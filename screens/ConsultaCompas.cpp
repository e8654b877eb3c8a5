/*
 * Shows, in a modal dialog, the purchase lines of one product from kDias days before a given day
 * up to that day, and copies the chosen line into the pre-sale main form. The constructor binds
 * and opens the query once. ModeloCompras keeps a plain pointer to that query and reads it cell by
 * cell. Enter on the grid calls escolheLinha, which moves the query to the grid's row and fills
 * three edits of the main form, while Esc rejects. Either way, done then gives focus to the main
 * form's CbxNome.
 */
#include "screens/ConsultaCompas.h"

#include "common/DataModulo.h"
#include "common/Sessao.h"
#include "data/Query.h"
#include "screens/RelModelo.h"
#include "workstation/MoPreVenda.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace trevalia {

namespace {

// Grid columns by position, each looked up by name in the result. The data method shows positions
// 1 and 2 as dates and position 7 with the #0.00 mask, so reordering this list changes which
// columns get those formats.
const char *const kColunas[] = {"dsLancamento",     "dtEmissao",     "Dt_Efefiva_E_S",
                                "cdProduto",        "cdComissao",    "cdFabricante",
                                "nmProduto",        "nrQtd",         "vlValor",
                                "vlDesconto",       "dsReferencia",  "vlUnitario",
                                "vlunitario_Bruto", "nmPessoa",      "cdPessoa",
                                "nrAliquotaICMS",   "nrAliquotaIPI", "dsCFOP"};
constexpr int kNumColunas = int(std::size(kColunas));

// Null or invalid values give an empty cell, date and date-time values show as day/month/year
// without the time, and anything else goes through the dataset's text conversion.
QString comoTexto(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return data::Dataset::toDateTime(v).toString(QStringLiteral("dd/MM/yyyy"));
    return data::Dataset::toText(v);
}

// Read-only flat table over the open query: one row per record, one column per kColunas entry, and
// no child rows under any index.
class ModeloCompras : public QAbstractTableModel
{
public:
    ModeloCompras(const data::Query *q, QObject *pai) : QAbstractTableModel(pai), m_q(q) {}
    int rowCount(const QModelIndex &p = QModelIndex()) const override
    {
        return p.isValid() ? 0 : m_q->recordCount();
    }
    int columnCount(const QModelIndex &p = QModelIndex()) const override
    {
        return p.isValid() ? 0 : kNumColunas;
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && s >= 0 && s < kNumColunas)
            return QLatin1String(kColunas[s]);
        return QAbstractTableModel::headerData(s, o, papel);
    }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        // Only display text is served, and a column name the result lacks gives an empty cell.
        if (!i.isValid() || papel != Qt::DisplayRole)
            return QVariant();
        const data::ResultData &d = m_q->data();
        const int c = d.columnIndex(QLatin1String(kColunas[i.column()]));
        if (c < 0)
            return QVariant();
        const QVariant &v = d.cell(i.row(), c);
        // Column 7 is nrQtd. It is masked only when not null, so a null quantity falls through to
        // comoTexto and shows empty.
        if (i.column() == 7 && !v.isNull())
            return rel::aplicaMascara(data::Dataset::toFloat(v), QStringLiteral("#0.00"));
        if (i.column() == 1 || i.column() == 2)
            return data::Dataset::toDateTime(v).toString(QStringLiteral("dd/MM/yyyy"));
        return comoTexto(v);
    }

private:
    const data::Query *m_q;
};

} // namespace

// Joins each launch with its items, products, groups and persons. It keeps only uncancelled
// launches and items with the listed status codes, for the one bound product and outside the group
// named Serviços, with the oldest emission first.
QString TFrmConsultaCompras::sql()
{
    // The last day is bound as the day after, exclusive, so purchases stamped with a time
    // that day are listed.
    return QStringLiteral(
        "Select L.dsLancamento,L.dtEmissao,L.Dt_Efefiva_E_S,L.dsCFOP,L.cdComissao,          "
        "L.vlValor,L.vlDesconto,L.dsCancelado,P.cdFabricante,P.nmProduto,P.cdPessoa,I.nrQtd,"
        "I.vlUnitario,I.vlunitario_Bruto,I.cdProduto,C.nmPessoa,P.dsReferencia,             "
        "I.nrAliquotaICMS,I.nrAliquotaIPI                                                   "
        "From Lancto L WITH (NOLOCK),IteLcto I WITH (NOLOCK),Produto P WITH (NOLOCK),       "
        "Pessoa C WITH (NOLOCK),Grupo G WITH (NOLOCK)                                       "
        "Where L.dsLancamento = I.dsLancamento and L.cdPessoa = I.cdPessoa                  "
        "and L.dsstatus = I.dsStatus and C.cdPessoa = L.cdPessoa                            "
        "and P.cdGrupo = G.cdGrupo and L.dtEmissao >= :DTE1 and L.dtEmissao < :DTE2         "
        "and I.dsCancelado is Null and G.nmGrupo <> 'Serviços' and                        "
        "I.dsstatus in ('C','G','P','O','1','2','D','W','R','Q') and    "
        "L.dsCancelado is null and I.cdProduto = P.cdProduto and I.cdProduto = :CDPRODUTO   "
        "Order by L.dtEmissao,I.dsLancamento,C.nmPessoa                                     ");
}

TFrmConsultaCompras::TFrmConsultaCompras(TFrmPrincipalPreVenda *principal, qint64 cdProduto,
                                         const QDate &hoje)
    : QDialog(principal, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_principal(principal)
{
    setObjectName(QStringLiteral("FrmConsultaCompras"));
    setWindowTitle(QStringLiteral("Consulta compras"));
    // The query is opened before the grid gets its model, so the row count is already fixed when
    // the view first asks.
    m_query = std::make_unique<data::Query>(DModulo()->Conexao);
    m_query->setSql(sql());
    m_query->setInteger(QStringLiteral("CDPRODUTO"), cdProduto);
    // DTE1 is kDias (730) days before hoje and DTE2 is the day after hoje. With the exclusive
    // upper bound, the range covers 731 calendar days including hoje.
    m_query->setDate(QStringLiteral("DTE1"), hoje.addDays(-kDias));
    m_query->setDate(QStringLiteral("DTE2"), hoje.addDays(1));
    m_query->open();

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Resultado da pesquisa"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    // Rows are drawn on the tooltip background colour of the grid's current palette.
    QPalette cor = DBGrid1->palette();
    cor.setColor(QPalette::Base, cor.color(QPalette::ToolTipBase));
    DBGrid1->setPalette(cor);
    DBGrid1->setModel(new ModeloCompras(m_query.get(), this));
    // Starting on the first row lets Enter pick a line without a click. An empty result leaves no
    // current index, so escolheLinha then copies nothing.
    if (m_query->recordCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    // The dialog filters the grid's key presses, so Enter and Esc are handled before the view sees
    // them.
    DBGrid1->installEventFilter(this);

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(DBGrid1);
    coluna->addWidget(
        new QLabel(QStringLiteral("Selecione a nota fiscal e tecle \"ENTER\""), this));
    coluna->addWidget(new QLabel(QStringLiteral("Pressione \" ESC \" para sair"), this));

    // Laid out for 800 x 600; other screens get the same share of the screen.
    QSize tamanho(780, 420);
    // Example: on a 1024 x 768 screen the size becomes 1024*780/800 = 998 by 768*420/600 = 537,
    // with integer division truncating. A screen exactly 800 wide keeps 780 x 420 whatever its
    // height.
    if (const QScreen *tela = QGuiApplication::primaryScreen();
        tela && tela->geometry().width() != 800) {
        const QRect g = tela->geometry();
        tamanho = QSize(g.width() * tamanho.width() / 800, g.height() * tamanho.height() / 600);
    }
    resize(tamanho);
}

TFrmConsultaCompras::~TFrmConsultaCompras() = default;

void TFrmConsultaCompras::escolheLinha()
{
    // With no valid current row, a row beyond the query or no main form, nothing is copied, but
    // the dialog is still accepted.
    const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    if (linha >= 0 && linha < m_query->recordCount() && m_principal) {
        // Moves the query's current record to the grid row, so the as* readers below read that
        // line.
        m_query->setRecNo(linha);
        const QString dois = QStringLiteral("0.00");
        m_principal->EdtIpi->setText(
            rel::aplicaMascara(m_query->asFloat(QStringLiteral("nrAliquotaIPI")), dois));
        m_principal->EdtPreco->setText(
            rel::aplicaMascara(m_query->asFloat(QStringLiteral("vlunitario_Bruto")), dois));
        // The remark holds the invoice number, the emission date and at most the first 15
        // characters of the supplier name.
        m_principal->EdtObs->setText(
            QStringLiteral("NF: ") + m_query->asString(QStringLiteral("dsLancamento")) +
            QStringLiteral(" Em: ") +
            m_query->asDateTime(QStringLiteral("dtEmissao"))
                .toString(QStringLiteral("dd/MM/yyyy")) +
            QStringLiteral(" Forn: ") + m_query->asString(QStringLiteral("nmPessoa")).left(15));
    }
    accept();
}

// done runs for accept, reject and any other way the dialog ends, so CbxNome gets focus in each
// case. The base class runs first and closes the dialog before the focus moves.
void TFrmConsultaCompras::done(int resultado)
{
    QDialog::done(resultado);
    if (m_principal)
        m_principal->CbxNome->setFocus();
}

bool TFrmConsultaCompras::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            escolheLinha();
            // Consumed so the grid does not also act on the key.
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(obj, event);
}

void abreConsultaCompras(TFrmPrincipalPreVenda *principal, qint64 cdProduto)
{
    // Stack dialog run modally; it is centred over the main form's frame when there is a main
    // form.
    TFrmConsultaCompras janela(principal, cdProduto, QDate::currentDate());
    if (principal)
        janela.move(principal->frameGeometry().center() - janela.rect().center());
    janela.DBGrid1->setFocus();
    janela.exec();
    // Set after exec returns, whether or not a line was chosen.
    Sessao().vRetornoConsulta = QLatin1Char('N');
}

} // namespace trevalia
