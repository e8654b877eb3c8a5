#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace trevalia {

// Every modal message and input box of the program goes through one service, so a test can
// answer them by script and see what was shown.
enum class TipoMensagem {
    Simples,     // plain box with the application's title (ShowMessage)
    Informacao,  // information icon
    Aviso,       // warning icon
    Erro,        // error icon
    Confirmacao, // question
};

enum class Botoes { Ok, SimNao, OkCancelar, SimNaoCancelar };
enum class Resposta { Ok, Sim, Nao, Cancelar };

struct MensagemMostrada
{
    TipoMensagem tipo;
    QString titulo;
    QString texto;
};

class ServicoDialogos
{
public:
    virtual ~ServicoDialogos() = default;
    virtual Resposta mensagem(TipoMensagem tipo, const QString &titulo, const QString &texto,
                              Botoes botoes) = 0;
    // Input box: returns false when cancelled; valor holds the start text and the answer.
    virtual bool pergunta(const QString &titulo, const QString &rotulo, QString &valor) = 0;
};

ServicoDialogos &dialogos();
// Replaces the service (tests); returns the previous one. nullptr restores the real boxes.
std::unique_ptr<ServicoDialogos> defineDialogos(std::unique_ptr<ServicoDialogos> servico);

// The boxes the screens call, named by what they show.
void ShowMessage(const QString &texto);
void Informa(const QString &texto);
void Avisa(const QString &texto);
void MostraErro(const QString &texto);
bool Confirma(const QString &texto, const QString &titulo = QStringLiteral("Confirmação"));
Resposta MessageBox(const QString &texto, const QString &titulo, TipoMensagem tipo, Botoes botoes);
bool InputQuery(const QString &titulo, const QString &rotulo, QString &valor);
QString InputBox(const QString &titulo, const QString &rotulo, const QString &padrao);

// The real boxes (QMessageBox / QInputDialog), parented to the active window.
class DialogosQt : public ServicoDialogos
{
public:
    Resposta mensagem(TipoMensagem tipo, const QString &titulo, const QString &texto,
                      Botoes botoes) override;
    bool pergunta(const QString &titulo, const QString &rotulo, QString &valor) override;
};

// Answers boxes from a script and records every one shown. A box with no scripted answer gets
// the first button's answer (Ok or Sim) for messages and a cancel for input boxes.
class DialogosRoteirizados : public ServicoDialogos
{
public:
    Resposta mensagem(TipoMensagem tipo, const QString &titulo, const QString &texto,
                      Botoes botoes) override;
    bool pergunta(const QString &titulo, const QString &rotulo, QString &valor) override;

    void responde(Resposta r) { m_respostas << r; }
    void digita(const QString &texto) { m_textos << texto; } // input box answered with OK
    void cancelaEntrada()
    {
        m_textos << QString();
        m_cancelas << int(m_textos.size() - 1);
    }

    QList<MensagemMostrada> mostradas;
    QStringList perguntas; // labels of the input boxes shown
    QStringList textos() const;

private:
    QList<Resposta> m_respostas;
    QStringList m_textos;
    QList<int> m_cancelas;
    int m_textosUsados = 0;
};

// Installs a scripted service for the life of the object.
class DialogosDeTeste
{
public:
    DialogosDeTeste();
    ~DialogosDeTeste();
    DialogosRoteirizados *operator->() { return m_servico; }
    DialogosRoteirizados &operator*() { return *m_servico; }

private:
    DialogosRoteirizados *m_servico;
    std::unique_ptr<ServicoDialogos> m_anterior;
};

} // namespace trevalia
