// The window as a screen reader meets it: read over the real accessibility
// bus (names, descriptions, states) and heard there (the events of a tick and
// of a move of the current row) while keys are pressed in it. Run on a bus of
// its own by atspi_session.sh; without a live bridge every test is skipped.
#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDialog>
#include <QElapsedTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "qt_form_fixture.h"
#include "toolkit/qt/qt_text.h"

using namespace velko;
using namespace velko::qt_test;

namespace {

// These are bit numbers, not masks: HasState turns them into a word and a bit within it.
constexpr uint kStateChecked = 4;  // AtspiStateType
constexpr uint kStateFocused = 12;
constexpr uint kStateSelected = 23;

// An object on the bus is addressed by the name of its connection and a path within it. An empty
// path stands for "not found" in the helpers below.
struct Ref {
  QString service, path;
};

// What the bus said, in the order it said it.
class Ear : public QObject {
  Q_OBJECT
 public:
  // Grows until a test clears it, which is done between two steps so that the second one sees only
  // its own events.
  std::vector<QDBusMessage> heard;
 public slots:
  void Heard(const QDBusMessage& m) { heard.push_back(m); }
};

// The screen reader's end of the accessibility bus.
class Reader {
 public:
  // Takes two steps, because the accessibility bus is separate from the session bus: the session
  // bus is asked for its address, then a named connection is opened to it. False means no answer
  // or no connection, and SetUp then skips the test.
  bool Connect() {
    QDBusMessage get = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    QDBusMessage reply = Wait(QDBusConnection::sessionBus(), get);
    if (reply.type() != QDBusMessage::ReplyMessage) return false;
    bus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(reply.arguments().value(0).toString(), QStringLiteral("velko-reader")));
    return bus_->isConnected();
  }
  // The handle goes first, then the named connection is closed. Each test has a Reader of its own
  // under the same connection name, and connectToBus hands back an existing connection of that
  // name, so one left open would be reused by the next test.
  ~Reader() {
    bus_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("velko-reader"));
  }

  QDBusMessage Call(const Ref& at, const QString& iface, const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(at.service, at.path, iface, method);
    m.setArguments(args);
    return Wait(*bus_, m);
  }
  QString Property(const Ref& at, const char* name) {
    QDBusMessage r = Call(at, "org.freedesktop.DBus.Properties", "Get",
                          {QStringLiteral("org.a11y.atspi.Accessible"), QString::fromLatin1(name)});
    // The property comes wrapped in a D-Bus variant, hence the double unwrapping. A reply without
    // arguments passes through the chain as default values and ends as an empty string.
    return r.arguments().value(0).value<QDBusVariant>().variant().toString();
  }
  QString Name(const Ref& at) { return Property(at, "Name"); }
  QString Description(const Ref& at) { return Property(at, "Description"); }
  QString RoleName(const Ref& at) {
    return Call(at, "org.a11y.atspi.Accessible", "GetRoleName").arguments().value(0).toString();
  }
  std::vector<Ref> Children(const Ref& at) {
    std::vector<Ref> out;
    QDBusMessage r = Call(at, "org.a11y.atspi.Accessible", "GetChildren");
    if (r.arguments().isEmpty()) return out;
    // The reply is an array of structures of service name and path. Qt has no ready type for it
    // here, so it is unpacked by hand, and each begin call needs its matching end call.
    const QDBusArgument arg = r.arguments()[0].value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
      QString service;
      QDBusObjectPath path;
      arg.beginStructure();
      arg >> service >> path;
      arg.endStructure();
      out.push_back({service, path.path()});
    }
    arg.endArray();
    return out;
  }
  bool HasState(const Ref& at, uint state) {
    QDBusMessage r = Call(at, "org.a11y.atspi.Accessible", "GetState");
    const QList<uint> words = qdbus_cast<QList<uint>>(r.arguments().value(0));
    // The states come as 32-bit words. Selected is 23, so 23 / 32 gives word 0 and 23 % 32 gives
    // bit 23. The size is checked first, so a short or empty reply counts as "not set".
    return words.size() > int(state / 32) && (words[state / 32] >> (state % 32) & 1u);
  }
  // Every object under `from`, depth first; `visit` returns true to go no deeper.
  void Walk(const Ref& from, const std::function<bool(const Ref&)>& visit, int depth = 0) {
    // Bounds the recursion, which would not end by itself if the tree led back to one of its own
    // ancestors.
    if (depth > 16) return;
    for (const Ref& c : Children(from))
      if (!visit(c)) Walk(c, visit, depth + 1);
  }
  // Qt's bridge sends only the kinds of events that some reader has registered for, so without
  // this call Listen would connect to signals that may never be sent.
  void RegisterEvents(const QStringList& events) {
    const Ref registry{"org.a11y.atspi.Registry", "/org/a11y/atspi/registry"};
    for (const QString& e : events)
      Call(registry, "org.a11y.atspi.Registry", "RegisterEvent", {e, QStringList{}, QString()});
  }
  void Listen(Ear& ear, const char* member) {
    // The empty service and path match any sender, so the ear hears every object on the bus that
    // sends this signal. The tests pick out the object they mean by its path afterwards.
    bus_->connect(QString(), QString(), "org.a11y.atspi.Event.Object", member, &ear, SLOT(Heard(QDBusMessage)));
  }

 private:
  // The window answers from this very thread: wait with its events running.
  static QDBusMessage Wait(const QDBusConnection& bus, const QDBusMessage& m) {
    // A blocking call would stop the thread that has to answer it. The call gives up after 5000
    // ms, and the loop runs up to 6000 ms so that the call's own time-out comes first and yields
    // an error reply.
    QDBusPendingCall call = bus.asyncCall(m, 5000);
    QElapsedTimer t;
    t.start();
    while (!call.isFinished() && t.elapsed() < 6000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return call.reply();
  }
  std::unique_ptr<QDBusConnection> bus_;
};

// Runs the full time even when nothing happens: events cross the bus with a delay, and there is no
// sign that the last one has arrived.
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class AtSpiTest : public QtFormTest {
 protected:
  void SetUp() override {
    // The platform is tested first, so under any other platform no connection is tried. The window
    // is built only after the bus has answered.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !reader_.Connect())
      GTEST_SKIP() << "no accessibility bus: run through atspi_session.sh";
    QtFormTest::SetUp();
    Pump(300);  // the window reaches the bus
    if (!QAccessible::isActive()) GTEST_SKIP() << "Qt's accessibility bridge is not active";
    for (const Ref& app : reader_.Children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}))
      if (app.service == Own()) app_ = app;
    // Comparing services with Own() leaves app_ empty when the registry does not list this
    // program. Every search starts at app_, so the test must stop here.
    ASSERT_FALSE(app_.service.isEmpty()) << "the window's application is not on the bus";
  }
  // This program's name on the bus: the registry lists it among its children.
  QString Own() {
    for (const Ref& app : reader_.Children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}))
      if (reader_.Name(app) == QCoreApplication::applicationName()) return app.service;
    return {};
  }
  // The first object of the window with that name (and that role).
  Ref Find(const QString& name, const QString& role = {}) {
    Ref found;
    reader_.Walk(app_, [&](const Ref& r) {
      if (!found.path.isEmpty()) return true;
      if (reader_.Name(r) == name && (role.isEmpty() || reader_.RoleName(r) == role)) found = r;
      return !found.path.isEmpty();
    });
    return found;
  }
  // A cell of a list found by the list's name: the list's child of that row.
  Ref CellOf(const Ref& list, int row, int columns = 1) {
    const std::vector<Ref> cells = reader_.Children(list);
    return static_cast<int>(cells.size()) > row * columns ? cells[row * columns] : Ref{};
  }
  std::vector<QDBusMessage> HeardState(Ear& ear, const char* state, const QString& path) {
    std::vector<QDBusMessage> out;
    for (const QDBusMessage& m : ear.heard)
      if (m.member() == "StateChanged" && m.arguments().value(0).toString() == state && m.path() == path)
        out.push_back(m);
    return out;
  }

  Reader reader_;
  Ref app_;
};

TEST_F(AtSpiTest, ButtonsAndListsAreReadByTheirNames) {
  const Ref add = Find(QString::fromUtf8("ページに追加"));
  ASSERT_FALSE(add.path.isEmpty());
  EXPECT_FALSE(reader_.Description(add).isEmpty());
  EXPECT_FALSE(Find(QString::fromUtf8("未使用項目に戻す")).path.isEmpty());
  // The label and the list it names: two objects of one name.
  int unused = 0;
  // The visitor always returns false, so the whole tree is read and the count covers all objects
  // of that name.
  reader_.Walk(app_, [&](const Ref& r) {
    if (reader_.Name(r) == QString::fromUtf8("未使用項目")) ++unused;
    return false;
  });
  EXPECT_EQ(unused, 2);
  EXPECT_FALSE(Find(QString::fromUtf8("患者情報（画像プロパティ）")).path.isEmpty());
  EXPECT_FALSE(Find(QString::fromUtf8("キャンセル")).path.isEmpty());
}

TEST_F(AtSpiTest, SpaceTickAndArrowMoveAreHeardOnTheRowsCells) {
  qt::QtListView& l = List("LstvProp1");
  const Ref list = Find(Tree(l)->accessibleName());
  ASSERT_FALSE(list.path.isEmpty());
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  const Ref first = CellOf(list, 0), second = CellOf(list, 1);
  ASSERT_FALSE(second.path.isEmpty());
  EXPECT_EQ(reader_.Name(first), qt::ToQt(l.Item(0).Caption()));
  EXPECT_EQ(reader_.HasState(first, kStateChecked), l.Item(0).Checked());
  EXPECT_TRUE(reader_.HasState(first, kStateSelected));

  Ear ear;
  reader_.RegisterEvents({"object:state-changed", "object:active-descendant-changed", "focus:"});
  reader_.Listen(ear, "StateChanged");
  reader_.Listen(ear, "ActiveDescendantChanged");
  // Gives the registrations time to take effect before the first key. The click above came before
  // the ear was connected, so its events are not expected among those counted.
  Pump(300);

  const bool ticked = l.Item(0).Checked();
  QTest::keyClick(Tree(l), Qt::Key_Space);
  Pump(300);
  // Exactly one event is required, since a second one would make a screen reader announce the tick
  // twice. Its second argument is the new value, 1 for on and 0 for off.
  ASSERT_EQ(HeardState(ear, "checked", first.path).size(), 1u) << "the tick";
  EXPECT_EQ(HeardState(ear, "checked", first.path)[0].arguments().value(1).toInt(), ticked ? 0 : 1);
  EXPECT_EQ(reader_.HasState(first, kStateChecked), !ticked);

  ear.heard.clear();
  QTest::keyClick(Tree(l), Qt::Key_Down);
  Pump(300);
  const auto focused = HeardState(ear, "focused", second.path);
  ASSERT_FALSE(focused.empty()) << "the row move";
  // Several focus events may come for the row; the last one is what the reader is left with, so
  // that one must say "on".
  EXPECT_EQ(focused.back().arguments().value(1).toInt(), 1);
  EXPECT_TRUE(reader_.HasState(second, kStateFocused));
  EXPECT_FALSE(reader_.HasState(first, kStateFocused));
}

TEST_F(AtSpiTest, AlignmentTextAndRenameAreHeardAsNewNames) {
  PickTopTab(1);
  qt::QtListView& l = List("LstvDir1");
  const Ref list = Find(Tree(l)->accessibleName());
  ASSERT_FALSE(list.path.isEmpty());
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  const std::vector<Ref> cells = reader_.Children(list);
  ASSERT_GE(cells.size(), 2u);
  const Ref placement = cells[1];  // the first row's second column
  qt::QtPageControl& pages = Pages("PageDir");
  // The role is needed because a list is named after its page, so the caption alone could lead to
  // the list instead of the tab.
  const Ref tabs = Find(qt::ToQt(pages.Page(1).Caption()), QStringLiteral("page tab"));
  ASSERT_FALSE(tabs.path.isEmpty());

  Ear ear;
  reader_.RegisterEvents({"object:property-change"});
  reader_.Listen(ear, "PropertyChange");
  Pump(300);
  // Counts the name changes announced for one object. The tests ask for at least one, so a
  // repeated announcement does no harm.
  auto named = [&](const QString& path) {
    int n = 0;
    for (const QDBusMessage& m : ear.heard)
      if (m.arguments().value(0).toString() == QLatin1String("accessible-name") && m.path() == path) ++n;
    return n;
  };
  QTest::mouseClick(static_cast<QToolButton*>(form_->Node("SbtnDirRightJust")->qwidget()), Qt::LeftButton);
  Pump(300);
  EXPECT_GE(named(placement.path), 1) << "the alignment text";
  EXPECT_EQ(reader_.Name(placement), qt::ToQt(l.Item(0).SubItem(0)));

  pages.Page(1).SetCaption(Sjis("シリーズ"));
  Pump(300);
  EXPECT_GE(named(tabs.path), 1) << "the renamed tab";
  EXPECT_EQ(reader_.Name(tabs), QString::fromUtf8("シリーズ"));
}

}  // namespace

int main(int argc, char** argv) {
  // Own() looks for this name among the applications on the bus, so it has to be set before the
  // application starts and registers there.
  QCoreApplication::setApplicationName(QStringLiteral("velko_atspi_test"));
  return RunWithQApplication(argc, argv);
}

#include "qt_atspi_test.moc"
