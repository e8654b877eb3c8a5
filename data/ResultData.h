#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace data {

// The rows of a result, held client-side. Column names keep the alias the statement gave them
// ("Código"); look-ups try the exact name first and then ignore letter case, as the server does.
class ResultData
{
public:
    void setColumns(const QStringList &names);
    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const
    {
        return m_columns.isEmpty() ? 0 : int(m_cells.size() / m_columns.size());
    }

    int columnIndex(const QString &name) const; // -1 when absent
    const QVariant &cell(int row, int column) const
    {
        return m_cells[size_t(row) * m_columns.size() + column];
    }
    void appendRow(std::vector<QVariant> &&row);
    void appendCell(QVariant &&v) { m_cells.push_back(std::move(v)); }
    void reserve(int rows) { m_cells.reserve(size_t(rows) * m_columns.size()); }
    void clear();

private:
    QStringList m_columns;
    QHash<QString, int> m_exact;
    QHash<QString, int> m_folded;
    std::vector<QVariant> m_cells;
};

} // namespace data
