#include "common/RadioGroup.h"

#include <QGridLayout>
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
        m_buttons.addButton(b, i);
        layout->addWidget(b, i % rows, i / rows);
    }
    connect(&m_buttons, &QButtonGroup::idClicked, this, [this](int id) { setItemIndex(id); });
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
    Q_EMIT indexChanged(index);
}

} // namespace trevalia
