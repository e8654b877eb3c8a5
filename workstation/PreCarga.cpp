#include "workstation/PreCarga.h"

#include "data/Connection.h"
#include "data/Query.h"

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
    aguarda();
}

void PreCarga::aguarda()
{
    if (m_leitorPessoas.joinable())
        m_leitorPessoas.join();
    if (m_leitorProdutos.joinable())
        m_leitorProdutos.join();
}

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
            pessoas = ListaPessoas::le(conexao, m_sql);
        } catch (const std::exception &) {
            pessoas.reset(); // read again on the window's connection, where a failure is shown
        }
        QMetaObject::invokeMethod(this, &LeituraPessoas::concluida, Qt::QueuedConnection);
    });
}

LeituraPessoas::~LeituraPessoas()
{
    aguarda();
}

void LeituraPessoas::aguarda()
{
    if (m_leitor.joinable())
        m_leitor.join();
}

} // namespace trevalia
