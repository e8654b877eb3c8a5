// Creation of the workstation window: connection, configuration, server clock and first lists;
// its activation and closing.
#include "common/Cifras.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/LinkDados.h"
#include "common/LogEventos.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "workstation/MoPreVenda.h"
#include "workstation/PreCarga.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace trevalia {

namespace {

// This connection-string template has empty password, user, catalog and data source. It is the
// starting text handed to PromptDataSource when no ConfSQL.ini exists.
const QString kModeloConexao = QStringLiteral(
    "Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;Initial Catalog=;"
    "Data Source=");

// Windows reads INI sections and keys without regard to letter case; so do we.
QString leIni(const QString &arquivo, const QString &secao, const QString &chave)
{
    // A missing file gives the same empty result as a missing section or key.
    if (!QFile::exists(arquivo))
        return QString();
    QSettings ini(arquivo, QSettings::IniFormat);
    // Groups and keys are scanned in stored order. The first key matching in the first matching
    // group wins; for example, section "bd", key "PATH" matches a request for BD/Path. A group
    // whose keys do not match is closed and the scan goes on.
    for (const QString &g : ini.childGroups()) {
        if (g.compare(secao, Qt::CaseInsensitive) != 0)
            continue;
        ini.beginGroup(g);
        for (const QString &k : ini.childKeys())
            if (k.compare(chave, Qt::CaseInsensitive) == 0)
                return ini.value(k).toString();
        ini.endGroup();
    }
    return QString();
}

} // namespace

// Membership is exact. Callers pass the upper-cased installation code so that a stored "marvi"
// also counts.
bool TFrmPrincipalPreVenda::instalacaoNumerada(const QString &instalacao)
{
    static const QStringList numeradas = {
        QStringLiteral("KORALINDA"), QStringLiteral("VEZOZAVIDIZIZA_"),
        QStringLiteral("VOVARUVUZEZ214"), QStringLiteral("MARVI")};
    return numeradas.contains(instalacao);
}

QString TFrmPrincipalPreVenda::tituloJanela() const
{
    const QString brancos(9, QLatin1Char(' '));
    return QStringLiteral("Devolução e Garantia  versão 2.1") + brancos +
           QStringLiteral("<<<  Velbrix Informática  (79) 3211-0000  >>>") + brancos +
           QStringLiteral("Compilação: ") + GetVersaoArq();
}

void TFrmPrincipalPreVenda::ConectaBanco()
{
    data::Connection &conexao = DModulo()->Conexao;
    const QString arquivo = QDir(pastaPrograma()).filePath(QStringLiteral("ConfSQL.ini"));
    QString cifrado;
    try {
        if (QFile::exists(arquivo)) {
            QSettings ini(arquivo, QSettings::IniFormat);
            // A file that QSettings cannot read goes to the message below instead of being read as
            // empty.
            if (ini.status() != QSettings::NoError)
                throw std::runtime_error("ini");
            cifrado = leIni(arquivo, QStringLiteral("BD"), QStringLiteral("Path"));
        } else {
            ShowMessage(QStringLiteral("Configure a Conexão com o Banco SQL Server"));
            conexao.setConnectionString(PromptDataSource(this, kModeloConexao));
            cifrado = Criptografa(QStringLiteral("C"), conexao.connectionString());
            QSettings ini(arquivo, QSettings::IniFormat);
            ini.setValue(QStringLiteral("BD/Path"), cifrado);
            ini.sync();
            if (ini.status() != QSettings::NoError)
                throw std::runtime_error("ini");
        }
    } catch (...) {
        ShowMessage(QStringLiteral("Erro ao carregar o arquivo de Inicialização. \n"
                                   "Entre em contato com o Suporte do Sistema!"));
    }

    // The connection is closed first so that the decrypted string replaces the one in use.
    try {
        conexao.close();
        conexao.setConnectionString(Criptografa(QStringLiteral("D"), cifrado));
        conexao.open();
    } catch (...) {
        ShowMessage(QStringLiteral("Não foi possível conectar com o banco de dados.\n"
                                   "   Entre em contato com o suporte do sistema"));
        // cria reads this flag right after ConectaBanco returns, to stop the rest of creation.
        m_conexaoFalhou = true;
        QApplication::quit();
        encerraSemPerguntar();
    }
}

void TFrmPrincipalPreVenda::AtualizaProcedureConsulta()
{
    DModulo()->Conexao.installProcedure(textoProcedureConsulta(), 60);
}

// cria returns false only when the connection failed. An error in the later steps is handled by
// protegido, and the window is still reported as created.
bool TFrmPrincipalPreVenda::cria()
{
    // 1. titles of the article-type summary
    sgConsultaTipoArtigo->setCells(0, 0, QStringLiteral("Código"));
    sgConsultaTipoArtigo->setCells(1, 0, QStringLiteral("Grupo"));
    sgConsultaTipoArtigo->setCells(2, 0, QStringLiteral("Quantidade"));
    sgConsultaTipoArtigo->setCells(3, 0, QStringLiteral("Valor Total"));

    ConectaBanco();
    if (m_conexaoFalhou)
        return false;
    protegido([this] { passosDeCriacao(); });
    return true;
}

void TFrmPrincipalPreVenda::passosDeCriacao()
{
    TSessao &s = Sessao();
    data::Connection &conexao = DModulo()->Conexao;

    AtualizaProcedureConsulta();
    setWindowTitle(tituloJanela());

    const QString velbrix = QDir(pastaPrograma()).filePath(QStringLiteral("Velbrix.ini"));
    // Velbrix.ini keys are read without letter case. The print quantity keeps only its first
    // character, so "12" becomes "1".
    vAutopecas = leIni(velbrix, QStringLiteral("Autopecas"), QStringLiteral("Flag"));
    vQtdPrint =
        leIni(velbrix, QStringLiteral("QTD_PRINT_PREVENDA"), QStringLiteral("Flag")).left(1);
    s.vMatrizFilial = leIni(velbrix, QStringLiteral("MATRIZFILIAL"), QStringLiteral("flag"));

    {
        data::Query q(conexao);
        q.setSql(QStringLiteral("Select * From Configuracao WITH (NOLOCK) "));
        // Only the first row of Configuracao is read.
        q.open();
        // Every column must exist, even those whose values change nothing here.
        q.asInteger(QStringLiteral("dsDiasAtrazo"));
        s.vPorcDesconto = q.asFloat(QStringLiteral("dsPorcDesconto"));
        s.vBloqEstqNegativo = q.asString(QStringLiteral("dsBloqEstqNegativo"));
        s.vEndereco = q.asString(QStringLiteral("dsEndereco"));
        q.asString(QStringLiteral("Campo_7"));
        q.asFloat(QStringLiteral("nrJurosDia"));
        for (const char *c :
             {"dsEscolheProduto", "dsMudaPreco", "ImpPreVenda", "dsSenha1", "dsBloqAtrazo"})
            q.asString(QLatin1String(c));
        vLimiteCredito = q.asFloat(QStringLiteral("nrLimiteCredito"));
        q.asString(QStringLiteral("dsChequeDev"));
        q.asString(QStringLiteral("dsBloqLimite"));
        // The installation code is kept as stored. The checks below compare it upper-cased.
        s.vInstalacao = q.asString(QStringLiteral("Campo_19"));
        s.vImpressaoNormal = q.asString(QStringLiteral("CAMPO_18"));
        s.vImpressaoTexto = q.asString(QStringLiteral("CAMPO_25"));
        s.vNomeEmpresa = q.asString(QStringLiteral("nmEmpresa"));
    }

    if (s.vInstalacao.toUpper() == QLatin1String("MARVI"))
        Consultartiposdosartigos1->setVisible(true);

    {
        // Style 103 gives dd/mm/yyyy, and style 8 gives hh:mi:ss. In CHAR(10) the eight-character
        // time is padded with two blanks, which is why it is trimmed before parsing. The local
        // clock is then set from the server.
        data::Query &q = DModulo()->ADOQuery1;
        q.setSql(QStringLiteral("Select CONVERT(CHAR(10),GETDATE(),103) as data"));
        q.open();
        s.vDataServidor = q.asString(QStringLiteral("data"));
        q.setSql(QStringLiteral("Select CONVERT(CHAR(10),GETDATE(),8) as data"));
        q.open();
        s.vHoraServidor = q.asString(QStringLiteral("data"));
        SystemDateTime(
            QDate::fromString(s.vDataServidor, QStringLiteral("dd/MM/yyyy")),
            QTime::fromString(s.vHoraServidor.texto().trimmed(), QStringLiteral("HH:mm:ss")));
    }

    const QStringList titulos = {QStringLiteral("Código"),  QStringLiteral("Descrição"),
                                 QStringLiteral("Qtd"),     QStringLiteral("P.Venda"),
                                 QStringLiteral("Total"),   QStringLiteral("Referência"),
                                 QStringLiteral("Ipi (%)"), QStringLiteral("Salvo")};
    for (int i = 0; i < titulos.size(); ++i)
        SgDados->setCells(i, 0, titulos.at(i));

    // The worker is built from this connection's string and the first people query, sqlPessoas(0).
    // CarregaClientes below runs whether or not the worker exists.
    if (m_usaPreCarga) {
        m_preCarga = new PreCarga(conexao.connectionString(), sqlPessoas(0), this);
        // The lists arrive by themselves after the login: a failure to read one again on this
        // connection reaches the error box.
        connect(m_preCarga, &PreCarga::concluida, this,
                [this] { protegido([this] { absorvePreCarga(); }); });
    }
    CarregaClientes();

    {
        // The %1 slot takes the active-only filter. The combo is filled from active sellers. The
        // query is then reopened without the filter and stays open holding all sellers.
        const QString vendedores = QStringLiteral(
            "Select UPPER(P.nmPessoa) as nmPessoa,P.cdPessoa From Pessoa P WITH "
            "(NOLOCK),Funcionario F WITH (NOLOCK),Cargo C WITH (NOLOCK) Where P.cdPessoa = "
            "F.cdPessoa and F.cdCargo = C.cdCargo and P.ser = 'U'%1 Order By P.nmPessoa");
        ADOQryVendedores = std::make_unique<data::Query>(conexao);
        ADOQryVendedores->setSql(vendedores.arg(QStringLiteral(" and P.dsAtivo = 'S'")));
        PreencheLista(*ADOQryVendedores, CbxNome);
        ADOQryVendedores->setSql(vendedores.arg(QString()));
        ADOQryVendedores->open();
    }

    pintaSomenteLeitura(EdtDesconto, true);
    pintaSomenteLeitura(EdtSubTotal, true);
    ProcessaMsg();

    CarregaProdutos();
    for (QLineEdit *e : {EdtQtd, EdtIpi, EdtPreco, EdtDesconto, EdtDescUnit})
        e->setText(QStringLiteral("0,00"));

    s.vAtacadoVarejo = QStringLiteral("V");
    CbxCliente->setCurrentIndex(-1);
    CbxCliente->setEditText(QString());
    EdtCdCliente->clear();
    PesquisaProdutos();
    vUf = QStringLiteral("SE");

    // The Sequencial column is ensured before the numbered installations read nrGarantia from it.
    conexao.ensureSequencialColumn();

    // The next number is nrGarantia plus one, and a null counts as 0. It is padded to six digits,
    // so a stored 41 shows "000042". Only the first row is read.
    if (instalacaoNumerada(s.vInstalacao.toUpper())) {
        BtnLocalizar->setVisible(true);
        data::Query q(conexao);
        q.setSql(QStringLiteral("Select DISTINCT (isnull(nrGarantia,0) + 1) as Lancto From "
                                "Sequencial Where cdCodigo = 1"));
        q.open();
        EdtLancto->setText(QStringLiteral("%1").arg(q.asInteger(QStringLiteral("Lancto")), 6, 10,
                                                    QLatin1Char('0')));
        EdtOperador->setText(s.vcdUsuario);
        Label29->setText(QStringLiteral("Operador"));
        pintaSomenteLeitura(EdtLancto, true);
        QCoreApplication::processEvents();
    }

    // Both date fields start at the server's date, not the workstation's.
    const QDate hoje = QDate::fromString(s.vDataServidor, QStringLiteral("dd/MM/yyyy"));
    DtLancto->setDate(hoje);
    DTEntrada->setDate(hoje);
}

// m_preCarga is cleared before waiting, so a second call returns at once. deleteLater defers
// deletion, so the worker's lists are still read below. When no product list came, it is read
// again on the main connection.
void TFrmPrincipalPreVenda::absorvePreCarga()
{
    if (!m_preCarga)
        return;
    PreCarga *carga = m_preCarga;
    m_preCarga = nullptr;
    carga->aguarda();
    carga->deleteLater();
    std::shared_ptr<ListaProdutos> produtos = carga->produtos;
    m_produtos = produtos ? std::move(produtos) : leListaProdutos(DModulo()->Conexao);
    // The people list serves the fill waiting for it, and no later one.
    if (m_pessoasPendentes) {
        m_pessoasPendentes = false;
        poeListaChegada(carga->pessoas, carga->sqlPessoas());
    }
}

// Waiting is the same as absorbing; a call after absorption does nothing.
void TFrmPrincipalPreVenda::aguardaPreCarga()
{
    absorvePreCarga();
}

// RgOpcoesClick runs on the first show only; later shows skip it.
void TFrmPrincipalPreVenda::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_mostrada) {
        m_mostrada = true;
        RgOpcoesClick();
    }
}

// When vRetornoConsulta is 'N', activation changes nothing. Otherwise both dates return to the
// server date, and the number field takes focus once the login exists.
void TFrmPrincipalPreVenda::FormActivate()
{
    const TSessao &s = Sessao();
    if (s.vRetornoConsulta == QLatin1Char('N'))
        return;
    const QDate hoje = QDate::fromString(s.vDataServidor, QStringLiteral("dd/MM/yyyy"));
    DtLancto->setDate(hoje);
    DTEntrada->setDate(hoje);
    if (m_loginCriado) {
        EdtLancto->setFocus();
        ProcessaMsg();
    }
}

// The flag lets closeEvent accept without asking.
void TFrmPrincipalPreVenda::encerraSemPerguntar()
{
    m_sairSemPerguntar = true;
    close();
}

// Refusing the question ignores the event and keeps the window open. On acceptance, the thread
// connection is cancelled when the data module exists, and the application quits.
void TFrmPrincipalPreVenda::closeEvent(QCloseEvent *event)
{
    if (!m_sairSemPerguntar &&
        MessageBox(QStringLiteral("Tem certeza que deseja sair deste sistema?"),
                   QStringLiteral("Confirmação"), TipoMensagem::Aviso,
                   Botoes::SimNao) != Resposta::Sim) {
        event->ignore();
        return;
    }
    if (DModulo())
        DModulo()->ConexaoThread.cancel();
    event->accept();
    QApplication::quit();
}

// The question is asked here, so closing goes through encerraSemPerguntar and is not asked twice.
// On refusal, the search text is selected and focused.
void TFrmPrincipalPreVenda::BtnSairClick()
{
    if (Confirma(QStringLiteral("Tem certeza que deseja sair deste sistema?"))) {
        encerraSemPerguntar();
        return;
    }
    EdtConsulta->selectAll();
    EdtConsulta->setFocus();
}

} // namespace trevalia
