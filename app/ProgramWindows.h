#pragma once
// Every window and control the program builds around its main window, in their order.

class TForm1;
class TChart_Alone_Form;

namespace tl {

class ConfigTitleStore;
class ConsoleControl;
class ScopeAnalysis;

/// What the start-up made, for the program and for tests that need the whole of it.
struct ProgramWindows {
    TChart_Alone_Form* channelView = nullptr;
    ScopeAnalysis* analysis = nullptr;
    ConsoleControl* console = nullptr;
};

/// Creates the secondary windows (children of `form`, only shown and hidden from then on), hands
/// them to `form`, and wires the controls that live beside it. `titles` outlives the windows.
ProgramWindows buildProgramWindows(TForm1& form, ConfigTitleStore& titles);

} // namespace tl
