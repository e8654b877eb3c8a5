#include "workstation/PreCarga.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "workstation/MoPreVenda.h"

namespace trevalia {

PreCarga::PreCarga(const QString &connectionString, const QString &sqlPessoas, QObject *parent)
    : QObject(parent), m_sqlPessoas(sqlPessoas)
{
    m_leitor = std::thread([this, connectionString] { le(connectionString); });
}

PreCarga::~PreCarga()
{
    aguarda();
}

void PreCarga::aguarda()
{
    if (m_leitor.joinable())
        m_leitor.join();
}

void PreCarga::le(const QString &connectionString)
{
    try {
        data::Connection conexao;
        conexao.setConnectionString(connectionString);
        conexao.open();
        data::Query q(conexao);
        marcaPessoas = TFrmPrincipalPreVenda::marcaPessoas(q);
        q.setSql(m_sqlPessoas);
        q.open();
        pessoas = ListaPessoas::le(q);
        q.close();
        produtos = leListaProdutos(conexao);
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
        pessoas.reset();
        produtos.reset();
    }
    QMetaObject::invokeMethod(this, &PreCarga::concluida, Qt::QueuedConnection);
}

} // namespace trevalia
