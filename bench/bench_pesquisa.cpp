// Product search and item entry on a store of benchmark size, measured as the employee meets
// them: from a keystroke in the search field to the grid holding the new result, per search
// mode; the same statements run directly on the store, to see what the program adds; the
// memory of the product name list; and adding an item to the grid.
// Usage: bench_pesquisa [STORE_FILE]  (default: a store generated in a temporary folder)

#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "data/ConnectionString.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"
#include "workstation/ProcedureConsulta.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

using namespace trevalia;

namespace {

constexpr int kRodadas = 15;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Bytes in use on the heap, large blocks (mapped apart by malloc) included.
size_t heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// CPU time of this thread: on a shared, busy machine it shows the cost without the waits.
double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QString ms(double v)
{
    return QString::number(v, 'f', 2);
}

// The statements the embedded search runs for these parameters, stepped directly on the store
// with the same page size: what any program would have to pay. grade: up to the first page;
// contagem: the count of a search of more than a page, which comes after the grid.
struct Crua
{
    double grade = 0, contagem = 0, cpuGrade = 0;
};

Crua cruaMs(sqlite3 *db, const SqlConsultaEmbutida &sql)
{
    Crua r;
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    if (sql.contagem.isEmpty())
        return r;
    const auto roda = [db](const QString &texto, const QVariantList &valores, int colunas) {
        sqlite3_stmt *st = nullptr;
        const QByteArray s = texto.toUtf8();
        sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr);
        const int n = std::min<int>(sqlite3_bind_parameter_count(st), int(valores.size()));
        for (int i = 0; i < n; ++i) {
            const QVariant &v = valores.at(i);
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        qint64 linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < colunas; ++c)
                sqlite3_column_text(st, c);
            linhas += colunas == 1 ? sqlite3_column_int64(st, 0) : 1;
        }
        sqlite3_finalize(st);
        return linhas;
    };
    // Pages in order up to the first page; then, apart, the count of what was not read whole.
    const auto paginas = [&] {
        std::vector<const QVariantList *> porContar;
        qint64 faltam = ResultadoConsulta::kPagina;
        for (const QVariantList &v : sql.valores) {
            if (faltam == 0) {
                porContar.push_back(&v);
                continue;
            }
            QVariantList p = v;
            p << faltam << qint64(0);
            const qint64 lidas = roda(sql.pagina, p, 22);
            if (lidas == faltam)
                porContar.push_back(&v);
            faltam -= lidas;
        }
        r.grade = t.nsecsElapsed() / 1e6;
        r.cpuGrade = cpuMs() - cpu0;
        if (faltam > 0)
            return r;
        QElapsedTimer c;
        c.start();
        for (const QVariantList *v : porContar)
            roda(sql.contagem, *v, 1);
        r.contagem = c.nsecsElapsed() / 1e6;
        return r;
    };
    // A search narrowed by the text index: counted first, then by key or by page.
    bool porChaves = !sql.chaves.isEmpty();
    if (sql.limiteChaves >= 0) {
        porChaves = roda(sql.contagemBruta, sql.valores.first(), 1) <= sql.limiteChaves;
        if (!porChaves)
            return paginas();
    }
    if (porChaves) {
        // One pass for the keys, then the shown rows by key.
        sqlite3_stmt *st = nullptr;
        QByteArray s = sql.chaves.toUtf8();
        sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr);
        const QVariantList &v = sql.valores.first();
        for (int i = 0; i < std::min<int>(sqlite3_bind_parameter_count(st), int(v.size())); ++i) {
            const QByteArray b = v.at(i).toString().toUtf8();
            if (v.at(i).typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, v.at(i).toLongLong());
            else
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        std::vector<std::pair<qint64, qint64>> chaves;
        const int k = sqlite3_column_count(st) - 2;
        while (sqlite3_step(st) == SQLITE_ROW)
            chaves.emplace_back(sqlite3_column_int64(st, k),
                                sqlite3_column_type(st, k + 1) == SQLITE_NULL
                                    ? -1
                                    : sqlite3_column_int64(st, k + 1));
        sqlite3_finalize(st);
        if (sql.limiteChaves < 0 && chaves.size() > 16000) // many: paged, counted after
            return paginas();
        sqlite3_stmt *cat = nullptr, *pro = nullptr;
        s = sql.linhaCatalogo.toUtf8();
        sqlite3_prepare_v2(db, s.constData(), int(s.size()), &cat, nullptr);
        s = sql.linhaPromocao.toUtf8();
        sqlite3_prepare_v2(db, s.constData(), int(s.size()), &pro, nullptr);
        for (size_t i = 0; i < chaves.size() && i < size_t(ResultadoConsulta::kPagina); ++i) {
            sqlite3_stmt *l = chaves[i].second < 0 ? cat : pro;
            sqlite3_reset(l);
            sqlite3_bind_int64(l, 1, chaves[i].first);
            if (chaves[i].second >= 0)
                sqlite3_bind_int64(l, 2, chaves[i].second);
            if (sqlite3_step(l) == SQLITE_ROW)
                for (int c = 0; c < 22; ++c)
                    sqlite3_column_text(l, c);
        }
        sqlite3_finalize(cat);
        sqlite3_finalize(pro);
        r.grade = t.nsecsElapsed() / 1e6;
        r.cpuGrade = cpuMs() - cpu0;
        return r;
    }
    return paginas();
}

struct Modo
{
    const char *nome;
    int modo;
    const char *texto;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString loja =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("bench.db"));
    try {
        if (argc <= 1) {
            QElapsedTimer t;
            t.start();
            loja::geraLoja(loja, 200000, 100000, 50000, 1);
            out << "loja gerada: 200000 produtos em " << ms(t.elapsed() / 1000.0) << " s\n";
            out.flush();
        }
        definePastaPrograma(dir.path());
        {
            QSettings ini(dir.filePath(QStringLiteral("ConfSQL.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("BD/Path"),
                         Criptografa(QStringLiteral("C"), data::ConnectionString::sqliteFor(loja)));
        }
        DialogosDeTeste caixas; // answers the boxes of the operation switch and of mode 5
        defineDModulo(new TDModulo(qApp));
        {
            // The list alone: a window that only connects, then loads it.
            TFrmPrincipalPreVenda so;
            so.ConectaBanco();
            const size_t h0 = heapBytes();
            QElapsedTimer t;
            t.start();
            so.CarregaProdutos();
            out << "CarregaProdutos numa janela vazia: " << ms(t.nsecsElapsed() / 1e6)
                << " ms; a lista ocupa " << ms((double(heapBytes()) - double(h0)) / 1048576.0)
                << " MB\n";
            out.flush();
        }
        auto *w = new TFrmPrincipalPreVenda;
        const size_t heapAntes = heapBytes();
        QElapsedTimer tCria;
        tCria.start();
        if (!w->cria())
            throw std::runtime_error("a loja não abriu");
        out << "criação da janela (com CarregaProdutos e a primeira busca): "
            << ms(tCria.nsecsElapsed() / 1e6) << " ms\n";
        w->show();
        QCoreApplication::processEvents();
        w->RgOpcoes->setItemIndex(2); // catalogue
        QCoreApplication::processEvents();

        // ---- CarregaProdutos: time and memory of the list of 200,000 products. The heap
        // growth over the whole window creation is an upper bound for the list.
        {
            const double mb = (double(heapBytes()) - double(heapAntes)) / 1048576.0;
            std::vector<double> tempos;
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer t;
                t.start();
                w->CarregaProdutos();
                tempos.push_back(t.nsecsElapsed() / 1e6);
            }
            QElapsedTimer t;
            t.start();
            qint64 achados = 0;
            for (qint64 cd = 1; cd <= 200000; ++cd)
                achados += w->nomeProduto(cd).isEmpty() ? 0 : 1;
            out << "CarregaProdutos: mediana " << ms(mediana(tempos))
                << " ms; memória da criação inteira da janela (a lista incluída) " << ms(mb)
                << " MB; 200000 nomes por código em " << ms(t.nsecsElapsed() / 1e6) << " ms ("
                << achados << " achados)\n";
            out.flush();
        }

        // ---- keystroke -> grid, per mode
        data::Connection cru;
        cru.setConnectionString(data::ConnectionString::sqliteFor(loja));
        cru.open();
        auto *db = static_cast<sqlite3 *>(cru.sqliteHandle());
        // The same words typed in upper and in lower case, with and without accents: the
        // index range of a prefix must serve them all alike.
        const Modo modos[] = {
            {"código", 0, "154321"},
            {"descrição", 1, "PARAFUSO INOX"},
            {"desc minúsculas", 1, "parafuso inox"},
            {"desc LÂMPADA", 1, "LÂMPADA"},
            {"desc lâmpada", 1, "lâmpada"},
            {"desc CHUVEIRO ELÉ", 1, "CHUVEIRO ELÉ"},
            {"desc chuveiro elé", 1, "chuveiro elé"},
            {"desc espátula aço", 1, "espátula aço"},
            {"ref interna", 2, "R12345"},
            {"descrição contendo", 5, "INOX 1/2"},
            {"contendo elé", 5, "elétrico 1/2"},
            {"ref fábrica", 3, "D28413"},
            {"código adicional", 4, "AD12"},
            {"código de barras", 6, "7890758559930"},
        };
        for (const Modo &m : modos) {
            std::vector<double> programa, cruas, programaCpu, cruasCpu, contagens, contagensCruas;
            QStringList detalhe;
            const QString texto = QString::fromUtf8(m.texto);
            for (int rodada = 0; rodada < kRodadas; ++rodada) {
                w->RadioGroup1->setItemIndex(m.modo == 0 ? 1 : 0);
                w->RadioGroup1->setItemIndex(m.modo);
                w->EdtConsulta->clear();
                for (int i = 0; i < texto.size(); ++i) {
                    QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, texto.mid(i, 1));
                    QElapsedTimer t;
                    t.start();
                    const double c0 = cpuMs();
                    QApplication::sendEvent(w->EdtConsulta, &tecla);
                    const double prog = t.nsecsElapsed() / 1e6;
                    // The bar code is searched from its fifth character on.
                    if (m.modo == 6 && i < 4)
                        continue;
                    programaCpu.push_back(cpuMs() - c0);
                    if (w->DBGrid1->model()->rowCount() < 0)
                        return 1;
                    // The same search straight on the store.
                    data::ProcedureParams p;
                    static const char *const nomes[] = {"CDPRODUTO",   "NMPRODUTO", "DSREFERENCIA",
                                                        "CDCODIGODIC", "NMGRUPO",   "NMPRODUTO2",
                                                        "C_BARRAS"};
                    static const char *const opcoes[] = {"0", "1", "2", "3", "4", "1", "1"};
                    p.append({QStringLiteral("DSATIVO"), QStringLiteral("S")});
                    p.append({QStringLiteral("ATACADOVAREJO"), QStringLiteral("V")});
                    p.append({QStringLiteral("OPCAO"), QLatin1String(opcoes[m.modo])});
                    p.append({QLatin1String(nomes[m.modo]), w->EdtConsulta->text()});
                    // The count of a long search, which the program does once the grid is
                    // drawn (the same call the deferred label makes).
                    QElapsedTimer tc;
                    tc.start();
                    const int total = w->consulta()->total();
                    const double contagemPrograma = tc.nsecsElapsed() / 1e6;
                    const SqlConsultaEmbutida sql = sqlConsultaEmbutida(cru, p);
                    const Crua crua = cruaMs(db, sql);
                    cruasCpu.push_back(crua.cpuGrade);
                    programa.push_back(prog);
                    cruas.push_back(crua.grade);
                    if (crua.contagem > 0) {
                        contagens.push_back(contagemPrograma);
                        contagensCruas.push_back(crua.contagem);
                    }
                    if (rodada == 0)
                        detalhe << QStringLiteral("'%1' %2 ms/%3 linhas")
                                       .arg(w->EdtConsulta->text(), ms(prog))
                                       .arg(total);
                }
            }
            const double mp = mediana(programa), mc = mediana(cruas);
            if (!contagens.empty())
                detalhe.prepend(QStringLiteral("contagem depois da grade (%1 vezes): programa "
                                               "mediana %2 ms, direto %3 ms;")
                                    .arg(contagens.size())
                                    .arg(ms(mediana(contagens)), ms(mediana(contagensCruas))));
            out << QString::fromUtf8(m.nome).leftJustified(20) << " tecla->grade mediana " << ms(mp)
                << " ms; mesmas instruções direto no banco " << ms(mc) << " ms; CPU: programa "
                << ms(mediana(programaCpu)) << " ms, direto " << ms(mediana(cruasCpu))
                << " ms, razão CPU "
                << ms(mediana(cruasCpu) > 0 ? mediana(programaCpu) / mediana(cruasCpu) : 0)
                << "; razão " << ms(mc > 0 ? mp / mc : 0) << "\n    "
                << detalhe.join(QStringLiteral(", ")) << "\n";
            out.flush();
        }
        {
            std::vector<double> tempos;
            for (int i = 0; i < 5; ++i) {
                w->RadioGroup1->setItemIndex(1);
                w->EdtConsulta->setText(QStringLiteral("A"));
                QElapsedTimer t;
                t.start();
                w->EdtConsulta->clear();
                tempos.push_back(t.nsecsElapsed() / 1e6);
            }
            out << "texto apagado (o catálogo inteiro): mediana " << ms(mediana(tempos)) << " ms\n";
        }

        // ---- adding an item: a return from a generated sale (two sums and the group)
        {
            data::Query venda(cru);
            venda.setSql(QStringLiteral("Select L.dsLancamento, L.cdPessoa, L.dsStatus From Lancto "
                                        "L Where L.dsLancamento = '000123'"));
            venda.open();
            w->RgOpcoes->setItemIndex(0);
            QCoreApplication::processEvents();
            Sessao().vBloqEstqNegativo = QStringLiteral("S");
            std::vector<double> tempos;
            for (int i = 0; i < 20; ++i) {
                w->EdtLancto->setText(venda.asString(QStringLiteral("dsLancamento")));
                w->EdtCdCliente->setText(venda.asString(QStringLiteral("cdPessoa")));
                w->vFiltroStatus = venda.asString(QStringLiteral("dsStatus"));
                w->RadioGroup1->setItemIndex(0);
                w->EdtConsulta->clear();
                w->PesquisaProdutos();
                w->EdtQtd->setText(QStringLiteral("0,001"));
                QElapsedTimer t;
                t.start();
                w->EnviaProdutos();
                tempos.push_back(t.nsecsElapsed() / 1e6);
            }
            out << "inclusão de item (devolução: duas somas e o grupo): mediana "
                << ms(mediana(tempos)) << " ms; linhas na grade " << w->SgDados->RowCount() - 2
                << "\n";
        }
        w->encerraSemPerguntar();
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_pesquisa: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
