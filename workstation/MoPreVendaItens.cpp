// Item grid: quantities, prices, limits and totals.
#include "workstation/MoPreVenda.h"

namespace trevalia {

void TFrmPrincipalPreVenda::conectaItens() {}

} // namespace trevalia
