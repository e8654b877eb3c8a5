/*
 * Shows an error box through the shared dialog service, titled with the application's name, or
 * "Trevalia" when it has none.
 */
#include "common/ErroPadrao.h"

#include "common/Dialogos.h"

#include <QCoreApplication>

namespace trevalia {

void mostraErroPadrao(const QString &texto)
{
    const QString titulo = QCoreApplication::applicationName();
    dialogos().mensagem(TipoMensagem::Erro, titulo.isEmpty() ? QStringLiteral("Trevalia") : titulo,
                        texto, Botoes::Ok);
}

} // namespace trevalia
