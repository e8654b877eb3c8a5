// A new customer typed at the real window: Novo, the required fields by keyboard, Salvar; the
// customer is then found in the list by its name and, shown from there, is the one deleted.
#include "Programa.h"
#include "common/uFuncoesPadrao.h"

using namespace janelas;

namespace {
const QString kCadastro = QStringLiteral("FrmCdCliente");
const QString kConta = QStringLiteral("select count(*) from Pessoa P inner join Cliente C on "
                                      "C.cdPessoa = P.cdPessoa inner join Endereco E on "
                                      "E.cdPessoa = P.cdPessoa where P.nmPessoa = 'CLIENTE "
                                      "TECLADO' and E.dsUf = 'SE' and E.cdMunicipio = 2800308");

// Tab until the register's field has the focus; each press must move it.
bool ateCampo(Programa &p, const QString &campo, int maximo)
{
    const QString alvo = kCadastro + QLatin1Char(' ') + campo;
    for (int i = 0; i < maximo; ++i) {
        if (p.focoAtual() == alvo)
            return true;
        const qsizetype antes = p.linhasDeFoco().size();
        p.tecla(QStringLiteral("Tab"));
        if (!p.espera([&] { return p.linhasDeFoco().size() > antes; },
                      QStringLiteral("o foco sair de %1 com Tab").arg(p.focoAtual())))
            return false;
    }
    return p.focoAtual() == alvo;
}
} // namespace

class TstNovoCliente : public Cenario
{
    Q_OBJECT

private Q_SLOTS:
    void createByKeyboardAndFindInTheList()
    {
        Programa &p = novo();
        p.inicia();
        ESPERA(p, p.entra(QStringLiteral("ADMIN"), QStringLiteral("1234")));
        p.tecla(QStringLiteral("ctrl+F10"));
        ESPERA(p, p.janela(kCadastro, QStringLiteral("Cadastro de Clientes")));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtConsulta")));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("DBGrid1")));
        p.tecla(QStringLiteral("alt+d"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtNome")));
        // A button's mnemonic clicks a moment later: with the focus away from the name, Novo
        // putting it back there says it has run.
        p.tecla(QStringLiteral("Tab"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("Opcao0")));
        p.tecla(QStringLiteral("alt+n"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtNome")));
        p.digita(QStringLiteral("CLIENTE TECLADO"));
        // One Tab leaves the date, as it leaves any field.
        ESPERA(p, ateCampo(p, QStringLiteral("DtCadastro"), 10));
        p.tecla(QStringLiteral("Tab"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtLimite")));
        // A CEP cut short is refused on leaving; back in the field, what is typed replaces it.
        ESPERA(p, ateCampo(p, QStringLiteral("EdtCep"), 15));
        p.digita(QStringLiteral("49040"));
        p.tecla(QStringLiteral("Tab"));
        ESPERA(p, p.caixa(QStringLiteral("Erro"))); // CEP inválido, favor preencher corretamente.
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtCep")));
        p.digita(QStringLiteral("49040000"));
        ESPERA(p, ateCampo(p, QStringLiteral("CbxEstado"), 20));
        p.digita(QStringLiteral("SE"));
        p.tecla(QStringLiteral("Tab"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("CbxCidade")));
        p.digita(QStringLiteral("ARACAJU"));
        ESPERA(p, ateCampo(p, QStringLiteral("CbxVendedor"), 15));
        p.tecla(QStringLiteral("Down"));
        p.tecla(QStringLiteral("alt+s"));
        ESPERA(p, p.caixa(QStringLiteral("Informação")));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.contagem(kConta, 1));
        QCOMPARE(trevalia::SoNumeros(
                     p.linha("select E.dsCep from Pessoa P inner join Endereco E on "
                             "E.cdPessoa = P.cdPessoa where P.nmPessoa = 'CLIENTE TECLADO'")
                         .value(0)
                         .toString()),
                 QStringLiteral("49040000"));

        // The list by the new name; its row shown on the data page is the one deleted.
        p.tecla(QStringLiteral("alt+l"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtConsulta")));
        p.digita(QStringLiteral("CLIENTE TECLADO"));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("DBGrid1")));
        p.tecla(QStringLiteral("alt+d"));
        ESPERA(p, p.foco(kCadastro, QStringLiteral("EdtNome")));
        p.tecla(QStringLiteral("alt+e"));
        ESPERA(p, p.caixa(QStringLiteral("Confirmação")));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.caixa(QStringLiteral("Informação")));
        p.tecla(QStringLiteral("Return"));
        ESPERA(p, p.contagem(kConta, 0));
    }
};

QTEST_GUILESS_MAIN(TstNovoCliente)
#include "tst_novocliente.moc"
