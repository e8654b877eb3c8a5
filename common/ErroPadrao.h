#pragma once

#include "data/DbError.h"

#include <QString>
#include <exception>

namespace trevalia {

// The application's default error box: the error's own text, titled with the program's name.
void mostraErroPadrao(const QString &texto);

// Runs a handler started by a click, a key or a focus change: an error aborts the rest of the
// action and reaches the default error box, and the window stays usable. Routines called by
// other routines keep raising, so their callers (posting, for one) see the failure.
template <typename F> void protegido(F &&acao)
{
    try {
        acao();
    } catch (const data::DbError &e) {
        mostraErroPadrao(e.message());
    } catch (const std::exception &e) {
        mostraErroPadrao(QString::fromUtf8(e.what()));
    }
}

} // namespace trevalia
