#pragma once

#include <QChar>
#include <QString>

namespace trevalia {

// Check digits and registration checks of the customer register. Pure text routines: no
// database, no state.

// The base (9 digits of a CPF or 12 of a CNPJ, without check digits) followed by its two check
// digits. Any other length raises std::runtime_error "Número inválido". The characters are not
// checked: callers pass digits.
QString CalculaDigitosCpfCnpj(const QString &base);

// The check digit of a loyalty-card number, "1" to "9" (never "0"). A non-digit raises
// std::runtime_error.
QString DigitoModulo11(const QString &numero);

// True when the state registration, judged on its digits only, passes its state's rule.
// Unknown states, unreadable digits and too-short numbers give false; it never raises.
bool ValidaInscricaoEstadual(const QString &inscricao, const QString &uf);

// A CPF (11 digits) or CNPJ (14 digits) whose check digits are right. Blanks and the
// punctuation ". - / , \" are ignored; any other character, another number of digits or a
// number made of one repeated digit (a placeholder, never issued) is refused.
bool CpfCnpjValido(const QString &numero);

// A city name in proper case: "SANTA BARBARA D'OESTE" -> "Santa Barbara d'Oeste".
QString NomeProprio(const QString &texto);

// Case of one Latin-1 character: a-z and the accented letters; "×" and "÷" stay as they are.
QChar MaiusculaAcentuada(QChar c);
QChar MinusculaAcentuada(QChar c);

} // namespace trevalia
