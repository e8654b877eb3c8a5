#pragma once

#include "app/TrocaExecutavel.h"
#include "common/Dialogos.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <optional>

class QThread;

namespace data {
class Connection;
}

namespace trevalia {

class TDModulo;

// What one run of the update service did, and what the user is to be told (nothing when the
// text is empty).
struct RelatoAtualizacao
{
    enum Acao { Nada, Incluido, Enviado, Baixado, Recusado, SemPermissao, FalhaNaTroca };
    Acao acao = Nada;
    QString mensagem;
    QString titulo;
    TipoMensagem tipo = TipoMensagem::Informacao;
};

// The running program as the update service sees it.
struct ProgramaEmExecucao
{
    QString executavel; // absolute path of the program's file, where a new one goes
    QString imagem;     // file holding the running program's bytes, for uploads
    QString versao;     // four numbers joined by points
    int codigo = 0;     // code in ProgramasVelbrix
    QString nome;       // name of the program's files
    atualizacao::Plataforma plataforma = atualizacao::plataformaAtual();

    // This process: its own file, image, version and the code found by the application title.
    static ProgramaEmExecucao atual();
};

// One run of the self-update service on a connection of its own: compares the stored version
// with the running one and inserts, uploads or downloads the executable. Remembers the stored
// versions it has already dealt with, so the same download (or refusal) never repeats while
// the program runs and a quiet minute costs one small statement. Statement errors are raised.
class Atualizador
{
public:
    Atualizador(data::Connection &conexao, ProgramaEmExecucao programa);

    RelatoAtualizacao executa();

    // Nothing when the table has no row for the program; "0" for a row without a version.
    std::optional<QString> VersaoNoBanco();
    bool AtualizacaoLiberada();
    RelatoAtualizacao EnviaAtualizacao(); // also the first insert
    RelatoAtualizacao BaixaAtualizacao(const QString &versaoVista);

    // Set from another thread to stop the run before its next statement.
    std::atomic<bool> cancelado{false};

private:
    void verificaCancelado() const;

    data::Connection &m_conexao;
    ProgramaEmExecucao m_programa;
    QString m_tratada;             // stored version already downloaded, refused or announced
    bool m_imagemRecusada = false; // the running file is not an uploadable build
};

// The service: a worker thread of its own, started by the data module's timer. A tick while a
// run is going is skipped; the timer is off during a run and switched on again from the window
// thread when it ends, whatever happened. Messages reach the user through the window thread.
// One thread serves every run; encerra() (also on destruction) cancels the running statement
// and waits a bounded time for the thread.
class TAtualizacao : public QObject
{
    Q_OBJECT
public:
    TAtualizacao(TDModulo *modulo, ProgramaEmExecucao programa);
    ~TAtualizacao() override;

    // One run, as a tick starts it; false when one is still going.
    bool inicia();
    bool emExecucao() const { return m_rodando; }
    // Stops the service; false when the worker did not stop within the time given.
    bool encerra(int milissegundos = 3000);

Q_SIGNALS:
    void terminou(const trevalia::RelatoAtualizacao &relato);

private:
    void fimDaExecucao(const RelatoAtualizacao &relato);

    TDModulo *m_modulo;
    QThread *m_thread;
    Atualizador *m_atualizador; // used on the worker thread only
    QObject *m_trabalhador;     // lives on the worker thread
    bool m_rodando = false;
    bool m_encerrado = false;
};

} // namespace trevalia
