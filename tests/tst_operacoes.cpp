// The workstation's operations: switching by key, numbering, clearing, cancelling, Esc and the
// key filters, on the real window against the demo store.
#include "Teste.h"

#include "JanelaDeTeste.h"
#include "common/uFuncoesPadrao.h"

#include <QSignalSpy>

using namespace trevalia;
using namespace trevalia::teste;

namespace {
// The confirmation question the cancel path asks. Tests compare j.textos() against a list holding
// only this text to prove it was asked exactly once.
const QString kCancela = QStringLiteral("Cancela este lançamento?");
// In numberPerOperation, only the switch to operation 2 is expected to show this text. Every other
// row expects no message at all.
const QString kGarantiaS = QStringLiteral(
    "Clique \"Sim\" para filtrar por cliente ou \"Não\" para filtrar por fornecedor");
} // namespace

// Each slot opens its own window through j.abre, sometimes after running SQL against the store.
// cleanup closes that window after every slot, so no test inherits another's screen, messages or
// operation.
class TstOperacoes : public QObject
{
    Q_OBJECT

    JanelaDeTeste j;

    // A document half typed in: number, person, seller, remark, one item and totals.
    void sujaTela()
    {
        // These values are what the clearing tests later expect to be emptied or reset to "0,00".
        // Cells (0,1) and (7,1) sit in row 1, the only row below row 0, since a fresh screen has
        // RowCount() of 2.
        TFrmPrincipalPreVenda *w = j.w;
        w->EdtCdNome->setText(QStringLiteral("3"));
        w->EdtObs->setText(QStringLiteral("caixa amassada"));
        w->EdtCdCliente->setText(QStringLiteral("100"));
        w->CbxCliente->setEditText(QStringLiteral("ANA PAULA FERREIRA"));
        w->SgDados->setCells(0, 1, QStringLiteral("20"));
        w->SgDados->setCells(7, 1, QStringLiteral("Salvo"));
        w->EdtTotal->setText(QStringLiteral("399,00"));
        w->EdtSubTotal->setText(QStringLiteral("399,00"));
    }

private Q_SLOTS:
    // preparaModelo runs once before all slots. Each slot still calls abre itself, because cleanup
    // closes the window after every slot.
    void initTestCase() { j.preparaModelo(); }
    void cleanup() { j.fecha(); }

    void startsInDevolucao()
    {
        // Person 100 is already findable through linhaDoCodigo right after opening, so the people
        // list for operation 0 is loaded as the window opens.
        j.abre();
        TFrmPrincipalPreVenda *w = j.w;
        QCOMPARE(w->RgOpcoes->ItemIndex(), 0);
        QVERIFY(w->CkbCredito->isChecked());
        QVERIFY(!w->CbxCliente->isEnabled());
        QVERIFY(w->EdtPreco->isReadOnly());
        QCOMPARE(w->LblCliente->text(), QStringLiteral("Cliente"));
        QCOMPARE(w->SgDados->RowCount(), 2);
        QVERIFY(w->listaPessoas()->linhaDoCodigo(QStringLiteral("100")) >= 0);
    }

    // F1 selects operation 0, which is already current. So the half-typed document survives
    // untouched and no message is shown, unlike the clearing switches in numberPerOperation.
    void f1InDevolucaoChangesNothing()
    {
        j.abre();
        sujaTela();
        QTest::keyClick(j.w->EdtObs, Qt::Key_F1);
        QCOMPARE(j.w->EdtObs->text(), QStringLiteral("caixa amassada"));
        QCOMPARE(j.w->SgDados->Cells(0, 1), QStringLiteral("20"));
        QCOMPARE(j.w->EdtTotal->text(), QStringLiteral("399,00"));
        QVERIFY(j.textos().isEmpty());
    }

    // Each operation key, from a field that is not the operation group, for a plain store and
    // for installations that number their movements.
    void numberPerOperation_data()
    {
        // instalacao is written into Configuracao.Campo_19 before opening. The other columns are
        // the key pressed and the expected RgOpcoes index, EdtLancto text, read-only state and
        // Label29 text.
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("plain F2") << "" << int(Qt::Key_F2) << 1 << "" << false << "Vendedor";
        // Worked number: the sequence is set to 41 before opening, so a switch that numbers shows
        // 41 + 1 = 42, padded to six digits as "000042".
        QTest::newRow("plain F7") << "" << int(Qt::Key_F7) << 2 << "000042" << true << "Vendedor";
        QTest::newRow("plain F8") << "" << int(Qt::Key_F8) << 3 << "" << false << "Vendedor";
        QTest::newRow("KORALINDA F2")
            << "KORALINDA" << int(Qt::Key_F2) << 1 << "000042" << true << "Operador";
        QTest::newRow("KORALINDA F7")
            << "KORALINDA" << int(Qt::Key_F7) << 2 << "000042" << true << "Operador";
        // Upper-cased the code is a numbering one (label, read), as stored it is not (cleared).
        QTest::newRow("marvi F2") << "marvi" << int(Qt::Key_F2) << 1 << "" << false << "Operador";
    }

    void numberPerOperation()
    {
        QFETCH(QString, instalacao);
        QFETCH(int, tecla);
        QFETCH(int, operacao);
        QFETCH(QString, numero);
        QFETCH(bool, somenteLeitura);
        QFETCH(QString, rotulo);
        j.abre({QStringLiteral("update Configuracao set Campo_19 = '%1'").arg(instalacao),
                QStringLiteral("update Sequencial set nrGarantia = 41 where cdCodigo = 1")});
        sujaTela();
        // The key goes to EdtObs rather than the operation group, so this shows the switch keys
        // act from an ordinary field.
        QTest::keyClick(j.w->EdtObs, Qt::Key(tecla));
        TFrmPrincipalPreVenda *w = j.w;
        QCOMPARE(w->RgOpcoes->ItemIndex(), operacao);
        QCOMPARE(w->EdtLancto->text(), numero);
        QCOMPARE(w->EdtLancto->isReadOnly(), somenteLeitura);
        QCOMPARE(w->Label29->text(), rotulo);
        // the screen was cleared
        QCOMPARE(w->EdtObs->text(), QString());
        QCOMPARE(w->EdtCdCliente->text(), QString());
        QCOMPARE(w->SgDados->Cells(0, 1), QString());
        QCOMPARE(w->SgDados->Cells(7, 1), QString());
        QCOMPARE(w->SgDados->RowCount(), 2);
        QCOMPARE(w->EdtTotal->text(), QStringLiteral("0,00"));
        QCOMPARE(w->EdtSubTotal->text(), QStringLiteral("0,00"));
        // After every switch here, credit ends unchecked. It is enabled only for operations 0 and
        // 1, while the customer box is enabled only from 2 on.
        QCOMPARE(w->CkbCredito->isChecked(), false);
        QCOMPARE(w->CkbCredito->isEnabled(), operacao < 2);
        QCOMPARE(w->CbxCliente->isEnabled(), operacao >= 2);
        QCOMPARE(j.textos(), operacao == 2 ? QStringList{kGarantiaS} : QStringList{});
    }

    // The lower-case code reads the sequence for operation 0 (upper-cased test) and then types
    // the number anyway (test as stored); a plain store never reads it there.
    void marviInLowerCaseReadsThenClears_data()
    {
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<bool>("leSequencia");
        QTest::newRow("marvi") << "marvi" << true;
        QTest::newRow("plain") << "" << false;
    }

    void marviInLowerCaseReadsThenClears()
    {
        QFETCH(QString, instalacao);
        QFETCH(bool, leSequencia);
        // F8 first moves to operation 3, so the F1 below is a real switch back to 0 rather than a
        // no-op.
        j.abre({QStringLiteral("update Configuracao set Campo_19 = '%1'").arg(instalacao)});
        QTest::keyClick(j.w->EdtObs, Qt::Key_F8);
        bool leu = false;
        // The hook sees the text of each statement executed. Any statement mentioning Sequencial
        // sets leu, which records whether the sequence was read during the F1 switch alone.
        data::Connection::setStatementHook([&leu](const QString &sql) {
            if (sql.contains(QLatin1String("Sequencial")))
                leu = true;
        });
        QTest::keyClick(j.w->EdtObs, Qt::Key_F1);
        // The hook captures the local leu by reference. It must be removed here, before the
        // function returns, so later statements in this or other tests never touch it.
        data::Connection::setStatementHook({});
        QCOMPARE(j.w->RgOpcoes->ItemIndex(), 0);
        QCOMPARE(leu, leSequencia);
        // In both rows the number ends empty and editable. So even when the sequence was read, its
        // value does not stay on screen.
        QCOMPARE(j.w->EdtLancto->text(), QString());
        QVERIFY(!j.w->EdtLancto->isReadOnly());
    }

    void cancelAsksEvenOnAnEmptyScreen()
    {
        j.abre();
        TFrmPrincipalPreVenda *w = j.w;
        w->EdtConsulta->setText(QStringLiteral("parafuso"));
        // The dialog double is told to answer No before the click. The question still appears on
        // an empty screen, and the screen is kept: the search text comes back selected and focus
        // returns to EdtConsulta.
        j.d().responde(Resposta::Nao);
        w->BtnCancelar->click();
        QCOMPARE(j.textos(), QStringList{kCancela});
        QCOMPARE(j.d().mostradas.first().tipo, TipoMensagem::Confirmacao);
        QCOMPARE(w->EdtConsulta->selectedText(), QStringLiteral("parafuso"));
        // QTRY_VERIFY polls events, since focus may only arrive after queued events are processed.
        QTRY_VERIFY(w->EdtConsulta->hasFocus());
    }

    // Cancelling from any operation clears everything and ends in Devolução; a numbering store
    // shows the next number.
    void cancelReturnsToDevolucao_data()
    {
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("numero");
        QTest::newRow("from Sucata") << "" << int(Qt::Key_F8) << "";
        // The sequence is not preset in these rows. For KORALINDA, the number expected after
        // cancelling is "000001", as the demo store gives it.
        QTest::newRow("from Garantia E, numbered") << "KORALINDA" << int(Qt::Key_F2) << "000001";
        QTest::newRow("from Devolução") << "" << int(Qt::Key_F1) << "";
    }

    void cancelReturnsToDevolucao()
    {
        QFETCH(QString, instalacao);
        QFETCH(int, tecla);
        QFETCH(QString, numero);
        j.abre({QStringLiteral("update Configuracao set Campo_19 = '%1'").arg(instalacao)});
        TFrmPrincipalPreVenda *w = j.w;
        // The operation is switched first and the screen dirtied afterwards. Cancel must therefore
        // undo both the operation and the typed data.
        QTest::keyClick(w->EdtObs, Qt::Key(tecla));
        sujaTela();
        // CFOP and date get values the cancel must reset. Below, CFOP is expected empty and the
        // date to equal today.
        w->LblCFOP->setText(QStringLiteral("5202"));
        w->DtLancto->setDate(QDate(2001, 1, 1));
        // Messages raised by the switch are dropped, so the comparison below sees only the cancel
        // question.
        j.d().mostradas.clear();
        // No answer is queued here. The clearing checks that follow pass only if the cancel goes
        // ahead.
        QTest::keyClick(w->SgDados, Qt::Key_Escape);
        QCOMPARE(j.textos(), QStringList{kCancela});
        QCOMPARE(w->RgOpcoes->ItemIndex(), 0);
        QCOMPARE(w->EdtLancto->text(), numero);
        QCOMPARE(w->EdtObs->text(), QString());
        QCOMPARE(w->LblCFOP->text(), QString());
        QCOMPARE(w->EdtCdCliente->text(), QString());
        QCOMPARE(w->CbxCliente->currentText(), QString());
        QCOMPARE(w->SgDados->Cells(0, 1), QString());
        QCOMPARE(w->EdtTotal->text(), QStringLiteral("0,00"));
        QCOMPARE(w->DtLancto->date(), QDate::currentDate());
        QVERIFY(w->CkbCredito->isChecked());
    }

    void escInTheListedControlsCancels_data()
    {
        QTest::addColumn<QString>("controle");
        // These eight controls are where Esc must ask to cancel. EdtObs, checked at the end, is a
        // field where it must not.
        for (const char *c : {"CbxCliente", "CbxNome", "BtnConfirmar", "BtnCancelar", "BtnSair",
                              "SgDados", "DBGrid1", "EdtIpi"})
            QTest::newRow(c) << c;
    }

    void escInTheListedControlsCancels()
    {
        QFETCH(QString, controle);
        j.abre();
        QTest::keyClick(j.w->EdtObs, Qt::Key_F8); // the customer box is enabled there
        j.d().mostradas.clear();
        auto *w = j.w->findChild<QWidget *>(controle);
        QVERIFY(w);
        w->setFocus();
        // Focus may land on a child of the control, such as an editable combo's line edit. So
        // either the control or a descendant is accepted, and Esc is sent to whatever actually
        // holds focus.
        QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
        j.d().responde(Resposta::Nao);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(j.textos(), QStringList{kCancela});
        // Esc elsewhere is no cancel
        j.w->EdtObs->setFocus();
        QTest::keyClick(j.w->EdtObs, Qt::Key_Escape);
        // Still one text, so Esc in EdtObs asked nothing.
        QCOMPARE(j.textos().size(), 1);
    }

    // The menu's keys act from a text field and from a grid alike.
    void menuKeysActWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::addColumn<int>("modoPesquisa");
        // modoPesquisa is the expected RadioGroup1 index: F4, F5 and F6 give 1, 2 and 3, and
        // Ctrl+F4 gives 0.
        QTest::newRow("F4 in EdtConsulta") << "EdtConsulta" << int(Qt::Key_F4) << 0 << 1;
        QTest::newRow("F5 in SgDados") << "SgDados" << int(Qt::Key_F5) << 0 << 2;
        QTest::newRow("F6 in EdtObs") << "EdtObs" << int(Qt::Key_F6) << 0 << 3;
        QTest::newRow("Ctrl+F4 in CbxNome")
            << "CbxNome" << int(Qt::Key_F4) << int(Qt::ControlModifier) << 0;
    }

    void menuKeysActWhereverTheFocusIs()
    {
        QFETCH(QString, controle);
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        QFETCH(int, modoPesquisa);
        j.abre();
        // The group starts on an index other than the expected one (2 when expecting 1, else 1),
        // so the check cannot pass without the key acting.
        j.w->RadioGroup1->setItemIndex(modoPesquisa == 1 ? 2 : 1);
        auto *w = j.w->findChild<QWidget *>(controle);
        w->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla),
                        Qt::KeyboardModifiers(modificador));
        QCOMPARE(j.w->RadioGroup1->ItemIndex(), modoPesquisa);
        // These keys change only the search mode, never the operation.
        QCOMPARE(j.w->RgOpcoes->ItemIndex(), 0);
    }

    void f9ClicksConfirm()
    {
        j.abre();
        // The spy counts clicked emissions; F9 pressed in a text field must produce exactly one.
        QSignalSpy clique(j.w->BtnConfirmar, &QPushButton::clicked);
        QTest::keyClick(j.w->EdtObs, Qt::Key_F9);
        QCOMPARE(clique.count(), 1);
    }

    void keyFilters_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        // bipes is how many times the beep callback ran while typing.
        QTest::addColumn<int>("bipes");
        // Worked example: each of the two letters in "a1b2" is refused with a beep, leaving "12"
        // and 2 beeps.
        QTest::newRow("seller code refuses letters") << "EdtCdNome"
                                                     << "a1b2"
                                                     << "12" << 2;
        // Digits past the fifth are dropped without a beep: "1234567" leaves "12345" and 0 beeps.
        QTest::newRow("seller code at most 5") << "EdtCdNome"
                                               << "1234567"
                                               << "12345" << 0;
        // In "1.5x" the period becomes a comma and the x is refused with one beep, leaving "1,5"
        // and 1 beep.
        QTest::newRow("IPI turns a period into a comma") << "EdtIpi"
                                                         << "1.5x"
                                                         << "1,5" << 1;
    }

    void keyFilters()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, fica);
        QFETCH(int, bipes);
        j.abre();
        int contados = 0;
        // defineBipe returns the previous callback. It is restored before the QCOMPAREs, because a
        // failing compare returns early and would otherwise leave the counting lambda installed
        // with a dangling reference.
        Bipe anterior = defineBipe([&contados] { ++contados; });
        auto *e = j.w->findChild<QLineEdit *>(campo);
        e->setFocus();
        // The field is cleared so the typed keys start from an empty text, whatever the window
        // loaded.
        e->clear();
        QTest::keyClicks(e, digitado);
        defineBipe(anterior);
        QCOMPARE(e->text(), fica);
        QCOMPARE(contados, bipes);
    }

    // Read straight from the embedded store, a people list holds what the result set of its
    // statement holds, row for row, missing streets and states included.
    void peopleListReadDirectlyMatchesTheResultSet_data()
    {
        QTest::addColumn<int>("operacao");
        for (int op : {0, 2, 3, 4})
            QTest::addRow("operation %d", op) << op;
    }
    void peopleListReadDirectlyMatchesTheResultSet()
    {
        QFETCH(int, operacao);
        j.abre();
        // Person 100 loses its state, so both reads are compared on a NULL column too.
        j.executa(QStringLiteral("Update Endereco Set dsUf = NULL Where cdPessoa = 100"));
        data::Connection c;
        // This is a separate connection to the same store file as the window, independent of the
        // window's own connection.
        c.setConnectionString(data::ConnectionString::sqliteFor(j.loja));
        c.open();
        data::Query q(c);
        q.setSql(TFrmPrincipalPreVenda::sqlPessoas(operacao));
        q.open();
        // The same statement is read two ways: from an opened Query's result set and through the
        // connection overload. Rows and the porNome and porCodigo indexes must agree.
        const ListaPessoas::Linhas doResultado = ListaPessoas::le(q);
        const ListaPessoas::Linhas direto =
            ListaPessoas::le(c, TFrmPrincipalPreVenda::sqlPessoas(operacao));
        // The non-empty check keeps the row loop from passing vacuously.
        QVERIFY(!doResultado->pessoas.empty());
        QCOMPARE(direto->pessoas.size(), doResultado->pessoas.size());
        for (size_t i = 0; i < direto->pessoas.size(); ++i) {
            const PessoaDaLista &a = direto->pessoas[i], &b = doResultado->pessoas[i];
            QCOMPARE(QStringList({a.nome, a.codigo, a.rua, a.uf}),
                     QStringList({b.nome, b.codigo, b.rua, b.uf}));
        }
        QCOMPARE(direto->porNome, doResultado->porNome);
        QCOMPARE(direto->porCodigo, doResultado->porCodigo);
    }

    // A switch reads its list beside the window: the box ends up with the very rows the
    // statement gives, those of the last switch when a second comes before the first list, and
    // whatever needs the list meanwhile waits for it.
    void switchReadsItsListBesideTheWindow()
    {
        j.abre();
        // Two switches come back to back, the second before the first's list arrives. The box must
        // end with operation 3's rows, not 4's.
        j.w->RgOpcoes->setItemIndex(4);
        j.w->RgOpcoes->setItemIndex(3);
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(j.loja));
        c.open();
        const ListaPessoas::Linhas esperadas =
            ListaPessoas::le(c, TFrmPrincipalPreVenda::sqlPessoas(3));
        QVERIFY(esperadas->pessoas.size() > 1);
        // Waits, while processing events, until no list read is pending, before counting the box's
        // items.
        QTRY_VERIFY(!j.w->pessoasPendentes());
        QCOMPARE(j.w->CbxCliente->count(), int(esperadas->pessoas.size()));
        for (int i = 0; i < j.w->CbxCliente->count(); ++i)
            QCOMPARE(j.w->CbxCliente->itemText(i), esperadas->pessoas[size_t(i)].nome);

        // The last supplier's row is asked for right after the switch. Getting size - 1 with
        // nothing pending afterwards shows listaPessoas waited for the read.
        j.w->RgOpcoes->setItemIndex(4);
        const ListaPessoas::Linhas fornecedores =
            ListaPessoas::le(c, TFrmPrincipalPreVenda::sqlPessoas(4));
        const PessoaDaLista &ultimo = fornecedores->pessoas.back();
        QCOMPARE(j.w->listaPessoas()->linhaDoCodigo(ultimo.codigo),
                 int(fornecedores->pessoas.size()) - 1);
        QVERIFY(!j.w->pessoasPendentes());
    }

    // A failing statement in a switch reaches the default error box; the next switch works.
    void databaseErrorDuringASwitch()
    {
        j.abre();
        // Every statement mentioning Sequencial throws a DbError, so F2's sequence read fails.
        data::Connection::setStatementHook([](const QString &sql) {
            if (sql.contains(QLatin1String("Sequencial")))
                throw data::DbError(QStringLiteral("servidor fora do ar"));
        });
        QTest::keyClick(j.w->EdtObs, Qt::Key_F2);
        // The exception text reaches the message double as an Erro box, and the window is left
        // enabled.
        QCOMPARE(j.textos(), QStringList{QStringLiteral("servidor fora do ar")});
        QCOMPARE(j.d().mostradas.first().tipo, TipoMensagem::Erro);
        QVERIFY(j.w->isEnabled());
        // The hook is removed so the F8 switch to operation 3 runs against the store normally.
        data::Connection::setStatementHook({});
        QTest::keyClick(j.w->EdtObs, Qt::Key_F8);
        QCOMPARE(j.w->RgOpcoes->ItemIndex(), 3);
        QCOMPARE(j.w->LblCliente->text(), QStringLiteral("Cliente / Fornecedor"));
        // Still just the error text, so the F8 switch added no message.
        QCOMPARE(j.textos().size(), 1);
    }
};

// TstOperacoes is declared in this .cpp with Q_OBJECT, so the generated tst_operacoes.moc is
// included after it to supply the meta-object code.
TREVALIA_TEST_MAIN(TstOperacoes)
#include "tst_operacoes.moc"
