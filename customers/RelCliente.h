#pragma once

#include "customers/ConsultaClientes.h"
#include "screens/RelModelo.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace data {
class Connection;
}

namespace trevalia {

// The rows of a customer listing, held by the report and by every preview made from it, read
// once and never changed afterwards.
class DadosRelCliente : public rel::FonteDados
{
public:
    explicit DadosRelCliente(QStringList campos) : m_campos(std::move(campos))
    {
        for (int i = 0; i < m_campos.size(); ++i)
            m_indices.insert(m_campos[i], i);
    }
    int linhas() const override { return int(m_linhas.size()); }
    QVariant valor(int linha, const QString &campo) const override
    {
        const int c = m_indices.value(campo, -1);
        return c < 0 ? QVariant() : m_linhas[size_t(linha)][size_t(c)];
    }
    QStringList campos() const override { return m_campos; }

    void acrescenta(std::vector<QVariant> linha) { m_linhas.push_back(std::move(linha)); }

private:
    QStringList m_campos;
    QHash<QString, int> m_indices;
    std::vector<std::vector<QVariant>> m_linhas;
};

// The phones of the given customers, each customer's in the order of their own codes (the
// first ones stay the first ones on every listing). Reads with a bounded number of
// statements however many customers there are.
QHash<qint64, QStringList> telefonesDosClientes(data::Connection &conexao,
                                                const QList<qint64> &clientes);

// The store's name for the page header.
QString nomeDaEmpresa(data::Connection &conexao);

// What a listing's preview shows, kept apart so a test can take the report instead.
using ApresentacaoRelCliente = std::function<void(const rel::Relatorio &)>;
ApresentacaoRelCliente defineApresentacaoRelCliente(ApresentacaoRelCliente apresentacao);
// Shows the report in a preview of its own, not modal, which goes when dono goes.
void mostraRelatorioCliente(const rel::Relatorio &relatorio, QObject *dono);

// The customer list as the register shows it, searched and filtered, landscape: two lines per
// customer with the seller, the documents, the first two phones; a blank line between bairros
// when the list was searched by bairro; the count at the end.
class TFrmRelCliente : public QObject
{
    Q_OBJECT
public:
    explicit TFrmRelCliente(data::Connection &conexao, QObject *owner = nullptr);

    // Reads the rows of the list the filter describes, in the list's order, with a fixed
    // number of statements, and sets the header labels from the filter.
    void carrega(const FiltroClientes &filtro, const QString &tipoCliente = QString());
    rel::Relatorio relatorio() const;

    QString QRLblEmpresa;
    QString QRLblTitulo = QStringLiteral("Relatório de Clientes");
    QString QRLabel1, QrLblPessoa, QrLblAtivo;
    bool nascimento = false; // the "Nascimento" caption and cell
    bool porBairro = false;  // the blank band between bairros
    std::shared_ptr<const DadosRelCliente> dados;

private:
    data::Connection &m_conexao;
};

} // namespace trevalia
