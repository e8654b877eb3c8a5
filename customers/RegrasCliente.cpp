/*
 * Parses typed numbers and dates strictly and derives two lists from customer data: the fiscal
 * entries that changed with their previous content, and the dates of preventive visits over a
 * contract.
 */
#include "customers/RegrasCliente.h"

#include <QRegularExpression>

namespace trevalia {

std::optional<double> decimalVirgula(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral("^-?\\d+(,\\d+)?$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<qint64> inteiroEstrito(const QString &texto)
{
    // At most 18 digits keeps every accepted value inside qint64, so toLongLong cannot overflow;
    // no sign is accepted.
    static const QRegularExpression forma(QStringLiteral("^\\d{1,18}$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

std::optional<QDate> dataDigitada(const QString &texto)
{
    // The pattern demands two-digit day and month; fromString then rejects days that do not exist,
    // such as a 31 of February.
    static const QRegularExpression forma(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString campoSped(int entrada)
{
    static const char *const campos[] = {"03", "05", "06", "07", "08", "10", "11", "12", "13"};
    // Any index outside 0..8 gives an empty string.
    return entrada >= 0 && entrada < 9 ? QLatin1String(campos[entrada]) : QString();
}

QList<QPair<QString, QString>> alteracoesSped(const CamposSped &antes, const CamposSped &depois)
{
    QList<QPair<QString, QString>> r;
    for (int i = 0; i < 9; ++i) {
        // Unchanged entries and entries blank before the edit are skipped, so a field filled for
        // the first time yields nothing.
        if (antes[size_t(i)] == depois[size_t(i)] || antes[size_t(i)].trimmed().isEmpty())
            continue;
        r << qMakePair(campoSped(i), antes[size_t(i)]);
    }
    return r;
}

QList<QDate> datasDasVisitas(const QDate &inicio, const QDate &fim, int visitas)
{
    QList<QDate> r;
    if (visitas <= 0 || !inicio.isValid() || !fim.isValid() || fim < inicio)
        return r;
    const qint64 dias = inicio.daysTo(fim);
    // The step is whole 30-day months per visit, truncated: e.g. 365 days and 4 visits give 365 /
    // 4 = 91, 91 / 30 = 3 months, so a start on 15 January gives 1 April, 1 July, 1 October and 1
    // January.
    const int passo = int(dias / visitas / 30);
    QDate base = inicio;
    for (int i = 1; i <= visitas; ++i) {
        QDate d;
        if (passo > 0) {
            const QDate m = base.addMonths(passo);
            d = QDate(m.year(), m.month(), 1);
            base = d;
        } else {
            // Visit i falls at i / visitas of the span, e.g. 40 days and 2 visits give step 0 and
            // days 20 and 40, the last being the end date.
            d = inicio.addDays(dias * i / visitas);
        }
        if (d > fim)
            d = fim;
        if (d < inicio)
            d = inicio;
        r << d;
    }
    return r;
}

} // namespace trevalia
