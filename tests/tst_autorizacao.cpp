// The supervisor authorization dialog, opened for Alterar and for the discount and credit stops.
#include "Teste.h"

#include "JanelaDeTeste.h"
#include "common/uFuncoesPadrao.h"
#include "screens/CancelamentoVenda.h"

#include <QStyle>

using namespace trevalia;
using namespace trevalia::teste;

namespace {
// The refusal text the dialog shows once for each refused Enter; refusals expects it exactly
// twice, one for each attempt.
const QString kNegado = QStringLiteral("Acesso Negado!");
}

// Each test opens the window afresh with j.abre and cleanup closes it again, so no test sees
// another's window. initTestCase prepares the model only once for the whole class.
class TstAutorizacao : public QObject
{
    Q_OBJECT

    JanelaDeTeste j;

    // Opens the dialog for Alterar with F3 and runs passos inside it; answers whether the dialog
    // was still open after them.
    bool alterar(std::function<void(TFrmCancelamentoVenda *)> passos)
    {
        // Captured by reference and written only by the handler below, so the value returned is
        // whatever that handler left here.
        bool aberto = false;
        // The handler must be registered before F3 is sent, because F3 is what brings the dialog
        // up and runs it.
        quandoAbrir<TFrmCancelamentoVenda>([&](TFrmCancelamentoVenda *d) {
            // The guard becomes null if the dialog is destroyed inside passos, so the visibility
            // check after it never touches a deleted object.
            QPointer<TFrmCancelamentoVenda> vivo(d);
            // The user types once the dialog is up and focused, its activation done.
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Delivers events still queued after activation before any keystroke is sent.
            QCoreApplication::processEvents();
            passos(d);
            // A dialog that granted or was left with Esc is gone or hidden here, which gives
            // false; a refusal leaves it visible, which gives true.
            aberto = vivo && d->isVisible();
            if (aberto) // leave, as the user would, so the test goes on
                QTest::keyClick(d->EdtUsuario, Qt::Key_Escape);
        });
        // F3 in the observation field opens the dialog for Alterar, and the handler above runs
        // against it.
        QTest::keyClick(j.w->EdtObs, Qt::Key_F3);
        return aberto;
    }

    // QVERIFY returns only from this helper, so a failed focus wait ends the typing here while the
    // test goes on, marked as failed.
    static void digita(TFrmCancelamentoVenda *d, const QString &usuario, const QString &senha)
    {
        // The dialog opens on the user; Enter goes on to the password and, there, asks.
        QVERIFY(::teste::esperaFoco(d->EdtUsuario));
        ::teste::digitaNoFoco(usuario);
        ::teste::teclaNoFoco(Qt::Key_Return);
        // Reaching the password field shows that Enter in the user field moved the focus rather
        // than asking for authorization.
        QVERIFY(::teste::esperaFoco(d->EdtSenha));
        ::teste::digitaNoFoco(senha);
        ::teste::teclaNoFoco(Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase() { j.preparaModelo(); }
    void cleanup() { j.fecha(); }

    // ADMIN with password 1234 is accepted. The dialog closes, and the main window switches to
    // option 5 with the client label widened.
    void supervisorWithChangeRightGrants()
    {
        j.abre();
        QString banner;
        int mascara = 0;
        const bool aberto = alterar([&banner, &mascara](TFrmCancelamentoVenda *d) {
            banner = d->LblMotivo->text();
            mascara = d->EdtSenha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                      nullptr, d->EdtSenha);
            digita(d, QStringLiteral("ADMIN"), QStringLiteral("1234"));
        });
        QVERIFY(!aberto);
        QCOMPARE(banner, QStringLiteral("   <<<<    Alteração de devolução    >>>>"));
        QCOMPARE(QChar(mascara), QLatin1Char('*'));
        QCOMPARE(j.w->RgOpcoes->ItemIndex(), 5);
        QVERIFY(j.w->isEnabled());
        QCOMPARE(j.w->LblCliente->text(), QStringLiteral("Cliente / Fornecedor"));
        QVERIFY(j.textos().isEmpty());
        // 8 is the reason recorded for Alterar, the same code that the Alterar row of
        // escInThePasswordField_data sets by hand.
        QCOMPARE(Sessao().vMotivoLiberacao.texto(), QStringLiteral("8"));
        // After a grant, the session holds two permission rows, tagged 116 and then 11, and the
        // third row is empty.
        QCOMPARE(Sessao().vPermissoes[0].tag, QStringLiteral("116"));
        QCOMPARE(Sessao().vPermissoes[1].tag, QStringLiteral("11"));
        QVERIFY(Sessao().vPermissoes[2].tag.isEmpty());
    }

    // Refusals keep the dialog open with the password selected, and leave in the session what
    // the attempt found: the user's own rows, or nothing.
    void refusals_data()
    {
        // preparo is SQL that j.abre runs before the test. Only the lower-case x row uses it, and
        // its refusal shows that a lower-case 'x' in dsAlterar does not count as the change right.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        // The tag is 116 when the user exists, whatever the right, and empty when the password or
        // the user does not match, because then nothing is loaded.
        QTest::addColumn<QString>("tagNaSessao"); // first row after the attempt
        QTest::newRow("lower-case x")
            << "update Permissao set dsAlterar = 'x' where dsNome = 'ADMIN'"
            << "ADMIN"
            << "1234"
            << "116";
        QTest::newRow("no change right") << ""
                                         << "CAIXA"
                                         << "4321"
                                         << "116";
        QTest::newRow("wrong password") << ""
                                        << "ADMIN"
                                        << "9999"
                                        << "";
        QTest::newRow("unknown user") << ""
                                      << "FULANO"
                                      << "1234"
                                      << "";
    }

    void refusals()
    {
        QFETCH(QString, preparo);
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(QString, tagNaSessao);
        // An empty preparo becomes an empty list, so no SQL runs for those rows.
        j.abre(preparo.isEmpty() ? QStringList{} : QStringList{preparo});
        QString selecionado;
        bool senhaComFoco = false;
        // Used only as a holder, so the permission rows can be copied while the dialog is still
        // open, before Esc could change them.
        TSessao depois;
        const bool aberto = alterar([&](TFrmCancelamentoVenda *d) {
            digita(d, usuario, senha);
            selecionado = d->EdtSenha->selectedText();
            // a second try: Enter still answers in the password field
            QTest::keyClick(d->EdtSenha, Qt::Key_Return);
            QCoreApplication::processEvents();
            senhaComFoco = d->EdtSenha->hasFocus();
            depois.vPermissoes = Sessao().vPermissoes;
        });
        QVERIFY(aberto);
        QCOMPARE(j.textos(), (QStringList{kNegado, kNegado}));
        QCOMPARE(selecionado, senha);
        QVERIFY(senhaComFoco);
        QCOMPARE(depois.vPermissoes[0].tag, tagNaSessao);
        // leaving with Esc returned to Devolução
        QCOMPARE(j.w->RgOpcoes->ItemIndex(), 0);
    }

    void escInTheUserFieldReturnsToDevolucao()
    {
        j.abre();
        QTest::keyClick(j.w->EdtObs, Qt::Key_F8);
        j.d().mostradas.clear();
        const bool aberto = alterar(
            [](TFrmCancelamentoVenda *d) { QTest::keyClick(d->EdtUsuario, Qt::Key_Escape); });
        QVERIFY(!aberto);
        QCOMPARE(j.w->RgOpcoes->ItemIndex(), 0);
        QVERIFY(j.w->isEnabled());
        QVERIFY(j.w->CkbCredito->isChecked());
        // Without a grant, the label stays "Cliente" and does not become "Cliente / Fornecedor" as
        // it does in supervisorWithChangeRightGrants.
        QCOMPARE(j.w->LblCliente->text(), QStringLiteral("Cliente"));
        QVERIFY(j.textos().isEmpty());
    }

    void escInThePasswordField_data()
    {
        // motivo is the reason code written to the session. Esc in the password field closes the
        // dialog only for 8 (Alterar), and the dialog stays open for 6 and 5.
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("Alterar") << "8" << true;
        QTest::newRow("discount") << "6" << false;
        QTest::newRow("credit query") << "5" << false;
    }

    void escInThePasswordField()
    {
        QFETCH(QString, motivo);
        QFETCH(bool, fecha);
        j.abre();
        // Setting the reason directly, and opening the dialog with LiberaVanda instead of F3,
        // reaches each kind of stop without building its situation on the screen.
        Sessao().vMotivoLiberacao = motivo;
        bool aberto = false;
        quandoAbrir<TFrmCancelamentoVenda>([&aberto](TFrmCancelamentoVenda *d) {
            QPointer<TFrmCancelamentoVenda> vivo(d);
            // The focus is moved by hand so that Esc lands in the password field without typing a
            // user first.
            d->EdtSenha->setFocus();
            QTest::keyClick(d->EdtSenha, Qt::Key_Escape);
            aberto = vivo && d->isVisible();
            if (aberto)
                QTest::keyClick(d->EdtUsuario, Qt::Key_Escape);
        });
        LiberaVanda(j.w);
        // The dialog must stay open exactly when the row says Esc does not close it.
        QCOMPARE(aberto, !fecha);
        QVERIFY(j.w->isEnabled());
    }

    // For the discount and credit stops Enter in the password does nothing; Esc in the user
    // field undoes the discount.
    void stopsAreLeftOnlyWithEsc_data()
    {
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("subtotal");
        QTest::newRow("discount") << "6"
                                  << "<<<<   Desconto acima do permitido    >>>>"
                                  << "0,00"
                                  << "120,00";
        QTest::newRow("credit query") << "5"
                                      << "<<<< Consulta de crédito do  cliente >>>>"
                                      << "15,00"
                                      << "105,00";
    }

    // The totals are set so that 120,00 - 15,00 = 105,00. For the discount stop (6), Esc takes the
    // discount back to 0,00 and the subtotal back to 120,00. For the credit query (5), both stay
    // at 15,00 and 105,00.
    void stopsAreLeftOnlyWithEsc()
    {
        QFETCH(QString, motivo);
        QFETCH(QString, banner);
        QFETCH(QString, desconto);
        QFETCH(QString, subtotal);
        j.abre();
        j.w->EdtTotal->setText(QStringLiteral("120,00"));
        j.w->EdtDesconto->setText(QStringLiteral("15,00"));
        j.w->EdtSubTotal->setText(QStringLiteral("105,00"));
        Sessao().vMotivoLiberacao = motivo;
        QString visto;
        bool abertoDepoisDoEnter = false;
        quandoAbrir<TFrmCancelamentoVenda>([&](TFrmCancelamentoVenda *d) {
            visto = d->LblMotivo->text();
            QPointer<TFrmCancelamentoVenda> vivo(d);
            digita(d, QStringLiteral("ADMIN"), QStringLiteral("1234"));
            // Even a valid ADMIN/1234 leaves these stops open, so Enter grants nothing here.
            abertoDepoisDoEnter = vivo && d->isVisible();
            // Esc is sent straight to the user field, although digita left the focus on the
            // password, because only the user field leaves these stops.
            QTest::keyClick(d->EdtUsuario, Qt::Key_Escape);
        });
        LiberaVanda(j.w);
        QCOMPARE(visto, banner);
        QVERIFY(abertoDepoisDoEnter);
        QVERIFY(j.textos().isEmpty());
        QCOMPARE(j.w->EdtDesconto->text(), desconto);
        QCOMPARE(j.w->EdtSubTotal->text(), subtotal);
        QVERIFY(j.w->isEnabled());
    }

    void digitsNeverReachTheUserField()
    {
        j.abre();
        QString usuario;
        // The return value is ignored: only the text that reached the user field matters.
        alterar([&usuario](TFrmCancelamentoVenda *d) {
            // Typed as one stream with the digits mixed in. Reading back "ADMIN" shows that every
            // digit was dropped and every letter kept, in order.
            QTest::keyClicks(d->EdtUsuario, QStringLiteral("AD1M2IN34"));
            usuario = d->EdtUsuario->text();
        });
        QCOMPARE(usuario, QStringLiteral("ADMIN"));
    }

    // Whatever the dialog loaded to check the supervisor, the session goes on with the
    // logged-in user's own rights: a clerk keeps none of the supervisor's, and a refused
    // password takes none of the clerk's away.
    void theLoggedInUsersRightsComeBack_data()
    {
        // A true value replaces the session with a single row, tagged 116, before the dialog
        // opens.
        QTest::addColumn<bool>("balconista"); // the session holds a clerk's rows only
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("direito"); // VerificaAcesso("11","A") afterwards
        QTest::newRow("clerk, supervisor authorizes") << true << "1234"
                                                      << "N";
        QTest::newRow("supervisor, refused password") << false << "0000"
                                                      << "S";
        QTest::newRow("clerk, refused password") << true << "0000"
                                                 << "N";
    }
    void theLoggedInUsersRightsComeBack()
    {
        QFETCH(bool, balconista);
        QFETCH(QString, senha);
        QFETCH(QString, direito);
        j.abre();
        if (balconista) {
            // Cleared first so that no other row of the supervisor's own session remains next to
            // the clerk's single row.
            Sessao().limpaPermissoes();
            Sessao().vPermissoes[0] =
                LinhaPermissao{QStringLiteral("116"), QStringLiteral("N"), QStringLiteral("N"),
                               QStringLiteral("N"),   QStringLiteral("S"), QStringLiteral("N"),
                               QStringLiteral("N")};
        }
        // Copied before the dialog, so the tags can be compared after whatever the dialog loaded
        // to check ADMIN.
        const auto antes = Sessao().vPermissoes;
        alterar([&senha](TFrmCancelamentoVenda *d) {
            digita(d, QStringLiteral("ADMIN"), senha);
            // A refused password leaves the dialog open, so it is left with Esc. After a grant for
            // Alterar, the dialog has already closed.
            if (d->isVisible())
                QTest::keyClick(d->EdtUsuario, Qt::Key_Escape);
        });
        QCOMPARE(Sessao().vPermissoes[0].tag, antes[0].tag);
        QCOMPARE(Sessao().vPermissoes[1].tag, antes[1].tag);
        j.d().mostradas.clear();
        // Right 11 with "A" gives "N" for the clerk, whose only row is 116, even after ADMIN
        // authorized. It gives "S" for the supervisor's own session, even after a refusal.
        QCOMPARE(VerificaAcesso(QStringLiteral("11"), QStringLiteral("A")), direito);
    }
};

TREVALIA_TEST_MAIN(TstAutorizacao)
#include "tst_autorizacao.moc"
