#pragma once
// The workstation started for real on a copy of the demo store, logged in as ADMIN, with every
// box answered by script. Shared by the tests of the main window's header and keys.

#include "app/Application.h"
#include "app/PedeSenh.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace trevalia::teste {

class JanelaDeTeste
{
public:
    QTemporaryDir dir;
    QString modelo, loja;
    TFrmPrincipalPreVenda *w = nullptr;
    std::unique_ptr<DialogosDeTeste> dlg;

    // Once per test program.
    void preparaModelo()
    {
        modelo = ::teste::criaLojaModelo(dir);
        definePastaPrograma(dir.path());
    }

    // A fresh store; preparo runs on it before the program starts.
    void abre(const QStringList &preparo = {})
    {
        Sessao() = TSessao{};
        loja = dir.filePath(QStringLiteral("loja.db"));
        ::teste::copiaLoja(modelo, loja);
        ::teste::gravaConexao(dir.path(), loja);
        for (const QString &sql : preparo)
            executa(sql);
        dlg = std::make_unique<DialogosDeTeste>();
        Inicio inicio = iniciaPrograma();
        QVERIFY(inicio.principal && inicio.login);
        w = inicio.principal;
        inicio.login->editUsuario->setEditText(QStringLiteral("ADMIN"));
        inicio.login->EditSenha->setText(QStringLiteral("1234"));
        inicio.login->BtnOkClick();
        QTRY_VERIFY(w->isEnabled());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
        (*dlg)->mostradas.clear();
    }

    void fecha()
    {
        data::Connection::setStatementHook({});
        ::teste::fechaPrograma(w);
        w = nullptr;
        dlg.reset();
    }

    void executa(const QString &sql)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(loja));
        c.open();
        data::Query q(c);
        q.setSql(sql);
        q.execute();
    }

    DialogosRoteirizados &d() { return **dlg; }
    QStringList textos() { return d().textos(); }

    // Types a number into the document field and leaves it, as the user does with Tab.
    void digitaLancamento(const QString &numero)
    {
        w->EdtLancto->setFocus();
        QTRY_VERIFY(w->EdtLancto->hasFocus());
        w->EdtLancto->setText(numero);
        w->EdtObs->setFocus();
        QCoreApplication::processEvents();
    }
};

// Runs acao on the modal dialog of type T as soon as it is up (the test's code runs inside the
// dialog's own event loop).
template <typename T> void quandoAbrir(std::function<void(T *)> acao, int tentativas = 300)
{
    QTimer::singleShot(10, [acao, tentativas] {
        // Shown and active: under a window manager the activation (what the dialog does on
        // being focused) comes a moment after the dialog is shown.
        auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
        if (d && (QApplication::activeWindow() == d || tentativas == 0)) {
            acao(d);
            return;
        }
        if (tentativas > 0)
            quandoAbrir<T>(acao, tentativas - 1);
    });
}

} // namespace trevalia::teste
