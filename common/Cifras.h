#pragma once

#include <QByteArray>
#include <QString>

namespace trevalia {

// Reversible cipher of the connection string kept in ConfSQL.ini. acao "C" enciphers, "D"
// deciphers, anything else gives an empty text. Deciphering text that is not made of hexadecimal
// pairs raises std::invalid_argument.
QString Criptografa(const QString &acao, const QString &texto);
// The same with a chosen start value (0..255), so the output can be checked.
QString CriptografaComInicio(const QString &texto, int inicio);

// Scrambled form of a password as Senha.dsSenha and Permissao.dsSenha hold it: every character
// shifted by 149 + its position ("C") or back (any other action), held as 8-bit Windows-1252 text
// of at most 6 characters. Codes above 255 fold as Windows' best-fit conversion folds them.
QString CodificaSenha(const QString &texto, const QString &acao);

// Windows-1252 conversions used wherever the store's 8-bit texts are read or written.
QByteArray paraWindows1252(const QString &texto);
QString deWindows1252(const QByteArray &bytes);

} // namespace trevalia
