#pragma once

#include "screens/RelModelo.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace data {
class Connection;
}

namespace trevalia {

// What the outgoing movements report is asked for: a period (whole days), and optionally one
// product and one customer by code (0: every one).
struct FiltroSaidas
{
    QDate inicio, fim;
    qint64 cdProduto = 0;
    qint64 cdCliente = 0;
};

// The statement of the report: sales that took products out (invoices, consumer invoices,
// orders) and this system's returns, warranty and scrap movements, item by item, with the
// seller's name and the date of the sale a movement refers to. Parameters :DTE1/:DTE2 and
// :DTE11/:DTE21 are the first day and the day after the last; :CDPRODUTO(1) and :CDPESSOA(1)
// appear only when asked.
QString sqlRelatorioSaidas(bool porProduto, bool porCliente);

// Kind label of a movement: a movement with a CFOP is a "Nota" whatever its letter.
QString rotuloTipoSaida(const QString &status, const QString &cfop);

// Discount of a movement in percent from its net and gross sums; NaN when the gross sum is
// zero (there is no discount to show).
double descontoMovimento(double liquido, double bruto);

// The report's rows, compact: a year of a large store is a few hundred thousand item lines.
// Each item line points at its movement; product names are kept once per product.
struct MovimentoSaida
{
    QString dsLancamento, dsStatus, nmPessoa, dsCFOP, vendedor, tipo;
    qint64 cdCliente = 0;
    QDate dtEmissao, dtVenda;
};
struct ItemSaida
{
    int movimento = 0; // index in DadosSaidas::movimentos
    QString dsLancamento_1;
    qint64 cdProduto = 0;
    double nrQtd = 0, vlUnitario = 0, vlUnitario_Bruto = 0;
};
class DadosSaidas : public rel::FonteDados
{
public:
    QList<MovimentoSaida> movimentos;
    QList<ItemSaida> itens;
    QHash<qint64, std::pair<QString, QString>> produtos; // code -> name, reference

    int linhas() const override { return int(itens.size()); }
    QVariant valor(int linha, const QString &campo) const override;
    QStringList campos() const override;
};

// The outgoing movements report ("Relatório do Movimento "): one group per movement, its
// items, a discount footer per movement, the report totals and the totals per kind.
class TFrmRelEntSai : public QObject
{
    Q_OBJECT
public:
    // Reads the store's name for the page header.
    explicit TFrmRelEntSai(data::Connection &conexao, QObject *owner = nullptr);

    // Runs the statement once and computes every total from its rows.
    void carrega(const FiltroSaidas &filtro);
    rel::Relatorio relatorio() const;

    // Shows the report in a preview window of its own (or hands it to what a test put in
    // place of the preview).
    void Preview(QWidget *pai);
    using Apresentacao = std::function<void(const TFrmRelEntSai &)>;
    static Apresentacao defineApresentacao(Apresentacao apresentacao);

    QString QRLblEmpresa;
    QString QRLblTitulo = QStringLiteral("Saídas");
    int Conta_Lancamentos = 0;
    double vTotalNota = 0, vTotalPEdido = 0, vTotalD = 0, vTotalGE = 0, vTotalGS = 0, vTotalSuc = 0;
    double vQtdTotal = 0, vTotalBruto = 0, vTotalLiquido = 0;
    // Made once by carrega and shared, unchanged, by every report made from it.
    std::shared_ptr<const DadosSaidas> dados = std::make_shared<DadosSaidas>();

private:
    data::Connection &m_conexao;
};

} // namespace trevalia
