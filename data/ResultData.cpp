/*
 * Keeps a result as one flat row-major vector of cells, with column names and exact and
 * case-folded name-to-index maps; the earliest column wins a duplicate name.
 */
#include "data/ResultData.h"

namespace data {

void ResultData::setColumns(const QStringList &names)
{
    m_columns = names;
    m_exact.clear();
    m_folded.clear();
    m_cells.clear();
    for (int i = 0; i < names.size(); ++i) {
        if (!m_exact.contains(names[i]))
            m_exact.insert(names[i], i);
        const QString folded = names[i].toCaseFolded();
        if (!m_folded.contains(folded))
            m_folded.insert(folded, i);
    }
}

int ResultData::columnIndex(const QString &name) const
{
    auto it = m_exact.constFind(name);
    if (it != m_exact.constEnd())
        return *it;
    return m_folded.value(name.toCaseFolded(), -1);
}

void ResultData::appendRow(std::vector<QVariant> &&row)
{
    // Pads short rows with invalid cells and cuts long ones, keeping each row column-count wide.
    row.resize(m_columns.size());
    for (auto &v : row)
        m_cells.push_back(std::move(v));
}

void ResultData::clear()
{
    m_columns.clear();
    m_exact.clear();
    m_folded.clear();
    m_cells.clear();
}

} // namespace data
