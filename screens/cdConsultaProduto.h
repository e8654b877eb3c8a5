#pragma once

#include <QLabel>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace data {
class Connection;
}

namespace trevalia {

// The cost rows of a product: purchase price, the IPI, ICMS and freight amounts taken from it
// by their rates, and the total. Each amount is rounded to cents as shown, and the total adds
// the amounts as shown (ICMS included, though drawn with a "-"). Null values count as zero.
struct LinhasCusto
{
    QString compra, ipi, icms, frete, total;
};
LinhasCusto calculaCusto(const QVariant &vlCompra, const QVariant &nrIpi, const QVariant &nrIcms,
                         const QVariant &nrFrete);

// What the cost window shows of the product search's current row.
struct LinhaProduto
{
    QString descricao, codigo, codBarras, referencia, fabricante;
    double valor = 0, pedido = 0, estoque = 0;
};

// "Consulta Produtos": the current product's purchase cost, selling price, stock and quantity
// on order. Non-modal; Esc closes it, and closing gives back the keyboard mode it found.
class TFrmConsultaProduto : public QWidget
{
    Q_OBJECT
public:
    TFrmConsultaProduto(data::Connection &conexao, const LinhaProduto &produto, QWidget *principal);

    QLabel *LblDescricao = nullptr, *LblCodigo = nullptr, *LblCodBarras = nullptr,
           *LblReferencia = nullptr, *LblFabricante = nullptr, *LblCompra = nullptr,
           *LblIpi = nullptr, *LblIcms = nullptr, *LblFrete = nullptr, *LblTotal = nullptr,
           *LblValor = nullptr, *LblPedido = nullptr, *LblEstoque = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_enterComoTab = false;
};

// ConsultaProduto1Click: the window for the given row, centred over principal.
TFrmConsultaProduto *abreConsultaProduto(const LinhaProduto &produto, QWidget *principal);

} // namespace trevalia
