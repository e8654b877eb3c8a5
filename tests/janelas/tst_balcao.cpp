// Counter details at the real window: what the user types into a field the program focused
// replaces its text, quantities keep three decimals, searches ignore the case of accented
// letters, Devol Fornec is chosen with the arrow keys, and the total discount goes back to rest.
#include "Programa.h"

using namespace janelas;

namespace {
const QString kJanela = QStringLiteral("FrmPrincipalPreVenda");
}

class TstBalcao : public Cenario
{
    Q_OBJECT

    // Logged in and Sucata chosen with F8: the cursor is in the customer box.
    bool sucata(Programa &p)
    {
        p.inicia();
        if (!p.entra(QStringLiteral("ADMIN"), QStringLiteral("1234")))
            return false;
        p.tecla(QStringLiteral("F8"));
        return p.foco(kJanela, QStringLiteral("CbxCliente"));
    }

    // From the search text: the text typed, Enter to the quantity.
    bool procura(Programa &p, const QString &texto)
    {
        p.tecla(QStringLiteral("ctrl+a BackSpace"));
        p.digita(texto);
        p.tecla(QStringLiteral("Return"));
        return p.foco(kJanela, QStringLiteral("EdtQtd"));
    }

    // From the quantity: typed with no selecting first (the field selects itself), Enter through
    // IPI and price, which adds the item and goes back to the search text.
    bool lanca(Programa &p, const QString &quantidade)
    {
        p.digita(quantidade);
        for (const char *campo : {"EdtIpi", "EdtPreco", "EdtConsulta"}) {
            p.tecla(QStringLiteral("Return"));
            if (!p.foco(kJanela, QLatin1String(campo)))
                return false;
        }
        return true;
    }

    // Number, seller and person of an outgoing document, starting in the number field, by Enter
    // only; a part of the person's name is enough, left by sai (Enter or Tab) with the list of
    // matching names still open.
    bool cabecalho(Programa &p, const QString &numero, const QString &pessoa,
                   const QString &sai = QStringLiteral("Return"))
    {
        p.digita(numero);
        p.tecla(QStringLiteral("Return"));
        if (!p.foco(kJanela, QStringLiteral("EdtCdNome")))
            return false;
        p.digita(QStringLiteral("3"));
        if (!p.ateFoco(QStringLiteral("CbxCliente"), QStringLiteral("Return")))
            return false;
        p.digita(pessoa);
        p.tecla(sai);
        return p.ateFoco(QStringLiteral("EdtConsulta"), sai);
    }

    // F9 and no voucher; the screen is cleared for the next document.
    bool grava(Programa &p, const QString &sql)
    {
        p.tecla(QStringLiteral("F9"));
        if (!p.caixa(QStringLiteral("Confirmação"))) // Deseja imprimir esse lancamento?
            return false;
        p.tecla(QStringLiteral("n"));
        return p.contagem(sql, 1) && p.foco(kJanela, QStringLiteral("EdtLancto"));
    }

private Q_SLOTS:
    // Sucata of 1,255 m of wire and a lamp found by "lâmp": the quantity typed replaces the
    // field's "0,00", keeps its three decimals through posting, and the search finds the
    // capital accented name.
    void scrapWithThreeDecimalsAndAnAccentedSearch()
    {
        Programa &p = novo();
        ESPERA(p, sucata(p));
        ESPERA(p, p.ateFoco(QStringLiteral("EdtLancto"), QStringLiteral("shift+Tab")));
        ESPERA(p, cabecalho(p, QStringLiteral("000777"), QStringLiteral("ana p")));

        // The wire double-clicked in the catalogue listed by code (row 11, under the search
        // text): the quantity takes the focus with its "0,00" selected.
        p.duploClique(300, 555);
        ESPERA(p, p.foco(kJanela, QStringLiteral("EdtQtd")));
        ESPERA(p, lanca(p, QStringLiteral("1,255")));
        p.tecla(QStringLiteral("F4")); // by description
        ESPERA(p, p.foco(kJanela, QStringLiteral("EdtConsulta")));
        // The first match by name is LÂMPADA LED 15W (product 10).
        ESPERA(p, procura(p, QStringLiteral("lâmp")));
        ESPERA(p, lanca(p, QStringLiteral("2")));
        ESPERA(p, grava(p, QStringLiteral("select count(*) from Lancto where dsStatus = 'H' and "
                                          "dsLancamento = '000777'")));

        QCOMPARE(p.linha("select nrQtd from IteLcto where dsStatus = 'H' and dsLancamento = "
                         "'000777' and cdProduto = 11")
                     .value(0)
                     .toDouble(),
                 1.255);
        QCOMPARE(p.linha("select nrQtd from IteLcto where dsStatus = 'H' and dsLancamento = "
                         "'000777' and cdProduto = 10")
                     .value(0)
                     .toDouble(),
                 2.0);
        QCOMPARE(p.linha("select cdPessoa from Lancto where dsStatus = 'H' and dsLancamento = "
                         "'000777'")
                     .value(0)
                     .toInt(),
                 100);
    }

    // Devol Fornec is reached from the keyboard: back to the operations on the chosen one, Down
    // to the next. The F11 discount is typed and posted, and once the screen is cleared it can
    // no longer be reached.
    void supplierReturnChosenWithArrowsAndTheDiscountAtRest()
    {
        Programa &p = novo();
        ESPERA(p, sucata(p));
        ESPERA(p, p.ateFoco(QStringLiteral("Opcao3"), QStringLiteral("shift+Tab")));
        p.tecla(QStringLiteral("Down"));
        // Chosen, and the focus stays on it for a further arrow; Enter goes on to the number.
        ESPERA(p, p.foco(kJanela, QStringLiteral("Opcao4")));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.foco(kJanela, QStringLiteral("EdtLancto")));
        ESPERA(p, cabecalho(p, QStringLiteral("000888"), QStringLiteral("distrib"),
                            QStringLiteral("Tab")));
        ESPERA(p, procura(p, QStringLiteral("4")));
        ESPERA(p, lanca(p, QStringLiteral("2")));

        p.tecla(QStringLiteral("F11"));
        ESPERA(p, p.foco(kJanela, QStringLiteral("EdtDesconto")));
        p.digita(QStringLiteral("5"));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.foco(kJanela, QStringLiteral("EdtSubTotal")));
        ESPERA(p, grava(p, QStringLiteral("select count(*) from Lancto where dsStatus = 'M' and "
                                          "dsLancamento = '000888'")));
        QCOMPARE(p.linha("select cdPessoa from Lancto where dsStatus = 'M' and dsLancamento = "
                         "'000888'")
                     .value(0)
                     .toInt(),
                 200);

        // Back from the number field over the buttons to the items, Shift+Tab never lands on
        // the discount or the subtotal any more.
        const qsizetype antes = p.linhasDeFoco().size();
        ESPERA(p, p.ateFoco(QStringLiteral("CheckBox1"), QStringLiteral("shift+Tab"), 20));
        const QStringList depois = p.linhasDeFoco().mid(antes);
        for (const QString &l : depois)
            QVERIFY2(!l.endsWith(QLatin1String(" EdtDesconto")) &&
                         !l.endsWith(QLatin1String(" EdtSubTotal")),
                     qPrintable(depois.join(QLatin1String(" | "))));
    }
};

QTEST_GUILESS_MAIN(TstBalcao)
#include "tst_balcao.moc"
