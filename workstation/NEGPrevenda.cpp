/*
 * Keeps callers off the data layer: the four pre-sale calls reach TDAOPrevenda with the same
 * arguments and hand back its result. No check or ordering is added here, so nothing makes
 * recalculaValorTotal follow a removal; the caller must call it.
 */
#include "workstation/NEGPrevenda.h"

#include "workstation/DAOPrevenda.h"

namespace trevalia {

qint64 TNEGPrevenda::buscaPedidoDeCompraVinculadoAProduto(qint64 numeroPrevenda, qint64 cdProduto)
{
    return TDAOPrevenda::buscaPedidoDeCompraVinculadoAProduto(numeroPrevenda, cdProduto);
}

void TNEGPrevenda::removerItemPrevenda(qint64 numeroPrevenda, qint64 cdProduto, double qtd)
{
    TDAOPrevenda::removerItemPrevenda(numeroPrevenda, cdProduto, qtd);
}

void TNEGPrevenda::removerItemDoPedidoDeCompra(qint64 numeroPrevenda, qint64 cdProduto)
{
    TDAOPrevenda::removerItemDoPedidoDeCompra(numeroPrevenda, cdProduto);
}

void TNEGPrevenda::recalculaValorTotal(qint64 numeroPrevenda)
{
    TDAOPrevenda::recalculaValorTotal(numeroPrevenda);
}

} // namespace trevalia
