#pragma once

#include <QString>
#include <array>

namespace trevalia {

// An 8-bit text of fixed maximum width, as the session keeps its values: longer texts are cut.
template <int N> class TextoFixo
{
public:
    TextoFixo() = default;
    TextoFixo(const QString &s) : m_texto(s.left(N)) {}
    TextoFixo &operator=(const QString &s)
    {
        m_texto = s.left(N);
        return *this;
    }
    operator const QString &() const { return m_texto; }
    const QString &texto() const { return m_texto; }
    bool isEmpty() const { return m_texto.isEmpty(); }
    QString toUpper() const { return m_texto.toUpper(); }
    bool operator==(const QString &s) const { return m_texto == s; }
    static constexpr int largura = N;

private:
    QString m_texto;
};

// One row of the user's permission table: tag and the marks include, change, delete, view, print
// and settle.
struct LinhaPermissao
{
    QString tag, incluir, alterar, excluir, visualizar, imprimir, baixa;
};

constexpr int kLinhasPermissao = 600;

// Program-wide values filled at start-up and at login and read by every screen.
struct TSessao
{
    TextoFixo<5> vcdUsuario;
    TextoFixo<1> vTurno;
    TextoFixo<10> vDataServidor; // dd/mm/yyyy
    TextoFixo<10> vHoraServidor; // hh:mm:ss
    TextoFixo<60> vEndereco;
    TextoFixo<1> vBloqEstqNegativo;
    double vPorcDesconto = 0;
    TextoFixo<50> vInstalacao;
    TextoFixo<2> vImpressaoNormal;
    TextoFixo<2> vImpressaoTexto;
    TextoFixo<40> vNomeEmpresa;
    TextoFixo<50> vMatrizFilial;
    TextoFixo<1> vAtacadoVarejo{QStringLiteral("V")};
    std::array<LinhaPermissao, kLinhasPermissao> vPermissoes;
    TextoFixo<1> vMotivoLiberacao;
    QChar vRetornoConsulta;

    void limpaPermissoes() { vPermissoes.fill(LinhaPermissao{}); }
};

TSessao &Sessao();

} // namespace trevalia
