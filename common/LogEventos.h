#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace trevalia {

// The database server is the system's clock. Both readers run on the data module's shared
// query and leave it open.
QDate PegaDatabanco();   // server date
QString pegaHoraBanco(); // server time of day, hh:mm:ss

// Writes one audit row; dsEvento is cut to 50 characters, dsLancamento and dsDocumento to 12.
void SalvaLogEventos(const QString &dsEvento, const QDate &dtEvento, const QString &hrEvento,
                     const QString &dsLancamento, const QString &dsDocumento, double vlValor,
                     int cdUsuario, const QString &cdOpcao);

// Standard (non-daylight) bias of this machine's time zone: UTC minus local time, in minutes.
int biasPadraoMinutos();
// The UTC moment of a local date and time under the given bias (daylight saving ignored).
QDateTime momentoUtc(const QDate &data, const QTime &hora, int biasMinutos);

// Sets this machine's clock to the server's date and time. Only when the store is on a
// database server and the process holds the right to set the clock; on the embedded store the
// server clock is this machine's own and nothing is done. Answers whether the clock was set.
bool SystemDateTime(const QDate &tDate, const QTime &tTime);

} // namespace trevalia
