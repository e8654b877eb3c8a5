// A numbering installation at the real window: the return takes the next sequence number, the
// sale is found with the "..." button, and a sale cannot be returned twice over.
#include "Programa.h"

using namespace janelas;

class TstNumeracao : public Cenario
{
    Q_OBJECT

    // From the number field to the "..." button, which asks for the sale and loads it; then
    // Enter on to the search text. Leaving the read-only number may first say that the number
    // shown is no sale.
    bool localiza(Programa &p, const QString &venda)
    {
        const QString botao = QStringLiteral("FrmPrincipalPreVenda BtnLocalizar");
        p.tecla(QStringLiteral("Tab"));
        if (!p.espera(
                [&] {
                    return p.focoAtual() == botao ||
                           p.tituloAtivo() == QStringLiteral("Informação");
                },
                QStringLiteral("o botão \"...\" ou o aviso do número")))
            return false;
        if (p.focoAtual() != botao) {
            if (!p.caixa(QStringLiteral("Informação"))) // Não existe lançamento de venda...
                return false;
            p.tecla(QStringLiteral("Return"));
            if (!p.foco(QStringLiteral("FrmPrincipalPreVenda"), QStringLiteral("EdtLancto")))
                return false;
            p.tecla(QStringLiteral("Tab"));
            if (!p.foco(QStringLiteral("FrmPrincipalPreVenda"), QStringLiteral("BtnLocalizar")))
                return false;
        }
        p.tecla(QStringLiteral("space"));
        if (!p.janela(QStringLiteral("QInputDialog"), QStringLiteral("Localizar Lançamento")))
            return false;
        p.digita(venda);
        p.tecla(QStringLiteral("Return"));
        return p.ateFoco(QStringLiteral("EdtConsulta"), QStringLiteral("Return"));
    }

    // The product typed in the search text, Enter to the quantity, the quantity typed and Enter
    // through IPI and price, which adds the item.
    bool lanca(Programa &p, const QString &produto, const QString &quantidade)
    {
        p.tecla(QStringLiteral("ctrl+a"));
        p.digita(produto);
        p.tecla(QStringLiteral("Return"));
        if (!p.foco(QStringLiteral("FrmPrincipalPreVenda"), QStringLiteral("EdtQtd")))
            return false;
        p.tecla(QStringLiteral("ctrl+a"));
        p.digita(quantidade);
        for (const char *campo : {"EdtIpi", "EdtPreco"}) {
            p.tecla(QStringLiteral("Return"));
            if (!p.foco(QStringLiteral("FrmPrincipalPreVenda"), QLatin1String(campo)))
                return false;
        }
        p.tecla(QStringLiteral("Return"));
        return true;
    }

private Q_SLOTS:
    void secondReturnOfASaleIsLimitedToWhatIsLeft()
    {
        Programa &p = novo();
        p.executa(QStringLiteral("update Configuracao set Campo_19 = 'KORALINDA'"));
        // The store keeps its own credit voucher file; the program only rewrites it.
        QFile credito(p.arquivo(QStringLiteral("Credito.txt")));
        QVERIFY(credito.open(QIODevice::WriteOnly));
        credito.close();
        p.inicia();
        ESPERA(p, p.entra("ADMIN", "1234"));

        // Both units of product 1 of sale 000101 come back.
        ESPERA(p, localiza(p, QStringLiteral("000101")));
        ESPERA(p, lanca(p, QStringLiteral("1"), QStringLiteral("2")));
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtConsulta"));
        p.tecla("F9");
        ESPERA(p, p.caixa("Confirmação")); // gerando um crédito para o cliente?
        p.tecla("s");
        ESPERA(p, p.contagem("select count(*) from Lancto where dsStatus = 'G' and cdPessoa = "
                             "100 and dsLancamento = '000001'",
                             1));
        // The credit-exchange voucher, kept by its batch file for want of a printer.
        const QStringList copias = p.arquivosEm(p.copias());
        QCOMPARE(copias.size(), 1);
        QVERIFY2(copias.first().startsWith(QLatin1String("Credito-")), qPrintable(copias.first()));
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtLancto"));

        // Nothing of it is left to return.
        ESPERA(p, localiza(p, QStringLiteral("000101")));
        ESPERA(p, lanca(p, QStringLiteral("1"), QStringLiteral("1")));
        ESPERA(p, p.caixa("Atenção")); // Quantidade excedida! Máximo permitido de (0,000)...
        p.tecla("Return");
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtQtd"));
        QCOMPARE(p.conta("select count(*) from Lancto where dsStatus = 'G'"), 1);
        QCOMPARE(p.linha("select nrQtdReal from Produto where cdProduto = 1").value(0).toDouble(),
                 27.0);
    }
};

QTEST_GUILESS_MAIN(TstNumeracao)
#include "tst_numeracao.moc"
