#pragma once

#include "data/Connection.h"
#include "data/Query.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace trevalia {

// Owns the database connections, the shared queries and the update timer for the whole run.
class TDModulo : public QObject
{
    Q_OBJECT
public:
    explicit TDModulo(QObject *parent = nullptr);
    ~TDModulo() override;

    data::Connection Conexao;       // main connection, window thread only
    data::Connection ConexaoThread; // the self-update worker's own connection
    data::Connection ConexaoWEB;    // family's remote look-ups; nothing here opens it
    data::Query ADOQuery1;          // event log and server clock
    data::Query ADOQry1;            // short look-ups of the workstation
    QTimer tmrAtualizacao;

    // The self-update service uses ConexaoThread from its own thread: it is destroyed (and its
    // thread stopped) before the connections are.
    void defineServicoAtualizacao(QObject *servico) { m_servicoAtualizacao = servico; }

Q_SIGNALS:
    void atualizacaoPedida();

private:
    QPointer<QObject> m_servicoAtualizacao;
};

// The single instance, created before any window; nullptr before that.
TDModulo *DModulo();
void defineDModulo(TDModulo *modulo);

// Folder of the executable, where ConfSQL.ini and Velbrix.ini live; tests point it elsewhere.
QString pastaPrograma();
void definePastaPrograma(const QString &pasta);

// The build's own version, four numbers joined by points.
QString GetVersaoArq();

} // namespace trevalia
