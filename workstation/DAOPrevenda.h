#pragma once

#include <QtGlobal>

namespace trevalia {

// Pre-sale and purchase-order statements. Every operation runs on the main connection, so
// when posting has a transaction open they belong to it.
class TDAOPrevenda
{
public:
    TDAOPrevenda() = delete;
    // Purchase order raised for this product of the pre-sale; 0 when there is none. Pre-sale,
    // product and order numbers are 64-bit: a store's numbers are not cut to fit.
    static qint64 buscaPedidoDeCompraVinculadoAProduto(qint64 numeroPrevenda, qint64 cdProduto);
    // Takes qtd off the product's pre-sale item: less than the item lowers it, exactly the
    // item removes it, more changes nothing.
    static void removerItemPrevenda(qint64 numeroPrevenda, qint64 cdProduto, double qtd);
    // Drops the product from the purchase order and the order book it is linked through.
    static void removerItemDoPedidoDeCompra(qint64 numeroPrevenda, qint64 cdProduto);
    // Stores the pre-sale total again from its items and its discount.
    static void recalculaValorTotal(qint64 numeroPrevenda);
};

// The pre-sale total after its discount, in currency arithmetic: a value with four decimals,
// given as the count of ten-thousandths, rounded half to even as currency values are.
qint64 totalComDesconto(qint64 totalDezMilesimos, double nrDesconto);
// A floating-point amount as currency (ten-thousandths, half to even).
qint64 paraMoeda(double valor);

} // namespace trevalia
