#pragma once

namespace trevalia {

class TFrmPrincipalPreVenda;
class TFrmPedeSenha;
class TAtualizacao;

// Starts the program: splash, data module, main window, login dialog, message loop.
int runApplication(int argc, char *argv[]);

// The start-up steps after the application object exists, without the message loop: the main
// window (nullptr when the connection failed and the program must end) and the login dialog.
struct Inicio
{
    TFrmPrincipalPreVenda *principal = nullptr;
    TFrmPedeSenha *login = nullptr;
    TAtualizacao *atualizacao = nullptr; // the self-update service, owned by the data module
};
Inicio iniciaPrograma();

} // namespace trevalia
