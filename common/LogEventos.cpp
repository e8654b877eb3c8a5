/*
 * Reads the server's date and time with GETDATE queries, writes audit rows to LogEventos, and sets
 * this machine's clock from a server date and time converted to UTC. All three database routines
 * run on the data module's single shared query. Each call therefore replaces the previous call's
 * SQL and result, and SalvaLogEventos closes the query first because the readers leave it open.
 */
#include "common/LogEventos.h"

#include "common/DataModulo.h"

#include <QTimeZone>
#include <ctime>

namespace trevalia {

QDate PegaDatabanco()
{
    data::Query &q = DModulo()->ADOQuery1;
    // Style 103 gives dd/mm/yyyy, which the parse below matches. Text that does not parse gives an
    // invalid QDate.
    q.setSql(QStringLiteral("Select CONVERT(CHAR(10),GETDATE(),103) as data"));
    q.open();
    return QDate::fromString(q.asString(QStringLiteral("data")).trimmed(),
                             QStringLiteral("dd/MM/yyyy"));
}

QString pegaHoraBanco()
{
    data::Query &q = DModulo()->ADOQuery1;
    // Style 14 is hh:mi:ss:mmm. CHAR(8) cuts it to hh:mm:ss.
    q.setSql(QStringLiteral("Select CONVERT(CHAR(8),GETDATE(),14) as hora"));
    q.open();
    return q.asString(QStringLiteral("hora"));
}

void SalvaLogEventos(const QString &dsEvento, const QDate &dtEvento, const QString &hrEvento,
                     const QString &dsLancamento, const QString &dsDocumento, double vlValor,
                     int cdUsuario, const QString &cdOpcao)
{
    data::Query &q = DModulo()->ADOQuery1;
    q.close();
    q.setSql(QStringLiteral("INSERT INTO LogEventos(dtEvento,hrEvento,dsEvento,dsLancamento, "
                            "dsDocumento,vlValor,cdUsuario,cdOpcao) VALUES "
                            "(:dtEvento,:hrEvento,:dsEvento,:dsLancamento,:dsDocumento "
                            ",:vlValor,:cdUsuario,:cdOpcao)"));
    q.setDate(QStringLiteral("dtEvento"), dtEvento);
    q.setString(QStringLiteral("hrEvento"), hrEvento);
    q.setString(QStringLiteral("dsEvento"), dsEvento.left(50));
    q.setString(QStringLiteral("dsLancamento"), dsLancamento.left(12));
    q.setString(QStringLiteral("dsDocumento"), dsDocumento.left(12));
    q.setFloat(QStringLiteral("vlValor"), vlValor);
    q.setInteger(QStringLiteral("cdUsuario"), cdUsuario);
    q.setString(QStringLiteral("cdOpcao"), cdOpcao);
    q.execute();
}

int biasPadraoMinutos()
{
    // standardTimeOffset is local minus UTC, in seconds.
    const QTimeZone zona = QTimeZone::systemTimeZone();
    // The sign is flipped to get UTC minus local. For example, a zone at UTC-3 reports -10800
    // seconds, which gives 180.
    return -zona.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 60;
}

QDateTime momentoUtc(const QDate &data, const QTime &hora, int biasMinutos)
{
    const QTime semMilissegundos(hora.hour(), hora.minute(), hora.second());
    // The local clock reading is treated as UTC and then shifted by the bias. For example, 10:00
    // local with bias 180 gives 13:00 UTC. Milliseconds are dropped.
    return QDateTime(data, semMilissegundos, Qt::UTC).addSecs(qint64(biasMinutos) * 60);
}

bool SystemDateTime(const QDate &tDate, const QTime &tTime)
{
    // On the embedded store the "server" clock already is this machine's.
    TDModulo *modulo = DModulo();
    if (!modulo || modulo->Conexao.backend() != data::Backend::SqlServer)
        return false;
    const QDateTime momento = momentoUtc(tDate, tTime, biasPadraoMinutos());
    // An invalid date or time returns false before the clock is touched.
    if (!momento.isValid())
        return false;
    timespec ts{};
    ts.tv_sec = time_t(momento.toSecsSinceEpoch());
    ts.tv_nsec = 0;
    // Without the right to set the clock (CAP_SYS_TIME) this fails and nothing changes.
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

} // namespace trevalia
