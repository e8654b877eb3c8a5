// The outgoing movements query window on a real display: Ctrl+F12 opens it over the disabled
// main window, and however it is closed the main window comes back to the front, usable.
#include "Programa.h"

using namespace janelas;

class TstSaidas : public Cenario
{
    Q_OBJECT

private Q_SLOTS:
    void closingGivesTheMainWindowBack_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::newRow("Esc in the search text") << "Escape";
        QTest::newRow("Sair by its accelerator") << "alt+r";
        QTest::newRow("window manager's close") << "alt+F4";
    }

    void closingGivesTheMainWindowBack()
    {
        QFETCH(QString, teclas);
        Programa &p = novo();
        p.inicia();
        ESPERA(p, p.entra(QStringLiteral("ADMIN"), QStringLiteral("1234")));
        p.tecla(QStringLiteral("ctrl+F12"));
        ESPERA(p, p.janela(QStringLiteral("FrmRelSaida"),
                           QStringLiteral("Relatório de Saídas Analítico")));
        ESPERA(p, p.foco(QStringLiteral("FrmRelSaida"), QStringLiteral("EdtConsulta")));
        p.tecla(teclas);
        ESPERA(p, p.espera([&] { return p.tituloAtivo().startsWith("Devolução e Garantia"); },
                           QStringLiteral("a janela principal à frente")));
        // Usable again: the focus is back in it and its menu keys open the window once more.
        ESPERA(p, p.foco(QStringLiteral("FrmPrincipalPreVenda"), QStringLiteral("EdtLancto")));
        p.tecla(QStringLiteral("ctrl+F12"));
        ESPERA(p, p.foco(QStringLiteral("FrmRelSaida"), QStringLiteral("EdtConsulta")));
    }
};

QTEST_GUILESS_MAIN(TstSaidas)
#include "tst_saidas.moc"
