// Window activation: it runs when a window becomes the program's focused window coming from
// another window of the program, never when coming back from a box or modal dialog the window
// showed itself. Runs offscreen and, in the real-window suite, under a window manager, where the
// window manager (not the test) gives the focus back after a box closes.
#include "Teste.h"

#include "common/Ativacao.h"
#include "common/Dialogos.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

using namespace trevalia;

namespace {

// A window that counts its activations and has a field to type in.
struct Janela
{
    explicit Janela(const QString &nome)
    {
        w.setObjectName(nome);
        w.setWindowTitle(nome);
        campo = new QLineEdit(&w);
        auto *l = new QVBoxLayout(&w);
        l->addWidget(campo);
        w.resize(300, 120);
        aoAtivar(&w, [this] { ++ativacoes; });
    }
    QWidget w;
    QLineEdit *campo;
    int ativacoes = 0;
};

void ativa(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Presses a key on whatever has the focus once the modal window is up, as a person would.
void respondeQuandoAparecer(int tecla)
{
    auto *tentativa = new QTimer(qApp);
    tentativa->setInterval(20);
    QObject::connect(tentativa, &QTimer::timeout, qApp, [tentativa, tecla] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isActiveWindow())
            return;
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
        QTest::keyClick(foco, Qt::Key(tecla));
        tentativa->deleteLater();
    });
    tentativa->start();
}

// Back to the window after a box: under a window manager the focus comes back by itself;
// offscreen nobody does it, so the test does what the window manager would.
void voltaPara(QWidget *w)
{
    if (!QTest::qWaitForWindowActive(w, 1000))
        w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::qWait(50); // let any activation queued behind the focus change run
}

} // namespace

class TstAtivacao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { defineDialogos(nullptr); } // real boxes: they must be windows here

    void primeiraExibicaoAtiva()
    {
        Janela a(QStringLiteral("A"));
        ativa(&a.w);
        QCOMPARE(a.ativacoes, 1);
    }

    // Boxes of every kind the window shows itself: closing them does not activate it.
    void caixaDaPropriaJanela_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("message box") << 0;
        QTest::newRow("yes/no question") << 1;
        QTest::newRow("input box") << 2;
    }
    void caixaDaPropriaJanela()
    {
        QFETCH(int, tipo);
        Janela a(QStringLiteral("A"));
        ativa(&a.w);
        a.campo->setFocus();
        QTest::keyClicks(a.campo, QStringLiteral("12"));
        respondeQuandoAparecer(tipo == 1 ? Qt::Key_N : Qt::Key_Escape);
        if (tipo == 0)
            Avisa(QStringLiteral("Aviso"));
        else if (tipo == 1)
            Confirma(QStringLiteral("Pergunta?"));
        else
            InputBox(QStringLiteral("Título"), QStringLiteral("Número"), QString());
        voltaPara(&a.w);
        QCOMPARE(a.ativacoes, 1);
        // What the user was typing is where he left it.
        QCOMPARE(a.campo->text(), QStringLiteral("12"));
        QTRY_COMPARE(QApplication::focusWidget(), a.campo);
    }

    // A modal dialog of the window, which shows a box of its own: the dialog is activated once
    // when it comes up, not again after its box; the window not at all when it closes.
    void dialogoModalComCaixa()
    {
        Janela a(QStringLiteral("A"));
        ativa(&a.w);
        QDialog dialogo(&a.w);
        dialogo.setObjectName(QStringLiteral("Dialogo"));
        int ativacoesDialogo = 0;
        aoAtivar(&dialogo, [&] { ++ativacoesDialogo; });
        QTimer::singleShot(0, &dialogo, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialogo));
            respondeQuandoAparecer(Qt::Key_Return);
            Avisa(QStringLiteral("Senha inválida"));
            voltaPara(&dialogo);
            dialogo.accept();
        });
        dialogo.exec();
        voltaPara(&a.w);
        QCOMPARE(ativacoesDialogo, 1);
        QCOMPARE(a.ativacoes, 1);
    }

    // Coming back from another window of the program is an activation; coming back from
    // another window that was closed (a login, a preview) too.
    void outraJanelaDoPrograma()
    {
        Janela a(QStringLiteral("A"));
        Janela b(QStringLiteral("B"));
        ativa(&a.w);
        ativa(&b.w);
        QCOMPARE(b.ativacoes, 1);
        ativa(&a.w);
        QCOMPARE(a.ativacoes, 2);
        b.w.close();
        voltaPara(&a.w);
        QCOMPARE(a.ativacoes, 2); // already the focused window: nothing new
        auto *c = new Janela(QStringLiteral("C"));
        ativa(&c->w);
        delete c; // closed and gone, as the login is after a successful login
        voltaPara(&a.w);
        QCOMPARE(a.ativacoes, 3);
    }

    // A disabled window cannot be worked in: focusing it is no activation, and going back to the
    // window that disabled it is no activation of that one either (the login keeps its count of
    // attempts when the user clicks the disabled main window and comes back).
    void janelaDesabilitada()
    {
        Janela principal(QStringLiteral("Principal"));
        Janela login(QStringLiteral("Login"));
        ativa(&principal.w);
        ativa(&login.w);
        principal.w.setEnabled(false);
        principal.w.activateWindow();
        QTest::qWait(100);
        ativa(&login.w);
        QCOMPARE(login.ativacoes, 1);
        QCOMPARE(principal.ativacoes, 1);
    }
};

TREVALIA_TEST_MAIN(TstAtivacao)
#include "tst_ativacao.moc"
