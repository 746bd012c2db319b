// Placeholder until the tab drag lands.
#include "dialog/frm_custom.h"
namespace velko::dialog {
void TFrmCustom::PagePropMouseDown(MouseButton, ShiftState, int, int) {}
void TFrmCustom::PagePropMouseMove(ShiftState, int, int) {}
void TFrmCustom::PagePropMouseUp(MouseButton, ShiftState, int, int) {}
void TFrmCustom::TmrImgPropTimer() {}
}  // namespace velko::dialog
