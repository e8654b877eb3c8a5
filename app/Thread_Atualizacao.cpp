/*
 * Runs the self-update check on a worker thread of its own. TAtualizacao owns that thread, a
 * worker object living on it and an Atualizador bound to the data module's second connection, and
 * inicia posts one run to the worker. Each run reopens that connection when the main connection's
 * text has changed, calls executa, and posts the resulting RelatoAtualizacao back to the owner's
 * thread, where fimDaExecucao restarts the module's timer, emits terminou and shows any message.
 * executa reads the stored version in ProgramasVelbrix and chooses between doing nothing,
 * uploading this executable (insert or update) and downloading a newer one. encerra raises the
 * cancel flag, cancels the running statement and waits a bounded time before freeing the thread,
 * the worker and the Atualizador.
 */
#include "app/Thread_Atualizacao.h"

#include "common/DataModulo.h"
#include "data/Connection.h"
#include "data/Query.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <stdexcept>

namespace trevalia {

namespace at = atualizacao;

namespace {

// Title of the informational boxes raised by a finished download or by a folder without write
// permission.
const QString kInformacao = QStringLiteral("Informação");

// Builds a report; called with the action alone it leaves the text empty, so fimDaExecucao shows
// no box for it.
RelatoAtualizacao relato(RelatoAtualizacao::Acao acao, const QString &mensagem = QString(),
                         const QString &titulo = QString(),
                         TipoMensagem tipo = TipoMensagem::Informacao)
{
    RelatoAtualizacao r;
    r.acao = acao;
    r.mensagem = mensagem;
    r.titulo = titulo;
    r.tipo = tipo;
    return r;
}

} // namespace

ProgramaEmExecucao ProgramaEmExecucao::atual()
{
    ProgramaEmExecucao p;
    p.executavel = QCoreApplication::applicationFilePath();
    // The running image even when its file was replaced on disk since the start.
    p.imagem = QFile::exists(QStringLiteral("/proc/self/exe")) ? QStringLiteral("/proc/self/exe")
                                                               : p.executavel;
    p.versao = GetVersaoArq();
    // A title without the fragment gives code 0, and executa then returns at once on every tick
    // without touching the database.
    p.codigo = at::codigoSistema(QCoreApplication::applicationName());
    // Empty for code 0; otherwise the base name that instalaExecutavel uses for the OLD_ file.
    p.nome = at::nomeAtualizacao(p.codigo);
    return p;
}

// ---------------------------------------------------------------- one run

Atualizador::Atualizador(data::Connection &conexao, ProgramaEmExecucao programa)
    : m_conexao(conexao), m_programa(std::move(programa))
{
}

// Called before each statement. The DbError it throws ends the run in the catch inside inicia,
// which closes the connection and reports an empty RelatoAtualizacao.
void Atualizador::verificaCancelado() const
{
    if (cancelado)
        throw data::DbError(QStringLiteral("Atualização cancelada."));
}

RelatoAtualizacao Atualizador::executa()
{
    if (m_programa.codigo == 0)
        return {};
    const std::optional<QString> v = VersaoNoBanco();
    if (!v)
        return EnviaAtualizacao();
    // A version already downloaded, refused or announced stops here, so a quiet tick costs this
    // one statement.
    if (*v == m_tratada)
        return {};
    const int c = at::ComparaVersao(*v, m_programa.versao);
    if (c < 0) {
        m_tratada = *v; // an unreadable version never leads anywhere
        return {};
    }
    // The flag is read only when the versions differ, and it gates both directions.
    if (c == 2 || !AtualizacaoLiberada())
        return {};
    return c == 1 ? BaixaAtualizacao(*v) : EnviaAtualizacao();
}

// isnull turns a NULL version into "0". That is a single number, so ComparaVersao answers -1 for
// it.
std::optional<QString> Atualizador::VersaoNoBanco()
{
    verificaCancelado();
    data::Query q(m_conexao);
    q.setSql(QStringLiteral("select isnull(nrVersao,0) as versao from ProgramasVelbrix "
                            "WITH(NOLOCK) Where cdSistema = :cdSistema"));
    q.setInteger(QStringLiteral("cdSistema"), m_programa.codigo);
    q.setTimeout(0);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.asString(QStringLiteral("versao"));
}

// True only when a row exists and its Flag is positive; a NULL Flag reads as 0.
bool Atualizador::AtualizacaoLiberada()
{
    verificaCancelado();
    data::Query q(m_conexao);
    q.setSql(QStringLiteral("select isnull(Flag,0) as nrFlag from ProgramasVelbrix WITH(NOLOCK) "
                            "Where cdSistema = ") +
             QString::number(m_programa.codigo));
    q.open();
    return !q.eof() && q.asInteger(QStringLiteral("nrFlag")) > 0;
}

// Reads the whole running image and examines it with its own size as the stored length, so only
// the header and the build mark can refuse it. A refusal is remembered in m_imagemRecusada, and
// later runs then return before opening the file again. An open failure throws, and the catch in
// inicia handles it.
RelatoAtualizacao Atualizador::EnviaAtualizacao()
{
    if (m_imagemRecusada)
        return {};
    QFile arquivo(m_programa.imagem);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(arquivo.errorString().toStdString());
    const QByteArray bytes = arquivo.readAll();
    arquivo.close();
    // Only a build that a workstation would accept goes to the table.
    if (at::examinaExecutavel(bytes, bytes.size(), m_programa.plataforma) != at::Exame::Aceito) {
        m_imagemRecusada = true;
        return {};
    }

    verificaCancelado();
    // The lock taken by the select below lasts until this transaction ends; only the commit at the
    // end makes the write final.
    data::TransactionGuard transacao(m_conexao);
    data::Query q(m_conexao);
    q.setTimeout(0);
    // Read again under a lock held to the end: two workstations can neither both insert nor
    // overwrite a version newer than their own.
    q.setSql(QStringLiteral("select isnull(nrVersao,0) as nrVersao, dsBinary from "
                            "ProgramasVelbrix WITH (UPDLOCK,HOLDLOCK) Where cdSistema = "
                            ":cdSistema"));
    q.setInteger(QStringLiteral("cdSistema"), m_programa.codigo);
    q.open();
    // Decides between UPDATE and INSERT for the same parameters.
    const bool existe = !q.eof();
    if (existe) {
        const QByteArray armazenado = q.asBytes(QStringLiteral("dsBinary"));
        const QString versao = q.asString(QStringLiteral("nrVersao"));
        // A row holding another program, another platform's build or a version not older than
        // ours is left alone; an empty row is ours to fill.
        if (!armazenado.isEmpty() &&
            (at::examinaExecutavel(armazenado, armazenado.size(), m_programa.plataforma) !=
                 at::Exame::Aceito ||
             at::ComparaVersao(versao, m_programa.versao) != 0)) {
            // Remembering the stored version makes executa stop at its first comparison until
            // someone else changes the row.
            m_tratada = versao;
            return relato(RelatoAtualizacao::Recusado);
        }
    }
    // Closed before the same query object is reused for the write.
    q.close();
    verificaCancelado();
    if (existe) {
        q.setSql(QStringLiteral("UPDATE ProgramasVelbrix SET nrVersao = :nrVersao,dsBinary = "
                                ":dsBinary WHERE cdSistema = :cdSistema"));
    } else {
        // Values are given by position, with no column list, so the table's column order must
        // match cdSistema, nrVersao, dsBinary and the fourth value.
        q.setSql(QStringLiteral(
            "INSERT INTO ProgramasVelbrix VALUES(:cdSistema,:nrVersao,:dsBinary,1)"));
    }
    q.setInteger(QStringLiteral("cdSistema"), m_programa.codigo);
    q.setString(QStringLiteral("nrVersao"), m_programa.versao);
    q.setBlob(QStringLiteral("dsBinary"), bytes);
    q.execute();
    transacao.commit();
    // Enviado for an update and Incluido for an insert. Neither carries text, so the user is not
    // told.
    return relato(existe ? RelatoAtualizacao::Enviado : RelatoAtualizacao::Incluido);
}

// Called only after executa has seen a newer stored version and a positive flag. Every path that
// reads the row records the stored version in m_tratada, so the same version is not downloaded
// twice.
RelatoAtualizacao Atualizador::BaixaAtualizacao(const QString &versaoVista)
{
    const QString pasta = QFileInfo(m_programa.executavel).absolutePath();
    if (!at::pastaGravavel(pasta)) {
        // An installed program is updated by its package: only say that there is a new one.
        m_tratada = versaoVista;
        // Because m_tratada was set just above, this box appears once for each stored version
        // while the program runs.
        return relato(RelatoAtualizacao::SemPermissao,
                      QStringLiteral("Existe uma versão mais nova do %1 (%2) no banco de dados, "
                                     "mas esta estação não pode gravar na pasta do programa "
                                     "(%3).\nPeça ao suporte para atualizar o programa.")
                          .arg(m_programa.nome, versaoVista, pasta),
                      kInformacao);
    }

    verificaCancelado();
    data::Query q(m_conexao);
    q.setTimeout(0);
    // Version, length and bytes of one and the same upload.
    q.setSql(QStringLiteral("select nrVersao, DATALENGTH(dsBinary) as nrTamanho, dsBinary from "
                            "ProgramasVelbrix Where cdSistema = :cdSistema"));
    q.setInteger(QStringLiteral("cdSistema"), m_programa.codigo);
    q.open();
    if (q.eof())
        return {};
    const QString versao = q.asString(QStringLiteral("nrVersao"));
    if (at::ComparaVersao(versao, m_programa.versao) != 1)
        return {}; // replaced since the version was read; the next run sees the new one
    const QByteArray bytes = q.asBytes(QStringLiteral("dsBinary"));
    const qint64 tamanho = q.asInteger(QStringLiteral("nrTamanho"));
    q.close();
    // Set before the examination and the install, so a refused build or a failed swap is not
    // retried for this version.
    m_tratada = versao;
    if (at::examinaExecutavel(bytes, tamanho, m_programa.plataforma) != at::Exame::Aceito)
        return relato(RelatoAtualizacao::Recusado);

    verificaCancelado();
    // An empty text means success. The text itself is not shown; the user gets the fixed error
    // message below.
    const QString erro =
        at::instalaExecutavel(m_programa.executavel, bytes, m_programa.nome, m_programa.plataforma);
    if (!erro.isEmpty())
        return relato(RelatoAtualizacao::FalhaNaTroca,
                      QStringLiteral("Ocorreu um problema durante a atualização. O sistema não "
                                     "foi atualizado"),
                      QStringLiteral("Erro"), TipoMensagem::Erro);
    // The running process keeps executing its old image, so the new build only takes effect when
    // the program is started again.
    return relato(RelatoAtualizacao::Baixado,
                  m_programa.nome + QStringLiteral(" foi atualizado(a).\nAs alterações terão "
                                                   "efeito após sua reinicialização."),
                  kInformacao);
}

// ---------------------------------------------------------------- the service

TAtualizacao::TAtualizacao(TDModulo *modulo, ProgramaEmExecucao programa)
    : QObject(modulo), m_modulo(modulo), m_thread(new QThread),
      m_atualizador(new Atualizador(modulo->ConexaoThread, std::move(programa))),
      m_trabalhador(new QObject)
{
    modulo->defineServicoAtualizacao(this);
    m_thread->setObjectName(QStringLiteral("Atualizacao"));
    // Moving the worker makes every lambda posted to it with a queued connection run on the worker
    // thread.
    m_trabalhador->moveToThread(m_thread);
    data::Connection *conexao = &modulo->ConexaoThread;
    // The connection belongs to the worker thread: it is closed there, as the thread ends.
    connect(
        m_thread, &QThread::finished, m_trabalhador, [conexao] { conexao->close(); },
        Qt::DirectConnection);
    // The module's request signal is the only trigger here; inicia drops any request that arrives
    // during a run.
    connect(modulo, &TDModulo::atualizacaoPedida, this, &TAtualizacao::inicia);
    m_thread->start();
}

// Uses encerra's default wait of 3000 ms.
TAtualizacao::~TAtualizacao()
{
    encerra();
}

// Runs on the owner's thread. It stops the timer so that no tick arrives during the run, and it
// reads the main connection's text here rather than on the worker. The run itself goes to the
// worker as a queued call. Captured pointers stay valid because encerra frees them only after the
// thread has finished.
bool TAtualizacao::inicia()
{
    if (m_rodando || m_encerrado)
        return false;
    m_rodando = true;
    m_modulo->tmrAtualizacao.stop();
    const QString textoConexao = m_modulo->Conexao.connectionString();
    data::Connection *conexao = &m_modulo->ConexaoThread;
    Atualizador *atualizador = m_atualizador;
    QMetaObject::invokeMethod(
        m_trabalhador,
        [this, conexao, atualizador, textoConexao] {
            // Stays Nada with empty text when anything throws, so a failed run reports nothing.
            RelatoAtualizacao r;
            try {
                // The worker's connection follows the main connection's text; a change closes it
                // before the new text is set.
                if (conexao->connectionString() != textoConexao) {
                    conexao->close();
                    conexao->setConnectionString(textoConexao);
                }
                conexao->open();
                r = atualizador->executa();
            } catch (...) {
                // The run ends quietly; a broken connection is opened afresh next time.
                try {
                    conexao->close();
                } catch (...) {
                }
            }
            // Queued back to this object's thread, so the timer, the signal and the message box
            // are handled off the worker.
            QMetaObject::invokeMethod(
                this, [this, r] { fimDaExecucao(r); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

// m_rodando is cleared before the m_encerrado check, so a report that arrives after encerra
// neither restarts the timer nor shows a box.
void TAtualizacao::fimDaExecucao(const RelatoAtualizacao &r)
{
    m_rodando = false;
    if (m_encerrado)
        return;
    m_modulo->tmrAtualizacao.start();
    Q_EMIT terminou(r);
    if (!r.mensagem.isEmpty())
        MessageBox(r.mensagem, r.titulo, r.tipo, Botoes::Ok);
}

// After a successful call the pointers are null, so the call made by the destructor returns true
// at once. After a timeout the pointers are kept and the destructor waits again. The cancel flag
// stops the run before its next statement, cancel() aims at the statement running now, and quit
// ends the event loop once the current lambda returns.
bool TAtualizacao::encerra(int milissegundos)
{
    if (!m_thread)
        return true;
    m_encerrado = true;
    m_atualizador->cancelado = true;
    m_modulo->ConexaoThread.cancel();
    m_thread->quit();
    if (!m_thread->wait(QDeadlineTimer(milissegundos)))
        return false; // left to the process's end; it must not be destroyed while it runs
    // The worker goes first: the finished handler that closes the connection runs directly on the
    // worker thread and has already run before wait returned.
    delete m_trabalhador;
    delete m_thread;
    delete m_atualizador;
    m_trabalhador = nullptr;
    m_thread = nullptr;
    m_atualizador = nullptr;
    return true;
}

} // namespace trevalia
