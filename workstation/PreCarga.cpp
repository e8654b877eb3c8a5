/*
 * Reads start-up lists on background threads, each with a connection of its own. PreCarga runs two
 * readers and signals once both are done. LeituraPessoas runs one reader that interrompe can cut
 * short. Results are read only after concluida arrives or aguarda returns.
 */
#include "workstation/PreCarga.h"

#include "data/Connection.h"
#include "data/Query.h"

#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace trevalia {

PreCarga::PreCarga(const QString &connectionString, const QString &sqlPessoas, QObject *parent)
    : QObject(parent), m_sqlPessoas(sqlPessoas)
{
    // Two readers, each on its own connection: the machine's cores are idle while the user
    // types the login.
    m_leitorPessoas = std::thread([this, connectionString] {
        le(connectionString, [this](data::Connection &conexao) {
            pessoas = ListaPessoas::le(conexao, m_sqlPessoas);
        });
    });
    m_leitorProdutos = std::thread([this, connectionString] {
        le(connectionString,
           [this](data::Connection &conexao) { produtos = leListaProdutos(conexao); });
    });
}

PreCarga::~PreCarga()
{
    // Joins both readers so neither thread outlives the members its lambdas write.
    aguarda();
}

void PreCarga::aguarda()
{
    if (m_leitorPessoas.joinable())
        m_leitorPessoas.join();
    if (m_leitorProdutos.joinable())
        m_leitorProdutos.join();
}

// A failure is stored under m_erroMutex, so when both readers fail erro keeps whichever wrote
// last. The counter starts at 2, and only the reader that brings it to 0 queues concluida. The
// signal therefore fires once, after both lists are set.
template <typename Fn> void PreCarga::le(const QString &connectionString, Fn leitura)
{
    try {
        data::Connection conexao;
        conexao.setConnectionString(connectionString);
        conexao.open();
        leitura(conexao);
    } catch (const std::exception &e) {
        std::lock_guard lock(m_erroMutex);
        erro = QString::fromUtf8(e.what());
    }
    if (--m_faltam == 0)
        QMetaObject::invokeMethod(this, &PreCarga::concluida, Qt::QueuedConnection);
}

LeituraPessoas::LeituraPessoas(const QString &connectionString, const QString &sql, QObject *parent)
    : QObject(parent), m_sql(sql)
{
    m_leitor = std::thread([this, connectionString] {
        try {
            data::Connection conexao;
            conexao.setConnectionString(connectionString);
            conexao.open();
            // Forgets the handle before the connection closes, however the reading ends.
            const auto solta = [this](void *) {
                std::lock_guard lock(m_mutex);
                m_db = nullptr;
            };
            std::unique_ptr<void, decltype(solta)> guarda(this, solta);
            {
                // Testing m_interrompida and publishing m_db under one lock means an interrompe
                // that runs before the handle exists is not missed.
                std::lock_guard lock(m_mutex);
                if (m_interrompida)
                    throw std::runtime_error("interrompida");
                m_db = conexao.sqliteHandle();
            }
            auto lidas = ListaPessoas::le(conexao, m_sql);
            std::lock_guard lock(m_mutex);
            // A reading interrupted after the handle was published may still complete; this check
            // drops its list.
            if (!m_interrompida)
                pessoas = std::move(lidas);
        } catch (const std::exception &) {
            pessoas.reset(); // read again on the window's connection, where a failure is shown
        }
        // Queued in every outcome, so the window always hears the end, even after an interruption.
        QMetaObject::invokeMethod(this, &LeituraPessoas::concluida, Qt::QueuedConnection);
    });
}

LeituraPessoas::~LeituraPessoas()
{
    aguarda();
}

void LeituraPessoas::interrompe()
{
    std::lock_guard lock(m_mutex);
    m_interrompida = true;
    // With no handle yet, setting the flag is enough: the reader checks it before publishing one.
    if (m_db)
        sqlite3_interrupt(static_cast<sqlite3 *>(m_db));
}

void LeituraPessoas::aguarda()
{
    if (m_leitor.joinable())
        m_leitor.join();
}

} // namespace trevalia
