// The shared routines: text helpers, key filters, list filling, the required-field check, the
// string grid, the access check, the look-ups, the event log and the server clock.
#include "Teste.h"

#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/LogEventos.h"
#include "common/Sessao.h"
#include "common/StringGrid.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "data/ConnectionString.h"
#include "data/Query.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

using namespace trevalia;

// Test fixture for the shared routines. QtTest runs initTestCase once, then init before each data
// row, then each slot, then cleanupTestCase. The fixture builds an SQLite store in a temporary
// directory and seeds small tables that the look-up, list and log rows depend on. It also swaps
// the beep for a counter, so the key-filter rows can check exactly how many rejections were
// signalled.
class TstRotinas : public QObject
{
    Q_OBJECT

private:
    // Holds the store file. It is declared before m_modulo, so it is destroyed after the module
    // that has the file open.
    QTemporaryDir m_dir;
    // initTestCase checks that DModulo() returns this instance, so routines that reach the
    // connection through DModulo() use this test store.
    std::unique_ptr<TDModulo> m_modulo;
    // Counts calls to the replacement beep. init zeroes it before every row, so each row's
    // expected count starts from 0.
    int m_bipes = 0;
    // The beep handler that defineBipe returned when the counter was installed; cleanupTestCase
    // puts it back.
    Bipe m_bipeOriginal;

    // Runs a statement that returns no rows on the module's connection. A fresh Query is used for
    // each statement.
    void exec(const QString &sql)
    {
        data::Query q(m_modulo->Conexao);
        q.setSql(sql);
        q.execute();
    }

    // Maps a row's filter name to a filter routine. Any name other than "decimal" or "inteiro"
    // falls through to BloqueiaNumeros, so "bloqueia" is only a label.
    static void aplicaFiltro(const QString &filtro, QChar &c)
    {
        if (filtro == QLatin1String("decimal"))
            FiltraTeclaDecimal(c);
        else if (filtro == QLatin1String("inteiro"))
            FiltraTeclaInteiro(c);
        else
            BloqueiaNumeros(c);
    }

    // The focus assertions in the required-field tests need a shown, active window, because a
    // widget only becomes the focus widget inside an active window.
    static void mostra(QWidget *w)
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

private Q_SLOTS:
    // The store file must exist before the tables are created. Product 300 uses unit CX, which
    // deliberately has no Unidade row, and the three Senha names feed the list-filling rows in a
    // known order.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_modulo = std::make_unique<TDModulo>();
        QCOMPARE(DModulo(), m_modulo.get());
        m_modulo->Conexao.createStore(m_dir.filePath(QStringLiteral("loja.db")));
        exec(QStringLiteral("CREATE TABLE Unidade (dsUnidade TEXT PRIMARY KEY, fracionado "
                            "INTEGER)"));
        exec(QStringLiteral("CREATE TABLE Produto (cdProduto TEXT PRIMARY KEY, dsUnidade TEXT)"));
        exec(QStringLiteral("CREATE TABLE Configuracao (nmEmpresa TEXT)"));
        exec(QStringLiteral("CREATE TABLE Senha (dsNome TEXT)"));
        exec(QStringLiteral("CREATE TABLE LogEventos (dtEvento TEXT, hrEvento TEXT, dsEvento TEXT, "
                            "dsLancamento TEXT, dsDocumento TEXT, vlValor REAL, cdUsuario "
                            "INTEGER, cdOpcao TEXT)"));
        exec(QStringLiteral("INSERT INTO Unidade VALUES ('KG',1),('UN',0)"));
        exec(QStringLiteral("INSERT INTO Produto VALUES ('100','KG'),('200','UN'),('300','CX')"));
        exec(QStringLiteral("INSERT INTO Configuracao VALUES ('Loja Centro Ltda')"));
        exec(QStringLiteral("INSERT INTO Senha VALUES ('BETO'),('ANA'),('CARLOS')"));

        // Every beep now increments m_bipes. The previous handler is kept so it can be restored.
        m_bipeOriginal = defineBipe([this] { ++m_bipes; });
    }

    void cleanupTestCase()
    {
        // The beep is restored first, and then the module is destroyed, which closes the store
        // before the temporary directory goes away.
        defineBipe(m_bipeOriginal);
        m_modulo.reset();
    }

    void init() { m_bipes = 0; }

    // Only ASCII digits are kept and their order is preserved. For example, " 007.450-12 " drops
    // the blanks, the dot and the dash and keeps the leading zeros, giving "00745012".
    void soNumeros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("mixed") << "1a2-3"
                               << "123";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("leading zeros kept") << " 007.450-12 "
                                            << "00745012";
        // Only the ASCII digits: other scripts' digits are not document digits.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << "";
    }
    void soNumeros()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(SoNumeros(texto), esperado);
    }

    // Removal is repeated until the piece no longer occurs. In "aabb", removing the middle "ab"
    // leaves "ab", which is removed too, giving "". An empty piece, or one that never occurs,
    // returns the text unchanged.
    void removeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("blanks around a number") << "   004512  "
                                                << " "
                                                << "004512";
        QTest::newRow("joined by a deletion") << "aabb"
                                              << "ab"
                                              << "";
        QTest::newRow("empty piece") << "12 3"
                                     << ""
                                     << "12 3";
        QTest::newRow("absent piece") << "123"
                                      << "/"
                                      << "123";
    }
    void removeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, parte);
        QFETCH(QString, esperado);
        QCOMPARE(RemoveTexto(texto, parte), esperado);
    }

    // QChar(0) stands for a rejected key, and backspace (8) passes through every filter that is
    // tried with it. The decimal and integer filters beep once for each rejection, while
    // BloqueiaNumeros rejects digits without a beep. The decimal filter also turns '.' into ','.
    void filtrosDeTecla_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QChar>("tecla");
        QTest::addColumn<QChar>("esperada");
        QTest::addColumn<int>("bipes");
        const QChar recusada(0), backspace(8);
        QTest::newRow("decimal point becomes comma") << "decimal" << QChar('.') << QChar(',') << 0;
        QTest::newRow("decimal comma") << "decimal" << QChar(',') << QChar(',') << 0;
        QTest::newRow("decimal minus") << "decimal" << QChar('-') << QChar('-') << 0;
        QTest::newRow("decimal digit") << "decimal" << QChar('9') << QChar('9') << 0;
        QTest::newRow("decimal backspace") << "decimal" << backspace << backspace << 0;
        QTest::newRow("decimal letter") << "decimal" << QChar('a') << recusada << 1;
        QTest::newRow("decimal blank") << "decimal" << QChar(' ') << recusada << 1;
        QTest::newRow("integer digit") << "inteiro" << QChar('0') << QChar('0') << 0;
        QTest::newRow("integer backspace") << "inteiro" << backspace << backspace << 0;
        QTest::newRow("integer comma") << "inteiro" << QChar(',') << recusada << 1;
        QTest::newRow("integer minus") << "inteiro" << QChar('-') << recusada << 1;
        QTest::newRow("block digit, silent") << "bloqueia" << QChar('5') << recusada << 0;
        QTest::newRow("block letter passes") << "bloqueia" << QChar('a') << QChar('a') << 0;
    }
    // The key is passed by reference, and the filter rewrites it in place.
    void filtrosDeTecla()
    {
        QFETCH(QString, filtro);
        QFETCH(QChar, tecla);
        QFETCH(QChar, esperada);
        QFETCH(int, bipes);
        aplicaFiltro(filtro, tecla);
        QCOMPARE(tecla, esperada);
        QCOMPARE(m_bipes, bipes);
    }

    // Typing into a field through the filter: the field shows what the filter lets through.
    void filtroNoCampo_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("bipes");
        QTest::newRow("decimal") << "decimal"
                                 << "-1.5a"
                                 << "-1,5" << 1;
        QTest::newRow("decimal backspace") << "decimal"
                                           << "12.\b7"
                                           << "127" << 0;
        QTest::newRow("integer") << "inteiro"
                                 << "1x2.3"
                                 << "123" << 2;
        QTest::newRow("no digits") << "bloqueia"
                                   << "ab12c"
                                   << "abc" << 0;
    }
    // Keys are typed one by one through the installed filter. With "-1.5a": '-' and '1' pass, '.'
    // becomes ',', '5' passes and 'a' is rejected with one beep, giving "-1,5". With "12.\b7", the
    // comma produced from '.' is erased by the backspace, giving "127". With "1x2.3" under the
    // integer filter, 'x' and '.' are rejected, giving two beeps.
    void filtroNoCampo()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        QFETCH(int, bipes);
        QLineEdit campo;
        // The lambda captures the filter name by value, so it does not depend on the local
        // variable staying alive.
        instalaFiltroTecla(&campo, [filtro](QChar &c) { aplicaFiltro(filtro, c); });
        QSignalSpy enter(&campo, &QLineEdit::returnPressed);
        QTest::keyClicks(&campo, digitado);
        QCOMPARE(campo.text(), esperado);
        QCOMPARE(m_bipes, bipes);
        // Enter is not a typed character: it reaches the field, silently.
        QTest::keyClick(&campo, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(m_bipes, bipes);
    }

    void preencheLista_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<bool>("resultado");
        const QString todos = QStringLiteral("select dsnome from senha order by dsnome desc");
        const QString nenhum = QStringLiteral("select dsnome from senha where dsnome = 'ZZ'");
        const QStringList nomes{"CARLOS", "BETO", "ANA"};
        QTest::newRow("combo with rows") << true << todos << nomes << true;
        QTest::newRow("combo without rows") << true << nenhum << QStringList() << false;
        QTest::newRow("list with rows") << false << todos << nomes << true;
        QTest::newRow("list without rows") << false << nenhum << QStringList() << false;
    }
    // Both widgets start with the items OLD1 and OLD2, and the expected lists never contain them,
    // so filling replaces the old items. This holds even when no row comes back: the result is
    // false and the widget is left empty. The combo's edit text "BE" must survive the refill.
    void preencheLista()
    {
        QFETCH(bool, combo);
        QFETCH(QString, sql);
        QFETCH(QStringList, itens);
        QFETCH(bool, resultado);

        QComboBox cbx;
        cbx.setEditable(true);
        cbx.addItems({"OLD1", "OLD2"});
        cbx.setEditText(QStringLiteral("BE"));
        QListWidget lst;
        lst.addItems({"OLD1", "OLD2"});
        QWidget *alvo = combo ? static_cast<QWidget *>(&cbx) : &lst;

        data::Query q(DModulo()->Conexao);
        q.setSql(sql);
        QCOMPARE(PreencheLista(q, alvo), resultado);
        // The query is expected to be closed afterwards, whether or not it returned rows.
        QVERIFY(!q.isOpen());

        QStringList obtidos;
        if (combo) {
            for (int i = 0; i < cbx.count(); ++i)
                obtidos << cbx.itemText(i);
            QCOMPARE(cbx.currentText(), QStringLiteral("BE"));
        } else {
            for (int i = 0; i < lst.count(); ++i)
                obtidos << lst.item(i)->text();
        }
        QCOMPARE(obtidos, itens);
    }

    // A line edit is neither a combo nor a list, so PreencheLista returns false and the edit's
    // text is untouched.
    void preencheListaIgnoraOutrosControles()
    {
        QLineEdit edit(QStringLiteral("fica"));
        data::Query q(DModulo()->Conexao);
        q.setSql(QStringLiteral("select dsnome from senha"));
        QVERIFY(!PreencheLista(q, &edit));
        QCOMPARE(edit.text(), QStringLiteral("fica"));
    }

    // One container with a required field of every kind, all filled, and an empty required edit
    // inside a nested panel; each row empties one field.
    void validaCamposObrigatorios_data()
    {
        QTest::addColumn<QString>("vazio");
        QTest::addColumn<bool>("resultado");
        QTest::newRow("all filled; nested panel not examined") << "" << true;
        QTest::newRow("unmarked edit ignored") << "livre" << true;
        QTest::newRow("edit") << "edt" << false;
        QTest::newRow("masked edit") << "msk" << false;
        QTest::newRow("memo") << "memo" << false;
        QTest::newRow("combo") << "cbx" << false;
        QTest::newRow("list without selection") << "lst" << false;
    }
    // Each row empties at most one field. The empty required edit inside the nested frame never
    // causes a failure, which shows that only the container's direct children are examined. When
    // the check fails, exactly one warning is shown, and focus is expected to land on the emptied
    // field, identified by its object name.
    void validaCamposObrigatorios()
    {
        QFETCH(QString, vazio);
        QFETCH(bool, resultado);

        QWidget tela;
        // This field is unmarked and is created first. Focus is set on it, so a passing check can
        // be shown to leave the focus where it was.
        auto *primeiro = new QLineEdit(QStringLiteral("x"), &tela); // gets the focus first
        auto *edt = new QLineEdit(QStringLiteral("abc"), &tela);
        auto *painel = new QFrame(&tela);
        auto *aninhado = new QLineEdit(painel);
        auto *msk = new QLineEdit(&tela);
        msk->setInputMask(QStringLiteral("99/99/9999"));
        msk->setText(QStringLiteral("01022024"));
        auto *memo = new QPlainTextEdit(QStringLiteral("linha"), &tela);
        auto *cbx = new QComboBox(&tela);
        cbx->setEditable(true);
        cbx->setEditText(QStringLiteral("VENDEDOR"));
        auto *lst = new QListWidget(&tela);
        lst->addItems({"a", "b"});
        lst->setCurrentRow(1);
        auto *livre = new QLineEdit(QStringLiteral("y"), &tela);
        for (QWidget *w : {static_cast<QWidget *>(edt), static_cast<QWidget *>(aninhado),
                           static_cast<QWidget *>(memo), static_cast<QWidget *>(cbx),
                           static_cast<QWidget *>(lst)})
            marcaObrigatorio(w);
        // msk is marked outside the loop. The nested edit is marked inside the loop, but it is the
        // one that stays empty in every row.
        marcaObrigatorio(msk);
        edt->setObjectName("edt");
        msk->setObjectName("msk");
        memo->setObjectName("memo");
        cbx->setObjectName("cbx");
        lst->setObjectName("lst");
        livre->setObjectName("livre");

        // For "lst", the items remain but nothing is selected, and that counts as empty.
        if (vazio == "edt")
            edt->clear();
        else if (vazio == "msk")
            msk->clear(); // the text of a cleared mask is empty
        else if (vazio == "memo")
            memo->clear();
        else if (vazio == "cbx")
            cbx->setEditText(QString());
        else if (vazio == "lst")
            lst->clearSelection();
        else if (vazio == "livre")
            livre->clear();

        mostra(&tela);
        primeiro->setFocus();
        QTRY_VERIFY(primeiro->hasFocus());
        // Called after focus is settled on primeiro and before the check runs.
        NaoProcessaMsg();

        // The dialogs object records the messages instead of showing them, for inspection through
        // mostradas and textos().
        DialogosDeTeste dlg;
        QCOMPARE(ValidaCamposObrigatorios(&tela), resultado);
        // Enter-as-Tab is expected to be active after the check, whatever its result.
        QVERIFY(enterComoTabAtivo());
        if (resultado) {
            QVERIFY(dlg->mostradas.isEmpty());
            QVERIFY(primeiro->hasFocus());
        } else {
            QCOMPARE(dlg->textos(),
                     QStringList{QStringLiteral("Voçê não preencheu os campos obrigatórios!")});
            QCOMPARE(dlg->mostradas.first().tipo, TipoMensagem::Aviso);
            // The focus may arrive only after events are processed, so the check polls until it
            // matches or times out.
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), vazio);
        }
    }

    // Several empty required fields: the user is sent to the first one in tab order.
    void validaCamposObrigatoriosSegueOrdemDeTab()
    {
        QWidget tela;
        auto *x = new QLineEdit(QStringLiteral("x"), &tela);
        auto *a = new QLineEdit(&tela);
        auto *b = new QLineEdit(&tela);
        marcaObrigatorio(a);
        marcaObrigatorio(b);
        // Creation order would put a before b. Moving b right after x makes the order x, b, a, so
        // the expected focus on b shows that tab order decides, not creation order.
        QWidget::setTabOrder(x, b); // x, b, a
        mostra(&tela);
        DialogosDeTeste dlg;
        // Two required fields are empty, yet only one message is expected.
        QVERIFY(!ValidaCamposObrigatorios(&tela));
        QCOMPARE(dlg->mostradas.size(), 1);
        QTRY_VERIFY(b->hasFocus());
    }

    // Cells and setCells take the column first and the row second. Grid row 0 is the header, so
    // grid row r is model row r-1. For example, cell (2,1) appears at model index (0,2), and
    // setRow(3) makes the current model row 2. A cell that was never written reads back as a null
    // QString.
    void grade()
    {
        TStringGrid grade;
        grade.setColCount(3);
        grade.setRowCount(4);
        grade.setCells(0, 0, QStringLiteral("Código"));
        grade.setCells(2, 1, QStringLiteral("col 2, row 1"));
        // Row 0 is the header, not a table row.
        QCOMPARE(grade.model()->rowCount(), 3);
        QCOMPARE(grade.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        QCOMPARE(grade.model()->index(0, 2).data().toString(), QStringLiteral("col 2, row 1"));
        QCOMPARE(grade.Cells(1, 2), QString());
        grade.setRow(3);
        QCOMPARE(grade.Row(), 3);
        QCOMPARE(grade.currentIndex().row(), 2);
        // Writing past the grid is dropped, not stored for later.
        grade.setCells(0, 7, QStringLiteral("fora"));
        grade.setRowCount(8);
        QCOMPARE(grade.Cells(0, 7), QString());
    }

    // LimpaGrade leaves two rows: the header row keeps its texts and row 1 is blank. When the grid
    // is grown again, the new rows are empty, so the cleared contents are not kept anywhere.
    void limpaGrade()
    {
        TStringGrid grade;
        grade.setColCount(3);
        grade.setRowCount(10);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 3; ++c)
                grade.setCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        LimpaGrade(&grade);
        QCOMPARE(grade.RowCount(), 2);
        QCOMPARE(grade.Rows(0), (QStringList{"0,0", "1,0", "2,0"}));
        QCOMPARE(grade.Rows(1), (QStringList{"", "", ""}));
        // Rows added again start empty.
        grade.setRowCount(10);
        for (int r = 1; r < 10; ++r)
            QCOMPARE(grade.Rows(r), (QStringList{"", "", ""}));
    }

    // Each row lists the tag, the operation letter and the expected answer, "S" or "N". "0" is an
    // operation that needs no mark: it is granted when any permission row carries the tag, and
    // refused when none does. The tag must match the whole text, so "1" matches neither "11" nor
    // "116". A lower-case x does not count as a mark.
    void verificaAcesso_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("view X") << "116"
                                << "V"
                                << "S";
        QTest::newRow("lower-case x refused") << "11"
                                              << "N"
                                              << "N";
        QTest::newRow("granted by one row, not reset by a later one") << "11"
                                                                      << "A"
                                                                      << "S";
        QTest::newRow("tag exists, no marks") << "20"
                                              << "0"
                                              << "S";
        QTest::newRow("no row for the tag") << "99"
                                            << "0"
                                            << "N";
        QTest::newRow("tag compared whole") << "1"
                                            << "V"
                                            << "N";
        QTest::newRow("mark of another operation") << "116"
                                                   << "E"
                                                   << "N";
        QTest::newRow("settle") << "20"
                                << "B"
                                << "N";
    }
    void verificaAcesso()
    {
        QFETCH(QString, tag);
        QFETCH(QString, operacao);
        QFETCH(QString, esperado);
        // p refers to the session's own permission table. It is cleared before the rows are
        // written and again at the end, so other tests see no leftover rights.
        auto &p = Sessao().vPermissoes;
        Sessao().limpaPermissoes();
        p[0] = {"116", "", "", "", "X", "", ""};
        p[1] = {"11", "x", "", "", "", "", ""};
        p[2] = {"11", "", "X", "", "", "", ""};
        p[3] = {"20", "", "", "", "", "", ""};
        // A later row with tag 11 and no marks follows the granting row 2, so a grant found
        // earlier must not be cancelled by it.
        p[599] = {"11", "", "", "", "", "", ""};

        DialogosDeTeste dlg;
        QCOMPARE(VerificaAcesso(tag, operacao), esperado);
        // A grant shows nothing, and a refusal shows exactly one information message.
        if (esperado == "S") {
            QVERIFY(dlg->mostradas.isEmpty());
        } else {
            QCOMPARE(dlg->textos(), QStringList{QStringLiteral("Acesso Negado!")});
            QCOMPARE(dlg->mostradas.first().tipo, TipoMensagem::Informacao);
        }
        Sessao().limpaPermissoes();
    }

    // False is expected only for an empty code and for a registered unit with fractional set to 1
    // (KG). A whole unit, a unit missing from Unidade (CX) and an unknown product all give true.
    void unidadeNaoFracionada_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("empty code") << "" << false;
        QTest::newRow("fractional unit") << "100" << false;
        QTest::newRow("whole unit") << "200" << true;
        QTest::newRow("unit not registered") << "300" << true;
        QTest::newRow("product not found") << "999" << true;
    }
    void unidadeNaoFracionada()
    {
        QFETCH(QString, produto);
        QFETCH(bool, esperado);
        QCOMPARE(UnidadeNaoFracionada(produto), esperado);
    }

    // Expects the single name seeded into Configuracao.
    void pegaNomeEmpresa() { QCOMPARE(PegaNomeEmpresa(), QStringLiteral("Loja Centro Ltda")); }

    // The date is compared with this machine's local date, and the time must be text in the form
    // HH:MM:SS.
    void relogioDoBanco()
    {
        QCOMPARE(PegaDatabanco(), QDate::currentDate());
        const QString hora = pegaHoraBanco();
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(hora).hasMatch(),
            qPrintable(hora));
    }

    // The event text is kept to at most 50 characters, and the launch and document texts to 12.
    // The second row sits exactly at those limits, so nothing is cut there.
    void salvaLogEventos_data()
    {
        QTest::addColumn<int>("tamEvento");
        QTest::addColumn<int>("tamDocumento");
        QTest::newRow("long texts cut") << 60 << 15;
        QTest::newRow("texts at the limit kept") << 50 << 12;
    }
    void salvaLogEventos()
    {
        QFETCH(int, tamEvento);
        QFETCH(int, tamDocumento);
        // The table is emptied first so that recordCount is exactly 1 for each data row.
        exec(QStringLiteral("DELETE FROM LogEventos"));
        QString evento, lancamento, documento;
        // The letters cycle through a to z, so the event text differs from position to position
        // and a cut in the wrong place would show.
        for (int i = 0; i < tamEvento; ++i)
            evento += QChar('a' + i % 26);
        for (int i = 0; i < tamDocumento; ++i) {
            lancamento += QChar('0' + i % 10);
            documento += QChar('A' + i % 26);
        }
        // The arguments are, in order: event, date, time, launch, document, value, user code and
        // option code.
        SalvaLogEventos(evento, QDate(2024, 3, 5), QStringLiteral("10:11:12"), lancamento,
                        documento, 12.5, 42, QStringLiteral("17"));

        data::Query q(DModulo()->Conexao);
        q.setSql(QStringLiteral("select * from LogEventos"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asString("dsEvento"), evento.left(50));
        QCOMPARE(q.asString("dsLancamento"), lancamento.left(12));
        QCOMPARE(q.asString("dsDocumento"), documento.left(12));
        // The date is read back as a date-time, and only its date part is compared.
        QCOMPARE(q.asDateTime("dtEvento").date(), QDate(2024, 3, 5));
        QCOMPARE(q.asString("hrEvento"), QStringLiteral("10:11:12"));
        QCOMPARE(q.asFloat("vlValor"), 12.5);
        QCOMPARE(q.asInteger("cdUsuario"), 42);
        QCOMPARE(q.asString("cdOpcao"), QStringLiteral("17"));
    }

    // UTC is the local time plus the bias in minutes, with milliseconds dropped. For example,
    // 23:30 plus 180 minutes gives 02:30 the next day. 23:30:15.500 on 31 December gives 02:30:15
    // on 1 January 2025. 00:30 on 1 March 2024 with -60 gives 23:30 on 29 February, because 2024
    // is a leap year.
    void momentoUtc_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<int>("bias");
        QTest::addColumn<QDateTime>("utc");
        QTest::newRow("next day") << QDateTime(QDate(2024, 5, 10), QTime(23, 30)) << 180
                                  << QDateTime(QDate(2024, 5, 11), QTime(2, 30), Qt::UTC);
        QTest::newRow("next year, milliseconds dropped")
            << QDateTime(QDate(2024, 12, 31), QTime(23, 30, 15, 500)) << 180
            << QDateTime(QDate(2025, 1, 1), QTime(2, 30, 15), Qt::UTC);
        QTest::newRow("east of UTC, previous day")
            << QDateTime(QDate(2024, 3, 1), QTime(0, 30)) << -60
            << QDateTime(QDate(2024, 2, 29), QTime(23, 30), Qt::UTC);
    }
    void momentoUtc()
    {
        QFETCH(QDateTime, local);
        QFETCH(int, bias);
        QFETCH(QDateTime, utc);
        // The name is qualified because, inside this class, the unqualified momentoUtc would find
        // this slot.
        const QDateTime m = trevalia::momentoUtc(local.date(), local.time(), bias);
        QCOMPARE(m, utc);
        QCOMPARE(m.timeSpec(), Qt::UTC);
        QCOMPARE(m.time().msec(), 0);
    }

    // The bias is UTC minus local standard time, whatever daylight saving says.
    void biasDoFusoHorario_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<int>("bias");
        QTest::newRow("Sao Paulo") << QByteArray("America/Sao_Paulo") << 180;
        QTest::newRow("Berlin, standard time only") << QByteArray("Europe/Berlin") << -60;
    }
    // The row is skipped when the system has no data for the zone. TZ is set only for the call and
    // is then put back, or unset again if it was unset before. The comparison comes after the
    // restore, so a failure does not leave TZ changed. Berlin expects -60, its standard offset of
    // one hour east, and not the summer value.
    void biasDoFusoHorario()
    {
        QFETCH(QByteArray, zona);
        QFETCH(int, bias);
        if (!QTimeZone(zona).isValid())
            QSKIP("time zone data not installed");
        const QByteArray anterior = qgetenv("TZ");
        qputenv("TZ", zona);
        const int obtido = biasPadraoMinutos();
        if (anterior.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", anterior);
        QCOMPARE(obtido, bias);
    }

    // The embedded store's clock is this machine's own: nothing to set.
    void systemDateTimeNoArmazemLocal()
    {
        // The embedded store is SQLite, and SystemDateTime is expected to report false there.
        QCOMPARE(DModulo()->Conexao.backend(), data::Backend::Sqlite);
        const QDateTime agora = QDateTime::currentDateTime();
        QVERIFY(!SystemDateTime(agora.date(), agora.time()));
    }
};

TREVALIA_TEST_MAIN(TstRotinas)
#include "tst_rotinas.moc"
