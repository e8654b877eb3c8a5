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
    if (saiu && campo->isEnabled() && campo->isVisible())
        m_acao();
    return false;
}

} // namespace trevalia
