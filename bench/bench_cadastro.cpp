// The customer register at a real store's size: the first "%" listing, a keystroke in each
// search field, moving to another customer on the data page and the list's memory, beside the
// same statements run directly.
// Usage: bench_cadastro [STORE_FILE]  (an existing file is used as it is; otherwise one is
// generated with 100,000 customers)

#include "app/Application.h"
#include "app/PedeSenh.h"
#include "bench/Bancada.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "customers/CdCliente.h"
#include "customers/ConsultaClientes.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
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

void mostra(const QString &nome, const Medida &m, double limite = 0)
{
    out << nome.leftJustified(58) << " mediana " << QString::number(m.mediana, 'f', 2)
        << " ms, máximo " << QString::number(m.maximo, 'f', 2) << " ms";
    if (limite > 0)
        out << (m.maximo <= limite ? "  (ok, alvo " : "  (ACIMA do alvo ")
            << QString::number(limite, 'f', 0) << " ms)";
    out << "\n";
    out.flush();
}

// The program's own memory: the store's pages the system maps into it are the system's file
// cache, shared and given back under pressure, and are not counted.
double memoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("RssAnon:"))
            return l.mid(8).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The statement alone, read whole, as the list did before it read keys only.
double direto(data::Connection &c, const ComandoSql &cmd, int *linhas = nullptr)
{
    QElapsedTimer t;
    t.start();
    data::Query q(c);
    q.setSql(cmd.sql);
    for (const auto &[nome, valor] : cmd.parametros)
        q.setValue(nome, valor);
    q.open();
    if (linhas)
        *linhas = q.recordCount();
    return t.nsecsElapsed() / 1e6;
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
        loja = bancada::lojaDeMedicao(loja, dir, out, 2000, 100000, 2000);
        bancada::apontaPrograma(dir, loja);

        DialogosDeTeste dialogos;
        Inicio janelas;
        TFrmPrincipalPreVenda *w = bancada::entraComoAdmin(janelas);
        const double memoriaAntes = memoriaMb();

        // Opening: creation and the activation's "%" listing, up to the first screen drawn.
        QElapsedTimer t;
        t.start();
        w->Cadastrodeclientes1->trigger();
        TFrmCdCliente *c = TFrmCdCliente::aberto();
        if (!c)
            throw std::runtime_error("o cadastro não abriu");
        c->FormActivate();
        c->DBGrid1->viewport()->repaint();
        out << "abrir o cadastro até a primeira tela de \"%\": " << QString::number(t.elapsed())
            << " ms\n";

        // A keystroke: the search runs and the grid draws its first screen. The rest of a long
        // list's keys (and so its count) is read right after, measured apart.
        auto tecla = [c](const QString &texto) {
            c->EdtConsulta->setText(texto);
            c->DBGrid1->viewport()->repaint();
        };
        auto resto = [c] {
            QElapsedTimer u;
            u.start();
            c->ADOQryConsulta->terminaLeitura();
            return u.nsecsElapsed() / 1e6;
        };
        out << "  resto das chaves: " << QString::number(resto(), 'f', 1) << " ms ("
            << c->LblListados->text() << ")\n";
        {
            std::vector<double> ms, restos;
            for (int i = 0; i < 15; ++i) {
                tecla(QStringLiteral("ZZZZ"));
                QElapsedTimer u;
                u.start();
                tecla(QStringLiteral("%"));
                ms.push_back(u.nsecsElapsed() / 1e6);
                restos.push_back(resto());
            }
            std::sort(ms.begin(), ms.end());
            std::sort(restos.begin(), restos.end());
            mostra(QStringLiteral("\"%\" de novo, primeira tela desenhada"),
                   {ms[ms.size() / 2], ms.back()}, 100);
            mostra(QStringLiteral("  e o resto das chaves (contagem)"),
                   {restos[restos.size() / 2], restos.back()});
        }
        // Scrolling the whole "%" list page by page, and the memory the list takes (before any
        // statement is read whole here).
        c->ativaPagina(c->TBSheetMdCadastroConsulta);
        QApplication::processEvents(); // the grid learns its height and its scroll range
        QScrollBar *barra = c->DBGrid1->verticalScrollBar();
        QElapsedTimer rolagem;
        rolagem.start();
        int telas = 0;
        for (int v = 0; v <= barra->maximum(); v += qMax(1, barra->pageStep()) * 10, ++telas) {
            barra->setValue(v);
            c->DBGrid1->viewport()->repaint();
        }
        out << "rolar a lista inteira (" << telas << " telas): " << rolagem.elapsed()
            << " ms; linhas em memória " << c->ADOQryConsulta->linhasEmMemoria() << "\n";
        out << "memória da lista: " << QString::number(memoriaMb() - memoriaAntes, 'f', 1)
            << " MB acima do programa aberto (alvo < 100 MB)\n";

        data::Connection &conexao = DModulo()->Conexao;
        FiltroClientes todos;
        todos.texto = QStringLiteral("%");
        int linhas = 0;
        out << "  direto: chaves de \"%\" "
            << QString::number(direto(conexao, montaConsultaClientes(todos, true), &linhas), 'f', 1)
            << " ms (" << linhas << " linhas); todas as colunas "
            << QString::number(direto(conexao, montaConsultaClientes(todos, false)), 'f', 1)
            << " ms\n";

        struct Modo
        {
            int campo;
            QStringList teclas;
            double alvo;
            const char *nota = ""; // told apart from another row of the same field
        };
        const Modo modos[] = {
            {ccNome, {"M", "MA", "MAR", "MARI", "MARIA", "MARIA ", "MARIA S"}, 50},
            // Names typed in lower case with their accents, one beginning with an accented
            // letter: the name index must serve them as it serves "MARIA".
            {ccNome,
             {"j", "jo", "joã", "joão", "joão ", "joão c", "joão conceição"},
             50,
             ", minúsculas acentuadas"},
            {ccNome,
             {"â", "ân", "âng", "ângela", "ângela f", "ângela falcão"},
             50,
             ", letra inicial acentuada"},
            {ccRazao, {"M", "MA", "MAT", "MATE", "MATER"}, 50},
            {ccApelido, {"A", "AP", "APE", "APELIDO 1", "APELIDO 12"}, 50},
            {ccCodigo, {"1", "12", "123", "1234"}, 100},
            {ccEndereco, {"R", "RU", "RUA", "RUA D", "RUA DA"}, 100},
            {ccBairro, {"S", "SI", "SIQ", "SIQU"}, 100},
            {ccTelefone, {"7", "79", "799", "7998", "79981"}, 100},
            {ccCnpj, {"1", "12", "123", "1234"}, 100},
            {ccCpf, {"1", "12", "123", "1234"}, 100},
            {ccCidade, {"A", "AR", "ARA", "LAG", "SAL"}, 100},
            {ccRegiao, {"C", "CE", "Z", "ZO", "ZONA S"}, 100},
            {ccEstado, {"S", "SE", "B", "BA"}, 100},
            {ccVendedor, {"1", "2", "3", "12"}, 100},
            {ccEmail, {"c", "cl", "cli", "clie", "cliente1"}, 100},
        };
        for (const Modo &m : modos) {
            c->CmbConsulta->setCurrentIndex(m.campo);
            c->CmbConsultaClick();
            std::vector<double> ms, restos;
            for (int i = 0; i < int(m.teclas.size()) * 3; ++i) {
                QElapsedTimer u;
                u.start();
                tecla(m.teclas[i % m.teclas.size()]);
                ms.push_back(u.nsecsElapsed() / 1e6);
                if (!c->ADOQryConsulta->completa())
                    restos.push_back(resto());
            }
            std::sort(ms.begin(), ms.end());
            mostra(QStringLiteral("tecla em \"%1\"%2")
                       .arg(c->CmbConsulta->currentText(), QString::fromUtf8(m.nota)),
                   {ms[ms.size() / 2], ms.back()}, m.alvo);
            if (!restos.empty()) {
                std::sort(restos.begin(), restos.end());
                mostra(QStringLiteral("  e o resto das chaves (%1 vezes)").arg(restos.size()),
                       {restos[restos.size() / 2], restos.back()});
            }
            FiltroClientes f;
            f.campo = m.campo;
            f.texto = m.teclas.first();
            out << "  direto, \"" << f.texto << "\": chaves "
                << QString::number(direto(conexao, montaConsultaClientes(f, true), &linhas), 'f', 1)
                << " ms (" << linhas << " linhas); todas as colunas "
                << QString::number(direto(conexao, montaConsultaClientes(f, false)), 'f', 1)
                << " ms\n";
        }

        // Another customer on the data page, anywhere in the list.
        c->CmbConsulta->setCurrentIndex(ccNome);
        c->CmbConsultaClick();
        tecla(QStringLiteral("%"));
        resto();
        const int n = c->ADOQryConsulta->recordCount();
        c->DBGrid1DblClick();
        mostra(QStringLiteral("outro cliente na página de dados"),
               mede(60,
                    [&](int i) {
                        c->ADOQryConsulta->setRecNo(int((qint64(i) * 7919 * 1009) % n));
                        c->MostraCliente();
                    }),
               30);
        mostra(QStringLiteral("Próximo na página de dados"),
               mede(60, [&](int) { c->BtnMdProximoClick(); }), 30);

        out.flush();
        delete c;
        w->encerraSemPerguntar();
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_cadastro: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
