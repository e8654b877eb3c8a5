// The customer listings: the rows and header of the list's listing and of the contract
// listing, phones, bairro groups, the print right, the statement count and the PDF.
#include "Teste.h"
// After Teste.h, whose helpers it uses.
#include "JanelaDeTeste.h"

#include "common/Sessao.h"
#include "customers/CdCliente.h"
#include "customers/RelCliente.h"
#include "customers/RelClienteFonquadra.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace trevalia;

namespace {

// A customer with three phones stored out of the order of their codes, a seller, documents
// and a birth date; a contract on it.
const QStringList kPreparo = {
    "insert into Pessoa (cdPessoa,nmPessoa,Ser,dsAtivo,Existir,dsEmail) values "
    "(700,'ZULEICA TRES FONES','C','S','F','z@x.com')",
    "insert into Cliente (cdPessoa,cdCodigo,cdRegiao,cdPessoa_1,dsAtacado,dsLimCredito,"
    "dsContrato,dtInicio,dtFim,tpStatus,nrObjeto,dsEquipamentos) values "
    "(700,1,1,3,'N',10,'CT-9','2024-01-15','2025-01-15',1,0,'PABX')",
    "insert into P_Fisica (cdPessoa,dsCpf,dsIdentidade,dtNascimento) values "
    "(700,'12345678909','RG-77','1980-07-09')",
    "insert into Endereco (cdPessoa,cdEndereco,nmLogradouro,nrNumero,dsBairro,dsCidade,dsUf,"
    "dsCep) values (700,1,'RUA Z','12','ZONA SUL','ARACAJU','SE','49000000')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(9003,700,'1111-3333','','')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(9001,700,'3333-1111','','')",
    "insert into Telefone (cdTelefone,cdPessoa,nmTelefone,dsRamal,dsTelefone) values "
    "(9002,700,'2222-2222','','')",
};

// Scans the rows in order and returns the first whose Código equals codigo, read as 64 bits. If
// none matches, it returns -1.
int linhaDoCliente(const rel::Relatorio &r, qint64 codigo)
{
    for (int i = 0; i < r.linhas(); ++i)
        if (r.valor(i, QStringLiteral("Código")).toLongLong() == codigo)
            return i;
    return -1;
}

} // namespace

// init() opens the window on a store with kPreparo applied, and cleanup() closes it. Each test
// therefore sees customer 700 afresh.
class TstRelCliente : public QObject
{
    Q_OBJECT

    trevalia::teste::JanelaDeTeste j;
    QTemporaryDir m_dir;

    // The data module's connection, which both listings are built on.
    data::Connection &conexao() { return DModulo()->Conexao; }

    // A search by name with text "%", the same text the customer form's search box starts with,
    // used here as the whole list.
    FiltroClientes todos()
    {
        FiltroClientes f;
        f.campo = ccNome;
        f.texto = QStringLiteral("%");
        return f;
    }

private Q_SLOTS:
    void initTestCase() { j.preparaModelo(); }
    void init() { j.abre(kPreparo); }
    void cleanup()
    {
        // Clears the capture set in direitoDeImprimir, so later tests show reports normally.
        defineApresentacaoRelCliente({});
        // A customer form left open by a test is deleted before the window closes.
        if (auto *c = TFrmCdCliente::aberto())
            delete c;
        j.fecha();
    }

    // Two phones, the first by their codes, in the list; all of them in the contract listing.
    void telefones()
    {
        // The phones were inserted as 9003, 9001, 9002. The list shows the first two by code, 9001
        // then 9002, joined with " / ". The contract listing shows all three in code order, joined
        // with " * ". Dates read as dd/MM/yyyy.
        TFrmRelCliente lista(conexao());
        lista.carrega(todos());
        const rel::Relatorio r = lista.relatorio();
        const int i = linhaDoCliente(r, 700);
        QVERIFY(i >= 0);
        QCOMPARE(r.valor(i, QStringLiteral("Telefones")).toString(),
                 QStringLiteral("3333-1111 / 2222-2222"));
        QCOMPARE(r.valor(i, QStringLiteral("Vendedor")).toString().isEmpty(), false);
        QCOMPARE(r.valor(i, QStringLiteral("CnpjCpf")).toString(), QStringLiteral("12345678909"));
        QCOMPARE(r.valor(i, QStringLiteral("IeRg")).toString(), QStringLiteral("RG-77"));
        QCOMPARE(r.valor(i, QStringLiteral("Endereco")).toString(), QStringLiteral("RUA Z, 12"));
        QCOMPARE(r.valor(i, QStringLiteral("CidadeUF")).toString(), QStringLiteral("ARACAJU/SE"));
        QCOMPARE(r.valor(i, QStringLiteral("Nascimento")).toString(), QStringLiteral("09/07/1980"));

        TFrmRelClienteFonquadra contratos(conexao());
        // Default choices, under which contract CT-9 must be listed.
        contratos.carrega(FiltroContratos{});
        const rel::Relatorio c = contratos.relatorio();
        const int k = linhaDoCliente(c, 700);
        QVERIFY(k >= 0);
        QCOMPARE(c.valor(k, QStringLiteral("Telefones")).toString(),
                 QStringLiteral("3333-1111 * 2222-2222 * 1111-3333"));
        QCOMPARE(c.valor(k, QStringLiteral("IeRg")).toString(), QStringLiteral("RG-77"));
        QCOMPARE(c.valor(k, QStringLiteral("dtInicio")).toString(), QStringLiteral("15/01/2024"));
    }

    // The contract listing's choices: status, equipment, and a period whose last day counts.
    void filtroDeContratos_data()
    {
        // The contract starts on 2024-01-15 and ends on 2025-01-15. periodo -1 means no period, 0
        // filters on the start date and 1 on the end date. A period of the 12th to the 15th lists
        // it, so the last day counts; the 12th to the 14th does not. Status 2 lists it and status
        // 5 does not. The label, with its trailing space, is empty without a period.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<bool>("listado");
        QTest::addColumn<QString>("rotulo");
        const QDate d(2024, 1, 15);
        QTest::newRow("every status") << 0 << -1 << QDate() << QDate() << true << "";
        QTest::newRow("Aberto") << 2 << -1 << QDate() << QDate() << true << "";
        QTest::newRow("Fechado") << 5 << -1 << QDate() << QDate() << false << "";
        QTest::newRow("start on the last day")
            << 0 << 0 << d.addDays(-3) << d << true << "Periodo Inicial ";
        QTest::newRow("start after the period")
            << 0 << 0 << d.addDays(-3) << d.addDays(-1) << false << "Periodo Inicial ";
        QTest::newRow("end in the period")
            << 0 << 1 << QDate(2025, 1, 15) << QDate(2025, 1, 15) << true << "Periodo Final ";
    }
    void filtroDeContratos()
    {
        QFETCH(int, status);
        QFETCH(int, periodo);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(bool, listado);
        QFETCH(QString, rotulo);
        FiltroContratos f;
        f.status = status;
        f.periodo = periodo;
        f.inicio = inicio;
        f.fim = fim;
        TFrmRelClienteFonquadra r(conexao());
        r.carrega(f);
        QCOMPARE(linhaDoCliente(r.relatorio(), 700) >= 0, listado);
        // The header label names which date the period filtered on.
        QCOMPARE(r.QRLabel1, rotulo);
    }

    // Searched by bairro, a blank band before every bairro; any other search, none.
    void gruposDeBairro_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<bool>("agrupa");
        QTest::newRow("bairro") << int(ccBairro) << true;
        QTest::newRow("name") << int(ccNome) << false;
    }
    // Every group header covers records primeiro up to fim, and all of them must share one bairro.
    // The set check makes each bairro head only one group, so its rows come together. A name
    // search yields no group headers.
    void gruposDeBairro()
    {
        QFETCH(int, campo);
        QFETCH(bool, agrupa);
        FiltroClientes f = todos();
        f.campo = campo;
        TFrmRelCliente lista(conexao());
        lista.carrega(f);
        const rel::Relatorio r = lista.relatorio();
        QStringList bairrosDosGrupos;
        for (const rel::Pagina &p : rel::paginacao(r))
            for (const rel::BandaColocada &b : p)
                if (b.tipo == rel::TipoBanda::CabecalhoGrupo) {
                    // Every row of a group is of one bairro.
                    for (int i = b.primeiro; i < b.fim; ++i)
                        QCOMPARE(r.valor(i, QStringLiteral("Bairro")),
                                 r.valor(b.primeiro, QStringLiteral("Bairro")));
                    bairrosDosGrupos << r.valor(b.primeiro, QStringLiteral("Bairro")).toString();
                }
        QCOMPARE(!bairrosDosGrupos.isEmpty(), agrupa);
        if (agrupa) {
            QVERIFY(bairrosDosGrupos.contains(QStringLiteral("ZONA SUL")));
            QCOMPARE(QSet<QString>(bairrosDosGrupos.cbegin(), bairrosDosGrupos.cend()).size(),
                     bairrosDosGrupos.size());
        }
    }

    // The rows cost the same statements for one customer as for the whole list.
    void comandosNaoCrescemComAsLinhas()
    {
        int comandos = 0;
        // Counts every statement the connection runs.
        data::Connection::setStatementHook([&comandos](const QString &) { ++comandos; });
        FiltroClientes um = todos();
        um.texto = QStringLiteral("ZULEICA");
        TFrmRelCliente a(conexao());
        // Reset after construction, so only carrega's statements are counted.
        comandos = 0;
        a.carrega(um);
        const int paraUm = comandos;
        comandos = 0;
        a.carrega(todos());
        const int paraTodos = comandos;
        // The hook is cleared before comparing, since a failing QCOMPARE returns at once and would
        // leave it set.
        data::Connection::setStatementHook({});
        QCOMPARE(a.dados->linhas() > 5, true);
        // More than five rows cost no more statements than one row, so none are run per row.
        QCOMPARE(paraTodos, paraUm);
    }

    // Imprimir on the list page: nothing without the print right; with it, the listing of the
    // list as searched.
    void direitoDeImprimir_data()
    {
        QTest::addColumn<bool>("pode");
        QTest::newRow("with the right") << true;
        QTest::newRow("without the right") << false;
    }
    void direitoDeImprimir()
    {
        QFETCH(bool, pode);
        // Opens the customer form from the menu. If it does not become active in time, it is
        // activated by hand.
        j.w->Cadastrodeclientes1->trigger();
        TFrmCdCliente *c = TFrmCdCliente::aberto();
        QVERIFY(c);
        if (!QTest::qWaitForWindowActive(c))
            c->activateWindow();
        // Waits for the form's own initial search before typing, so it cannot overwrite the new
        // text.
        QTRY_COMPARE(c->EdtConsulta->text(), QStringLiteral("%"));
        QTest::qWait(50);
        c->EdtConsulta->setText(QStringLiteral("ZUL"));
        QTRY_VERIFY(c->ADOQryConsulta->completa());
        // Every permission line tagged "11" gets X, or nothing, as its print right.
        for (LinhaPermissao &l : Sessao().vPermissoes)
            if (l.tag == QLatin1String("11"))
                l.imprimir = pode ? QStringLiteral("X") : QString();
        // With the right, the last permission line is also made a tag "11" line with X in its
        // sixth field, so such a line exists.
        if (pode)
            Sessao().vPermissoes[kLinhasPermissao - 1] =
                LinhaPermissao{QStringLiteral("11"), {}, {}, {}, {}, QStringLiteral("X"), {}};
        QList<rel::Relatorio> mostrados;
        // Reports are captured instead of shown.
        defineApresentacaoRelCliente([&mostrados](const rel::Relatorio &r) { mostrados << r; });
        // Clears earlier messages, so only the denial is counted.
        j.d().mostradas.clear();
        c->BtnMdImprimirClick();
        QCOMPARE(mostrados.size(), pode ? 1 : 0);
        if (pode) {
            // One row, the only customer matching the "ZUL" search.
            QCOMPARE(mostrados[0].linhas(), 1);
            QCOMPARE(mostrados[0].valor(0, QStringLiteral("Cliente")).toString(),
                     QStringLiteral("ZULEICA TRES FONES"));
        } else {
            QCOMPARE(j.textos(), QStringList{"Acesso Negado!"});
        }
    }

    // The PDF has the pages laid out, and page 1 reads as the listing.
    void pdf_data()
    {
        QTest::addColumn<bool>("contratos");
        QTest::addColumn<QString>("cabecalho");
        QTest::newRow("customers") << false << "Todos";
        QTest::newRow("contracts") << true << "Status do contrato: Todos";
    }
    void pdf()
    {
        QFETCH(bool, contratos);
        QFETCH(QString, cabecalho);
        // Both poppler tools are needed: one to count the pages, one to read page 1.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdftotext.isEmpty() || pdfinfo.isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        TFrmRelCliente lista(conexao());
        TFrmRelClienteFonquadra listaContratos(conexao());
        lista.carrega(todos());
        listaContratos.carrega(FiltroContratos{});
        if (contratos)
            lista.dados = listaContratos.dados;
        // Enough rows for several pages.
        auto muitos = std::make_shared<DadosRelCliente>(lista.dados->campos());
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < lista.dados->linhas(); ++i) {
                std::vector<QVariant> l;
                for (const QString &campo : lista.dados->campos())
                    l.push_back(lista.dados->valor(i, campo));
                muitos->acrescenta(std::move(l));
            }
        lista.dados = muitos;
        listaContratos.dados = muitos;
        const rel::Relatorio r = contratos ? listaContratos.relatorio() : lista.relatorio();
        const int paginas = int(rel::paginacao(r).size());
        QVERIFY(paginas > 1);
        const QString arquivo = m_dir.filePath(QStringLiteral("clientes.pdf"));
        QVERIFY(rel::salvaPdf(r, arquivo));
        QProcess info;
        info.start(pdfinfo, {arquivo});
        info.waitForFinished();
        const QString saida = QString::fromUtf8(info.readAllStandardOutput());
        // The page count must match paginacao exactly. \b stops, say, 2 from matching 20.
        QVERIFY2(saida.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(paginas))),
                 qPrintable(saida));
        QProcess p;
        // Extracts only page 1, with its layout kept, to standard output ("-").
        p.start(pdftotext,
                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                 QStringLiteral("1"), QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        p.waitForFinished();
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(QStringLiteral("Relatório de Clientes")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("ZULEICA TRES FONES")), qPrintable(texto));
        QVERIFY2(texto.contains(cabecalho), qPrintable(texto));
        // The "Listados ->" text must not appear on page 1.
        QVERIFY2(!texto.contains(QStringLiteral("Listados ->")), qPrintable(texto));
    }
};

TREVALIA_TEST_MAIN(TstRelCliente)
#include "tst_relcliente.moc"
