/*
 * Forwards the store setting query to TDAOLoja unchanged, adding no logic.
 */
#include "workstation/NEGLoja.h"

#include "workstation/DAOLoja.h"

namespace trevalia {

bool TNEGLoja::getConfiguracaoIsLivraria()
{
    return TDAOLoja::getConfiguracaoIsLivraria();
}

} // namespace trevalia
