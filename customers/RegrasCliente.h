#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <optional>

namespace trevalia {

// Pure rules of the customer register: no widgets, no database.

// A number typed with the decimal comma: an optional minus, digits, and at most one comma
// followed by digits ("12", "12,5", "-3,00"). Blanks around it are ignored. Anything else
// ("1,2,3", "-", "1.000,00", "") is no number.
std::optional<double> decimalVirgula(const QString &texto);

// A whole number of digits only (blanks around it ignored).
std::optional<qint64> inteiroEstrito(const QString &texto);

// A date typed as dd/mm/yyyy that exists in the calendar.
std::optional<QDate> dataDigitada(const QString &texto);

// The fiscally relevant values of one customer as the screen shows them, in the order of the
// participant register: name, CNPJ, CPF, state registration, municipality code, address,
// número, complement, bairro.
using CamposSped = std::array<QString, 9>;
// The field number each entry is kept under.
QString campoSped(int entrada);

// The entries that changed and had a previous content: (field number, content before).
QList<QPair<QString, QString>> alteracoesSped(const CamposSped &antes, const CamposSped &depois);

// The preventive visits of a contract: each one the first day of the month a whole number of
// months after the previous one (the step being the days of the contract per visit, in months
// of 30 days), never after the end date. A contract too short for a month per visit spreads its
// visits evenly over its days instead. Nothing falls before the start.
QList<QDate> datasDasVisitas(const QDate &inicio, const QDate &fim, int visitas);

} // namespace trevalia
