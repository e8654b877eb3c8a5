#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Platform and processor of this build, as the build mark names them.
#if defined(Q_OS_WIN)
#define TREVALIA_SO "windows"
#else
#define TREVALIA_SO "linux"
#endif
#if defined(Q_PROCESSOR_X86_64)
#define TREVALIA_PROCESSADOR "x86_64"
#elif defined(Q_PROCESSOR_ARM_64)
#define TREVALIA_PROCESSADOR "arm64"
#elif defined(Q_PROCESSOR_X86_32)
#define TREVALIA_PROCESSADOR "x86"
#else
#define TREVALIA_PROCESSADOR "outro"
#endif
// The whole mark as one literal: only the program's own executable (app/main.cpp) spells it.
#define TREVALIA_MARCA "\x02TRV-BUILD:Trevalia:" TREVALIA_SO "-" TREVALIA_PROCESSADOR "\x03"

namespace trevalia::atualizacao {

// Versions are four numbers joined by points ("1.0.0.50"), compared number by number.
// ComparaVersao answers 1 when the stored version is newer than the running one, 0 when it is
// older and 2 when they are equal; -1 when either is not four numbers (an empty or null
// stored version reads as "0"), which must never lead to an update.
int ComparaVersao(const QString &armazenada, const QString &atual);

// This program's code in the distribution table, found by a fragment of the application title,
// and the name its files are given; 0 and an empty name for a title that holds no fragment.
int codigoSistema(const QString &titulo);
QString nomeAtualizacao(int codigo);

// The two ways to put a new executable in place: on Linux the new file takes the running file's
// name by an atomic rename (the running process keeps the old file open); on Windows a running
// executable cannot be replaced, so it is first renamed to OLD_<name>.exe.
enum class Plataforma { Linux, Windows };
Plataforma plataformaAtual();

// A mark compiled into the program itself (and into no other program of the family), naming the
// program and the platform and processor it was built for. A downloaded file without the mark
// of this build is another program, or this program built for another machine.
QByteArray marcaDeCompilacao(Plataforma plataforma);

enum class Exame { Aceito, Vazio, TamanhoErrado, FormatoErrado, OutroPrograma };
// Whether bytes read from the distribution table may replace this program: exactly the stored
// length, an executable of this platform and processor, carrying this build's mark.
Exame examinaExecutavel(const QByteArray &bytes, qint64 tamanhoArmazenado, Plataforma plataforma);

// The name a replaced executable is kept under, in the executable's folder.
QString nomeAntigo(const QString &pastaExecutavel, const QString &nome, Plataforma plataforma);

// Whether new files can be created in the folder (an installed package's folder cannot).
bool pastaGravavel(const QString &pasta);

// Puts the bytes in place of the executable (an absolute path): writes them beside it, reads
// them back and checks them, gives them the running file's permission bits and only then swaps
// them in. Whatever fails, the program can still be started under its own name. A stale OLD_
// file is removed first. Returns an empty text on success, otherwise what went wrong.
QString instalaExecutavel(const QString &executavel, const QByteArray &bytes, const QString &nome,
                          Plataforma plataforma);

} // namespace trevalia::atualizacao
