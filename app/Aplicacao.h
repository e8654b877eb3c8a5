#pragma once

#include "common/ErroPadrao.h"

#include <QApplication>

namespace trevalia {

// The application object. Whatever a handler lets escape reaches the default error box, which
// shows the error's own text; the screen stays usable.
class Aplicacao : public QApplication
{
    Q_OBJECT
public:
    Aplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace trevalia
