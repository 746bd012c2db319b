#pragma once
// The platform's own Japanese texts for what Qt labels in English: the
// buttons of a message box, the edit control's context menu and the tab
// strip's scroll arrows.
#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QTabBar>

namespace velko::qt {

// "はい(&Y)", "いいえ(&N)", "OK", ...; a button Qt has no such text for keeps its own.
void SetStandardText(QAbstractButton& button, QMessageBox::StandardButton which);
// The edit commands of a one-line edit's standard menu, retexted; commands
// the platform's edit menu lacks are removed.
void RetextEditMenu(QMenu& menu);
// The accessible names of a tab strip's scroll arrows.
void NameScrollButtons(QTabBar& bar);

}  // namespace velko::qt
