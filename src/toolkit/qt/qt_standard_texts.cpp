#include "toolkit/qt/qt_standard_texts.h"

#include <QAction>
#include <QToolButton>

namespace velko::qt {

void SetStandardText(QAbstractButton& button, QMessageBox::StandardButton which) {
  switch (which) {
    case QMessageBox::Yes: button.setText(QString::fromUtf8("はい(&Y)")); break;
    case QMessageBox::No: button.setText(QString::fromUtf8("いいえ(&N)")); break;
    case QMessageBox::Ok: button.setText(QStringLiteral("OK")); break;
    case QMessageBox::Cancel: button.setText(QString::fromUtf8("キャンセル")); break;
    case QMessageBox::Retry: button.setText(QString::fromUtf8("再試行(&R)")); break;
    default: break;
  }
}

void RetextEditMenu(QMenu& menu) {
  // Qt names the standard actions; the texts are those of the platform's edit menu.
  // Qt names some of its actions; the others are known by their untranslated text.
  struct Command {
    const char* name;
    const char* english;
    const char* text;  // null: the platform has no such command
  };
  static constexpr Command kCommands[] = {
      {"edit-undo", "&Undo", "元に戻す(&U)"},   {"edit-redo", "&Redo", nullptr},
      {"edit-cut", "Cu&t", "切り取り(&T)"},      {"edit-copy", "&Copy", "コピー(&C)"},
      {"edit-paste", "&Paste", "貼り付け(&P)"}, {"edit-delete", "Delete", "削除(&D)"},
      {"select-all", "Select All", "すべて選択(&A)"},
  };
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    const QString text = action->text();
    const qsizetype tab = text.indexOf(QChar('\t'));
    const QString label = tab >= 0 ? text.left(tab) : text;
    for (const Command& c : kCommands) {
      if (action->objectName() != QLatin1String(c.name) && label != QLatin1String(c.english)) continue;
      if (!c.text) {
        menu.removeAction(action);
      } else {
        // The key stays shown after the tab, as Qt shows it.
        action->setText(QString::fromUtf8(c.text) + (tab >= 0 ? text.mid(tab) : QString()));
      }
      break;
    }
  }
  // Two separators in a row where a command went.
  bool lastWasSeparator = true;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator() && lastWasSeparator) menu.removeAction(action);
    else lastWasSeparator = action->isSeparator();
  }
}

void NameScrollButtons(QTabBar& bar) {
  for (QToolButton* b : bar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    const bool left = b->objectName() == QLatin1String("ScrollLeftButton") || b->arrowType() == Qt::LeftArrow;
    b->setAccessibleName(QString::fromUtf8(left ? "左へスクロール" : "右へスクロール"));
  }
}

}  // namespace velko::qt
