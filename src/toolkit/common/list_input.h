#pragma once
// What a person's pointer and keys do to a report-style list, written once
// for every toolkit: the order of dialog/widgets.h ("The person's gestures
// on a list"). A toolkit's list view owns one ListInput next to its rows and
// hands it each native event as one call; what the core needs of the native
// control it asks through ListSurface.
#include <string>

#include "dialog/widgets.h"
#include "toolkit/common/form_core.h"
#include "toolkit/common/list_rows.h"
#include "toolkit/common/list_search.h"

namespace velko::toolkit {

// A row's check box inside the row's first cell, kCheckBoxSize square.
inline constexpr int kCheckBoxSize = 13;
dialog::Rect CheckBoxIn(const dialog::Rect& firstCell);

// The port's part of a list, in the list's client coordinates.
class ListSurface {
 public:
  virtual ~ListSurface() = default;
  virtual void TakeFocus() = 0;  // a press takes the keyboard focus first
  virtual ListRow* RowAt(dialog::Point at) const = 0;
  virtual bool OnCheckBox(const ListRow& row, dialog::Point at) const = 0;
  virtual bool InRows(dialog::Point at) const = 0;  // inside the client area, below the header
  virtual dialog::Rect RowBounds(int index) const = 0;  // empty when the row is not laid out
  virtual int RowsPerPage() const = 0;                  // whole rows shown
  virtual void ScrollTo(const ListRow& row) = 0;
  // The rubber band now covers `band` (inclusive of its start and end
  // points); null: the band ended.
  virtual void ShowBand(const dialog::Rect* band) = 0;
};

class ListInput {
 public:
  ListInput(RowListView& list, ListSurface& surface, FormCore& form)
      : list_(&list), surface_(&surface), form_(&form) {}
  ListInput(const ListInput&) = delete;
  ListInput& operator=(const ListInput&) = delete;

  // A press of a pointer button (a double click is a second press).
  void Press(dialog::MouseButton button, dialog::ShiftState shift, dialog::Point at);
  // The pointer moved; true when the list kept it to itself (the band).
  bool Move(dialog::ShiftState shift, dialog::Point at);
  // A button released; true when it only ended the band (no OnMouseUp).
  bool Release(dialog::MouseButton button, dialog::ShiftState shift, dialog::Point at);
  // A key down (dialog::key); true when it was the list's: Esc, the list's
  // own keys and the reordering keys the dialog hears (Alt+Up, Alt+Down,
  // Ctrl+Shift+PageUp, Ctrl+Shift+PageDown), which move no mark. Tab, Enter
  // and the rest are for the port to pass on.
  bool Key(int key, dialog::ShiftState shift);
  // The list took the keyboard focus. With no row marked the first row gets
  // the mark, as the list control does, so that the mark shows and Space
  // ticks it; a press marks the row it lands on itself.
  void FocusIn();
  // A typed character (code page 932 bytes) searches the captions; control
  // characters, Space and Ctrl or Alt combinations search nothing.
  void Type(const std::string& character, dialog::ShiftState shift);

  bool BandActive() const { return band_.Active(); }
  void EndBand();  // the pointer went elsewhere (a box or menu took it)

 private:
  bool Muted() const { return list_->rows().Muted(); }
  void CoverBand(dialog::Point to);

  RowListView* list_;
  ListSurface* surface_;
  FormCore* form_;
  TypeAhead typeAhead_;
  RubberBand band_;
  dialog::Point bandStart_;
  bool pressing_ = false;
};

}  // namespace velko::toolkit
