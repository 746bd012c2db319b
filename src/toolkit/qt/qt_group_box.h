#pragma once
// The group box of the form.
#include <QGroupBox>

namespace velko::qt {

// A QGroupBox that, under the Fusion style, draws Fusion's own frame picture
// itself. Fusion reads that picture without naming its format the first time
// it paints a group box, and Qt then loads every image-format plugin to ask
// whether it reads the file: the dearest single step of the first paint.
// Here the picture is read as the PNG it is, with no plugin asked, and drawn
// as Fusion draws it; any other style draws the whole box as usual.
class GroupBoxWidget : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace velko::qt
