// The self-update service: versions, the checks on a stored executable, the swap on disk and
// the runs against a store, with stand-in executables in a folder of their own.
#include "Teste.h"

#include "app/Thread_Atualizacao.h"
#include "app/TrocaExecutavel.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Query.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtEndian>

using namespace trevalia;
using namespace trevalia::atualizacao;

// Registering these enums with the meta-type system lets them be held in a QVariant, which QTest
// data columns such as the platform column below require.
Q_DECLARE_METATYPE(trevalia::atualizacao::Plataforma)
Q_DECLARE_METATYPE(trevalia::RelatoAtualizacao::Acao)

namespace {

// A file that looks like an executable of the platform, with or without this build's mark.
QByteArray executavelFalso(Plataforma p, const QByteArray &conteudo, bool comMarca = true)
{
    // A 64-byte zeroed header that is then patched in place. On the Windows branch the length
    // matters: since the buffer is 0x40 bytes long, the "PE\0\0" appended next starts exactly at
    // offset 0x40, the value written at 0x3C.
    QByteArray b(64, '\0');
    // The Linux branch writes the magic, class, byte order and a machine field at offset 18. The
    // "other processor" row later overwrites that same offset to get a file of the right kind for
    // the wrong machine.
    if (p == Plataforma::Linux) {
        b.replace(0, 4,
                  "\x7F"
                  "ELF");
        b[4] = 2; // 64 bits
        b[5] = 1; // little endian
        b[6] = 1;
        qToLittleEndian<quint16>(62, b.data() + 18); // x86-64
    } else {
        // The 16-bit value goes at 0x44, just after the 4-byte signature at 0x40. The 18 zero
        // bytes that follow pad out the rest of the header before the content.
        b.replace(0, 2, "MZ");
        qToLittleEndian<quint32>(0x40, b.data() + 0x3C);
        b += QByteArray("PE\0\0", 4);
        b += QByteArray(2, '\0');
        qToLittleEndian<quint16>(0x8664, b.data() + 0x44);
        b += QByteArray(18, '\0');
    }
    // The layout is header, content, optional build mark, then 100 filler bytes. A file cut by 110
    // bytes therefore loses all the filler and reaches into the mark or what lies before it.
    b += conteudo;
    if (comMarca)
        b += marcaDeCompilacao(p);
    b += QByteArray(100, 'x');
    return b;
}

// An unreadable or missing file yields an empty array, so comparisons against it fail instead of
// aborting the test.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes rewriting an existing executable start from zero length. The permissions are set
// after writing, so a file given no write permission can still be created here.
void grava(const QString &caminho, const QByteArray &bytes, QFile::Permissions permissoes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    QVERIFY(QFile::setPermissions(caminho, permissoes));
}

// Owner read/write/execute plus read and execute for group and others: the usual mode of an
// installed program.
const QFile::Permissions kExecutavel = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther;

} // namespace

class TstAtualizacao : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // These are the model store, the per-test copy of the store, the program's folder, the working
    // folder, and the executable path inside the program's folder.
    QString m_modelo, m_loja, m_pasta, m_trabalho, m_exe;
    QString m_pastaOriginal;
    data::Connection m_conexao;
    // Guards m_comandos, because the statement hook may be called from the update service's worker
    // thread while the test thread reads the list.
    QMutex m_mutex;
    QStringList m_comandos; // statements sent during a test

    ProgramaEmExecucao programa(Plataforma p = Plataforma::Linux) const
    {
        ProgramaEmExecucao r;
        r.executavel = m_exe;
        r.imagem = m_exe;
        r.versao = QStringLiteral("1.0.0.50");
        r.codigo = 7;
        r.nome = QStringLiteral("Trevalia");
        r.plataforma = p;
        return r;
    }

    // The row of code 7, as another workstation left it.
    void gravaLinha(const QString &versao, const QByteArray &bytes, const QVariant &flag)
    {
        // A connection of its own, separate from m_conexao, so the row is written as another
        // workstation would. Its statements still pass through the static hook, hence the clear at
        // the end.
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::Query q(c);
        // Delete then insert keeps at most one row for code 7, whatever an earlier run of the
        // service left.
        q.setSql(QStringLiteral("delete from ProgramasVelbrix where cdSistema = 7"));
        q.execute();
        q.setSql(QStringLiteral("insert into ProgramasVelbrix (cdSistema, nrVersao, dsBinary, "
                                "Flag) values (7, :V, :B, :F)"));
        // A null QString, a null QByteArray or a null QVariant becomes SQL NULL. An empty but
        // non-null array, like QByteArray(""), is stored as an empty blob instead.
        if (versao.isNull())
            q.setNull(QStringLiteral("V"));
        else
            q.setString(QStringLiteral("V"), versao);
        if (bytes.isNull())
            q.setNull(QStringLiteral("B"));
        else
            q.setBlob(QStringLiteral("B"), bytes);
        if (flag.isNull())
            q.setNull(QStringLiteral("F"));
        else
            q.setInteger(QStringLiteral("F"), flag.toInt());
        q.execute();
        // The lock is taken here and not across the whole function. The hook in
        // uploadLeavesOthersAlone calls this function from inside a statement, and it does not
        // hold m_mutex while doing so.
        QMutexLocker lock(&m_mutex);
        m_comandos.clear(); // only what the service sends counts
    }

    // Snapshot of the row for code 7. existe stays false and the other fields keep their defaults
    // when no row is found.
    struct Linha
    {
        bool existe = false;
        QString versao;
        QByteArray bytes;
        qint64 flag = 0;
    };
    Linha linha()
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::Query q(c);
        q.setSql(QStringLiteral(
            "select nrVersao, dsBinary, Flag from ProgramasVelbrix where cdSistema = 7"));
        q.open();
        Linha l;
        // No row: the defaults are returned, which the closing test relies on to prove that
        // nothing was inserted.
        if (q.eof())
            return l;
        l.existe = true;
        l.versao = q.asString(QStringLiteral("nrVersao"));
        l.bytes = q.asBytes(QStringLiteral("dsBinary"));
        l.flag = q.asInteger(QStringLiteral("Flag"));
        return l;
    }

    // Only statements naming the binary column count as moving the executable's bytes. An empty
    // result means the run neither downloaded nor uploaded the file.
    QStringList leiturasDoExecutavel()
    {
        QMutexLocker lock(&m_mutex);
        QStringList r;
        for (const QString &s : std::as_const(m_comandos))
            if (s.contains(QLatin1String("dsBinary"), Qt::CaseInsensitive))
                r << s;
        return r;
    }

    // Files left in the program's folder besides the executable, and in the working folder.
    QStringList sobras()
    {
        // Hidden files are included so that a dot-prefixed temporary file next to the executable,
        // or in the working folder, is caught. Only the executable itself is expected to remain.
        QStringList r = QDir(m_pasta).entryList(QDir::Files | QDir::Hidden);
        r.removeAll(QStringLiteral("trevalia"));
        for (const QString &f : QDir(m_trabalho).entryList(QDir::Files | QDir::Hidden))
            r << QStringLiteral("trabalho/") + f;
        return r;
    }

private Q_SLOTS:
    // The model store is built once per run, and each test starts from a fresh copy of it in init.
    void initTestCase()
    {
        qRegisterMetaType<RelatoAtualizacao>();
        QVERIFY(m_dir.isValid());
        m_modelo = teste::criaLojaModelo(m_dir);
        m_pastaOriginal = QDir::currentPath();
    }

    void init()
    {
        m_loja = m_dir.filePath(QStringLiteral("loja.db"));
        teste::copiaLoja(m_modelo, m_loja);
        m_pasta = m_dir.filePath(QStringLiteral("programa"));
        m_trabalho = m_dir.filePath(QStringLiteral("trabalho"));
        QDir(m_pasta).removeRecursively();
        QDir(m_trabalho).removeRecursively();
        QVERIFY(QDir().mkpath(m_pasta));
        QVERIFY(QDir().mkpath(m_trabalho));
        // The program is started from another folder than its own.
        QVERIFY(QDir::setCurrent(m_trabalho));
        m_exe = QDir(m_pasta).filePath(QStringLiteral("trevalia"));
        grava(m_exe, executavelFalso(Plataforma::Linux, "versao 50"), kExecutavel);
        m_conexao.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        m_conexao.open();
        {
            QMutexLocker lock(&m_mutex);
            m_comandos.clear();
        }
        data::Connection::setStatementHook([this](const QString &sql) {
            QMutexLocker lock(&m_mutex);
            m_comandos << sql;
        });
    }

    void cleanup()
    {
        // The hook is static and captures this, so it is removed before the next test or teardown.
        // The current folder is restored so the temporary directory is not left as the process's
        // working folder.
        data::Connection::setStatementHook({});
        m_conexao.close();
        QDir::setCurrent(m_pastaOriginal);
    }

    // Results as the rows show them: 1 when the stored version is newer, 0 when older, 2 when
    // equal, -1 when either version is unreadable. Parts compare numerically: 9 < 50 gives 0, and
    // "050" equals "50" gives 2. Anything other than four numeric parts gives -1.
    void versionComparison_data()
    {
        QTest::addColumn<QString>("armazenada");
        QTest::addColumn<QString>("atual");
        QTest::addColumn<int>("resultado");
        QTest::newRow("build newer") << "1.0.0.51"
                                     << "1.0.0.50" << 1;
        QTest::newRow("build compared as a number") << "1.0.0.9"
                                                    << "1.0.0.50" << 0;
        QTest::newRow("release decides before build") << "1.0.1.0"
                                                      << "1.0.0.50" << 1;
        QTest::newRow("major decides first") << "1.9.9.9"
                                             << "2.0.0.0" << 0;
        QTest::newRow("equal") << "2.1.0.1"
                               << "2.1.0.1" << 2;
        QTest::newRow("leading zeros") << "1.0.0.050"
                                       << "1.0.0.50" << 2;
        QTest::newRow("blank after the last part") << "1.0.0.50 "
                                                   << "1.0.0.50" << 2;
        QTest::newRow("null version reads 0") << "0"
                                              << "1.0.0.50" << -1;
        QTest::newRow("empty") << ""
                               << "1.0.0.50" << -1;
        QTest::newRow("null") << QString() << "1.0.0.50" << -1;
        QTest::newRow("three parts") << "1.0.0"
                                     << "1.0.0.50" << -1;
        QTest::newRow("five parts") << "1.0.0.5.1"
                                    << "1.0.0.50" << -1;
        QTest::newRow("not a number") << "1.0.a.50"
                                      << "1.0.0.50" << -1;
        QTest::newRow("empty part") << "1..0.50"
                                    << "1.0.0.50" << -1;
        QTest::newRow("running version unreadable") << "1.0.0.51"
                                                    << "" << -1;
    }

    void versionComparison()
    {
        QFETCH(QString, armazenada);
        QFETCH(QString, atual);
        QFETCH(int, resultado);
        QCOMPARE(ComparaVersao(armazenada, atual), resultado);
    }

    void programCodeFromTheTitle()
    {
        QCOMPARE(codigoSistema(QStringLiteral("Trevalia")), 7);
        QCOMPARE(nomeAtualizacao(7), QStringLiteral("Trevalia"));
        QCOMPARE(codigoSistema(QStringLiteral("Outro")), 0);
        QCOMPARE(nomeAtualizacao(0), QString());
        // On Windows the aside name is the folder plus "OLD_", the program name and ".exe".
        QCOMPARE(
            nomeAntigo(QStringLiteral("/opt/t"), QStringLiteral("Trevalia"), Plataforma::Windows),
            QStringLiteral("/opt/t/OLD_Trevalia.exe"));
    }

    // The examination takes the bytes and the length the store declares for them. A length one
    // greater than the bytes gives TamanhoErrado; zero bytes with zero length gives Vazio.
    void storedFileExamination_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("tamanho"); // -1: the bytes' own length
        QTest::addColumn<int>("exame");
        const QByteArray proprio = executavelFalso(Plataforma::Linux, "novo");
        QTest::newRow("own build") << proprio << qint64(-1) << int(Exame::Aceito);
        QTest::newRow("shorter than stored")
            << proprio << qint64(proprio.size() + 1) << int(Exame::TamanhoErrado);
        QTest::newRow("truncated")
            << proprio.left(proprio.size() - 110) << qint64(-1) << int(Exame::OutroPrograma);
        QTest::newRow("windows build") << executavelFalso(Plataforma::Windows, "novo") << qint64(-1)
                                       << int(Exame::FormatoErrado);
        QTest::newRow("another program") << executavelFalso(Plataforma::Linux, "outro", false)
                                         << qint64(-1) << int(Exame::OutroPrograma);
        QByteArray arm = proprio;
        // Overwrites the machine field at offset 18, leaving the rest of the file, mark included,
        // intact.
        arm[18] = char(183);
        QTest::newRow("other processor") << arm << qint64(-1) << int(Exame::FormatoErrado);
        QTest::newRow("text") << QByteArray("#!/bin/sh\necho oi\n") << qint64(-1)
                              << int(Exame::FormatoErrado);
        QTest::newRow("empty") << QByteArray() << qint64(0) << int(Exame::Vazio);
    }

    void storedFileExamination()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, tamanho);
        QFETCH(int, exame);
        QCOMPARE(
            int(examinaExecutavel(bytes, tamanho < 0 ? bytes.size() : tamanho, Plataforma::Linux)),
            exame);
    }

    // The real program carries its mark; the admin tool, built from the same code, does not.
    void builtProgramsCarryTheirMark()
    {
        // Needs real built binaries, so the test is skipped unless the admin tool's path is given.
        // The program is expected in the same folder.
        const QString admin = qEnvironmentVariable("TREVALIA_ADMIN");
        if (admin.isEmpty())
            QSKIP("TREVALIA_ADMIN not set");
        const QString programa = QFileInfo(admin).dir().filePath(QStringLiteral("trevalia"));
        const QByteArray p = le(programa), a = le(admin);
        QCOMPARE(int(examinaExecutavel(p, p.size(), plataformaAtual())), int(Exame::Aceito));
        QCOMPARE(int(examinaExecutavel(a, a.size(), plataformaAtual())), int(Exame::OutroPrograma));
    }

    // First run: a row with the running version and Flag 1; the next run finds it equal and
    // moves no bytes.
    void firstRunInsertsTheProgram()
    {
        // An empty store has no row for code 7, so the first run inserts the running version, Flag
        // 1 and the executable's bytes.
        Atualizador a(m_conexao, programa());
        QCOMPARE(a.executa().acao, RelatoAtualizacao::Incluido);
        const Linha l = linha();
        QVERIFY(l.existe);
        QCOMPARE(l.versao, QStringLiteral("1.0.0.50"));
        QCOMPARE(l.flag, qint64(1));
        QCOMPARE(l.bytes, le(m_exe));

        m_comandos.clear();
        QCOMPARE(a.executa().acao, RelatoAtualizacao::Nada);
        QCOMPARE(leiturasDoExecutavel(), QStringList());
        QCOMPARE(m_comandos.size(), 1); // the version check alone
    }

    // A newer stored build is written beside the executable, checked and swapped in; the
    // message names the program; a stale OLD_ file goes first; nothing lands in the working
    // folder; the next minute downloads nothing.
    void newerStoredBuildIsInstalled_data()
    {
        QTest::addColumn<Plataforma>("plataforma");
        QTest::newRow("linux") << Plataforma::Linux;
        QTest::newRow("windows") << Plataforma::Windows;
    }

    // The stale OLD_ file is written without execute permission, like leftovers of an earlier
    // swap. The executable's permissions are saved so the swap can be shown to keep them.
    void newerStoredBuildIsInstalled()
    {
        QFETCH(Plataforma, plataforma);
        const QByteArray velho = executavelFalso(plataforma, "versao 50");
        const QByteArray novo = executavelFalso(plataforma, "versao 51 maior");
        grava(m_exe, velho, kExecutavel);
        const QString antigo = nomeAntigo(m_pasta, QStringLiteral("Trevalia"), plataforma);
        grava(antigo, "resto de uma atualização antiga", QFile::ReadOwner | QFile::WriteOwner);
        gravaLinha(QStringLiteral("1.0.0.51"), novo, 1);
        const QFile::Permissions permissoes = QFile::permissions(m_exe);

        Atualizador a(m_conexao, programa(plataforma));
        const RelatoAtualizacao r = a.executa();
        QCOMPARE(r.acao, RelatoAtualizacao::Baixado);
        QCOMPARE(r.mensagem, QStringLiteral("Trevalia foi atualizado(a).\nAs alterações terão "
                                            "efeito após sua reinicialização."));
        QCOMPARE(r.tipo, TipoMensagem::Informacao);
        QCOMPARE(le(m_exe), novo);
        QCOMPARE(QFile::permissions(m_exe), permissoes);
        QVERIFY(QFileInfo(m_exe).isExecutable());
        // On Windows the running file is moved aside under the OLD_ name, so the old bytes remain
        // there. On Linux nothing is left besides the executable.
        if (plataforma == Plataforma::Windows) {
            QCOMPARE(le(antigo), velho);
            QCOMPARE(sobras(), QStringList{QStringLiteral("OLD_Trevalia.exe")});
        } else {
            QCOMPARE(sobras(), QStringList());
        }
        // Version, length and bytes in one locked read.
        const QStringList leituras = leiturasDoExecutavel();
        QCOMPARE(leituras.size(), 1);
        QVERIFY(leituras.first().contains(QLatin1String("DATALENGTH")));
        QVERIFY(!leituras.first().contains(QLatin1String("NOLOCK"), Qt::CaseInsensitive));

        m_comandos.clear();
        QCOMPARE(a.executa().acao, RelatoAtualizacao::Nada);
        QCOMPARE(leiturasDoExecutavel(), QStringList());
        QCOMPARE(le(m_exe), novo);
    }

    void nothingToDo_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QVariant>("flag");
        QTest::newRow("newer, flag 0") << "1.0.1.0" << QVariant(0);
        QTest::newRow("newer, flag null") << "1.0.0.51" << QVariant();
        QTest::newRow("equal") << "1.0.0.50" << QVariant(1);
        QTest::newRow("null version") << QString() << QVariant(1);
        QTest::newRow("three parts") << "1.0.1" << QVariant(1);
    }

    // Covers a newer version whose flag is 0 or null, an equal version, and unreadable versions.
    // Two runs stand for two timer ticks; none may read or write the binary, change the executable
    // or leave files.
    void nothingToDo()
    {
        QFETCH(QString, versao);
        QFETCH(QVariant, flag);
        const QByteArray armazenado = executavelFalso(Plataforma::Linux, "outra versao");
        gravaLinha(versao, armazenado, flag);
        const QByteArray antes = le(m_exe);
        Atualizador a(m_conexao, programa());
        for (int minuto = 0; minuto < 2; ++minuto) {
            const RelatoAtualizacao r = a.executa();
            QCOMPARE(r.acao, RelatoAtualizacao::Nada);
            QVERIFY(r.mensagem.isEmpty());
        }
        QCOMPARE(leiturasDoExecutavel(), QStringList());
        QCOMPARE(le(m_exe), antes);
        QCOMPARE(linha().bytes, armazenado);
        QCOMPARE(sobras(), QStringList());
    }

    // An older build of this program, or an empty row, is replaced by the running one; the
    // flag stays as it was.
    void olderStoredBuildIsReplaced_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1.0.0.9 of this program")
            << "1.0.0.9" << executavelFalso(Plataforma::Linux, "versao 9");
        QTest::newRow("row without a file") << "1.0.0.9" << QByteArray();
    }

    // Flag 3 is used to show the upload keeps the existing flag rather than resetting it to 1. The
    // row without a file still has an older version, so it is replaced too.
    void olderStoredBuildIsReplaced()
    {
        QFETCH(QString, versao);
        QFETCH(QByteArray, bytes);
        gravaLinha(versao, bytes, 3);
        Atualizador a(m_conexao, programa());
        QCOMPARE(a.executa().acao, RelatoAtualizacao::Enviado);
        const Linha l = linha();
        QCOMPARE(l.versao, QStringLiteral("1.0.0.50"));
        QCOMPARE(l.bytes, le(m_exe));
        QCOMPARE(l.flag, qint64(3));
        // The upload reads the row under an update lock held to the end of the transaction, so a
        // concurrent upload cannot slip in between the check and the write.
        QVERIFY(std::any_of(m_comandos.begin(), m_comandos.end(), [](const QString &s) {
            return s.contains(QLatin1String("WITH (UPDLOCK,HOLDLOCK)"));
        }));
    }

    // Another platform's build, another program, or a newer upload that arrived while this
    // one was deciding, is never overwritten; the refusal is not repeated every minute.
    void uploadLeavesOthersAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("chegaAntes"); // version uploaded meanwhile by another one
        QTest::newRow("windows build")
            << executavelFalso(Plataforma::Windows, "versao 9") << QString();
        QTest::newRow("another program")
            << executavelFalso(Plataforma::Linux, "versao 9", false) << QString();
        QTest::newRow("newer upload meanwhile")
            << executavelFalso(Plataforma::Linux, "versao 9") << "1.0.0.60";
    }

    void uploadLeavesOthersAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, chegaAntes);
        gravaLinha(QStringLiteral("1.0.0.9"), bytes, 1);
        const QByteArray maisNovo = executavelFalso(Plataforma::Linux, "versao 60");
        if (!chegaAntes.isEmpty()) {
            data::Connection::setStatementHook([&](const QString &sql) {
                m_comandos << sql;
                if (sql == QLatin1String("BEGIN TRANSACTION")) {
                    data::Connection::setStatementHook({});
                    gravaLinha(chegaAntes, maisNovo, 1);
                }
            });
        }
        Atualizador a(m_conexao, programa());
        QCOMPARE(a.executa().acao, RelatoAtualizacao::Recusado);
        const Linha l = linha();
        QCOMPARE(l.versao, chegaAntes.isEmpty() ? QStringLiteral("1.0.0.9") : chegaAntes);
        QCOMPARE(l.bytes, chegaAntes.isEmpty() ? bytes : maisNovo);
        // The transaction must be closed even though the run ended in a refusal.
        QVERIFY(!m_conexao.inTransaction());

        if (chegaAntes.isEmpty()) {
            m_comandos.clear();
            QCOMPARE(a.executa().acao, RelatoAtualizacao::Nada);
            QCOMPARE(leiturasDoExecutavel(), QStringList());
        }
    }

    // A stored file that is not this build for this machine is not installed: the running file
    // stays as it was, executable, and the same version is not downloaded again.
    void foreignOrTruncatedDownloadIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray proprio = executavelFalso(Plataforma::Linux, "versao 51");
        // Half of a marked file loses the mark and the filler, like an interrupted upload. The
        // empty row uses a non-null empty array, so it is stored as an empty blob, not NULL.
        QTest::newRow("truncated") << proprio.left(proprio.size() / 2);
        QTest::newRow("windows build") << executavelFalso(Plataforma::Windows, "versao 51");
        QTest::newRow("another program") << executavelFalso(Plataforma::Linux, "versao 51", false);
        QTest::newRow("empty") << QByteArray("");
    }

    void foreignOrTruncatedDownloadIsRefused()
    {
        QFETCH(QByteArray, bytes);
        gravaLinha(QStringLiteral("1.0.0.51"), bytes, 1);
        const QByteArray antes = le(m_exe);
        Atualizador a(m_conexao, programa());
        const RelatoAtualizacao r = a.executa();
        QCOMPARE(r.acao, RelatoAtualizacao::Recusado);
        QVERIFY(r.mensagem.isEmpty());
        QCOMPARE(le(m_exe), antes);
        QVERIFY(QFileInfo(m_exe).isExecutable());
        QCOMPARE(sobras(), QStringList());

        // The refused version is remembered, so the next tick does not download the same bytes
        // again.
        m_comandos.clear();
        QCOMPARE(a.executa().acao, RelatoAtualizacao::Nada);
        QCOMPARE(leiturasDoExecutavel(), QStringList());
    }

    // A failed swap puts nothing in place and leaves the program startable under its name.
    void failedSwapKeepsTheProgram_data()
    {
        QTest::addColumn<Plataforma>("plataforma");
        QTest::newRow("linux") << Plataforma::Linux;
        QTest::newRow("windows") << Plataforma::Windows;
    }

    void failedSwapKeepsTheProgram()
    {
        QFETCH(Plataforma, plataforma);
        const QByteArray velho = executavelFalso(plataforma, "versao 50");
        // A directory named like the temporary new file, made non-empty by a subfolder, makes
        // writing the new file beside the executable fail.
        grava(m_exe, velho, kExecutavel);
        // A folder where the new file must go blocks it.
        QVERIFY(QDir(m_pasta).mkdir(QStringLiteral(".trevalia.novo")));
        QVERIFY(QDir(m_pasta).mkdir(QStringLiteral(".trevalia.novo/dentro")));
        gravaLinha(QStringLiteral("1.0.0.51"), executavelFalso(plataforma, "versao 51"), 1);
        Atualizador a(m_conexao, programa(plataforma));
        const RelatoAtualizacao r = a.executa();
        QCOMPARE(r.acao, RelatoAtualizacao::FalhaNaTroca);
        QCOMPARE(r.mensagem, QStringLiteral("Ocorreu um problema durante a atualização. O "
                                            "sistema não foi atualizado"));
        QCOMPARE(r.titulo, QStringLiteral("Erro"));
        QCOMPARE(r.tipo, TipoMensagem::Erro);
        QCOMPARE(le(m_exe), velho);
        QVERIFY(QFileInfo(m_exe).isExecutable());
        // No OLD_ file may remain, so the failure happened before the running file was moved
        // aside.
        QVERIFY(!QFile::exists(nomeAntigo(m_pasta, QStringLiteral("Trevalia"), plataforma)));
    }

    // An installed program's folder cannot be written: the user is told once, and no bytes
    // travel.
    void unwritableFolderOnlyTells()
    {
        gravaLinha(QStringLiteral("1.0.0.51"), executavelFalso(Plataforma::Linux, "51"), 1);
        ProgramaEmExecucao p = programa();
        // Not even root may create files here.
        p.executavel = QStringLiteral("/proc/self/exe");
        // The writability check happens before any download: no binary read is recorded. The
        // message carries the stored version, and the second run reports Nada, so the user is told
        // only once.
        Atualizador a(m_conexao, p);
        const RelatoAtualizacao r = a.executa();
        QCOMPARE(r.acao, RelatoAtualizacao::SemPermissao);
        QVERIFY(r.mensagem.contains(QLatin1String("1.0.0.51")));
        QCOMPARE(leiturasDoExecutavel(), QStringList());
        QCOMPARE(a.executa().acao, RelatoAtualizacao::Nada);
    }

    // The service: runs on its own thread with its own connection, the timer off meanwhile; a
    // tick during a run is skipped; at the end the timer is on again, switched from the window
    // thread, and the message comes through the window thread's boxes.
    void serviceRunsOnItsOwnThread()
    {
        gravaLinha(QStringLiteral("1.0.0.51"), executavelFalso(Plataforma::Linux, "51"), 1);
        DialogosDeTeste dlg;
        TDModulo modulo;
        modulo.Conexao.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        auto *servico = new TAtualizacao(&modulo, programa());
        QSignalSpy fim(servico, &TAtualizacao::terminou);

        QSemaphore entrou, libera;
        QThread *threadDoComando = nullptr;
        // Blocks the worker inside the version-check statement and records its thread. While it is
        // held, the test inspects the service mid-run; releasing libera lets the run finish.
        data::Connection::setStatementHook([&](const QString &sql) {
            if (sql.contains(QLatin1String("isnull(nrVersao,0) as versao"))) {
                threadDoComando = QThread::currentThread();
                entrou.release();
                libera.acquire();
            }
        });
        QVERIFY(modulo.tmrAtualizacao.isActive());
        Q_EMIT modulo.atualizacaoPedida(); // the timer's tick
        QVERIFY(entrou.tryAcquire(1, 10000));
        QVERIFY(servico->emExecucao());
        QVERIFY(!modulo.tmrAtualizacao.isActive());
        QVERIFY(!servico->inicia()); // skipped while the run goes on
        libera.release();
        QTRY_COMPARE(fim.size(), 1);
        QVERIFY(threadDoComando && threadDoComando != QThread::currentThread());
        QVERIFY(modulo.tmrAtualizacao.isActive());
        QVERIFY(!servico->emExecucao());
        // DialogosDeTeste collects the texts of the boxes shown, so exactly the update message
        // must have come through.
        QCOMPARE(dlg->textos(), QStringList{QStringLiteral(
                                    "Trevalia foi atualizado(a).\nAs alterações terão efeito "
                                    "após sua reinicialização.")});

        data::Connection::setStatementHook({});
        // After a successful close the service refuses to start again.
        QVERIFY(servico->encerra());
        QVERIFY(!servico->inicia());
    }

    // A run that fails (here, no store to connect to) still switches the timer back on.
    void failedRunSwitchesTheTimerBackOn()
    {
        TDModulo modulo;
        modulo.Conexao.setConnectionString(
            data::ConnectionString::sqliteFor(m_dir.filePath(QStringLiteral("nenhuma.db"))));
        auto *servico = new TAtualizacao(&modulo, programa());
        QSignalSpy fim(servico, &TAtualizacao::terminou);
        QVERIFY(servico->inicia());
        QVERIFY(!modulo.tmrAtualizacao.isActive());
        QTRY_COMPARE(fim.size(), 1);
        QVERIFY(modulo.tmrAtualizacao.isActive());
        // The run flag is cleared after a failed run as well, so the next start is accepted and
        // finishes.
        QVERIFY(servico->inicia()); // and the next tick runs again
        QTRY_COMPARE(fim.size(), 2);
    }

    // Closing does not hang on a worker stuck in a statement: the wait is bounded, and no
    // further run starts.
    void closingWaitsABoundedTime()
    {
        TDModulo modulo;
        modulo.Conexao.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        auto *servico = new TAtualizacao(&modulo, programa());
        QSemaphore entrou, libera;
        // Every statement blocks, so the worker is stuck in its first statement when the 200 ms
        // close gives up.
        data::Connection::setStatementHook([&](const QString &) {
            entrou.release();
            libera.acquire();
        });
        QVERIFY(servico->inicia());
        QVERIFY(entrou.tryAcquire(1, 10000));
        QVERIFY(!servico->encerra(200));
        data::Connection::setStatementHook({});
        // Clearing the hook first means later statements do not block. The extra permits cover any
        // statement already waiting, so the worker can finish before the unbounded close.
        libera.release(100);
        QVERIFY(!servico->inicia());
        QVERIFY(servico->encerra());
        QVERIFY(!linha().existe); // cancelled before it could insert
    }
};

TREVALIA_TEST_MAIN(TstAtualizacao)
#include "tst_atualizacao.moc"
