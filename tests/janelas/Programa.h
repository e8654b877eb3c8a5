#pragma once
// The built program on a real display, driven as the counter employee drives it: key events
// from xdotool go to whatever has the focus, boxes are answered by keys. A scenario waits for
// what a person waits for (a window in front, the cursor in a field, the row in the store, the
// program gone), each wait bounded so that a hang fails the test instead of holding CI. The
// program tells where its focus is through its focus probe (TREVALIA_SONDA).
//
// Run by scripts/janelas, which gives them a virtual display with a window manager.

#include "Teste.h"

#include "data/Connection.h"
#include "data/ConnectionString.h"
#include "data/Query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace janelas {

// Long enough for a loaded CI machine, short enough that a hang ends the run.
constexpr int kEspera = 20000;

inline const QString kTituloLogin = QStringLiteral("Login de Acesso Vimo 1.0 (Trevalia)");

// Runs a helper program to its end; its standard output, trimmed.
inline QString roda(const QString &programa, const QStringList &argumentos, int *saida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programa, argumentos);
    const bool terminou = p.waitForStarted(kEspera) && p.waitForFinished(kEspera);
    if (saida)
        *saida = terminou && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Verifies a wait and, when it ran out, fails with what was awaited, the last focus lines and
// where the screenshot went. The wait runs before the message is read.
#define ESPERA(programa, espera)                                                                   \
    do {                                                                                           \
        const bool ok_ = (espera);                                                                 \
        QVERIFY2(ok_, qPrintable((programa).falha()));                                             \
    } while (false)

class Programa
{
public:
    // modelo: the store file the scenario gets a copy of.
    explicit Programa(const QString &modelo)
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        m_loja = m_dir.filePath(QStringLiteral("loja.db"));
        m_sonda = m_dir.filePath(QStringLiteral("sonda.txt"));
        teste::copiaLoja(modelo, m_loja);
        teste::gravaConexao(m_dir.path(), m_loja);
        // The program reads ConfSQL.ini beside its executable: each scenario has its own copy.
        const QString exe = m_dir.filePath(QStringLiteral("trevalia"));
        if (!QFile::copy(QStringLiteral(TREVALIA_EXE), exe))
            qFatal("cannot copy the program");
        QFile(exe).setPermissions(QFile(exe).permissions() | QFileDevice::ExeOwner);
        // The voucher batch files a Linux counter gets: with no printer they keep a copy.
        for (const char *lote : {"Print.bat", "PrintTroca.bat"})
            QFile::copy(QString::fromUtf8(TREVALIA_FONTE "/scripts/comprovante.sh"),
                        m_dir.filePath(QLatin1String(lote)));
    }

    ~Programa() { encerra(); }
    Programa(const Programa &) = delete;
    Programa &operator=(const Programa &) = delete;

    QString arquivo(const QString &nome) const { return m_dir.filePath(nome); }
    // Where the voucher batch files keep their copies.
    QString copias() const { return m_dir.filePath(QStringLiteral("comprovantes")); }

    // ---- the store copy, read and written beside the program
    void executa(const QString &sql, const std::function<void(data::Query &)> &liga = {})
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::Query q(c);
        q.setSql(sql);
        if (liga)
            liga(q);
        q.execute();
    }

    // The first row of a statement, column by column; empty when there is no row.
    QVariantList linha(const QString &sql)
    {
        data::Connection c;
        c.setConnectionString(data::ConnectionString::sqliteFor(m_loja));
        c.open();
        data::Query q(c);
        q.setSql(sql);
        q.open();
        QVariantList valores;
        if (!q.eof())
            for (const QString &campo : q.fieldNames())
                valores << q.value(campo);
        return valores;
    }

    int conta(const QString &sql)
    {
        const QVariantList l = linha(sql);
        return l.isEmpty() ? 0 : l.first().toInt();
    }

    // ---- the program
    void inicia()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TREVALIA_SONDA"), m_sonda);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TREVALIA_IMPRESSORA"), QStringLiteral("nenhuma"));
        env.insert(QStringLiteral("TREVALIA_COMPROVANTES"), copias());
        m_processo.setProcessEnvironment(env);
        m_processo.setWorkingDirectory(m_dir.path());
        m_processo.setProcessChannelMode(QProcess::ForwardedChannels);
        m_processo.start(m_dir.filePath(QStringLiteral("trevalia")), {});
    }

    void encerra()
    {
        if (m_processo.state() != QProcess::NotRunning) {
            m_processo.kill();
            m_processo.waitForFinished(kEspera);
        }
    }

    // ---- keys, to whatever has the focus
    // Key names as xdotool knows them, separated by blanks: "Return", "F9", "shift+Tab".
    void tecla(const QString &teclas)
    {
        roda(QStringLiteral("xdotool"),
             QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                         QStringLiteral("--delay"), QStringLiteral("60")} +
                 teclas.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }

    // A double click at a point of the screen (the main window fills the 1366 x 768 display).
    void duploClique(int x, int y)
    {
        roda(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
              QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("1")});
    }

    // Text typed key by key; accented letters need xdotool's slower pace to be remapped.
    void digita(const QString &texto)
    {
        bool ascii = true;
        for (QChar c : texto)
            ascii = ascii && c.unicode() < 128;
        roda(QStringLiteral("xdotool"),
             {QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
              ascii ? QStringLiteral("40") : QStringLiteral("150"), QStringLiteral("--"), texto});
    }

    // ---- waits; each answers false after kEspera, with falha() telling why
    bool espera(const std::function<bool()> &condicao, const QString &oQue)
    {
        QElapsedTimer t;
        t.start();
        while (!condicao()) {
            if (t.elapsed() > kEspera) {
                registraFalha(oQue);
                return false;
            }
            QTest::qWait(50);
        }
        m_falha.clear();
        return true;
    }

    // The window in front, by its title.
    QString tituloAtivo() const
    {
        return roda(QStringLiteral("xdotool"),
                    {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
    }

    // A window that opens now (one not waited for before) comes to the front with the focus in
    // it: its object name (class name when it has none) and title.
    bool janela(const QString &nome, const QString &titulo)
    {
        const QString linha = QStringLiteral("ativa ") + nome + QLatin1Char(' ') + titulo;
        qsizetype achada = -1;
        const bool aberta = espera(
            [&] {
                const QStringList l = linhasDaSonda(QByteArrayLiteral("ativa "));
                for (qsizetype i = m_ativacoesVistas; i < l.size() && achada < 0; ++i)
                    if (l.at(i) == linha)
                        achada = i;
                return achada >= 0;
            },
            QStringLiteral("a janela %1 \"%2\" se abrir").arg(nome, titulo));
        if (!aberta)
            return false;
        m_ativacoesVistas = achada + 1;
        return espera(
            [&] {
                return tituloAtivo() == titulo && focoAtual().startsWith(nome + QLatin1Char(' '));
            },
            QStringLiteral("a janela %1 \"%2\" à frente com o foco").arg(nome, titulo));
    }
    // A message box, by its title ("Confirmação", "Atenção", "Informação", "Erro").
    bool caixa(const QString &titulo) { return janela(QStringLiteral("QMessageBox"), titulo); }

    // Every focus change the probe saw, in order: "foco <window> <field>".
    QStringList linhasDeFoco() const { return linhasDaSonda(QByteArrayLiteral("foco ")); }

    // The focus, as the probe last saw it: "<window> <field>" by object names.
    QString focoAtual() const
    {
        const QStringList l = linhasDeFoco();
        return l.isEmpty() ? QString() : l.last().mid(5);
    }
    bool foco(const QString &janela, const QString &campo)
    {
        const QString alvo = janela + QLatin1Char(' ') + campo;
        return espera([&] { return focoAtual() == alvo; },
                      QStringLiteral("o foco em %1 / %2").arg(janela, campo));
    }

    // Presses the key until the focus reaches the field of the main window, as a person moves
    // through the window with Enter or Tab; each press must move the focus somewhere.
    bool ateFoco(const QString &campo, const QString &teclaDeAvanco, int maximo = 15)
    {
        const QString alvo = QStringLiteral("FrmPrincipalPreVenda ") + campo;
        for (int i = 0; i <= maximo; ++i) {
            if (!espera([this] { return linhasDeFoco().size() > 0; }, QStringLiteral("um foco")))
                return false;
            if (focoAtual() == alvo)
                return true;
            if (i == maximo)
                break;
            const qsizetype antes = linhasDeFoco().size();
            tecla(teclaDeAvanco);
            if (!espera([&] { return linhasDeFoco().size() > antes; },
                        QStringLiteral("o foco sair de %1 com %2").arg(focoAtual(), teclaDeAvanco)))
                return false;
        }
        registraFalha(QStringLiteral("o foco chegar a %1 com %2").arg(campo, teclaDeAvanco));
        return false;
    }

    bool contagem(const QString &sql, int n)
    {
        return espera([&] { return conta(sql) == n; },
                      QStringLiteral("%1 linha(s) em: %2").arg(n).arg(sql));
    }

    // Files of a folder, once there is at least one.
    QStringList arquivosEm(const QString &pasta)
    {
        QStringList nomes;
        espera(
            [&] {
                nomes = QDir(pasta).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
                return !nomes.isEmpty();
            },
            QStringLiteral("um arquivo em %1").arg(pasta));
        return nomes;
    }

    bool terminou()
    {
        return espera(
            [this] {
                m_processo.waitForFinished(0);
                return m_processo.state() == QProcess::NotRunning;
            },
            QStringLiteral("o programa terminar"));
    }

    // The login as the user types it: name, Enter, password, Enter.
    bool entra(const QString &usuario, const QString &senha)
    {
        if (!janela(QStringLiteral("FrmPedeSenha"), kTituloLogin) ||
            !foco(QStringLiteral("FrmPedeSenha"), QStringLiteral("editUsuario")))
            return false;
        digita(usuario);
        tecla(QStringLiteral("Return"));
        if (!foco(QStringLiteral("FrmPedeSenha"), QStringLiteral("EditSenha")))
            return false;
        digita(senha);
        tecla(QStringLiteral("Return"));
        return foco(QStringLiteral("FrmPrincipalPreVenda"), QStringLiteral("EdtLancto"));
    }

    QString falha() const { return m_falha; }

    // A picture of the whole screen in the build folder, named after the test; its path.
    QString fotografa()
    {
        QDir().mkpath(QStringLiteral(TREVALIA_FALHAS));
        QString nome = QCoreApplication::applicationName() + QLatin1Char('-') +
                       QLatin1String(QTest::currentTestFunction());
        if (const char *tag = QTest::currentDataTag())
            nome += QLatin1Char('-') + QLatin1String(tag);
        nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
        const QString png = QDir(QStringLiteral(TREVALIA_FALHAS)).filePath(nome + ".png");
        // ImageMagick's import reads every window; a picture of the root window alone (xwd)
        // leaves some of Qt's windows black there, so it is only the fallback.
        int saida = -1;
        roda(QStringLiteral("sh"),
             {QStringLiteral("-c"),
              QStringLiteral("import -silent -window root \"$0\" 2>/dev/null || "
                             "xwd -root -silent | convert xwd:- \"$0\""),
              png},
             &saida);
        m_fotografado = true;
        return saida == 0 ? png : QStringLiteral("(sem foto: import e xwd falharam)");
    }
    bool fotografado() const { return m_fotografado; }

private:
    QStringList linhasDaSonda(const QByteArray &tipo) const
    {
        QFile f(m_sonda);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l;
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (linha.startsWith(tipo))
                l << QString::fromUtf8(linha);
        return l;
    }

    void registraFalha(const QString &oQue)
    {
        QFile f(m_sonda);
        QStringList ultimas;
        if (f.open(QIODevice::ReadOnly))
            ultimas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ultimas = ultimas.mid(qMax(0, int(ultimas.size()) - 6));
        m_falha = QStringLiteral("esperou %1 ms por %2; à frente: \"%3\"; últimas da sonda: [%4]; "
                                 "tela: %5")
                      .arg(kEspera)
                      .arg(oQue, tituloAtivo(), ultimas.join(QStringLiteral(" | ")), fotografa());
    }

    QTemporaryDir m_dir;
    QString m_loja, m_sonda, m_falha;
    QProcess m_processo;
    qsizetype m_ativacoesVistas = 0;
    bool m_fotografado = false;
};

// The shared test parts: the demo store made once, a display to work on, and a screenshot of
// any failure the waits did not already picture.
class Cenario : public QObject
{
    Q_OBJECT

protected:
    QTemporaryDir m_modelos;
    QString m_modelo;
    std::unique_ptr<Programa> m_programa;

    Programa &novo()
    {
        m_programa = std::make_unique<Programa>(m_modelo);
        return *m_programa;
    }

protected Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QFAIL("needs a display with a window manager: run through scripts/janelas");
        int saida = -1;
        roda(QStringLiteral("xdotool"), {QStringLiteral("version")}, &saida);
        QVERIFY2(saida == 0, "xdotool is missing (scripts/deps installs it)");
        m_modelo = teste::criaLojaModelo(m_modelos);
    }

    void cleanup()
    {
        if (m_programa && QTest::currentTestFailed() && !m_programa->fotografado())
            qWarning("tela: %s", qPrintable(m_programa->fotografa()));
        m_programa.reset();
    }
};

} // namespace janelas
