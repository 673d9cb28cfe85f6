#pragma once
// Which main-window handler each shortcut command runs.

#include "ShortcutTable.h"

class TForm1;

namespace tl {

using ShortcutHandler = void (*)(TForm1&);

/// The handler of a command, or nullptr while the command has none on the main window yet.
ShortcutHandler shortcutHandler(ShortcutCommand command);

} // namespace tl
