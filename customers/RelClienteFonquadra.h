#pragma once

#include "customers/RelCliente.h"

#include <QDate>

namespace trevalia {

// What the contract listing is asked for on the register's reports page.
struct FiltroContratos
{
    int status = 0;       // 0 every status; n > 0 the contract status n - 1
    qint64 nrObjeto = -1; // the equipment's code; -1 every equipment
    QString equipamento;  // the equipment's model as chosen, for the header
    int periodo = -1;     // 0 by start date, 1 by end date, -1 no period
    QDate inicio, fim;    // whole days
};

// The contract statuses in the order of their codes.
QStringList statusDeContrato();

// The statement of the contract listing and its bound values.
ComandoSql sqlRelatorioContratos(const FiltroContratos &filtro);

// The service-contract listing (FONQUADRA), landscape: the customer, the contract's period,
// its number and equipment, every phone of the customer and the IE/RG.
class TFrmRelClienteFonquadra : public QObject
{
    Q_OBJECT
public:
    explicit TFrmRelClienteFonquadra(data::Connection &conexao, QObject *owner = nullptr);

    void carrega(const FiltroContratos &filtro);
    rel::Relatorio relatorio() const;

    QString QRLblEmpresa;
    QString QRLblTitulo = QStringLiteral("Relatório de Clientes");
    QString QRLabel1, QrLblPessoa, QrLblAtivo, QrLblPubPriv;
    std::shared_ptr<const DadosRelCliente> dados;

private:
    data::Connection &m_conexao;
};

} // namespace trevalia
