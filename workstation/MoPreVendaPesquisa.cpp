// Product search panel: the search procedure on every keystroke and the result grid.
#include "app/DataModulo.h"
#include "workstation/MoPreVenda.h"

namespace trevalia {

void TFrmPrincipalPreVenda::conectaPesquisa() {}

void TFrmPrincipalPreVenda::CarregaProdutos()
{
    ADOQryProdutos = std::make_unique<data::Query>(DModulo()->Conexao);
    ADOQryProdutos->setSql(QStringLiteral(
        "Select P.nmProduto,P.cdProduto,P.cdFabricante,P.vlPreco,P.nrQtdReal,P.dsUnidade, "
        "W.nmPessoa From Produto as P WITH (NOLOCK) Inner Join Pessoa as W WITH (NOLOCK) ON "
        "P.cdPessoa_1 = W.cdPessoa Order By P.nmProduto"));
    ADOQryProdutos->open();
}

void TFrmPrincipalPreVenda::PesquisaProdutos() {}

} // namespace trevalia
