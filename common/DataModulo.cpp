/*
 * Keeps the process-wide data module pointer and program folder, and builds the version string.
 * The first TDModulo constructed installs itself as DModulo() and clears it when destroyed.
 */
#include "common/DataModulo.h"

#include <QCoreApplication>
#include <QStringList>

namespace trevalia {

namespace {
TDModulo *g_modulo = nullptr;
QString g_pasta;
} // namespace

QString pastaPrograma()
{
    // An empty override means none was set, so the executable's folder is used.
    return g_pasta.isEmpty() ? QCoreApplication::applicationDirPath() : g_pasta;
}

void definePastaPrograma(const QString &pasta)
{
    g_pasta = pasta;
}

QString GetVersaoArq()
{
    // A version of fewer than four numbers is completed with zeros, as a version block has four.
    QStringList partes = QStringLiteral(TREVALIA_VERSION).split(QLatin1Char('.'));
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    for (QString &p : partes)
        p = QString::number(p.toUInt());
    return partes.mid(0, 4).join(QLatin1Char('.'));
}

TDModulo *DModulo()
{
    return g_modulo;
}

void defineDModulo(TDModulo *modulo)
{
    g_modulo = modulo;
}

// The queries bind to Conexao, which is declared before them and so is already built.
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
    delete m_servicoAtualizacao;
    if (g_modulo == this)
        g_modulo = nullptr;
}

} // namespace trevalia
