#pragma once

namespace trevalia {

// Focus probe for the real-window tests. When the environment variable TREVALIA_SONDA names a
// file, every focus change appends "foco <window> <field>" and every window activation
// "ativa <window> <title>", each on its own line: the objectName of the top-level window and of
// the focused widget (a widget without a name goes by its nearest named ancestor in the same
// window, or else by its class). Without the variable nothing is installed.
void instalaSonda();

} // namespace trevalia
