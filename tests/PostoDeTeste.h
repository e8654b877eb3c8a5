/*
 * Building a workstation follows a fixed order: the connection file, program folder and current
 * directory first, then a reset session and the recording hooks, then the data module registered
 * as the global one, then the main window, and last the session values the tests rely on. The
 * destructor undoes these steps in reverse. The helpers select an operation, fill the header and
 * the grid, run SQL on the module's connection, and turn the tables a posting can change into
 * sorted text. That text lets two stores be compared line by line.
 */
#pragma once

// A workstation on a copy of the demo store, for the posting and voucher tests: the data module,
// the main window after its creation steps, scripted boxes, and batch files and the full-page
// report recorded instead of run. Screen fields are filled directly.
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/Sessao.h"
#include "data/ConnectionString.h"
#include "data/Query.h"
#include "screens/Comprovantes.h"
#include "screens/RelPedidos.h"
#include "tools/store/Loja.h"
#include "workstation/MoPreVenda.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalBlocker>
#include <QTest>
#include <memory>

namespace teste {

using namespace trevalia;

// One grid row as text. An empty ipi is written as "0,00".
struct Item
{
    // Goes to grid columns 0 to 7 in this order, with column 4 left blank.
    QString codigo, descricao, qtd, preco, referencia, ipi, salvo;
};

class PostoDeTeste
{
public:
    // pasta: working and program folder; loja: the store file (used as it is).
    PostoDeTeste(const QString &pasta, const QString &loja) : m_pasta(pasta), m_loja(loja)
    {
        // The connection file and program folder are in place before TDModulo and the main window
        // are built.
        gravaConexao(pasta, loja);
        definePastaPrograma(pasta);
        QDir::setCurrent(pasta);
        // Starts from a default session so no value carries over from an earlier test.
        Sessao() = TSessao{};
        dlg = std::make_unique<DialogosDeTeste>();
        // Both hooks capture this; the destructor removes them so they never outlive the object.
        comprovantes::defineLancadorLote([this](const QString &c) { lotes << c; });
        TfrmRelPedidos::defineApresentacao([this](TfrmRelPedidos &r) {
            relatorios << r.relatorio();
            titulosRelatorio << r.QRLblTitulo;
        });
        modulo = std::make_unique<TDModulo>();
        // Registered as the global module, so code that calls DModulo() uses this one.
        defineDModulo(modulo.get());
        w = std::make_unique<TFrmPrincipalPreVenda>();
        // A window that cannot open the store ends the whole test program.
        if (!w->cria())
            qFatal("the workstation could not open the store");
        // Set after cria, so the tests see these values whatever cria stored before.
        TSessao &s = Sessao();
        s.vcdUsuario = QStringLiteral("1");
        s.vTurno = QStringLiteral("1");
        s.vInstalacao = QString();
        s.vImpressaoTexto = QStringLiteral("N");
        s.vImpressaoNormal = QStringLiteral("N");
    }

    ~PostoDeTeste()
    {
        // The window goes first and deferred deletions are flushed, so objects queued for deletion
        // go before the module. The global pointer is cleared before the module is freed.
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        defineDModulo(nullptr);
        modulo.reset();
        dlg.reset();
        comprovantes::defineLancadorLote(nullptr);
        TfrmRelPedidos::defineApresentacao(nullptr);
    }

    // The operation without running the switch: the tests fill the screen themselves.
    void operacao(int indice)
    {
        // Blocks RgOpcoes' signals so that changing the index does not run the operation's
        // handlers.
        QSignalBlocker bloqueio(w->RgOpcoes);
        w->RgOpcoes->setItemIndex(indice);
    }

    // Alterar with a stored movement loaded, as the number's exit leaves the window.
    void carregaAlteracao(const QString &lancamento, const QString &status, int pessoa)
    {
        // Index 5 is Alterar.
        operacao(5);
        w->vStatus = status;
        w->vcdPessoa = pessoa;
        w->vLancamento = lancamento;
    }

    void cabecalho(const QString &lancamento, int cliente, const QString &nomeCliente,
                   const QString &total, bool credito, const QString &obs = QString())
    {
        w->EdtLancto->setText(lancamento);
        w->CbxCliente->setEditText(nomeCliente); // before the code, which a change may clear
        w->EdtCdCliente->setText(QString::number(cliente));
        w->EdtEndereco->setText(QStringLiteral("RUA LARANJEIRAS"));
        w->CbxNome->setEditText(QStringLiteral("JOÃO CARLOS SANTOS")); // seller 3
        w->EdtCdNome->setText(QStringLiteral("3"));
        w->DtLancto->setDate(QDate(2024, 5, 10));
        w->DTEntrada->setDate(QDate(2024, 5, 12));
        w->EdtObs->setText(obs);
        w->EdtTotal->setText(total);
        w->EdtSubTotal->setText(total);
        w->CkbCredito->setChecked(credito);
    }

    void itens(const QList<Item> &linhas)
    {
        // Two rows more than the items: with 3 items there are 5 rows, the items fill rows 1 to 3
        // and row 4 stays empty. Rows from an earlier call are cleared first.
        w->SgDados->setRowCount(int(linhas.size()) + 2);
        for (int r = 1; r < w->SgDados->RowCount(); ++r)
            w->SgDados->ClearRow(r);
        for (int i = 0; i < linhas.size(); ++i) {
            const Item &l = linhas.at(i);
            const QStringList cel = {l.codigo,
                                     l.descricao,
                                     l.qtd,
                                     l.preco,
                                     QString(),
                                     l.referencia,
                                     l.ipi.isEmpty() ? QStringLiteral("0,00") : l.ipi,
                                     l.salvo};
            w->SgDados->setRows(i + 1, cel);
        }
    }

    void executa(const QString &sql)
    {
        data::Query q(modulo->Conexao);
        q.setSql(sql);
        q.execute();
    }

    QVariant valor(const QString &sql)
    {
        data::Query q(modulo->Conexao);
        q.setSql(sql);
        q.open();
        // The first column of the first row, or a null QVariant when there is no row.
        return q.eof() ? QVariant() : q.data().cell(0, 0);
    }

    // No row gives a null value, which converts to 0.
    int conta(const QString &sql) { return valor(sql).toInt(); }

    // Every row of the tables a posting may touch, as text: equal snapshots, equal stores.
    QStringList retrato()
    {
        // Tables keep this fixed order in the snapshot.
        static const char *const tabelas[] = {
            "Lancto",     "IteLcto",   "Produto",      "Caixa",       "Parcela",    "Sequencial",
            "LogEventos", "Orcamento", "iteOrcamento", "LivroPedido", "ItePedComp", "PedidoCompra"};
        QStringList linhas;
        for (const char *t : tabelas) {
            data::Query q(modulo->Conexao);
            q.setSql(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
            q.open();
            QStringList desta;
            for (q.first(); !q.eof(); q.next()) {
                QStringList campos;
                for (const QString &c : q.fieldNames())
                    campos << q.asString(c);
                // Each line is the table name followed by every column as text, separated by '|'.
                desta << QLatin1String(t) + QLatin1Char('|') + campos.join(QLatin1Char('|'));
            }
            // Sorted within each table, so the order in which SELECT returns rows does not affect
            // the comparison.
            desta.sort();
            linhas << desta;
        }
        return linhas;
    }

    QStringList textos() const { return (*dlg)->textos(); }

    QString m_pasta, m_loja;
    std::unique_ptr<DialogosDeTeste> dlg;
    std::unique_ptr<TDModulo> modulo;
    std::unique_ptr<TFrmPrincipalPreVenda> w;
    // Commands handed to the batch launcher, in order.
    QStringList lotes;
    // One entry per report presented, with its title label at the same index in titulosRelatorio.
    QList<rel::Relatorio> relatorios;
    QStringList titulosRelatorio;
};

} // namespace teste
