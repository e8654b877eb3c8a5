// The customer register at the real window: Ctrl+F10 opens it over the disabled main window,
// the typed name lists its customers, Enter goes on to the list, the arrows choose a row and
// Alt+D shows its data; Sair gives the main window back.
#include "Programa.h"

using namespace janelas;

namespace {
const QString kCadastro = QStringLiteral("FrmCdCliente");
}

class TstCadastro : public Cenario
{
    Q_OBJECT

private Q_SLOTS:
    void searchListAndDataPage()
    {
        Programa &p = novo();
        p.inicia();
        ESPERA(p, p.entra(QStringLiteral("ADMIN"), QStringLiteral("1234")));
        p.tecla(QStringLiteral("ctrl+F10"));
        ESPERA(p, p.janela(kCadastro, QStringLiteral("Cadastro de Clientes")));
        // Activation put "%" in the search text, selected: the name typed replaces it.
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtConsulta")));
        p.digita(QStringLiteral("C"));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("DBGrid1")));
        p.tecla(QStringLiteral("Down"));
        p.tecla(QStringLiteral("alt+d"));
        // The data page, locked for browsing, with the cursor on the name.
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtNome")));
        p.tecla(QStringLiteral("alt+r"));
        // The register is gone and the main window, enabled again, has the focus.
        ESPERA(p,
               p.espera(
                   [&] {
                       return p.tituloAtivo().startsWith(QStringLiteral("Devolução e Garantia")) &&
                              p.focoAtual().startsWith(QStringLiteral("FrmPrincipalPreVenda "));
                   },
                   QStringLiteral("a janela principal de volta com o foco")));
    }
};

QTEST_GUILESS_MAIN(TstCadastro)
#include "tst_cadastro.moc"
