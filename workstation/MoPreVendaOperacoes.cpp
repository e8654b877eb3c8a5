// Operations, function keys and the routines that put the window back into a known state.
#include "workstation/MoPreVenda.h"

namespace trevalia {

void TFrmPrincipalPreVenda::conectaOperacoes() {}

void TFrmPrincipalPreVenda::RgOpcoesClick() {}

} // namespace trevalia
