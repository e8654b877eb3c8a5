#include "workstation/MoPreVenda.h"

namespace trevalia {

QString textoProcedureConsulta()
{
    // The search body comes with the product search; until then the procedure keeps its
    // parameters and answers no rows.
    return QStringLiteral(
        "ALTER  PROCEDURE [dbo].[SP_CON_ESTOQUE_TOLVAN]\n"
        "  @DSATIVO varchar(40) = NULL, @ATACADOVAREJO varchar(1) = NULL, @OPCAO varchar(40) = "
        "NULL,\n"
        "  @CDPRODUTO varchar(40) = NULL, @NMPRODUTO varchar(40) = NULL, @DSREFERENCIA "
        "varchar(40) = NULL,\n"
        "  @NMGRUPO varchar(40) = NULL, @NMPRODUTO2 varchar(40) = NULL, @C_BARRAS varchar(40) = "
        "NULL,\n"
        "  @CDCODIGODIC varchar(20) = NULL, @LANCAMENTO varchar(20) = NULL, @PESSOA varchar(20) "
        "= NULL,\n"
        "  @STATUS varchar(1) = NULL\n"
        "AS\n"
        "BEGIN\n"
        "  SET NOCOUNT ON\n"
        "  SELECT TOP 0 P.cdProduto AS [CÓDIGO] FROM Produto P\n"
        "END");
}

} // namespace trevalia
