#include "customers/Validadores.h"

#include <QByteArray>
#include <stdexcept>

namespace trevalia {

QString CalculaDigitosCpfCnpj(const QString &base)
{
    const qsizetype n = base.size();
    if (n != 9 && n != 12)
        throw std::runtime_error("Número inválido");
    const bool cnpj = n == 12;
    QString texto = base;
    for (int vez = 0; vez < 2; ++vez) {
        int soma = 0;
        int peso = 2;
        for (qsizetype i = texto.size() - 1; i >= 0; --i) {
            // No digit check here: the register passes digits, and the sum keeps its meaning for
            // the callers that compare the result with what was typed.
            soma += (texto.at(i).unicode() - 48) * peso;
            ++peso;
            if (cnpj && peso > 9)
                peso = 2;
        }
        int digito = 11 - ((soma % 11 + 11) % 11);
        if (digito >= 10)
            digito = 0;
        texto += QChar(u'0' + digito);
    }
    return texto;
}

QString DigitoModulo11(const QString &numero)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        const QChar c = numero.at(i);
        if (c < u'0' || c > u'9')
            throw std::runtime_error(
                QStringLiteral("'%1' não é um valor inteiro válido").arg(c).toStdString());
        soma += (c.unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int digito = 11 - soma % 11;
    // The card number never ends in 0: 10 and 11 both give 1.
    return QString::number(digito >= 10 ? 1 : digito);
}

namespace {

// ---- State registrations -------------------------------------------------------------------
//
// Each state has a rule text: the number of alternatives, then per alternative (29 characters
// apart) the number of digits L, the number of check digits D and one block per check digit,
// "PP-MM-WW-S": the digit's position, the modulus, the weight table and whether the digit is
// the modulus minus the remainder ("S") or the remainder itself ("N").

constexpr const char kPadrao[] = "1-09-1/09-11-29-S";

struct Regra
{
    const char *uf;
    const char *texto;
};

const Regra kRegras[] = {
    {"AC", "1-13-2/12-11-29-S/13-11-29-S"},
    {"AL", "1-09-1/09-11-29-N"},
    {"AM", kPadrao},
    {"AP", kPadrao},
    {"BA", "2-08-2/07-10-29-S/08-10-29-S|2-08-2/07-11-29-S/08-11-29-S"},
    {"CE", kPadrao},
    {"DF", "1-13-2/12-11-29-S/13-11-29-S"},
    {"ES", kPadrao},
    {"GO", kPadrao},
    {"MA", kPadrao},
    {"MG", "1-13-2/12-10-00-S/13-11-00-S"},
    {"MS", kPadrao},
    {"MT", "1-11-1/11-11-29-S"},
    {"PA", kPadrao},
    {"PB", kPadrao},
    {"PE", "1-14-1/14-11-00-S"},
    {"PI", kPadrao},
    {"PR", "1-10-2/09-11-27-S/10-11-27-S"},
    {"RJ", "1-08-1/08-11-27-S"},
    {"RN", "1-09-1/09-11-29-N"},
    {"RO", "2-09-1/09-11-00-S/  -  -  - |2-14-1/14-11-29-S"},
    {"RR", "1-09-1/09-09-81-N"},
    {"RS", "1-10-1/10-11-29-S"},
    {"SC", kPadrao},
    {"SE", kPadrao},
    {"SP", "1-12-2/09-11-00-N/12-11-00-N"},
    {"TO", "1-11-1/11-11-00-S"},
};

// Formats the states issue today besides those of the table above, chosen by the number of
// digits: TO since 2002 and BA have nine digits, RN ten.
constexpr const char kTo9[] = "1-09-1/09-11-29-S";
constexpr const char kBa9[] = "2-09-2/08-10-29-S/09-10-29-S|2-09-2/08-11-29-S/09-11-29-S";
constexpr const char kRn10[] = "1-10-1/10-11-00-N";

// Weight strings of table code "00", by state and check digit. "A" weighs 10, other letters 11.
struct PesosFixos
{
    const char *uf;
    int digito;
    const char *pesos;
};

const PesosFixos kPesosFixos[] = {
    {"MG", 1, "12112121212"}, {"MG", 2, "32BA98765432"}, {"PE", 1, "5432198765432"},
    {"RO", 1, "00065432"},    {"SP", 1, "1345678A"},     {"SP", 2, "32A98765432"},
    {"TO", 1, "9800765432"},  {"RN", 1, "A98765432"}, // RN's ten-digit numbers
};

// A P-digit registration weighs its first P - 1 digits with the last P - 1 weights of these.
constexpr const char kPadrao27[] = "5432765432765432";
constexpr const char kPadrao29[] = "9876543298765432";
constexpr const char kPadrao81[] = "1234567812345678";

int pesoDe(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return c == 'A' ? 10 : 11;
}

// A number of `tamanho` digits at 1-based `posicao` of a rule text; -1 when it is not one.
int numeroDaRegra(const QByteArray &regra, int posicao, int tamanho)
{
    if (posicao < 1 || posicao + tamanho - 1 > regra.size())
        return -1;
    int v = 0;
    for (int i = 0; i < tamanho; ++i) {
        const char c = regra.at(posicao - 1 + i);
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

QByteArray pesosPara(const QByteArray &codigo, int p, const QByteArray &uf, int digito)
{
    const char *padrao = nullptr;
    if (codigo == "27")
        padrao = kPadrao27;
    else if (codigo == "29")
        padrao = kPadrao29;
    else if (codigo == "81")
        padrao = kPadrao81;
    if (padrao) {
        if (p < 2 || p > 17)
            return {};
        return QByteArray(padrao).mid(18 - p - 1, p - 1);
    }
    if (codigo == "00")
        for (const auto &f : kPesosFixos)
            if (uf == f.uf && digito == f.digito)
                return QByteArray(f.pesos);
    return {};
}

// Range checks on the number without its check digit (its first eight digits), both bounds
// included.
bool entre(const QByteArray &x, const char *de, const char *ate)
{
    const QByteArray chave = x.left(8);
    return chave >= QByteArray(de) && chave <= QByteArray(ate);
}

bool prefixoAceito(const QByteArray &uf, const QByteArray &x)
{
    const QByteArray inicio = x.left(2);
    if (uf == "AP")
        return inicio == "03";
    if (uf == "DF")
        return inicio == "07" || inicio == "08";
    if (uf == "MA")
        return inicio == "12";
    if (uf == "MS")
        return inicio == "28";
    if (uf == "PA")
        return inicio == "15" || (inicio >= "75" && inicio <= "79");
    if (uf == "RR" || uf == "AL")
        return inicio == "24";
    return true;
}

// One rule text over the digits of a registration. Anything unreadable (a short BA number, a
// rule position without a digit) is a refusal.
bool avaliaRegra(const QByteArray &digitos, const QByteArray &regra, const QByteArray &uf)
{
    const int alternativas = numeroDaRegra(regra, 1, 1);
    if (alternativas < 1)
        return false;
    const bool ba = uf == "BA";
    bool valido = false;
    for (int a = 1; a <= alternativas; ++a) {
        valido = true;
        int desloc = 29 * (a - 1);
        const int l = numeroDaRegra(regra, desloc + 3, 2);
        if (ba) {
            // One digit picks the modulus, blanks and punctuation aside: the first of an
            // eight-digit number, the second of a nine-digit one (0-5 and 8: modulus 10).
            const int indice = l == 9 ? 1 : 0;
            const char c = indice < digitos.size() ? digitos.at(indice) : 'x';
            desloc = QByteArray("0123458").contains(c) ? 0 : 29;
        }
        const int d = numeroDaRegra(regra, desloc + 6, 1);
        if (l < 1 || l > 14 || d < 1 || d > 2)
            return false;
        // Every alternative starts from the registration's own digits.
        QByteArray x = (QByteArray(14, '0') + digitos).right(l);
        for (int j = 1; j <= d; ++j) {
            const int bloco = desloc + (j == 1 ? 8 : 19);
            const int p = numeroDaRegra(regra, bloco, 2);
            const int m = numeroDaRegra(regra, bloco + 3, 2);
            if (p < 2 || p > l || m < 1 || bloco + 9 > regra.size())
                return false;
            const QByteArray codigo = regra.mid(bloco + 5, 2);
            const bool subtrai = regra.at(bloco + 8) == 'S';
            const QByteArray pesos = pesosPara(codigo, p, uf, j);
            if (pesos.size() < p - 1)
                return false;

            int soma = 0;
            if (uf == "AP") {
                if (entre(x, "03000001", "03017000"))
                    soma = 5;
                else if (entre(x, "03017001", "03019022"))
                    soma = 9;
            }
            if (ba) {
                // The second check digit is worked out first, over the base alone; the first one
                // over the base and the second check digit.
                const int base = l - 2;
                if (digitos.size() < l)
                    return false;
                x = digitos.left(base) + digitos.at(base + 1);
                if (j == 2)
                    x += digitos.at(base);
            }
            if (x.size() < p)
                return false;
            for (int k = 1; k <= p - 1; ++k) {
                const char c = x.at(k - 1);
                if (c < '0' || c > '9')
                    return false;
                const int produto = (c - '0') * pesoDe(pesos.at(k - 1));
                if (uf == "MG" && j == 1)
                    soma += produto / 10 + produto % 10;
                else
                    soma += produto;
            }
            if (uf == "RN" || uf == "AL")
                soma *= 10;
            const int r = soma % m;
            int dv = subtrai ? m - r : r;
            if (uf == "AP" && dv == 11 && entre(x, "03017001", "03019022"))
                dv = 1;
            else if (uf == "GO" && dv == 10 && entre(x, "10103105", "10119997"))
                dv = 1;
            else if (uf == "RO" && dv >= 10)
                dv -= 10;
            if (dv >= 10)
                dv = 0;
            const char lido = x.at(p - 1);
            if (lido < '0' || lido > '9')
                return false;
            if (lido - '0' != dv)
                valido = false;
            if (uf == "GO" && x.left(8) == "11094402" && (lido == '0' || lido == '1'))
                valido = true;
        }
        if (valido && !prefixoAceito(uf, x))
            valido = false;
        if (uf == "RO" && a == 1 && valido)
            break;
    }
    return valido;
}

} // namespace

bool ValidaInscricaoEstadual(const QString &inscricao, const QString &uf)
{
    QByteArray digitos;
    digitos.reserve(inscricao.size());
    for (const QChar c : inscricao)
        if (c >= u'0' && c <= u'9')
            digitos += char(c.unicode());
    const QByteArray estado = uf.toLatin1();

    const char *regra = nullptr;
    if (estado == "TO" && digitos.size() == 9)
        regra = kTo9;
    else if (estado == "BA" && digitos.size() == 9)
        regra = kBa9;
    else if (estado == "RN" && digitos.size() == 10) {
        // Every ten-digit RN number begins with the state's 20.
        if (!digitos.startsWith("20"))
            return false;
        regra = kRn10;
    } else
        for (const auto &r : kRegras)
            if (estado == r.uf)
                regra = r.texto;
    if (!regra)
        return false;
    return avaliaRegra(digitos, QByteArray(regra), estado);
}

bool CpfCnpjValido(const QString &numero)
{
    QString digitos;
    for (const QChar c : numero) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
        else if (!QStringLiteral(" .-/,\\").contains(c))
            return false;
    }
    if (digitos.size() != 11 && digitos.size() != 14)
        return false;
    if (digitos.count(digitos.at(0)) == digitos.size())
        return false;
    return CalculaDigitosCpfCnpj(digitos.left(digitos.size() - 2)) == digitos;
}

QChar MaiusculaAcentuada(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 97 && u <= 122) || (u >= 224 && u <= 253 && u != 247))
        return QChar(char16_t(u - 32));
    return c;
}

QChar MinusculaAcentuada(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 65 && u <= 90) || (u >= 192 && u <= 221 && u != 215))
        return QChar(char16_t(u + 32));
    return c;
}

QString NomeProprio(const QString &texto)
{
    QString r = texto;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (i == 0)
            r[i] = MaiusculaAcentuada(c);
        else if (texto.at(i - 1) == u' ')
            r[i] = c == u'd' ? c : MaiusculaAcentuada(c); // "de", "da", "do" typed in lower case
        else if (c != u' ')
            r[i] = MinusculaAcentuada(c);
    }
    // Last, so that a word such as D'OESTE ends as d'Oeste whatever came before it.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i) != u'\'')
            continue;
        if (i > 0)
            r[i - 1] = MinusculaAcentuada(r.at(i - 1));
        if (i + 1 < texto.size())
            r[i + 1] = MaiusculaAcentuada(r.at(i + 1));
    }
    return r;
}

} // namespace trevalia
