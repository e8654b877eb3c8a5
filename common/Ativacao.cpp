#include "common/Ativacao.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace trevalia {

void aoAtivar(QWidget *janela, std::function<void()> acao)
{
    RastreadorDeAtivacao::instancia()->registra(janela, std::move(acao));
}

RastreadorDeAtivacao::RastreadorDeAtivacao(QObject *pai) : QObject(pai)
{
    qApp->installEventFilter(this);
}

RastreadorDeAtivacao *RastreadorDeAtivacao::instancia()
{
    static QPointer<RastreadorDeAtivacao> rastreador;
    if (!rastreador)
        rastreador = new RastreadorDeAtivacao(qApp);
    return rastreador;
}

void RastreadorDeAtivacao::registra(QWidget *janela, std::function<void()> acao)
{
    if (!m_acoes.contains(janela))
        connect(janela, &QObject::destroyed, this, [this](QObject *o) { m_acoes.remove(o); });
    m_acoes.insert(janela, std::move(acao));
}

bool RastreadorDeAtivacao::eventFilter(QObject *obj, QEvent *event)
{
    // Qt sends WindowActivate to the window and to every widget in it; only the window counts.
    if (event->type() == QEvent::WindowActivate && obj->isWidgetType()) {
        auto *w = static_cast<QWidget *>(obj);
        if (w->isWindow())
            janelaAtivada(w);
    }
    return false;
}

void RastreadorDeAtivacao::janelaAtivada(QWidget *janela)
{
    // Pop-ups (a combo box's list, a completer) come and go inside their window; a disabled
    // window cannot be worked in, so being focused by a click of the window manager is not an
    // activation either (the login keeps the main window disabled until the user is in).
    const Qt::WindowType tipo = janela->windowType();
    if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen ||
        !janela->isEnabled() || !janela->isVisible())
        return; // a window already closed may still get the activation queued before it closed
    if (janela == m_ultima)
        return; // back from another program
    // While a modal window is open the windows under it cannot be worked in: the window manager
    // may still focus one for a moment when a box over the modal window closes, before the modal
    // window takes the focus back.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != janela)
        return;
    const bool voltaDeModal = m_ultimaModal && m_abridorDaUltima == janela;
    // A modal window may show a box before the window manager has focused the window itself:
    // its first focus then comes after that box and is still its first.
    const bool primeiraVez = janela->isModal() && !m_abridores.contains(janela);

    if (janela->isModal()) {
        // The window it came up over: the one that was focused (a box's parent is only where it
        // is placed), or its parent's window when the program had no focused window. A modal
        // window focused again after a box of its own keeps its opener.
        if (primeiraVez) {
            QWidget *pai = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
            QPointer<QWidget> abridor = m_ultima;
            if (pai && pai != janela && pai->isModal() && pai->isVisible())
                abridor = pai; // nothing but the modal window under it could have been in use
            else if (abridor && m_abridores.value(abridor) == janela)
                abridor = pai; // the last one was its own box
            // A box that follows another one before its window was focused again belongs to the
            // same window as the first.
            if (!abridor)
                abridor = m_ultimaModal ? m_abridorDaUltima : QPointer<QWidget>(pai);
            m_abridores.insert(janela, abridor);
            connect(janela, &QObject::destroyed, this,
                    [this](QObject *o) { m_abridores.remove(o); });
        }
        m_ultimaModal = true;
        m_abridorDaUltima = m_abridores.value(janela);
    } else {
        m_ultimaModal = false;
        m_abridorDaUltima = nullptr;
    }
    m_ultima = janela;

    if (voltaDeModal && !primeiraVez)
        return;
    const auto acao = m_acoes.value(janela);
    if (acao)
        acao();
}

} // namespace trevalia
