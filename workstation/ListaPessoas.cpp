#include "workstation/ListaPessoas.h"

#include "data/Query.h"

namespace trevalia {

ListaPessoas::ListaPessoas(QObject *parent) : QAbstractListModel(parent) {}

ListaPessoas::Linhas ListaPessoas::le(data::Query &query)
{
    auto linhas = std::make_shared<std::vector<PessoaDaLista>>();
    const data::ResultData &r = query.data();
    const int nome = r.columnIndex(QStringLiteral("nmPessoa"));
    const int codigo = r.columnIndex(QStringLiteral("cdPessoa"));
    const int rua = r.columnIndex(QStringLiteral("nmLogradouro"));
    const int uf = r.columnIndex(QStringLiteral("dsUf"));
    linhas->reserve(size_t(r.rowCount()));
    auto texto = [&r](int linha, int coluna) {
        return coluna < 0 ? QString() : data::Dataset::toText(r.cell(linha, coluna));
    };
    for (int i = 0; i < r.rowCount(); ++i)
        linhas->push_back({texto(i, nome), texto(i, codigo), texto(i, rua), texto(i, uf)});
    return linhas;
}

void ListaPessoas::define(Linhas linhas)
{
    beginResetModel();
    m_linhas = std::move(linhas);
    m_indexado = false;
    m_porNome.clear();
    m_porCodigo.clear();
    endResetModel();
}

void ListaPessoas::indexa() const
{
    if (m_indexado)
        return;
    m_indexado = true;
    if (!m_linhas)
        return;
    m_porNome.reserve(qsizetype(m_linhas->size()));
    m_porCodigo.reserve(qsizetype(m_linhas->size()));
    // Walking backwards leaves the first row of a repeated name or code in the hash.
    for (int i = int(m_linhas->size()) - 1; i >= 0; --i) {
        const PessoaDaLista &p = (*m_linhas)[size_t(i)];
        m_porNome.insert(p.nome, i);
        m_porCodigo.insert(p.codigo, i);
    }
}

int ListaPessoas::linhaDoNome(const QString &nome) const
{
    indexa();
    return m_porNome.value(nome, -1);
}

int ListaPessoas::linhaDoCodigo(const QString &codigo) const
{
    indexa();
    return m_porCodigo.value(codigo, -1);
}

int ListaPessoas::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : tamanho();
}

QVariant ListaPessoas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= tamanho())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return pessoa(index.row()).nome;
    return QVariant();
}

} // namespace trevalia
