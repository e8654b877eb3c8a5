#include "workstation/NEGPrevenda.h"

#include "workstation/DAOPrevenda.h"

namespace trevalia {

int TNEGPrevenda::buscaPedidoDeCompraVinculadoAProduto(int numeroPrevenda, int cdProduto)
{
    return TDAOPrevenda::buscaPedidoDeCompraVinculadoAProduto(numeroPrevenda, cdProduto);
}

void TNEGPrevenda::removerItemPrevenda(int numeroPrevenda, int cdProduto, double qtd)
{
    TDAOPrevenda::removerItemPrevenda(numeroPrevenda, cdProduto, qtd);
}

void TNEGPrevenda::removerItemDoPedidoDeCompra(int numeroPrevenda, int cdProduto)
{
    TDAOPrevenda::removerItemDoPedidoDeCompra(numeroPrevenda, cdProduto);
}

void TNEGPrevenda::recalculaValorTotal(int numeroPrevenda)
{
    TDAOPrevenda::recalculaValorTotal(numeroPrevenda);
}

} // namespace trevalia
