#pragma once

namespace trevalia::loja {

// trevalia-admin relatorio-saidas LOJA --de DD/MM/AAAA --ate DD/MM/AAAA [--cliente CODIGO]
// [--produto CODIGO] --pdf ARQUIVO: the outgoing movements report as the workstation's window
// would show it, written as a PDF without a window. Runs its own (offscreen) application;
// returns the process exit code and writes one line on standard error on failure.
int comandoRelatorioSaidas(int argc, char *argv[]);

} // namespace trevalia::loja
