#pragma once

#include "workstation/ListaPessoas.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace data {
class Connection;
}

namespace trevalia {

class ListaProdutos;

// The product name list, read in one pass (defined with the search panel).
std::shared_ptr<ListaProdutos> leListaProdutos(data::Connection &conexao);

// Reads the two long lists of the start-up (the customer list of the first operation and the
// product name list) on a connection of its own while the login is on screen, so that a store
// with a hundred thousand customers does not keep the login waiting.
class PreCarga : public QObject
{
    Q_OBJECT
public:
    PreCarga(const QString &connectionString, const QString &sqlPessoas, QObject *parent = nullptr);
    ~PreCarga() override;

    // Blocks until the reading is over.
    void aguarda();

    // Valid once concluida() was emitted or aguarda() returned. An empty erro means success.
    const QString &sqlPessoas() const { return m_sqlPessoas; }
    ListaPessoas::Linhas pessoas;
    std::shared_ptr<ListaProdutos> produtos;
    QString erro;

Q_SIGNALS:
    void concluida(); // queued to the window's thread

private:
    template <typename Fn> void le(const QString &connectionString, Fn leitura);

    QString m_sqlPessoas;
    std::mutex m_erroMutex;
    std::atomic<int> m_faltam{2};
    std::thread m_leitorPessoas;
    std::thread m_leitorProdutos;
};

// Reads one people list on a connection of its own, so that switching the operation leaves the
// window free while a hundred thousand people are read.
class LeituraPessoas : public QObject
{
    Q_OBJECT
public:
    LeituraPessoas(const QString &connectionString, const QString &sql, QObject *parent = nullptr);
    ~LeituraPessoas() override;

    // Blocks until the reading is over.
    void aguarda();
    // Stops a reading no longer wanted as soon as SQLite can; it then ends without a list.
    void interrompe();

    // Valid once concluida() was emitted or aguarda() returned; null when the reading failed.
    const QString &sql() const { return m_sql; }
    ListaPessoas::Linhas pessoas;

Q_SIGNALS:
    void concluida(); // queued to the window's thread

private:
    QString m_sql;
    std::mutex m_mutex; // guards m_db against the end of the reading
    void *m_db = nullptr;
    bool m_interrompida = false;
    std::thread m_leitor;
};

} // namespace trevalia
