#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace trevalia::loja {

// The register checks of trevalia-admin: valida-ie, valida-doc and confere-clientes.
//
// Exit codes: 0 everything checked is valid, 1 something is invalid (or, for confere-clientes,
// some active customer was listed), 2 wrong arguments or a store that cannot be opened.
enum CodigoConferencia { TudoValido = 0, HaInvalidos = 1, ErroDeUso = 2 };

// The command in args[0] when it is one of the three, run with the given streams; nothing when
// it is another command.
std::optional<int> comandoDeConferencia(const QStringList &args, QTextStream &entrada,
                                        QTextStream &saida, QTextStream &erro);

} // namespace trevalia::loja
