// Side queries of the workstation's pop-up menu: the outgoing movements report, the product's
// cost, its purchases, its purchase orders and the customer credit query.
#include "common/DataModulo.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "data/Query.h"
#include "screens/CancelamentoVenda.h"
#include "screens/ConsultaCompas.h"
#include "screens/FrmSaida.h"
#include "screens/cdConsultaProduto.h"
#include "workstation/MoPreVenda.h"

namespace trevalia {

namespace {

// Code of the product search's current row, or empty without one.
QString produtoDaPesquisa(const data::StoredProc *r)
{
    // Returns empty when there is no search, when it is closed or when it is past its last row.
    // Callers turn that into a number with toLongLong, so an empty code becomes product 0 and the
    // query finds nothing instead of failing.
    if (!r || !r->isOpen() || r->eof())
        return QString();
    return r->asString(QStringLiteral("CÓDIGO")).trimmed();
}

} // namespace

void TFrmPrincipalPreVenda::conectaConsultas()
{
    // Each menu action is paired with the member that answers it, so the loop below wires all five
    // the same way.
    const std::pair<QAction *, void (TFrmPrincipalPreVenda::*)()> entradas[] = {
        {Cancelaraprvenda1, &TFrmPrincipalPreVenda::Cancelaraprvenda1Click},
        {ConsultaProduto1, &TFrmPrincipalPreVenda::ConsultaProduto1Click},
        {ConsultaEspecificacao1, &TFrmPrincipalPreVenda::ConsultaEspecificacao1Click},
        {Consultapedidodecompra1, &TFrmPrincipalPreVenda::Consultapedidodecompra1Click},
        {Consultadecrditodocliente1, &TFrmPrincipalPreVenda::Consultadecrditodocliente1Click},
    };
    // Every handler runs inside protegido. A trigger therefore reaches its member through the same
    // wrapper as the other protected steps of this window.
    for (const auto &[acao, handler] : entradas)
        connect(acao, &QAction::triggered, this,
                [this, h = handler] { protegido([this, h] { (this->*h)(); }); });
}

void TFrmPrincipalPreVenda::Cancelaraprvenda1Click()
{
    abreRelatorioSaidas(this);
}

void TFrmPrincipalPreVenda::ConsultaProduto1Click()
{
    // Without an open search row, the product line is left as default-constructed, and the product
    // screen still opens, showing that empty line.
    LinhaProduto p;
    const data::StoredProc *r = ADOSPConsulta.get();
    if (r && r->isOpen() && !r->eof()) {
        p.descricao = r->asString(QStringLiteral("DESCRIÇÃO"));
        p.codigo = r->asString(QStringLiteral("CÓDIGO"));
        p.codBarras = r->asString(QStringLiteral("CÓDIGO_BARRAS"));
        p.referencia = r->asString(QStringLiteral("REFERÊNCIA"));
        p.fabricante = r->asString(QStringLiteral("FABRICANTE"));
        p.valor = r->asFloat(QStringLiteral("VALOR"));
        p.pedido = r->asFloat(QStringLiteral("PEDIDO"));
        p.estoque = r->asFloat(QStringLiteral("ESTOQUE"));
    }
    abreConsultaProduto(p, this);
}

void TFrmPrincipalPreVenda::ConsultaEspecificacao1Click()
{
    // The code is trimmed before conversion; for example, " 1234 " becomes 1234, and no current
    // row gives 0.
    abreConsultaCompras(this, produtoDaPesquisa(ADOSPConsulta.get()).toLongLong());
}

void TFrmPrincipalPreVenda::Consultapedidodecompra1Click()
{
    // The query is created on first use and kept in the member for later clicks. It is closed
    // before its text is replaced, so each click reopens it for the current product.
    if (!ADOQryPedidoCompra)
        ADOQryPedidoCompra = std::make_unique<data::Query>(DModulo()->Conexao);
    data::Query &q = *ADOQryPedidoCompra;
    q.close();
    q.setSql(QStringLiteral(
        "Select P.cdPessoa,P.dtEmissao,P.dtChegada,P.dsFormaPgto,    "
        "P.cdPessoa_1,P.ds_Frete,P.cdTransp,P.nrDesconto,P.dsObs,    "
        "I.cdProduto,I.NrQtd,I.vlUnitario,I.nrIcms,I.nrFrete,I.nrIpi,I.dsReferForn,nrQtdChegada,"
        "W.nmProduto                      "
        "From PedidoCompra P WITH (NOLOCK),ItePedComp I WITH (NOLOCK),Produto W WITH (NOLOCK) "
        "Where I.cdProduto = :CDPRODUTO and                          "
        "P.nrLancto = I.nrLancto and I.cdProduto = W.cdProduto       "
        "and P.nrLancto = I.nrLancto                                 "
        "Order by W.nmProduto                                        "));
    q.setInteger(QStringLiteral("CDPRODUTO"), produtoDaPesquisa(ADOSPConsulta.get()).toLongLong());
    q.open();
}

void TFrmPrincipalPreVenda::Consultadecrditodocliente1Click()
{
    // The session's release reason is set to "5" before LiberaVanda is called with this window.
    Sessao().vMotivoLiberacao = QStringLiteral("5");
    LiberaVanda(this);
}

} // namespace trevalia
