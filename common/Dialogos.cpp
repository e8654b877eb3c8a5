/*
 * Routes every message and input box through one replaceable service, held in a function-local
 * unique_ptr that starts as DialogosQt. The free helpers fix the icon, title and buttons and then
 * call dialogos(). defineDialogos swaps the service and hands back the old one; DialogosDeTeste
 * uses this to install DialogosRoteirizados for its lifetime and to restore the previous service
 * on destruction. The scripted service records every box and replays queued answers and texts in
 * order.
 */
#include "common/Dialogos.h"

#include "common/Teclado.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace trevalia {

namespace {

std::unique_ptr<ServicoDialogos> &servicoAtual()
{
    // Created on first use and returned by reference, so defineDialogos can swap the object in
    // place.
    static std::unique_ptr<ServicoDialogos> s = std::make_unique<DialogosQt>();
    return s;
}

QString tituloPadrao()
{
    const QString t = QApplication::applicationName();
    return t.isEmpty() ? QStringLiteral("Trevalia") : t;
}

} // namespace

ServicoDialogos &dialogos()
{
    return *servicoAtual();
}

std::unique_ptr<ServicoDialogos> defineDialogos(std::unique_ptr<ServicoDialogos> servico)
{
    auto anterior = std::move(servicoAtual());
    // An empty argument reinstalls DialogosQt, so dialogos() always has a service to dereference.
    servicoAtual() = servico ? std::move(servico) : std::make_unique<DialogosQt>();
    return anterior;
}

void ShowMessage(const QString &texto)
{
    dialogos().mensagem(TipoMensagem::Simples, tituloPadrao(), texto, Botoes::Ok);
}

void Informa(const QString &texto)
{
    dialogos().mensagem(TipoMensagem::Informacao, QStringLiteral("Informação"), texto, Botoes::Ok);
}

void Avisa(const QString &texto)
{
    dialogos().mensagem(TipoMensagem::Aviso, QStringLiteral("Atenção"), texto, Botoes::Ok);
}

void MostraErro(const QString &texto)
{
    dialogos().mensagem(TipoMensagem::Erro, QStringLiteral("Erro"), texto, Botoes::Ok);
}

bool Confirma(const QString &texto, const QString &titulo)
{
    return dialogos().mensagem(TipoMensagem::Confirmacao, titulo, texto, Botoes::SimNao) ==
           Resposta::Sim;
}

Resposta MessageBox(const QString &texto, const QString &titulo, TipoMensagem tipo, Botoes botoes)
{
    return dialogos().mensagem(tipo, titulo, texto, botoes);
}

bool InputQuery(const QString &titulo, const QString &rotulo, QString &valor)
{
    return dialogos().pergunta(titulo, rotulo, valor);
}

QString InputBox(const QString &titulo, const QString &rotulo, const QString &padrao)
{
    QString valor = padrao;
    // A cancelled box returns padrao, because both services leave valor alone on cancel.
    return dialogos().pergunta(titulo, rotulo, valor) ? valor : padrao;
}

// ---------------------------------------------------------------- real boxes

Resposta DialogosQt::mensagem(TipoMensagem tipo, const QString &titulo, const QString &texto,
                              Botoes botoes)
{
    // Enter answers the box, whatever keyboard mode the screen has installed.
    SuspendeEnterComoTab suspende;
    // With no active window the box has no parent and shows as its own top-level window.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titulo);
    box.setText(texto);
    switch (tipo) {
    case TipoMensagem::Simples:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case TipoMensagem::Informacao:
        box.setIcon(QMessageBox::Information);
        break;
    case TipoMensagem::Aviso:
        box.setIcon(QMessageBox::Warning);
        break;
    case TipoMensagem::Erro:
        box.setIcon(QMessageBox::Critical);
        break;
    case TipoMensagem::Confirmacao:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QAbstractButton *sim = nullptr, *nao = nullptr, *ok = nullptr, *cancelar = nullptr;
    switch (botoes) {
    case Botoes::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case Botoes::SimNao:
        sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        break;
    case Botoes::OkCancelar:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancelar = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    case Botoes::SimNaoCancelar:
        sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        cancelar = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    }
    // Escape and the close button answer Não when the box has one.
    if (nao)
        box.setEscapeButton(nao);
    box.exec();
    QAbstractButton *clicado = box.clickedButton();
    if (clicado && clicado == sim)
        return Resposta::Sim;
    if (clicado && clicado == nao)
        return Resposta::Nao;
    if (clicado && clicado == ok)
        return Resposta::Ok;
    // Reached by a click on Cancelar or by a close that matched no button: the answer is Cancelar
    // when the box offers it, otherwise Não, otherwise Ok.
    if (cancelar)
        return Resposta::Cancelar;
    return nao ? Resposta::Nao : Resposta::Ok;
}

bool DialogosQt::pergunta(const QString &titulo, const QString &rotulo, QString &valor)
{
    SuspendeEnterComoTab suspende;
    bool ok = false;
    const QString texto = QInputDialog::getText(QApplication::activeWindow(), titulo, rotulo,
                                                QLineEdit::Normal, valor, &ok);
    if (ok)
        valor = texto;
    return ok;
}

// ---------------------------------------------------------------- scripted boxes

Resposta DialogosRoteirizados::mensagem(TipoMensagem tipo, const QString &titulo,
                                        const QString &texto, Botoes botoes)
{
    // Recorded before answering, so a test sees every box, scripted or not.
    mostradas << MensagemMostrada{tipo, titulo, texto};
    // Answers are used in queue order with no check against the box's buttons, so a queued
    // Cancelar can answer an Ok box.
    if (!m_respostas.isEmpty())
        return m_respostas.takeFirst();
    return botoes == Botoes::SimNao || botoes == Botoes::SimNaoCancelar ? Resposta::Sim
                                                                        : Resposta::Ok;
}

bool DialogosRoteirizados::pergunta(const QString &titulo, const QString &rotulo, QString &valor)
{
    Q_UNUSED(titulo);
    perguntas << rotulo;
    // Once the scripted texts run out, every further input box is cancelled.
    if (m_textosUsados >= m_textos.size())
        return false;
    const int i = m_textosUsados++;
    // A cancelled slot still uses up its index and leaves valor untouched.
    if (m_cancelas.contains(i))
        return false;
    valor = m_textos.at(i);
    return true;
}

QStringList DialogosRoteirizados::textos() const
{
    QStringList out;
    for (const auto &m : mostradas)
        out << m.texto;
    return out;
}

DialogosDeTeste::DialogosDeTeste()
{
    auto servico = std::make_unique<DialogosRoteirizados>();
    // Keeps a raw pointer before ownership moves to the shared slot; it stays valid until the
    // destructor puts the previous service back.
    m_servico = servico.get();
    m_anterior = defineDialogos(std::move(servico));
}

DialogosDeTeste::~DialogosDeTeste()
{
    // The scripted service handed back here is discarded, and so destroyed.
    defineDialogos(std::move(m_anterior));
}

} // namespace trevalia
