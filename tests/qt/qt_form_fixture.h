#pragma once
// The dialog on the real Qt widgets, shown offscreen in a fresh current
// directory, with helpers to reach its widgets and to answer modal loops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog/frm_custom.h"
#include "report/message_box.h"
#include "text/codec.h"
#include "toolkit/qt/qt_toolkit.h"

namespace velko::qt_test {

namespace fs = std::filesystem;

inline std::string Sjis(const char* utf8) { return text::Utf8ToCp932(utf8); }

// A fresh, empty current directory for each test: the files live there.
class TempCwd {
 public:
  TempCwd() {
    char tmpl[] = "/tmp/velko_qt_XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  ~TempCwd() {
    fs::current_path(old_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_, old_;
};

// Text as an input method commits it (Japanese cannot be typed key by key).
inline void Type(QWidget* w, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(w, &commit);
}

// Runs a step once the modal loop (a menu or a box) has started.
inline void Soon(std::function<void()> step, int ms = 50) { QTimer::singleShot(ms, qApp, std::move(step)); }

class QtFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frm_ = std::make_unique<dialog::TFrmCustom>(
        toolkit_, store::FileNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
    form_ = dynamic_cast<qt::QtForm*>(&frm_->form());
    ASSERT_NE(form_, nullptr);
    // Shown without its own loop, so the test can act in between; showing
    // runs FormShow as the modal loop would.
    form_->dialog()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->dialog()));
    form_->dialog()->activateWindow();
    QApplication::processEvents();
  }
  void TearDown() override {
    frm_.reset();
    QApplication::processEvents();
  }

  qt::QtListView& List(const std::string& name) { return form_->Get<qt::QtListView>(name); }
  qt::QtPageControl& Pages(const std::string& name) { return form_->Get<qt::QtPageControl>(name); }
  QTreeView* Tree(qt::QtListView& l) { return l.View(); }
  QPushButton* PushButton(const std::string& name) {
    return static_cast<QPushButton*>(form_->Node(name)->qwidget());
  }
  // A point of a list's client area, on its viewport.
  QPoint OnViewport(qt::QtListView& l, dialog::Point client) { return l.ClientToViewport({client.x, client.y}); }
  QPoint RowText(qt::QtListView& l, int row) {
    dialog::Rect r = l.RowRect(row);
    return OnViewport(l, {r.left + 40, (r.top + r.bottom) / 2});
  }
  QPoint TabCentre(qt::QtPageControl& p, int index) {
    QRect r = p.tabBar()->tabRect(index);
    return r.center();
  }
  std::vector<std::string> Captions(qt::QtListView& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Item(i).Caption());
    return out;
  }
  std::vector<int> SheetTags(qt::QtPageControl& p) {
    std::vector<int> out;
    for (int i = 0; i < p.PageCount(); ++i) out.push_back(p.Page(i).Tag());
    return out;
  }
  // Records the notifications of a list while still running the dialog's handlers.
  std::vector<std::string>& Record(qt::QtListView& l) {
    auto changing = l.OnChanging;
    auto change = l.OnChange;
    auto select = l.OnSelectItem;
    l.OnChanging = [this, changing](dialog::ListView& v, dialog::ListItem& r) {
      log_.push_back("changing " + std::to_string(r.Index()) + (r.Checked() ? " ticked" : " unticked"));
      if (changing) changing(v, r);
    };
    l.OnChange = [this, change](dialog::ListView& v, dialog::ListItem& r, dialog::ItemChange c) {
      log_.push_back(std::string("change ") + std::to_string(r.Index()) +
                     (c == dialog::ItemChange::State ? " state" : c == dialog::ItemChange::Text ? " text" : " image"));
      if (change) change(v, r, c);
    };
    l.OnSelectItem = [this, select](dialog::ListView& v, dialog::ListItem& r, bool s) {
      log_.push_back("select " + std::to_string(r.Index()) + (s ? " on" : " off"));
      if (select) select(v, r, s);
    };
    return log_;
  }
  void PickTopTab(int index) {
    qt::QtPageControl& top = Pages("PageCustom");
    QTest::mouseClick(top.tabBar(), Qt::LeftButton, {}, TabCentre(top, index));
    QApplication::processEvents();
  }

  TempCwd cwd_;
  qt::QtToolkit toolkit_;
  std::unique_ptr<dialog::TFrmCustom> frm_;
  qt::QtForm* form_ = nullptr;
  std::vector<std::string> log_;
};

// Every box the dialog would show, answered OK without a modal loop.
struct BoxRecorder : report::MessageBoxPort {
  std::vector<report::MessageBoxRequest> shown;
  report::Answer Show(const report::MessageBoxRequest& r) override {
    shown.push_back(r);
    return report::Answer::Ok;
  }
};

// The test program's main: offscreen unless told otherwise.
inline int RunWithQApplication(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace velko::qt_test
