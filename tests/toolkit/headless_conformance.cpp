// The gesture scripts on the in-memory toolkit, through its Gestures.
#include <gtest/gtest.h>

#include <memory>

#include "conformance.h"
#include "toolkit/headless/gestures.h"
#include "toolkit/headless/headless_toolkit.h"

namespace velko::conformance {
namespace {

// Turns each gesture into calls on Gestures, which finds widgets by name, so the scripts run
// without a window system. The members are built in declaration order: the toolkit creates the
// form, and form_ and g_ refer to it, so they must stay below instance_.
class HeadlessDriver : public Driver {
 public:
  HeadlessDriver()
      : instance_(kit_.CreateForm(ConformanceForm())), form_(static_cast<headless::HeadlessForm&>(*instance_)),
        g_(form_) {}

  dialog::FormInstance& Form() override { return *instance_; }
  void ClickCheckBox(dialog::ListView& list, int row) override { g_.ToggleCheck(list.Name(), row); }
  void ClickRow(dialog::ListView& list, int row, dialog::ShiftState mods) override {
    g_.ClickRow(list.Name(), row, mods);
  }
  void Band(dialog::ListView& list, int toRow, dialog::ShiftState mods) override {
    const dialog::Point to = g_.RowPoint(list.Name(), toRow);
    // Ten pixels above the bottom of the client area, which has to stay clear of the six rows for
    // the band to start on none.
    const dialog::Point empty{to.x, list.ClientHeight() - 10};
    dialog::ShiftState held = mods;
    // The left button counts as held for the press and the move; the release passes mods without
    // it.
    held.left = true;
    g_.MouseDown(list.Name(), dialog::MouseButton::Left, held, empty.x, empty.y);
    g_.MouseMove(list.Name(), held, to.x, to.y);
    g_.MouseUp(list.Name(), dialog::MouseButton::Left, mods, to.x, to.y);
  }
  void Key(dialog::Widget& widget, int key, dialog::ShiftState mods) override {
    g_.PressKeyOn(widget.Name(), key, mods);
  }
  void RightClick(dialog::ListView& list, int row) override {
    const dialog::Point at = g_.RowPoint(list.Name(), row);
    g_.RightClick(list.Name(), at.x, at.y);
  }
  void ClickTab(dialog::PageControl& pages, int index) override { g_.PickTab(pages.Name(), index); }
  void ResizeClient(int width, int height) override { g_.ResizeClient(width, height); }
  // Handed to Gestures, so the timer scripts rest on its handling of time and not on a loop here.
  void Wait(int milliseconds) override { g_.Wait(milliseconds); }

 private:
  headless::HeadlessToolkit kit_;
  std::unique_ptr<dialog::FormInstance> instance_;
  headless::HeadlessForm& form_;
  headless::Gestures g_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<HeadlessDriver>(); }

}  // namespace velko::conformance
