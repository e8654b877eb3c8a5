// Loading the document under return: the sale with its customer and seller, the selection
// among several sales, the suffix of repeated returns, used numbers, the movement to change, and
// the customer and seller choosers.
#include "Teste.h"

#include "JanelaDeTeste.h"
#include "screens/CancelamentoVenda.h"
#include "workstation/FormSelecionaVenda.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QPushButton>

using namespace trevalia;
using namespace trevalia::teste;

namespace {

// Expected text when a typed sale number matches no sale; the tests compare message lists exactly,
// so this wording must match what the screen shows.
const QString kNaoExiste = QStringLiteral("Não existe lançamento de venda com este número!");
// Expected text when an outgoing movement is keyed with a number that an existing movement already
// blocks. Which statuses block it is shown by outgoingNumberAlreadyUsed.
const QString kJaExiste = QStringLiteral("Já existe um lançamento com este número!");

// A movement of this system with its items (product, quantity, unit price, IPI).
QStringList movimento(const QString &numero, int pessoa, const QString &status, int vendedor,
                      const QList<std::tuple<int, double, double, double>> &itens = {})
{
    // Builds the header insert with arguments %1 to %4 in order. Type, dates, value and
    // observation are fixed, so every movement made here has the dates and the observation that
    // alterarLoadsTheMovementAndItsItems expects. numero and status go inside quotes unescaped, so
    // they must not contain a quote.
    QStringList sql{QStringLiteral("insert into Lancto (dsLancamento, cdPessoa, dsStatus, cdTipo, "
                                   "dtEmissao, Dt_Efefiva_E_S, vlValor, cdComissao, dsObs) values "
                                   "('%1', %2, '%3', 14, '2024-03-05', '2024-03-06', 0, %4, "
                                   "'TROCA NA GARANTIA')")
                        .arg(numero)
                        .arg(pessoa)
                        .arg(status)
                        .arg(vendedor)};
    // n numbers the items from one. %4 appears twice in the item template and arg fills every
    // copy, so cdIteLcto and nrNumeroItem get the same value: two items give 9001 and then 9002.
    int n = 0;
    // Each tuple is product, quantity, unit price and IPI rate. QString::arg(double) is not
    // localized, so 6.5 is written as "6.5" with a dot, as the SQL needs.
    for (const auto &[produto, qtd, preco, ipi] : itens)
        sql << QStringLiteral("insert into IteLcto (dsLancamento, cdPessoa, dsStatus, cdIteLcto, "
                              "cdProduto, nrNumeroItem, nrQtd, vlUnitario, nrAliquotaIpi) values "
                              "('%1', %2, '%3', %4, %5, %4, %6, %7, %8)")
                   .arg(numero)
                   .arg(pessoa)
                   .arg(status)
                   .arg(9000 + ++n)
                   .arg(produto)
                   .arg(qtd)
                   .arg(preco)
                   .arg(ipi);
    // The header comes first and the items follow. A caller may append more statements, as
    // alterarWithPersonAndSellerMissing does, and they then run after these rows exist.
    return sql;
}

} // namespace

// Every test function opens the window through j with j.abre, sometimes with extra SQL. cleanup
// closes it again, so data and widget state from one test do not reach the next.
class TstDocumento : public QObject
{
    Q_OBJECT

    JanelaDeTeste j;

    // Sends an operation key to the observation field, then empties the list of shown messages.
    // Messages raised by the switch itself are dropped, so later checks of j.textos() see only
    // what the test then triggers.
    void operacao(Qt::Key tecla)
    {
        QTest::keyClick(j.w->EdtObs, tecla);
        j.d().mostradas.clear();
    }

    // Alterar, authorized by the supervisor.
    void entraEmAlterar()
    {
        // The handler is registered before F3 is pressed, so it is ready when the authorization
        // dialog opens during that key press. It enters the supervisor's user and password and
        // confirms with Return.
        quandoAbrir<TFrmCancelamentoVenda>([](TFrmCancelamentoVenda *d) {
            d->EdtUsuario->setText(QStringLiteral("ADMIN"));
            d->EdtSenha->setFocus();
            d->EdtSenha->setText(QStringLiteral("1234"));
            QTest::keyClick(d->EdtSenha, Qt::Key_Return);
        });
        operacao(Qt::Key_F3);
        // Selecting option 5 shows that the authorization went through. If the handler did not run
        // or was refused, this check fails and the test never reaches any loading.
        QCOMPARE(j.w->RgOpcoes->ItemIndex(), 5);
    }

private Q_SLOTS:
    // The model is prepared once for the whole class. cleanup runs after each test function,
    // including once per data row.
    void initTestCase() { j.preparaModelo(); }
    void cleanup() { j.fecha(); }

    // Each row is a sale number with its expected customer code, customer name, sale type, seller
    // code and seller name. The rows cover an NF-e, model 55, model 65, an order and a seller who
    // is now inactive.
    void saleFillsCustomerAndSeller_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("vendedor");
        QTest::addColumn<QString>("nomeVendedor");
        QTest::newRow("NFe") << "000101"
                             << "100"
                             << "ANA PAULA FERREIRA"
                             << "NFe"
                             << "3"
                             << "JOÃO CARLOS SANTOS";
        QTest::newRow("X model 55") << "000102"
                                    << "101"
                                    << "CARLOS EDUARDO MOURA"
                                    << "NFe"
                                    << "4"
                                    << "MARIA APARECIDA LIMA";
        QTest::newRow("X model 65") << "000103"
                                    << "120"
                                    << "CONSTRUTORA ARACAJU LTDA"
                                    << "NFCe"
                                    << "3"
                                    << "JOÃO CARLOS SANTOS";
        QTest::newRow("order") << "000104"
                               << "102"
                               << "JOSEFA DOS SANTOS"
                               << "Pedido"
                               << "4"
                               << "MARIA APARECIDA LIMA";
        // a seller who left the store still names his old sales
        QTest::newRow("inactive seller") << "000108"
                                         << "104"
                                         << "FRANCISCA OLIVEIRA SOUZA"
                                         << "NFCe"
                                         << "5"
                                         << "PEDRO HENRIQUE ALVES";
    }

    // An item code and a total are placed before the sale is typed. Loading the sale must clear
    // both, fill customer, address, type and seller, and disable the seller fields.
    void saleFillsCustomerAndSeller()
    {
        QFETCH(QString, numero);
        QFETCH(QString, cliente);
        QFETCH(QString, nome);
        QFETCH(QString, tipo);
        QFETCH(QString, vendedor);
        QFETCH(QString, nomeVendedor);
        j.abre();
        TFrmPrincipalPreVenda *w = j.w;
        w->SgDados->setCells(0, 1, QStringLiteral("7"));
        w->EdtTotal->setText(QStringLiteral("12,00"));
        j.digitaLancamento(numero);
        // On failure, any message shown is printed joined by '|', so the report tells what the
        // screen said.
        QVERIFY2(j.textos().isEmpty(), qPrintable(j.textos().join(QLatin1Char('|'))));
        QCOMPARE(w->EdtLancto->text(), numero);
        QCOMPARE(w->EdtCdCliente->text(), cliente);
        QCOMPARE(w->CbxCliente->currentText(), nome);
        QVERIFY(!w->EdtEndereco->text().isEmpty());
        QCOMPARE(w->EdtTipoVenda->text(), tipo);
        QCOMPARE(w->EdtCdNome->text(), vendedor);
        QCOMPARE(w->CbxNome->currentText(), nomeVendedor);
        // Both seller widgets must be disabled once a sale is loaded, so the sale's seller cannot
        // be swapped.
        QVERIFY(!w->EdtCdNome->isEnabled());
        QVERIFY(!w->CbxNome->isEnabled());
        QCOMPARE(w->SgDados->Cells(0, 1), QString());
        QCOMPARE(w->EdtTotal->text(), QStringLiteral("0,00"));
    }

    // An unknown number gives exactly one message and leaves both the number and the customer code
    // empty.
    void saleNotFound()
    {
        j.abre();
        j.digitaLancamento(QStringLiteral("999999"));
        QCOMPARE(j.textos(), QStringList{kNaoExiste});
        QCOMPARE(j.w->EdtLancto->text(), QString());
        QCOMPARE(j.w->EdtCdCliente->text(), QString());
    }

    // "000105" is an order of customer 100 and an NF-e of customer 121.
    void numberOfTwoCustomersAsksWhichSale_data()
    {
        // escolhido is the customer code, read from column 4 of the selection grid, of the sale to
        // pick. Empty means pressing the leave button, after which customer and type stay empty.
        QTest::addColumn<QString>("escolhido"); // empty: "Sai&r"
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("NF-e of 121") << "121"
                                     << "121"
                                     << "NFe";
        QTest::newRow("order of 100") << "100"
                                      << "100"
                                      << "Pedido";
        QTest::newRow("leave") << ""
                               << ""
                               << "";
    }

    void numberOfTwoCustomersAsksWhichSale()
    {
        QFETCH(QString, escolhido);
        QFETCH(QString, cliente);
        QFETCH(QString, tipo);
        j.abre();
        int linhasMostradas = 0;
        // Runs when the selection dialog opens. It records the row count, then either leaves or
        // selects the row whose column 4 equals escolhido and confirms. If several rows match, the
        // last one stays selected.
        quandoAbrir<TFrmSelecionaVenda>([&](TFrmSelecionaVenda *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Selecione a venda"));
            linhasMostradas = d->SgVendas->RowCount();
            if (escolhido.isEmpty()) {
                d->BtnSair->click();
                return;
            }
            // Row 0 holds the titles, so the search starts at row 1.
            for (int r = 1; r < d->SgVendas->RowCount(); ++r)
                if (d->SgVendas->Cells(4, r) == escolhido)
                    d->SgVendas->setRow(r);
            d->BtnConfirmar->click();
        });
        j.digitaLancamento(QStringLiteral("000105"));
        // Four rows: the title row, one row for each of the two sales and an empty row at the end.
        QCOMPARE(linhasMostradas, 4); // titles, two sales, the empty row
        // Neither a choice nor leaving shows a message. After leaving, the expected customer and
        // type are empty, yet the number still reads 000105.
        QVERIFY(j.textos().isEmpty());
        QCOMPARE(j.w->EdtCdCliente->text(), cliente);
        QCOMPARE(j.w->EdtTipoVenda->text(), tipo);
        QCOMPARE(j.w->EdtLancto->text(), QStringLiteral("000105"));
    }

    // The dialog is built directly, with the window as parent, the number and four strings.
    // Confirming on the empty row must warn with the title "Atenção" and leave pessoa empty.
    void confirmWithoutASaleWarns()
    {
        j.abre();
        QString tipo, status, pessoa, numero;
        TFrmSelecionaVenda d(j.w, QStringLiteral("000105"), tipo, status, pessoa, numero);
        // Rows are the titles, the two sales of 000105 and the empty row, so index 3 is the empty
        // row.
        d.SgVendas->setRow(3); // the empty row at the end
        d.BtnConfirmar->click();
        QCOMPARE(j.textos(), QStringList{QStringLiteral("Selecione uma venda!")});
        QCOMPARE(j.d().mostradas.first().titulo, QStringLiteral("Atenção"));
        QVERIFY(pessoa.isEmpty());
    }

    // Earlier returns and incoming warranties of sale 000101: "number|status|person".
    void repeatedReturnsGetASuffix_data()
    {
        // Each entry becomes a movement of seller 3 with no items. numero is what the number field
        // must show after 000101 is typed.
        QTest::addColumn<QStringList>("anteriores");
        QTest::addColumn<QString>("numero");
        // With no earlier return the bare number is used. Each earlier G or Q movement of the same
        // customer takes the next suffix: '.', then ':', then ';'.
        QTest::newRow("first") << QStringList{} << "000101";
        QTest::newRow("second") << QStringList{"000101|G|100"} << "000101.";
        // Trace: 000101 (G) and 000101. (Q) are both taken, so the next free one is 000101:.
        // Status Q counts the same as G.
        QTest::newRow("third") << QStringList{"000101|G|100", "000101.|Q|100"} << "000101:";
        QTest::newRow("fourth") << QStringList{"000101|G|100", "000101.|G|100", "000101:|Q|100"}
                                << "000101;";
        // With all four forms taken, the expected number is the bare 000101 again.
        QTest::newRow("fifth") << QStringList{"000101|G|100", "000101.|G|100", "000101:|Q|100",
                                              "000101;|G|100"}
                               << "000101";
        // Earlier movements count only for the same customer, here 100, and only with G or Q. A G
        // of customer 101 and a K of customer 100 both leave the bare number.
        QTest::newRow("another customer's return") << QStringList{"000101|G|101"} << "000101";
        QTest::newRow("outgoing warranty") << QStringList{"000101|K|100"} << "000101";
    }

    // Every earlier movement is inserted before the window opens. The number is then typed, and
    // its suffix comes from those rows.
    void repeatedReturnsGetASuffix()
    {
        QFETCH(QStringList, anteriores);
        QFETCH(QString, numero);
        QStringList sql;
        for (const QString &a : anteriores) {
            // Each entry splits into number, status and person, which are passed to movimento in
            // its own order (number, person, status).
            const QStringList p = a.split(QLatin1Char('|'));
            sql << movimento(p.at(0), p.at(2).toInt(), p.at(1), 3);
        }
        j.abre(sql);
        j.digitaLancamento(QStringLiteral("000101"));
        QCOMPARE(j.w->EdtLancto->text(), numero);
        // The suffix changes only the number shown; the customer still comes from sale 000101.
        QCOMPARE(j.w->EdtCdCliente->text(), QStringLiteral("100"));
    }

    void outgoingNumberAlreadyUsed_data()
    {
        // tecla is the operation key. status is the status of an existing movement S-77 of person
        // 200. usado says whether that number counts as taken under the operation.
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("usado");
        QTest::newRow("Garantia S used") << int(Qt::Key_F7) << "K" << true;
        QTest::newRow("Sucata used") << int(Qt::Key_F8) << "H" << true;
        QTest::newRow("Sucata, number of a return") << int(Qt::Key_F8) << "G" << false;
    }

    void outgoingNumberAlreadyUsed()
    {
        QFETCH(int, tecla);
        QFETCH(QString, status);
        QFETCH(bool, usado);
        // The window opens with S-77 already stored, then switches operation, which also drops any
        // message the switch raised.
        j.abre(movimento(QStringLiteral("S-77"), 200, status, 3));
        operacao(Qt::Key(tecla));
        // The number field is made editable so S-77 can be typed into it under this operation.
        j.w->EdtLancto->setReadOnly(false);
        j.digitaLancamento(QStringLiteral("S-77"));
        // A taken number gives exactly the duplicate message, and an untaken one gives none.
        // Either way the typed number stays in the field.
        QCOMPARE(j.textos(), usado ? QStringList{kJaExiste} : QStringList{});
        QCOMPARE(j.w->EdtLancto->text(), QStringLiteral("S-77"));
        // After the warning, focus goes to the customer box or a widget inside it, such as its
        // line edit. QTRY waits, since the focus change may come in a later event.
        if (usado)
            QTRY_VERIFY(j.w->CbxCliente->hasFocus() ||
                        j.w->CbxCliente->isAncestorOf(QApplication::focusWidget()));
    }

    void alterarLoadsTheMovementAndItsItems()
    {
        // Movement D-1 is a G of customer 101 and seller 4 with two items: 1 × 399.0 with no IPI,
        // and 3 × 6.5 with IPI 5.
        j.abre(movimento(QStringLiteral("D-1"), 101, QStringLiteral("G"), 4,
                         {{20, 1, 399.0, 0}, {21, 3, 6.5, 5}}));
        entraEmAlterar();
        // The answer is queued before the number is typed, because the question is asked while the
        // movement is looked up. Não limits the search to customer returns.
        j.d().responde(Resposta::Nao); // customer returns only
        j.digitaLancamento(QStringLiteral("D-1"));
        TFrmPrincipalPreVenda *w = j.w;
        // The only message is that question: customer and seller both exist, so nothing else is
        // reported.
        QCOMPARE(j.textos().size(), 1); // the question only
        QCOMPARE(w->vStatus, QStringLiteral("G"));
        QCOMPARE(w->vcdPessoa, 101);
        QCOMPARE(w->EdtCdCliente->text(), QStringLiteral("101"));
        QCOMPARE(w->CbxCliente->currentText(), QStringLiteral("CARLOS EDUARDO MOURA"));
        QCOMPARE(w->EdtCdNome->text(), QStringLiteral("4"));
        QCOMPARE(w->CbxNome->currentText(), QStringLiteral("MARIA APARECIDA LIMA"));
        // The observation and both dates come from the fixed values in movimento.
        QCOMPARE(w->EdtObs->text(), QStringLiteral("TROCA NA GARANTIA"));
        QVERIFY(w->CkbCredito->isChecked());
        QCOMPARE(w->DtLancto->date(), QDate(2024, 3, 5));
        QCOMPARE(w->DTEntrada->date(), QDate(2024, 3, 6));
        // Three rows, with the items in rows 1 and 2. Their columns are code, description,
        // quantity, unit price, line total, reference, IPI rate and the state "Salvo". Row 2: 3,00
        // × 6,50 = 19,50.
        QCOMPARE(w->SgDados->RowCount(), 3);
        QCOMPARE(w->SgDados->Rows(1),
                 (QStringList{"20", "CAIXA D'ÁGUA 500 LITROS", "1,00", "399,00", "399,00",
                              "CXA-500", "0,00", "Salvo"}));
        QCOMPARE(w->SgDados->Rows(2), (QStringList{"21", "VEDA ROSCA 18MM X 25M", "3,00", "6,50",
                                                   "19,50", "VDR-18", "5,00", "Salvo"}));
        // 399,00 + 19,50 = 418,50. The IPI rate 5,00 in row 2 does not enter either total.
        QCOMPARE(w->EdtTotal->text(), QStringLiteral("418,50"));
        QCOMPARE(w->EdtSubTotal->text(), QStringLiteral("418,50"));
    }

    void alterarNotFound_data()
    {
        // resposta answers the question that Alterar asks; numero is typed after it.
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<QString>("numero");
        // A number that matches nothing is not found, whatever the answer.
        QTest::newRow("unknown number") << Resposta::Sim << "NADA";
        // a return exists, but Sim asks for the other kinds
        QTest::newRow("return under Sim") << Resposta::Sim << "D-1";
    }

    // Each case ends with an empty number field and a grid of two rows, the count with no items
    // loaded. textos().value(1) is the message after the question; if it is missing, value gives
    // an empty string and the compare fails.
    void alterarNotFound()
    {
        QFETCH(Resposta, resposta);
        QFETCH(QString, numero);
        j.abre(movimento(QStringLiteral("D-1"), 101, QStringLiteral("G"), 4, {{20, 1, 399.0, 0}}));
        entraEmAlterar();
        j.d().responde(resposta);
        j.digitaLancamento(numero);
        QCOMPARE(j.textos().value(1), QStringLiteral("Garantia / Devolução não encontrada!"));
        QCOMPARE(j.w->EdtLancto->text(), QString());
        QCOMPARE(j.w->SgDados->RowCount(), 2);
    }

    // A movement whose person has left the list (inactive) and whose seller is unknown: neither
    // another person's code nor a stale seller stays on screen, and the user is told.
    void alterarWithPersonAndSellerMissing()
    {
        // D-2 belongs to person 103 and seller 77 and has one item. The update then deactivates
        // person 103, so the movement's person is no longer in the list.
        QStringList sql =
            movimento(QStringLiteral("D-2"), 103, QStringLiteral("G"), 77, {{4, 2, 12.9, 0}});
        sql << QStringLiteral("update Pessoa set dsAtivo = 'N' where cdPessoa = 103");
        j.abre(sql);
        entraEmAlterar();
        // Seller code 3 is entered before loading, so the test can show that loading clears it
        // rather than keeping a stale seller.
        j.w->EdtCdNome->setText(QStringLiteral("3"));
        j.d().responde(Resposta::Nao);
        j.digitaLancamento(QStringLiteral("D-2"));
        QCOMPARE(j.w->EdtCdCliente->text(), QString());
        QCOMPARE(j.w->CbxCliente->currentText(), QString());
        QCOMPARE(j.w->EdtCdNome->text(), QString());
        QCOMPARE(j.w->CbxNome->currentText(), QString());
        // mid(1) skips the question. Two reports follow, person first and then seller, each naming
        // the missing code.
        QCOMPARE(j.textos().mid(1),
                 (QStringList{QStringLiteral("Cliente / Fornecedor de código 103 não encontrado!"),
                              QStringLiteral("Vendedor de código 77 não encontrado!")}));
        // The item still loads, marked "Salvo", even though person and seller are missing.
        QCOMPARE(j.w->SgDados->Cells(7, 1), QStringLiteral("Salvo"));
    }

    // Moving focus away from the seller code runs the lookup. An unknown code warns, leaves the
    // name empty and sends focus back to the code; QTRY waits for that.
    void sellerByCode()
    {
        j.abre();
        TFrmPrincipalPreVenda *w = j.w;
        w->EdtCdNome->setFocus();
        QTest::keyClicks(w->EdtCdNome, QStringLiteral("99"));
        w->EdtObs->setFocus();
        QCOMPARE(j.textos(), QStringList{QStringLiteral("Vendedor não encontrado!")});
        QCOMPARE(w->CbxNome->currentText(), QString());
        QTRY_VERIFY(w->EdtCdNome->hasFocus());
        // a miss does not spoil the next look-up
        w->EdtCdNome->setText(QStringLiteral("4"));
        w->EdtObs->setFocus();
        QCOMPARE(w->CbxNome->currentText(), QStringLiteral("MARIA APARECIDA LIMA"));
        QCOMPARE(j.textos().size(), 1);
        // and the name finds the code
        w->CbxNome->setEditText(QStringLiteral("JOÃO CARLOS SANTOS"));
        QCOMPARE(w->EdtCdNome->text(), QStringLiteral("3"));
    }

    void customerByDocument_data()
    {
        // digitado is the answer to the search box and cancela cancels it instead. codigo is the
        // expected customer code and mensagem the single expected message, empty for none.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("cancela");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        // The two loja helpers turn the base digits into the full digit strings: 11 characters for
        // the CPF and 14 for the CNPJ, as the mid slices show (3+3+3+2 and 2+3+3+4+2).
        const QString cpf = loja::digitosCpf(QStringLiteral("529982247"));
        const QString cnpj = loja::digitosCnpj(QStringLiteral("112223330001"));
        const QString naoAchou = QStringLiteral("Cliente não encontrado... Tente novamente!");
        // Punctuated documents must resolve to customers 100 and 120, so the punctuation is
        // ignored when searching.
        QTest::newRow("CPF with dots and dash")
            << QStringLiteral("%1.%2.%3-%4")
                   .arg(cpf.mid(0, 3), cpf.mid(3, 3), cpf.mid(6, 3), cpf.mid(9, 2))
            << false << "100"
            << "";
        QTest::newRow("CNPJ with punctuation")
            << QStringLiteral("%1.%2.%3/%4-%5")
                   .arg(cnpj.mid(0, 2), cnpj.mid(2, 3), cnpj.mid(5, 3), cnpj.mid(8, 4),
                        cnpj.mid(12, 2))
            << false << "120"
            << "";
        QTest::newRow("code") << "101" << false << "101"
                              << "";
        // An unknown CPF has its own message. The supplier code 200, six digits, an empty answer
        // and a cancelled box each give the message shown in their row.
        QTest::newRow("unknown CPF") << "111.111.111-11" << false << ""
                                     << "CPF não encontrado... Tente novamente!";
        QTest::newRow("supplier code") << "200" << false << ""
                                       << "Código não encontrado... Tente novamente!";
        QTest::newRow("six digits") << "123456" << false << "" << naoAchou;
        QTest::newRow("empty answer") << "" << false << "" << naoAchou;
        // the box cancelled answers its empty default
        QTest::newRow("cancelled") << "" << true << "" << naoAchou;
    }

    // F8 switches operation. The answer or the cancel is queued before SpeedButton1 opens the box,
    // so the box takes it at once.
    void customerByDocument()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, cancela);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        j.abre();
        operacao(Qt::Key_F8);
        if (cancela)
            j.d().cancelaEntrada();
        else
            j.d().digita(digitado);
        j.w->SpeedButton1->click();
        QCOMPARE(j.textos(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        QCOMPARE(j.w->EdtCdCliente->text(), codigo);
        // A found customer also fills the name box and the address.
        if (!codigo.isEmpty()) {
            QVERIFY(!j.w->CbxCliente->currentText().isEmpty());
            QVERIFY(!j.w->EdtEndereco->text().isEmpty());
        }
    }

    void peopleListPerOperation_data()
    {
        // tecla is the operation key and resposta the answer to its question. rotulo is the
        // expected customer label. presentes must be in the people list and ausentes must not.
        QTest::addColumn<int>("tecla");
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");
        // Code 210 is expected in every list. 100 appears where customers are listed, 200 where
        // suppliers are, and 3 in none.
        QTest::newRow("Devolução") << int(Qt::Key_F1) << Resposta::Sim << "Cliente"
                                   << QStringList{"100", "120", "210"} << QStringList{"200", "3"};
        QTest::newRow("Garantia S, customers") << int(Qt::Key_F7) << Resposta::Sim << "Cliente"
                                               << QStringList{"100", "210"} << QStringList{"200"};
        QTest::newRow("Garantia S, suppliers") << int(Qt::Key_F7) << Resposta::Nao << "Fornecedor"
                                               << QStringList{"200", "210"} << QStringList{"100"};
        QTest::newRow("Sucata") << int(Qt::Key_F8) << Resposta::Sim << "Cliente / Fornecedor"
                                << QStringList{"100", "200", "210"} << QStringList{"3"};
    }

    // The test starts from F2 and queues the answer before pressing the operation key, since for
    // Garantia S that key asks whether to list customers or suppliers.
    void peopleListPerOperation()
    {
        QFETCH(int, tecla);
        QFETCH(Resposta, resposta);
        QFETCH(QString, rotulo);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        j.abre();
        operacao(Qt::Key_F2);
        j.d().responde(resposta);
        QTest::keyClick(j.w->EdtObs, Qt::Key(tecla));
        QCOMPARE(j.w->LblCliente->text(), rotulo);
        // linhaDoCodigo gives a row of zero or more when the code is in the list and a negative
        // value when it is not. The failing code is printed.
        for (const QString &c : presentes)
            QVERIFY2(j.w->listaPessoas()->linhaDoCodigo(c) >= 0, qPrintable(c));
        for (const QString &c : ausentes)
            QVERIFY2(j.w->listaPessoas()->linhaDoCodigo(c) < 0, qPrintable(c));
    }

    // Part of a name typed and Tab (Enter-as-Tab sends one): one person meant is taken, several
    // keep the box on its matches, none leaves the code empty for posting to ask.
    void partOfANameInTheCustomerBox_data()
    {
        // texto is typed in the customer box. codigo and nome are the expected code and box text
        // after Tab. fica says whether focus and the completer popup stay on the box.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("fica");
        QTest::newRow("start of one") << "ana p"
                                      << "100"
                                      << "ANA PAULA FERREIRA" << false;
        QTest::newRow("accented, other case") << "eletro peças"
                                              << "202"
                                              << "ELETRO PEÇAS BRASIL LTDA" << false;
        // the list stays open on the matches with the first highlighted, Enter taking it
        QTest::newRow("start of several") << "co"
                                          << "210"
                                          << "COMERCIAL SERGIPE LTDA" << true;
        // With no match the code stays empty and the box keeps the typed text.
        QTest::newRow("nobody") << "zz"
                                << ""
                                << "zz" << false;
    }
    void partOfANameInTheCustomerBox()
    {
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(bool, fica);
        j.abre();
        operacao(Qt::Key_F8);
        QVERIFY(::teste::esperaFoco(j.w->CbxCliente)); // where Sucata puts the cursor
        j.w->CbxCliente->setEditText(texto); // QTest types no accented letters
        ::teste::teclaNoFoco(Qt::Key_Tab);
        QCOMPARE(j.w->EdtCdCliente->text(), codigo);
        QCOMPARE(j.w->CbxCliente->currentText(), nome);
        // Focus and popup stay only when several names match. One match moves on, and no match
        // moves on with an empty code.
        QCOMPARE(j.w->CbxCliente->hasFocus(), fica);
        QCOMPARE(j.w->CbxCliente->completer()->popup()->isVisible(), fica);
        // An open popup is hidden before the test ends.
        if (fica)
            j.w->CbxCliente->completer()->popup()->hide();
    }

    // A person registered meanwhile (here or at another counter) is there at the next switch.
    void customerRegisteredMeanwhileAppears()
    {
        // Person 130 and its address are inserted after the first switch. F2 and then F8 switch
        // away and back, so the list is read again.
        j.abre();
        operacao(Qt::Key_F8);
        j.executa(QStringLiteral("insert into Pessoa (cdPessoa, nmPessoa, Ser, dsAtivo) values "
                                 "(130, 'NOVO CLIENTE DO BALCAO', 'C', 'S')"));
        j.executa(QStringLiteral("insert into Endereco (cdPessoa, nmLogradouro, dsUf) values "
                                 "(130, 'RUA NOVA', 'AL')"));
        operacao(Qt::Key_F2);
        operacao(Qt::Key_F8);
        const int linha = j.w->listaPessoas()->linhaDoCodigo(QStringLiteral("130"));
        QVERIFY(linha >= 0);
        // typing the name fills code, street and state
        j.w->CbxCliente->setEditText(QStringLiteral("NOVO CLIENTE DO BALCAO"));
        QCOMPARE(j.w->EdtCdCliente->text(), QStringLiteral("130"));
        QCOMPARE(j.w->EdtEndereco->text(), QStringLiteral("RUA NOVA"));
        QCOMPARE(j.w->vUf, QStringLiteral("AL"));
        j.w->CbxCliente->setEditText(QStringLiteral("NOVO CLIENTE DO BAL"));
        QCOMPARE(j.w->EdtCdCliente->text(), QString());
    }

    // A change at another counter shows at the next switch however small it is: a new street
    // (the one the vouchers print) or a deactivation on the day of the last change.
    void customerChangedMeanwhileShowsAsItIsNow_data()
    {
        // mudanca is the SQL run by another counter. tecla is the operation key. venda is a sale
        // to load after the switch. codigo is the person checked and rua the expected street,
        // empty when the person has left the list.
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("venda"); // sale loaded after the switch, or none
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("rua"); // empty: no longer in the list
        // Each change is small, one street or one flag, and must still show after switching away
        // with F2 and back.
        QTest::newRow("new street in the list")
            << "update Endereco set nmLogradouro = 'AV. NOVA, 10' where cdPessoa = 101"
            << int(Qt::Key_F8) << ""
            << "101"
            << "AV. NOVA, 10";
        QTest::newRow("new street for the sale's customer")
            << "update Endereco set nmLogradouro = 'AV. NOVA, 10' where cdPessoa = 100"
            << int(Qt::Key_F1) << "000101"
            << "100"
            << "AV. NOVA, 10";
        QTest::newRow("deactivated the same day")
            << "update Pessoa set dsAtivo = 'N' where cdPessoa = 101" << int(Qt::Key_F8) << ""
            << "101"
            << "";
    }

    // The person must be listed before the change. After executa, the switch away and back reads
    // the list again.
    void customerChangedMeanwhileShowsAsItIsNow()
    {
        QFETCH(QString, mudanca);
        QFETCH(int, tecla);
        QFETCH(QString, venda);
        QFETCH(QString, codigo);
        QFETCH(QString, rua);
        j.abre();
        operacao(Qt::Key(tecla));
        QVERIFY(j.w->listaPessoas()->linhaDoCodigo(codigo) >= 0);
        j.executa(mudanca);
        operacao(Qt::Key_F2);
        operacao(Qt::Key(tecla));
        const ListaPessoas *lista = j.w->listaPessoas();
        const int linha = lista->linhaDoCodigo(codigo);
        // A missing row gives an empty string, so the deactivated case compares equal to its empty
        // rua.
        QCOMPARE(linha >= 0 ? lista->pessoa(linha).rua : QString(), rua);
        // Loading the sale after the switch must show its customer with the new street, not the
        // one read before the change.
        if (!venda.isEmpty()) {
            j.digitaLancamento(venda);
            QCOMPARE(j.w->EdtCdCliente->text(), codigo);
            QCOMPARE(j.w->EdtEndereco->text(), rua);
        }
    }

    void wholesaleCustomer_data()
    {
        // atacado is the wholesale flag stored for customer 101. preco is the expected session
        // price kind and rotulo the expected customer label.
        QTest::addColumn<QString>("atacado");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("wholesale") << "S"
                                   << "A"
                                   << "Cliente -> Atacado";
        // A lower-case "s" is treated as wholesale too.
        QTest::newRow("lower-case flag") << "s"
                                         << "A"
                                         << "Cliente -> Atacado";
        QTest::newRow("retail") << "N"
                                << "V"
                                << "Cliente -> Varejo";
    }

    void wholesaleCustomer()
    {
        QFETCH(QString, atacado);
        QFETCH(QString, preco);
        QFETCH(QString, rotulo);
        j.abre({QStringLiteral("update Cliente set dsAtacado = '%1' where cdPessoa = 101")
                    .arg(atacado)});
        operacao(Qt::Key_F8);
        // The box gets focus before the name is set, and focus then leaves it, so choosing the
        // customer runs as a user would do it.
        j.w->CbxCliente->setFocus();
        j.w->CbxCliente->setEditText(QStringLiteral("CARLOS EDUARDO MOURA"));
        j.w->EdtObs->setFocus();
        // The price kind is read from the session, so choosing the customer sets it for the whole
        // session, not only the label.
        QCOMPARE(Sessao().vAtacadoVarejo.texto(), preco);
        QCOMPARE(j.w->LblCliente->text(), rotulo);
    }

    // Sale 000101 is loaded first. An empty answer to the search box must leave number, customer
    // and messages as they were.
    void searchButtonWithAnEmptyAnswerChangesNothing()
    {
        j.abre();
        j.digitaLancamento(QStringLiteral("000101"));
        j.d().digita(QString());
        j.w->BtnLocalizar->click();
        QCOMPARE(j.w->EdtLancto->text(), QStringLiteral("000101"));
        QCOMPARE(j.w->EdtCdCliente->text(), QStringLiteral("100"));
        QVERIFY(j.textos().isEmpty());
    }

    // A numbering store shows the number of the series, read-only; tabbing through it enters no
    // document: nothing is looked up, and a sale loaded with "..." stays with its items.
    void readOnlyNumberIsNotLookedUp_data()
    {
        // instalacao is written to Configuracao.Campo_19. tecla is the operation key. venda is
        // loaded through the button first, or empty for none. cliente is the expected customer
        // code.
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("venda"); // loaded with "..." first, or none
        QTest::addColumn<QString>("cliente");
        QTest::newRow("KORALINDA, number shown at start") << "KORALINDA" << int(Qt::Key_F1) << ""
                                                          << "";
        QTest::newRow("MARVI return after the button") << "MARVI" << int(Qt::Key_F1) << "000102"
                                                       << "101";
        QTest::newRow("VEZOZAVIDIZIZA_ warranty in after the button")
            << "VEZOZAVIDIZIZA_" << int(Qt::Key_F2) << "000101"
            << "100";
    }

    // In these stores the number shows 000001 and is read-only. Entering and leaving it must not
    // look up anything, even when a sale came through the button.
    void readOnlyNumberIsNotLookedUp()
    {
        QFETCH(QString, instalacao);
        QFETCH(int, tecla);
        QFETCH(QString, venda);
        QFETCH(QString, cliente);
        j.abre({QStringLiteral("update Configuracao set Campo_19 = '%1'").arg(instalacao)});
        operacao(Qt::Key(tecla));
        TFrmPrincipalPreVenda *w = j.w;
        if (!venda.isEmpty()) {
            // The answer is queued before the button is clicked. The item code put in the grid
            // afterwards must survive the focus round trip.
            j.d().digita(venda);
            w->BtnLocalizar->click();
            w->SgDados->setCells(0, 1, QStringLiteral("7")); // an item already taken
        }
        const QString numero = w->EdtLancto->text();
        QCOMPARE(numero, QStringLiteral("000001"));
        QVERIFY(w->EdtLancto->isReadOnly());
        // Messages from the switch and the load are dropped, so only what focus in and out might
        // cause is checked.
        j.d().mostradas.clear();

        w->EdtLancto->setFocus();
        QTRY_VERIFY(w->EdtLancto->hasFocus());
        w->EdtObs->setFocus();
        // processEvents lets any handler queued by the focus change run before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(j.textos(), QStringList{});
        QCOMPARE(w->EdtLancto->text(), numero);
        QCOMPARE(w->EdtCdCliente->text(), cliente);
        // vNumeroVenda keeps the sale loaded through the button, or is empty when none was.
        QCOMPARE(w->vNumeroVenda, venda);
        QCOMPARE(w->SgDados->Cells(0, 1), venda.isEmpty() ? QString() : QStringLiteral("7"));
    }

    // A numbering store: the sale comes through the button, the field then shows the return's
    // own number.
    void searchButtonInANumberingStore()
    {
        // With Campo_19 set to KORALINDA, the number shows 000001 from the start.
        j.abre({QStringLiteral("update Configuracao set Campo_19 = 'KORALINDA'")});
        QCOMPARE(j.w->EdtLancto->text(), QStringLiteral("000001"));
        j.d().digita(QStringLiteral("000102"));
        j.w->BtnLocalizar->click();
        QCOMPARE(j.w->EdtCdCliente->text(), QStringLiteral("101"));
        // Loading sale 000102 fills its customer 101, but the field keeps the return's own number
        // and stays read-only.
        QCOMPARE(j.w->EdtLancto->text(), QStringLiteral("000001"));
        QVERIFY(j.w->EdtLancto->isReadOnly());
    }

    // "Atualiza" reads the sellers again: one registered meanwhile is offered by name, and one
    // who already left is found by his code only.
    void refreshReadsSellersAgain()
    {
        j.abre();
        TFrmPrincipalPreVenda *w = j.w;
        const QString nova = QStringLiteral("RITA DE CASSIA NUNES");
        const QString saiu = QStringLiteral("OTAVIO RAMOS");
        // Person 160 is active and 161 inactive; the Funcionario rows make both sellers. Neither
        // is in the name box before the refresh.
        j.executa(QStringLiteral("insert into Pessoa (cdPessoa, nmPessoa, Ser, dsAtivo) values "
                                 "(160, 'RITA DE CASSIA NUNES', 'U', 'S')"));
        j.executa(QStringLiteral("insert into Pessoa (cdPessoa, nmPessoa, Ser, dsAtivo) values "
                                 "(161, 'OTAVIO RAMOS', 'U', 'N')"));
        j.executa(QStringLiteral("insert into Funcionario (cdPessoa, cdCargo) values (160, 1)"));
        j.executa(QStringLiteral("insert into Funcionario (cdPessoa, cdCargo) values (161, 1)"));
        QCOMPARE(w->CbxNome->findText(nova), -1);

        // SBF5 reads the sellers again. The active newcomer is offered by name, the inactive one
        // is not, the existing sellers remain and focus returns to the number field.
        w->SBF5->click();
        QVERIFY(w->CbxNome->findText(nova) >= 0);
        QCOMPARE(w->CbxNome->findText(saiu), -1);
        QVERIFY(w->CbxNome->findText(QStringLiteral("MARIA APARECIDA LIMA")) >= 0);
        QTRY_VERIFY(w->EdtLancto->hasFocus());
        // For each code, focus is set first, so moving it to the observation field counts as
        // leaving the code and runs the lookup. Even the inactive seller's code fills his name.
        for (const auto &[codigo, nome] :
             {std::pair{QStringLiteral("160"), nova}, std::pair{QStringLiteral("161"), saiu}}) {
            w->EdtCdNome->setFocus();
            w->EdtCdNome->setText(codigo);
            w->EdtObs->setFocus();
            QCOMPARE(w->CbxNome->currentText(), nome);
        }
        // No code lookup here warned, although one seller is inactive.
        QCOMPARE(j.textos(), QStringList{});
        // and the new name finds the code
        w->CbxNome->setEditText(nova);
        QCOMPARE(w->EdtCdNome->text(), QStringLiteral("160"));
    }
};

TREVALIA_TEST_MAIN(TstDocumento)
#include "tst_documento.moc"
