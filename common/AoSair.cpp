#include "common/AoSair.h"

#include <QFocusEvent>
#include <QWidget>

namespace trevalia {

AoSair::AoSair(QWidget *campo, std::function<void()> acao) : QObject(campo), m_acao(std::move(acao))
{
    m_temFoco = campo->hasFocus();
    campo->installEventFilter(this);
}

bool AoSair::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        m_temFoco = true;
        return false;
    }
    if (event->type() != QEvent::FocusOut)
        return false;
    auto *campo = static_cast<QWidget *>(obj);
    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason ||
        motivo == Qt::MenuBarFocusReason)
        return false; // back when the box or pop-up goes away
    const bool saiu = m_temFoco;
    m_temFoco = false;
    if (!saiu || !campo->isEnabled() || !campo->isVisible())
        return false;
    // The field finishes its own leaving first (a line edit drops its selection there), so a
    // handler that refuses the text and selects it for the correction keeps that selection.
    static_cast<QObject *>(campo)->event(event);
    m_acao();
    return true;
}

} // namespace trevalia
