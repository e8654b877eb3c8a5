#include "app/Application.h"

#include "app/Aplicacao.h"
#include "app/PedeSenh.h"
#include "app/Sobre.h"
#include "app/Thread_Atualizacao.h"
#include "common/DataModulo.h"
#include "common/Sonda.h"
#include "workstation/MoPreVenda.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>

namespace trevalia {

Inicio iniciaPrograma()
{
    Inicio inicio;
    // The splash goes away whatever happens in the steps below.
    auto splash = std::make_unique<TFrmSobre>();
    splash->show();
    QApplication::processEvents();

    QApplication::setApplicationName(QStringLiteral("Trevalia"));
    auto *modulo = new TDModulo(qApp);
    defineDModulo(modulo);
    inicio.atualizacao = new TAtualizacao(modulo, ProgramaEmExecucao::atual());

    auto *principal = new TFrmPrincipalPreVenda;
    principal->setAttribute(Qt::WA_DeleteOnClose);
    principal->usaPreCarga(true);
    if (!principal->cria()) {
        principal->deleteLater();
        return inicio;
    }
    inicio.principal = principal;
    // Without a window manager nobody maximises the window: give it the screen ourselves.
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    principal->setGeometry(tela);
    principal->showMaximized();

    inicio.login = new TFrmPedeSenha(principal);
    principal->defineLoginCriado(true);
    inicio.login->move(tela.center() - inicio.login->rect().center());
    inicio.login->show();
    inicio.login->activateWindow();
    inicio.login->raise();
    return inicio;
}

int runApplication(int argc, char *argv[])
{
    Aplicacao app(argc, argv);
    instalaSonda();
    Inicio inicio;
    try {
        inicio = iniciaPrograma();
    } catch (const std::exception &e) {
        mostraErroPadrao(QString::fromUtf8(e.what()));
    }
    if (!inicio.principal)
        return 1;
    const int resultado = app.exec();
    // A worker that does not stop in time must not be torn down under its feet.
    if (inicio.atualizacao && !inicio.atualizacao->encerra())
        std::_Exit(resultado);
    return resultado;
}

} // namespace trevalia
