#include "workstation/ListaPessoas.h"

#include "data/Query.h"

namespace trevalia {

ListaPessoas::ListaPessoas(QObject *parent) : QAbstractListModel(parent) {}

ListaPessoas::Linhas ListaPessoas::le(data::Query &query)
{
    auto lidas = std::make_shared<PessoasLidas>();
    const data::ResultData &r = query.data();
    const int nome = r.columnIndex(QStringLiteral("nmPessoa"));
    const int codigo = r.columnIndex(QStringLiteral("cdPessoa"));
    const int rua = r.columnIndex(QStringLiteral("nmLogradouro"));
    const int uf = r.columnIndex(QStringLiteral("dsUf"));
    auto texto = [&r](int linha, int coluna) {
        return coluna < 0 ? QString() : data::Dataset::toText(r.cell(linha, coluna));
    };
    const int n = r.rowCount();
    lidas->pessoas.reserve(size_t(n));
    lidas->porNome.reserve(n);
    lidas->porCodigo.reserve(n);
    for (int i = 0; i < n; ++i) {
        lidas->pessoas.push_back({texto(i, nome), texto(i, codigo), texto(i, rua), texto(i, uf)});
        const PessoaDaLista &p = lidas->pessoas.back();
        // The first row of a repeated name or code is the one a look-up finds.
        if (!lidas->porNome.contains(p.nome))
            lidas->porNome.insert(p.nome, i);
        if (!lidas->porCodigo.contains(p.codigo))
            lidas->porCodigo.insert(p.codigo, i);
    }
    return lidas;
}

void ListaPessoas::define(Linhas linhas)
{
    beginResetModel();
    m_linhas = std::move(linhas);
    endResetModel();
}

int ListaPessoas::linhaDoNome(const QString &nome) const
{
    return m_linhas ? m_linhas->porNome.value(nome, -1) : -1;
}

QList<int> ListaPessoas::linhasDoTexto(const QString &texto, int limite) const
{
    QList<int> iguais, comecam;
    if (!m_linhas || texto.isEmpty())
        return iguais;
    const auto &pessoas = m_linhas->pessoas;
    for (int i = 0; i < int(pessoas.size()); ++i) {
        const QString &nome = pessoas[size_t(i)].nome;
        if (!nome.startsWith(texto, Qt::CaseInsensitive))
            continue;
        if (nome.size() == texto.size()) {
            if (iguais.size() < limite)
                iguais << i;
        } else if (comecam.size() < limite) {
            comecam << i;
        }
        if (iguais.size() >= limite)
            break;
    }
    return iguais.isEmpty() ? comecam : iguais;
}

int ListaPessoas::linhaDoCodigo(const QString &codigo) const
{
    return m_linhas ? m_linhas->porCodigo.value(codigo, -1) : -1;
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
