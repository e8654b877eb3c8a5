// The text vouchers line by line, their files and batch files, and the choices the workstation
// makes between them after a posting and on reprint.
#include "Teste.h"

#include "PostoDeTeste.h"
#include "common/Cifras.h"
#include "screens/CancelamentoVenda.h"
#include "screens/Comprovantes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace trevalia;
using namespace trevalia::comprovantes;
using namespace teste;

namespace {

// Returns n lines of a single space, for the blank lines each layout ends with; brancos(8), for
// example, adds the eight " " entries after the operation voucher's last text line.
QStringList brancos(int n)
{
    return QStringList(n, QStringLiteral(" "));
}

// The 45-character rule that separates the sections of the operation voucher and the credit order.
// The credit exchange uses a 43-wide rule, and the operation voucher closes with a 44-wide one.
const QString k45(45, QLatin1Char('='));

} // namespace

// Tests the formatting helpers and layout builders directly, then drives a PostoDeTeste
// workstation through postings and reprints. Each test checks the messages shown, the files
// written in m_dir and the batch files the workstation asks to start.
class TstComprovantes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the model store built once in initTestCase; posto() copies it so each workstation
    // starts from the same rows.
    QString m_modelo;
    // Created by posto() and dropped in cleanup(), so each test that needs a workstation gets a
    // new one over a new copy of the store.
    std::unique_ptr<PostoDeTeste> m_posto;

    // The first call in a test copies the model to loja.db and builds the workstation with m_dir
    // as its folder, which is where vouchers and batch files are looked for. Later calls in the
    // same test return the same object, so rows inserted through executa stay visible to the
    // posting.
    PostoDeTeste &posto()
    {
        if (!m_posto) {
            const QString loja = m_dir.filePath(QStringLiteral("loja.db"));
            copiaLoja(m_modelo, loja);
            m_posto = std::make_unique<PostoDeTeste>(m_dir.path(), loja);
        }
        return *m_posto;
    }

    // Returns an empty list when the file cannot be opened; reprint tests read that as "nothing
    // printed".
    static QStringList leArquivo(const QString &caminho)
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = deWindows1252(f.readAll());
        // every line ends with a break, and the file with one more
        if (texto.endsWith(QLatin1String("\r\n\r\n")))
            texto.chop(4);
        // gravaTexto ends every line with CR LF and adds one more, so "DEVOLUÇÃO\r\n \r\n\r\n"
        // loses its last four characters and splits into {"DEVOLUÇÃO", " "}: the list given to
        // gravaTexto comes back.
        return texto.split(QStringLiteral("\r\n"));
    }

    // Posts operation 0 (by default) for customer 121 with number 000105. The header value 27,20
    // differs from the items' sum on purpose. The operation voucher prints the total computed from
    // the items, while the credit exchange prints the header value as VALOR.
    void posta(PostoDeTeste &p, int operacao = 0)
    {
        p.operacao(operacao);
        // "SEM USO" comes back as the "Obs.:" line of the credit exchange.
        p.cabecalho(QStringLiteral("000105"), 121, QStringLiteral("PREFEITURA DE ITABAIANA"),
                    QStringLiteral("27,20"), false, QStringLiteral("SEM USO"));
        // Item 10 is 1,000 × 14,90. Item 15 is 0,650 × 18,50 = 12,025, printed as 12,03 with
        // quantity "001". Their sum of 26,925 gives the 26,93 total that the TRIMOTO and MARVI
        // vouchers show.
        p.itens({{"10", "LÂMPADA LED 15W BIVOLT", "1,000", "14,90", "LED-15", "0,00", ""},
                 {"15", "DISJUNTOR UNIPOLAR 20A", "0,650", "18,50", "DJU-20", "0,00", ""}});
        // The checks run right after this returns, so the messages, files and launches of a
        // posting must all be recorded by then.
        p.w->BtnConfirmarClick();
    }

private Q_SLOTS:
    // m_dir lives for the whole run, so the model built here serves every test.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_modelo = teste::criaLojaModelo(m_dir);
    }

    // The workstation's messages about missing Print.bat, PrintTroca.bat or Credito.txt depend on
    // whether those files exist. Removing them here keeps one test's files from changing the next
    // test's messages.
    void cleanup()
    {
        // Reset first, so the next posto() builds a new workstation over a new copy of the store.
        m_posto.reset();
        for (const char *f : {"Texto.txt", "Credito.txt"})
            QFile::remove(m_dir.filePath(QLatin1String(f)));
        // Batch files of any spelling (name filters ignore case).
        for (const QString &f :
             QDir(m_dir.path()).entryList({QStringLiteral("*.bat")}, QDir::Files))
            QFile::remove(m_dir.filePath(f));
    }

    // formato000 rounds to whole units, half away from zero, and pads to at least three digits.
    // formato0_00 keeps two decimals with a comma. Neither function adds a thousands separator.
    void formats_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("tres");
        QTest::addColumn<QString>("dinheiro");
        QTest::newRow("one") << 1.0 << "001"
                             << "1,00";
        QTest::newRow("fraction rounds up") << 2.6 << "003"
                                            << "2,60";
        // 2.5 rounds to 3, not to the even 2.
        QTest::newRow("half goes away from zero") << 2.5 << "003"
                                                  << "2,50";
        QTest::newRow("three digits kept") << 125.0 << "125"
                                           << "125,00";
        // The three-digit width is a minimum: 1234.5 rounds to 1235 and keeps all four digits.
        QTest::newRow("no thousands separator") << 1234.5 << "1235"
                                                << "1234,50";
        // As a double, 0.285 is slightly below 0.285, yet the cents must read 0,29. The rounding
        // has to follow the decimal value, not the binary one. The whole-unit form still gives
        // 000.
        QTest::newRow("binary half of a cent") << 0.285 << "000"
                                               << "0,29";
    }

    void formats()
    {
        QFETCH(double, valor);
        QFETCH(QString, tres);
        QFETCH(QString, dinheiro);
        QCOMPARE(formato000(valor), tres);
        QCOMPARE(formato0_00(valor), dinheiro);
    }

    // preenche pads on the right with spaces up to the width and returns longer text whole. Layout
    // lines whose fields overflow therefore grow instead of being cut.
    void paddingNeverCuts()
    {
        QCOMPARE(preenche(QStringLiteral("12"), 5), QStringLiteral("12   "));
        QCOMPARE(preenche(QStringLiteral("123456"), 5), QStringLiteral("123456"));
    }

    // Operations 0 to 4 fix the status themselves. For a change (5), the status comes from the
    // loaded movement (vStatus). The text title is upper case. The report title is mixed case and,
    // for a change, gets one more leading '*', except for a supplier return (M). A change with
    // nothing loaded gives no title at all.
    void titles_data()
    {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("vStatus");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("relatorio");
        QTest::newRow("return") << 0 << ""
                                << "**DEVOLUÇÃO**"
                                << "**Devolução**";
        QTest::newRow("warranty in") << 1 << ""
                                     << "**G ENTRADA**"
                                     << "**Garantia entrada**";
        QTest::newRow("warranty out") << 2 << ""
                                      << "**G SAIDA**"
                                      << "**Garantia saída**";
        QTest::newRow("scrap") << 3 << ""
                               << "**SUCATA**"
                               << "**Sucata**";
        QTest::newRow("supplier") << 4 << ""
                                  << "**DEV FORNECEDOR**"
                                  << "**Devolução Fornecedor**";
        QTest::newRow("change of a return") << 5 << "G"
                                            << "**DEVOLUÇÃO**"
                                            << "***Devolução**";
        QTest::newRow("change of scrap") << 5 << "H"
                                         << "**SUCATA**"
                                         << "***Sucata**";
        QTest::newRow("change of a supplier return: no mark") << 5 << "M"
                                                              << "**DEV FORNECEDOR**"
                                                              << "**Devolução Fornecedor**";
        QTest::newRow("change with nothing loaded") << 5 << ""
                                                    << ""
                                                    << "";
    }

    // The report title's second argument is true only for a change, which is what adds the extra
    // star.
    void titles()
    {
        QFETCH(int, operacao);
        QFETCH(QString, vStatus);
        QFETCH(QString, texto);
        QFETCH(QString, relatorio);
        const QString status = statusDaOperacao(operacao, vStatus);
        QCOMPARE(tituloTexto(status), texto);
        QCOMPARE(tituloRelatorio(status, operacao == 5), relatorio);
    }

    // Each item takes two lines: code and description, then reference, quantity and value.
    // Quantity 2 prints "002" and 2 × 39,90 = 79,80. Quantity 2.6 prints "003" while its value
    // uses 2.6 × 10 = 26,00. The total is 79,80 + 26,00 = 105,80, and "Qtd itens: 2" counts rows,
    // not units. The long description overflows its column because preenche never cuts.
    void operationVoucherLayout()
    {
        DadosOperacao d;
        d.titulo = tituloTexto(QStringLiteral("G"));
        d.timbre = timbreMatrizFilial(QStringLiteral("MATRIZ"));
        d.cdCliente = QStringLiteral("100");
        d.nmCliente = QStringLiteral("ANA PAULA FERREIRA");
        d.endereco = QStringLiteral("RUA LARANJEIRAS");
        d.lancamento = QStringLiteral("000101");
        d.data = QStringLiteral("10/05/2024");
        d.vendedor = QStringLiteral("JOÃO CARLOS SANTOS");
        d.itens = {{"1", "ALICATE UNIVERSAL 8 POL", "ALU-8", 2, 39.90},
                   {"123456", "DESCRIÇÃO COMPRIDA QUE PASSA DOS TRINTA E OITO",
                    "REFERENCIA-LONGA-X", 2.6, 10.0}};
        const QStringList esperado =
            QStringList{" ",
                        "       **S E M  V A L O R  F I S C A L**",
                        " ",
                        k45,
                        "             **DEVOLUÇÃO**",
                        "   T R I M O T O    A U T O   P E C A S  (M)",
                        k45,
                        "Destinatário: 100-ANA PAULA FERREIRA",
                        "RUA LARANJEIRAS",
                        k45,
                        "N. 000101       Data:   10/05/2024",
                        "Vendedor: JOÃO CARLOS SANTOS",
                        k45,
                        "Cod    Descricao              Qtd    V.Total",
                        "1      ALICATE UNIVERSAL 8 POL               ",
                        "       Ref.:ALU-8             002    79,80 ",
                        "123456  DESCRIÇÃO COMPRIDA QUE PASSA DOS TRINTA E OITO",
                        "       Ref.:REFERENCIA-LONGA-X   003    26,00 ",
                        " ",
                        "Qtd itens: 2               Total:  105,80",
                        QString(44, QLatin1Char('=')),
                        " ",
                        " ",
                        "  _______________________________________",
                        "                    Visto",
                        " ",
                        " ",
                        "** E X I J A  S E U  C U P O M  F I S C A L **"} +
            brancos(8);
        const QStringList obtido = comprovanteOperacao(d);
        // Comparing line by line before the sizes makes a failure name the first line that
        // differs, not just a count.
        for (int i = 0; i < std::min(obtido.size(), esperado.size()); ++i)
            QCOMPARE(obtido.at(i), esperado.at(i));
        QCOMPARE(obtido.size(), esperado.size());
    }

    // Only the exact upper-case names shown give a letterhead line; an empty or lower-case value
    // gives none.
    void letterhead_data()
    {
        QTest::addColumn<QString>("matrizFilial");
        QTest::addColumn<QString>("linha");
        QTest::newRow("branch") << "FILIAL"
                                << "   T R I M O T O    A U T O   P E C A S  (F)";
        QTest::newRow("lumareto") << "LUMARETO"
                                  << "          L  U  M  A  R  E  T  O";
        QTest::newRow("empty: no line") << "" << QString();
        QTest::newRow("lower case is unknown") << "matriz" << QString();
    }

    // With no items, the voucher is 32 lines with a letterhead: the layout test's 36 minus two
    // lines per item. Without a letterhead it is 31, and the rule moves up to index 5.
    void letterhead()
    {
        QFETCH(QString, matrizFilial);
        QFETCH(QString, linha);
        DadosOperacao d;
        d.titulo = QStringLiteral("**SUCATA**");
        d.timbre = timbreMatrizFilial(matrizFilial);
        const QStringList l = comprovanteOperacao(d);
        if (linha.isEmpty()) {
            QCOMPARE(l.at(5), k45); // the rule follows the title at once
            QCOMPARE(l.size(), 31);
        } else {
            QCOMPARE(l.at(5), linha);
            QCOMPARE(l.size(), 32);
        }
    }

    // Each group prints its name followed by its value right-aligned in eight columns ("   59,80",
    // "  120,00"). The total is 59,80 + 120,00 = 179,80, and the order ends with seven blank
    // lines.
    void creditOrderLayout()
    {
        DadosOrdemCredito d;
        d.lancamento = QStringLiteral("000042");
        d.cdVendedor = QStringLiteral("3");
        d.vendedor = QStringLiteral("JOÃO");
        d.cdCliente = QStringLiteral("100");
        d.cliente = QStringLiteral("ANA");
        d.data = QStringLiteral("10/05/2024");
        d.grupos = {{"CALCINHAS", 59.8}, {"SUTIÃS E CORPETES", 120}};
        const QStringList esperado = QStringList{" ",
                                                 k45,
                                                 "  M  A  R  V  I  -  A marca de sua lingerie  ",
                                                 k45,
                                                 " ",
                                                 "    O R D E M     D E     C R E D I T O    ",
                                                 "CONTROLE: 000042",
                                                 k45,
                                                 "G R U P O ",
                                                 " ",
                                                 "CALCINHAS   59,80",
                                                 "SUTIÃS E CORPETES  120,00",
                                                 " ",
                                                 "Total: R$ 179,80",
                                                 k45,
                                                 "Vendedor: 3-JOÃO",
                                                 "Cliente : 100-ANA",
                                                 k45,
                                                 " ",
                                                 "10/05/2024      _______________________",
                                                 "  Data                  Assinatura"} +
                                     brancos(7);
        QCOMPARE(ordemDeCredito(d), esperado);
    }

    // Unlike the padded fields, the store address is cut to the 43-character rule width, so
    // "…ARACAJU - SERGIPE" ends at "ARACAJ". The slip is 21 text lines, 3 blanks, the validity
    // line and 7 blanks, 32 in all.
    void creditExchangeLayout()
    {
        DadosCreditoTroca d;
        d.enderecoLoja = QStringLiteral("AV. BARÃO DE MARUIM, 1200 - CENTRO - ARACAJU - SERGIPE");
        d.lancamento = QStringLiteral("000042");
        d.data = QStringLiteral("10/05/2024");
        d.hora = QStringLiteral("14:05:09");
        d.operador = QStringLiteral("CAIXA");
        d.valor = QStringLiteral("52,40");
        d.observacao = QStringLiteral("TAMANHO");
        const QString k43(43, QLatin1Char('='));
        const QStringList esperado =
            QStringList{" ",
                        "        **C R E D I T O  T R O C A**",
                        " ",
                        k43,
                        "K O R A L  I N D A - ACESSORIOS E CONFECCAO",
                        " ",
                        "AV. BARÃO DE MARUIM, 1200 - CENTRO - ARACAJ",
                        "C.G.C.: 11.222.333/0001-81 ",
                        "Inscricao: 12.345.678-9 ",
                        k43,
                        "Numero  : 000042 ",
                        "Data    : 10/05/2024 14:05:09",
                        "OPERADOR: CAIXA",
                        "VALOR   : 52,40",
                        k43,
                        " ",
                        " ",
                        "Obs.:TAMANHO",
                        " ",
                        "       _______________________________",
                        "                 OPERADOR"} +
            brancos(3) + QStringList{"    ##  VALIDO SOMENTE PARA ESTA DATA  ##"} + brancos(7);
        QCOMPARE(creditoTroca(d), esperado);
        QCOMPARE(esperado.size(), 32);
    }

    // Ç and Ã must come out as the single bytes C7 and C3. Every line ends with CR LF, plus one
    // extra CR LF at the end, which is the shape leArquivo undoes.
    void textFileIsWindows1252WithCrLf()
    {
        const QString caminho = m_dir.filePath(QStringLiteral("Texto.txt"));
        gravaTexto(caminho, {QStringLiteral("DEVOLUÇÃO"), QStringLiteral(" ")});
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("DEVOLU\xC7\xC3O\r\n \r\n\r\n"));
    }

    // After a posting: TRIMOTO prints the voucher at once; the text goes to Texto.txt and the
    // program folder's print.bat is started.
    void trimotoPrintsTheStoredItems()
    {
        PostoDeTeste &p = posto();
        // The session picks which voucher a posting prints; TRIMOTO prints without asking first.
        Sessao().vInstalacao = QStringLiteral("TRIMOTO");
        Sessao().vMatrizFilial = QStringLiteral("FILIAL");
        // Another customer's return of a sale with the same number stays off this voucher.
        p.executa(
            QStringLiteral("insert into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo) values "
                           "('000105',100,'G',14)"));
        // This stored row, for customer 100, must not show on customer 121's voucher. The voucher
        // still counts two items, for a total of 26,93.
        p.executa(
            QStringLiteral("insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,"
                           "cdProduto,nrQtd,vlUnitario) values ('000105',100,'G',1,28,1,38)"));
        posta(p);
        // cleanup removed every batch file, so the workstation warns that Print.bat is missing,
        // yet it still asks to start it.
        QCOMPARE(p.textos(), QStringList{QStringLiteral("Não foi encontrado o arquivo Print.bat")});
        // The launch is recorded under the lower-case name the workstation asks for; matching the
        // spelling on disk is the launcher's job.
        QCOMPARE(p.lotes, QStringList{QDir(m_dir.path()).filePath(QStringLiteral("print.bat"))});
        const QStringList texto = leArquivo(m_dir.filePath(QStringLiteral("Texto.txt")));
        QCOMPARE(texto.at(4), QStringLiteral("             **DEVOLUÇÃO**"));
        QCOMPARE(texto.at(5), QStringLiteral("   T R I M O T O    A U T O   P E C A S  (F)"));
        QCOMPARE(texto.at(7), QStringLiteral("Destinatário: 121-PREFEITURA DE ITABAIANA"));
        QCOMPARE(texto.at(14), QStringLiteral("10     LÂMPADA LED 15W BIVOLT                "));
        // The second item's reference line: 0,650 prints as quantity 001 and its value as 12,03.
        QCOMPARE(texto.at(17), QStringLiteral("       Ref.:DJU-20            001    12,03 "));
        QCOMPARE(texto.at(19), QStringLiteral("Qtd itens: 2               Total:  26,93"));
        // 28 text lines plus 8 blanks, as in the layout test with two items.
        QCOMPARE(texto.size(), 36);
        // The screen's editor shows exactly the lines written to the file.
        QCOMPARE(p.w->Editor->toPlainText().split(QLatin1Char('\n')), texto);
    }

    // Only an exact upper-case "S" turns each kind of printing on; "s" asks nothing and prints
    // nothing. Answering No to the text voucher question also skips the full-page question.
    void plainStoreAsksBeforePrinting_data()
    {
        QTest::addColumn<QString>("impressaoTexto");
        QTest::addColumn<QString>("impressaoNormal");
        QTest::addColumn<int>("resposta"); // to the first question
        QTest::addColumn<QStringList>("perguntas");
        QTest::addColumn<bool>("texto");
        QTest::addColumn<bool>("relatorio");
        const QString texto = QStringLiteral("Deseja imprimir esse lancamento?");
        const QString normal =
            QStringLiteral("Deseja imprimir esta operação em impressora com papel tamanho normal?");
        QTest::newRow("text voucher") << "S"
                                      << "N" << 1 << QStringList{texto} << true << false;
        QTest::newRow("lower-case s prints nothing") << "s"
                                                     << "n" << 1 << QStringList{} << false << false;
        QTest::newRow("No to the text voucher suppresses the full page")
            << "S"
            << "S" << 0 << QStringList{texto} << false << false;
        QTest::newRow("both") << "S"
                              << "S" << 1 << QStringList{texto, normal} << true << true;
        QTest::newRow("full page only") << ""
                                        << "S" << 1 << QStringList{normal} << false << true;
    }

    // An empty Print.bat is created so that no missing-file warning mixes with the questions being
    // checked.
    void plainStoreAsksBeforePrinting()
    {
        QFETCH(QString, impressaoTexto);
        QFETCH(QString, impressaoNormal);
        QFETCH(int, resposta);
        QFETCH(QStringList, perguntas);
        QFETCH(bool, texto);
        QFETCH(bool, relatorio);
        PostoDeTeste &p = posto();
        QFile bat(m_dir.filePath(QStringLiteral("Print.bat")));
        QVERIFY(bat.open(QIODevice::WriteOnly));
        bat.close();
        Sessao().vImpressaoTexto = impressaoTexto;
        Sessao().vImpressaoNormal = impressaoNormal;
        (*p.dlg)->responde(resposta ? Resposta::Sim : Resposta::Nao);
        posta(p);
        QCOMPARE(p.textos(), perguntas);
        QCOMPARE(QFile::exists(m_dir.filePath(QStringLiteral("Texto.txt"))), texto);
        QCOMPARE(p.lotes.size(), texto ? 1 : 0);
        QCOMPARE(p.relatorios.size(), relatorio ? 1 : 0);
        if (relatorio) {
            // The full-page report gets the mixed-case return title and one record per posted
            // item.
            QCOMPARE(p.titulosRelatorio.first(), QStringLiteral("**Devolução**"));
            QCOMPARE(p.relatorios.first().registros.size(), 2);
        }
        // posted either way, and the screen is cleared for the next one
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G'")), 1);
        QCOMPARE(p.w->RgOpcoes->ItemIndex(), 0);
    }

    // With no Credito.txt in the folder, KORALINDA's posting warns about it, writes nothing and
    // starts no batch file, but the posting itself is still stored.
    void creditExchangeNeedsTheStoresFile()
    {
        PostoDeTeste &p = posto();
        Sessao().vInstalacao = QStringLiteral("KORALINDA");
        posta(p);
        QCOMPARE(p.textos(),
                 QStringList{QStringLiteral("Não foi encontrado o arquivo Credito.txt")});
        QVERIFY(p.lotes.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("Credito.txt"))));
        QCOMPARE(p.conta(QStringLiteral("select count(*) from Lancto where dsStatus = 'G'")), 1);
    }

    // A 5000-byte Credito.txt must be replaced whole: only the new slip's 32 lines read back, with
    // no trailing leftovers. VALOR shows the header value 27,20, not the items' 26,93.
    void creditExchangeRewritesTheFile()
    {
        PostoDeTeste &p = posto();
        Sessao().vInstalacao = QStringLiteral("VOVARUVUZEZ214");
        QFile velho(m_dir.filePath(QStringLiteral("Credito.txt")));
        QVERIFY(velho.open(QIODevice::WriteOnly));
        velho.write(QByteArray(5000, 'x'));
        velho.close();
        posta(p);
        QCOMPARE(p.textos(),
                 QStringList{QStringLiteral("Não foi encontrado o arquivo PrintTroca.bat")});
        QCOMPARE(p.lotes,
                 QStringList{QDir(m_dir.path()).filePath(QStringLiteral("PrintTroca.bat"))});
        const QStringList l = leArquivo(m_dir.filePath(QStringLiteral("Credito.txt")));
        QCOMPARE(l.size(), 32);
        QCOMPARE(l.at(13), QStringLiteral("VALOR   : 27,20"));
        QCOMPARE(l.at(17), QStringLiteral("Obs.:SEM USO"));
    }

    // The stores' batch files come from Windows, where "Print.bat" and "print.bat" name one
    // file. A name ending in "/" is made a folder.
    void batchFileFoundWhateverItsCase_data()
    {
        // localizaArquivo returns the full path of the match, or an empty QString. An exact
        // spelling wins over a case-insensitive match. Longer or shorter names and folders never
        // match.
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QString>("achado");
        QTest::newRow("exact") << QStringList{"Print.bat"} << "Print.bat"
                               << "Print.bat";
        QTest::newRow("lower case on disk") << QStringList{"print.bat"} << "Print.bat"
                                            << "print.bat";
        QTest::newRow("upper case on disk") << QStringList{"PRINTTROCA.BAT"} << "PrintTroca.bat"
                                            << "PRINTTROCA.BAT";
        QTest::newRow("exact spelling first")
            << QStringList{"PRINT.BAT", "print.bat"} << "print.bat"
            << "print.bat";
        QTest::newRow("near names are not it")
            << QStringList{"Print.bat.txt", "Prin.bat", "PrintTroca.bat"} << "Print.bat"
            << "";
        QTest::newRow("a folder is not it") << QStringList{"print.bat/"} << "Print.bat"
                                            << "";
    }

    void batchFileFoundWhateverItsCase()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(QString, pedido);
        QFETCH(QString, achado);
        QTemporaryDir pasta;
        for (const QString &a : arquivos) {
            if (a.endsWith(QLatin1Char('/'))) {
                // The trailing "/" is dropped so the folder has the batch file's own name.
                QVERIFY(QDir(pasta.path()).mkdir(a.chopped(1)));
                continue;
            }
            QFile f(pasta.filePath(a));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(localizaArquivo(pasta.path(), pedido),
                 achado.isEmpty() ? QString() : pasta.filePath(achado));
    }

    // The workstation's own check for the batch file, in the working folder, finds it whatever
    // its case: no warning that it is missing.
    void workstationFindsBatchFileWhateverItsCase_data()
    {
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("iniciado"); // the name asked of the launcher
        QTest::newRow("operation voucher") << ""
                                           << "print.bat"
                                           << "print.bat";
        QTest::newRow("credit exchange") << "KORALINDA"
                                         << "PRINTTROCA.BAT"
                                         << "PrintTroca.bat";
    }

    void workstationFindsBatchFileWhateverItsCase()
    {
        QFETCH(QString, instalacao);
        QFETCH(QString, arquivo);
        QFETCH(QString, iniciado);
        PostoDeTeste &p = posto();
        for (const QString &nome : {arquivo, QStringLiteral("Credito.txt")}) {
            QFile f(m_dir.filePath(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Sessao().vInstalacao = instalacao;
        Sessao().vImpressaoTexto = QStringLiteral("S");
        posta(p);
        const QStringList perguntas =
            instalacao.isEmpty() ? QStringList{QStringLiteral("Deseja imprimir esse lancamento?")}
                                 : QStringList{};
        QCOMPARE(p.textos(), perguntas);
        QCOMPARE(p.lotes, QStringList{m_dir.filePath(iniciado)});
    }

    // The real launcher: asked for "print.bat" as the workstation asks, it starts the store's
    // "Print.bat".
    void launcherStartsTheFileWhateverItsCase()
    {
#ifdef Q_OS_WIN
        QSKIP("the batch file written here is a shell script");
#endif
        QTemporaryDir pasta;
        const QString marca = pasta.filePath(QStringLiteral("iniciado"));
        QFile bat(pasta.filePath(QStringLiteral("Print.bat")));
        QVERIFY(bat.open(QIODevice::WriteOnly));
        bat.write("echo \"$0\" > \"$0.tmp\" && mv \"$0.tmp\" '" + QFile::encodeName(marca) + "'\n");
        bat.close();
        iniciaLote(pasta.filePath(QStringLiteral("print.bat")));
        const auto lido = [&marca] {
            QFile f(marca);
            return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed()
                                               : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(lido(), pasta.filePath(QStringLiteral("Print.bat")), 20000);
    }

    // A MARVI posting prints a credit order. The grid's cell (1,1) names the group, and the whole
    // posting's 26,93 falls under it. Four rows are set so that the grid's shrink to two rows
    // after posting, with that cell cleared, can be seen.
    void marviReturnPrintsTheCreditOrder()
    {
        PostoDeTeste &p = posto();
        Sessao().vInstalacao = QStringLiteral("MARVI");
        p.w->sgConsultaTipoArtigo->setRowCount(4);
        p.w->sgConsultaTipoArtigo->setCells(1, 1, QStringLiteral("ELÉTRICOS"));
        posta(p);
        const QStringList l = leArquivo(m_dir.filePath(QStringLiteral("Texto.txt")));
        QCOMPARE(l.at(6), QStringLiteral("CONTROLE: 000105"));
        QCOMPARE(l.at(10), QStringLiteral("ELÉTRICOS   26,93"));
        QCOMPARE(l.at(12), QStringLiteral("Total: R$ 26,93"));
        QCOMPARE(p.w->sgConsultaTipoArtigo->RowCount(), 2);
        QVERIFY(p.w->sgConsultaTipoArtigo->Cells(1, 1).isEmpty());
    }

    // A reprint works on a movement loaded for a change and writes nothing to the store.
    void reprint_data()
    {
        QTest::addColumn<QString>("instalacao");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("vStatus");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("impresso");
        const QStringList digite{QStringLiteral("Digite o lançamento que deseja reimprimir.")};
        QTest::newRow("empty number") << "TRIMOTO"
                                      << ""
                                      << "G" << digite << false;
        QTest::newRow("no movement loaded") << "TRIMOTO"
                                            << "000105"
                                            << "" << digite << false;
        QTest::newRow("TRIMOTO at once") << "TRIMOTO"
                                         << "000105"
                                         << "G" << QStringList{} << true;
        QTest::newRow("MARVI gets the operation voucher, not the credit order")
            << "MARVI"
            << "000105"
            << "G" << QStringList{QStringLiteral("Deseja imprimir esse lancamento?")} << true;
    }

    // The stored movement has one item, 2 × 14,90 = 29,80, which matches the voucher's "Qtd itens:
    // 1 … 29,80". Comparing retrato() before and after the click checks that the reprint writes
    // nothing. An empty Print.bat keeps missing-file warnings out of the messages.
    void reprint()
    {
        QFETCH(QString, instalacao);
        QFETCH(QString, numero);
        QFETCH(QString, vStatus);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, impresso);
        PostoDeTeste &p = posto();
        p.executa(QStringLiteral("insert into Lancto (dsLancamento,cdPessoa,dsStatus,cdTipo) "
                                 "values ('000105',121,'G',14)"));
        p.executa(QStringLiteral("insert into IteLcto (dsLancamento,cdPessoa,dsStatus,cdIteLcto,"
                                 "cdProduto,nrQtd,vlUnitario) values ('000105',121,'G',1,10,2,"
                                 "14.9)"));
        QFile bat(m_dir.filePath(QStringLiteral("Print.bat")));
        QVERIFY(bat.open(QIODevice::WriteOnly));
        bat.close();
        Sessao().vInstalacao = instalacao;
        Sessao().vImpressaoTexto = QStringLiteral("S");
        p.carregaAlteracao(numero, vStatus, 121);
        p.cabecalho(numero, 121, QStringLiteral("PREFEITURA DE ITABAIANA"), QStringLiteral("29,80"),
                    true);
        const QStringList antes = p.retrato();
        p.w->btnReimprimirClick();
        QCOMPARE(p.textos(), mensagens);
        QCOMPARE(p.retrato(), antes);
        const QStringList texto = leArquivo(m_dir.filePath(QStringLiteral("Texto.txt")));
        QCOMPARE(!texto.isEmpty(), impresso);
        if (impresso) {
            QCOMPARE(texto.at(4), QStringLiteral("             **DEVOLUÇÃO**"));
            QVERIFY(texto.contains(QStringLiteral("Qtd itens: 1               Total:  29,80")));
        }
    }

    // Reprint prints a movement loaded for a change, and only that one: not the number of the
    // series Devolução shows when the supervisor's dialog was left, nor a number typed over the
    // loaded one.
    void reprintWithoutALoadedMovementPrintsNothing_data()
    {
        QTest::addColumn<bool>("supervisorSai");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("supervisor dialog left with Esc") << true << QStringList{};
        QTest::newRow("another number typed after the load")
            << false << QStringList{QStringLiteral("Digite o lançamento que deseja reimprimir.")};
    }

    // Either way, the reprint must start no batch file and must leave Credito.txt holding
    // "ANTERIOR". If the supervisor's dialog is left, no message appears and the option stays at
    // 0. If another number is typed over the loaded one, the message appears and the option stays
    // at 5 (change).
    void reprintWithoutALoadedMovementPrintsNothing()
    {
        QFETCH(bool, supervisorSai);
        QFETCH(QStringList, mensagens);
        PostoDeTeste &p = posto();
        Sessao().vInstalacao = QStringLiteral("KORALINDA");
        const QString credito = m_dir.filePath(QStringLiteral("Credito.txt"));
        QFile f(credito);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR");
        f.close();
        if (supervisorSai) {
            p.operacao(0);
            // After clearing, the return option shows 000001, the next number of its series, and
            // no movement is loaded.
            p.w->Limpar_Tela(); // Devolução shows the next number of the series
            QCOMPARE(p.w->EdtLancto->text(), QStringLiteral("000001"));
            // Esc in the supervisor's dialog as soon as it is up.
            auto *espera = new QTimer(p.w.get());
            QObject::connect(espera, &QTimer::timeout, espera, [espera] {
                if (auto *d =
                        qobject_cast<TFrmCancelamentoVenda *>(QApplication::activeModalWidget())) {
                    // Stopping first means Esc is sent to the dialog only once.
                    espera->stop();
                    QTest::keyClick(d->EdtUsuario, Qt::Key_Escape);
                }
            });
            espera->start(10);
        } else {
            p.carregaAlteracao(QStringLiteral("000105"), QStringLiteral("G"), 121);
            // The header gets 000106 while 000105 is loaded, so the typed number no longer matches
            // the loaded movement.
            p.cabecalho(QStringLiteral("000106"), 121, QStringLiteral("PREFEITURA DE ITABAIANA"),
                        QStringLiteral("29,80"), true);
        }
        p.w->btnReimprimirClick();
        QCOMPARE(p.textos(), mensagens);
        QCOMPARE(p.w->RgOpcoes->ItemIndex(), supervisorSai ? 0 : 5);
        QVERIFY(p.lotes.isEmpty());
        QCOMPARE(leArquivo(credito), QStringList{QStringLiteral("ANTERIOR")});
    }
    // The Linux batch file the demo installs as Print.bat and PrintTroca.bat: the voucher goes
    // to the printer asked for, or to the default one, as UTF-8 without CR; with no printer (or
    // "nenhuma", or lp failing) a whole copy is kept instead. lp and lpstat are stand-ins that
    // record what they were given.
    void linuxBatchFile_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("impressora"); // TREVALIA_IMPRESSORA
        QTest::addColumn<QString>("padrao");     // what lpstat -d says
        QTest::addColumn<int>("saidaLp");
        QTest::addColumn<QString>("argumentos"); // of lp, empty when not printed
        QTest::addColumn<QString>("arquivo");    // the voucher read
        const QString semPadrao = QStringLiteral("no system default destination");
        const QString padrao = QStringLiteral("system default destination: balcao");
        QTest::newRow("printer named") << "Print.bat"
                                       << "fila2" << padrao << 0 << "-s -d fila2 -t Texto.txt"
                                       << "Texto.txt";
        QTest::newRow("default printer") << "Print.bat"
                                         << "" << padrao << 0 << "-s -t Texto.txt"
                                         << "Texto.txt";
        QTest::newRow("credit slip, lower case") << "printtroca.bat"
                                                 << "" << padrao << 0 << "-s -t Credito.txt"
                                                 << "Credito.txt";
        QTest::newRow("no default printer") << "Print.bat"
                                            << "" << semPadrao << 0 << ""
                                            << "Texto.txt";
        QTest::newRow("printing turned off") << "PrintTroca.bat"
                                             << "nenhuma" << padrao << 0 << ""
                                             << "Credito.txt";
        QTest::newRow("lp fails") << "Print.bat"
                                  << "fila2" << padrao << 1 << ""
                                  << "Texto.txt";
    }
    // Scripts in bin are put first on PATH. lp saves its arguments to lp-args and its input to
    // lp-texto, then exits with saidaLp. lpstat prints the given default-printer line. The demo
    // script is copied in under the batch name, and the voucher is written as the program writes
    // it. A printed voucher must reach lp as UTF-8 without CR and leave no copy. An unprinted one
    // must leave exactly one copy in comprovantes.
    void linuxBatchFile()
    {
        QFETCH(QString, nome);
        QFETCH(QString, impressora);
        QFETCH(QString, padrao);
        QFETCH(int, saidaLp);
        QFETCH(QString, argumentos);
        QFETCH(QString, arquivo);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QDir d(pasta.path());
        // exe marks only the bin scripts as executable; the batch file is run through /bin/sh, so
        // it does not need that.
        const auto grava = [&d](const QString &nomeArq, const QByteArray &conteudo, bool exe) {
            QFile f(d.filePath(nomeArq));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
            f.close();
            if (exe)
                f.setPermissions(f.permissions() | QFile::ExeOwner);
        };
        d.mkpath(QStringLiteral("bin"));
        grava(QStringLiteral("bin/lp"),
              QByteArray("#!/bin/sh\necho \"$*\" > \"$(dirname \"$0\")/../lp-args\"\n"
                         "cat > \"$(dirname \"$0\")/../lp-texto\"\nexit ") +
                  QByteArray::number(saidaLp) + '\n',
              true);
        grava(QStringLiteral("bin/lpstat"), "#!/bin/sh\necho '" + padrao.toUtf8() + "'\n", true);
        QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../scripts/comprovante.sh"),
                    d.filePath(nome));
        // As the program writes it: Windows-1252, CR LF.
        const QByteArray voucher = QByteArray("DEVOLU\xC7\xC3O\r\nTotal:  79,80\r\n");
        grava(arquivo, voucher, false);

        QProcess sh;
        sh.setWorkingDirectory(d.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), d.filePath(QStringLiteral("bin")) + QLatin1Char(':') +
                                               env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("TREVALIA_IMPRESSORA"), impressora);
        // Removed so that the outer environment cannot change where copies go; the test expects
        // them under comprovantes in the working folder.
        env.remove(QStringLiteral("TREVALIA_COMPROVANTES"));
        sh.setProcessEnvironment(env);
        sh.start(QStringLiteral("/bin/sh"), {d.filePath(nome)});
        // A script that hangs fails the test after 30 s instead of blocking the run.
        QVERIFY(sh.waitForFinished(30000));
        // The expected text is Ç and Ã as UTF-8 and bare LF line ends, converted from the
        // Windows-1252, CR LF voucher.
        const QByteArray utf8 = QStringLiteral("DEVOLUÇÃO\nTotal:  79,80\n").toUtf8();
        const QStringList copias =
            QDir(d.filePath(QStringLiteral("comprovantes"))).entryList(QDir::Files);
        // With no lp arguments expected, lp either never ran or failed, and both cases must keep
        // the copy.
        if (!argumentos.isEmpty()) {
            QFile args(d.filePath(QStringLiteral("lp-args"))), texto(d.filePath("lp-texto"));
            QVERIFY(args.open(QIODevice::ReadOnly) && texto.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(args.readAll()).trimmed(), argumentos);
            QCOMPARE(texto.readAll(), utf8);
            QCOMPARE(copias, QStringList());
        } else {
            QCOMPARE(copias.size(), 1);
            // The copy's name starts with the voucher's base name and a '-', for example "Texto-…"
            // or "Credito-…".
            QVERIFY2(copias.first().startsWith(QFileInfo(arquivo).baseName() + QLatin1Char('-')),
                     qPrintable(copias.first()));
            QFile copia(d.filePath(QStringLiteral("comprovantes/") + copias.first()));
            QVERIFY(copia.open(QIODevice::ReadOnly));
            QCOMPARE(copia.readAll(), utf8);
        }
    }
};

TREVALIA_TEST_MAIN(TstComprovantes)
#include "tst_comprovantes.moc"
