#pragma once

#include "customers/ConsultaClientes.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <functional>
#include <vector>

namespace data {
class Connection;
}

namespace trevalia {

// A list too long to read whole on every keystroke: one statement gives the keys in order (and
// so the count), and the rows are read by key, a batch at a time, when the grid shows them or
// the cursor reaches them. Only the batches in use are kept. The current row plays the part of
// a dataset's cursor for the window that owns the list.
class ConsultaLista : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Builds the statement that reads the full rows of the given keys (at most kLoteChaves).
    using LinhasPorChave = std::function<ComandoSql(const QList<int> &codigos)>;

    ConsultaLista(data::Connection &conexao, QObject *parent = nullptr);

    void defineColunas(const QList<ColunaGrade> &colunas);
    const QList<ColunaGrade> &colunas() const { return m_colunas; }
    void defineLinhasPorChave(LinhasPorChave f) { m_linhas = std::move(f); }
    // Number formats of the grid by column ("#0.00" shows two decimals).
    void defineFormato(const QString &campo, const QString &formato);

    // Runs the key statement (columns Código and Metade, in the list's order). On an error the
    // list is left closed and empty, and the error reaches the caller.
    //
    // With primeiraTela (the first keys of the same list, at most linhasDaTela of them) a long
    // list shows its first screen at once and reads the rest of its keys as soon as the window
    // has drawn it; completa() tells when the whole list, and so its count, is there. A short
    // list is complete on return.
    void abre(const ComandoSql &chaves, const ComandoSql &primeiraTela = {}, int linhasDaTela = 0);
    // The same with several ways to the first screen, tried in order: a way that does not fill
    // the screen tells nothing about the list and the next is tried; the last is the plain
    // first screen, which may find the list short.
    void abre(const ComandoSql &chaves, const QList<ComandoSql> &primeirasTelas, int linhasDaTela);
    bool completa() const { return m_pendente.sql.isEmpty(); }
    // Reads now what a long list still lacks (a move to its end, a search for a code).
    void terminaLeitura();
    void fecha();
    bool isOpen() const { return m_aberta; }

    // Cursor.
    int recordCount() const { return int(m_chaves.size()); }
    int recNo() const { return m_atual; } // -1 when empty
    void setRecNo(int linha);
    void first() { setRecNo(0); }
    void last()
    {
        terminaLeitura();
        setRecNo(recordCount() - 1);
    }
    void next() { setRecNo(m_atual + 1); }
    void prior() { setRecNo(m_atual - 1); }
    bool eof() const { return m_atual < 0 || m_atual >= recordCount() - 1; }
    // Moves to the first row with that code; stays put and answers false when none has it.
    bool localiza(int codigo);
    int codigo(int linha) const;

    // The current row's columns, read by key when first needed.
    QVariant value(const QString &campo) const;
    QString asString(const QString &campo) const;
    double asFloat(const QString &campo) const;
    qint64 asInteger(const QString &campo) const;
    QDateTime asDateTime(const QString &campo) const;
    bool isNull(const QString &campo) const;
    QStringList fieldNames() const { return m_nomes; }

    // Model.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Rows held in memory now (for the benchmark's memory figure).
    int linhasEmMemoria() const { return int(m_cache.size()); }

Q_SIGNALS:
    void cursorMudou(int linha);
    void listaCompleta();

private:
    struct Chave
    {
        int codigo;
        int metade;
    };
    const std::vector<QVariant> *linha(int i) const;
    const std::vector<QVariant> *linhaNaGrade(int i) const;
    void carregaLote(int lote) const;
    int indiceDaColuna(const QString &campo) const;

    data::Connection &m_conexao;
    QList<ColunaGrade> m_colunas;
    QHash<QString, QString> m_formatos;
    LinhasPorChave m_linhas;
    static std::vector<Chave> leChaves(data::Connection &c, const ComandoSql &cmd);

    std::vector<Chave> m_chaves;
    ComandoSql m_pendente;
    int m_geracao = 0;
    bool m_aberta = false;
    int m_atual = -1;
    // Rows read so far, by list position; dropped in whole when they grow past a few screens'
    // worth of batches.
    mutable QHash<int, std::vector<QVariant>> m_cache;
    mutable QHash<int, bool> m_lotesLidos;
    mutable QStringList m_nomes;
    mutable QHash<QString, int> m_indices;
};

} // namespace trevalia
