#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace trevalia {

// A window's activation, as the store's screens mean it: it runs when the window becomes the
// program's focused window coming from another window of the program (first show, back from the
// login, from a query window, from a non-modal preview). Coming back from a message box, an input
// box or another modal dialog that the window itself showed does not run it, nor does coming back
// to the program from another program: screens reset their fields and move the focus on
// activation, which must never undo what the user was typing when a box interrupted him.
//
// Registers the window's activation handler; it is forgotten when the window is destroyed.
void aoAtivar(QWidget *janela, std::function<void()> acao);

// The application-wide watcher behind aoAtivar; installed on first use.
class RastreadorDeAtivacao : public QObject
{
    Q_OBJECT
public:
    static RastreadorDeAtivacao *instancia();
    void registra(QWidget *janela, std::function<void()> acao);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    explicit RastreadorDeAtivacao(QObject *pai);
    void janelaAtivada(QWidget *janela);

    QHash<QObject *, std::function<void()>> m_acoes;
    // The window that was the program's focused window last, whether it was modal and, for a
    // modal one, the window it came up over. Kept as plain values too: a box is usually gone by
    // the time its opener is focused again.
    QPointer<QWidget> m_ultima;
    bool m_ultimaModal = false;
    QPointer<QWidget> m_abridorDaUltima;
    QHash<QObject *, QPointer<QWidget>> m_abridores;
};

} // namespace trevalia
