// The login window on a real display, typed at as the employee does.
#include "Programa.h"

using namespace janelas;

class TstLogin : public Cenario
{
    Q_OBJECT

private Q_SLOTS:
    // Name, Enter, password, Enter: the main window comes up ready for the document number.
    void rightPasswordGoesToTheDocumentNumber_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::newRow("supervisor") << "ADMIN"
                                    << "1234";
        QTest::newRow("cashier") << "CAIXA"
                                 << "4321";
    }

    void rightPasswordGoesToTheDocumentNumber()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        Programa &p = novo();
        p.inicia();
        ESPERA(p, p.entra(usuario, senha));
        ESPERA(p, p.espera([&] { return p.tituloAtivo().startsWith("Devolução e Garantia"); },
                           "a janela principal à frente"));
    }

    // Each refusal puts the cursor back in the password; the third ends the program.
    void threeWrongPasswordsEndTheProgram()
    {
        Programa &p = novo();
        p.inicia();
        ESPERA(p, p.janela("FrmPedeSenha", kTituloLogin));
        ESPERA(p, p.foco("FrmPedeSenha", "editUsuario"));
        p.digita("ADMIN");
        p.tecla("Return");
        ESPERA(p, p.foco("FrmPedeSenha", "EditSenha"));
        for (int tentativa = 1; tentativa < 3; ++tentativa) {
            p.digita("9999");
            p.tecla("Return");
            ESPERA(p, p.caixa("Informação")); // Acesso Negado!
            p.tecla("Return");
            // The wrong password is selected, so the next one replaces it.
            ESPERA(p, p.foco("FrmPedeSenha", "EditSenha"));
        }
        p.digita("9999");
        p.tecla("Return");
        ESPERA(p, p.caixa("Erro")); // Voçê expirou a quantidade de tentativas!
        p.tecla("Return");
        ESPERA(p, p.terminou());
    }

    // The password change by keyboard: Tab from the password to "Alterar Senha", Enter opens
    // it, Enter goes from field to field and, on the button, saves; the login then shows the
    // user, waits in the password, and the new password brings the user in with his rights.
    void passwordChangeByKeyboard()
    {
        Programa &p = novo();
        p.inicia();
        ESPERA(p, p.janela("FrmPedeSenha", kTituloLogin));
        ESPERA(p, p.foco("FrmPedeSenha", "editUsuario"));
        p.tecla("Tab");
        ESPERA(p, p.foco("FrmPedeSenha", "EditSenha"));
        p.tecla("Tab");
        ESPERA(p, p.foco("FrmPedeSenha", "LblAlterar"));
        p.tecla("Return");
        ESPERA(p, p.janela("FormAlteraSenha", "Troca de Senha"));
        ESPERA(p, p.foco("FormAlteraSenha", "CbxFun"));
        p.digita("admin");
        p.tecla("Return");
        ESPERA(p, p.foco("FormAlteraSenha", "EdtAtual"));
        p.digita("1234");
        p.tecla("Return");
        ESPERA(p, p.foco("FormAlteraSenha", "EdtNova"));
        p.digita("5a6789"); // the letter is refused
        p.tecla("Return");
        ESPERA(p, p.foco("FormAlteraSenha", "EdtConfirma"));
        p.digita("56789");
        p.tecla("Return");
        ESPERA(p, p.foco("FormAlteraSenha", "BtnSalvar"));
        p.tecla("Return");
        ESPERA(p, p.foco("FrmPedeSenha", "EditSenha"));
        p.digita("56789");
        p.tecla("Return");
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtLancto"));
    }
};

QTEST_GUILESS_MAIN(TstLogin)
#include "tst_login.moc"
