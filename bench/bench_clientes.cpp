// The customer box at a real store's size: the operation switch (which reloads the people list)
// and finding a customer by typing the name, on the real window against a generated store.
// Usage: bench_clientes [STORE_FILE]  (an existing file is used as it is; otherwise one is
// generated with 200,000 products, 100,000 customers and 50,000 sales)

#include "app/Application.h"
#include "app/PedeSenh.h"
#include "bench/Bancada.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

using namespace trevalia;

namespace {

QTextStream out(stdout);

struct Medida
{
    double mediana, maximo;
};

Medida mede(int rodadas, const std::function<void(int)> &passo)
{
    std::vector<double> ms;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        passo(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void mostra(const QString &nome, const Medida &m)
{
    out << nome.leftJustified(52) << " mediana " << QString::number(m.mediana, 'f', 2)
        << " ms, máximo " << QString::number(m.maximo, 'f', 2) << " ms\n";
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString loja = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        loja = bancada::lojaDeMedicao(loja, dir, out, 200000, 100000, 50000);
        bancada::apontaPrograma(dir, loja);

        DialogosDeTeste dialogos; // Garantia S asks customer or supplier: the default is Sim
        QElapsedTimer inicio;
        inicio.start();
        Inicio janelas = iniciaPrograma();
        if (!janelas.principal || !janelas.login)
            throw std::runtime_error("a janela principal não abriu");
        out << "início do programa (lista de clientes lida uma vez): " << inicio.elapsed()
            << " ms\n";
        TFrmPrincipalPreVenda *w = janelas.principal;
        janelas.login->editUsuario->setEditText(QStringLiteral("ADMIN"));
        janelas.login->EditSenha->setText(QStringLiteral("1234"));
        janelas.login->BtnOkClick();
        QApplication::processEvents();
        if (!dialogos->mostradas.isEmpty())
            throw std::runtime_error(dialogos->mostradas.first().texto.toStdString());
        out << "pessoas na lista de Devolução: " << w->listaPessoas()->tamanho() << "\n";
        // Every switch reads its operation's list: first each operation once, then the switches
        // as the counter makes them all day.
        for (int op : {1, 2, 3, 4, 0}) {
            QElapsedTimer t;
            t.start();
            w->RgOpcoes->setItemIndex(op);
            out << "primeira troca para a operação " << op << ": " << t.elapsed() << " ms ("
                << w->listaPessoas()->tamanho() << " pessoas)\n";
        }
        const int ciclo[] = {1, 0, 3, 4, 2, 0};
        mostra(QStringLiteral("troca de operação (F2/F1/F8/.../F7/F1)"),
               mede(60, [&](int i) { w->RgOpcoes->setItemIndex(ciclo[i % 6]); }));
        // Each switch on its own: the same list (F2 <-> F1) or another one (F1 -> F8).
        for (int de = 0; de < 5; ++de)
            for (int para = 0; para < 5; ++para)
                if (de != para) {
                    std::vector<double> ms;
                    for (int k = 0; k < 5; ++k) {
                        w->RgOpcoes->setItemIndex(de);
                        QElapsedTimer t;
                        t.start();
                        w->RgOpcoes->setItemIndex(para);
                        ms.push_back(t.nsecsElapsed() / 1e6);
                    }
                    std::sort(ms.begin(), ms.end());
                    out << "  " << de << " -> " << para << ": " << QString::number(ms[2], 'f', 1)
                        << " ms\n";
                }
        mostra(QStringLiteral("CarregaClientes sozinho, Devolução"),
               mede(30, [&](int) { w->CarregaClientes(); }));
        mostra(QStringLiteral("Limpar_Tela"), mede(30, [&](int) { w->Limpar_Tela(); }));

        // Typing a name: the completer's matches for the typed start, and the code found for a
        // whole name.
        w->RgOpcoes->setItemIndex(3);
        const ListaPessoas *lista = w->listaPessoas();
        const QString alvo = lista->pessoa(lista->tamanho() * 3 / 4).nome;
        QCompleter *completa = w->CbxCliente->completer();
        int achados = 0;
        mostra(QStringLiteral("completar '") + alvo.left(8) + QStringLiteral("'"),
               mede(30, [&](int i) {
                   completa->setCompletionPrefix(i % 2 ? alvo.left(8) : alvo.left(7));
                   achados = completa->completionCount();
               }));
        out << "  (" << achados << " nomes começam assim)\n";
        mostra(QStringLiteral("nome inteiro digitado -> código"),
               mede(30, [&](int i) { w->CbxCliente->setEditText(i % 2 ? alvo : alvo.left(5)); }));
        out << "  código encontrado: " << w->EdtCdCliente->text() << "\n";
        out.flush();
        w->encerraSemPerguntar();
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_clientes: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
