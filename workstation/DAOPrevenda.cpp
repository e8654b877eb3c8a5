/*
 * Holds the statements behind TDAOPrevenda's pre-sale operations and the currency rounding for a
 * pre-sale total. Each operation opens one data::Query on DModulo()->Conexao and reuses it,
 * closing it before setting the next statement. recalculaValorTotal reads the item sum and the
 * discount, turns the sum into ten-thousandths with paraMoeda, applies the discount with
 * totalComDesconto, and writes the result back divided by 10000. The two removal operations change
 * rows only and do not call recalculaValorTotal themselves.
 */
#include "workstation/DAOPrevenda.h"

#include "common/DataModulo.h"

#include <cmath>

namespace trevalia {

namespace {

// Parameter names shared by the statements below; they match the :nrOrcamento and :cdProduto
// placeholders.
const QString kOrcamento = QStringLiteral("nrOrcamento");
const QString kProduto = QStringLiteral("cdProduto");

} // namespace

// The product is taken in long double before rounding: 19.99 is slightly below 19.99 as a double,
// and times 10000 it lands just under 199900, which rounds to 199900.
qint64 paraMoeda(double valor)
{
    // llrint follows the default rounding mode, to nearest with ties to even.
    return std::llrint(static_cast<long double>(valor) * 10000.0L);
}

// Example: total 1000005 (100.0005) with nrDesconto 50 gives 1000005 - 0.5 * 1000005 = 500002.5, a
// true tie, which llrint rounds to the even 500002.
qint64 totalComDesconto(qint64 totalDezMilesimos, double nrDesconto)
{
    // Scaled to ten-thousandths the total is an exact integer, so a result that lands halfway
    // between two of them is a true tie and goes to the even one.
    const long double total = static_cast<long double>(totalDezMilesimos);
    const long double novo = total - (static_cast<long double>(nrDesconto) / 100.0L) * total;
    return std::llrint(novo);
}

// Only the first matching order-book row is read; no row gives 0.
qint64 TDAOPrevenda::buscaPedidoDeCompraVinculadoAProduto(qint64 numeroPrevenda, qint64 cdProduto)
{
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("select nrLancto from LivroPedido                            where "
                            "nrOrcamento = :nrOrcamento and cdProduto = :cdProduto "));
    q.setInteger(kOrcamento, numeroPrevenda);
    q.setInteger(kProduto, cdProduto);
    q.open();
    if (q.eof())
        return 0;
    return q.asInteger(QStringLiteral("nrLancto"));
}

void TDAOPrevenda::removerItemPrevenda(qint64 numeroPrevenda, qint64 cdProduto, double qtd)
{
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("select nrQtd from iteOrcamento with(nolock) where nrOrcamento = "
                            ":nrOrcamento and cdProduto = :cdProduto "));
    q.setInteger(kOrcamento, numeroPrevenda);
    q.setInteger(kProduto, cdProduto);
    q.open();
    // A missing item reads as 0, so any positive qtd counts as more than it holds and nothing is
    // changed.
    const double atual = q.eof() ? 0.0 : q.asFloat(QStringLiteral("nrQtd"));
    q.close();

    // The quantities are compared as floating-point values; only an exact match removes the item.
    if (qtd < atual) {
        // The subtraction is done in SQL against the stored value, not by writing atual - qtd
        // back.
        q.setSql(QStringLiteral("update iteOrcamento set nrQtd = nrqtd - :qtd where nrOrcamento "
                                "= :nrOrcamento and cdProduto = :cdProduto "));
        q.setFloat(QStringLiteral("qtd"), qtd);
    } else if (qtd == atual) {
        q.setSql(QStringLiteral("delete iteOrcamento  where nrOrcamento = :nrOrcamento and "
                                "cdProduto = :cdProduto "));
    } else {
        return; // more than the pre-sale holds: leave it as it is
    }
    // The key parameters are bound once, after the statement has been chosen, and serve both the
    // update and the delete.
    q.setInteger(kOrcamento, numeroPrevenda);
    q.setInteger(kProduto, cdProduto);
    q.execute();
}

// Finds the purchase order through livroPedido, then deletes the product's row from itePedComp and
// after it from livroPedido, both keyed by that order and the product.
void TDAOPrevenda::removerItemDoPedidoDeCompra(qint64 numeroPrevenda, qint64 cdProduto)
{
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("select nrLancto from livroPedido with(nolock) where nrOrcamento = "
                            ":nrOrcamento and cdProduto = :cdProduto "));
    q.setInteger(kOrcamento, numeroPrevenda);
    q.setInteger(kProduto, cdProduto);
    q.open();
    // With no order-book row the order number is 0, and the deletes below run with nrLancto = 0.
    const qint64 pedido = q.eof() ? 0 : q.asInteger(QStringLiteral("nrLancto"));
    q.close();

    for (const char *sql : {"delete itePedComp where nrLancto = :nrLancto and cdProduto = "
                            ":cdProduto ",
                            "delete livroPedido where nrLancto = :nrLancto and cdProduto = "
                            ":cdProduto "}) {
        q.setSql(QLatin1String(sql));
        q.setInteger(QStringLiteral("nrLancto"), pedido);
        q.setInteger(kProduto, cdProduto);
        q.execute();
    }
}

void TDAOPrevenda::recalculaValorTotal(qint64 numeroPrevenda)
{
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("select sum(nrQtd * vlPreco) as vlValor from iteOrcamento "
                            "with(nolock)         where nrOrcamento = :nrOrcamento       "));
    q.setInteger(kOrcamento, numeroPrevenda);
    q.open();
    // The summed value goes straight to ten-thousandths, so the discount is applied to an exact
    // integer.
    const qint64 total = q.eof() ? 0 : paraMoeda(q.asFloat(QStringLiteral("vlValor")));
    q.close();

    q.setSql(QStringLiteral("select nrDesconto                from Orcamento with(nolock)      "
                            "where nrOrcamento = :nrOrcamento "));
    q.setInteger(kOrcamento, numeroPrevenda);
    q.open();
    // A pre-sale without an Orcamento row counts as having no discount.
    const double desconto = q.eof() ? 0.0 : q.asFloat(QStringLiteral("nrDesconto"));
    q.close();

    q.setSql(QStringLiteral("update orcamento set vlValor = :vlValor where nrOrcamento = "
                            ":nrOrcamento       "));
    // Back to currency units for storage: with a sum of 1000005 and a discount of 50, 500002 is
    // written as 50.0002.
    q.setFloat(QStringLiteral("vlValor"), double(totalComDesconto(total, desconto)) / 10000.0);
    q.setInteger(kOrcamento, numeroPrevenda);
    q.execute();
}

} // namespace trevalia
