// Loading the document under return: the sale, its customer and seller, or the movement to change.
#include "common/AoSair.h"
#include "common/DataModulo.h"
#include "common/Dialogos.h"
#include "common/ErroPadrao.h"
#include "common/Sessao.h"
#include "common/Teclado.h"
#include "common/uFuncoesPadrao.h"
#include "workstation/FormSelecionaVenda.h"
#include "workstation/MoPreVenda.h"
#include "workstation/PreCarga.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QSignalBlocker>
#include <functional>

namespace trevalia {

namespace {

const QString kClientes = QStringLiteral(
    "select P.nmPessoa,P.cdPessoa,E.nmLogradouro,E.dsUf FROM P_Fisica T WITH (NOLOCK) INNER JOIN "
    "Endereco E WITH (NOLOCK) ON T.cdPessoa = E.cdPessoa INNER JOIN Pessoa P WITH (NOLOCK) ON "
    "T.cdPessoa = P.cdPessoa AND E.cdPessoa = P.cdPessoa Where P.ser in ('C','I') and P.dsAtivo = "
    "'S' union SELECT P.nmPessoa,P.cdPessoa,E.nmLogradouro,E.dsUf FROM P_Juridica T WITH (NOLOCK) "
    "INNER JOIN Endereco E WITH (NOLOCK) ON T.cdPessoa = E.cdPessoa INNER JOIN Pessoa P WITH "
    "(NOLOCK) ON T.cdPessoa = P.cdPessoa AND E.cdPessoa = P.cdPessoa Where P.ser in ('C','I') and "
    "P.dsAtivo = 'S' Order By P.nmPessoa");
const QString kClientesGarantia = QStringLiteral(
    "Select P.nmPessoa,P.cdPessoa,E.nmLogradouro,E.dsUf FROM P_Fisica T WITH (NOLOCK) INNER JOIN "
    "Endereco E WITH (NOLOCK) ON T.cdPessoa = E.cdPessoa INNER JOIN Pessoa P WITH (NOLOCK) ON "
    "T.cdPessoa = P.cdPessoa AND E.cdPessoa = P.cdPessoa Where P.ser in ('C','I') and P.dsAtivo = "
    "'S' union SELECT P.nmPessoa,P.cdPessoa,E.nmLogradouro,E.dsUf FROM P_Juridica as T INNER JOIN "
    "Endereco as E ON T.cdPessoa = E.cdPessoa INNER JOIN Pessoa as P ON T.cdPessoa = P.cdPessoa "
    "AND E.cdPessoa = P.cdPessoa Where P.ser in ('C','I') and P.dsAtivo = 'S' Order By "
    "P.nmPessoa");
const QString kFornecedoresGarantia = QStringLiteral(
    "SELECT P.nmPessoa,P.cdPessoa,E.nmLogradouro,E.dsUf FROM Fornecedor T WITH (NOLOCK) INNER "
    "JOIN Endereco E WITH (NOLOCK) ON T.cdPessoa = E.cdPessoa INNER JOIN Pessoa P WITH (NOLOCK) "
    "ON T.cdPessoa = P.cdPessoa AND E.cdPessoa = P.cdPessoa Where P.ser in ('F','I') and "
    "P.dsAtivo = 'S' and T.dsFlag is null union SELECT P.nmPessoa,P.cdPessoa,E.nmLogradouro,E.dsUf "
    "FROM P_Juridica T WITH (NOLOCK) INNER JOIN Endereco E WITH (NOLOCK) ON T.cdPessoa = "
    "E.cdPessoa INNER JOIN Pessoa P WITH (NOLOCK) ON T.cdPessoa = P.cdPessoa AND E.cdPessoa = "
    "P.cdPessoa Where P.ser = 'I' and P.dsAtivo = 'S' Order By P.nmPessoa");
const QString kClientesFornecedores = QStringLiteral(
    "select T.nmPessoa,T.cdPessoa,E.nmLogradouro,E.dsUf FROM Pessoa T WITH (NOLOCK) INNER JOIN "
    "Endereco E WITH (NOLOCK) ON T.cdPessoa = E.cdPessoa Where T.ser in ('C','F','I') and "
    "T.dsAtivo = 'S' Order By T.nmPessoa");
const QString kFornecedores = QStringLiteral(
    "SELECT P.nmPessoa,P.cdPessoa,E.nmLogradouro,E.dsUf FROM Fornecedor T WITH (NOLOCK) INNER "
    "JOIN Endereco E WITH (NOLOCK) ON T.cdPessoa = E.cdPessoa INNER JOIN Pessoa P WITH (NOLOCK) "
    "ON T.cdPessoa = P.cdPessoa AND E.cdPessoa = P.cdPessoa Where P.ser = 'F' and P.dsAtivo = 'S' "
    "union SELECT P.nmPessoa,P.cdPessoa,E.nmLogradouro,E.dsUf FROM P_Juridica T WITH (NOLOCK) "
    "INNER JOIN Endereco E WITH (NOLOCK) ON T.cdPessoa = E.cdPessoa INNER JOIN Pessoa P WITH "
    "(NOLOCK) ON T.cdPessoa = P.cdPessoa AND E.cdPessoa = P.cdPessoa Where P.ser = 'I' and "
    "P.dsAtivo = 'S' Order By P.nmPessoa");

QString formata2(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

double leNumero(const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

bool pergunta(const QString &texto)
{
    NaoProcessaMsg();
    const bool sim = Confirma(texto);
    ProcessaMsg();
    return sim;
}

void informa(const QString &texto)
{
    NaoProcessaMsg();
    Informa(texto);
    ProcessaMsg();
}

} // namespace

namespace {

// Tab (Enter-as-Tab arrives as one) out of the customer box first completes a typed fragment;
// so does Enter in the list of matches shown while typing, when no match is highlighted.
class TabNoCliente : public QObject
{
public:
    explicit TabNoCliente(TFrmPrincipalPreVenda *janela) : QObject(janela), m_janela(janela) {}

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        QAbstractItemView *lista = m_janela->CbxCliente->completer()->popup();
        if (obj == lista) {
            // While the list is up it gets the keys: Enter and Tab on no chosen row take the
            // typed text as the box itself would (a row chosen with the arrows is the list's).
            const bool tab = k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier;
            if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && !tab) ||
                lista->currentIndex().isValid())
                return false;
            bool fica = false;
            protegido([&] { fica = m_janela->completaCliente(); });
            if (!fica) {
                // One person meant (taken) or nobody: the key goes on as Tab would have.
                lista->hide();
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(m_janela->CbxCliente, &tab);
            }
            return true;
        }
        if (k->key() != Qt::Key_Tab || k->modifiers() != Qt::NoModifier)
            return false;
        bool fica = false;
        protegido([&] { fica = m_janela->completaCliente(); });
        return fica;
    }

private:
    TFrmPrincipalPreVenda *m_janela;
};

} // namespace

void TFrmPrincipalPreVenda::conectaDocumento()
{
    m_pessoas = new ListaPessoas(this);
    // One model reset fills the box, however many people the store has; the view and the size
    // policy keep the combo from measuring every name.
    CbxCliente->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbxCliente->setMinimumContentsLength(30);
    if (auto *lista = qobject_cast<QListView *>(CbxCliente->view()))
        lista->setUniformItemSizes(true);
    CbxCliente->setModel(m_pessoas);
    CbxCliente->setMaxVisibleItems(15);
    auto *completa = new QCompleter(m_pessoas, CbxCliente);
    completa->setCaseSensitivity(Qt::CaseInsensitive);
    completa->setCompletionMode(QCompleter::PopupCompletion);
    completa->setFilterMode(Qt::MatchStartsWith);
    completa->setMaxVisibleItems(15);
    if (auto *lista = qobject_cast<QListView *>(completa->popup()))
        lista->setUniformItemSizes(true);
    CbxCliente->setCompleter(completa);
    auto *tab = new TabNoCliente(this);
    CbxCliente->installEventFilter(tab);
    completa->popup()->installEventFilter(tab);
    CbxCliente->setCurrentIndex(-1);

    connect(CbxCliente, &QComboBox::editTextChanged, this,
            [this] { protegido([this] { CbxClienteChange(); }); });
    // A row chosen from the list is that person, even among people with the same name.
    connect(CbxCliente, &QComboBox::activated, this, [this](int linha) {
        if (linha >= 0 && linha < listaPessoas()->tamanho())
            escolhePessoa(linha);
    });
    new AoSair(CbxCliente, [this] { protegido([this] { CbxClienteExit(); }); });

    connect(CbxNome, &QComboBox::editTextChanged, this,
            [this] { protegido([this] { CbxNomeChange(); }); });
    new AoSair(EdtCdNome, [this] { protegido([this] { EdtCdNomeExit(); }); });
    // A read-only number is one the program put there (the next sequence number, or the one the
    // "..." button left after loading a sale): leaving it enters no document, so nothing is
    // looked up and nothing on screen is cleared.
    new AoSair(EdtLancto, [this] {
        if (!EdtLancto->isReadOnly())
            protegido([this] { EdtLanctoExit(); });
    });

    connect(BtnLocalizar, &QToolButton::clicked, this,
            [this] { protegido([this] { BtnLocalizarClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { protegido([this] { SpeedButton1Click(); }); });
    connect(SBF5, &QToolButton::clicked, this, [this] { protegido([this] { SBF5Click(); }); });
}

// ------------------------------------------------------------------ people chooser

QString TFrmPrincipalPreVenda::sqlPessoas(int operacao)
{
    switch (operacao) {
    case 0:
    case 1:
        return kClientes;
    case 2:
        return kClientesGarantia; // the answer "customers" to the question of Garantia S
    case 3:
    case 5:
        return kClientesFornecedores;
    default:
        return kFornecedores;
    }
}

void TFrmPrincipalPreVenda::CarregaClientes()
{
    const int op = RgOpcoes->ItemIndex();
    QString sql;
    switch (op) {
    case 2:
        if (pergunta(QStringLiteral("Clique \"Sim\" para filtrar por cliente ou \"Não\" para "
                                    "filtrar por fornecedor"))) {
            sql = kClientesGarantia;
        } else {
            sql = kFornecedoresGarantia;
            LblCliente->setText(QStringLiteral("Fornecedor"));
        }
        break;
    case 3:
    case 5:
        sql = kClientesFornecedores;
        LblCliente->setText(QStringLiteral("Cliente / Fornecedor"));
        break;
    case 4:
        sql = kFornecedores;
        LblCliente->setText(QStringLiteral("Fornecedor"));
        break;
    default:
        sql = kClientes;
        LblCliente->setText(QStringLiteral("Cliente"));
        break;
    }
    lePessoas(sql);
    if (op == 4)
        EdtLancto->setFocus();
}

void TFrmPrincipalPreVenda::renovaPessoas()
{
    // Still waiting for the start-up list: that reading is as fresh as any.
    if (!m_sqlPessoas.isEmpty() && !m_pessoasPendentes)
        lePessoas(m_sqlPessoas);
}

void TFrmPrincipalPreVenda::lePessoas(const QString &sql)
{
    m_sqlPessoas = sql;
    if (m_leituraPessoas) { // an earlier switch's list is of no use any more
        m_leituraPessoas->disconnect(this);
        m_leituraPessoas->interrompe();
        connect(m_leituraPessoas, &LeituraPessoas::concluida, m_leituraPessoas,
                &QObject::deleteLater);
        m_leituraPessoas = nullptr;
    }
    // At start-up the first list is being read beside the login; it is shown when it arrives,
    // and until then the box offers nobody (not the list of an operation left meanwhile).
    m_pessoasPendentes = m_preCarga && sql == m_preCarga->sqlPessoas();
    if (m_pessoasPendentes) {
        mostraListaPessoas(std::make_shared<const PessoasLidas>());
        return;
    }
    // Otherwise the list is read now. What it shows (who is active, names, the street that goes
    // on the vouchers) changes at any counter at any time, and nothing short of reading it tells
    // every such change: a list kept from an earlier switch would show a moved customer's old
    // street and still offer one deactivated since. Only the list read beside the login serves,
    // once, the fill that was waiting for it: that reading is the start-up's own.
    ListaPessoas::Linhas linhas;
    // Once the window is on screen the list is read beside it: a store's hundred thousand
    // customers take longer than a key press should.
    if (isVisible()) {
        m_leituraPessoas = new LeituraPessoas(DModulo()->Conexao.connectionString(), sql, this);
        LeituraPessoas *leitura = m_leituraPessoas;
        connect(leitura, &LeituraPessoas::concluida, this,
                [this, leitura] { protegido([&] { recebePessoas(leitura); }); });
        linhas = std::make_shared<const PessoasLidas>();
    } else {
        linhas = ListaPessoas::le(DModulo()->Conexao, sql);
    }
    mostraListaPessoas(linhas);
}

void TFrmPrincipalPreVenda::mostraListaPessoas(ListaPessoas::Linhas linhas)
{
    {
        const QSignalBlocker bloqueio(CbxCliente);
        if (m_pessoas->linhas() != linhas)
            m_pessoas->define(linhas);
        CbxCliente->setCurrentIndex(-1);
        CbxCliente->setEditText(QString());
    }
    EdtCdCliente->clear();
}

void TFrmPrincipalPreVenda::aguardaPessoas()
{
    if (m_pessoasPendentes)
        aguardaPreCarga();
    if (!m_leituraPessoas)
        return;
    m_leituraPessoas->aguarda();
    recebePessoas(m_leituraPessoas);
}

void TFrmPrincipalPreVenda::recebePessoas(LeituraPessoas *leitura)
{
    if (leitura != m_leituraPessoas)
        return; // already taken by a wait
    m_leituraPessoas = nullptr;
    leitura->aguarda();
    leitura->deleteLater();
    poeListaChegada(leitura->pessoas, leitura->sql());
}

void TFrmPrincipalPreVenda::poeListaChegada(ListaPessoas::Linhas linhas, const QString &sql)
{
    // A list the reader could not get is read here, where a failure reaches the error box.
    if (!linhas)
        linhas = ListaPessoas::le(DModulo()->Conexao, sql);
    // Whatever is typed in the box stays; nobody was chosen from it meanwhile, as every use of
    // the list waited for it.
    const QString texto = CbxCliente->currentText();
    const QSignalBlocker bloqueio(CbxCliente);
    m_pessoas->define(linhas);
    CbxCliente->setCurrentIndex(-1);
    CbxCliente->setEditText(texto);
}

void TFrmPrincipalPreVenda::defineTextoCliente(const QString &texto)
{
    const QSignalBlocker bloqueio(CbxCliente);
    CbxCliente->setCurrentIndex(-1);
    CbxCliente->setEditText(texto);
}

void TFrmPrincipalPreVenda::mostraPessoa(int linha)
{
    const PessoaDaLista &p = listaPessoas()->pessoa(linha);
    {
        const QSignalBlocker bloqueio(CbxCliente);
        CbxCliente->setCurrentIndex(linha);
        CbxCliente->setEditText(p.nome);
    }
    EdtEndereco->setText(p.rua);
}

void TFrmPrincipalPreVenda::escolhePessoa(int linha)
{
    const PessoaDaLista &p = listaPessoas()->pessoa(linha);
    EdtCdCliente->setText(p.codigo);
    EdtEndereco->setText(p.rua);
    vUf = p.uf.left(2);
}

void TFrmPrincipalPreVenda::CbxClienteChange()
{
    const QString texto = CbxCliente->currentText();
    const int atual = CbxCliente->currentIndex();
    // The row the box points at when it still shows that row's name keeps people with the same
    // name apart; otherwise the first person with the typed name.
    int linha = -1;
    if (atual >= 0 && atual < listaPessoas()->tamanho() &&
        listaPessoas()->pessoa(atual).nome == texto)
        linha = atual;
    else if (!texto.isEmpty())
        linha = listaPessoas()->linhaDoNome(texto);
    if (linha < 0) {
        // Never leave a code that does not belong to the name on screen.
        EdtCdCliente->clear();
        EdtEndereco->clear();
        return;
    }
    escolhePessoa(linha);
}

bool TFrmPrincipalPreVenda::completaCliente()
{
    const QString texto = CbxCliente->currentText().trimmed();
    if (texto.isEmpty() || !EdtCdCliente->text().trimmed().isEmpty())
        return false;
    const QList<int> linhas = listaPessoas()->linhasDoTexto(texto);
    if (linhas.size() == 1) {
        mostraPessoa(linhas.first());
        escolhePessoa(linhas.first());
        return false;
    }
    if (linhas.isEmpty())
        return false; // nobody by that name: posting will ask for the customer
    // The list of matches stays open with the first highlighted: Enter takes it, the arrows
    // choose another.
    QCompleter *completa = CbxCliente->completer();
    completa->setCompletionPrefix(texto);
    completa->complete();
    completa->popup()->setCurrentIndex(completa->completionModel()->index(0, 0));
    return true;
}

void TFrmPrincipalPreVenda::CbxClienteExit()
{
    if (!EdtCdCliente->text().trimmed().isEmpty())
        VerificaAtacado();
}

void TFrmPrincipalPreVenda::VerificaAtacado()
{
    data::Query q(DModulo()->Conexao);
    q.setSql(QStringLiteral("Select dsrestricao,dsmotivo,dsAtacado from cliente WITH (NOLOCK) "
                            "where cdPessoa = :CDCLIENTE"));
    q.setString(QStringLiteral("CDCLIENTE"), EdtCdCliente->text().trimmed());
    q.open();
    const bool atacado =
        !q.eof() && q.asString(QStringLiteral("dsAtacado")).toUpper() == QLatin1String("S");
    q.close();
    Sessao().vAtacadoVarejo = atacado ? QStringLiteral("A") : QStringLiteral("V");
    LblCliente->setText(atacado ? QStringLiteral("Cliente -> Atacado")
                                : QStringLiteral("Cliente -> Varejo"));
    PesquisaProdutos();
}

void TFrmPrincipalPreVenda::SpeedButton1Click()
{
    // A cancelled box answers its empty default, which no document or code matches.
    NaoProcessaMsg();
    const QString resposta = InputBox(
        QStringLiteral("Localizar cliente"),
        QStringLiteral("Entre com o número do CPF/CNPJ ou código do cliente para pesquisa!"),
        QString());
    ProcessaMsg();

    QString doc = resposta.left(20);
    for (const char *sinal : {".", ",", "-", "/", "\\"})
        doc = RemoveTexto(doc, QLatin1String(sinal));

    data::Query q(DModulo()->Conexao);
    QString naoAchou;
    const int n = int(doc.size());
    if (n == 11) {
        q.setSql(QStringLiteral("Select P.cdPessoa,nmPessoa,F.dsCPF From Pessoa P WITH "
                                "(NOLOCK),P_Fisica F WITH (NOLOCK) Where P.cdPessoa = F.cdPessoa "
                                "and F.dsCPF = :CPF and P.Ser = 'C'"));
        q.setString(QStringLiteral("CPF"), doc);
        naoAchou = QStringLiteral("CPF não encontrado... Tente novamente!");
    } else if (n == 14) {
        q.setSql(QStringLiteral("Select P.cdPessoa,nmPessoa,F.CGC From Pessoa P WITH "
                                "(NOLOCK),P_Juridica F WITH (NOLOCK) Where P.cdPessoa = "
                                "F.cdPessoa and F.CGC = :CNPJ and P.Ser = 'C'"));
        q.setString(QStringLiteral("CNPJ"), doc);
        naoAchou = QStringLiteral("CNPJ não encontrado... Tente novamente!");
    } else if (n >= 1 && n <= 5) {
        q.setSql(QStringLiteral("Select P.cdPessoa,nmPessoa From Pessoa P WITH (NOLOCK) Where "
                                "P.cdPessoa = :CODIGO and P.Ser = 'C'"));
        q.setString(QStringLiteral("CODIGO"), doc);
        naoAchou = QStringLiteral("Código não encontrado... Tente novamente!");
    } else {
        informa(QStringLiteral("Cliente não encontrado... Tente novamente!"));
        return;
    }
    q.open();
    if (q.eof()) {
        informa(naoAchou);
        return;
    }
    const QString codigo = q.asString(QStringLiteral("cdPessoa"));
    const QString nome = q.asString(QStringLiteral("nmPessoa"));
    q.close();
    EdtCdCliente->setText(codigo);
    // Shown as that very row of the list when it is there, so the street and state follow and a
    // namesake's code never replaces the one found.
    const int linha = listaPessoas()->linhaDoCodigo(codigo);
    if (linha >= 0) {
        mostraPessoa(linha);
        vUf = listaPessoas()->pessoa(linha).uf.left(2);
    } else {
        defineTextoCliente(nome);
    }
}

// ------------------------------------------------------------------ seller chooser

void TFrmPrincipalPreVenda::CbxNomeChange()
{
    const QString texto = CbxNome->currentText();
    if (texto.isEmpty() || !ADOQryVendedores || !ADOQryVendedores->isOpen()) {
        EdtCdNome->clear();
        return;
    }
    if (ADOQryVendedores->locate(QStringLiteral("nmPessoa"), texto))
        EdtCdNome->setText(ADOQryVendedores->asString(QStringLiteral("cdPessoa")));
    else
        EdtCdNome->clear();
}

void TFrmPrincipalPreVenda::mostraVendedor(const QString &nome)
{
    const QSignalBlocker bloqueio(CbxNome);
    CbxNome->setCurrentIndex(CbxNome->findText(nome));
    CbxNome->setEditText(nome);
}

void TFrmPrincipalPreVenda::EdtCdNomeExit()
{
    const QString codigo = EdtCdNome->text().trimmed();
    if (codigo.isEmpty()) {
        mostraVendedor(QString());
        return;
    }
    // The look-up stays open for the next seller: closing it on a miss, as it once was, made
    // every later look-up fail until "&Atualiza".
    if (ADOQryVendedores && !ADOQryVendedores->isOpen())
        ADOQryVendedores->open();
    bool numero = false;
    const qint64 cd = codigo.toLongLong(&numero);
    if (ADOQryVendedores && numero && ADOQryVendedores->locate(QStringLiteral("cdPessoa"), cd)) {
        mostraVendedor(ADOQryVendedores->asString(QStringLiteral("nmPessoa")));
        return;
    }
    mostraVendedor(QString());
    NaoProcessaMsg();
    ShowMessage(QStringLiteral("Vendedor não encontrado!"));
    ProcessaMsg();
    EdtCdNome->setFocus();
}

void TFrmPrincipalPreVenda::SBF5Click()
{
    CarregaClientes();
    data::Connection &conexao = DModulo()->Conexao;
    {
        data::Query q(conexao);
        q.setSql(QStringLiteral(
            "Select P.nmPessoa,P.cdPessoa From Pessoa P WITH (NOLOCK),Funcionario F WITH "
            "(NOLOCK),Cargo C WITH (NOLOCK) Where P.cdPessoa = F.cdPessoa and F.cdCargo = "
            "C.cdCargo and P.ser = 'U' and P.dsAtivo = 'S' and C.nmCargo = 'Vendedor' Order By "
            "P.nmPessoa"));
        const QSignalBlocker bloqueio(CbxNome);
        PreencheLista(q, CbxNome);
    }
    if (!ADOQryVendedores)
        ADOQryVendedores = std::make_unique<data::Query>(conexao);
    ADOQryVendedores->setSql(QStringLiteral(
        "Select P.nmPessoa, P.cdPessoa From Pessoa P WITH (NOLOCK),Funcionario F WITH "
        "(NOLOCK),Cargo C WITH (NOLOCK) Where P.cdPessoa = F.cdPessoa and F.cdCargo = C.cdCargo "
        "and P.ser = 'U' and C.nmCargo = 'Vendedor' Order By P.nmPessoa"));
    ADOQryVendedores->open();
    EdtLancto->setFocus();
}

// ------------------------------------------------------------------ the document number

void TFrmPrincipalPreVenda::EdtLanctoExit()
{
    vNumeroVenda.clear();
    vLancamento.clear(); // the items of a movement loaded for a change go with the grid
    LimpaItens();
    for (QLineEdit *e : {EdtSubTotal, EdtDesconto, EdtTotal, edtQtdTotal, EdtQtd})
        e->setText(QStringLiteral("0,00"));
    vFiltroStatus.clear();
    if (EdtLancto->text().trimmed().isEmpty())
        return;

    const int op = RgOpcoes->ItemIndex();
    if (op == 0 || op == 1) {
        carregaVenda();
    } else if (op >= 2 && op <= 4) {
        data::Query q(DModulo()->Conexao);
        q.setSql(QStringLiteral(
            "select * from lancto WITH (NOLOCK) where dslancamento = :DSLANCAMENTO and"));
        q.add(op == 2   ? QStringLiteral("dsStatus = 'K'")
              : op == 3 ? QStringLiteral("dsStatus = 'H'")
                        : QStringLiteral("dsStatus = 'M'"));
        q.setString(QStringLiteral("DSLANCAMENTO"), EdtLancto->text());
        q.open();
        const bool usado = !q.eof();
        q.close();
        if (usado) {
            informa(QStringLiteral("Já existe um lançamento com este número!"));
            CbxCliente->setFocus();
        }
    } else if (op == 5) {
        carregaAlteracao();
    }
}

void TFrmPrincipalPreVenda::carregaVenda()
{
    const QString numero = EdtLancto->text().trimmed();
    EdtCdCliente->clear();
    defineTextoCliente(QString());
    EdtEndereco->clear();
    EdtTipoVenda->clear();
    vUf.clear();

    data::Query q(DModulo()->Conexao);
    bool escolhida = false; // a sale picked in the selection dialog
    for (;;) {
        q.setSql(QStringLiteral(
            "Select cdPessoa, cdComissao, dsStatus, case when dsstatus = 'E' then 'NFe' when "
            "(dsstatus = 'X' and dsModelo = '55') then 'NFe' when (dsstatus = 'X' and dsModelo = "
            "'65') then 'NFCe' when dsstatus = 'F' then 'Pedido' else 'Outros' end as descStatus "
            "from lancto with(nolock) Where (dsstatus in ('E','F','X')) and dslancamento = "
            ":LANCAMENTO"));
        const QString cliente = EdtCdCliente->text().trimmed();
        if (!cliente.isEmpty())
            q.add(QStringLiteral("and cdPessoa = :cdPessoa"));
        if (!vFiltroStatus.trimmed().isEmpty())
            q.add(QStringLiteral("and dsStatus = :dsStatus"));
        q.add(QStringLiteral("Order by dtEmissao desc"));
        q.setString(QStringLiteral("LANCAMENTO"), numero);
        if (!cliente.isEmpty())
            q.setString(QStringLiteral("cdPessoa"), cliente);
        if (!vFiltroStatus.trimmed().isEmpty())
            q.setString(QStringLiteral("dsStatus"), vFiltroStatus);
        q.open();

        if (q.eof()) {
            informa(QStringLiteral("Não existe lançamento de venda com este número!"));
            EdtLancto->clear();
            EdtLancto->setFocus();
            return;
        }
        // After a choice the person and status identify one sale; should the store still hold
        // two under that key, the latest is taken rather than asking again forever.
        if (q.recordCount() >= 2 && !escolhida) {
            QString tipo, status, pessoa, selecionado;
            TFrmSelecionaVenda dialogo(this, numero, tipo, status, pessoa, selecionado);
            NaoProcessaMsg();
            const int resultado = dialogo.ShowModal();
            ProcessaMsg();
            if (!pessoa.isEmpty()) {
                EdtCdCliente->setText(pessoa);
                if (resultado != TFrmSelecionaVenda::mrCancel) {
                    vFiltroStatus = status;
                    escolhida = true;
                    continue;
                }
            }
            PesquisaProdutos();
            return;
        }
        break;
    }

    const QString cdPessoa = q.asString(QStringLiteral("cdPessoa"));
    EdtCdCliente->setText(cdPessoa);
    EdtTipoVenda->setText(q.asString(QStringLiteral("descStatus")));
    const int linha = listaPessoas()->linhaDoCodigo(cdPessoa);
    if (linha >= 0) {
        mostraPessoa(linha);
        vUf = listaPessoas()->pessoa(linha).uf.left(2);
    } else {
        EdtCdCliente->clear();
    }
    const QString comissao = q.asString(QStringLiteral("cdComissao"));
    const QString status = q.asString(QStringLiteral("dsStatus"));
    q.close();
    EdtCdNome->setText(comissao);
    EdtCdNomeExit();
    EdtCdNome->setEnabled(false);
    CbxNome->setEnabled(false);
    pintaSomenteLeitura(EdtCdNome, true);
    pintaSomenteLeitura(CbxNome, true);
    vFiltroStatus = status;

    // Earlier returns and incoming warranties of this sale to this customer: the return's own
    // number gets a suffix per earlier one, up to three.
    const QString n = SoNumeros(EdtLancto->text()).trimmed();
    q.setSql(QStringLiteral(
        "select cdComissao from lancto with(nolock) where (dsstatus in ('Q','G')) and "
        "((dslancamento = :LANCAMENTO) or (dslancamento = :LANCAMENTO1) or (dslancamento = "
        ":LANCAMENTO2) or (dslancamento = :LANCAMENTO3)) and cdPessoa = :PESSOA"));
    q.setString(QStringLiteral("LANCAMENTO"), n);
    q.setString(QStringLiteral("LANCAMENTO1"), n + QLatin1Char('.'));
    q.setString(QStringLiteral("LANCAMENTO2"), n + QLatin1Char(':'));
    q.setString(QStringLiteral("LANCAMENTO3"), n + QLatin1Char(';'));
    q.setString(QStringLiteral("PESSOA"), EdtCdCliente->text().trimmed());
    q.open();
    const int anteriores = q.recordCount();
    q.close();
    static const QString sufixos[] = {QString(), QStringLiteral("."), QStringLiteral(":"),
                                      QStringLiteral(";")};
    if (anteriores >= 1 && anteriores <= 3)
        EdtLancto->setText(EdtLancto->text() + sufixos[anteriores]);

    PesquisaProdutos();
    // The sale is in: the customer and the seller came with it, so the next thing to type is
    // the item to return.
    EdtConsulta->setFocus();
}

void TFrmPrincipalPreVenda::carregaAlteracao()
{
    data::Connection &conexao = DModulo()->Conexao;
    vStatus.clear();
    vLancamento.clear();
    const bool outras = pergunta(QStringLiteral("Clique \"Sim\" para outras opções ou \"Não\" "
                                                "para filtrar devolução de clientes!"));
    const QString numero = EdtLancto->text();
    const QString cliente = EdtCdCliente->text().trimmed();

    data::Query q(conexao);
    q.setSql(QStringLiteral("select * From lancto WITH (NOLOCK) where dslancamento = "
                            ":DSLANCAMENTO and dsStatus in ('G','K','Q','H')"));
    q.setString(QStringLiteral("DSLANCAMENTO"), numero);
    q.open();
    if (q.recordCount() > 1 && cliente.isEmpty()) {
        q.close();
        informa(QStringLiteral("Existe mais de um lançamento com esse número. Selecione o nome do "
                               "fornecedor/cliente desejado!"));
        EdtLancto->clear();
        CbxCliente->setFocus();
        return;
    }

    q.setSql(QStringLiteral(
        "Select P.nmProduto,P.dsUnidade,P.cdFabricante,P.dsReferencia,L.cdPessoa,I.cdProduto, "
        "I.cdIteLcto,L.cdPessoa,I.nrQtd,I.vlUnitario,I.nrAliquotaIpi,L.vlValor,L.dsOBS,L.dsCfop,"
        "L.dtEmissao,L.Dt_Efefiva_E_S,L.dsObs,L.cdComissao,L.dsStatus From Produto P WITH "
        "(NOLOCK),IteLcto I WITH (NOLOCK),Lancto L WITH (NOLOCK)"));
    q.add(outras ? QStringLiteral("Where L.dsStatus in ('K','Q','H','M')")
                 : QStringLiteral("Where L.dsStatus = 'G'"));
    q.add(QStringLiteral("and L.dsLancamento = I.dsLancamento and L.cdPessoa = I.cdPessoa and "
                         "I.cdProduto"));
    q.add(
        QStringLiteral("= P.cdProduto and L.dsStatus = I.dsStatus and L.dscancelado is null and"));
    q.add(QStringLiteral("I.dsLancamento = :dsLancamento"));
    if (!cliente.isEmpty())
        q.add(QStringLiteral("and L.cdPessoa = :CDPESSOA"));
    q.setString(QStringLiteral("dsLancamento"), numero);
    if (!cliente.isEmpty())
        q.setString(QStringLiteral("CDPESSOA"), cliente);
    q.open();
    if (q.eof()) {
        q.close();
        informa(QStringLiteral("Garantia / Devolução não encontrada!"));
        EdtLancto->clear();
        EdtLancto->setFocus();
        return;
    }

    vStatus = q.asString(QStringLiteral("dsStatus")).left(1);
    vcdPessoa = int(q.asInteger(QStringLiteral("cdPessoa")));
    vLancamento = numero;
    EdtObs->setText(q.asString(QStringLiteral("dsOBS")));
    if (vStatus == QLatin1String("G"))
        CkbCredito->setChecked(true);

    // The movement's person and seller are shown only when found by their own code; a person
    // no longer listed (inactive, without address) or a seller missing from the look-up leaves
    // both fields empty, and the user is told which code it was.
    QStringList faltando;
    const QString cdPessoa = q.asString(QStringLiteral("cdPessoa"));
    const int linha = listaPessoas()->linhaDoCodigo(cdPessoa);
    if (linha >= 0) {
        EdtCdCliente->setText(cdPessoa);
        mostraPessoa(linha);
        VerificaAtacado();
        EdtEndereco->setText(listaPessoas()->pessoa(linha).rua);
    } else {
        EdtCdCliente->clear();
        defineTextoCliente(QString());
        EdtEndereco->clear();
        faltando
            << QStringLiteral("Cliente / Fornecedor de código %1 não encontrado!").arg(cdPessoa);
    }
    const QString comissao = q.asString(QStringLiteral("cdComissao"));
    bool numeroVendedor = false;
    const qint64 cdVendedor = comissao.toLongLong(&numeroVendedor);
    if (ADOQryVendedores && !ADOQryVendedores->isOpen())
        ADOQryVendedores->open();
    if (ADOQryVendedores && numeroVendedor &&
        ADOQryVendedores->locate(QStringLiteral("cdPessoa"), cdVendedor)) {
        EdtCdNome->setText(comissao);
        mostraVendedor(ADOQryVendedores->asString(QStringLiteral("nmPessoa")));
    } else {
        EdtCdNome->clear();
        mostraVendedor(QString());
        if (!comissao.isEmpty())
            faltando << QStringLiteral("Vendedor de código %1 não encontrado!").arg(comissao);
    }
    DTEntrada->setDate(q.asDateTime(QStringLiteral("Dt_Efefiva_E_S")).date());
    DtLancto->setDate(q.asDateTime(QStringLiteral("dtEmissao")).date());

    for (QLineEdit *e : {EdtSubTotal, EdtDesconto, EdtTotal, edtQtdTotal, EdtQtd})
        e->setText(QStringLiteral("0,00"));
    SgDados->setRowCount(q.recordCount() + 1);
    int r = 1;
    for (q.first(); !q.eof(); q.next(), ++r) {
        const QString cdProduto = q.asString(QStringLiteral("cdProduto"));
        // The name the product list shows; a product missing from that list (no maker) still
        // has its own name.
        QString nome = nomeProduto(q.asInteger(QStringLiteral("cdProduto")));
        if (nome.isEmpty())
            nome = q.asString(QStringLiteral("nmProduto"));
        const double qtd = q.asFloat(QStringLiteral("nrQtd"));
        const double unitario = q.asFloat(QStringLiteral("vlUnitario"));
        SgDados->setCells(0, r, cdProduto);
        SgDados->setCells(1, r, nome);
        SgDados->setCells(2, r, formata2(qtd));
        SgDados->setCells(3, r, formata2(unitario));
        SgDados->setCells(4, r, formata2(qtd * unitario));
        SgDados->setCells(5, r, q.asString(QStringLiteral("dsReferencia")));
        SgDados->setCells(6, r, formata2(q.asFloat(QStringLiteral("nrAliquotaIpi"))));
        SgDados->setCells(7, r, QStringLiteral("Salvo"));
        EdtTotal->setText(formata2(leNumero(EdtTotal->text()) + leNumero(SgDados->Cells(4, r))));
    }
    q.close();
    EdtSubTotal->setText(EdtTotal->text());
    EdtConsulta->setFocus();
    for (const QString &m : faltando)
        informa(m);
}

void TFrmPrincipalPreVenda::BtnLocalizarClick()
{
    QString numero;
    NaoProcessaMsg();
    const bool ok = InputQuery(QStringLiteral("Localizar Lançamento"),
                               QStringLiteral("Digite o número do lançamento:"), numero);
    ProcessaMsg();
    // An empty or cancelled answer leaves the number and the loaded document as they were.
    if (!ok || numero.trimmed().isEmpty())
        return;
    EdtLancto->setText(numero.toUpper());
    EdtLanctoExit();
    const int op = RgOpcoes->ItemIndex();
    // A change rewrites the movement it loaded, under that movement's own number; only a new
    // movement takes the next one.
    if (op == 5 || !instalacaoNumerada(Sessao().vInstalacao.toUpper()))
        return;
    // The field is about to show the next sequence number; the sale's items, its returnable
    // quantities and its pre-sale still belong to the sale typed here, when one was loaded.
    if ((op == 0 || op == 1) && !vFiltroStatus.isEmpty())
        vNumeroVenda = numero.trimmed().toUpper();
    defineNumero(leProximoNumero(false));
}

} // namespace trevalia
