#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace data {
class Connection;
class Query;
} // namespace data

namespace trevalia {

// One person of the workstation's people list: what the customer box shows and what choosing
// it fills in.
struct PessoaDaLista
{
    QString nome;
    QString codigo;
    QString rua;
    QString uf;
};

// The rows of one people list with their look-ups by name and by code, built once when the
// list is read and shared by every fill of the box that reuses it.
struct PessoasLidas
{
    std::vector<PessoaDaLista> pessoas;
    QHash<QString, int> porNome;   // first row with the name
    QHash<QString, int> porCodigo; // first row with the code
};

// The customer or supplier list behind the customer box. A store has tens of thousands of
// customers: the rows are read once into plain vectors and shown through a model, so filling
// the box is one model reset instead of one item insertion per person, and looking a person up
// by name or code is a hash look-up instead of a scan.
class ListaPessoas : public QAbstractListModel
{
    Q_OBJECT
public:
    using Linhas = std::shared_ptr<const PessoasLidas>;

    explicit ListaPessoas(QObject *parent = nullptr);

    // Reads nmPessoa, cdPessoa, nmLogradouro and dsUf of every row, in the order returned.
    static Linhas le(data::Query &query);
    // The same, running the statement; on the embedded store straight from SQLite into the
    // rows, without a result set of a hundred thousand rows in between.
    static Linhas le(data::Connection &conexao, const QString &sql);
    void define(Linhas linhas);
    Linhas linhas() const { return m_linhas; }

    int tamanho() const { return m_linhas ? int(m_linhas->pessoas.size()) : 0; }
    const PessoaDaLista &pessoa(int linha) const { return m_linhas->pessoas.at(size_t(linha)); }
    // First row with exactly this name / code, or -1.
    int linhaDoNome(const QString &nome) const;
    int linhaDoCodigo(const QString &codigo) const;
    // Rows whose name is the text, ignoring letter case; failing that, rows whose name starts
    // with it. At most limite rows: callers only need to know whether one person is meant.
    QList<int> linhasDoTexto(const QString &texto, int limite = 2) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    Linhas m_linhas;
};

} // namespace trevalia
