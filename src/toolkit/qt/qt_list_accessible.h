#pragma once
// What assistive tools see of a list: a table whose cells are the shared
// rows' cells. Qt's own table interface would select a row for the cells'
// toggle action and knows no label outside the view's parent; this one ticks
// the row, names the list by what the person sees and is told of every tick,
// move of the focus mark and text change.
#include <QAccessibleInterface>

namespace velko::toolkit {
class ListRow;
}  // namespace velko::toolkit

namespace velko::qt {

class QtListView;

// The interface of a list's view, or null when the object is none.
QAccessibleInterface* ListAccessibleFor(QObject* object);

// The events of one row, raised only while a tool listens.
void AnnounceTick(QtListView& list, const toolkit::ListRow& row);
void AnnounceFocus(QtListView& list, const toolkit::ListRow& row);
void AnnounceText(QtListView& list, const toolkit::ListRow& row, int column);
// The row leaves the list: its cells are no more.
void ForgetRow(QtListView& list, const toolkit::ListRow& row);

}  // namespace velko::qt
