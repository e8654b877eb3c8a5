#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace trevalia {

// A field's exit handler: runs when the focus leaves the field for another field of the same
// window (Tab, Enter-as-Tab, a click, a handler moving the focus). Focus lost to a message box, a
// pop-up or another window for a while is not leaving the field, nor is the field being disabled
// or hidden. A field that never had the focus is not left either: when one exit handler moves the
// focus elsewhere, the field the Tab was heading for is passed over without running its own.
class AoSair : public QObject
{
public:
    AoSair(QWidget *campo, std::function<void()> acao);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    std::function<void()> m_acao;
    bool m_temFoco = false;
};

} // namespace trevalia
