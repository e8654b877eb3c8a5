// Loading the document under return: the sale, its customer and seller, or the movement to change.
#include "workstation/MoPreVenda.h"

namespace trevalia {

void TFrmPrincipalPreVenda::conectaDocumento() {}

void TFrmPrincipalPreVenda::CarregaClientes() {}

} // namespace trevalia
