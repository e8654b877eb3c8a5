#pragma once
// What every benchmark does before it measures: find or generate the store, point the program at
// it, start the program and log in.

#include "app/Application.h"
#include "app/PedeSenh.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <stdexcept>

namespace bancada {

// The store given on the command line when it exists; otherwise one generated with the given
// sizes (in `dir` when no file was named), so a run can reuse a store made earlier.
inline QString lojaDeMedicao(QString loja, const QTemporaryDir &dir, QTextStream &out, int produtos,
                             int clientes, int vendas)
{
    if (!loja.isEmpty() && QFile::exists(loja))
        return loja;
    if (loja.isEmpty())
        loja = dir.filePath(QStringLiteral("bench.db"));
    QElapsedTimer t;
    t.start();
    trevalia::loja::geraLoja(loja, produtos, clientes, vendas, 1);
    out << "loja gerada em " << QString::number(t.elapsed() / 1000.0, 'f', 1) << " s\n";
    return loja;
}

// The program reads its connection from ConfSQL.ini in its own folder: `dir` plays that folder.
inline void apontaPrograma(const QTemporaryDir &dir, const QString &loja)
{
    trevalia::definePastaPrograma(dir.path());
    QSettings ini(dir.filePath(QStringLiteral("ConfSQL.ini")), QSettings::IniFormat);
    ini.setValue(
        QStringLiteral("BD/Path"),
        trevalia::Criptografa(QStringLiteral("C"), ::data::ConnectionString::sqliteFor(loja)));
    ini.sync();
}

// Starts the program on the store `apontaPrograma` named and logs in as the demo supervisor.
inline trevalia::TFrmPrincipalPreVenda *entraComoAdmin(trevalia::Inicio &janelas)
{
    janelas = trevalia::iniciaPrograma();
    if (!janelas.principal || !janelas.login)
        throw std::runtime_error("a janela principal não abriu");
    janelas.login->editUsuario->setEditText(QStringLiteral("ADMIN"));
    janelas.login->EditSenha->setText(QStringLiteral("1234"));
    janelas.login->BtnOkClick();
    // The start-up lists keep arriving after the login; a measurement starts once they are in.
    janelas.principal->aguardaPreCarga();
    QApplication::processEvents();
    return janelas.principal;
}

} // namespace bancada
