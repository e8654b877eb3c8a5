/*
 * Keeps a grid of texts whose row 0 holds the column titles. ModeloStringGrid exposes only the
 * rows below the titles as table rows and feeds row 0 to the horizontal header. TStringGrid wraps
 * a table view around that model using column-first addressing in which RowCount counts the title
 * row. Grid row r is view row r-1 in data, setData, the current index and the celulaSelecionada
 * signal.
 */
#include "common/StringGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace trevalia {

ModeloStringGrid::ModeloStringGrid(QObject *parent) : QAbstractTableModel(parent)
{
    // Starts with 5 grid rows (the titles plus 4 data rows) of 5 columns each.
    m_linhas.fill(QStringList(), 5);
    for (auto &linha : m_linhas)
        linha.resize(m_colunas);
}

void ModeloStringGrid::setColCount(int n)
{
    n = qMax(1, n);
    if (n == m_colunas)
        return;
    // Views must hear the insert or removal while the old column count is still in place, so the
    // begin call comes before the rows are resized.
    if (n > m_colunas)
        beginInsertColumns(QModelIndex(), m_colunas, n - 1);
    else
        beginRemoveColumns(QModelIndex(), n, m_colunas - 1);
    // The direction is taken before m_colunas changes, because the comparison cannot be made
    // afterwards.
    const bool cresce = n > m_colunas;
    m_colunas = n;
    for (auto &linha : m_linhas)
        linha.resize(n);
    if (cresce)
        endInsertColumns();
    else
        endRemoveColumns();
}

void ModeloStringGrid::setRowCount(int n)
{
    // At least the title row is kept; with n equal to 1 the view shows no rows.
    n = qMax(1, n);
    const int atual = rowCount();
    if (n == atual)
        return;
    // View rows are grid rows minus the title row.
    if (n > atual) {
        // For example, going from 5 grid rows to 8 inserts view rows 4 to 6, which are the new
        // grid rows 5 to 7.
        beginInsertRows(QModelIndex(), atual - 1, n - 2);
        QStringList vazia;
        vazia.resize(m_colunas);
        m_linhas.insert(atual, n - atual, vazia);
        endInsertRows();
    } else {
        // For example, going from 8 grid rows to 3 removes view rows 2 to 6 and keeps grid rows 0
        // to 2.
        beginRemoveRows(QModelIndex(), n - 1, atual - 2);
        m_linhas.resize(n);
        endRemoveRows();
    }
}

QString ModeloStringGrid::cell(int col, int row) const
{
    // A read outside the grid returns an empty text.
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_colunas)
        return QString();
    return m_linhas.at(row).at(col);
}

void ModeloStringGrid::setCell(int col, int row, const QString &texto)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_colunas)
        return;
    QString &atual = m_linhas[row][col];
    // An unchanged text emits no signal.
    if (atual == texto)
        return;
    atual = texto;
    // A title change is reported as a header change, because row 0 is not a view row.
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - 1, col);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
}

int ModeloStringGrid::rowCount(const QModelIndex &parent) const
{
    // Subtracts the title row; the table is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : rowCount() - 1;
}

int ModeloStringGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colunas;
}

QVariant ModeloStringGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return cell(index.column(), index.row() + 1);
}

bool ModeloStringGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only EditRole is written.
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setCell(index.column(), index.row() + 1, value.toString());
    return true;
}

QVariant ModeloStringGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return cell(section, 0);
    // Numbers rows as the grid does, starting at 1. TStringGrid hides this header.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QVariant();
}

Qt::ItemFlags ModeloStringGrid::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Cells become editable only after setEditavel(true). TStringGrid::setEditavel also sets the
    // matching edit triggers.
    if (m_editavel && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

TStringGrid::TStringGrid(QWidget *parent) : QTableView(parent), m_modelo(new ModeloStringGrid(this))
{
    setModel(m_modelo);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Reports the new current cell in grid coordinates.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid())
                    Q_EMIT celulaSelecionada(atual.column(), atual.row() + 1);
            });
}

QStringList TStringGrid::Rows(int row) const
{
    QStringList out;
    // Row 0 returns the titles.
    for (int c = 0; c < ColCount(); ++c)
        out << Cells(c, row);
    return out;
}

void TStringGrid::setRows(int row, const QStringList &textos)
{
    // QStringList::value gives an empty text past the list's end, so a shorter list clears the
    // remaining cells of the row.
    for (int c = 0; c < ColCount(); ++c)
        setCells(c, row, textos.value(c));
}

QStringList TStringGrid::Cols(int col) const
{
    QStringList out;
    // Index 0 of the result is the column's title.
    for (int r = 0; r < RowCount(); ++r)
        out << Cells(col, r);
    return out;
}

void TStringGrid::ClearRow(int row)
{
    for (int c = 0; c < ColCount(); ++c)
        setCells(c, row, QString());
}

void TStringGrid::ClearCol(int col)
{
    for (int r = 0; r < RowCount(); ++r)
        setCells(col, r, QString());
}

int TStringGrid::Row() const
{
    const QModelIndex i = currentIndex();
    // With no current cell this answers 1, the first data row.
    return i.isValid() ? i.row() + 1 : 1;
}

void TStringGrid::setRow(int row)
{
    // Rejects row 0 and rows past the end. The current column is kept, or column 0 when there is
    // none.
    if (row < 1 || row >= RowCount())
        return;
    setCurrentIndex(m_modelo->index(row - 1, qMax(0, currentIndex().column())));
}

int TStringGrid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void TStringGrid::setCol(int col)
{
    // Needs at least one data row. Without a current cell, Row() answers 1, so the first data row
    // is used.
    if (col < 0 || col >= ColCount() || RowCount() < 2)
        return;
    setCurrentIndex(m_modelo->index(Row() - 1, col));
}

void TStringGrid::setEditavel(bool sim)
{
    m_modelo->setEditavel(sim);
    // AnyKeyPressed lets typing over a cell start editing it.
    setEditTriggers(sim ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::setSelecaoPorLinha(bool sim)
{
    setSelectionBehavior(sim ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

} // namespace trevalia
