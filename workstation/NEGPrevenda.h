#pragma once

#include <QtGlobal>

namespace trevalia {

// Business face of the pre-sale operations; each forwards to TDAOPrevenda unchanged.
class TNEGPrevenda
{
public:
    TNEGPrevenda() = delete;
    static qint64 buscaPedidoDeCompraVinculadoAProduto(qint64 numeroPrevenda, qint64 cdProduto);
    static void removerItemPrevenda(qint64 numeroPrevenda, qint64 cdProduto, double qtd);
    static void removerItemDoPedidoDeCompra(qint64 numeroPrevenda, qint64 cdProduto);
    static void recalculaValorTotal(qint64 numeroPrevenda);
};

} // namespace trevalia
