// A customer return and both warranties typed at the real window from the first key to the
// voucher, and the warnings that keep the typed items in place.
#include "Programa.h"

using namespace janelas;

namespace {

// Sale 000101 of the demo store: customer 100, seller 3; 2 of product 1 and 3 of product 5,
// both sold by the unit (UN).
const QString kVenda = QStringLiteral("000101");

} // namespace

class TstDevolucao : public Cenario
{
    Q_OBJECT

    // Logged in, Devolução chosen, the sale typed and left with Enter: its items are listed
    // and the cursor is in the search text. A remark is typed in the field before it.
    bool abreVenda(Programa &p, const QString &observacao = QString(),
                   const QString &operacao = QStringLiteral("F1"))
    {
        p.inicia();
        if (!p.entra(QStringLiteral("ADMIN"), QStringLiteral("1234")))
            return false;
        p.tecla(operacao);
        if (!p.foco(QStringLiteral("FrmPrincipalPreVenda"), QStringLiteral("EdtLancto")))
            return false;
        p.digita(kVenda);
        p.tecla(QStringLiteral("Return"));
        if (!p.foco(QStringLiteral("FrmPrincipalPreVenda"), QStringLiteral("EdtConsulta")))
            return false;
        if (observacao.isEmpty())
            return true;
        if (!p.ateFoco(QStringLiteral("EdtObs"), QStringLiteral("shift+Tab")))
            return false;
        p.digita(observacao);
        return p.ateFoco(QStringLiteral("EdtConsulta"), QStringLiteral("Return"));
    }

    // From the search text: the product's code typed, or with no text the sale's items listed
    // and a row chosen with the arrow keys; Enter goes to the quantity.
    bool escolhe(Programa &p, const QString &codigo, int descidas = 0)
    {
        p.tecla(QStringLiteral("ctrl+a BackSpace"));
        if (!codigo.isEmpty())
            p.digita(codigo);
        for (int i = 0; i < descidas; ++i)
            p.tecla(QStringLiteral("Down"));
        p.tecla(QStringLiteral("Return"));
        return p.foco(QStringLiteral("FrmPrincipalPreVenda"), QStringLiteral("EdtQtd"));
    }

    // From the quantity: the quantity typed, Enter through IPI and price; leaving the price
    // adds the item and the cursor goes back to the search text.
    bool lanca(Programa &p, const QString &quantidade)
    {
        p.tecla(QStringLiteral("ctrl+a"));
        p.digita(quantidade);
        for (const char *campo : {"EdtIpi", "EdtPreco", "EdtConsulta"}) {
            p.tecla(QStringLiteral("Return"));
            if (!p.foco(QStringLiteral("FrmPrincipalPreVenda"), QLatin1String(campo)))
                return false;
        }
        return true;
    }

    // F9, Sim to the credit, and once stored Sim to the voucher.
    bool confirma(Programa &p)
    {
        p.tecla(QStringLiteral("F9"));
        if (!p.caixa(QStringLiteral("Confirmação"))) // gerando um crédito para o cliente?
            return false;
        p.tecla(QStringLiteral("s"));
        if (!p.contagem(QStringLiteral("select count(*) from Lancto where dsStatus = 'G'"), 1) ||
            !p.caixa(QStringLiteral("Confirmação"))) // Deseja imprimir esse lancamento?
            return false;
        p.tecla(QStringLiteral("s"));
        return true;
    }

    QList<QVariantList> itensDevolvidos(Programa &p)
    {
        QList<QVariantList> itens;
        for (int produto : {1, 5}) {
            const QVariantList l = p.linha(
                QStringLiteral("select cdProduto, nrQtd from IteLcto where dsStatus = 'G' and "
                               "dsLancamento = '%1' and cdPessoa = 100 and cdProduto = %2")
                    .arg(kVenda)
                    .arg(produto));
            if (!l.isEmpty())
                itens << QVariantList{l.at(0).toInt(), l.at(1).toDouble()};
        }
        return itens;
    }

private Q_SLOTS:
    void customerReturnByKeyboard()
    {
        Programa &p = novo();
        // xdotool types accented capitals as small letters; the remark takes either.
        const QString observacao = QStringLiteral("Troca: não serviu, devolvido à loja");
        ESPERA(p, abreVenda(p, observacao));
        ESPERA(p, escolhe(p, QStringLiteral("1")));
        ESPERA(p, lanca(p, QStringLiteral("2")));
        ESPERA(p, confirma(p));
        // Printed and cleared: ready for the next document.
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtLancto"));

        QCOMPARE(itensDevolvidos(p), (QList<QVariantList>{{1, 2.0}}));
        const QVariantList movimento = p.linha(
            QStringLiteral("select vlValor, dsObs, cdComissao from Lancto where "
                           "dsStatus = 'G' and dsLancamento = '000101' and cdPessoa = 100"));
        QCOMPARE(movimento.size(), 3);
        QCOMPARE(movimento.at(0).toDouble(), 79.80);
        QCOMPARE(movimento.at(1).toString(), observacao);
        QCOMPARE(movimento.at(2).toInt(), 3);
        QCOMPARE(p.conta("select count(*) from Caixa where dsStatus = 'G' and dsLancamento = "
                         "'000101' and cdPessoa = 100"),
                 1);
        QCOMPARE(p.conta("select count(*) from Parcela where dsStatus = 'Y' and dsDocumento = "
                         "'000101-C'"),
                 1);
        QCOMPARE(p.linha("select nrQtdReal from Produto where cdProduto = 1").value(0).toDouble(),
                 27.0);

        // The voucher in the working folder, and the copy its batch file kept for want of a
        // printer.
        const QStringList copias = p.arquivosEm(p.copias());
        QCOMPARE(copias.size(), 1);
        QVERIFY2(copias.first().startsWith(QLatin1String("Texto-")), qPrintable(copias.first()));
        QFile copia(QDir(p.copias()).filePath(copias.first()));
        QVERIFY(copia.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(copia.readAll());
        QVERIFY2(texto.contains(QStringLiteral("**DEVOLUÇÃO**")), qPrintable(texto));
        QVERIFY2(texto.contains(QLatin1String("N. 000101 ")), qPrintable(texto));
        QVERIFY2(texto.contains(QLatin1String("Qtd itens: 1               Total:  79,80")),
                 qPrintable(texto));
        QVERIFY(QFile::exists(p.arquivo("Texto.txt")));
    }

    // A fraction of a product sold by the unit is refused with a warning; the item already
    // typed stays and the cursor waits in the quantity for a whole number.
    void wholeUnitWarningKeepsTheItems()
    {
        Programa &p = novo();
        ESPERA(p, abreVenda(p));
        ESPERA(p, escolhe(p, QString(), 1)); // the second item of the sale: product 5
        ESPERA(p, lanca(p, QStringLiteral("1")));
        ESPERA(p, escolhe(p, QStringLiteral("1")));
        p.tecla("ctrl+a");
        p.digita("1,5");
        p.tecla("Return");
        ESPERA(p, p.caixa("Atenção")); // Incompatibilidade na quantidade digitada...
        p.tecla("Return");
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtQtd"));
        ESPERA(p, lanca(p, QStringLiteral("1")));
        ESPERA(p, confirma(p));
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtLancto"));
        QCOMPARE(itensDevolvidos(p), (QList<QVariantList>{{1, 1.0}, {5, 1.0}}));
    }

    // Garantia E (F2) of one unit of the sale's first item: the sale is typed, Enter takes the
    // listed item, no credit is asked, and the warranty voucher is printed.
    void incomingWarrantyByKeyboard()
    {
        Programa &p = novo();
        ESPERA(p, abreVenda(p, QString(), QStringLiteral("F2")));
        ESPERA(p, escolhe(p, QString()));
        ESPERA(p, lanca(p, QStringLiteral("1")));
        p.tecla(QStringLiteral("F9"));
        ESPERA(p, p.caixa(QStringLiteral("Confirmação"))); // Deseja imprimir esse lancamento?
        ESPERA(p,
               p.contagem(QStringLiteral("select count(*) from Lancto where dsStatus = 'Q'"), 1));
        p.tecla(QStringLiteral("s"));
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtLancto"));
        QCOMPARE(p.linha("select cdProduto, nrQtd, cdPessoa from IteLcto where dsStatus = 'Q' "
                         "and dsLancamento = '000101'"),
                 (QVariantList{1, 1.0, 100}));
        QCOMPARE(p.conta("select count(*) from Lancto where dsStatus = 'Y'"), 0);
        ESPERA(p, p.espera([&p] { return !p.arquivosEm(p.copias()).isEmpty(); },
                           QStringLiteral("a cópia do comprovante")));
    }

    // Garantia S (F7) more than the stock holds: the stock warning keeps the item typed before,
    // the cursor goes back to the search text, and the warranty is posted without the refused
    // quantity. The header is typed from the customer box, where F7 puts the cursor.
    void outgoingWarrantyOverTheStock()
    {
        Programa &p = novo();
        p.inicia();
        ESPERA(p, p.entra(QStringLiteral("ADMIN"), QStringLiteral("1234")));
        p.tecla(QStringLiteral("F7"));
        ESPERA(p, p.caixa(QStringLiteral("Confirmação"))); // Sim filtra por cliente
        p.tecla(QStringLiteral("s"));
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "CbxCliente"));
        ESPERA(p, p.ateFoco(QStringLiteral("EdtCdNome"), QStringLiteral("shift+Tab")));
        p.digita(QStringLiteral("3"));
        ESPERA(p, p.ateFoco(QStringLiteral("CbxCliente"), QStringLiteral("Return")));
        p.digita(QStringLiteral("ana p"));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.ateFoco(QStringLiteral("EdtConsulta"), QStringLiteral("Return")));
        // Product 4 has 40 in stock: 2 go, then 39 more are refused.
        ESPERA(p, escolhe(p, QStringLiteral("4")));
        ESPERA(p, lanca(p, QStringLiteral("2")));
        ESPERA(p, escolhe(p, QStringLiteral("4")));
        p.tecla(QStringLiteral("ctrl+a"));
        p.digita(QStringLiteral("39"));
        for (const char *campo : {"EdtIpi", "EdtPreco"}) {
            p.tecla(QStringLiteral("Return"));
            ESPERA(p, p.foco("FrmPrincipalPreVenda", campo));
        }
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.caixa(QStringLiteral("Atenção"))); // Quantidade disponível no estoque --> 38,00
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.foco("FrmPrincipalPreVenda", "EdtConsulta"));
        p.tecla(QStringLiteral("F9"));
        ESPERA(p, p.caixa(QStringLiteral("Confirmação"))); // Deseja imprimir esse lancamento?
        p.tecla(QStringLiteral("n"));
        ESPERA(p,
               p.contagem(QStringLiteral("select count(*) from Lancto where dsStatus = 'K'"), 1));
        QCOMPARE(p.linha("select cdProduto, nrQtd, cdPessoa from IteLcto where dsStatus = 'K'"),
                 (QVariantList{4, 2.0, 100}));
        QCOMPARE(p.linha("select nrQtdReal from Produto where cdProduto = 4").value(0).toDouble(),
                 38.0);
    }
};

QTEST_GUILESS_MAIN(TstDevolucao)
#include "tst_devolucao.moc"
