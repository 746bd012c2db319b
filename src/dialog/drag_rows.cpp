// Placeholder until the row drag lands.
#include "dialog/frm_custom.h"
namespace velko::dialog {
void TFrmCustom::LstvProp1MouseDown(ListView&, MouseButton, ShiftState, int, int) {}
void TFrmCustom::LstvProp1MouseMove(ListView&, ShiftState, int, int) {}
void TFrmCustom::LstvProp1MouseUp(ListView&, MouseButton, ShiftState, int, int) {}
void TFrmCustom::TmrLvItemTimer() {}
}  // namespace velko::dialog
