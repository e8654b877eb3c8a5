/*
 * Builds SQLite store files for the admin tool in three ways. criaLoja writes an empty store with
 * a default configuration row and Sequencial 1. lojaDemo rewrites a small demonstration store from
 * the constant tables below, and geraLoja fills a large store whose values are all drawn from a
 * seeded generator. Each creates the file through data::Connection, creates the schema and writes
 * everything inside one transaction committed at the end. The demo rows go through insere, one
 * named-parameter statement per row, while the generated rows bind positional parameters on raw
 * sqlite3 statements through Comando.
 */
#include "tools/store/Loja.h"
#include "tools/store/LojaCadastro.h"
#include "tools/store/LojaMovimentos.h"

#include "common/Cifras.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "data/Schema.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <cmath>
#include <initializer_list>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace trevalia::loja {

namespace {

// One column of an insert; the column name serves both in the column list and as the parameter
// name.
struct Campo
{
    const char *coluna;
    QVariant valor; // an invalid QVariant stores NULL
};

// Builds "Insert Into T (a,b) Values (:a,:b)" from the fields in order, binds each by name and
// runs it once, preparing a fresh statement on every call. Column names are pasted into the SQL
// unquoted, so they must be plain identifiers like those in the tables below.
void insere(data::Connection &c, const char *tabela, std::initializer_list<Campo> campos)
{
    QStringList colunas, marcas;
    for (const Campo &f : campos) {
        colunas << QLatin1String(f.coluna);
        marcas << QLatin1Char(':') + QLatin1String(f.coluna);
    }
    data::Query q(c);
    q.setSql(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                 .arg(QLatin1String(tabela), colunas.join(QLatin1Char(',')),
                      marcas.join(QLatin1Char(','))));
    // An invalid QVariant, from texto(nullptr) or QVariant(), is bound as NULL; anything else, an
    // empty string included, is bound as a value.
    for (const Campo &f : campos) {
        if (f.valor.isValid())
            q.setValue(QLatin1String(f.coluna), f.valor);
        else
            q.setNull(QLatin1String(f.coluna));
    }
    q.execute();
}

QVariant texto(const char *s)
{
    // A null pointer gives an invalid QVariant, which insere stores as NULL, while "" gives an
    // empty text.
    return s ? QVariant(QString::fromUtf8(s)) : QVariant();
}

// Deletes the store file and the -wal, -shm and -journal companions SQLite may leave beside it, so
// the new store starts from nothing. Missing files are skipped, but one that exists and cannot be
// removed stops the command before anything is written.
void removeArquivos(const QString &path)
{
    for (const char *sufixo : {"", "-wal", "-shm", "-journal"}) {
        const QString nome = path + QLatin1String(sufixo);
        if (QFileInfo::exists(nome) && !QFile::remove(nome))
            throw std::runtime_error(
                QStringLiteral("Não foi possível apagar %1.").arg(nome).toStdString());
    }
}

// Minimal Configuracao row holding the company name and neutral values, used by criaLoja;
// gravaDemo writes a fuller row, and gravaGerada writes these same columns with other values.
void configuracaoPadrao(data::Connection &c, const char *empresa)
{
    insere(c, "Configuracao",
           {{"nmEmpresa", texto(empresa)},
            {"dsEndereco", texto("")},
            {"dsCidade", texto("")},
            {"dsPorcDesconto", 0.0},
            {"dsBloqEstqNegativo", texto("N")},
            {"Campo_19", texto("")},
            {"CAMPO_18", texto("N")},
            {"CAMPO_25", texto("S")},
            {"livraria", 0},
            {"nrLimiteCredito", 0.0},
            {"dsDiasAtrazo", 0},
            {"nrJurosDia", 0.0}});
}

// ------------------------------------------------------------------ demo store contents

struct CargoDemo
{
    int codigo;
    const char *nome;
};
const CargoDemo kCargos[] = {
    {1, "Vendedor"}, {2, "CAIXA"}, {3, "GERENTE"}, {4, "TÉCNICO"}, {5, "ATENDENTE"}};

struct FuncionarioDemo
{
    int codigo;
    const char *nome;
    const char *ativo;
    int cargo;
};
// Person codes 1..6 of the staff, with cargo referring to kCargos; code 5 is stored inactive, and
// codes 1 and 2 are the persons behind the ADMIN and CAIXA logins in kUsuarios.
const FuncionarioDemo kFuncionarios[] = {
    {1, "ADMIN", "S", 3},
    {2, "CAIXA", "S", 2},
    {3, "JOÃO CARLOS SANTOS", "S", 1},
    {4, "MARIA APARECIDA LIMA", "S", 1},
    {5, "PEDRO HENRIQUE ALVES", "N", 1}, // left the store: resolves old sales only
    {6, "LUCAS MENDES", "S", 4},
};

enum Direitos { SoVer, Todos };
struct PermissaoDemo
{
    const char *usuario;
    const char *tag;
    Direitos direitos;
};
struct UsuarioDemo
{
    const char *nome;
    const char *senha;
    int pessoa;
};
// Passwords are plain here and pass through CodificaSenha before they are stored.
const UsuarioDemo kUsuarios[] = {{"ADMIN", "1234", 1}, {"CAIXA", "4321", 2}};
// Matched to users by name, so a user may hold several tags and a tag may belong to several users.
const PermissaoDemo kPermissoes[] = {
    {"ADMIN", "116", Todos},
    {"ADMIN", "11", Todos},
    {"CAIXA", "116", SoVer},
};

// One demo customer; each entry fills Pessoa, Cliente, P_Fisica or P_Juridica, Endereco and
// Telefone. ieOuRg becomes the identity document of a natural person and the state registration of
// a company.
struct ClienteDemo
{
    int codigo;
    const char *nome;
    const char *ser;     // "C" customer, "I" customer and supplier
    char tipo;           // 'F' natural person, 'J' company
    const char *baseDoc; // CPF (9 digits) or CNPJ (12 digits) without check digits
    const char *ieOuRg;
    const char *apelido; // nickname or company name
    const char *rua;
    const char *numero;
    const char *bairro;
    const char *cidade;
    int municipio;
    const char *uf;
    const char *cep;
    const char *telefone;
    int tipoCliente;
    int regiao;
    int vendedor;
    double limite;
    const char *atacado;
    const char *restricao;
    const char *motivo;
};
// Codes 100..104 are natural persons and 120..122 companies, while 210 is a company that is also a
// supplier. 121 is customer type 3 with an ISENTO registration, and 102 carries a credit
// restriction with its reason.
const ClienteDemo kClientes[] = {
    {100,
     "ANA PAULA FERREIRA",
     "C",
     'F',
     "529982247",
     "1234567 SSP/SE",
     "ANINHA",
     "RUA LARANJEIRAS",
     "120",
     "CENTRO",
     "ARACAJU",
     2800308,
     "SE",
     "49010000",
     "7932114455",
     1,
     1,
     3,
     500,
     "N",
     "N",
     nullptr},
    {101,
     "CARLOS EDUARDO MOURA",
     "C",
     'F',
     "111444777",
     "2233445 SSP/SE",
     "CADU",
     "AV. HERMES FONTES",
     "1500",
     "SALGADO FILHO",
     "ARACAJU",
     2800308,
     "SE",
     "49020000",
     "79988776655",
     1,
     2,
     4,
     800,
     "N",
     "N",
     nullptr},
    {102,
     "JOSEFA DOS SANTOS",
     "C",
     'F',
     "390533447",
     "3344556 SSP/SE",
     "ZEFA",
     "RUA SÃO CRISTÓVÃO",
     "45",
     "SIQUEIRA CAMPOS",
     "ARACAJU",
     2800308,
     "SE",
     "49075000",
     "7932229988",
     1,
     3,
     3,
     300,
     "N",
     "S",
     "CHEQUE DEVOLVIDO EM ABERTO"},
    {103,
     "MARCOS VINICIUS ROCHA",
     "C",
     'F',
     "153509460",
     "4455667 SSP/BA",
     "MARCÃO",
     "RUA CHILE",
     "22",
     "COMÉRCIO",
     "SALVADOR",
     2927408,
     "BA",
     "40015000",
     "7133445566",
     1,
     4,
     4,
     500,
     "N",
     "N",
     nullptr},
    {104,
     "FRANCISCA OLIVEIRA SOUZA",
     "C",
     'F',
     "248438034",
     "5566778 SSP/SE",
     "CHICA",
     "RUA JOSÉ DO PRADO FRANCO",
     "310",
     "CENTRO",
     "LAGARTO",
     2803500,
     "SE",
     "49400000",
     "7936314455",
     1,
     4,
     3,
     500,
     "N",
     "N",
     nullptr},
    {120,
     "CONSTRUTORA ARACAJU LTDA",
     "C",
     'J',
     "112223330001",
     "271234567",
     "CONSTRUTORA ARACAJU LTDA",
     "AV. BEIRA MAR",
     "800",
     "TREZE DE JULHO",
     "ARACAJU",
     2800308,
     "SE",
     "49020010",
     "7930214000",
     2,
     3,
     3,
     5000,
     "S",
     "N",
     nullptr},
    {121,
     "PREFEITURA DE ITABAIANA",
     "C",
     'J',
     "130451200001",
     "ISENTO",
     "MUNICÍPIO DE ITABAIANA",
     "PRAÇA FAUSTO CARDOSO",
     "1",
     "CENTRO",
     "ITABAIANA",
     2802908,
     "SE",
     "49500000",
     "7934311212",
     3,
     4,
     4,
     2000,
     "N",
     "N",
     nullptr},
    {122,
     "MERCADINHO BOA VIZINHANÇA ME",
     "C",
     'J',
     "207300150001",
     "272345678",
     "MERCADINHO BOA VIZINHANCA ME",
     "RUA SANTA LUZIA",
     "77",
     "CENTRO",
     "NOSSA SENHORA DO SOCORRO",
     2804805,
     "SE",
     "49160000",
     "7932561010",
     1,
     2,
     3,
     1000,
     "N",
     "N",
     nullptr},
    {210,
     "COMERCIAL SERGIPE LTDA",
     "I",
     'J',
     "334445550001",
     "273456789",
     "COMERCIAL SERGIPE LTDA",
     "AV. TANCREDO NEVES",
     "3000",
     "INÁCIO BARBOSA",
     "ARACAJU",
     2800308,
     "SE",
     "49040000",
     "7932175000",
     2,
     1,
     4,
     3000,
     "N",
     "N",
     nullptr},
};

// Suppliers and manufacturers with codes 200..304, all of them companies; products point to them
// through fornecedor and fabricante.
struct FornecedorDemo
{
    int codigo;
    const char *nome;
    const char *baseCnpj;
    const char *cidade;
    const char *uf;
    bool fornecedor; // false: only a manufacturer named on products
};
// Only the first three get a Fornecedor row; 300..304 exist as Pessoa rows with Ser "F" for the
// manufacturer column of products.
const FornecedorDemo kFornecedores[] = {
    {200, "DISTRIBUIDORA NORDESTE LTDA", "445556660001", "RECIFE", "PE", true},
    {201, "ATACADÃO FERRAGENS S.A.", "556667770001", "SALVADOR", "BA", true},
    {202, "ELETRO PEÇAS BRASIL LTDA", "667778880001", "SÃO PAULO", "SP", true},
    {300, "TRAMONTINA", "778889990001", "CARLOS BARBOSA", "RS", false},
    {301, "VONDER", "889990000001", "CURITIBA", "PR", false},
    {302, "TIGRE", "990001110001", "JOINVILLE", "SC", false},
    {303, "PHILIPS", "101112130001", "BARUERI", "SP", false},
    {304, "SUVINIL", "121314150001", "SÃO BERNARDO DO CAMPO", "SP", false},
};

struct GrupoDemo
{
    int codigo;
    const char *nome;
};
const GrupoDemo kGrupos[] = {{1, "FERRAMENTAS"}, {2, "ELÉTRICOS"}, {3, "HIDRÁULICA"},
                             {4, "TINTAS"},      {5, "Serviços"},  {6, "FIXADORES"}};

struct UnidadeDemo
{
    const char *sigla;
    bool fracionado;
};
const UnidadeDemo kUnidades[] = {
    {"UN", false}, {"KG", true}, {"MT", true}, {"CX", false}, {"PC", false}};

// barras goes to cdFabricante, estoque to both stock columns and tipoItem to dsTIPO_ITEM. Products
// 33 and 34 (group 5) have no barcode and tipoItem "09", 35 and 36 use "07", and every other
// product uses "00"; 37 and 38 are inactive.
struct ProdutoDemo
{
    int codigo;
    const char *nome;
    const char *barras;
    const char *referencia;
    const char *codigoDic;
    int grupo;
    const char *unidade;
    double preco;
    double atacado;
    double compra;
    double estoque;
    int fornecedor;
    int fabricante;
    const char *ativo;
    const char *tipoItem;
    const char *prateleira;
    double promocao; // promotion price, 0 = none
};
// clang-format off
const ProdutoDemo kProdutos[] = {
    { 1, "ALICATE UNIVERSAL 8 POL",        "7891112220011", "ALU-8",    "TR44000",  1, "UN",  39.90,  35.00,  22.00,  25, 200, 300, "S", "00", "A1", 0},
    { 2, "ALICATE DE CORTE 6 POL",         "7891112220028", "ALC-6",    "TR44010",  1, "UN",  32.50,  29.00,  18.00,  12, 200, 300, "S", "00", "A1", 0},
    { 3, "MARTELO UNHA 27MM",              "7891112220035", "MRT-27",   "TR40400",  1, "UN",  45.00,  40.00,  26.00,   8, 201, 300, "S", "00", "A2", 39.90},
    { 4, "CHAVE DE FENDA 1/4 X 6",         "7891112220042", "CHF-14",   "VD10050",  1, "UN",  12.90,  11.00,   6.50,  40, 201, 301, "S", "00", "A2", 0},
    { 5, "CHAVE PHILLIPS 3/16 X 4",        "7891112220059", "CHP-316",  "VD10060",  1, "UN",  11.50,   9.90,   5.80,  35, 201, 301, "S", "00", "A2", 0},
    { 6, "TRENA 5 METROS",                 "7891112220066", "TRN-5",    "VD20005",  1, "UN",  24.90,  21.00,  13.00,  18, 201, 301, "S", "00", "A3", 19.90},
    { 7, "FURADEIRA DE IMPACTO 650W",      "7891112220073", "FUR-650",  "VD60650",  1, "UN", 289.00, 259.00, 180.00,   4, 202, 301, "S", "00", "B1", 0},
    { 8, "SERRA TICO-TICO 500W",           "7891112220080", "STT-500",  "VD60500",  1, "UN", 319.00, 289.00, 205.00,   0, 202, 301, "S", "00", "B1", 0},
    { 9, "LÂMPADA LED 9W BIVOLT",          "7891112220097", "LED-9",    "PH92900",  2, "UN",   9.90,   8.50,   4.20, 120, 202, 303, "S", "00", "C1", 7.99},
    {10, "LÂMPADA LED 15W BIVOLT",         "7891112220103", "LED-15",   "PH92915",  2, "UN",  15.90,  13.50,   7.10,  80, 202, 303, "S", "00", "C1", 0},
    {11, "FIO FLEXÍVEL 2,5MM AZUL",        "7891112220110", "FIO-25A",  "EL25001",  2, "MT",   2.80,   2.40,   1.30, 500, 202, 303, "S", "00", "C2", 0},
    {12, "FIO FLEXÍVEL 4MM PRETO",         "7891112220127", "FIO-40P",  "EL40001",  2, "MT",   4.60,   3.90,   2.20, 300, 202, 303, "S", "00", "C2", 0},
    {13, "TOMADA 2P+T 10A BRANCA",         "7891112220134", "TOM-10",   "EL10010",  2, "UN",   8.90,   7.50,   3.90,  60, 202, 303, "S", "00", "C3", 0},
    {14, "INTERRUPTOR SIMPLES 10A",        "7891112220141", "INT-10",   "EL10020",  2, "UN",   7.90,   6.80,   3.40,  55, 202, 303, "S", "00", "C3", 0},
    {15, "DISJUNTOR UNIPOLAR 20A",         "7891112220158", "DJU-20",   "EL20020",  2, "UN",  18.50,  16.00,   9.00,  30, 202, 303, "S", "00", "C4", 0},
    {16, "CANO PVC SOLDÁVEL 25MM 6M",      "7891112220165", "PVC-25",   "TG25600",  3, "PC",  29.90,  26.00,  16.50,  45, 200, 302, "S", "00", "D1", 0},
    {17, "JOELHO PVC 90 GRAUS 25MM",       "7891112220172", "JLH-25",   "TG25090",  3, "UN",   1.90,   1.50,   0.70, 300, 200, 302, "S", "00", "D2", 0},
    {18, "REGISTRO DE GAVETA 3/4",         "7891112220189", "REG-34",   "TG34000",  3, "UN",  54.00,  48.00,  31.00,  10, 200, 302, "S", "00", "D2", 0},
    {19, "TORNEIRA DE JARDIM 1/2",         "7891112220196", "TOR-12",   "TG12100",  3, "UN",  22.90,  19.90,  11.00,  16, 200, 302, "S", "00", "D3", 0},
    {20, "CAIXA D'ÁGUA 500 LITROS",        "7891112220202", "CXA-500",  "TG50000",  3, "UN", 399.00, 359.00, 250.00,   3, 200, 302, "S", "00", "PATIO", 0},
    {21, "VEDA ROSCA 18MM X 25M",          "7891112220219", "VDR-18",   "TG18250",  3, "UN",   6.50,   5.50,   2.80,  70, 200, 302, "S", "00", "D3", 0},
    {22, "TINTA ACRÍLICA BRANCA 18L",      "7891112220226", "TAC-18B",  "SV18000",  4, "UN", 349.00, 315.00, 220.00,   9, 201, 304, "S", "00", "E1", 299.00},
    {23, "TINTA ACRÍLICA BRANCA 3,6L",     "7891112220233", "TAC-36B",  "SV03600",  4, "UN",  89.90,  79.00,  55.00,  14, 201, 304, "S", "00", "E1", 0},
    {24, "MASSA CORRIDA 25KG",             "7891112220240", "MSC-25",   "SV25000",  4, "UN",  79.90,  69.90,  45.00,  11, 201, 304, "S", "00", "E2", 0},
    {25, "ROLO DE LÃ 23CM",                "7891112220257", "ROL-23",   "SV23000",  4, "UN",  19.90,  16.90,   9.50,  25, 201, 304, "S", "00", "E2", 0},
    {26, "PINCEL 2 POL",                   "7891112220264", "PIN-2",    "SV00200",  4, "UN",   8.50,   7.20,   3.90,  40, 201, 304, "S", "00", "E3", 0},
    {27, "SOLVENTE AGUARRÁS 900ML",        "7891112220271", "AGR-900",  "SV00900",  4, "UN",  16.90,  14.50,   8.40,  22, 201, 304, "S", "00", "E3", 0},
    {28, "PARAFUSO SEXTAVADO 1/4 X 2",     "7891112220288", "PSX-14",   "FX14200",  6, "KG",  38.00,  33.00,  19.00,  12.5, 200, 301, "S", "00", "F1", 0},
    {29, "PREGO 17X27 COM CABEÇA",         "7891112220295", "PRG-1727", "FX17270",  6, "KG",  18.90,  16.00,   9.00,  40.75, 200, 301, "S", "00", "F1", 0},
    {30, "BUCHA NYLON 8MM CX 100",         "7891112220301", "BCH-8",    "FX08100",  6, "CX",  14.90,  12.50,   6.90,  30, 200, 301, "S", "00", "F2", 0},
    {31, "ARRUELA LISA 1/4",               "7891112220318", "ARL-14",   "FX14000",  6, "KG",  29.00,  25.00,  14.00,   5.2, 200, 301, "S", "00", "F2", 0},
    {32, "ABRAÇADEIRA NYLON 200MM CX 100", "7891112220325", "ABN-200",  "FX20010",  6, "CX",  12.00,  10.00,   5.50,  18, 202, 301, "S", "00", "F3", 0},
    {33, "SERVIÇO DE MONTAGEM",            "",              "SRV-MONT", "",         5, "UN",  50.00,  50.00,   0.00,   0, 200, 300, "S", "09", "",   0},
    {34, "SERVIÇO DE ENTREGA",             "",              "SRV-ENTR", "",         5, "UN",  25.00,  25.00,   0.00,   0, 200, 300, "S", "09", "",   0},
    {35, "SACOLA PLÁSTICA (USO E CONSUMO)", "7891112220349", "SAC-01",  "",         6, "UN",   0.10,   0.10,   0.05, 900, 200, 300, "S", "07", "CX", 0},
    {36, "ETIQUETA ADESIVA (USO E CONSUMO)", "7891112220356", "ETQ-01", "",         6, "UN",   0.05,   0.05,   0.02, 2000, 200, 300, "S", "07", "CX", 0},
    {37, "ESMERILHADEIRA 4 1/2 820W",      "7891112220363", "ESM-820",  "VD60820",  1, "UN", 259.00, 235.00, 160.00,   0, 202, 301, "N", "00", "B2", 0},
    {38, "LÂMPADA FLUORESCENTE 20W",       "7891112220370", "FLU-20",   "PH20020",  2, "UN",  12.90,  11.00,   6.00,   2, 202, 303, "N", "00", "C1", 0},
    {39, "CHUVEIRO ELÉTRICO 5500W",        "7891112220387", "CHV-5500", "EL55000",  2, "UN",  89.00,  79.00,  52.00,   7, 202, 303, "S", "00", "C4", 0},
    {40, "MANGUEIRA JARDIM 15M",           "7891112220394", "MNG-15",   "TG15000",  3, "UN",  49.90,  44.00,  27.00,   6, 200, 302, "S", "00", "D3", 44.90},
};
// clang-format on

struct ParSimilar
{
    int produto;
    int similar;
};
// Written to SIMILAR as given; product 9 has two similars, one of them the inactive 38.
const ParSimilar kSimilares[] = {{1, 2}, {9, 10}, {9, 38}, {16, 17}, {22, 23}, {7, 37}};

struct CodigoAdicional
{
    int produto;
    const char *codigo;
};
// Written to CODADICIONAL as given; product 1 has two extra codes.
const CodigoAdicional kCodigosAdicionais[] = {{1, "ALICATE8"}, {1, "TRAM-ALU8"}, {9, "LED9W"},
                                              {10, "LED15W"},  {22, "SUV18B"},   {28, "PAR1/4"},
                                              {29, "PREGO17"}, {39, "DUCHA5500"}};

// One line of a demo sale; its net unit price is preco minus desconto.
struct ItemDemo
{
    int produto;
    double quantidade;
    double preco;    // gross unit price
    double desconto; // discount per unit
};
// diasAtras sets the date counted back from today; a null modelo or cancelado is stored as NULL,
// and status "F" sales also get a Parcela.
struct VendaDemo
{
    const char *numero;
    int cliente;
    const char *status;
    const char *modelo;
    int diasAtras;
    int vendedor;
    const char *cancelado;
    std::vector<ItemDemo> itens;
};
// Worked example of the totals in gravaDemo: 000101 has 2 × 39.90 and 3 × (11.50 − 0.50), so
// vlValor is 112.80, vlDesconto 1.50 and vlvalorProd 114.30. 000108 is the only sale with
// cancelado "S".
const VendaDemo kVendas[] = {
    {"000101", 100, "E", "55", 20, 3, nullptr, {{1, 2, 39.90, 0}, {5, 3, 11.50, 0.50}}},
    {"000102", 101, "X", "55", 15, 4, nullptr, {{7, 1, 289.00, 10.00}, {9, 10, 9.90, 0}}},
    {"000103",
     120,
     "X",
     "65",
     12,
     3,
     nullptr,
     {{16, 6, 26.00, 0}, {17, 20, 1.50, 0}, {21, 4, 5.50, 0}}},
    {"000104", 102, "F", nullptr, 9, 4, nullptr, {{22, 1, 349.00, 20.00}, {25, 2, 19.90, 0}}},
    // The same number on two customers' documents: the customer tells them apart.
    {"000105", 100, "F", nullptr, 6, 3, nullptr, {{28, 1.5, 38.00, 0}, {30, 2, 14.90, 0}}},
    {"000105", 121, "E", "55", 5, 4, nullptr, {{10, 24, 15.90, 1.00}, {15, 6, 18.50, 0}}},
    {"000106", 120, "E", "55", 4, 3, nullptr, {{11, 100, 2.40, 0}, {13, 12, 7.50, 0}}},
    {"000107", 103, "X", "65", 3, 4, nullptr, {{39, 1, 89.00, 0}, {19, 1, 22.90, 0}}},
    {"000108", 104, "X", "65", 2, 5, "S", {{3, 1, 45.00, 0}}},
    {"000109",
     122,
     "F",
     nullptr,
     1,
     3,
     nullptr,
     {{29, 2.25, 18.90, 0}, {33, 1, 50.00, 0}, {6, 1, 24.90, 0}}},
};

struct MunicipioDemo
{
    int codigo;
    const char *nome;
    const char *uf;
};
// Municipality codes used by kClientes.municipio; every customer's municipality appears here.
const MunicipioDemo kMunicipios[] = {
    {2800308, "ARACAJU", "SE"},  {2804805, "NOSSA SENHORA DO SOCORRO", "SE"},
    {2803500, "LAGARTO", "SE"},  {2802908, "ITABAIANA", "SE"},
    {2802106, "ESTÂNCIA", "SE"}, {2927408, "SALVADOR", "BA"},
    {2704302, "MACEIÓ", "AL"},   {2611606, "RECIFE", "PE"},
};

// The 27 UF codes, written to Estado by both the demo and the generated store.
const char *const kEstados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

struct TipoClienteDemo
{
    int codigo;
    const char *nome;
};
// Customer types referred to by ClienteDemo.tipoCliente; in gravaDemo, type 3 also sets
// dsPublicoPrivado "P" and DSISENTO "S".
const TipoClienteDemo kTiposCliente[] = {{1, "VAREJO"}, {2, "ATACADO"}, {3, "ÓRGÃO PÚBLICO"}};
// Regions referred to by ClienteDemo.regiao.
const TipoClienteDemo kRegioes[] = {
    {1, "CENTRO"}, {2, "ZONA NORTE"}, {3, "ZONA SUL"}, {4, "INTERIOR"}};

// Login accounts of the demonstration users; generated stores get them too, so that the
// program can be started on them.
void gravaUsuarios(data::Connection &c)
{
    for (const auto &u : kUsuarios) {
        // The encoded password goes into Senha and is repeated in every Permissao row of the same
        // user.
        const QString senha = CodificaSenha(QString::fromUtf8(u.senha), QStringLiteral("C"));
        insere(c, "Senha", {{"dsNome", texto(u.nome)}, {"dsSenha", senha}, {"cdPessoa", u.pessoa}});
        // Linear scan of kPermissoes by name, so each user gets only its own rows.
        for (const auto &p : kPermissoes) {
            if (qstrcmp(p.usuario, u.nome) != 0)
                continue;
            const QVariant x = texto(p.direitos == Todos ? "X" : "");
            insere(c, "Permissao",
                   {{"dsNome", texto(u.nome)},
                    {"dsSenha", senha},
                    {"nrTag", texto(p.tag)},
                    {"dsIncluir", x},
                    {"dsAlterar", x},
                    {"dsExcluir", x},
                    {"dsVisualizar", texto("X")},
                    {"dsImprimir", x},
                    {"dsBaixa", x}});
        }
    }
}

// Writes the whole demonstration store, with referenced rows (Estado, Municipio, Cargo, Pessoa,
// Grupo, Unidade, Produto) written before the rows that use their codes.
void gravaDemo(data::Connection &c)
{
    // Every date is relative to today, so the demo store looks recent whenever it is built, unlike
    // the generated one.
    const QDate hoje = QDate::currentDate();

    // The company CNPJ gets its check digits from digitosCnpj, like every CNPJ and CPF in the
    // demo.
    insere(c, "Configuracao",
           {{"nmEmpresa", texto("LOJA MODELO TREVALIA MATERIAIS DE CONSTRUÇÃO")},
            {"dsEndereco", texto("AV. BARÃO DE MARUIM, 1200 - CENTRO")},
            {"dsCidade", texto("ARACAJU")},
            {"dsCgc", digitosCnpj(QStringLiteral("123456780001"))},
            {"dsInscricao", texto("270123456")},
            {"dsMenPromocional", texto("OBRIGADO PELA PREFERÊNCIA! VOLTE SEMPRE.")},
            {"dsPrazoOrcamento", texto("10 DIAS")},
            {"dsPorcDesconto", 10.0},
            {"dsBloqEstqNegativo", texto("N")},
            {"Campo_19", texto("")}, // no installation code: the plain behaviour
            {"CAMPO_18", texto("N")},
            {"CAMPO_25", texto("S")},
            {"livraria", 0},
            {"nrLimiteCredito", 500.0},
            {"dsDiasAtrazo", 30},
            {"Campo_7", texto("N")},
            {"nrJurosDia", 0.33},
            {"dsEscolheProduto", texto("N")},
            {"dsMudaPreco", texto("S")},
            {"ImpPreVenda", texto("N")},
            {"dsSenha1", texto("")},
            {"dsBloqAtrazo", texto("N")},
            {"dsChequeDev", texto("N")},
            {"dsBloqLimite", texto("N")},
            {"dsImprimePedido", texto("N")},
            {"dsAIDF", texto("")}});
    // Sequencial starts at 1 with nrGarantia NULL, the same row that criaLoja and gravaGerada
    // write.
    insere(c, "Sequencial", {{"cdCodigo", 1}, {"nrGarantia", QVariant()}, {"dsAtivo", texto("S")}});

    for (const char *uf : kEstados)
        insere(c, "Estado", {{"dsUf", texto(uf)}});
    for (const auto &m : kMunicipios)
        insere(c, "Municipio",
               {{"cdMunicipio", m.codigo}, {"dsMunicipio", texto(m.nome)}, {"dsUf", texto(m.uf)}});
    for (const auto &t : kTiposCliente)
        insere(c, "TpCliente", {{"cdCodigo", t.codigo}, {"nmTipo", texto(t.nome)}});
    for (const auto &r : kRegioes)
        insere(c, "Regiao", {{"cdRegiao", r.codigo}, {"dsRegiao", texto(r.nome)}});

    for (const auto &g : kCargos)
        insere(c, "Cargo", {{"cdCargo", g.codigo}, {"nmCargo", texto(g.nome)}});
    // Staff members are Pessoa rows with Ser "U" plus a Funcionario row naming the cargo.
    for (const auto &f : kFuncionarios) {
        insere(c, "Pessoa",
               {{"cdPessoa", f.codigo},
                {"nmPessoa", texto(f.nome)},
                {"Ser", texto("U")},
                {"dsAtivo", texto(f.ativo)},
                {"dtCadastro", hoje.addYears(-2)},
                {"vlComissao", 1.5}});
        insere(c, "Funcionario", {{"cdPessoa", f.codigo}, {"cdCargo", f.cargo}});
    }
    gravaUsuarios(c);
    // One AbreCupom row for person 1, dated today, turn 1, with dsStatus "A".
    insere(c, "AbreCupom",
           {{"cdPessoa", 1}, {"dtCaixa", hoje}, {"cdTurno", 1}, {"dsStatus", texto("A")}});

    // Counter for cdTelefone; each customer gets one phone, so the codes run 1..9 in list order.
    int telefone = 0;
    for (const auto &k : kClientes) {
        // The person type selects P_Fisica or P_Juridica, Existir "F" or "J" and the phone label.
        const bool fisica = k.tipo == 'F';
        // The e-mail is the nickname in lower case with its spaces removed, followed by a fixed
        // domain.
        insere(c, "Pessoa",
               {{"cdPessoa", k.codigo},
                {"nmPessoa", texto(k.nome)},
                {"Ser", texto(k.ser)},
                {"dsAtivo", texto("S")},
                {"dtCadastro", hoje.addMonths(-6)},
                {"dsTipoRecebimento", texto("DINHEIRO")},
                {"Existir", texto(fisica ? "F" : "J")},
                {"dsEmail", QString::fromUtf8(k.apelido).toLower().remove(QLatin1Char(' ')) +
                                QStringLiteral("@exemplo.com.br")},
                {"vlComissao", 0.0}});
        // Type 3 customers are stored as "P" and DSISENTO "S", all others as "R" and "N";
        // cdPessoa_1 is the seller's person code from kFuncionarios.
        insere(c, "Cliente",
               {{"cdPessoa", k.codigo},
                {"cdCodigo", k.tipoCliente},
                {"dsPublicoPrivado", texto(k.tipoCliente == 3 ? "P" : "R")},
                {"dsExcluir", texto("N")},
                {"dsLimCredito", k.limite},
                {"nrDiaVenc", 10},
                {"nrDiaVenc2", 25},
                {"cdRegiao", k.regiao},
                {"cdPessoa_1", k.vendedor},
                {"dsRestricao", texto(k.restricao)},
                {"dsMotivo", texto(k.motivo)},
                {"dsAtacado", texto(k.atacado)},
                {"dsPreVenda", texto("N")},
                {"vlDescVista", 0.0},
                {"vlDescPrazo", 0.0},
                {"dsVista", texto("N")},
                {"DSISENTO", texto(k.tipoCliente == 3 ? "S" : "N")}});
        // People keep ieOuRg as identity and an empty state registration, which confere-clientes
        // skips. The birth date comes from the code: 100 gives year 1970 + 10 = 1980, month 1 + 4
        // = 5, day 10.
        if (fisica)
            insere(c, "P_Fisica",
                   {{"cdPessoa", k.codigo},
                    {"dsCpf", digitosCpf(QString::fromLatin1(k.baseDoc))},
                    {"dsIdentidade", texto(k.ieOuRg)},
                    {"dtNascimento", QDate(1970 + k.codigo % 30, 1 + k.codigo % 12, 10)},
                    {"dsNaturalidade", texto(k.apelido)},
                    {"dsInscricaoEstadual", texto("")}});
        else
            insere(c, "P_Juridica",
                   {{"cdPessoa", k.codigo},
                    {"CGC", digitosCnpj(QString::fromLatin1(k.baseDoc))},
                    {"dsInscricaoEstadual", texto(k.ieOuRg)},
                    {"nmRazao", texto(k.apelido)},
                    {"nmContato", texto("SETOR DE COMPRAS")},
                    {"dsTelefContato", texto(k.telefone)},
                    {"dsRamalContato", texto("21")}});
        insere(c, "Endereco",
               {{"cdPessoa", k.codigo},
                {"cdEndereco", 1},
                {"nmLogradouro", texto(k.rua)},
                {"nrNumero", texto(k.numero)},
                {"dsComplemento", texto("")},
                {"dsBairro", texto(k.bairro)},
                {"dsCidade", texto(k.cidade)},
                {"cdMunicipio", k.municipio},
                {"dsUf", texto(k.uf)},
                {"dsCep", texto(k.cep)}});
        insere(c, "Telefone",
               {{"cdTelefone", ++telefone},
                {"cdPessoa", k.codigo},
                {"nmTelefone", texto(k.telefone)},
                {"dsRamal", texto("")},
                {"dsTelefone", texto(fisica ? "CELULAR" : "COMERCIAL")}});
    }
    // Every supplier and manufacturer gets Pessoa, P_Juridica and an Endereco holding only city
    // and UF.
    for (const auto &f : kFornecedores) {
        insere(c, "Pessoa",
               {{"cdPessoa", f.codigo},
                {"nmPessoa", texto(f.nome)},
                {"Ser", texto("F")},
                {"dsAtivo", texto("S")},
                {"dtCadastro", hoje.addYears(-1)},
                {"Existir", texto("J")}});
        insere(c, "P_Juridica",
               {{"cdPessoa", f.codigo},
                {"CGC", digitosCnpj(QString::fromLatin1(f.baseCnpj))},
                {"nmRazao", texto(f.nome)}});
        insere(c, "Endereco",
               {{"cdPessoa", f.codigo},
                {"cdEndereco", 1},
                {"dsCidade", texto(f.cidade)},
                {"dsUf", texto(f.uf)}});
        if (f.fornecedor)
            insere(c, "Fornecedor", {{"cdPessoa", f.codigo}, {"dsFlag", QVariant()}});
    }
    // The customer that is also a supplier.
    insere(c, "Fornecedor", {{"cdPessoa", 210}, {"dsFlag", QVariant()}});

    for (const auto &g : kGrupos)
        insere(c, "Grupo", {{"cdGrupo", g.codigo}, {"nmGrupo", texto(g.nome)}});
    for (const auto &u : kUnidades)
        insere(c, "Unidade", {{"dsUnidade", texto(u.sigla)}, {"fracionado", u.fracionado ? 1 : 0}});
    // For each product, IPI is 5 in group 2 and 0 otherwise, ICMS is 18, and both stock columns
    // take estoque.
    for (const auto &p : kProdutos) {
        // A positive promocao sets the three promotion columns of Produto and adds an ItePromocao
        // row.
        const bool promocao = p.promocao > 0;
        insere(c, "Produto",
               {{"cdProduto", p.codigo},
                {"nmProduto", texto(p.nome)},
                {"cdFabricante", texto(p.barras)},
                {"dsReferencia", texto(p.referencia)},
                {"cdCodigoDic", texto(p.codigoDic)},
                {"vlPreco", p.preco},
                {"vlAtacado", p.atacado},
                {"vlCompra", p.compra},
                {"nrIpi", p.grupo == 2 ? 5.0 : 0.0},
                {"nrIcms", 18.0},
                {"nrFrete", 0.0},
                {"nrQtdReal", p.estoque},
                {"nrQtdContab", p.estoque},
                {"dsUnidade", texto(p.unidade)},
                {"dsEmbalagem", texto(p.unidade)},
                {"nrPeso", 0.0},
                {"dsPrateleira", texto(p.prateleira)},
                {"cdGrupo", p.grupo},
                {"cdPessoa", p.fornecedor},
                {"cdPessoa_1", p.fabricante},
                {"dsAtivo", texto(p.ativo)},
                {"dsTIPO_ITEM", texto(p.tipoItem)},
                {"dsCFOPD", texto("5102")},
                {"dsCFOPF", texto("6102")},
                {"dsEspecificacao",
                 QString::fromUtf8(p.nome) + QStringLiteral(" - LINHA PROFISSIONAL")},
                {"DSPROMOCAO", texto(promocao ? "S" : "N")},
                {"DSPROMOCAOVAREJO", texto(promocao ? "S" : "N")},
                {"NRQTDPROMOCAO", promocao ? 1.0 : 0.0}});
        // The promotional wholesale price is 95% of the promotional retail price, not rounded
        // here: 39.90 gives 37.905.
        if (promocao)
            insere(c, "ItePromocao",
                   {{"cdProduto", p.codigo},
                    {"dsPromocao", texto("S")},
                    {"vlPreco", p.promocao},
                    {"vlAtacado", p.promocao * 0.95}});
    }
    for (const auto &s : kSimilares)
        insere(c, "SIMILAR", {{"CDPRODUTO", s.produto}, {"CDSIMILAR", s.similar}});
    for (const auto &a : kCodigosAdicionais)
        insere(c, "CODADICIONAL", {{"CDPRODUTO", a.produto}, {"CDADICIONAL", texto(a.codigo)}});

    // cdIteLcto counts across all sales, while nrNumeroItem restarts at 1 in each sale.
    int item = 0;
    for (const auto &v : kVendas) {
        // Linear lookup of the customer to get its UF; a sale whose customer is not in kClientes
        // falls back to "SE".
        const ClienteDemo *cliente = nullptr;
        for (const auto &k : kClientes)
            if (k.codigo == v.cliente)
                cliente = &k;
        // total is the net value and desconto the summed discount; vlvalorProd stores their sum,
        // the gross value, and the commission is 1.5% of the net total.
        double total = 0, desconto = 0;
        for (const auto &i : v.itens) {
            total += i.quantidade * (i.preco - i.desconto);
            desconto += i.quantidade * i.desconto;
        }
        const QDate data = hoje.addDays(-v.diasAtras);
        insere(c, "Lancto",
               {{"dsLancamento", texto(v.numero)},
                {"cdPessoa", v.cliente},
                {"dsStatus", texto(v.status)},
                {"cdTipo", 1},
                {"dtEmissao", data},
                {"Dt_Efefiva_E_S", data},
                {"nrParcelas", 1},
                {"vlValor", total},
                {"vlvalorProd", total + desconto},
                {"vlDesconto", desconto},
                {"vlAcrescimo", 0.0},
                {"vlFrete", 0.0},
                {"dsUf", texto(cliente ? cliente->uf : "SE")},
                {"dsCFOP", texto("5102")},
                {"dsSerie", texto("1")},
                {"cdComissao", v.vendedor},
                {"vlComissao", total * 0.015},
                {"dsModelo", texto(v.modelo)},
                {"dsCancelado", texto(v.cancelado)}});
        int numeroItem = 0;
        for (const auto &i : v.itens) {
            // vlUnitario and vlUnitario_Desc hold the net unit price and vlUnitario_Bruto the
            // gross one; the discount is stored for the whole line, and the ICMS base is quantity
            // × net price.
            insere(c, "IteLcto",
                   {{"dsLancamento", texto(v.numero)},
                    {"cdPessoa", v.cliente},
                    {"dsStatus", texto(v.status)},
                    {"cdIteLcto", ++item},
                    {"cdProduto", i.produto},
                    {"nrNumeroItem", ++numeroItem},
                    {"nrQtd", i.quantidade},
                    {"vlUnitario", i.preco - i.desconto},
                    {"vlUnitario_Desc", i.preco - i.desconto},
                    {"vlUnitario_Bruto", i.preco},
                    {"nrValorDesconto", i.desconto * i.quantidade},
                    {"nrAliquotaIpi", 0.0},
                    {"nrValorIpi", 0.0},
                    {"nrAliquotaIcms", 18.0},
                    {"nrBaseCalculoIcms", i.quantidade * (i.preco - i.desconto)},
                    {"nrBaseIcmsSub", 0.0},
                    {"CFOP_Estendido", texto("5102")}});
        }
        // Only status "F" sales get a single installment for the net total, due 30 days after the
        // sale and numbered "<sale>/1".
        if (QLatin1String(v.status) == QLatin1String("F"))
            insere(c, "Parcela",
                   {{"dsLancamento", texto(v.numero)},
                    {"cdPessoa", v.cliente},
                    {"dsStatus", texto(v.status)},
                    {"nrParcelas", 1},
                    {"dsDocumento", QString::fromLatin1(v.numero) + QStringLiteral("/1")},
                    {"vlValor", total},
                    {"dtVencimento", data.addDays(30)},
                    {"vlAmortizado", 0.0},
                    {"vlAcrescimo", 0.0},
                    {"vlDesconto", 0.0}});
    }

    // A pre-sale whose water tank was ordered from a supplier for this customer.
    insere(c, "Orcamento",
           {{"nrOrcamento", 1},
            {"cdPessoa", 100},
            {"dtEmissao", hoje.addDays(-4)},
            {"vlValor", 2 * 49.90 + 1 * 399.00 + 4 * 6.50},
            {"nrDesconto", 0.0}});
    // The pre-sale lines; the header value above is their sum, 2 × 49.90 + 399.00 + 4 × 6.50 =
    // 524.80, and must change along with them.
    const struct
    {
        int produto;
        double qtd;
        double preco;
    } itensOrcamento[] = {{40, 2, 49.90}, {20, 1, 399.00}, {21, 4, 6.50}};
    for (const auto &i : itensOrcamento)
        insere(
            c, "iteOrcamento",
            {{"nrOrcamento", 1}, {"cdProduto", i.produto}, {"nrQtd", i.qtd}, {"vlPreco", i.preco}});
    // Purchase order 1 to supplier 200 for products 20 and 21, both also in the pre-sale;
    // LivroPedido ties it to pre-sale 1 for product 20.
    insere(c, "PedidoCompra",
           {{"nrLancto", 1},
            {"cdPessoa", 200},
            {"dtEmissao", hoje.addDays(-3)},
            {"dtChegada", hoje.addDays(7)},
            {"dsFormaPgto", texto("BOLETO 28 DIAS")},
            {"cdPessoa_1", 1},
            {"ds_Frete", texto("CIF")},
            {"cdTransp", 0},
            {"nrDesconto", 0.0},
            {"dsObs", texto("PEDIDO PARA O ORÇAMENTO 1")}});
    insere(c, "ItePedComp",
           {{"nrLancto", 1},
            {"cdProduto", 20},
            {"NrQtd", 1.0},
            {"vlUnitario", 250.00},
            {"nrIcms", 12.0},
            {"nrFrete", 0.0},
            {"nrIpi", 0.0},
            {"dsReferForn", texto("CXA500-TG")},
            {"nrQtdChegada", 0.0}});
    insere(c, "ItePedComp",
           {{"nrLancto", 1},
            {"cdProduto", 21},
            {"NrQtd", 10.0},
            {"vlUnitario", 2.80},
            {"nrIcms", 12.0},
            {"nrFrete", 0.0},
            {"nrIpi", 0.0},
            {"dsReferForn", texto("VR18-TG")},
            {"nrQtdChegada", 0.0}});
    insere(c, "LivroPedido", {{"nrLancto", 1}, {"nrOrcamento", 1}, {"cdProduto", 20}});

    // Service installation of a company customer.
    insere(c, "Objeto",
           {{"nrObjeto", 1}, {"dsModelo", texto("BOMBA D'ÁGUA 1CV")}, {"cdPessoa", 120}});
    // Call 1 for customer 120, assigned to staff member 6 and dated three days ahead.
    insere(c, "Chamado",
           {{"cdChamado", 1},
            {"dsStatus", texto("A")},
            {"dsTipo", texto("P")},
            {"dtData", hoje.addDays(3)},
            {"hrmarcada", texto("09:00:00")},
            {"dsCausa", texto("VISITA PREVENTIVA")},
            {"dsContato", texto("SETOR DE COMPRAS")},
            {"cdPessoa", 120},
            {"cdPessoa_1", 6}});
    // A customer-specific price for customer 120 on product 16.
    insere(c, "itePreco",
           {{"cdPessoa", 120}, {"cdProduto", 16}, {"vlPreco", 25.00}, {"vlAtacado", 24.00}});
}

// ------------------------------------------------------------------ generated store

// splitmix64: tiny, fast and the same on every platform and library version.
class Sorteio
{
public:
    // Every draw advances the state, so each value a seed gives depends on the exact number and
    // order of draws before it; adding, removing or moving a draw in gravaGerada changes
    // everything generated after it.
    explicit Sorteio(std::uint64_t semente) : m_estado(semente) {}
    std::uint64_t proximo()
    {
        std::uint64_t z = (m_estado += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // The remainder gives 0..n-1, so n must be positive; gravaGerada guards the calls whose n
    // could be zero (clientes, produtos).
    int ate(int n) { return int(proximo() % std::uint64_t(n)); } // 0..n-1
    double valor(double minimo, double maximo)
    {
        // The top 53 bits divided by 2^53 give f in [0, 1), and the result is rounded to cents:
        // minimo 0.5, maximo 900 and f = 0.5 give 450.25.
        const double f = double(proximo() >> 11) / double(1ULL << 53);
        return std::round((minimo + f * (maximo - minimo)) * 100.0) / 100.0;
    }
    // N comes from the array type, so the size of the list decides which entry each draw picks.
    template <std::size_t N> const char *um(const char *const (&lista)[N])
    {
        return lista[ate(int(N))];
    }

private:
    std::uint64_t m_estado;
};

// Store texts are Portuguese: many words carry accents (ç, ã, é...), and an employee types them
// in lower case, so the searches of this store meet accented letters as often as a real one's.
// The lists keep their sizes, so a seed draws the same sequence as before.
const char *const kNomesProduto[] = {
    "ABRAÇADEIRA", "ADAPTADOR", "ALICATE",     "ARAME",    "ARRUELA",   "BROCA",    "BUCHA",
    "CABO",        "CADEADO",   "CANO",        "CHAVE",    "CONEXÃO",   "CORRENTE", "DISCO",
    "DISJUNTOR",   "DOBRADIÇA", "ESCADA",      "ESPÁTULA", "FECHADURA", "FITA",     "FIO",
    "FURADEIRA",   "GRAMPO",    "INTERRUPTOR", "JOELHO",   "LÂMPADA",   "LIXA",     "LUVA",
    "MANGUEIRA",   "MARTELO",   "MASSA",       "NÍVEL",    "PARAFUSO",  "PINCEL",   "PLAFON",
    "PREGO",       "REGISTRO",  "REBITE",      "CHUVEIRO", "SERRA",     "SIFÃO",    "SOQUETE",
    "SUPORTE",     "TELHA",     "TINTA",       "TOMADA",   "TORNEIRA",  "TRENA",    "VÁLVULA",
    "VEDANTE"};
const char *const kQualidades[] = {
    "UNIVERSAL", "REFORÇADO", "INOX",   "GALVANIZADO", "PLÁSTICO", "PROFISSIONAL", "SIMPLES",
    "DUPLO",     "BRANCO",    "PRETO",  "AZUL",        "CROMADO",  "LATÃO",        "AÇO",
    "NYLON",     "PVC",       "BIVOLT", "ECONÔMICO",   "ELÉTRICO", "INDUSTRIAL"};
const char *const kMedidas[] = {"1/4",   "3/8",  "1/2",  "3/4",  "1 POL", "2 POL", "6MM",
                                "8MM",   "10MM", "25MM", "50MM", "1M",    "5M",    "10M",
                                "500ML", "1L",   "3,6L", "18L",  "9W",    "220V"};
const char *const kPrenomes[] = {
    "ANA",      "ANTÔNIO",  "BEATRIZ", "BRUNO",   "CARLOS",  "CONCEIÇÃO", "DANIEL", "ÂNGELA",
    "FÁBIO",    "FERNANDA", "GABRIEL", "HELENA",  "ÍTALO",   "JOÃO",      "JOSÉ",   "JÚLIA",
    "LEONARDO", "LÚCIA",    "MARCOS",  "MARIA",   "NATÁLIA", "OTÁVIO",    "PAULA",  "PEDRO",
    "RAFAEL",   "RENATA",   "SÉRGIO",  "TATIANA", "VALTER",  "VITÓRIA"};
const char *const kSobrenomes[] = {
    "ALVES",     "ANDRADE", "BARBOSA",  "CONCEIÇÃO",  "CARDOSO",  "CARVALHO", "COSTA",
    "ARAÚJO",    "FALCÃO",  "FERREIRA", "GONÇALVES",  "LIMA",     "LOPES",    "MARTINS",
    "MAGALHÃES", "MENDES",  "MOURA",    "NASCIMENTO", "OLIVEIRA", "PEREIRA",  "RIBEIRO",
    "ROCHA",     "SANTANA", "SANTOS",   "SILVA",      "SOUZA",    "TEIXEIRA", "VIEIRA"};
const char *const kRuas[] = {"RUA DA FRENTE", "AV. IVO DO PRADO",         "RUA ITABAIANA",
                             "RUA LAGARTO",   "AV. AUGUSTO FRANCO",       "RUA JOÃO PESSOA",
                             "RUA SÃO PAULO", "AV. DESEMBARGADOR MAYNARD"};
// "UN" is listed three times, so it is drawn three times as often as each of the other units.
const char *const kUnidadesGeradas[] = {"UN", "UN", "UN", "KG", "MT", "CX", "PC"};

// Prepared statement with positional binding for the bulk load.
class Comando
{
public:
    // Prepares the statement once. The binding methods fill the ? placeholders in call order, and
    // executa steps the statement, resets it and restarts the position at 1, so one Comando serves
    // every row of its table.
    Comando(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Finalizes the statement; copying is disabled so that exactly one object owns it.
    ~Comando() { sqlite3_finalize(m_stmt); }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    Comando &i(qint64 v)
    {
        sqlite3_bind_int64(m_stmt, ++m_n, v);
        return *this;
    }
    Comando &f(double v)
    {
        sqlite3_bind_double(m_stmt, ++m_n, v);
        return *this;
    }
    // The QByteArray is often a temporary, so SQLite copies its bytes (SQLITE_TRANSIENT).
    Comando &t(const QByteArray &v)
    {
        sqlite3_bind_text(m_stmt, ++m_n, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Here the text is not copied (SQLITE_STATIC), so the pointer must stay valid until the step;
    // every caller passes a literal or an entry of the constant lists. A null pointer binds NULL,
    // as for the modelo of "F" sales.
    Comando &t(const char *v)
    {
        if (v)
            sqlite3_bind_text(m_stmt, ++m_n, v, -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(m_stmt, ++m_n);
        return *this;
    }
    void executa()
    {
        // Any result other than SQLITE_DONE, such as a constraint error, throws with SQLite's
        // message.
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            throw data::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // sqlite3_reset keeps the old bindings, but m_n restarts, so every row must bind all
        // placeholders again from position 1.
        sqlite3_reset(m_stmt);
        m_n = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_n = 0;
};

// Runs parameterless SQL; SQLite's error text is copied, freed and rethrown as a DbError.
void executaDireto(sqlite3 *db, const char *sql)
{
    char *erro = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(erro ? erro : "erro desconhecido");
        sqlite3_free(erro);
        throw data::DbError(msg);
    }
}

// Zero-pads v to the length of formato, whose characters are otherwise unused: numero("000000",
// 42) gives "000042". A longer number is kept whole, not cut.
QByteArray numero(const char *formato, qint64 v)
{
    return QByteArray::number(v).rightJustified(int(qstrlen(formato)), '0');
}

// Fills the generated store from one Sorteio, so every value depends only on the counts and the
// seed.
void gravaGerada(sqlite3 *db, int produtos, int clientes, int vendas, std::uint64_t semente)
{
    Sorteio s(semente);
    // Dates are fixed, not relative to today, so that a seed always gives the same store.
    const QDate base(2024, 1, 1);

    // Literal rows for the configuration and Sequencial; they make no draws and so leave the
    // seed's sequence untouched.
    executaDireto(db,
                  "INSERT INTO Configuracao (nmEmpresa, dsEndereco, dsCidade, dsPorcDesconto, "
                  "dsBloqEstqNegativo, Campo_19, CAMPO_18, CAMPO_25, livraria, nrLimiteCredito, "
                  "dsDiasAtrazo, nrJurosDia) VALUES ('LOJA DE MEDICAO', 'RUA DO TESTE, 1', "
                  "'ARACAJU', 10, 'N', '', 'N', 'S', 0, 500, 30, 0)");
    executaDireto(db,
                  "INSERT INTO Sequencial (cdCodigo, nrGarantia, dsAtivo) VALUES (1, NULL, 'S')");
    for (const char *uf : kEstados) {
        Comando e(db, "INSERT INTO Estado (dsUf) VALUES (?)");
        e.t(uf).executa();
    }
    executaDireto(db, "INSERT INTO Unidade (dsUnidade, fracionado) VALUES ('UN',0),('KG',1),"
                      "('MT',1),('CX',0),('PC',0)");
    executaDireto(db, "INSERT INTO Cargo (cdCargo, nmCargo) VALUES (1,'Vendedor'),(2,'CAIXA')");

    // People: 1..20 sellers, 21..120 suppliers and manufacturers, customers after them.
    Comando pessoa(db, "INSERT INTO Pessoa (cdPessoa, nmPessoa, Ser, dsAtivo, dtCadastro, "
                       "Existir) VALUES (?,?,?,?,?,?)");
    Comando funcionario(db, "INSERT INTO Funcionario (cdPessoa, cdCargo) VALUES (?,?)");
    Comando fornecedor(db, "INSERT INTO Fornecedor (cdPessoa, dsFlag) VALUES (?, NULL)");
    // With 20 sellers and 100 suppliers, customers start at code 121.
    const int vendedores = 20, primeiroFornecedor = 21, fornecedores = 100;
    const int primeiroCliente = primeiroFornecedor + fornecedores;
    for (int v = 1; v <= vendedores; ++v) {
        const QByteArray nome = QByteArray(s.um(kPrenomes)) + ' ' + s.um(kSobrenomes);
        // Sellers 10 and 20 are stored inactive; every seller is a natural person with cargo 1.
        pessoa.i(v).t(nome).t("U").t(v % 10 == 0 ? "N" : "S").t("2023-01-02").t("F").executa();
        funcionario.i(v).i(1).executa();
    }
    for (int k = 0; k < fornecedores; ++k) {
        const QByteArray nome = QByteArray(s.um(kSobrenomes)) + ' ' + s.um(kQualidades) + " LTDA " +
                                QByteArray::number(k + 1);
        pessoa.i(primeiroFornecedor + k).t(nome).t("F").t("S").t("2023-01-02").t("J").executa();
        fornecedor.i(primeiroFornecedor + k).executa();
    }

    Comando cliente(db, "INSERT INTO Cliente (cdPessoa, cdCodigo, dsLimCredito, cdRegiao, "
                        "cdPessoa_1, dsRestricao, dsAtacado) VALUES (?,1,?,1,?,?,?)");
    Comando fisica(db, "INSERT INTO P_Fisica (cdPessoa, dsCpf, dsIdentidade) VALUES (?,?,?)");
    Comando endereco(db, "INSERT INTO Endereco (cdPessoa, cdEndereco, nmLogradouro, nrNumero, "
                         "dsBairro, dsCidade, cdMunicipio, dsUf, dsCep) VALUES "
                         "(?,1,?,?,'CENTRO','ARACAJU',2800308,'SE','49000000')");
    for (int k = 0; k < clientes; ++k) {
        const int cd = primeiroCliente + k;
        const QByteArray nome =
            QByteArray(s.um(kPrenomes)) + ' ' + s.um(kSobrenomes) + ' ' + s.um(kSobrenomes);
        // Registration dates fall within the 1500 days up to the fixed base date.
        const QByteArray cadastro = base.addDays(-s.ate(1500)).toString(Qt::ISODate).toLatin1();
        // About one customer in 20 is stored inactive, when s.ate(20) returns 0.
        pessoa.i(cd).t(nome).t("C").t(s.ate(20) ? "S" : "N").t(cadastro).t("F").executa();
        // Credit limit 0, 250, 500, 750 or 1000, seller 1..20, restriction "S" about once in 50
        // and wholesale "S" once in 10. In a chain, each call's object is evaluated before its
        // arguments (C++17), so these draws happen in the written order.
        cliente.i(cd)
            .f(s.ate(5) * 250.0)
            .i(1 + s.ate(vendedores))
            .t(s.ate(50) ? "N" : "S")
            .t(s.ate(10) ? "N" : "S")
            .executa();
        // The base runs from 100000000 to 999999998, always nine digits, and digitosCpf appends
        // the two check digits.
        const QByteArray cpf = digitosCpf(QString::number(100000000 + s.ate(899999999))).toLatin1();
        fisica.i(cd).t(cpf).t(QByteArray::number(1000000 + s.ate(8999999))).executa();
        endereco.i(cd).t(s.um(kRuas)).t(QByteArray::number(1 + s.ate(2000))).executa();
    }
    // geraCadastroDeClientes receives the seed and the customer range, not this Sorteio, so its
    // draws leave the sequence here unchanged.
    geraCadastroDeClientes(db, primeiroCliente, clientes, semente);

    const int grupos = 20;
    Comando grupo(db, "INSERT INTO Grupo (cdGrupo, nmGrupo) VALUES (?,?)");
    // Group g is named after the g-th product word, so kNomesProduto must hold at least 20
    // entries.
    for (int g = 1; g <= grupos; ++g)
        grupo.i(g).t(QByteArray("GRUPO ") + kNomesProduto[g - 1]).executa();

    Comando produto(db,
                    "INSERT INTO Produto (cdProduto, nmProduto, cdFabricante, dsReferencia, "
                    "cdCodigoDic, vlPreco, vlAtacado, vlCompra, nrIpi, nrIcms, nrFrete, nrQtdReal, "
                    "nrQtdContab, dsUnidade, dsEmbalagem, nrPeso, dsPrateleira, cdGrupo, cdPessoa, "
                    "cdPessoa_1, dsAtivo, dsTIPO_ITEM, dsCFOPD, dsCFOPF, DSPROMOCAO) VALUES "
                    "(?,?,?,?,?,?,?,?,0,18,0,?,?,?,?,0,?,?,?,?,?,?,'5102','6102',?)");
    Comando promocao(db, "INSERT INTO ItePromocao (cdProduto, dsPromocao, vlPreco, vlAtacado) "
                         "VALUES (?,'S',?,?)");
    // Index 0 is unused, so precos[p] is the price of product p; the sales below read it for
    // totals and item prices.
    std::vector<double> precos(std::size_t(produtos) + 1);
    for (int p = 1; p <= produtos; ++p) {
        const QByteArray nome = QByteArray(s.um(kNomesProduto)) + ' ' + s.um(kQualidades) + ' ' +
                                s.um(kMedidas) + ' ' + numero("00000", s.ate(100000));
        // The price lies between 0.50 and 900.00 in cents; wholesale is 90% and cost 60% of it,
        // each rounded to cents, so 450.25 gives 405.23 and 270.15.
        const double preco = s.valor(0.5, 900.0);
        precos[std::size_t(p)] = preco;
        // About one product in 50 is on promotion and gets an ItePromocao row at 85% (retail) and
        // 80% (wholesale) of its price.
        const bool emPromocao = s.ate(50) == 0;
        // tipo 0..1 gives "07", 2 gives "09" and 3..99 gives "00", so these codes go to about 2%,
        // 1% and 97% of products.
        const int tipo = s.ate(100);
        // The barcode is "789" plus ten zero-padded digits from a full 64-bit draw, 13 characters
        // in all; supplier and manufacturer are drawn independently, and about one product in 20
        // is inactive.
        produto.i(p)
            .t(nome)
            .t(QByteArray("789") + numero("0000000000", qint64(s.proximo() % 10000000000ULL)))
            .t(QByteArray("R") + numero("000000", s.ate(1000000)))
            .t(QByteArray("D") + numero("000000", s.ate(1000000)))
            .f(preco)
            .f(std::round(preco * 90.0) / 100.0)
            .f(std::round(preco * 60.0) / 100.0)
            .f(double(s.ate(500)))
            .f(double(s.ate(500)))
            .t(s.um(kUnidadesGeradas))
            .t("UN")
            .t(QByteArray(1, char('A' + s.ate(8))) + QByteArray::number(1 + s.ate(9)))
            .i(1 + s.ate(grupos))
            .i(primeiroFornecedor + s.ate(fornecedores))
            .i(primeiroFornecedor + s.ate(fornecedores))
            .t(s.ate(20) ? "S" : "N")
            .t(tipo < 2   ? "07"
               : tipo < 3 ? "09"
                          : "00")
            .t(emPromocao ? "S" : "N")
            .executa();
        if (emPromocao)
            promocao.i(p)
                .f(std::round(preco * 85.0) / 100.0)
                .f(std::round(preco * 80.0) / 100.0)
                .executa();
    }

    Comando lancto(db, "INSERT INTO Lancto (dsLancamento, cdPessoa, dsStatus, cdTipo, dtEmissao, "
                       "Dt_Efefiva_E_S, nrParcelas, vlValor, vlvalorProd, vlDesconto, dsUf, "
                       "cdComissao, dsModelo) VALUES (?,?,?,1,?,?,1,?,?,0,'SE',?,?)");
    Comando item(db, "INSERT INTO IteLcto (dsLancamento, cdPessoa, dsStatus, cdIteLcto, "
                     "cdProduto, nrNumeroItem, nrQtd, vlUnitario, vlUnitario_Desc, "
                     "vlUnitario_Bruto, nrValorDesconto, CFOP_Estendido) VALUES "
                     "(?,?,?,?,?,?,?,?,?,?,0,'5102')");
    // "X" is listed twice, so it comes up about half the time and "E" and "F" about a quarter
    // each.
    const char *const status[] = {"E", "X", "X", "F"};
    qint64 cdItem = 0;
    for (int v = 1; v <= vendas; ++v) {
        const QByteArray numeroVenda = numero("000000", v);
        // With no customers, every sale goes to person 21, the first supplier.
        const int cd = clientes > 0 ? primeiroCliente + s.ate(clientes) : primeiroFornecedor;
        const char *st = s.um(status);
        // "F" sales get a NULL modelo, as in the demo store, and the others "65" or "55" evenly;
        // the modelo draw is made only for statuses other than "F", which changes the draws that
        // follow.
        const char *modelo = qstrcmp(st, "F") == 0 ? nullptr : (s.ate(2) ? "65" : "55");
        const QByteArray data = base.addDays(-s.ate(365)).toString(Qt::ISODate).toLatin1();
        // One to five lines per sale, or none when there are no products, which also keeps
        // s.ate(produtos) from receiving zero.
        const int n = produtos > 0 ? 1 + s.ate(5) : 0;
        struct Linha
        {
            int produto;
            double qtd;
        };
        std::vector<Linha> linhas;
        double total = 0;
        for (int k = 0; k < n; ++k) {
            const Linha l{1 + s.ate(produtos), double(1 + s.ate(6))};
            // Lines are drawn before the header so it can carry the total: quantities 1..6 at the
            // product price, e.g. 3 × 450.25 adds 1350.75. There is no discount, so vlValor and
            // vlvalorProd are equal.
            total += l.qtd * precos[std::size_t(l.produto)];
            linhas.push_back(l);
        }
        lancto.t(numeroVenda)
            .i(cd)
            .t(st)
            .t(data)
            .t(data)
            .f(total)
            .f(total)
            .i(1 + s.ate(vendedores))
            .t(modelo)
            .executa();
        int numeroItem = 0;
        // Items repeat the header's number, customer and status, and all three unit price columns
        // take the product price.
        for (const Linha &l : linhas) {
            const double preco = precos[std::size_t(l.produto)];
            item.t(numeroVenda)
                .i(cd)
                .t(st)
                .i(++cdItem)
                .i(l.produto)
                .i(++numeroItem)
                .f(l.qtd)
                .f(preco)
                .f(preco)
                .f(preco)
                .executa();
        }
    }
}

} // namespace

// Appends two check digits, each from the sum of digits times weights that fall to 2 at the last
// digit, mod 11, with remainders 0 and 1 giving 0. "000000001" gives sum 2, remainder 2, digit 9;
// then "0000000019" gives 1 × 3 + 9 × 2 = 21, remainder 10, digit 1, so "00000000191". The input
// must hold digits only, since digitValue() of any other character is -1.
QString digitosCpf(const QString &base9)
{
    QString d = base9;
    for (int rodada = 0; rodada < 2; ++rodada) {
        int soma = 0;
        const int n = int(d.size());
        for (int i = 0; i < n; ++i)
            soma += d.at(i).digitValue() * (n + 1 - i);
        const int r = soma % 11;
        d += QChar(u'0' + (r < 2 ? 0 : 11 - r));
    }
    return d;
}

// Same scheme as digitosCpf except for the weights. "000000000001" gives 1 × 2 = 2 and digit 9;
// "0000000000019" gives 9 × 2 + 1 × 3 = 21, remainder 10 and digit 1, so "00000000000191".
QString digitosCnpj(const QString &base12)
{
    QString d = base12;
    for (int rodada = 0; rodada < 2; ++rodada) {
        int soma = 0;
        const int n = int(d.size());
        // Weights run 2..9 from the right, starting again after 9.
        for (int i = 0; i < n; ++i)
            soma += d.at(n - 1 - i).digitValue() * (2 + i % 8);
        const int r = soma % 11;
        d += QChar(u'0' + (r < 2 ? 0 : 11 - r));
    }
    return d;
}

// Unlike lojaDemo and geraLoja, refuses an existing path instead of deleting it, and writes only
// the configuration row and Sequencial, with no users.
void criaLoja(const QString &path)
{
    if (QFileInfo::exists(path))
        throw std::runtime_error(
            QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(path).toStdString());
    data::Connection c;
    c.createStore(path);
    data::TransactionGuard t(c);
    data::createSchema(c);
    configuracaoPadrao(c, "LOJA");
    insere(c, "Sequencial", {{"cdCodigo", 1}, {"nrGarantia", QVariant()}, {"dsAtivo", texto("S")}});
    t.commit();
}

// Deletes any previous store at path, companion files included, then writes the demonstration
// contents in one transaction.
void lojaDemo(const QString &path)
{
    removeArquivos(path);
    data::Connection c;
    c.createStore(path);
    data::TransactionGuard t(c);
    data::createSchema(c);
    gravaDemo(c);
    t.commit();
}

// Negative counts are refused before any existing file is deleted.
void geraLoja(const QString &path, int produtos, int clientes, int vendas, std::uint64_t semente)
{
    if (produtos < 0 || clientes < 0 || vendas < 0)
        throw std::runtime_error("As quantidades não podem ser negativas.");
    removeArquivos(path);
    data::Connection c;
    c.createStore(path);
    data::TransactionGuard t(c);
    data::createSchema(c);
    // The bulk load works on the raw SQLite handle, so a connection without one is refused before
    // any row is written.
    auto *db = static_cast<sqlite3 *>(c.sqliteHandle());
    if (!db)
        throw data::DbError(QStringLiteral("A loja gerada precisa do banco embutido."));
    // gravaGerada, gravaMovimentosGerados and gravaUsuarios all add their rows to the one
    // transaction committed below.
    gravaGerada(db, produtos, clientes, vendas, semente);
    gravaMovimentosGerados(db, semente);
    gravaUsuarios(c);
    t.commit();
    // ANALYZE runs after the commit, so its statistics cover the finished tables.
    executaDireto(db, "ANALYZE");
}

} // namespace trevalia::loja
