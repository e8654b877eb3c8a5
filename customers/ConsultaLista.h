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

    // Runs the key statement (columns Código and Metade first, in the list's order). On an
    // error the list is left closed and empty, and the error reaches the caller.
    void abre(const ComandoSql &chaves);
    void fecha();
    bool isOpen() const { return m_aberta; }

    // Cursor.
    int recordCount() const { return int(m_chaves.size()); }
    int recNo() const { return m_atual; } // -1 when empty
    void setRecNo(int linha);
    void first() { setRecNo(0); }
    void last() { setRecNo(recordCount() - 1); }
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
    std::vector<Chave> m_chaves;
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
