#include "common/Cifras.h"

#include <QList>
#include <QRandomGenerator>
#include <stdexcept>

namespace trevalia {

namespace {

const char kChave[] =
    "PMV8RT4QZNB7WXH2CLKE9GFD3NSAJ6YTRM5QPLX8VBN2HZWK7CDFGS4JMQT9RXLE3WPN6BZKAY5HTV Q2MNRD8CXPW4LGF";
constexpr int kTamanhoChave = 94;
static_assert(sizeof(kChave) - 1 == kTamanhoChave);

// Unicode of the bytes 0x80..0x9F in Windows-1252; the five unassigned bytes map to the C1
// control of the same value, as Windows does.
const char16_t kAltos1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows' best-fit folding of Latin Extended-A into Windows-1252: the accented letter becomes
// its base letter, upper or lower case kept.
char melhorAjuste(char32_t c)
{
    struct Faixa
    {
        char32_t de, ate;
        char base;
    };
    static const Faixa faixas[] = {{0x0100, 0x0105, 'A'}, {0x0106, 0x010D, 'C'},
                                   {0x010E, 0x0111, 'D'}, {0x0112, 0x011B, 'E'},
                                   {0x011C, 0x0123, 'G'}, {0x0124, 0x0127, 'H'},
                                   {0x0128, 0x0131, 'I'}, {0x0134, 0x0135, 'J'},
                                   {0x0136, 0x0137, 'K'}, {0x0139, 0x0142, 'L'},
                                   {0x0143, 0x0148, 'N'}, {0x014C, 0x0151, 'O'},
                                   {0x0154, 0x0159, 'R'}, {0x015A, 0x015F, 'S'},
                                   {0x0162, 0x0167, 'T'}, {0x0168, 0x0173, 'U'},
                                   {0x0174, 0x0175, 'W'}, {0x0176, 0x0177, 'Y'},
                                   {0x0179, 0x017C, 'Z'}};
    for (const Faixa &f : faixas)
        if (c >= f.de && c <= f.ate)
            return (c - f.de) % 2 == 0 ? f.base : char(f.base + ('a' - 'A'));
    return '?';
}

char paraByte1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kAltos1252[i] == c)
            return char(0x80 + i);
    return melhorAjuste(c);
}

int valorHex(const QString &par)
{
    bool ok = false;
    const int v = par.toInt(&ok, 16);
    if (!ok || par.isEmpty() || par.startsWith(QLatin1Char('-')) || par.startsWith(QLatin1Char('+')))
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(par).toStdString());
    return v;
}

QString hex2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QByteArray paraWindows1252(const QString &texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (char32_t c : texto.toUcs4())
        out.append(paraByte1252(c));
    return out;
}

QString deWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        out.append(u >= 0x80 && u < 0xA0 ? QChar(kAltos1252[u - 0x80]) : QChar(u));
    }
    return out;
}

QString CriptografaComInicio(const QString &texto, int inicio)
{
    if (texto.isEmpty())
        return QString();
    int o = inicio & 0xFF;
    QString saida = hex2(o);
    int k = 0;
    for (QChar c : texto) {
        int s = (int(c.unicode()) + o) % 255;
        k = k < kTamanhoChave ? k + 1 : 1;
        s ^= static_cast<unsigned char>(kChave[k - 1]);
        saida += hex2(s);
        o = s;
    }
    return saida;
}

QString Criptografa(const QString &acao, const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    if (acao == QLatin1String("C"))
        return CriptografaComInicio(texto, int(QRandomGenerator::global()->bounded(256)));
    if (acao != QLatin1String("D"))
        return QString();

    int o = valorHex(texto.mid(0, 2));
    int k = 0;
    int p = 3;
    QString saida;
    do {
        const int a = valorHex(texto.mid(p - 1, 2));
        k = k < kTamanhoChave ? k + 1 : 1;
        const int t = a ^ static_cast<unsigned char>(kChave[k - 1]);
        saida += QChar(t > o ? t - o : 255 + t - o);
        o = a;
        p += 2;
    } while (p < texto.size());
    return saida;
}

QString CodificaSenha(const QString &texto, const QString &acao)
{
    const QByteArray entrada = paraWindows1252(texto);
    QByteArray resultado;
    for (int i = 0; i < entrada.size() && resultado.size() < 6; ++i) {
        const int codigo = static_cast<unsigned char>(entrada[i]);
        const int p = i + 1;
        const int novo = acao == QLatin1String("C") ? codigo + 149 + p : codigo - 149 - p;
        char32_t caractere;
        if (novo < 0)
            caractere = U'?';
        else if (novo <= 0xFF)
            caractere = novo >= 0x80 && novo < 0xA0 ? kAltos1252[novo - 0x80] : char32_t(novo);
        else
            caractere = char32_t(novo);
        resultado.append(paraByte1252(caractere));
    }
    return deWindows1252(resultado.left(6));
}

} // namespace trevalia
