#include "common/RadioGroup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

namespace trevalia {

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, int columns,
                         QWidget *parent)
    : QGroupBox(caption, parent), m_buttons(this)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    const int rows = (int(items.size()) + columns - 1) / qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        b->setObjectName(QStringLiteral("Opcao%1").arg(i));
        m_buttons.addButton(b, i);
        layout->addWidget(b, i % rows, i / rows);
        b->installEventFilter(this);
    }
    connect(&m_buttons, &QButtonGroup::idClicked, this, [this](int id) { setItemIndex(id); });
    ajustaParadaDeTab();
}

void TRadioGroup::ajustaParadaDeTab()
{
    const auto botoes = m_buttons.buttons();
    QAbstractButton *parada = m_buttons.button(m_index);
    if (!parada && !botoes.isEmpty())
        parada = m_buttons.button(0);
    for (QAbstractButton *b : botoes)
        b->setFocusPolicy(b == parada ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::escolheVizinho(int passo)
{
    // The ends stay put: a step past the last option would land on the first, and in the
    // operations that is a change needing a supervisor, not the next option.
    int i = m_index;
    for (int k = m_index + passo; k >= 0 && k < count(); k += passo) {
        QAbstractButton *b = m_buttons.button(k);
        if (b && b->isEnabled() && b->isVisibleTo(this)) {
            i = k;
            break;
        }
    }
    if (i == m_index || i < 0)
        return;
    setItemIndex(i);
    // The option's own handler may move the focus on (to the document number, say); the next
    // arrow must still choose the next option, so the focus stays on the one chosen. Enter or
    // Tab leaves the group. The handler may also have refused the choice and chosen another
    // option: the focus goes to whichever option is chosen now.
    if (QAbstractButton *b = m_buttons.button(m_index))
        b->setFocus(Qt::TabFocusReason);
}

bool TRadioGroup::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_buttons.buttons().contains(obj))
        return false;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        escolheVizinho(1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
        escolheVizinho(-1);
        return true;
    default:
        return false;
    }
}

void TRadioGroup::setItemIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    if (auto *b = m_buttons.button(index)) {
        if (!b->isChecked())
            b->setChecked(true);
    } else if (auto *checked = m_buttons.checkedButton()) {
        m_buttons.setExclusive(false);
        checked->setChecked(false);
        m_buttons.setExclusive(true);
    }
    ajustaParadaDeTab();
    Q_EMIT indexChanged(index);
}

} // namespace trevalia
