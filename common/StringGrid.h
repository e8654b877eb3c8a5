#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace trevalia {

// The cells of a string grid, row 0 being the column titles. Only the rows below the titles
// are table rows for the view; row 0 feeds the horizontal header.
class ModeloStringGrid : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloStringGrid(QObject *parent = nullptr);

    int colCount() const { return m_colunas; }
    int rowCount() const { return int(m_linhas.size()); } // titles included
    void setColCount(int n);
    void setRowCount(int n);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &texto);
    void setEditavel(bool sim) { m_editavel = sim; }

    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int m_colunas = 5;
    QVector<QStringList> m_linhas; // [row][col]; every row holds m_colunas texts
    bool m_editavel = false;
};

// A grid of texts addressed as the screens always did: column first, row 0 for the titles,
// RowCount counting the title row, and the current row starting at 1.
class TStringGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr);

    int ColCount() const { return m_modelo->colCount(); }
    void setColCount(int n) { m_modelo->setColCount(n); }
    int RowCount() const { return m_modelo->rowCount(); }
    // At least the title row is kept; rows cut off lose their texts.
    void setRowCount(int n) { m_modelo->setRowCount(n); }
    int FixedRows() const { return 1; }

    QString Cells(int col, int row) const { return m_modelo->cell(col, row); }
    // Writing outside ColCount x RowCount is ignored.
    void setCells(int col, int row, const QString &texto) { m_modelo->setCell(col, row, texto); }

    QStringList Rows(int row) const;
    void setRows(int row, const QStringList &textos);
    QStringList Cols(int col) const;
    void ClearRow(int row);
    void ClearCol(int col); // the title too, like clearing the whole column of texts

    // Current cell; with no current cell the first data row / column.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);

    int ColWidths(int col) const { return columnWidth(col); }
    void setColWidths(int col, int largura) { setColumnWidth(col, largura); }

    void setEditavel(bool sim);
    void setSelecaoPorLinha(bool sim);

    ModeloStringGrid *modelo() const { return m_modelo; }

Q_SIGNALS:
    // The current cell moved (grid coordinates: row 1 is the first data row).
    void celulaSelecionada(int col, int row);

private:
    ModeloStringGrid *m_modelo;
};

} // namespace trevalia
