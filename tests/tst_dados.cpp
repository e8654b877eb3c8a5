// The database client on the embedded store: dialect translation, parameter checking, the
// client-side result set, transactions and two workstations on one store file.
#include "Teste.h"

#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Query.h"
#include "data/SqlDialect.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace data;

namespace {

// Just enough of a SQL Server for the ODBC driver: it answers the pre-login and the login, and
// every request with an empty DONE, except requests whose text holds the marker: those it never
// answers, like a server stuck on a lock. An attention (the driver's cancel, also sent when the
// statement's time-out runs out) is acknowledged. Plain sockets in a thread of its own, since
// the test's thread blocks inside the driver.
class ServidorCalado
{
public:
    // Stores the marker as UTF-16 bytes, the form in which it is searched for inside request
    // bodies. Binding port 0 on loopback lets the kernel pick a free port, which getsockname then
    // reads. On any failure the constructor returns with m_porta left at 0 and no thread started.
    explicit ServidorCalado(const QString &marca) : m_marca(ucs2(marca))
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in end{};
        end.sin_family = AF_INET;
        end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof end;
        if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr *>(&end), tam) != 0 ||
            ::listen(m_escuta, 4) != 0 ||
            ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&end), &tam) != 0)
            return;
        m_porta = ntohs(end.sin_port);
        // The serving thread starts only after the socket is listening and the port is known.
        m_thread = std::thread([this] { atende(); });
    }
    // encerra may already have run, for example from the test's Desliga guard. A second run skips
    // the join, because the thread is no longer joinable.
    ~ServidorCalado()
    {
        encerra();
        ::close(m_escuta);
    }

    // Goes away: a statement still waiting for it fails at once.
    void encerra()
    {
        // m_fim is set first, so the accept loop stops once the shutdown below wakes the blocked
        // accept.
        m_fim = true;
        ::shutdown(m_escuta, SHUT_RDWR);
        {
            // The client descriptor is read under the lock, because the serving thread sets and
            // clears it. Shutting it down makes the blocked recv return, so a statement still
            // waiting fails.
            std::lock_guard lock(m_mutex);
            if (m_cliente >= 0)
                ::shutdown(m_cliente, SHUT_RDWR);
        }
        if (m_thread.joinable())
            m_thread.join();
    }

    // 0 when the socket could not be set up.
    int porta() const { return m_porta; }

    // Waits until a marked request has arrived (false if none came while the driver could
    // still have sent it).
    bool esperaPedidoMarcado()
    {
        std::unique_lock lock(m_mutex);
        // The predicate form also covers a marked request that arrived before the wait began. The
        // 30-second limit bounds the test.
        return m_marcado.wait_for(lock, std::chrono::seconds(30), [this] { return m_parado; });
    }

private:
    static QByteArray ucs2(const QString &t)
    {
        // Raw UTF-16 code units, two bytes each, in host byte order.
        return QByteArray(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
    }

    static QByteArray pacote(const QByteArray &corpo)
    {
        // An 8-byte header comes before the body. Bytes 2–3 hold the length, big-endian, header
        // included. For example a 13-byte body gives 21, sent as 0x00 0x15. Only the low 16 bits
        // fit, so a body must stay below 65528 bytes.
        QByteArray p;
        p.append(char(0x04)).append(char(0x01)); // tabular result, end of message
        const int n = int(corpo.size()) + 8;
        p.append(char(n >> 8)).append(char(n & 0xFF));
        p.append(char(0)).append(char(0)).append(char(1)).append(char(0));
        return p + corpo;
    }

    static QByteArray done(quint16 status)
    {
        // A one-byte token, then the status in little-endian order, then 10 zero bytes.
        QByteArray d(1, char(0xFD));
        d.append(char(status & 0xFF)).append(char(status >> 8));
        d.append(QByteArray(2 + 8, '\0')); // command, row count
        return d;
    }

    // One length byte, counted in characters, not bytes, then the UTF-16 text. Texts over 255
    // characters would not fit the length byte.
    static QByteArray bVarchar(const QString &t) { return QByteArray(1, char(t.size())) + ucs2(t); }

    static QByteArray respostaPreLogin()
    {
        // The option table takes 5 + 5 + 1 = 11 bytes. The version data therefore starts at offset
        // 11, and after its 6 bytes the encryption byte sits at 17, matching the offsets written
        // in the entries.
        QByteArray r;
        r.append("\x00\x00\x0B\x00\x06", 5); // version: 6 bytes at 11
        r.append("\x01\x00\x11\x00\x01", 5); // encryption: 1 byte at 17
        r.append(char(0xFF));
        r.append("\x0F\x00\x07\xD0\x00\x00", 6); // 15.0.2000
        r.append(char(0x02));                    // encryption not supported
        return pacote(r);
    }

    static QByteArray respostaLogin()
    {
        // Two tokens go into one packet, each followed by a little-endian two-byte length, with a
        // DONE after them.
        QByteArray ack;
        ack.append(char(0x01));            // T-SQL
        ack.append("\x73\x0B\x00\x03", 4); // TDS 7.3
        ack.append(bVarchar(QStringLiteral("Microsoft SQL Server")));
        ack.append("\x0F\x00\x07\xD0", 4);
        QByteArray r(1, char(0xAD));
        r.append(char(ack.size() & 0xFF)).append(char(ack.size() >> 8)).append(ack);
        QByteArray banco(1, char(0x01)); // database changed
        banco.append(bVarchar(QStringLiteral("LOJA"))).append(bVarchar(QStringLiteral("master")));
        r.append(char(0xE3)).append(char(banco.size() & 0xFF)).append(char(banco.size() >> 8));
        r.append(banco);
        return pacote(r + done(0));
    }

    bool le(int s, char *buf, int n)
    {
        // recv may return fewer bytes than asked, so it is called until all n have arrived. It
        // returns false when the peer closes (0) or on an error.
        while (n > 0) {
            const ssize_t k = ::recv(s, buf, size_t(n), 0);
            if (k <= 0)
                return false;
            buf += k;
            n -= int(k);
        }
        return true;
    }

    // One message (it may span packets): its type, or -1 when the client left.
    int leMensagem(int s, QByteArray &corpo)
    {
        // Packets are joined until one carries the end-of-message bit.
        corpo.clear();
        for (;;) {
            char cab[8];
            if (!le(s, cab, 8))
                return -1;
            // Body length is the header's length minus the 8 header bytes. For example 0x00 0x15
            // gives 13. A header claiming less than 8 is treated like a client that left.
            const int n = (uchar(cab[2]) << 8 | uchar(cab[3])) - 8;
            QByteArray parte(n, '\0');
            if (n < 0 || !le(s, parte.data(), n))
                return -1;
            corpo += parte;
            // Bit 0x01 of byte 1 marks the last packet. The message type is taken from byte 0 of
            // that last header.
            if (uchar(cab[1]) & 0x01)
                return uchar(cab[0]);
        }
    }

    // MSG_NOSIGNAL turns writing to a closed peer into an error return instead of SIGPIPE, which
    // would end the test process. The result is not checked.
    void envia(int s, const QByteArray &b)
    {
        ::send(s, b.constData(), size_t(b.size()), MSG_NOSIGNAL);
    }

    // Serves one client at a time, each until it disconnects. The loop ends when encerra has set
    // m_fim, or when accept fails.
    void atende()
    {
        while (!m_fim) {
            // After encerra shuts the listening socket down, accept fails and the thread returns.
            const int s = ::accept(m_escuta, nullptr, nullptr);
            if (s < 0)
                return;
            {
                std::lock_guard lock(m_mutex);
                m_cliente = s;
            }
            QByteArray corpo;
            // A marked request gets no reply, but reading goes on. The driver's later attention
            // can therefore still be acknowledged, while the statement itself stays unanswered.
            for (int tipo; (tipo = leMensagem(s, corpo)) >= 0;) {
                if (tipo == 0x12)
                    envia(s, respostaPreLogin());
                else if (tipo == 0x10)
                    envia(s, respostaLogin());
                else if (tipo == 0x06)
                    envia(s, pacote(done(0x0020))); // attention acknowledged
                else if (corpo.contains(m_marca)) {
                    std::lock_guard lock(m_mutex);
                    m_parado = true;
                    m_marcado.notify_all();
                } else
                    envia(s, pacote(done(0)));
            }
            // The descriptor is cleared and closed under the same lock. encerra therefore never
            // shuts down a descriptor number that has already been closed.
            std::lock_guard lock(m_mutex);
            m_cliente = -1;
            ::close(s);
        }
    }

    QByteArray m_marca;
    int m_escuta = -1;
    int m_porta = 0;
    // Atomic because the test thread writes it while the serving thread reads it.
    std::atomic<bool> m_fim{false};
    std::mutex m_mutex;
    std::condition_variable m_marcado;
    // Guarded by m_mutex. Once set, it is never cleared.
    bool m_parado = false;
    // -1 while no client is connected.
    int m_cliente = -1;
    std::thread m_thread;
};

} // namespace

class TstDados : public QObject
{
    Q_OBJECT

private:
    // The tests share m_conn and the rows initTestCase writes, and run in declaration order.
    // Several of them rely on what earlier tests left behind, such as Sequencial's counter being
    // back to NULL.
    QTemporaryDir m_dir;
    QString m_path;
    Connection m_conn;

    // Runs a statement that returns no rows, on the shared connection.
    void exec(const QString &sql)
    {
        Query q(m_conn);
        q.setSql(sql);
        q.execute();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("dados.db"));
        // Creates the store file. The statements that follow run on m_conn, so it is left open.
        m_conn.createStore(m_path);
        // Text columns use the CI_AS collation. textsCompareAsOnTheServer shows it ignores case
        // but not accents.
        exec(QStringLiteral("CREATE TABLE Pessoa (cdPessoa INTEGER PRIMARY KEY, nmPessoa TEXT "
                            "COLLATE CI_AS, Ser TEXT COLLATE CI_AS, dtCadastro TEXT)"));
        exec(QStringLiteral("CREATE TABLE Sequencial (cdCodigo INTEGER, nrGarantia INTEGER)"));
        exec(QStringLiteral("CREATE TABLE Lancto (dsLancamento TEXT COLLATE CI_AS, cdPessoa "
                            "INTEGER, dsStatus TEXT COLLATE CI_AS, vlValor REAL, dtEmissao TEXT, "
                            "PRIMARY KEY (dsLancamento, cdPessoa, dsStatus))"));
        // Row 1 has a date only, row 3 a date with a time, and row 2 none. The date and null
        // checks use these three forms.
        exec(
            QStringLiteral("INSERT INTO Pessoa VALUES (1,'Ana Souza','C','2026-11-30'),"
                           "(2,'BRUNO LIMA','F',NULL),(3,'carla dias','I','2026-12-01 08:15:00')"));
        // nrGarantia starts NULL, so isnull(nrGarantia,0) + 1 reads 1.
        exec(QStringLiteral("INSERT INTO Sequencial VALUES (1, NULL)"));
        exec(QStringLiteral("INSERT INTO Lancto VALUES ('000010',1,'E',150.5,'2026-12-01')"));
        exec(QStringLiteral("CREATE TABLE Nome (id INTEGER PRIMARY KEY, nome TEXT COLLATE CI_AS)"));
        exec(QStringLiteral("CREATE INDEX IX_Nome_nome ON Nome (nome)"));
        // Names that differ only by case or by accents, for the comparison tests. Row 12 holds a
        // literal % for the escape row.
        exec(QStringLiteral(
            "INSERT INTO Nome VALUES (1,'LÂMPADA LED'),(2,'lâmpada fluorescente'),"
            "(3,'LAMPADA COMUM'),(4,'AÇÃO'),(5,'ação'),(6,'ACAO'),(7,'Ávila'),(8,'Avila'),"
            "(9,'Zélia'),(10,'CHUVEIRO ELÉTRICO'),(11,'chuveiro eletrico'),(12,'100% ALGODÃO')"));
    }

    // Statements as the screens write them for SQL Server, run on the embedded store.
    void translatedStatementsRun_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nolock with blank") << "Select nmPessoa From Pessoa WITH (NOLOCK) Where "
                                              "cdPessoa = 2"
                                           << "nmPessoa" << QStringList{"BRUNO LIMA"};
        QTest::newRow("nolock lower, alias") << "Select P.nmPessoa From Pessoa P with(nolock) "
                                                "Where P.cdPessoa = 1"
                                             << "nmPessoa" << QStringList{"Ana Souza"};
        QTest::newRow("noLock mixed case") << "select nmPessoa from Pessoa U with (noLock) where "
                                              "cdPessoa = 3"
                                           << "nmPessoa" << QStringList{"carla dias"};
        // The lock hints are accepted on the store. The NULL counter gives 0 + 1 = 1.
        QTest::newRow("updlock holdlock") << "Select isnull(nrGarantia,0) + 1 as N From "
                                             "Sequencial WITH(UPDLOCK,HOLDLOCK) Where cdCodigo = 1"
                                          << "N" << QStringList{"1"};
        QTest::newRow("distinct isnull") << "Select DISTINCT (isnull(nrGarantia,0) + 1) as Lancto "
                                            "From Sequencial Where cdCodigo = 1"
                                         << "Lancto" << QStringList{"1"};
        QTest::newRow("case-insensitive text") << "Select nmPessoa From Pessoa Where nmPessoa = "
                                                  "'bruno lima'"
                                               << "nmPessoa" << QStringList{"BRUNO LIMA"};
        QTest::newRow("case-insensitive identifiers") << "SELECT NMPESSOA FROM PESSOA WHERE "
                                                         "CDPESSOA = 1"
                                                      << "nmPessoa" << QStringList{"Ana Souza"};
        // Only the first character is compared for this row, because the store's + joins texts
        // differently.
        QTest::newRow("convert varchar") << "Select CONVERT(varchar(10),P.cdPessoa) + 'x' as c "
                                            "From Pessoa P Where P.cdPessoa = 3"
                                         << "c" << QStringList{"3"};
        // Rewriting skips quoted literals, so hint and function text inside a string comes back
        // unchanged.
        QTest::newRow("literal left alone") << "Select 'WITH (NOLOCK) isnull(' as t From "
                                               "Sequencial"
                                            << "t" << QStringList{"WITH (NOLOCK) isnull("};
        // Stored ISO text reads back as dd/MM/yyyy, with the time added only when one was stored.
        QTest::newRow("date read back")
            << "Select dtCadastro From Pessoa Where cdPessoa in "
               "(1,3) Order By cdPessoa"
            << "dtCadastro" << QStringList{"30/11/2026", "01/12/2026 08:15:00"};
        // TOP applies to the whole statement, including its inner select.
        QTest::newRow("top of a whole statement")
            << "Select TOP 2 * From (Select nmPessoa From Pessoa WITH (NOLOCK)) as L "
               "Order By nmPessoa"
            << "nmPessoa" << QStringList{"Ana Souza", "BRUNO LIMA"};
        QTest::newRow("top word in a literal") << "Select 'Select TOP 1' as t From Sequencial"
                                               << "t" << QStringList{"Select TOP 1"};
    }

    void translatedStatementsRun()
    {
        QFETCH(QString, sql);
        QFETCH(QString, column);
        QFETCH(QStringList, expected);
        Query q(m_conn);
        q.setSql(sql);
        q.open();
        QStringList got;
        // Rows are read from first() until eof.
        for (q.first(); !q.eof(); q.next())
            got << q.asString(column);
        // The data tag selects the one row compared only by its first character.
        if (QTest::currentDataTag() == QLatin1String("convert varchar"))
            QCOMPARE(got.value(0).left(1), expected.value(0)); // + concatenates differently
        else
            QCOMPARE(got, expected);
    }

    void serverClockForms()
    {
        Query q(m_conn);
        // Style 103 reads back as dd/MM/yyyy, the same date as the local clock.
        q.setSql(QStringLiteral("Select CONVERT(CHAR(10),GETDATE(),103) as data"));
        q.open();
        QCOMPARE(QDate::fromString(q.asString("data"), QStringLiteral("dd/MM/yyyy")),
                 QDate::currentDate());
        // Both styles must read as HH:mm:ss within 5 seconds of the local clock. With style 14,
        // CHAR(8) keeps only hours, minutes and seconds.
        for (const char *sql : {"Select CONVERT(CHAR(8),GETDATE(),14) as hora",
                                "Select CONVERT(CHAR(10),GETDATE(),8) as hora"}) {
            q.setSql(QString::fromLatin1(sql));
            q.open();
            const QTime t = QTime::fromString(q.asString("hora"), QStringLiteral("HH:mm:ss"));
            QVERIFY2(t.isValid(), qPrintable(q.asString("hora")));
            QVERIFY(qAbs(t.secsTo(QTime::currentTime())) < 5);
        }
    }

    void deleteWithoutFrom()
    {
        exec(QStringLiteral("INSERT INTO Lancto VALUES ('X1',9,'G',1,'2026-12-01')"));
        Query q(m_conn);
        // DELETE without FROM is accepted, and execute returns the number of rows removed.
        q.setSql(QStringLiteral("DELETE Lancto WHERE dsLancamento = :L and cdPessoa = :P"));
        q.setString(QStringLiteral("L"), QStringLiteral("X1"));
        q.setInteger(QStringLiteral("P"), 9);
        QCOMPARE(q.execute(), 1);
    }

    void parameterParsing_data()
    {
        // Rows give a statement and its parameter names in order. A repeated name is listed each
        // time. A colon inside quotes or brackets, or a doubled colon, marks no parameter.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "select * from t where a = :A and b=:b_2"
                               << QStringList{"A", "b_2"};
        QTest::newRow("repeated") << "where a = :X or b = :X" << QStringList{"X", "X"};
        QTest::newRow("time literal") << "where h = '12:30:00' and d = :D" << QStringList{"D"};
        QTest::newRow("quoted quote") << "where n = 'it''s :no' and x = :YES" << QStringList{"YES"};
        QTest::newRow("bracketed") << "select [a:b] from t where c=:C" << QStringList{"C"};
        QTest::newRow("double colon") << "select a::int from t" << QStringList{};
    }

    void parameterParsing()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        // parseParameters lists the names in the order they appear.
        QCOMPARE(parseParameters(sql).parameters, names);
    }

    // Qt's driver would bind NULL for a misspelled name and ignore an unknown one.
    void parametersAreChecked_data()
    {
        // Rows give the names bound and the name the error message must contain.
        QTest::addColumn<QStringList>("bound");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing") << QStringList{} << "CD";
        QTest::newRow("misspelled") << QStringList{"CDD"} << "CD";
        QTest::newRow("unknown extra") << QStringList{"CD", "OUTRO"} << "OUTRO";
    }

    void parametersAreChecked()
    {
        QFETCH(QStringList, bound);
        QFETCH(QString, named);
        Query q(m_conn);
        q.setSql(QStringLiteral("Select nmPessoa From Pessoa Where cdPessoa = :CD"));
        for (const QString &b : bound)
            q.setInteger(b, 1);
        // Every row must fail before running, with an error that names the offending parameter.
        try {
            q.open();
            QFAIL("the statement ran");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
    }

    void parameterNameIgnoresCase()
    {
        Query q(m_conn);
        q.setSql(QStringLiteral("Select nmPessoa From Pessoa Where cdPessoa = :cdPessoa"));
        // Names are matched without regard to case.
        q.setInteger(QStringLiteral("CDPESSOA"), 2);
        q.open();
        QCOMPARE(q.asString("nmPessoa"), QStringLiteral("BRUNO LIMA"));
    }

    void typedValuesRoundTrip()
    {
        Query q(m_conn);
        q.setSql(QStringLiteral("INSERT INTO Lancto (dsLancamento,cdPessoa,dsStatus,vlValor,"
                                "dtEmissao) VALUES (:L,:P,:S,:V,:D)"));
        q.setString(QStringLiteral("L"), QStringLiteral("000011"));
        q.setInteger(QStringLiteral("P"), 2);
        q.setString(QStringLiteral("S"), QStringLiteral("G"));
        // A float and a date are bound. The search below finds the row again by the same date, so
        // a bound date is stored in the form it is later compared with.
        q.setFloat(QStringLiteral("V"), 1234.5);
        q.setDate(QStringLiteral("D"), QDate(2026, 12, 3));
        q.execute();
        q.setSql(QStringLiteral("Select * From Lancto Where dtEmissao = :D and vlValor > :V"));
        q.setDate(QStringLiteral("D"), QDate(2026, 12, 3));
        q.setFloat(QStringLiteral("V"), 1000);
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asFloat("vlValor"), 1234.5);
        // asString writes the decimal separator as a comma.
        QCOMPARE(q.asString("vlValor"), QStringLiteral("1234,5"));
        QCOMPARE(q.asDateTime("dtEmissao").date(), QDate(2026, 12, 3));
        QCOMPARE(q.asInteger("cdPessoa"), 2);
    }

    void resultSetNavigationAndLocate()
    {
        Query q(m_conn);
        q.setSql(QStringLiteral("Select cdPessoa, nmPessoa, dtCadastro From Pessoa Order By "
                                "cdPessoa"));
        q.open();
        // The whole result is held by the client, so the row count is known right after open.
        QCOMPARE(q.recordCount(), 3);
        QVERIFY(!q.eof());
        q.last();
        QCOMPARE(q.asInteger("cdPessoa"), 3);
        // Moving past the last row reaches eof.
        q.next();
        QVERIFY(q.eof());
        q.prior(); // from the end of data to the row before the last
        QCOMPARE(q.asInteger("CDPESSOA"), 2);
        // exact and case-sensitive: no partial or folded match
        QVERIFY(!q.locate(QStringLiteral("nmPessoa"), QStringLiteral("bruno lima")));
        QVERIFY(!q.locate(QStringLiteral("nmPessoa"), QStringLiteral("Ana")));
        // A locate that finds nothing leaves the current row where it was.
        QCOMPARE(q.asInteger("cdPessoa"), 2); // stays put
        QVERIFY(q.locate(QStringLiteral("nmPessoa"), QStringLiteral("carla dias")));
        QCOMPARE(q.asInteger("cdPessoa"), 3);
        // locate also takes a number for an integer column.
        QVERIFY(q.locate(QStringLiteral("cdPessoa"), 1));
        QCOMPARE(q.asString("nmPessoa"), QStringLiteral("Ana Souza"));
        // nulls read as empty, zero, invalid date
        QVERIFY(q.locate(QStringLiteral("cdPessoa"), 2));
        QVERIFY(q.isNull("dtCadastro"));
        QCOMPARE(q.asString("dtCadastro"), QString());
        QCOMPARE(q.asFloat("dtCadastro"), 0.0);
        QVERIFY(!q.asDateTime("dtCadastro").isValid());
        // An unknown column throws instead of reading as empty.
        QVERIFY_THROWS_EXCEPTION(DbError, q.asString("naoExiste"));
    }

    void accentedAliases()
    {
        Query q(m_conn);
        // Quoted aliases with accents are read back by the same text.
        q.setSql(QStringLiteral("Select cdPessoa as \"Código\", nmPessoa as \"Descrição\" From "
                                "Pessoa Where cdPessoa = 1"));
        q.open();
        QCOMPARE(q.asInteger(QStringLiteral("Código")), 1);
        QCOMPARE(q.asString(QStringLiteral("Descrição")), QStringLiteral("Ana Souza"));
    }

    void errorsCarryTheServerMessage()
    {
        Query q(m_conn);
        q.setSql(QStringLiteral("Select * From TabelaQueNaoExiste"));
        try {
            q.open();
            QFAIL("no error");
        } catch (const DbError &e) {
            // The error text carries the store's message, which names the missing table.
            QVERIFY2(e.message().contains(QLatin1String("TabelaQueNaoExiste")),
                     qPrintable(e.message()));
        }
        // a duplicate movement key fails
        q.setSql(QStringLiteral("INSERT INTO Lancto (dsLancamento,cdPessoa,dsStatus) VALUES "
                                "('000010',1,'E')"));
        // Key '000010',1,'E' was inserted by initTestCase.
        QVERIFY_THROWS_EXCEPTION(DbError, q.execute());
    }

    void rolledBackTransactionLeavesNothing()
    {
        {
            // exec runs on m_conn, so both statements below belong to the guard's transaction.
            TransactionGuard guard(m_conn);
            exec(QStringLiteral("UPDATE Sequencial SET nrGarantia = 41"));
            exec(QStringLiteral("INSERT INTO Pessoa (cdPessoa,nmPessoa) VALUES (99,'Z')"));
            QVERIFY(m_conn.inTransaction());
            // no commit: the guard rolls back
        }
        // Leaving the scope without commit rolls back both the update and the insert.
        QVERIFY(!m_conn.inTransaction());
        Query q(m_conn);
        q.setSql(QStringLiteral("Select count(*) as n From Pessoa Where cdPessoa = 99"));
        q.open();
        QCOMPARE(q.asInteger("n"), 0);
        q.setSql(QStringLiteral("Select nrGarantia From Sequencial"));
        q.open();
        QVERIFY(q.isNull("nrGarantia"));

        // Commit with no transaction open throws. After beginTrans, a second begin throws too, and
        // the closing rollback leaves m_conn outside any transaction for the later tests.
        QVERIFY_THROWS_EXCEPTION(DbError, m_conn.commitTrans());
        m_conn.beginTrans();
        QVERIFY_THROWS_EXCEPTION(DbError, m_conn.beginTrans()); // one level only
        m_conn.rollbackTrans();
    }

    void statementHookFailsAStatement()
    {
        // The hook is set on Connection itself, not on one connection, and sees each statement's
        // SQL text. Throwing from it fails the statement before it runs.
        Connection::setStatementHook([](const QString &sql) {
            if (sql.contains(QLatin1String("Pessoa")))
                throw DbError(QStringLiteral("falha injetada"));
        });
        Query q(m_conn);
        q.setSql(QStringLiteral("Select * From Pessoa"));
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
        // An empty function removes the hook, so later tests run unhindered.
        Connection::setStatementHook({});
        q.open();
        QCOMPARE(q.recordCount(), 3);
    }

    void sequencialColumnCheck()
    {
        exec(QStringLiteral("CREATE TABLE Sequencial2 (x INTEGER)"));
        Connection c;
        // A separate store whose table name is written in upper case.
        c.createStore(m_dir.filePath(QStringLiteral("antiga.db")));
        Query q(c);
        q.setSql(QStringLiteral("CREATE TABLE SEQUENCIAL (cdCodigo INTEGER, dsAtivo TEXT)"));
        q.execute();
        // Both runs must succeed. The select that follows reads nrGarantia without error, so the
        // column was found although the table name's case differs. The table has no rows, so the
        // count is 0.
        c.ensureSequencialColumn();
        c.ensureSequencialColumn(); // the second run finds it and changes nothing
        q.setSql(QStringLiteral("Select isnull(nrGarantia,0) + 1 as N From Sequencial"));
        q.open();
        QCOMPARE(q.recordCount(), 0);
    }

    // A Data Source that is no store fails to open like an unreachable server, and leaves
    // nothing behind: neither a new file nor a half-open connection.
    void storeThatIsNotThereFails_data()
    {
        // Rows give a file name and its contents.
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QByteArray>("conteudo"); // null: the file does not exist

        QTest::newRow("missing file") << "nao-existe.db" << QByteArray();
        QTest::newRow("missing folder") << "pasta/nao-existe.db" << QByteArray();
        QTest::newRow("empty file") << "vazio.db" << QByteArray("");
        QTest::newRow("not a database") << "texto.db" << QByteArray("[BD]\nPath=x\n");
    }
    void storeThatIsNotThereFails()
    {
        QFETCH(QString, arquivo);
        QFETCH(QByteArray, conteudo);
        const QString path = m_dir.filePath(arquivo);
        // Null content means the file is not created. Empty content creates an empty file.
        if (!conteudo.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        Connection c;
        c.setConnectionString(ConnectionString::sqliteFor(path));
        // The second attempt must throw again, rather than find a connection left half open by the
        // first.
        for (int vez = 0; vez < 2; ++vez) { // a failed open is not left half done
            QVERIFY_THROWS_EXCEPTION(DbError, c.open());
            QVERIFY(!c.isOpen());
        }
        // The file exists afterwards only when the test wrote it, so a failed open creates
        // nothing.
        QCOMPARE(QFileInfo::exists(path), !conteudo.isNull());
    }

    // An existing store and an empty database left behind by an older version are not replaced.
    void createStoreNeverTouchesAnExistingFile()
    {
        Connection c;
        // createStore on the shared store's path throws and leaves c closed. The count below shows
        // the shared store's rows are still there.
        QVERIFY_THROWS_EXCEPTION(DbError, c.createStore(m_path));
        QVERIFY(!c.isOpen());
        Query q(m_conn);
        q.setSql(QStringLiteral("Select count(*) as n From Pessoa"));
        q.open();
        QVERIFY(q.asInteger("n") > 0);
    }

    // SQL Server changes the case of accented letters too; names are shown upper-cased.
    void upperAndLowerChangeAccentedLetters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("texto");
        QTest::addColumn<QVariant>("esperado");

        // The text is bound as :T, so the case change is applied to a bound value.
        const QString upper = QStringLiteral("Select UPPER(:T) as r");
        const QString lower = QStringLiteral("Select lower(:T) as r");
        QTest::newRow("upper name") << upper << QVariant(QStringLiteral("João Conceição"))
                                    << QVariant(QStringLiteral("JOÃO CONCEIÇÃO"));
        QTest::newRow("upper every Portuguese vowel")
            << upper << QVariant(QStringLiteral("áàâãéêíóôõúüç"))
            << QVariant(QStringLiteral("ÁÀÂÃÉÊÍÓÔÕÚÜÇ"));
        QTest::newRow("lower every Portuguese vowel")
            << lower << QVariant(QStringLiteral("ÁÀÂÃÉÊÍÓÔÕÚÜÇ"))
            << QVariant(QStringLiteral("áàâãéêíóôõúüç"));
        QTest::newRow("lower mixed") << lower << QVariant(QStringLiteral("AÇÃO É ÓTIMA, Nº 5"))
                                     << QVariant(QStringLiteral("ação é ótima, nº 5"));
        // One letter for one: ß has no one-letter capital and stays, as on the server.
        QTest::newRow("sharp s stays")
            << upper << QVariant(QStringLiteral("Straße")) << QVariant(QStringLiteral("STRAßE"));
        // A null QString variant binds as NULL, and the result is NULL too.
        QTest::newRow("null") << upper << QVariant(QMetaType(QMetaType::QString)) << QVariant();
        // A number comes back as its text.
        QTest::newRow("number") << upper << QVariant(12) << QVariant(QStringLiteral("12"));
    }
    void upperAndLowerChangeAccentedLetters()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, texto);
        QFETCH(QVariant, esperado);
        Query q(m_conn);
        q.setSql(sql);
        q.setValue(QStringLiteral("T"), texto);
        q.open();
        // A null expectation requires a NULL result. asString of NULL reads empty.
        QCOMPARE(q.isNull("r"), esperado.isNull());
        QCOMPARE(q.asString("r"), esperado.toString());
    }

    // Texts compare as on a case-insensitive, accent-sensitive server, in every form a statement
    // can ask for: the store rewrites a LIKE on an indexed column, and must not change what it
    // finds nor touch the forms it cannot rewrite.
    void textsCompareAsOnTheServer_data()
    {
        QTest::addColumn<QString>("sql");
        // Ignored when the statement has no :T.
        QTest::addColumn<QString>("texto"); // bound to :T when the statement has it
        QTest::addColumn<QString>("ids");

        const QString igual = QStringLiteral("Select id From Nome Where nome = :T Order By id");
        const QString like = QStringLiteral("Select id From Nome Where nome Like :T Order By id");
        // Matches row 1 only. Row 3 has no accent on the A, so it does not match.
        QTest::newRow("= ignores the case of an accented letter") << igual << "lâmpada led"
                                                                  << "1";
        // Matches rows 4 and 5, which differ only by case. Row 6, without accents, is left out.
        QTest::newRow("= keeps the accents") << igual << "ação"
                                             << "4,5";
        QTest::newRow("= without the accents") << igual << "acao"
                                               << "6";
        QTest::newRow("in") << "Select id From Nome Where nome In (:T, 'zélia') Order By id"
                            << "Ávila"
                            << "7,9";
        // Under the collation, Zélia sorts last, so max gives row 9.
        QTest::newRow("max") << "Select id From Nome Where nome = (Select max(nome) From Nome)"
                             << ""
                             << "9";
        // Of the 12 names only AÇÃO and ação fold together, so there are 11 distinct names.
        QTest::newRow("distinct") << "Select count(Distinct nome) as id From Nome"
                                  << ""
                                  << "11";
        QTest::newRow("prefix, accented letter in lower case") << like << "lâmp%"
                                                               << "1,2";
        QTest::newRow("prefix ending past an accent") << like << "chuveiro elé%"
                                                      << "10";
        // The prefix stops before the accented letter, so rows 10 and 11 both match.
        QTest::newRow("prefix ending before an accent") << like << "chuveiro el%"
                                                        << "10,11";
        QTest::newRow("prefix without the accent") << like << "LAMP%"
                                                   << "3";
        QTest::newRow("prefix, ç") << like << "aç%"
                                   << "4,5";
        QTest::newRow("contains") << like << "%ÇÃ%"
                                  << "4,5";
        QTest::newRow("one letter") << like << "a_ão"
                                    << "4,5";
        // _ matches any single letter, with or without an accent, so Ávila and Avila both match.
        QTest::newRow("wildcard before the first letter") << like << "_VILA"
                                                          << "7,8";
        QTest::newRow("prefix written in the statement")
            << "Select id From Nome Where nome Like 'LÂMP%' Order By id"
            << ""
            << "1,2";
        QTest::newRow("qualified column, two patterns")
            << "Select N.id From Nome N Where N.nome Like :T or N.nome Like 'z%' Order By N.id"
            << "ÁV%"
            << "7,9";
        // The negation keeps every row except the two that the prefix matches.
        QTest::newRow("not like") << "Select id From Nome Where nome Not Like :T Order By id"
                                  << "lâmp%"
                                  << "3,4,5,6,7,8,9,10,11,12";
        // With ! as escape, !% is a literal percent sign. The pattern then reads "100%" followed
        // by anything, which matches only row 12.
        QTest::newRow("escape") << "Select id From Nome Where nome Like :T Escape '!' Order By id"
                                << "100!%%"
                                << "12";
        // A column converted to a shorter text: the rows are narrowed by the column's range,
        // and the LIKE still tests only the letters the conversion keeps.
        const QString cortada = QStringLiteral(
            "Select id From Nome Where (convert(varchar(5),nome)) Like :T Order By id");
        // varchar(5) keeps "LÂMPA" and "lâmpa", so the prefix matches rows 1 and 2.
        QTest::newRow("converted, prefix") << cortada << "lâmp%"
                                           << "1,2";
        // A prefix longer than the 5 characters the conversion keeps can never match.
        QTest::newRow("converted, prefix longer than the conversion") << cortada << "LÂMPADA%"
                                                                      << "";
        // LED lies past the fifth character, so it is cut off and nothing matches.
        QTest::newRow("converted, end cut off") << cortada << "%LED"
                                                << "";
        // AÇÃO and ação are only 4 characters long, so nothing of them is cut.
        QTest::newRow("converted, contains") << cortada << "%ÇÃ%"
                                             << "4,5";
        // With varchar(14) both shower names keep "chuveiro el", so both match.
        QTest::newRow("converted, without parentheses")
            << "Select id From Nome Where convert(varchar(14),nome) Like :T Order By id"
            << "chuveiro el%"
            << "10,11";
        // A number column is compared as its text, so 1, 10, 11 and 12 all start with 1.
        QTest::newRow("a number column") << "Select id From Nome Where id Like :T Order By id"
                                         << "1%"
                                         << "1,10,11,12";
        // Letters without their accents first, then the accents; case never counts.
        QTest::newRow("order") << "Select id From Nome Order By nome, id"
                               << ""
                               << "12,6,4,5,8,7,11,10,3,2,1,9";
    }
    void textsCompareAsOnTheServer()
    {
        QFETCH(QString, sql);
        QFETCH(QString, texto);
        QFETCH(QString, ids);
        Query q(m_conn);
        q.setSql(sql);
        if (sql.contains(QLatin1String(":T")))
            q.setString(QStringLiteral("T"), texto);
        // Reading starts at the first row, where open leaves the result set.
        q.open();
        QStringList achados;
        for (; !q.eof(); q.next())
            achados << q.asString("id");
        QCOMPARE(achados.join(QLatin1Char(',')), ids);
    }

    // The lists read in the background use connections of their own: every connection gets
    // the functions, not only the first one.
    void everyConnectionHasTheCaseFunctions()
    {
        // The row is deleted again before the checks run, so a failed check does not leave it
        // behind for later tests.
        exec(QStringLiteral("INSERT INTO Pessoa (cdPessoa,nmPessoa) VALUES (50,'Inês Simão')"));
        QString lido, erro;
        std::thread leitor([&] {
            try {
                // A connection of its own on the same store file, opened on another thread. UPPER
                // of an accented name only comes out right if this connection also has the case
                // functions.
                Connection c;
                c.setConnectionString(ConnectionString::sqliteFor(m_path));
                c.open();
                Query q(c);
                q.setSql(QStringLiteral("Select UPPER(P.nmPessoa) as nmPessoa From Pessoa P "
                                        "WITH (NOLOCK) Where cdPessoa = 50"));
                q.open();
                lido = q.asString("nmPessoa");
            } catch (const DbError &e) {
                // Errors are kept as text, because an exception leaving a std::thread would end
                // the process.
                erro = e.message();
            }
        });
        leitor.join();
        exec(QStringLiteral("DELETE Pessoa WHERE cdPessoa = 50"));
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(lido, QStringLiteral("INÊS SIMÃO"));
    }

    // Two workstations incrementing the shared counter inside transactions must not lose updates.
    void twoConnectionsSerialiseACounter()
    {
        const int perThread = 60;
        // Each pass reads the counter and writes it back plus one inside one transaction. If two
        // passes interleaved, an update would be lost and the total would fall short.
        auto worker = [this, perThread](QString *error) {
            try {
                Connection c;
                c.setConnectionString(ConnectionString::sqliteFor(m_path));
                c.open();
                Query q(c);
                for (int i = 0; i < perThread; ++i) {
                    TransactionGuard t(c);
                    q.setSql(QStringLiteral("Select isnull(nrGarantia,0) + 1 as N From Sequencial "
                                            "WITH(UPDLOCK,HOLDLOCK) Where cdCodigo = 1"));
                    q.open();
                    const qint64 n = q.asInteger("N");
                    q.setSql(
                        QStringLiteral("UPDATE Sequencial SET nrGarantia = :N Where cdCodigo = 1"));
                    q.setInteger(QStringLiteral("N"), n);
                    q.execute();
                    t.commit();
                }
            } catch (const DbError &e) {
                *error = e.message();
            }
        };
        // Each worker reports into its own string.
        QString e1, e2;
        std::thread a(worker, &e1), b(worker, &e2);
        a.join();
        b.join();
        QVERIFY2(e1.isEmpty(), qPrintable(e1));
        QVERIFY2(e2.isEmpty(), qPrintable(e2));
        Query q(m_conn);
        q.setSql(QStringLiteral("Select nrGarantia From Sequencial"));
        q.open();
        // The rolled-back test left the counter NULL, so 60 passes per worker must add up to 120.
        QCOMPARE(q.asInteger("nrGarantia"), 2 * perThread);
    }

    void connectionStringMapping()
    {
        ConnectionString cs(
            QStringLiteral("Provider=SQLOLEDB.1;Password=a;b;Persist Security Info=True;User ID=sa;"
                           "Initial Catalog=Loja;Data Source=SRV01\\SQLEXPRESS"));
        // A Data Source with a backslash splits into host and instance.
        QCOMPARE(cs.backend(), Backend::SqlServer);
        QCOMPARE(cs.host(), QStringLiteral("SRV01"));
        QCOMPARE(cs.instance(), QStringLiteral("SQLEXPRESS"));
        // Keys are looked up without regard to case.
        QCOMPARE(cs.value(QStringLiteral("initial catalog")), QStringLiteral("Loja"));
        // A comma in Data Source separates the host from the port.
        ConnectionString port(QStringLiteral("Provider=SQLOLEDB.1;Data Source=10.0.0.5,1444"));
        QCOMPARE(port.host(), QStringLiteral("10.0.0.5"));
        QCOMPARE(port.port(), 1444);
        QCOMPARE(ConnectionString(QStringLiteral("Provider=SQLite;Data Source=/x/y.db")).backend(),
                 Backend::Sqlite);
        Connection c;
        c.setConnectionString(QStringLiteral(
            "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;Initial Catalog=;"
            "Data Source="));
        // The template with empty values must fail with DbError, not connect.
        QVERIFY_THROWS_EXCEPTION(DbError, c.open()); // the template cannot connect
    }

    // A server that takes the connection and never answers must not hang the counter: the login
    // gives up after its timeout. (The kernel completes the handshake; nobody ever replies.)
    void silentServerFailsWithinTheLoginTimeout()
    {
        QTcpServer mudo;
        // Listening on port 0 picks a free port. The server never reads or writes on the
        // connection.
        QVERIFY(mudo.listen(QHostAddress::LocalHost, 0));
        Connection c;
        // A 2-second login timeout. The 60-second bound below leaves wide room for slow machines.
        c.setLoginTimeout(2);
        c.setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Password=x;User ID=sa;Initial "
                                             "Catalog=LOJA;Data Source=127.0.0.1,%1")
                                  .arg(mudo.serverPort()));
        QElapsedTimer t;
        t.start();
        QVERIFY_THROWS_EXCEPTION(DbError, c.open());
        QVERIFY(!c.isOpen());
        QVERIFY2(t.elapsed() < 60000, "the login timeout did not apply");
    }

    // A SQL Server statement that never gets its answer ends with its time-out, or when the
    // connection is cancelled (as on leaving the program), whether or not it has parameters,
    // and so does the installation of the search procedure.
    void stuckServerStatementEnds_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("cancela"); // else the statement's time-out of 1 s ends it

        // Three kinds of statement, each ended once by its time-out and once by cancel(), making
        // six rows.
        for (const bool cancela : {false, true}) {
            const char *como = cancela ? "cancelled" : "time-out";
            QTest::addRow("without parameters, %s", como) << "sem parametros" << cancela;
            QTest::addRow("with a parameter, %s", como) << "com parametro" << cancela;
            QTest::addRow("procedure installation, %s", como) << "procedimento" << cancela;
        }
    }
    void stuckServerStatementEnds()
    {
        QFETCH(QString, comando);
        QFETCH(bool, cancela);
        // The marker appears in the text of every statement below, including the procedure name.
        ServidorCalado servidor(QStringLiteral("PARADO"));
        // A port of 0 means the server socket could not be set up.
        QVERIFY(servidor.porta() > 0);
        Connection c;
        c.setLoginTimeout(5);
        c.setConnectionString(QStringLiteral("Provider=SQLOLEDB.1;Password=x;User ID=sa;Initial "
                                             "Catalog=LOJA;Data Source=127.0.0.1,%1")
                                  .arg(servidor.porta()));

        // The connection lives on the thread that runs the statement, as the update worker's
        // does; cancel() comes from this one.
        const int limite = cancela ? 0 : 1;
        // Returns an empty string when the statement ends with a DbError, and a description
        // otherwise. The lambda holds c and comando by reference, so the future must finish before
        // they go.
        auto resultado = std::async(std::launch::async, [&]() -> QString {
            try {
                c.open();
            } catch (const DbError &e) {
                return QStringLiteral("no login: ") + e.message();
            }
            try {
                if (comando == QLatin1String("procedimento")) {
                    c.installProcedure(
                        QStringLiteral("ALTER PROCEDURE [dbo].[SP_PARADO] AS SELECT 1"), limite);
                } else {
                    Query q(c);
                    q.setTimeout(limite);
                    if (comando == QLatin1String("com parametro")) {
                        q.setSql(QStringLiteral("Select 'PARADO' as x Where 1 = :UM"));
                        q.setInteger(QStringLiteral("UM"), 1);
                    } else {
                        q.setSql(QStringLiteral("Select 'PARADO' as x"));
                    }
                    q.open();
                }
                // The connection is closed on the thread that used it, in both outcomes.
                c.close();
                return QStringLiteral("the statement ended without an error");
            } catch (const DbError &) {
                c.close();
                return QString();
            }
        });
        // Whatever the outcome, the server goes before the statement is waited for.
        struct Desliga
        {
            ServidorCalado &servidor;
            std::future<QString> &resultado;
            ~Desliga()
            {
                servidor.encerra();
                if (resultado.valid())
                    resultado.wait();
            }
        } desliga{servidor, resultado};
        // If the statement never reached the server, stopping the server lets the future finish,
        // and its text is added to the failure message.
        if (!servidor.esperaPedidoMarcado()) {
            servidor.encerra();
            QFAIL(qPrintable(QStringLiteral("the statement never reached the server: ") +
                             resultado.get()));
        }
        // cancel() comes from this thread while the statement blocks on the other. With a limit of
        // 0, the cancelled rows rely on cancel() alone to end it.
        if (cancela)
            c.cancel();
        // Long enough for any machine; a statement out of reach would wait forever.
        const bool terminou =
            resultado.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        QVERIFY2(terminou, cancela ? "cancel() did not reach the statement"
                                   : "the statement's time-out did not apply");
        // An empty result means the statement ended with a DbError, as expected.
        const QString erro = resultado.get();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }

    // Runs only when TREVALIA_TEST_MSSQL holds a connection string to a test store.
    void sqlServerIntegration()
    {
        const QString cs = qEnvironmentVariable("TREVALIA_TEST_MSSQL");
        // Skipped unless the variable names a SQL Server test store.
        if (cs.isEmpty())
            QSKIP("TREVALIA_TEST_MSSQL not set: no SQL Server test store");
        Connection c;
        c.setConnectionString(cs);
        c.open();
        Query q(c);
        q.setSql(QStringLiteral("Select CONVERT(CHAR(10),GETDATE(),103) as data"));
        q.open();
        // dd/MM/yyyy is always 10 characters long.
        QCOMPARE(q.asString("data").size(), 10);
        c.ensureSequencialColumn();
        q.setSql(QStringLiteral("Select DISTINCT (isnull(nrGarantia,0) + 1) as Lancto From "
                                "Sequencial Where cdCodigo = :C"));
        q.setInteger(QStringLiteral("C"), 1);
        q.open();
        QVERIFY(q.asInteger("Lancto") >= 1);
        {
            // The guard is never committed, so the transaction around the locking read is rolled
            // back when the scope ends.
            TransactionGuard t(c);
            q.setSql(QStringLiteral("Select nrGarantia From Sequencial WITH(UPDLOCK,HOLDLOCK) "
                                    "Where cdCodigo = 1"));
            q.open();
        }
    }
};

TREVALIA_TEST_MAIN(TstDados)
#include "tst_dados.moc"
