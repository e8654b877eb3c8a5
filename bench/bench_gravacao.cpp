// Posting a 50-item customer return with credit on a store of benchmark size: the transaction
// alone (movement, items, stock, cash, credit, instalment, audit entry) and the whole F9 with the
// screen cleared afterwards. Prints medians.
// Usage: bench_gravacao [ROUNDS]

#include "app/Aplicacao.h"
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "data/ConnectionString.h"
#include "data/Query.h"
#include "screens/Comprovantes.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace trevalia;

namespace {

// Fifty items at 25,50 each give the 1275,00 that is typed into EdtTotal. Changing this count
// without changing that total posts a return whose total no longer matches its items.
constexpr int kItens = 50;

// Fills the window as a counter would for one return. rodada makes the movement number unique: 7
// becomes "900007". The two timing loops pass 0..rodadas-1 and rodadas..2*rodadas-1, so every
// posting gets its own number, and all of them match the final "like '9%'" count.
void preencheDevolucao(TFrmPrincipalPreVenda &w, int rodada, const QString &vendedor)
{
    {
        // With the group's signals blocked, setting operation 0 does not run whatever is connected
        // to its change. The blocker ends at the closing brace.
        QSignalBlocker b(w.RgOpcoes);
        w.RgOpcoes->setItemIndex(0);
    }
    w.EdtLancto->setText(QStringLiteral("9%1").arg(rodada, 5, 10, QLatin1Char('0')));
    // The name first: a name not in the customer list clears the code.
    w.CbxCliente->setEditText(QStringLiteral("CLIENTE DE MEDICAO"));
    w.EdtCdCliente->setText(QStringLiteral("121"));
    w.CbxNome->setEditText(vendedor);
    w.EdtCdNome->setText(QStringLiteral("1"));
    w.EdtTotal->setText(QStringLiteral("1275,00"));
    w.CkbCredito->setChecked(true);
    // Items go in rows 1 to kItens. Row kItens+1 is cleared so an empty row follows the last item.
    w.SgDados->setRowCount(kItens + 2);
    for (int i = 0; i < kItens; ++i)
        w.SgDados->setRows(i + 1, {QString::number(1000 + i), QStringLiteral("PRODUTO"),
                                   QStringLiteral("1,000"), QStringLiteral("25,50"),
                                   QStringLiteral("25,50"), QStringLiteral("R"),
                                   QStringLiteral("0,00"), QString()});
    w.SgDados->ClearRow(kItens + 1);
}

// Takes a copy and sorts it. For an even count it picks the upper middle: 30 values give index 15.
// The result is converted from nanoseconds to milliseconds. v must not be empty.
double mediana(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2] / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    // Always offscreen, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    QTextStream out(stdout);
    // An optional first argument gives the number of rounds; without it, 30 rounds run.
    const int rodadas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 30;
    QTemporaryDir dir;
    const QString loja = dir.filePath(QStringLiteral("bench.db"));
    try {
        QElapsedTimer relogio;
        relogio.start();
        loja::geraLoja(loja, 200000, 100000, 50000, 1);
        out << "geração da loja: " << QString::number(relogio.elapsed() / 1000.0, 'f', 2) << " s\n";
        out.flush();

        // The program looks for its connection in ConfSQL.ini inside the program folder. It is
        // written there encrypted and pointing at the generated store before the window is
        // created.
        QSettings ini(dir.filePath(QStringLiteral("ConfSQL.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("BD/Path"),
                     Criptografa(QStringLiteral("C"), data::ConnectionString::sqliteFor(loja)));
        ini.sync();
        definePastaPrograma(dir.path());
        QDir::setCurrent(dir.path());
        DialogosDeTeste dialogos; // the credit question is answered Yes
        // Receipt printing is replaced by a function that does nothing.
        comprovantes::defineLancadorLote([](const QString &) {});
        TDModulo modulo;
        // The data module must be registered before the window is built. It is unregistered at the
        // end, before modulo leaves scope.
        defineDModulo(&modulo);
        TFrmPrincipalPreVenda w;
        if (!w.cria())
            throw std::runtime_error("a loja não abriu");
        // On screen, as at the counter: the people list read again after each posting is read
        // beside the window, not inside the F9 being measured.
        w.show();
        // The session is set to user 1, shift 1, with both kinds of printing off.
        TSessao &s = Sessao();
        s.vcdUsuario = QStringLiteral("1");
        s.vTurno = QStringLiteral("1");
        s.vInstalacao = QString();
        s.vImpressaoTexto = QStringLiteral("N");
        s.vImpressaoNormal = QStringLiteral("N");
        // The seller's name is read from person 1 in upper case, so the name typed into CbxNome
        // agrees with code 1.
        data::Query q(modulo.Conexao);
        q.setSql(QStringLiteral("select UPPER(nmPessoa) as nome from Pessoa where cdPessoa = 1"));
        q.open();
        const QString vendedor = q.asString(QStringLiteral("nome"));

        std::vector<qint64> transacao, completo;
        // This loop times GravaLancamento alone. The next loop times the whole F9 through
        // BtnConfirmarClick, clearing included.
        for (int r = 0; r < rodadas; ++r) {
            preencheDevolucao(w, r, vendedor);
            QElapsedTimer t;
            t.start();
            if (!w.GravaLancamento())
                throw std::runtime_error("a gravação falhou");
            transacao.push_back(t.nsecsElapsed());
        }
        for (int r = 0; r < rodadas; ++r) {
            preencheDevolucao(w, rodadas + r, vendedor);
            QElapsedTimer t;
            t.start();
            w.BtnConfirmarClick();
            completo.push_back(t.nsecsElapsed());
        }
        // Checks that every posting from both loops was saved with status G, that is 2*rodadas
        // rows.
        q.setSql(QStringLiteral("select count(*) as n from Lancto where dsStatus = 'G' and "
                                "dsLancamento like '9%'"));
        q.open();
        if (q.asInteger(QStringLiteral("n")) != 2 * rodadas)
            throw std::runtime_error("faltam lançamentos gravados");
        out << "devolução de " << kItens << " itens com crédito, " << rodadas
            << " rodadas: transação mediana " << QString::number(mediana(transacao), 'f', 2)
            << " ms; F9 completo mediana " << QString::number(mediana(completo), 'f', 2) << " ms\n";
        defineDModulo(nullptr);
    } catch (const std::exception &e) {
        QTextStream(stderr) << "bench_gravacao: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
