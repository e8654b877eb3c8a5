#pragma once

namespace trevalia {

// Business face of the pre-sale operations; each forwards to TDAOPrevenda unchanged.
class TNEGPrevenda
{
public:
    TNEGPrevenda() = delete;
    static int buscaPedidoDeCompraVinculadoAProduto(int numeroPrevenda, int cdProduto);
    static void removerItemPrevenda(int numeroPrevenda, int cdProduto, double qtd);
    static void removerItemDoPedidoDeCompra(int numeroPrevenda, int cdProduto);
    static void recalculaValorTotal(int numeroPrevenda);
};

} // namespace trevalia
