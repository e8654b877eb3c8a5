// Changing one's own password from the login window, and logging in with it afterwards.
#include "Teste.h"

#include "app/Application.h"
#include "app/FrmAlteraSenha.h"
#include "app/PedeSenh.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "common/uFuncoesPadrao.h"
#include "data/ConnectionString.h"
#include "workstation/MoPreVenda.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace trevalia;

// Each test gets a fresh copy of the model store, a fresh session and a newly started program with
// scripted dialogs, all made in init and torn down in cleanup. Only the model store is built once.
class TstSenha : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_modelo is built once. m_loja is copied from it before each test, so passwords changed by
    // one test never reach the next.
    QString m_modelo, m_loja;
    Inicio m_inicio;
    // Created in init and reset in cleanup. It records every message shown, which the tests read
    // through dlg().
    std::unique_ptr<DialogosDeTeste> m_dlg;
    // A QPointer, so it turns null when the window is destroyed. cleanup deletes it, which does
    // nothing when it is null.
    QPointer<TFormAlteraSenha> m_troca;

    // Two dereferences: first the unique_ptr, then DialogosDeTeste's own operator*.
    DialogosRoteirizados &dlg() { return **m_dlg; }

    // Each call opens its own connection to the store file, apart from the program's, and binds
    // every value as a string.
    void executa(const QString &sql, const QVariantMap &valores = {})
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::Query q(c);
        q.setSql(sql);
        for (auto it = valores.begin(); it != valores.end(); ++it)
            q.setString(it.key(), it.value().toString());
        q.execute();
    }

    // The user's scrambled passwords: his Senha row, then every copy in his Permissao rows.
    QStringList senhasGravadas(const QString &usuario)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::Query q(c);
        // union all keeps duplicates, so three equal copies give three entries. Both names are
        // bound to the same user.
        q.setSql(QStringLiteral("select dsSenha from Senha where dsNome = :N union all select "
                                "dsSenha from Permissao where dsNome = :M"));
        q.setString(QStringLiteral("N"), usuario);
        q.setString(QStringLiteral("M"), usuario);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.asString(QStringLiteral("dsSenha"));
        return r;
    }

    // Gives the stored form of a password, used both to seed rows and to compare with what was
    // written.
    static QString codifica(const QString &senha)
    {
        return CodificaSenha(senha, QStringLiteral("C"));
    }

    // The window gets the login window and is shown without waiting; m_troca keeps it so cleanup
    // can delete it.
    TFormAlteraSenha *abreTroca()
    {
        m_troca = new TFormAlteraSenha(m_inicio.login);
        m_troca->show();
        return m_troca;
    }

    // setText sends no key presses, so characters the fields refuse from the keyboard can still
    // land here.
    static void preenche(TFormAlteraSenha *t, const QString &usuario, const QString &atual,
                         const QString &nova, const QString &confirma)
    {
        t->CbxFun->setEditText(usuario);
        t->EdtAtual->setText(atual);
        t->EdtNova->setText(nova);
        t->EdtConfirma->setText(confirma);
    }

    // Logs in through the login window as the user does; answers whether the main window let
    // him in.
    bool entra(const QString &usuario, const QString &senha)
    {
        TFrmPedeSenha *login = m_inicio.login;
        login->editUsuario->setEditText(usuario);
        login->EditSenha->setText(senha);
        // Calls the same slot the OK button runs; an enabled main window is the sign that the
        // login succeeded.
        login->BtnOkClick();
        return m_inicio.principal->isEnabled();
    }

    // Reads the "figura" property of the three strength images and joins them with spaces, e.g.
    // "baixa branco branco" for four digits.
    static QString figuras(TFormAlteraSenha *t)
    {
        QStringList f;
        for (QLabel *l : {t->ImgForca1, t->ImgForca2, t->ImgForca3})
            f << l->property("figura").toString();
        return f.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_modelo = teste::criaLojaModelo(m_dir);
        // The program folder is the temporary directory, where init writes the connection to the
        // store copy.
        definePastaPrograma(m_dir.path());
    }

    void init()
    {
        // The session is reset so a user logged in by an earlier test does not carry over into the
        // checks of vcdUsuario.
        Sessao() = TSessao{};
        m_loja = m_dir.filePath(QStringLiteral("loja.db"));
        teste::copiaLoja(m_modelo, m_loja);
        teste::gravaConexao(m_dir.path(), m_loja);
        m_dlg = std::make_unique<DialogosDeTeste>();
        // Started after the store copy and its connection exist, so the program opens the fresh
        // copy.
        m_inicio = iniciaPrograma();
        QVERIFY(m_inicio.principal && m_inicio.login);
    }

    void cleanup()
    {
        // Clears any statement hook a failing test left behind before the program shuts down.
        data::Connection::setStatementHook({});
        delete m_troca;
        // Tests that log in set login to null, because the window is closed and destroyed then.
        if (m_inicio.login)
            m_inicio.login->close();
        teste::fechaPrograma(m_inicio.principal);
        m_inicio = {};
        m_dlg.reset();
    }

    // Only digits can be typed into the new password; a pasted letter gets through and is the
    // only way to the strong level.
    void strengthIndicator_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QString>("imagens");
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << ""
                               << "branco branco branco";
        // Four digits give "Fraca" and light the first image, and five reach "Média" on the
        // second. Only a letter mixed with digits reaches "Forte" on the third; letters alone stay
        // "Média".
        QTest::newRow("4 digits") << "1234"
                                  << ""
                                  << "1234"
                                  << "Fraca"
                                  << "baixa branco branco";
        QTest::newRow("5 digits") << "12345"
                                  << ""
                                  << "12345"
                                  << "Média"
                                  << "branco normal branco";
        // The letter is refused and beeps once; the other keys go in.
        QTest::newRow("letter typed is refused") << "12a345"
                                                 << ""
                                                 << "12345"
                                                 << "Média"
                                                 << "branco normal branco";
        QTest::newRow("pasted 12a45") << ""
                                      << "12a45"
                                      << "12a45"
                                      << "Forte"
                                      << "branco branco alta";
        QTest::newRow("pasted letters only") << ""
                                             << "abcde"
                                             << "abcde"
                                             << "Média"
                                             << "branco normal branco";
    }

    void strengthIndicator()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, colado);
        QFETCH(QString, texto);
        QFETCH(QString, nivel);
        QFETCH(QString, imagens);
        TFormAlteraSenha *t = abreTroca();
        int bipes = 0;
        // defineBipe returns the hook it replaces, so the counter is installed only while typing
        // and pasting.
        const Bipe anterior = defineBipe([&bipes] { ++bipes; });
        t->EdtNova->setFocus();
        QTest::keyClicks(t->EdtNova, digitado);
        if (!colado.isEmpty()) {
            QApplication::clipboard()->setText(colado);
            t->EdtNova->paste();
            if (t->EdtNova->text().isEmpty()) // a platform without a clipboard
                t->EdtNova->insert(colado);
        }
        // Put back before any comparison can return early, because the counting hook refers to the
        // local bipes.
        defineBipe(anterior);
        QCOMPARE(t->EdtNova->text(), texto);
        // Beeps equal the typed keys that were refused: "12a345" types 6 and keeps 5, giving one
        // beep. Pasted text adds its length to both sides, so pasting never beeps.
        QCOMPARE(bipes, int(digitado.size() - texto.size() + colado.size()));
        QCOMPARE(t->LblForca->text(), nivel);
        QCOMPARE(figuras(t), imagens);
        // The level text is set even though the label stays hidden.
        QVERIFY(t->LblForca->isHidden());
    }

    // The current password takes any character; confirmation only digits.
    void currentPasswordTakesLetters()
    {
        TFormAlteraSenha *t = abreTroca();
        t->EdtAtual->setFocus();
        QTest::keyClicks(t->EdtAtual, QStringLiteral("ab12"));
        t->EdtConfirma->setFocus();
        QTest::keyClicks(t->EdtConfirma, QStringLiteral("ab12"));
        QCOMPARE(t->EdtAtual->text(), QStringLiteral("ab12"));
        // The letters typed into the confirmation are dropped, leaving "12".
        QCOMPARE(t->EdtConfirma->text(), QStringLiteral("12"));
    }

    // The first check that fails speaks, the focus goes to its field, nothing is stored and the
    // window keeps what was typed.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("nova");
        QTest::addColumn<QString>("confirma");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("cdUsuario");
        // Every failure of user or current password gives this one message, as an information box
        // with no field focused.
        const QString negado = QStringLiteral("Acesso Negado!");
        const QString difere = QStringLiteral(
            "A nova senha difere da confirmação da senha ou não é uma senha válida!");
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << ""
                                       << "" << negado << ""
                                       << "";
        QTest::newRow("wrong current") << "ADMIN"
                                       << "9999"
                                       << "5678"
                                       << "5678" << negado << ""
                                       << "";
        // SEMDIREITO is given a Senha row with person 3 and password 1111, so the typed password
        // matches and the refusal does not come from it.
        QTest::newRow("user without rights") << "SEMDIREITO"
                                             << "1111"
                                             << "5678"
                                             << "5678" << negado << ""
                                             << "";
        // Once user and password pass, the session holds the user's code (1 for ADMIN, 2 for
        // CAIXA), even though saving then stops.
        QTest::newRow("new and confirmation blank") << "ADMIN"
                                                    << "1234"
                                                    << ""
                                                    << ""
                                                    << "Digite a nova senha!"
                                                    << "EdtNova"
                                                    << "1";
        QTest::newRow("confirmation blank") << "CAIXA"
                                            << "4321"
                                            << "5678"
                                            << ""
                                            << "Digite novamente a nova senha!"
                                            << "EdtConfirma"
                                            << "2";
        QTest::newRow("confirmation differs") << "ADMIN"
                                              << "1234"
                                              << "5678"
                                              << "5679" << difere << "EdtNova"
                                              << "1";
        // A confirmation that is a prefix of the new password still counts as different.
        QTest::newRow("confirmation is a prefix") << "ADMIN"
                                                  << "1234"
                                                  << "567890"
                                                  << "56789" << difere << "EdtNova"
                                                  << "1";
    }

    void checksInOrder()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, atual);
        QFETCH(QString, nova);
        QFETCH(QString, confirma);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        QFETCH(QString, cdUsuario);
        // Inserted on every row; init gives each row a fresh store copy, so the insert never
        // collides.
        executa(QStringLiteral("insert into Senha (dsNome, dsSenha, cdPessoa) values "
                               "('SEMDIREITO', :S, 3)"),
                {{QStringLiteral("S"), codifica(QStringLiteral("1111"))}});
        // Taken before the attempt, so any write would show in the comparison at the end.
        const QStringList antes = senhasGravadas(usuario);
        TFormAlteraSenha *t = abreTroca();
        QVERIFY(QTest::qWaitForWindowActive(t));
        preenche(t, usuario, atual, nova, confirma);
        // Focus starts on the current-password field, so landing on EdtNova or EdtConfirma shows
        // the check moved it.
        t->EdtAtual->setFocus();
        t->BtnSalvarClick();

        QCOMPARE(dlg().textos(), QStringList{mensagem});
        const MensagemMostrada &m = dlg().mostradas.first();
        if (campo.isEmpty()) {
            QCOMPARE(m.tipo, TipoMensagem::Informacao);
        } else {
            QCOMPARE(m.tipo, TipoMensagem::Aviso);
            QCOMPARE(m.titulo, QStringLiteral("Atenção"));
            // QTRY, because focus may move only after pending events are processed.
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), campo);
        }
        QCOMPARE(Sessao().vcdUsuario.texto(), cdUsuario);
        QCOMPARE(senhasGravadas(usuario), antes);
        QVERIFY(t->isVisible());
        QCOMPARE(t->EdtNova->text(), nova);
        QCOMPARE(t->EdtConfirma->text(), confirma);
    }

    // The whole way by keyboard: Tab from the password to the link, Enter opens the window,
    // Enter goes from field to field and on the button saves. The login then shows the user
    // and waits for the new password, which brings the user's rights; the old one is refused.
    void changedPasswordLogsInWithTheRights()
    {
        // A copy already out of step is brought in step too.
        executa(QStringLiteral("update Permissao set dsSenha = 'zz' where dsNome = 'ADMIN' and "
                               "nrTag = '11'"));
        // CAIXA's rows, kept to show the change touched only ADMIN.
        const QStringList caixa = senhasGravadas(QStringLiteral("CAIXA"));
        TFrmPedeSenha *login = m_inicio.login;
        QVERIFY(QTest::qWaitForWindowActive(login));
        login->EditSenha->setFocus();
        // Tab from the password field must land on the change-password link.
        QTest::keyClick(login->EditSenha, Qt::Key_Tab);
        QTRY_VERIFY(login->LblAlterar->hasFocus());

        bool salvou = false;
        // Set up before the Enter that opens the window. That window runs its own event loop, so
        // the keyClick that opens it returns only after it closes.
        teste_quandoAbrir([&](TFormAlteraSenha *t) {
            QVERIFY(QTest::qWaitForWindowActive(t));
            QTRY_VERIFY(t->CbxFun->hasFocus());
            QCOMPARE(t->LblNomeCliente->text(), PegaNomeEmpresa());
            QVERIFY(t->CbxFun->findText(QStringLiteral("ADMIN")) >= 0);
            // Enter in each field moves focus to the next. "admin" typed in lower case ends up as
            // "ADMIN" in the list.
            for (const auto &[campo, texto] :
                 {std::pair<QWidget *, QString>{t->CbxFun, QStringLiteral("admin")},
                  {t->EdtAtual, QStringLiteral("1234")},
                  {t->EdtNova, QStringLiteral("567890")},
                  {t->EdtConfirma, QStringLiteral("567890")}}) {
                QTRY_VERIFY(campo->hasFocus());
                QTest::keyClicks(QApplication::focusWidget(), texto);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            QTRY_VERIFY(t->BtnSalvar->hasFocus());
            QCOMPARE(t->CbxFun->currentText(), QStringLiteral("ADMIN"));
            QTest::keyClick(t->BtnSalvar, Qt::Key_Return);
            salvou = true;
        });
        QTest::keyClick(login->LblAlterar, Qt::Key_Return);
        // Proves the callback ran; if the window never came up, the test fails here.
        QVERIFY(salvou);
        QVERIFY2(dlg().mostradas.isEmpty(), qPrintable(dlg().textos().join(QLatin1Char('|'))));
        QVERIFY(m_troca.isNull() || !m_troca->isVisible());
        QCOMPARE(login->editUsuario->currentText(), QStringLiteral("ADMIN"));
        QTRY_VERIFY(login->EditSenha->hasFocus());
        // One Senha row and two Permissao rows, all in the new stored form, including the copy
        // that had been set to 'zz'.
        QCOMPARE(senhasGravadas(QStringLiteral("ADMIN")),
                 QStringList(3, codifica(QStringLiteral("567890"))));
        QCOMPARE(senhasGravadas(QStringLiteral("CAIXA")), caixa);

        QVERIFY(!entra(QStringLiteral("ADMIN"), QStringLiteral("1234")));
        QCOMPARE(dlg().textos(), QStringList{QStringLiteral("Acesso Negado!")});
        QVERIFY(entra(QStringLiteral("ADMIN"), QStringLiteral("567890")));
        m_inicio.login = nullptr; // closed and destroyed
        QCOMPARE(Sessao().vcdUsuario.texto(), QStringLiteral("1"));
        // The rights of user 1 come with the new password.
        QCOMPARE(VerificaAcesso(QStringLiteral("116"), QStringLiteral("A")), QStringLiteral("S"));
        QCOMPARE(VerificaAcesso(QStringLiteral("11"), QStringLiteral("E")), QStringLiteral("S"));
    }

    // Esc leaves without saving.
    void escapeLeavesWithoutSaving()
    {
        const QStringList antes = senhasGravadas(QStringLiteral("ADMIN"));
        TFormAlteraSenha *t = abreTroca();
        QVERIFY(QTest::qWaitForWindowActive(t));
        preenche(t, QStringLiteral("ADMIN"), QStringLiteral("1234"), QStringLiteral("5678"),
                 QStringLiteral("5678"));
        t->EdtConfirma->setFocus();
        // Esc from a filled form closes it, writes nothing and shows no message.
        QTest::keyClick(t->EdtConfirma, Qt::Key_Escape);
        QTRY_VERIFY(m_troca.isNull() || !m_troca->isVisible());
        QCOMPARE(senhasGravadas(QStringLiteral("ADMIN")), antes);
        QVERIFY(dlg().mostradas.isEmpty());
    }

    // A statement that fails, or an update that finds the password already changed by someone
    // else, stores nothing: the old password still logs in with the user's rights, and the
    // window stays with what was typed.
    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<bool>("trocadaPorOutro");
        QTest::addColumn<QString>("mensagem");
        // The hook acts on the first statement whose text starts with the given words, compared
        // without case. A failure of either update must leave every row as it was.
        QTest::newRow("update of Senha fails") << "update senha" << false << "disco cheio";
        QTest::newRow("update of Permissao fails") << "update Permissao" << false << "disco cheio";
        // When the transaction starts, another connection changes ADMIN's password, so the save
        // finds the current password no longer matches.
        QTest::newRow("changed meanwhile")
            << "BEGIN TRANSACTION" << true << "A senha atual está incorreta!";
    }

    void failureChangesNothing()
    {
        QFETCH(QString, falha);
        QFETCH(bool, trocadaPorOutro);
        QFETCH(QString, mensagem);
        const QString outra = codifica(QStringLiteral("999999"));
        // Captures by reference, and is removed right after the click while the captured locals
        // still live.
        data::Connection::setStatementHook([&](const QString &sql) {
            if (!sql.startsWith(falha, Qt::CaseInsensitive))
                return;
            if (!trocadaPorOutro)
                throw data::DbError(QStringLiteral("disco cheio"));
            // Uses a separate connection, as another workstation would.
            executa(QStringLiteral("update Senha set dsSenha = :S where dsNome = 'ADMIN'"),
                    {{QStringLiteral("S"), outra}});
        });
        const QStringList antes = senhasGravadas(QStringLiteral("ADMIN"));
        TFormAlteraSenha *t = abreTroca();
        preenche(t, QStringLiteral("ADMIN"), QStringLiteral("1234"), QStringLiteral("5678"),
                 QStringLiteral("5678"));
        t->BtnSalvarClick();
        data::Connection::setStatementHook({});

        QCOMPARE(dlg().textos(), QStringList{mensagem});
        QVERIFY(t->isVisible());
        QCOMPARE(t->EdtAtual->text(), QStringLiteral("1234"));
        QCOMPARE(t->EdtNova->text(), QStringLiteral("5678"));
        QStringList esperado = antes;
        // Only the Senha row, first in senhasGravadas, carries the other change; the Permissao
        // copies stay as they were because the save stopped.
        if (trocadaPorOutro)
            esperado[0] = outra; // only the other workstation's change
        QCOMPARE(senhasGravadas(QStringLiteral("ADMIN")), esperado);
        if (!trocadaPorOutro) {
            // The old password still logs in and keeps its rights.
            QVERIFY(entra(QStringLiteral("ADMIN"), QStringLiteral("1234")));
            m_inicio.login = nullptr;
            QCOMPARE(VerificaAcesso(QStringLiteral("11"), QStringLiteral("E")),
                     QStringLiteral("S"));
        }
    }

private:
    // Runs acao on the password window as soon as it is up, inside its own event loop.
    void teste_quandoAbrir(std::function<void(TFormAlteraSenha *)> acao, int tentativas = 300)
    {
        // Polls every 10 ms for the active modal widget to be the password window. Each miss
        // schedules one more try, up to 300 more, after which acao never runs; with this as
        // context, pending tries are dropped if the test object goes.
        QTimer::singleShot(10, this, [this, acao, tentativas] {
            if (auto *d = qobject_cast<TFormAlteraSenha *>(QApplication::activeModalWidget())) {
                m_troca = d;
                // Stored in m_troca so cleanup deletes it. acao runs inside the window's event
                // loop while the keyClick that opened it is still waiting.
                acao(d);
                return;
            }
            if (tentativas > 0)
                teste_quandoAbrir(acao, tentativas - 1);
        });
    }
};

TREVALIA_TEST_MAIN(TstSenha)
#include "tst_senha.moc"
