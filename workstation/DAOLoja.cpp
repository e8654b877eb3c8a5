#include "workstation/DAOLoja.h"

#include "common/DataModulo.h"

namespace trevalia {

bool TDAOLoja::getConfiguracaoIsLivraria()
{
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("select livraria from configuracao with(nolock)"));
    q.open();
    // An empty flag, or no configuration row at all, is not a bookstore.
    return !q.eof() && q.asInteger(QStringLiteral("livraria")) != 0;
}

} // namespace trevalia
