/*
 * Helpers the update service uses to judge and install executables. Versions are split into four
 * numbers and compared; a byte array is checked for this platform's executable header, this
 * build's mark and the stored length. instalaExecutavel writes the new image beside the running
 * one, reads it back, copies the permission bits and swaps it in: on Linux by one rename over the
 * running file, on Windows by first moving the running file to the OLD_ name. sincroniza flushes a
 * file or a folder to disk, on Unix only.
 */
#include "app/TrocaExecutavel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <QtEndian>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace trevalia::atualizacao {

namespace {

// This build's processor as the executable headers number it.
#if defined(Q_PROCESSOR_X86_64)
constexpr quint16 kMaquinaElf = 62;
constexpr quint16 kMaquinaPe = 0x8664;
#elif defined(Q_PROCESSOR_ARM_64)
constexpr quint16 kMaquinaElf = 183;
constexpr quint16 kMaquinaPe = 0xAA64;
#elif defined(Q_PROCESSOR_X86_32)
constexpr quint16 kMaquinaElf = 3;
constexpr quint16 kMaquinaPe = 0x14C;
#else
constexpr quint16 kMaquinaElf = 0xFFFF;
constexpr quint16 kMaquinaPe = 0xFFFF;
#endif

// Nine digits at most: 999,999,999 still fits an int, so toInt cannot overflow. Signs, blanks and
// other characters are refused.
bool soDigitos(const QString &t)
{
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The four numbers of a version; false when it is not four numbers. Blanks around the last
// part are allowed, as the family's programs write some versions with a trailing blank.
bool partes(const QString &versao, int (&n)[4])
{
    QStringList p = versao.split(QLatin1Char('.'));
    if (p.size() != 4)
        return false;
    p[3] = p[3].trimmed();
    for (int i = 0; i < 4; ++i) {
        if (!soDigitos(p[i]))
            return false;
        n[i] = p[i].toInt();
    }
    return true;
}

// ELF: byte 4 is the class, byte 5 the byte order, and the 16-bit machine field is at offset 18.
// PE: the 32-bit value at 0x3C points to the "PE\0\0" signature, and the machine field follows it.
// The 64-byte minimum covers every fixed offset read here.
bool executavelDaPlataforma(const QByteArray &b, Plataforma plataforma)
{
    const auto *d = reinterpret_cast<const uchar *>(b.constData());
    if (plataforma == Plataforma::Linux) {
        if (b.size() < 64 || !b.startsWith("\x7F"
                                           "ELF"))
            return false;
        // The class must match this build's pointer size, so a 64-bit program refuses a 32-bit
        // ELF.
        const uchar classe = sizeof(void *) == 8 ? 2 : 1;
        return d[4] == classe && d[5] == 1 /* little endian */ &&
               qFromLittleEndian<quint16>(d + 18) == kMaquinaElf;
    }
    if (b.size() < 64 || !b.startsWith("MZ"))
        return false;
    const quint32 pe = qFromLittleEndian<quint32>(d + 0x3C);
    // Widened to 64 bits so that an offset near 4 GiB cannot wrap around. The 6 bytes are the
    // 4-byte signature plus the 2-byte machine field.
    if (qint64(pe) + 6 > b.size())
        return false;
    return b.mid(qsizetype(pe), 4) == QByteArray("PE\0\0", 4) &&
           qFromLittleEndian<quint16>(d + pe + 4) == kMaquinaPe;
}

// A path that cannot be opened is skipped without error. Syncing the folder after a rename makes
// the new name itself durable.
void sincroniza(const QString &caminho, bool pasta)
{
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), pasta ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(caminho);
    Q_UNUSED(pasta);
#endif
}

} // namespace

int ComparaVersao(const QString &armazenada, const QString &atual)
{
    int a[4], b[4];
    if (!partes(armazenada, a) || !partes(atual, b))
        return -1;
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : 0;
    return 2;
}

int codigoSistema(const QString &titulo)
{
    // Code 7 for any title containing the fragment; nomeAtualizacao maps 7 back to the name.
    return titulo.contains(QLatin1String("Trevalia")) ? 7 : 0;
}

QString nomeAtualizacao(int codigo)
{
    return codigo == 7 ? QStringLiteral("Trevalia") : QString();
}

Plataforma plataformaAtual()
{
#ifdef Q_OS_WIN
    return Plataforma::Windows;
#else
    return Plataforma::Linux;
#endif
}

QByteArray marcaDeCompilacao(Plataforma plataforma)
{
    // Built from pieces, so that the whole mark is found only in the program's own executable
    // (app/main.cpp holds it), never in a tool or test that links the same code.
    QByteArray m("\x02");
    m += "TRV-BUILD:";
    m += "Trevalia:";
    m += plataforma == Plataforma::Windows ? "windows-" : "linux-";
    // The processor is always this build's own, even when the mark is asked for the other
    // platform.
    m += TREVALIA_PROCESSADOR;
    m += "\x03";
    return m;
}

// The checks run in this order: emptiness, length, header, then the mark. An empty array is
// therefore Vazio even when the stored length is 0.
Exame examinaExecutavel(const QByteArray &bytes, qint64 tamanhoArmazenado, Plataforma plataforma)
{
    if (bytes.isEmpty())
        return Exame::Vazio;
    if (bytes.size() != tamanhoArmazenado)
        return Exame::TamanhoErrado;
    if (!executavelDaPlataforma(bytes, plataforma))
        return Exame::FormatoErrado;
    if (!bytes.contains(marcaDeCompilacao(plataforma)))
        return Exame::OutroPrograma;
    return Exame::Aceito;
}

QString nomeAntigo(const QString &pastaExecutavel, const QString &nome, Plataforma plataforma)
{
    // Gives OLD_<name>.exe on Windows and OLD_<name> with no extension on Linux.
    return QDir(pastaExecutavel)
        .filePath(QStringLiteral("OLD_") + nome +
                  (plataforma == Plataforma::Windows ? QStringLiteral(".exe") : QString()));
}

bool pastaGravavel(const QString &pasta)
{
    // Being able to create the file proves that the folder is writable; the temporary file is
    // removed again when teste is destroyed on return.
    QTemporaryFile teste(QDir(pasta).filePath(QStringLiteral(".trevalia-XXXXXX")));
    return teste.open();
}

QString instalaExecutavel(const QString &executavel, const QByteArray &bytes, const QString &nome,
                          Plataforma plataforma)
{
    const QFileInfo info(executavel);
    if (!info.isAbsolute() || !info.isFile())
        return QStringLiteral("O executável %1 não foi encontrado.").arg(executavel);
    const QString pasta = info.absolutePath();

    const QString antigo = nomeAntigo(pasta, nome, plataforma);
    // A stale OLD_ file stops the install only on Windows, where the running file must be renamed
    // to exactly that name.
    if (QFile::exists(antigo) && !QFile::remove(antigo) && plataforma == Plataforma::Windows)
        return QStringLiteral("Não foi possível remover %1.").arg(antigo);

    // Written under a name of its own beside the executable: the swap is then a rename within
    // one folder, and a failure before it leaves the running file as it was.
    const QString novo =
        QDir(pasta).filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".novo"));
    // Clears what an earlier failed attempt left behind, so the NewOnly open below can succeed.
    QFile::remove(novo);
    // Every failure path removes the partial file, leaving only the original executable under its
    // own name.
    auto falha = [&novo](const QString &motivo) {
        QFile::remove(novo);
        return motivo;
    };
    {
        QFile f(novo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return falha(f.errorString());
        if (f.write(bytes) != bytes.size() || !f.flush())
            return falha(f.errorString());
        f.close();
        // close also flushes, so an error reported only at that point is still caught.
        if (f.error() != QFile::NoError)
            return falha(f.errorString());
    }
    sincroniza(novo, false);
    {
        QFile lido(novo);
        // The whole file is read back and compared byte by byte with what was downloaded.
        if (!lido.open(QIODevice::ReadOnly) || lido.readAll() != bytes)
            return falha(QStringLiteral("O arquivo gravado não confere com o do banco de dados."));
    }
    // Copies the running file's permission bits, so the new file stays executable on Linux.
    if (!QFile::setPermissions(novo, QFile::permissions(executavel)))
        return falha(QStringLiteral("Não foi possível dar ao arquivo novo as permissões do "
                                    "executável."));

    if (plataforma == Plataforma::Linux) {
        std::error_code erro;
        // On POSIX this rename replaces the target in one step, so no moment exists without a file
        // under the executable's name.
        std::filesystem::rename(QFile::encodeName(novo).toStdString(),
                                QFile::encodeName(executavel).toStdString(), erro);
        if (erro)
            return falha(QString::fromStdString(erro.message()));
    } else {
        if (!QFile::rename(executavel, antigo))
            return falha(QStringLiteral("Não foi possível renomear o executável."));
        if (!QFile::rename(novo, executavel)) {
            // Tries to put the original back under its own name before reporting the failure.
            QFile::rename(antigo, executavel);
            return falha(QStringLiteral("Não foi possível pôr o executável novo no lugar."));
        }
    }
    sincroniza(pasta, true);
    return QString();
}

} // namespace trevalia::atualizacao
