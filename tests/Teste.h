#pragma once

#include "app/Aplicacao.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace teste {

// The demo store is made once per test program and copied fresh for every test: building it
// takes longer than the tests that use it.
inline QString criaLojaModelo(const QTemporaryDir &dir)
{
    const QString modelo = dir.filePath(QStringLiteral("modelo.db"));
    trevalia::loja::lojaDemo(modelo);
    return modelo;
}

// A fresh copy of a store file, companions removed first.
inline void copiaLoja(const QString &de, const QString &para)
{
    for (const char *s : {"", "-wal", "-shm"})
        QFile::remove(para + QLatin1String(s));
    if (!QFile::copy(de, para))
        qFatal("cannot copy the store");
}

// ConfSQL.ini in pasta pointing at the store file, enciphered as the program keeps it.
inline void gravaConexao(const QString &pasta, const QString &loja)
{
    QSettings ini(QDir(pasta).filePath(QStringLiteral("ConfSQL.ini")), QSettings::IniFormat);
    ini.setValue(
        QStringLiteral("BD/Path"),
        trevalia::Criptografa(QStringLiteral("C"), data::ConnectionString::sqliteFor(loja)));
    ini.sync();
}

// Ends a test's program: the main window without the exit question, then the data module.
inline void fechaPrograma(trevalia::TFrmPrincipalPreVenda *principal)
{
    if (principal)
        principal->encerraSemPerguntar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete trevalia::DModulo();
}

// Keys as a person types them go to whatever holds the focus. noFoco says whether the focus is
// in the field (a combo box holds it for its line edit); esperaFoco waits for it to get there.
inline bool noFoco(QWidget *campo)
{
    QWidget *f = QApplication::focusWidget();
    return f && campo && (f == campo || campo->isAncestorOf(f) || f->focusProxy() == campo);
}
inline bool esperaFoco(QWidget *campo)
{
    return QTest::qWaitFor([campo] { return noFoco(campo); });
}
inline void digitaNoFoco(const QString &texto)
{
    QTest::keyClicks(QApplication::focusWidget(), texto);
}
inline void teclaNoFoco(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), tecla, mod);
}

} // namespace teste

// Like QTEST_MAIN, with the program's own application object, so handlers that let an error
// escape reach the default error box as in the real program.
#define TREVALIA_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        trevalia::Aplicacao app(argc, argv);                                                       \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
