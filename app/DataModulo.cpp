/*
 * Holds the single data module that DModulo returns: the first module built claims the slot if it
 * is still empty, and only that module clears it on destruction. Its timer emits atualizacaoPedida
 * once a minute.
 */
#include "app/DataModulo.h"

namespace trevalia {

namespace {
TDModulo *g_modulo = nullptr;
}

TDModulo *DModulo()
{
    return g_modulo;
}

void defineDModulo(TDModulo *modulo)
{
    g_modulo = modulo;
}

TDModulo::TDModulo(QObject *parent)
    : QObject(parent), ADOQuery1(Conexao), ADOQry1(Conexao), tmrAtualizacao(this)
{
    ConexaoWEB.setLoginTimeout(900);
    tmrAtualizacao.setInterval(60000);
    connect(&tmrAtualizacao, &QTimer::timeout, this, &TDModulo::atualizacaoPedida);
    tmrAtualizacao.start();
    if (!g_modulo)
        g_modulo = this;
}

TDModulo::~TDModulo()
{
    if (g_modulo == this)
        g_modulo = nullptr;
}

} // namespace trevalia
