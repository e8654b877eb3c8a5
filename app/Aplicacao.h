#pragma once

#include "data/DbError.h"

#include <QApplication>
#include <exception>

namespace trevalia {

// The application object. Whatever a handler lets escape reaches the default error box, which
// shows the error's own text; the screen stays usable.
class Aplicacao : public QApplication
{
    Q_OBJECT
public:
    Aplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    static void mostraErroPadrao(const QString &texto);
};

// Runs a handler started by a click, a key or a focus change: an error aborts the rest of the
// action and reaches the default error box, and the window stays usable. Routines called by
// other routines keep raising, so their callers (posting, for one) see the failure.
template <typename F> void protegido(F &&acao)
{
    try {
        acao();
    } catch (const data::DbError &e) {
        Aplicacao::mostraErroPadrao(e.message());
    } catch (const std::exception &e) {
        Aplicacao::mostraErroPadrao(QString::fromUtf8(e.what()));
    }
}

} // namespace trevalia
