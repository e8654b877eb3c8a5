// Posting an operation in one transaction.
#include "workstation/MoPreVenda.h"

namespace trevalia {

void TFrmPrincipalPreVenda::conectaGravacao() {}

} // namespace trevalia
