/*
 * One process-wide session, created on the first call and shared by every caller.
 */
#include "common/Sessao.h"

namespace trevalia {

TSessao &Sessao()
{
    static TSessao sessao;
    return sessao;
}

} // namespace trevalia
