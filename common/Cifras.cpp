/*
 * Converts text between Unicode and Windows-1252 bytes and builds two reversible scramblings on
 * top of that conversion. paraByte1252 maps one code point: ASCII and U+00A0..U+00FF pass through,
 * the 0x80..0x9F block is looked up in kAltos1252, and anything else goes through the sorted
 * best-fit table or becomes '?'. Criptografa and CriptografaComInicio chain each character to the
 * previous output byte and the next character of kChave, and write two hex digits per byte after a
 * start pair. CodificaSenha shifts each Windows-1252 byte by its position and folds the result
 * back through the same byte mapping.
 */
#include "common/Cifras.h"

#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace trevalia {

namespace {

// Each character is XORed, in turn, into one output byte; after the last one the cycle starts
// again at the first.
const char kChave[] = "PMV8RT4QZNB7WXH2CLKE9GFD3NSAJ6YTRM5QPLX8VBN2HZWK7CDFGS4JMQT9RXLE3WPN6BZKAY5H"
                      "TV Q2MNRD8CXPW4LGF";
// Must equal the literal's length, because the index k wraps at this value; the static_assert
// below checks it.
constexpr int kTamanhoChave = 94;
static_assert(sizeof(kChave) - 1 == kTamanhoChave);

// Unicode of the bytes 0x80..0x9F in Windows-1252; the five unassigned bytes map to the C1
// control of the same value, as Windows does.
const char16_t kAltos1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows' best-fit table of Windows-1252 for U+0100..U+02FF, the block that holds every code a
// scrambled password can reach: what Windows writes for each when it converts text to the ANSI
// code page. The stored passwords went through it, so it is followed exactly, oddities included
// (U+0110 and U+0189 become '\xD0', U+0191 the florin, U+013F has no best fit). A code point of
// the block that is not listed has none and becomes '?'.
struct MelhorAjuste
{
    char16_t codigo;
    unsigned char byte;
};
constexpr MelhorAjuste kMelhorAjuste[] = {
    {0x0100, 'A'},  {0x0101, 'a'},  {0x0102, 'A'},  {0x0103, 'a'},  {0x0104, 'A'},  {0x0105, 'a'},
    {0x0106, 'C'},  {0x0107, 'c'},  {0x0108, 'C'},  {0x0109, 'c'},  {0x010A, 'C'},  {0x010B, 'c'},
    {0x010C, 'C'},  {0x010D, 'c'},  {0x010E, 'D'},  {0x010F, 'd'},  {0x0110, 0xD0}, {0x0111, 'd'},
    {0x0112, 'E'},  {0x0113, 'e'},  {0x0114, 'E'},  {0x0115, 'e'},  {0x0116, 'E'},  {0x0117, 'e'},
    {0x0118, 'E'},  {0x0119, 'e'},  {0x011A, 'E'},  {0x011B, 'e'},  {0x011C, 'G'},  {0x011D, 'g'},
    {0x011E, 'G'},  {0x011F, 'g'},  {0x0120, 'G'},  {0x0121, 'g'},  {0x0122, 'G'},  {0x0123, 'g'},
    {0x0124, 'H'},  {0x0125, 'h'},  {0x0126, 'H'},  {0x0127, 'h'},  {0x0128, 'I'},  {0x0129, 'i'},
    {0x012A, 'I'},  {0x012B, 'i'},  {0x012C, 'I'},  {0x012D, 'i'},  {0x012E, 'I'},  {0x012F, 'i'},
    {0x0130, 'I'},  {0x0131, 'i'},  {0x0134, 'J'},  {0x0135, 'j'},  {0x0136, 'K'},  {0x0137, 'k'},
    {0x0139, 'L'},  {0x013A, 'l'},  {0x013B, 'L'},  {0x013C, 'l'},  {0x013D, 'L'},  {0x013E, 'l'},
    {0x0141, 'L'},  {0x0142, 'l'},  {0x0143, 'N'},  {0x0144, 'n'},  {0x0145, 'N'},  {0x0146, 'n'},
    {0x0147, 'N'},  {0x0148, 'n'},  {0x014C, 'O'},  {0x014D, 'o'},  {0x014E, 'O'},  {0x014F, 'o'},
    {0x0150, 'O'},  {0x0151, 'o'},  {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0154, 'R'},  {0x0155, 'r'},
    {0x0156, 'R'},  {0x0157, 'r'},  {0x0158, 'R'},  {0x0159, 'r'},  {0x015A, 'S'},  {0x015B, 's'},
    {0x015C, 'S'},  {0x015D, 's'},  {0x015E, 'S'},  {0x015F, 's'},  {0x0160, 0x8A}, {0x0161, 0x9A},
    {0x0162, 'T'},  {0x0163, 't'},  {0x0164, 'T'},  {0x0165, 't'},  {0x0166, 'T'},  {0x0167, 't'},
    {0x0168, 'U'},  {0x0169, 'u'},  {0x016A, 'U'},  {0x016B, 'u'},  {0x016C, 'U'},  {0x016D, 'u'},
    {0x016E, 'U'},  {0x016F, 'u'},  {0x0170, 'U'},  {0x0171, 'u'},  {0x0172, 'U'},  {0x0173, 'u'},
    {0x0174, 'W'},  {0x0175, 'w'},  {0x0176, 'Y'},  {0x0177, 'y'},  {0x0178, 0x9F}, {0x0179, 'Z'},
    {0x017A, 'z'},  {0x017B, 'Z'},  {0x017C, 'z'},  {0x017D, 0x8E}, {0x017E, 0x9E}, {0x0180, 'b'},
    {0x0189, 0xD0}, {0x0191, 0x83}, {0x0192, 0x83}, {0x0197, 'I'},  {0x019A, 'l'},  {0x019F, 'O'},
    {0x01A0, 'O'},  {0x01A1, 'o'},  {0x01AB, 't'},  {0x01AE, 'T'},  {0x01AF, 'U'},  {0x01B0, 'u'},
    {0x01B6, 'z'},  {0x01C0, '|'},  {0x01C3, '!'},  {0x01CD, 'A'},  {0x01CE, 'a'},  {0x01CF, 'I'},
    {0x01D0, 'i'},  {0x01D1, 'O'},  {0x01D2, 'o'},  {0x01D3, 'U'},  {0x01D4, 'u'},  {0x01D5, 'U'},
    {0x01D6, 'u'},  {0x01D7, 'U'},  {0x01D8, 'u'},  {0x01D9, 'U'},  {0x01DA, 'u'},  {0x01DB, 'U'},
    {0x01DC, 'u'},  {0x01DE, 'A'},  {0x01DF, 'a'},  {0x01E4, 'G'},  {0x01E5, 'g'},  {0x01E6, 'G'},
    {0x01E7, 'g'},  {0x01E8, 'K'},  {0x01E9, 'k'},  {0x01EA, 'O'},  {0x01EB, 'o'},  {0x01EC, 'O'},
    {0x01ED, 'o'},  {0x01F0, 'j'},  {0x0261, 'g'},  {0x02B9, '\''}, {0x02BA, '"'},  {0x02BC, '\''},
    {0x02C4, '^'},  {0x02C6, 0x88}, {0x02C8, '\''}, {0x02C9, 0xAF}, {0x02CA, 0xB4}, {0x02CB, '`'},
    {0x02CD, '_'},  {0x02DA, 0xB0}, {0x02DC, 0x98}};
// lower_bound in melhorAjuste needs the entries ordered by code point, so an entry added out of
// order fails the build instead of the search.
static_assert(std::is_sorted(std::begin(kMelhorAjuste), std::end(kMelhorAjuste),
                             [](const MelhorAjuste &a, const MelhorAjuste &b) {
                                 return a.codigo < b.codigo;
                             }));

// Binary search for c; a code point absent from the table, including any above U+02FF, gives '?'.
char melhorAjuste(char32_t c)
{
    const auto *fim = std::end(kMelhorAjuste);
    const auto *it = std::lower_bound(
        std::begin(kMelhorAjuste), fim, c,
        [](const MelhorAjuste &m, char32_t procurado) { return m.codigo < procurado; });
    return it != fim && it->codigo == c ? char(it->byte) : '?';
}

char paraByte1252(char32_t c)
{
    // U+0080..U+009F fail this test on purpose: only the five that kAltos1252 lists as themselves
    // (U+0081, U+008D, U+008F, U+0090, U+009D) get their byte, and the rest fall to the best-fit
    // search and become '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // Linear scan of the 32 entries; for example, U+20AC matches index 0 and becomes byte 0x80.
    for (int i = 0; i < 32; ++i)
        if (kAltos1252[i] == c)
            return char(0x80 + i);
    return melhorAjuste(c);
}

int valorHex(const QString &par)
{
    bool ok = false;
    const int v = par.toInt(&ok, 16);
    // QString::toInt accepts a leading sign, so "-1" or "+F" would parse; those, and an empty pair
    // from a text that ends early, are refused with std::invalid_argument.
    if (!ok || par.isEmpty() || par.startsWith(QLatin1Char('-')) ||
        par.startsWith(QLatin1Char('+')))
        throw std::invalid_argument(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(par).toStdString());
    return v;
}

QString hex2(int v)
{
    // Two uppercase digits, zero-padded: 10 gives "0A". Every value written here is 0..255, so the
    // width never grows.
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QByteArray paraWindows1252(const QString &texto)
{
    QByteArray out;
    out.reserve(texto.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP yields one byte ('?'), not two.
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
        // Bytes outside 0x80..0x9F are Latin-1 and equal their code point.
        out.append(u >= 0x80 && u < 0xA0 ? QChar(kAltos1252[u - 0x80]) : QChar(u));
    }
    return out;
}

QString CriptografaComInicio(const QString &texto, int inicio)
{
    if (texto.isEmpty())
        return QString();
    // Only the low byte of inicio is used, so 256 and 0 give the same output. It is written first
    // as the start pair that the "D" branch of Criptografa reads back.
    int o = inicio & 0xFF;
    QString saida = hex2(o);
    int k = 0;
    for (QChar c : texto) {
        // Chained to the previous output byte o: with o = 0x1F and 'A' (65), s = (65 + 31) % 255 =
        // 96 before the XOR.
        int s = (int(c.unicode()) + o) % 255;
        // k runs 1..kTamanhoChave and then wraps to 1, so the 95th character reuses the first
        // character of kChave.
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
    // A random start makes each enciphering of the same text differ, yet all of them decipher to
    // the same text.
    if (acao == QLatin1String("C"))
        return CriptografaComInicio(texto, int(QRandomGenerator::global()->bounded(256)));
    if (acao != QLatin1String("D"))
        return QString();

    // The first pair is the start value o; each pair from index 2 on holds one character.
    int o = valorHex(texto.mid(0, 2));
    int k = 0;
    int p = 3;
    QString saida;
    do {
        const int a = valorHex(texto.mid(p - 1, 2));
        k = k < kTamanhoChave ? k + 1 : 1;
        const int t = a ^ static_cast<unsigned char>(kChave[k - 1]);
        // Undoes (c + o) % 255: with o = 31 and t = 96 after the XOR, 96 > 31 gives 65 ('A'). A t
        // not above o means the sum wrapped, so 255 is added back.
        saida += QChar(t > o ? t - o : 255 + t - o);
        o = a;
        // With "1FAB" (size 4) the loop reads "AB" at p = 3 and stops at p = 5; a single trailing
        // digit is never read.
        p += 2;
    } while (p < texto.size());
    return saida;
}

QString CodificaSenha(const QString &texto, const QString &acao)
{
    const QByteArray entrada = paraWindows1252(texto);
    QByteArray resultado;
    // Stops once six bytes are written, so a longer password keeps only its first six characters.
    for (int i = 0; i < entrada.size() && resultado.size() < 6; ++i) {
        const int codigo = static_cast<unsigned char>(entrada[i]);
        const int p = i + 1;
        // Shifts by 149 plus the 1-based position: 'a' (97) at position 1 becomes 247, byte 0xF7,
        // while 'z' (122) becomes 272, U+0110, which the best-fit table folds to 0xD0.
        const int novo = acao == QLatin1String("C") ? codigo + 149 + p : codigo - 149 - p;
        char32_t caractere;
        // Going back, a byte smaller than 149 plus its position has no source and becomes '?'.
        if (novo < 0)
            caractere = U'?';
        else if (novo <= 0xFF)
            caractere = novo >= 0x80 && novo < 0xA0 ? kAltos1252[novo - 0x80] : char32_t(novo);
        else
            caractere = char32_t(novo);
        // A shifted value in 0x80..0x9F goes through kAltos1252 and back, landing on the same
        // byte.
        resultado.append(paraByte1252(caractere));
    }
    // Read back as Windows-1252, so each stored byte becomes one QChar.
    return deWindows1252(resultado.left(6));
}

} // namespace trevalia
