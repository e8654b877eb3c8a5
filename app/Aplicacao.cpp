/*
 * Routes every event through notify so an exception escaping any handler is caught and shown in
 * the default error box; the event then counts as unhandled and the message loop keeps running.
 */
#include "app/Aplicacao.h"

#include "common/Teclado.h"
#include "data/DbError.h"

#include <exception>

namespace trevalia {

Aplicacao::Aplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Trevalia"));
    setApplicationVersion(QStringLiteral(TREVALIA_VERSION));
    instalaSelecaoAoEntrar();
}

bool Aplicacao::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const data::DbError &e) {
        mostraErroPadrao(e.message());
    } catch (const std::exception &e) {
        mostraErroPadrao(QString::fromUtf8(e.what()));
    } catch (...) {
        mostraErroPadrao(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

} // namespace trevalia
